/*
 * Keeps a small formula tree as a figure's text and carries it through building, layout, drawing,
 * moving and loading. SetPosition builds a new tree, lets a subclass fill it through BuildText,
 * then runs UpdateLayout, which measures the parts and takes the bounds and matrix from the
 * result. The parts lie relative to the frame line, whose offset mirrors anchor_ except while
 * DrawAt borrows it. A loaded tree takes another path: Serialize only reads the objects, and
 * AfterLoad must check, tidy and relink them before they are laid out.
 */
#include "editors/figure/figure_base_string.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_services.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_root.h"

const arc_class ZmBaseString::klass{"ZmBaseString", 100, &ZmFigure::klass,
                                    []() -> arc_object* { return new ZmBaseString; }};

ZmBaseString::ZmBaseString() {
    type_id_ = 0;
    fill_colour_ = 0;
}

ZmBaseString::~ZmBaseString() {
    DeleteContent();
}

void ZmBaseString::DeleteContent() {
    // container_line_ is only cleared, because question_ owns it through its line list and a
    // delete here would free it twice.
    delete question_;
    delete line_;
    delete frame_;
    question_ = nullptr;
    line_ = nullptr;
    frame_ = nullptr;
    container_line_ = nullptr;
}

// Drops the pointers without deleting, so the destructor later finds nulls and frees nothing.
void ZmBaseString::release_owned() {
    question_ = nullptr;
    line_ = nullptr;
    frame_ = nullptr;
    container_line_ = nullptr;
}

void ZmBaseString::owned_objects(std::vector<arc_object*>& out) const {
    // The line belongs to the content container's line list.
    for (arc_object* o : {static_cast<arc_object*>(frame_), static_cast<arc_object*>(line_),
                          static_cast<arc_object*>(question_)})
        if (o) out.push_back(o);
}

// ---- building ----

void ZmBaseString::SetPosition(const gdi_point& p) {
    // The anchor is clamped first because BuildContent copies it into the frame line's offset.
    anchor_ = {formula_clamp(p.x), formula_clamp(p.y)};
    BuildContent();
    BuildText();
    UpdateLayout();
    Update();
}

void ZmBaseString::BuildContent() {
    DeleteContent();
    frame_ = new CELayoutFrame;
    frame_->SetPaper(3, 1);
    container_line_ = new CEContainerLine;
    line_ = new CELine;
    line_->Init(frame_, container_line_);
    line_->offset = anchor_;
    question_ = new CEQuestionContainer;
    container_line_->Init(question_, nullptr, line_);
    question_->AddLine(container_line_);
    question_->AppendEndMark(nullptr);
    question_->SetFrameType(container_mode_);
    question_->SetLine(container_line_);
    // The end mark just appended is the last child and needs its line set too. Layout and
    // DrawFormula later look to this last child for the starting character attribute.
    question_->LastChild()->SetLine(container_line_);
}

CEPart* ZmBaseString::CreateCharacterPart(int32_t code) {
    (void)code;
    return new CECharacter;
}

void ZmBaseString::GetContentOrigin(gdi_point& out) {
    // Without content or a first child the answer is (0, 0).
    out = question_ && question_->FirstChild() ? question_->FirstChild()->GetOrigin() : gdi_point{};
}

// ---- layout and drawing ----

void ZmBaseString::Layout(gdi_dc* dc) {
    if (!question_ || !dc) return;
    // The end mark's attribute supplies the font to start from. Its address goes to Measure so
    // that the current attribute can change along the way. DrawFormula starts the same way, which
    // keeps measuring and drawing in step.
    auto* eoc = dynamic_cast<CECharacter*>(question_->LastChild());
    CECharacterAttribute* current = eoc && eoc->Attribute() ? eoc->Attribute().get() : nullptr;
    if (current) dc->select_font(current->GetFont());
    question_->Measure(dc, &current);
    // The content container's children stand on its first line.
    int32_t ascent = 0, descent = 0;
    for (CEPart* c = question_->FirstChild(); c; c = c->GetNext()) {
        if (c == question_->LastChild() && c != question_->FirstChild()) break;
        ascent = std::max(ascent, c->GetOrigin().y);
        descent = std::max(descent, c->GetSize().cy - c->GetOrigin().y);
    }
    container_line_->position = {0, 0};
    container_line_->baseline = {0, ascent};
    container_line_->first_part = question_->FirstChild();
    int32_t x = 0;
    // This pass includes the end mark. Parts stand side by side at the full line height: widths
    // 200 and 150 give 0 to 200 and 200 to 350.
    for (CEPart* c = question_->FirstChild(); c; c = c->GetNext()) {
        c->SetLine(container_line_);
        c->SetRect({x, 0, x + c->GetSize().cx, ascent + descent});
        x += c->GetSize().cx;
    }
    line_->offset = anchor_;
    // The margin must be known before ComputeBoundingRect, which widens the box by it.
    side_margin_ = LayoutMargin(dc);
    ComputeBoundingRect();
    current_invalid_ = bounds_;
}

void ZmBaseString::UpdateLayout() {
    zm_view_services& view = zm_view();
    gdi_dc& dc = view.device();
    // Saving the device state lets the restore undo both the view's mapping and the font that
    // Layout selects.
    int level = dc.save_dc();
    view.prepare_dc(dc);
    Layout(&dc);
    dc.restore_dc(level);
    // The matrix is replaced, not multiplied, so translations gathered by Move are dropped. The
    // sums are taken in 64 bits because adding two large edges could overflow before halving.
    matrix_ = ZpMath::TranslationMatrix(int32_t((int64_t(bounds_.left) + bounds_.right) / 2),
                                        int32_t((int64_t(bounds_.top) + bounds_.bottom) / 2));
}

void ZmBaseString::ComputeBoundingRect() {
    if (!question_) return;
    gdi_rect box{};
    if (CEPart* first = question_->FirstChild()) first->GetBoxRect(box);
    // The formula stays where it is; the side margin widens its frame.
    bounds_ = {formula_clamp(int64_t(box.left) - side_margin_), box.top,
               formula_clamp(int64_t(box.right) + side_margin_), box.bottom};
}

bool ZmBaseString::DrawFormula(gdi_dc* dc) {
    if (!question_ || !dc) return false;
    auto* eoc = dynamic_cast<CECharacter*>(question_->LastChild());
    CECharacterAttribute* current = eoc && eoc->Attribute() ? eoc->Attribute().get() : nullptr;
    if (current) dc->select_font(current->GetFont());
    // Only the text colour is put back here; Render restores the font around its call.
    gdi_color old = dc->set_text_color(question_->GetColour());
    bool ok = question_->Draw(dc, &current);
    dc->set_text_color(old);
    return ok;
}

void ZmBaseString::Render(int mode, int32_t dx, int32_t dy, int32_t, int32_t, float, float, int32_t, int32_t, float,
                          gdi_dc* dc) {
    if (!dc) return;
    // These modes draw the text where it stands and ignore dx and dy. Any other mode draws just
    // the bounds as a polygon shifted by (dx, dy).
    if (mode == kZmRenderScreen || mode == kZmRenderPicture || mode == kZmRenderPreview) {
        int bk = dc->set_bk_mode(GDI_TRANSPARENT);
        gdi_font font = dc->font();
        DrawFormula(dc);
        dc->select_font(font);
        dc->set_bk_mode(bk);
        return;
    }
    gdi_rect b = bounds_;
    gdi_point corners[4] = {{b.left + dx, b.top + dy},
                            {b.right + dx, b.top + dy},
                            {b.right + dx, b.bottom + dy},
                            {b.left + dx, b.bottom + dy}};
    dc->polygon(corners);
}

void ZmBaseString::DrawAt(gdi_dc* dc, int32_t x, int32_t y) {
    if (!line_) return;
    line_->offset = {x, y};
    RenderPlain(kZmRenderPicture, dc);
    line_->offset = anchor_;
}

// ---- moving ----

void ZmBaseString::Move(int32_t dx, int32_t dy) {
    matrix_ = ZpMath::Multiply(matrix_, ZpMath::TranslationMatrix(dx, dy));
    // The line is stored within the formula model's bound, so the anchor stays in it.
    anchor_ = {formula_clamp(int64_t(anchor_.x) + dx), formula_clamp(int64_t(anchor_.y) + dy)};
    // Moving the frame line carries all the parts with it, so no new layout is needed.
    if (line_) line_->offset = anchor_;
    Update();
}

void ZmBaseString::Scale(int32_t cx, int32_t cy, float sx, float sy) {
    MoveByScaledCorner(cx, cy, sx, sy);
}

int ZmBaseString::HitTest(int32_t x, int32_t y) {
    // The whole rectangle counts, blank room between characters included, grown by the line width.
    return zm_in_rect(zm_inflated(zm_normalized(bounds_), line_width_), x, y) ? 1 : 0;
}

// ---- storing ----

void ZmBaseString::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    // The anchor is the formula line's place, held to the formula model's
    // bound.
    formula_coordinates(ar, &anchor_.x, 2);
    if (ar.is_loading()) {
        // A new figure's own content gives way to the stored one.
        DeleteContent();
        loaded_ = true;
    }
    // The order of these four calls is the stored format and must stay the same for saving and
    // loading.
    formula_object_field(ar, frame_, CELayoutFrame::klass);
    formula_object_field(ar, line_, CELine::klass);
    formula_object_field(ar, container_line_, CEContainerLine::klass);
    formula_object_field(ar, question_, CEQuestionContainer::klass);
    if (ar.is_loading()) {
        if (!frame_ || !line_ || !container_line_ || !question_)
            ar.fail(arc_fault::bad_data, "Text figure without its content");
        if (zm_context(ar).version < 103) CECharacterAttributeManager::GetInstance().RescaleLegacyScriptSizes();
    }
}

bool ZmBaseString::CheckLoaded() {
    // RelinkContent follows these pointers without testing them, so this check has to pass first.
    if (!question_ || !line_ || !frame_ || !container_line_) return false;
    if (line_->layout_frame != frame_ || line_->previous || line_->next || frame_->previous || frame_->next)
        return false;
    return !question_->Lines().empty() && question_->Lines().front() == container_line_;
}

bool ZmBaseString::TidyContent() {
    return question_ && formula_after_load(question_);
}

void ZmBaseString::RelinkContent() {
    line_->container_line = container_line_;
    container_line_->frame_line = line_;
    container_line_->container = question_;
    question_->SetFrameType(container_mode_);
    question_->SetLine(container_line_);
    for (CEPart* c = question_->FirstChild(); c; c = c->GetNext())
        c->SetLine(container_line_);
}

bool ZmBaseString::AfterLoad(const zm_store_context& ctx) {
    if (!ZmFigure::AfterLoad(ctx)) return false;
    // A figure that was not read from an archive has its links already and skips the rest.
    if (!loaded_) return true;
    if (!CheckLoaded() || !TidyContent()) return false;
    RelinkContent();
    loaded_ = false;
    // In the control form no layout runs here, so the bounds and matrix are not derived from the
    // content at this point.
    if (!ctx.control_form) UpdateLayout();
    return true;
}

// Each part is stacked twice, first to expand and then to run. For a root with children A and B
// the order is B, A, root, so siblings run last to first. The root must not be null.
bool formula_after_load(CEPart* root) {
    // Children before their parents: a parent's check may read what its
    // children rebuilt.
    std::vector<std::pair<CEPart*, bool>> todo{{root, false}};
    while (!todo.empty()) {
        auto [p, expanded] = todo.back();
        todo.pop_back();
        if (expanded) {
            // The first refusal ends the walk, and parts that already ran keep their changes.
            if (!p->AfterLoad()) return false;
            continue;
        }
        todo.push_back({p, true});
        std::vector<arc_object*> owned;
        p->owned_objects(owned);
        for (arc_object* o : owned)
            if (auto* part = dynamic_cast<CEPart*>(o)) todo.push_back({part, false});
    }
    return true;
}
