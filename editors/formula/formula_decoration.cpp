/*
 * Sizes, places and paints marks above formula parts in two ways. An ornament stands in the child
 * list before the part it marks: its Measure measures that part first, takes its own size from the
 * result and switches off the part's caret stop, which PrepareDelete gives back. The other marks
 * belong to constructs that hold a content: ArrangeHorizontal pushes the content down by a band,
 * and Draw paints the mark after CEPartContainer::Draw. Drawing reads the rectangles that layout
 * left behind, so layout has to come first.
 */
#include "editors/formula/formula_decoration.h"

#include <algorithm>
#include <cctype>

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfOrnamentation, &CEPart::klass, 100);
FORMULA_CLASS_RECORD(CNfRecurringDecimal, &CNfOrnamentation::klass, 100);
FORMULA_CLASS_RECORD(CNfRemainderSet, &CNfOrnamentation::klass, 100);
FORMULA_CLASS_RECORD(CNfRemainderSetContainer, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfArc, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfVector, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfVector2, &CNfVector::klass, 100);
FORMULA_CLASS_RECORD(CNfRetio, &CNfCharacter::klass, 101);

namespace {

// The size stays zero when the container does not end with a CEEoc; Band then falls back to its
// fixed 40 units.
gdi_size nominal_of(const CNfContainer* c) {
    gdi_size n{};
    if (auto* eoc = dynamic_cast<CEEoc*>(c->EndMark())) eoc->GetNominalCharSize(n);
    return n;
}

// Fills with a brush and a pen of width 0, both in the part colour.
template <class F>
void filled(gdi_dc* dc, gdi_color c, F draw) {
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, 0, c});
    gdi_brush oldb = dc->select_brush({GDI_BS_SOLID, c, 0, {}});
    draw();
    dc->select_brush(oldb);
    dc->select_pen(old);
}

template <class F>
void with_pen(gdi_dc* dc, int32_t width, gdi_color c, F draw) {
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, width, c});
    draw();
    dc->select_pen(old);
}

// Only the first byte is tested, so a caller that needs exactly one letter checks the length
// itself, as CNfVector2 does. Empty text and bytes from 0x80 up give false.
bool single_capital(std::string_view text) {
    auto c = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    return c < 0x80 && std::isupper(c);
}

// Places the content under a band of a height: the construct is as wide as
// the content and the band higher.
void under_band(CEPart* inner, int32_t band, gdi_size& size, gdi_point& origin) {
    // With a band of 36, a content 500 high whose origin is at y 400 gives a construct 536 high
    // with its origin at 436. The baseline so stays on the content's own. The sums are made in 64
    // bits so that they are clamped before they can overflow.
    gdi_size s = inner->GetSize();
    inner->SetRect(placed_rect(0, band, s));
    size = {s.cx, formula_clamp(int64_t(s.cy) + band)};
    origin = {inner->GetOrigin().x, formula_clamp(int64_t(inner->GetOrigin().y) + band)};
}

}  // namespace

// ---- ornaments ----

void CNfOrnamentation::Measure(gdi_dc*, CECharacterAttribute**) {
    // The caret cannot stand between the ornament and its part.
    if (CEPart* n = GetNext()) n->SetStop(0);
}

// Undoes what Measure did to the following part; without it the caret could not stop there once
// the ornament is gone.
void CNfOrnamentation::PrepareDelete() {
    if (CEPart* n = GetNext()) n->SetStop(1);
}

void CNfOrnamentation::Delete() {
    PrepareDelete();
    CEPart::Delete();
}

// The union of both boxes, or the ornament's own box when nothing follows it.
void CNfOrnamentation::GetRegionRect(gdi_rect& r) {
    GetBoxRect(r);
    CEPart* n = GetNext();
    if (!n) return;
    gdi_rect b;
    n->GetBoxRect(b);
    r = {std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right),
         std::max(r.bottom, b.bottom)};
}

// For a part 700 high with its origin at 560, the dot is 100 by 100 and its origin is at 660, so
// its lower edge meets the part's top. With no part after it, the ornament keeps its former size.
void CNfRecurringDecimal::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    if (CEPart* n = GetNext()) {
        n->Measure(dc, current);
        int32_t h = n->GetSize().cy, a = n->GetOrigin().y;
        // A dot a seventh of the digit's height, just above it.
        size_ = {h / 7, h / 7};
        origin_ = {0, formula_clamp(int64_t(a) + h / 7)};
    }
    CNfOrnamentation::Measure(dc, current);
}

bool CNfRecurringDecimal::Draw(gdi_dc* dc, CECharacterAttribute**) {
    gdi_rect r;
    GetBoxRect(r);
    filled(dc, GetColour(), [&] { dc->ellipse(r.left, r.top, r.right, r.bottom); });
    return true;
}

// The bar is as wide as the part and a twentieth of its height, but at least 30: 50 for a height
// of 1000, 30 for 400.
void CNfRemainderSet::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    if (CEPart* n = GetNext()) {
        n->Measure(dc, current);
        int32_t h = n->GetSize().cy, a = n->GetOrigin().y;
        int32_t bar = std::max(30, h / 20);
        size_ = {n->GetSize().cx, bar};
        origin_ = {0, formula_clamp(int64_t(a) + bar)};
    }
    CNfOrnamentation::Measure(dc, current);
}

bool CNfRemainderSet::Draw(gdi_dc* dc, CECharacterAttribute**) {
    gdi_rect r;
    GetBoxRect(r);
    // Only the brush is chosen here; the outline is drawn with the pen already selected in the
    // device context.
    gdi_brush old = dc->select_brush({GDI_BS_SOLID, GetColour(), 0, {}});
    dc->rectangle(r.left, r.top, r.right, r.bottom);
    dc->select_brush(old);
    return true;
}

// ---- bars, arcs and arrows over a content ----

void CNfRemainderSetContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (inner_) under_band(inner_, 32, size_, origin_);
}

bool CNfRemainderSetContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    if (!inner_) return ok;
    // The bar follows the content's top edge, at the bottom of the 32-unit band, not the top of
    // the construct.
    gdi_rect r = part_rect(inner_);
    with_pen(dc, 12, GetColour(), [&] {
        dc->move_to(r.left, r.top);
        dc->line_to(r.right, r.top);
    });
    return ok;
}

void CNfArc::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (inner_) under_band(inner_, 36, size_, origin_);
}

bool CNfArc::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    // The end points given to arc only set directions from the ellipse's centre, 60 units below
    // the top. The curve therefore ends about 22 units below the top, inside the 36-unit band.
    gdi_rect r = part_rect(this);
    // The upper half of a flat ellipse as wide as the construct.
    with_pen(dc, 12, GetColour(),
             [&] { dc->arc(r.left, r.top, r.right, r.top + 120, r.right, r.top + 10, r.left, r.top + 10); });
    return ok;
}

int CNfArc::GetCharClass(std::string_view text) {
    return single_capital(text) ? 8 : CNfNumericalFormula::GetCharClass(text);
}

int32_t CNfVector::Band() const {
    // A nominal height of 500 gives 40 + 100 / 4 = 65.
    return 40 + ((nominal_of(this).cy / 5) / 4);
}

void CNfVector::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (inner_) under_band(inner_, Band(), size_, origin_);
}

int CNfVector::GetCharClass(std::string_view text) {
    return single_capital(text) ? 8 : CNfNumericalFormula::GetCharClass(text);
}

bool CNfVector::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this);
    gdi_size n = nominal_of(this);
    // For a nominal size of 500 by 500, d is 50 and e is 250: the shaft runs 50 below the top, and
    // the head reaches 250 back from the right edge with its notch 83 back.
    int32_t d = formula_trunc(n.cy / 5.0) / 2, y = r.top + d, e = formula_trunc(n.cx * 0.5);
    gdi_color c = GetColour();
    // The head points right; its notch is a third of its length.
    gdi_point head[5] = {
        {r.right, y}, {r.right - e, r.top}, {r.right - e / 3, y}, {r.right - e, y + d}, {r.right, y}};
    filled(dc, c, [&] { dc->polygon(head); });
    with_pen(dc, 10, c, [&] {
        dc->move_to(r.left, y);
        dc->line_to(r.right, y);
    });
    return ok;
}

void CNfVector2::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    CNfVector::ArrangeHorizontal(dc, current);
    auto* box = dynamic_cast<CEContainer*>(inner_);
    // The last child is the end mark, so the last real part is the one before it.
    CEPart* last = box && box->LastChild() ? box->LastChild()->GetPrevious() : nullptr;
    auto* ch = dynamic_cast<CECharacter*>(last);
    // Only the width grows, by four tenths of Unit(); Draw takes the arrow's length from the
    // construct's rectangle, so the arrow grows with it.
    if (ch && ch->GetKind() == kPartKindCharacter && ch->Code().size() == 1 && single_capital(ch->Code()) &&
        ch->IsItalic(nullptr) == 1)
        size_.cx = formula_clamp(int64_t(size_.cx) + (4 * Unit()) / 10);
}

int CNfVector2::GetCharClass(std::string_view text) {
    return single_capital(text) ? 14 : CNfNumericalFormula::GetCharClass(text);
}

// ---- the ratio colon ----

void CNfRetio::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    CNfCharacter::Measure(dc, current);
    size_.cx = formula_clamp(int64_t(size_.cx) * 3);
}

bool CNfRetio::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    // In a box 900 wide the glyph takes 300 and starts at 300, leaving an equal space on each
    // side.
    SelectFont(dc, current);
    gdi_rect r;
    GetBoxRect(r);
    int32_t w = r.right - r.left;
    // Centred in its triple-width box and raised by an eleventh of the
    // height.
    dc->text_out_bytes(r.left + (w - w / 3) / 2, r.top - (r.bottom - r.top) / 11, DrawnText());
    return true;
}
