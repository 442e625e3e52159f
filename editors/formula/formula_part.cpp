/*
 * Gives formula parts their default behaviour, which comes down to answering with a neutral value,
 * passing the question to the parent, or computing from the part's own cell. Positions are kept
 * relative to the parent, and GetRect adds up the chain to the frame; GetBoxRect and HitTest build
 * on its result. Sibling links serve hit testing, line offsets and the two stop searches at the
 * end.
 */
#include "editors/formula/formula_part.h"

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_container.h"
#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CEPart, nullptr, 100);
FORMULA_CLASS_RECORD(CEDummyPart, &CEPart::klass, 100);

CEPart::CEPart() = default;
CEPart::~CEPart() = default;

// The order of these fields is the stored layout. The id is not among them and goes through
// SerializeIds, while the parent, sibling and line links have to be restored separately.
void CEPart::serialize(arc_archive& ar) {
    ar.i32(stop_);
    formula_coordinates(ar, &cell_.left, 4);
    formula_coordinates(ar, &origin_.x, 2);
    formula_coordinates(ar, &size_.cx, 2);
    ar.i32(end_mark_flag_);
}

void CEPart::Measure(gdi_dc*, CECharacterAttribute**) {}

bool CEPart::Draw(gdi_dc*, CECharacterAttribute**) {
    return true;
}

bool CEPart::DrawFocusFrame(gdi_dc*) {
    return true;
}

void CEPart::SetLine(CEContainerLine* line) {
    line_ = line;
}

void CEPart::SetRect(const gdi_rect& r) {
    cell_ = r;
}

// Starts at the parent, so the part's own cell is left out and GetRect adds it itself. With a
// parent at left 30 inside one at left 100, x is 130. Clamping waits until the whole sum is made.
gdi_point CEPart::ParentPageOrigin() const {
    int64_t x = 0, y = 0;
    for (const CEPart* p = parent_; p; p = p->parent_) {
        x += p->cell_.left;
        y += p->cell_.top;
    }
    return {formula_clamp(x), formula_clamp(y)};
}

// Adds one offset per level: the parent's first, then that of the nearest return at or after this
// part among its siblings. Returns further on belong to later lines, hence the break. The reset
// has to precede the parent's call, which writes to the same variable.
void CEPart::GetLineOffset(gdi_point& offset) {
    offset = {};
    if (parent_) parent_->GetLineOffset(offset);
    for (CEPart* p = this; p; p = p->next_) {
        if (formula_is_return(p)) {
            gdi_point o = static_cast<CEReturnChar*>(p)->ReturnLineOffset();
            offset.x += o.x;
            offset.y += o.y;
            break;
        }
    }
}

void CEPart::GetRect(gdi_rect& r) {
    gdi_point origin = ParentPageOrigin();
    gdi_point lo;
    GetLineOffset(lo);
    gdi_rect area{};
    gdi_point frame{};
    formula_frame_of(line_, area, frame);
    r.left = formula_clamp(int64_t(area.left) + frame.x + origin.x + lo.x + cell_.left);
    r.top = formula_clamp(int64_t(area.top) + frame.y + origin.y + cell_.top);
    // Right and bottom are measured from the clamped left and top, so the cell keeps its width and
    // height wherever it lands.
    r.right = formula_clamp(int64_t(r.left) + (int64_t(cell_.right) - cell_.left));
    r.bottom = formula_clamp(int64_t(r.top) + (int64_t(cell_.bottom) - cell_.top));
}

// Shifts the box so that the part's origin_ sits on the line's baseline. With cell top 100,
// baseline y 200, origin y 180 and height 300, the box runs from 120 to 420. A part without a line
// uses a baseline of zero.
void CEPart::GetBoxRect(gdi_rect& r) {
    gdi_rect c;
    GetRect(c);
    gdi_point base = line_ ? line_->baseline : gdi_point{};
    r.left = formula_clamp(int64_t(c.left) + base.x - origin_.x);
    r.top = formula_clamp(int64_t(c.top) + base.y - origin_.y);
    r.right = formula_clamp(int64_t(r.left) + size_.cx);
    r.bottom = formula_clamp(int64_t(r.top) + size_.cy);
}

CEPart* CEPart::HitTest(int32_t x, int32_t y) {
    gdi_rect cell, box;
    GetRect(cell);
    GetBoxRect(box);
    const gdi_rect* chosen = nullptr;
    if (formula_in_rect(box, x, y)) chosen = &box;
    // Tested second so that the cell wins when the point is in both rectangles; the box matters
    // just where it reaches outside the cell.
    if (formula_in_rect(cell, x, y)) chosen = &cell;
    if (!chosen) return nullptr;
    // A hit in the right half means the position before the next part. For a rectangle from 10 to
    // 21 half is 16, so x = 15 gives this part and x = 16 the next one; the last sibling returns
    // itself.
    int32_t half = chosen->left + (chosen->right - chosen->left + 1) / 2;
    if (x >= half && next_) return next_;
    return this;
}

int CEPart::PickAt(int32_t, int32_t) {
    return 0;
}

int CEPart::PickAt2(int32_t, int32_t) {
    return 0;
}

CEPart* CEPart::HitTestFrame(gdi_dc*, int32_t, int32_t, int) {
    return nullptr;
}

// The argument is ignored and the part passes itself instead, so the parent learns which child is
// being left. The three methods below work the same way, and null means there is no parent to ask.
CEPart* CEPart::PartLeftOf(CEPart*) {
    return parent_ ? parent_->PartLeftOf(this) : nullptr;
}

CEPart* CEPart::PartRightOf(CEPart*) {
    return parent_ ? parent_->PartRightOf(this) : nullptr;
}

CEPart* CEPart::PartAbove(CEPart*) {
    return parent_ ? parent_->PartAbove(this) : nullptr;
}

CEPart* CEPart::PartBelow(CEPart*) {
    return parent_ ? parent_->PartBelow(this) : nullptr;
}

// The part leaves its parent before it is destroyed, so the parent keeps no pointer to freed
// memory. Callers must not touch the part afterwards.
void CEPart::Delete() {
    if (parent_) parent_->RemovePart(this);
    delete this;
}

CEPart* CEPart::EnterPart(int) {
    return this;
}

void CEPart::AppendText(std::string&) {}

void CEPart::GetRegionRect(gdi_rect& r) {
    GetBoxRect(r);
}

bool CEPart::GetRegion(gdi_region& region) {
    gdi_rect r;
    GetRegionRect(r);
    region = gdi_region(r);
    return true;
}

// Like the other frame queries, this climbs until an ancestor answers for itself; a part without a
// parent gets 0.
int CEPart::IsInTextFrame() {
    return parent_ ? parent_->IsInTextFrame() : 0;
}

int CEPart::IsInFormulaFrame() {
    return parent_ ? parent_->IsInFormulaFrame() : 0;
}

int CEPart::IsInFrameType3() {
    return parent_ ? parent_->IsInFrameType3() : 0;
}

int CEPart::GetFrameValue() {
    return parent_ ? parent_->GetFrameValue() : 0;
}

// Looks for an ancestor of sub-kind 401. The part's own sub-kind is not tested, so such a
// container does not count as being inside itself.
int CEPart::IsInSpecialContainer() {
    if (!parent_) return 0;
    if (parent_->GetSubKind() == 401) return 1;
    return parent_->IsInSpecialContainer();
}

CEPart* CEPart::FindById(int id) {
    return id_ == id ? this : nullptr;
}

void CEPart::SerializeIds(arc_archive& ar) {
    ar.i32(id_);
}

// A cleared part has id 0, so FindById(0) matches it.
void CEPart::ClearIds() {
    id_ = 0;
}

void CEPart::MoveBy(const gdi_point&) {}

int CEPart::GetFrameFlag() {
    return parent_ ? parent_->GetFrameFlag() : 0;
}

void CEPart::PrepareDelete() {}

// Unlike Delete, this leaves the part alive, and the caller has to place it elsewhere or delete
// it.
void CEPart::Detach() {
    if (parent_) parent_->RemovePart(this);
}

CEPart* CEPart::FindPart(CEPart* part) {
    return part == this ? this : nullptr;
}

void CEPart::SetBold(int) {}
void CEPart::SetItalic(int) {}

int CEPart::IsBold(int*) {
    return 0;
}

int CEPart::IsItalic(int*) {
    return 0;
}

// Returns a newly allocated placeholder rather than a copy of this part, and the caller has to
// take care of it.
CEPart* CEPart::CloneLook() {
    return new CEDummyPart;
}

void CEPart::CopyLook(CEPart*) {}

gdi_color CEPart::GetColour() {
    return parent_ ? parent_->GetColour() : 0;
}

int CEPart::AppendToExpression(CZExContainer*) {
    return 1;
}

void CEPart::RescaleFontSize(int, int) {}
void CEPart::SetTwoByteFontType(int) {}
void CEPart::SetSchoolType(int) {}
void CEPart::SetBlankFrameContentShown(int) {}

int CEPart::HasBlankFrame() {
    return 0;
}

void CEPart::SetBlankFrameMargins(int, int, int, int, int, int) {}

int CEPart::WriteMathML(CZpXMLDocument document, CZpXMLElement parent, int content_mode, int wrap) {
    return formula_write_mathml(this, document, parent, content_mode, wrap);
}

void CEPart::GetMaxFontSize(int*) {}

CZpXMLElement CEPart::WriteSemantics(CZpXMLDocument document, CZpXMLElement parent) {
    return formula_write_semantics(document, parent);
}

// The search begins with the given part itself, so a part whose stop is 1 is its own answer. Null
// input, or a chain without such a part, gives null.
CEPart* formula_stop_at_or_before(CEPart* p) {
    for (; p; p = p->GetPrevious())
        if (p->GetStop() == 1) return p;
    return nullptr;
}

// Mirror of the search above, following the next links.
CEPart* formula_stop_at_or_after(CEPart* p) {
    for (; p; p = p->GetNext())
        if (p->GetStop() == 1) return p;
    return nullptr;
}
