/*
 * Builds, stores, lays out and draws column calculations as a construct that owns a row of child
 * boxes and keeps a second, ordered list of pointers to them. An Init method fills that list
 * through InitBoxes, while loading fills it through SerializeBoxes and AfterLoad then checks it
 * against the real children. Arranging gives the boxes their places relative to the construct, and
 * drawing reads those places back to put rules between them, so a construct must be arranged
 * before it is drawn. Box indices carry the meaning throughout: layout, rules and caret routes all
 * depend on the order in which the boxes were added.
 */
#include "editors/formula/formula_column.h"

#include <algorithm>
#include <unordered_set>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_store.h"

// The macro turns the class name into the name used in files, so renaming a class changes what is
// written. The recorded base is CNfContainer because the intermediate C++ bases have no record of
// their own.
FORMULA_CLASS_RECORD(CNfLongAddition, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfLongSubtraction, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfLongMultiplication, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfLongCordMultiplication, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfLongDivision, &CNfContainer::klass, 100);

namespace {

// Selects the pen, runs the drawing once and selects the previous pen again, so the device context
// leaves with the pen it came with.
template <class F>
void with_pen(gdi_dc* dc, gdi_pen pen, F draw) {
    gdi_pen old = dc->select_pen(pen);
    draw();
    dc->select_pen(old);
}

// The smallest number of boxes of each construct.
constexpr int kMinStackedRows = 3;
// Serves as both the minimum and the exact count, since a subtraction has no variable rows.
constexpr int kSubtractionRows = 3;
// Must match the number of entries in kCordPlace and kCordRoute, which are indexed by box.
constexpr int kCordBoxes = 9;
// Quotient, divisor and dividend, then at least two work rows.
constexpr int kMinDivisionBoxes = 5;

}  // namespace

// ---- the shared base ----

int CNfColumnConstruct::InitBoxes(int count, int level, std::string_view sign) {
    // The base Init comes first because it creates the end mark, before which the sign and boxes
    // are inserted. The children therefore stand as sign, boxes in order, end mark. The first
    // result other than 1 stops the work and is returned; boxes added up to then remain children.
    int r = CNfContainer::Init(level);
    if (r == 1 && !sign.empty()) r = formula_add_sign(this, sign_, sign, level, 12, 0);
    for (int i = 0; r == 1 && i < count; ++i) {
        CNfContainer* box = nullptr;
        r = AddBox(box, level);
        if (r == 1) boxes_.push_back(box);
    }
    return r;
}

// Writes or reads the fields in one fixed order: base, sign if the construct has one, count, box
// references. An exact of 0 means that any count from the minimum up is accepted.
void CNfColumnConstruct::SerializeBoxes(arc_archive& ar, bool has_sign, int minimum, int exact) {
    CNfContainer::serialize(ar);
    if (has_sign) formula_object_field(ar, sign_, CNfSymbol::klass);
    if (ar.is_storing()) {
        ar.put_i32(int32_t(boxes_.size()));
        for (CNfContainer* b : boxes_)
            ar.put_object(b);
        return;
    }
    // A negative count is caught by the minimum before the conversion to size_t could make it
    // huge. The bound on the bytes left keeps a corrupt count from driving the reserve below: with
    // 40 bytes left, at most 20 boxes are accepted.
    int32_t count = ar.get_i32();
    // Each reference takes at least two bytes.
    if (count < minimum || (exact && count != exact) || size_t(count) > ar.bytes_left() / 2)
        ar.fail(arc_fault::bad_count, "Box count of a column construct");
    boxes_.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto* b = ar.get<CNfContainer>(CNfContainer::klass);
        if (!b) ar.fail(arc_fault::bad_data, "Box of a column construct");
        boxes_.push_back(b);
    }
}

// Runs once the children are in place and checks that the stored pointers agree with them. Layout
// and drawing use boxes_ without further checks, so a foreign or repeated box has to be refused
// here.
bool CNfColumnConstruct::AfterLoad() {
    if (!CNfContainer::AfterLoad()) return false;
    if (sign_ && !OwnsChild(sign_)) return false;
    // The boxes read are the construct's own children, each once, and all
    // of them: the sign, the boxes and the end mark.
    std::unordered_set<const CEPart*> seen;
    for (CNfContainer* b : boxes_)
        if (!OwnsChild(b) || !seen.insert(b).second) return false;
    // The 1 is the end mark. An addition of three rows has 3 + 1 + 1 = 5 children, a division of
    // five boxes 5 + 0 + 1 = 6.
    return ChildCount() == int(boxes_.size()) + (sign_ ? 1 : 0) + 1;
}

// Gives -1 for a part that is not a box, such as the sign or the end mark; the routing methods
// rely on that.
int CNfColumnConstruct::Index(const CEPart* box) const {
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i] == box) return int(i);
    return -1;
}

// The box in the coordinates used for drawing, unlike GetCellRect(), which is relative to the
// construct. The index is not checked.
gdi_rect CNfColumnConstruct::Rect(int i) const {
    return part_rect(boxes_[size_t(i)]);
}

// The boxes stand one above another, so left and right leave the construct from whichever child
// the caret is in.
CEPart* CNfColumnConstruct::PartLeftOf(CEPart*) {
    return formula_before_construct(this);
}

CEPart* CNfColumnConstruct::PartRightOf(CEPart*) {
    return formula_after_construct(this);
}

// Goes to the start of the previous box in the list. The first box and parts that are not boxes
// leave to the place before the construct.
CEPart* CNfColumnConstruct::PartAbove(CEPart* child) {
    int i = Index(child);
    if (i <= 0) return formula_before_construct(this);
    return formula_start_of(boxes_[size_t(i - 1)]);
}

// Mirrors PartAbove, and below the last box the caret also goes to the place before the construct,
// not after it.
CEPart* CNfColumnConstruct::PartBelow(CEPart* child) {
    int i = Index(child);
    if (i < 0 || i + 1 >= Count()) return formula_before_construct(this);
    return formula_start_of(boxes_[size_t(i + 1)]);
}

// The end of the first box, not of the last one; the base answers while there are no boxes.
CEPart* CNfColumnConstruct::LastCaretPart() {
    return boxes_.empty() ? CNfContainer::LastCaretPart() : formula_end_of(boxes_[0]);
}

// ---- stacked rows ----

void CNfStackedColumns::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    // Boxes get the line before they are measured. With fewer than two rows SignRow() could be
    // negative, so the method returns and leaves size and origin as they were.
    GiveBoxesLine();
    int n = Count();
    if (n < 2 || !sign_) return;
    int32_t widest = 0;
    for (CNfContainer* b : boxes_)
        widest = std::max(widest, b->GetSize().cx);
    gdi_size s = sign_->GetSize();
    // A sign 200 wide and a widest row of 500 give w = 730. Each row ends at w, so the widest
    // starts at 230, 30 to the right of the sign, and a row of 300 starts at 430.
    int32_t w = s.cx + widest + 30, y = 0;
    std::vector<int32_t> tops;
    for (CNfContainer* b : boxes_) {
        gdi_size bs = b->GetSize();
        b->SetRect({w - bs.cx, y, w, formula_clamp(int64_t(y) + bs.cy)});
        tops.push_back(y);
        // Sums are made in 64 bits and clamped, so very tall rows cannot overflow the coordinate.
        y = formula_clamp(int64_t(y) + bs.cy + 10);
    }
    int32_t st = tops[size_t(SignRow())];
    sign_->SetRect({0, st, s.cx, st + s.cy});
    // Takes off the gap added after the last row: three rows of 100 have tops 0, 110 and 220, y
    // ends at 330 and the height is 320. The baseline is that of the first row.
    size_ = {w, y - 10};
    origin_ = {0, tops[0] + boxes_[0]->GetOrigin().y};
}

// Draws along the bottom of the given row over the full width of the construct, sign included.
// Callers check Count() first, as the row is used as an index.
void CNfStackedColumns::DrawRule(gdi_dc* dc, int row) {
    gdi_rect r = part_rect(this);
    int32_t y = Rect(row).bottom;
    with_pen(dc, {GDI_PS_SOLID, 12, GetColour()}, [&] {
        dc->move_to(r.left, y);
        dc->line_to(r.right, y);
    });
}

// Too few rows are refused before anything is created, matching the minimum that serialize()
// demands on loading.
int CNfLongAddition::InitWithRows(int rows, int level) {
    if (rows < kMinStackedRows) return 0;
    return InitBoxes(rows, level, "O");
}

void CNfLongAddition::serialize(arc_archive& ar) {
    SerializeBoxes(ar, true, kMinStackedRows, 0);
}

bool CNfLongAddition::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    CEPartContainer::Draw(dc, current);
    // The rule lies under the last row but one, directly above the result: with four rows, under
    // row 2.
    if (Count() >= 2) DrawRule(dc, Count() - 2);
    return true;
}

int CNfLongSubtraction::Init(int level) {
    return InitBoxes(kSubtractionRows, level, "P");
}

void CNfLongSubtraction::serialize(arc_archive& ar) {
    SerializeBoxes(ar, true, kSubtractionRows, kSubtractionRows);
}

bool CNfLongSubtraction::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    CEPartContainer::Draw(dc, current);
    if (Count() >= 2) DrawRule(dc, Count() - 2);
    return true;
}

int CNfLongMultiplication::InitWithRows(int rows, int level) {
    if (rows < kMinStackedRows) return 0;
    return InitBoxes(rows, level, "A");
}

void CNfLongMultiplication::serialize(arc_archive& ar) {
    SerializeBoxes(ar, true, kMinStackedRows, 0);
}

bool CNfLongMultiplication::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    CEPartContainer::Draw(dc, current);
    // The first rule closes the two factors. With three rows, Count() - 2 is also 1, so the second
    // rule is drawn only from four rows up; with five rows the rules lie under rows 1 and 3.
    if (Count() >= 2) DrawRule(dc, 1);
    if (Count() > 3) DrawRule(dc, Count() - 2);
    return true;
}

// ---- long division ----

int CNfLongDivision::InitWithRows(int rows, int level) {
    if (rows < kMinDivisionBoxes) return 0;
    return InitBoxes(rows, level, "");
}

void CNfLongDivision::serialize(arc_archive& ar) {
    SerializeBoxes(ar, false, kMinDivisionBoxes, 0);
}

// Stacks all boxes but the divisor against the right edge, then sets the divisor at the left,
// level with the top of the dividend.
void CNfLongDivision::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    int n = Count();
    if (n < 3) return;
    int32_t widest = 0;
    for (int i = 0; i < n; ++i)
        if (i != 1) widest = std::max(widest, GetBox(i)->GetSize().cx);
    gdi_size v = GetDivisor()->GetSize();
    // The 150 leaves room for the bracket between divisor and working: a divisor of 100 and a
    // widest box of 400 give w = 650, with that box starting at 250.
    int32_t w = v.cx + widest + 150, y = 0;
    for (int i = 0; i < n; ++i) {
        if (i == 1) continue;
        gdi_size bs = GetBox(i)->GetSize();
        GetBox(i)->SetRect({w - bs.cx, y, w, formula_clamp(int64_t(y) + bs.cy)});
        y = formula_clamp(int64_t(y) + bs.cy + 10);
    }
    // Read only after the loop, which has just placed the dividend.
    int32_t dt = GetDividend()->GetCellRect().top;
    GetDivisor()->SetRect({0, dt, v.cx, dt + v.cy});
    size_ = {w, y - 10};
    origin_ = {0, GetQuotient()->GetCellRect().top + GetQuotient()->GetOrigin().y};
}

bool CNfLongDivision::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    CEPartContainer::Draw(dc, current);
    if (Count() < 3) return true;
    gdi_rect d = Rect(2);
    int32_t h = d.bottom - d.top;
    // The bracket must clear every stacked box, so it hangs on the leftmost edge among them; the
    // divisor lies left of the bracket and is left out.
    int32_t l = INT32_MAX;
    for (int i = 0; i < Count(); ++i)
        if (i != 1) l = std::min(l, Rect(i).left);
    // The bracket scales with the dividend's height h. For h = 180 it runs from l - 140 to l - 20
    // with x_mid at l - 60, where the arc meets the horizontal line.
    int32_t x_left = l - 7 * h / 9, x_right = l - h / 9;
    int32_t x_mid = x_left + (2 * (x_right - x_left)) / 3;
    with_pen(dc, {GDI_PS_SOLID, 12, GetColour()}, [&] {
        dc->arc(x_left, d.top + 6, x_right, d.bottom, x_mid, d.bottom, x_mid, d.top + 6);
        dc->move_to(x_mid, d.top + 6);
        dc->line_to(d.right, d.top + 6);
        // Only every second work row from the first is underlined: with seven boxes these are
        // boxes 3 and 5.
        for (int i = 3; i < Count(); i += 2) {
            gdi_rect b = Rect(i);
            dc->move_to(b.left, b.bottom);
            dc->line_to(d.right, b.bottom);
        }
    });
    return true;
}

// ---- cross multiplication ----

namespace {

// The grid place of each box: column, row.
constexpr int kCordPlace[9][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 1}, {2, 2}, {2, 3}};
// Caret routes of each box: left, right, above, below; -1 before the
// construct, -2 after it.
constexpr int kCordRoute[9][4] = {
    {-1, 1, -1, 2}, {0, 6, -1, 3}, {-1, 3, 0, 4}, {2, 6, 1, 5}, {-1, 5, 2, 8},
    {4, 7, 3, 8},   {3, -2, 1, 7}, {5, -2, 6, 8}, {5, -2, 7, -2},
};

}  // namespace

int CNfLongCordMultiplication::Init(int level) {
    return InitBoxes(kCordBoxes, level, "");
}

void CNfLongCordMultiplication::serialize(arc_archive& ar) {
    SerializeBoxes(ar, false, kCordBoxes, kCordBoxes);
}

// Looks up the child's row in kCordRoute; direction is 0 left, 1 right, 2 above, 3 below. Right
// from box 3 gives 6, the start of that box, while right from box 8 gives -2 and leaves after the
// construct.
CEPart* CNfLongCordMultiplication::Route(CEPart* child, int direction) {
    int i = Index(child);
    if (i < 0) return formula_before_construct(this);
    int to = kCordRoute[i][direction];
    if (to == -1) return formula_before_construct(this);
    if (to == -2) return formula_after_construct(this);
    return formula_start_of(GetBox(to));
}

CEPart* CNfLongCordMultiplication::PartLeftOf(CEPart* child) {
    return Route(child, 0);
}
CEPart* CNfLongCordMultiplication::PartRightOf(CEPart* child) {
    return Route(child, 1);
}
CEPart* CNfLongCordMultiplication::PartAbove(CEPart* child) {
    return Route(child, 2);
}
CEPart* CNfLongCordMultiplication::PartBelow(CEPart* child) {
    return Route(child, 3);
}

void CNfLongCordMultiplication::SetBold(int flag) {
    CNfContainer::SetBold(flag);
    rule_width_ = flag == 1 ? 20 : 12;
}

void CNfLongCordMultiplication::SetItalic(int flag) {
    CNfContainer::SetItalic(flag);
}

int32_t CNfLongCordMultiplication::RuleWidthOfLook() {
    return EndMark() && EndMark()->IsBold(nullptr) == 1 ? 20 : 12;
}

// The base goes first, since the width is read from the end mark whose look it restores.
void CNfLongCordMultiplication::CopyLook(CEPart* snapshot) {
    CNfContainer::CopyLook(snapshot);
    rule_width_ = RuleWidthOfLook();
}

bool CNfLongCordMultiplication::AfterLoad() {
    if (!CNfColumnConstruct::AfterLoad()) return false;
    rule_width_ = RuleWidthOfLook();
    return true;
}

// Measures columns and rows from the largest box in each, then places each box right-aligned in
// its column and centred in its row. The nominal size stays zero if the end mark is not a CEEoc.
void CNfLongCordMultiplication::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (Count() != kCordBoxes) return;
    gdi_size nominal{};
    if (auto* eoc = dynamic_cast<CEEoc*>(EndMark())) eoc->GetNominalCharSize(nominal);
    h_ = nominal.cx;
    big_h_ = nominal.cy;
    a_ = 4 * h_;
    int32_t col_w[3] = {}, row_h[4] = {};
    for (int i = 0; i < kCordBoxes; ++i) {
        gdi_size s = GetBox(i)->GetSize();
        col_w[kCordPlace[i][0]] = std::max(col_w[kCordPlace[i][0]], s.cx);
        row_h[kCordPlace[i][1]] = std::max(row_h[kCordPlace[i][1]], s.cy);
    }
    // The two middle rows carry the crossing lines and arrows, so they keep at least the nominal
    // character height however small their boxes are.
    row_h[1] = std::max(row_h[1], big_h_);
    row_h[2] = std::max(row_h[2], big_h_);
    // Each column gap is a_ for the slanting line or arrow plus 50 of clearance at both ends. With
    // h_ = 50, a_ is 200, and a first column of 300 puts the second at 600.
    int32_t col_x[3] = {0, col_w[0] + a_ + 100, col_w[0] + a_ + 100 + col_w[1] + a_ + 100};
    int32_t row_y[4] = {0, row_h[0] + 150, 0, 0};
    row_y[2] = row_y[1] + row_h[1] + 150;
    row_y[3] = row_y[2] + row_h[2] + 150;
    for (int i = 0; i < kCordBoxes; ++i) {
        int c = kCordPlace[i][0], r = kCordPlace[i][1];
        gdi_size s = GetBox(i)->GetSize();
        int32_t left = col_x[c] + col_w[c] - s.cx, top = row_y[r] + (row_h[r] - s.cy) / 2;
        GetBox(i)->SetRect({left, top, left + s.cx, top + s.cy});
    }
    // Kept for Draw(), which adds the construct's own position to these relative values.
    column2_x_ = col_x[2];
    for (int r = 0; r < 4; ++r) {
        row_top_[r] = row_y[r];
        row_height_[r] = row_h[r];
    }
    // Two column gaps give 2 * a_ + 200, and three row gaps of 150 give 450.
    size_ = {col_w[0] + col_w[1] + col_w[2] + 2 * a_ + 200, row_h[0] + row_h[1] + row_h[2] + row_h[3] + 450};
    origin_ = {0, GetBox(0)->GetCellRect().top + GetBox(0)->GetOrigin().y};
}

bool CNfLongCordMultiplication::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    CEPartContainer::Draw(dc, current);
    if (Count() != kCordBoxes) return true;
    gdi_rect r = part_rect(this);
    gdi_color colour = GetColour();
    auto mid = [&](int i) {
        gdi_rect b = Rect(i);
        return b.top + (b.bottom - b.top) / 2;
    };
    with_pen(dc, {GDI_PS_SOLID, rule_width_, colour}, [&] {
        // Under row 0 from the left edge of column 0 to box 1's right edge.
        int32_t y0 = r.top + row_top_[0] + row_height_[0] + 75;
        dc->move_to(r.left, y0);
        dc->line_to(Rect(1).right, y0);
        // Under row 2 across column 2.
        int32_t y2 = r.top + row_top_[2] + row_height_[2] + 75;
        dc->move_to(r.left + column2_x_, y2);
        dc->line_to(Rect(7).right, y2);
        // Boxes 2 and 4 share a right edge, so both lines span the same gap and cross: box 2 runs
        // down to the middle of box 5, box 4 up to that of box 3.
        dc->move_to(Rect(2).right + 50, mid(2));
        dc->line_to(Rect(2).right + 50 + a_, mid(5));
        dc->move_to(Rect(4).right + 50, mid(4));
        dc->line_to(Rect(4).right + 50 + a_, mid(3));
    });
    // Half-lengths of the arrow head: h_ = 60 and big_h_ = 100 give k = 30 and e = 10, a head 30
    // long and 20 high with its notch 10 behind the tip.
    int32_t k = int32_t(h_ * 0.5), e = int32_t(big_h_ * 0.2) / 2;
    gdi_brush oldb = dc->select_brush({GDI_BS_SOLID, colour, 0, {}});
    with_pen(dc, {GDI_PS_SOLID, 10, colour}, [&] {
        // Boxes 3 and 5 point across to boxes 6 and 7, which stand in the same rows of the last
        // column.
        for (int i : {3, 5}) {
            gdi_point start{Rect(i).right + 50, mid(i)};
            gdi_point tip{start.x + a_, start.y};
            dc->move_to(start.x, start.y);
            dc->line_to(tip.x, tip.y);
            gdi_point head[5] = {tip, {tip.x - k, tip.y - e}, {tip.x - k / 3, tip.y}, {tip.x - k, tip.y + e}, tip};
            dc->polygon(head);
        }
    });
    dc->select_brush(oldb);
    return true;
}
