/*
 * Keeps a container's two owned lists, the linked child parts and the lines they are set in, and
 * passes measuring, drawing, hit testing, searching and style changes down the tree. Lines point
 * into the children through first_part and children point back to their line, so edits have to go
 * through the linking methods. Measuring runs bottom up: children first, then their arrangement
 * into rows or right-to-left columns, with cell_ kept at the origin until ApplyOffset places it.
 * Loading takes two steps: serialize reads the lists, AfterLoad checks them and rebuilds the links
 * between lines. A neighbour that a part container cannot supply is asked of its parent.
 */
#include "editors/formula/formula_container.h"

#include <algorithm>

#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_device.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CEContainer, &CEPart::klass, 100);
FORMULA_CLASS_RECORD(CEDummyContainer, &CEContainer::klass, 100);
FORMULA_CLASS_RECORD(CEPartContainer, &CEContainer::klass, 100);
FORMULA_CLASS_RECORD(CEHorizontalContainer, &CEPartContainer::klass, 100);
FORMULA_CLASS_RECORD(CEVerticalContainer, &CEPartContainer::klass, 100);
FORMULA_CLASS_RECORD(CEQuestionContainer, &CEContainer::klass, 100);

// Accepts null and answers false for it, so callers can pass the end of a list unchecked.
bool formula_is_return(const CEPart* p) {
    return p && p->is_kind_of(CEReturnChar::klass);
}

CEContainerLine* formula_line_of(CEPart* p) {
    return p ? p->GetLine() : nullptr;
}

// ---- CEContainer ----

CEContainer::~CEContainer() {
    // Children go first because RemovePart walks lines_ to clear first_part; with the lines
    // already deleted it would write into freed memory.
    DeleteChildren();
    DeleteLines();
}

void CEContainer::DeleteChildren() {
    while (first_) {
        CEPart* c = first_;
        // Unlinking moves first_ on to the next child, which is what ends the loop, and keeps the
        // list whole while each part is destroyed.
        RemovePart(c);
        delete c;
    }
}

void CEContainer::DeleteLines() {
    for (CEContainerLine* l : lines_)
        delete l;
    lines_.clear();
}

// Forgets the children and lines without deleting them. After this the destructor finds both lists
// empty, so the objects that owned_objects reports must be freed by whoever collected them.
void CEContainer::release_owned() {
    first_ = last_ = nullptr;
    count_ = 0;
    lines_.clear();
}

// Reports exactly what the destructor would delete, children first and then lines. A new kind of
// owned object has to be added here, in release_owned and in the destructor together.
void CEContainer::owned_objects(std::vector<arc_object*>& out) const {
    for (CEPart* c = first_; c; c = c->next_)
        out.push_back(c);
    out.insert(out.end(), lines_.begin(), lines_.end());
}

// Lines are written before children, each list after its count, and loading reads them in that
// same order. Changing one branch without the other makes existing archives unreadable.
void CEContainer::serialize(arc_archive& ar) {
    CEPart::serialize(ar);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(lines_.size()));
        for (CEContainerLine* l : lines_)
            ar.put_object(l);
        ar.put_count(uint32_t(count_));
        for (CEPart* c = first_; c; c = c->next_)
            ar.put_object(c);
        return;
    }
    uint32_t n = ar.get_count(2);
    for (uint32_t i = 0; i < n; ++i) {
        auto* l = ar.get<CEContainerLine>(CEContainerLine::klass);
        // A line listed twice would be deleted twice by DeleteLines, so duplicates are refused
        // along with null entries.
        if (!l || std::find(lines_.begin(), lines_.end(), l) != lines_.end())
            ar.fail(arc_fault::bad_data, "Line list entry");
        lines_.push_back(l);
    }
    n = ar.get_count(2);
    for (uint32_t i = 0; i < n; ++i) {
        auto* c = ar.get<CEPart>(CEPart::klass);
        // A part belongs to one list once: a second listing, the container
        // itself or none is a broken tree.
        if (!c || c == this || c->parent_) ar.fail(arc_fault::bad_data, "Child list entry");
        // AppendPart sets parent_, and that is how the test above recognises a part that some list
        // already holds.
        AppendPart(c);
    }
}

// Runs after serialize and returns false for a tree that breaks the list rules. The line links are
// rebuilt from list order: of three lines, the middle one gets lines_[0] as previous and lines_[2]
// as next.
bool CEContainer::AfterLoad() {
    // Every container's list ends with its end mark, and holds no other.
    if (!last_ || last_->GetKind() != kPartKindEndMark) return false;
    for (CEPart* c = first_; c != last_; c = c->next_)
        if (c->GetKind() == kPartKindEndMark) return false;
    // The lines name this container, their neighbours in the list, and a
    // first part of its own children.
    for (size_t i = 0; i < lines_.size(); ++i) {
        CEContainerLine* l = lines_[i];
        // A line without a first part is accepted, since RemovePart can leave first_part null
        // until the next arrangement fills it in.
        if (l->first_part && l->first_part->GetParent() != this) return false;
        l->container = this;
        l->previous = i ? lines_[i - 1] : nullptr;
        l->next = i + 1 < lines_.size() ? lines_[i + 1] : nullptr;
    }
    return true;
}

// Takes ownership of the part. Its old links and parent are overwritten without being unlinked, so
// a part that sits in another container must first go through RemovePart there.
void CEContainer::AppendPart(CEPart* part) {
    part->previous_ = last_;
    part->next_ = nullptr;
    if (last_)
        last_->next_ = part;
    else
        first_ = part;
    last_ = part;
    part->parent_ = this;
    ++count_;
}

void CEContainer::InsertBefore(CEPart* reference, CEPart* part) {
    // A null reference, or one from another container, turns the insertion into an append. The
    // part then lands behind the end mark if there is one, so callers should pass a child of this
    // container.
    if (!reference || reference->parent_ != this) {
        AppendPart(part);
        return;
    }
    part->previous_ = reference->previous_;
    part->next_ = reference;
    if (reference->previous_)
        reference->previous_->next_ = part;
    else
        first_ = part;
    reference->previous_ = part;
    part->parent_ = this;
    ++count_;
}

// Mirror of InsertBefore, with the same fallback to appending; here last_ is the end that may have
// to move.
void CEContainer::InsertAfter(CEPart* reference, CEPart* part) {
    if (!reference || reference->parent_ != this) {
        AppendPart(part);
        return;
    }
    part->previous_ = reference;
    part->next_ = reference->next_;
    if (reference->next_)
        reference->next_->previous_ = part;
    else
        last_ = part;
    reference->next_ = part;
    part->parent_ = this;
    ++count_;
}

// Detaches the part without deleting it, so ownership passes to the caller. A null part or one
// with another parent is ignored.
void CEContainer::RemovePart(CEPart* part) {
    if (!part || part->parent_ != this) return;
    if (part->previous_)
        part->previous_->next_ = part->next_;
    else
        first_ = part->next_;
    if (part->next_)
        part->next_->previous_ = part->previous_;
    else
        last_ = part->previous_;
    // The links of a detached part name nothing (they are rewritten when
    // it is inserted again), so nothing reaches a neighbour through them.
    part->previous_ = part->next_ = nullptr;
    part->parent_ = nullptr;
    part->line_ = nullptr;
    --count_;
    // A line that began with this part would otherwise keep a pointer to an object the caller may
    // delete next.
    for (CEContainerLine* l : lines_)
        if (l->first_part == part) l->first_part = nullptr;
}

// The container takes ownership of the line and links it behind the current last one.
void CEContainer::AddLine(CEContainerLine* line) {
    line->previous = lines_.empty() ? nullptr : lines_.back();
    line->next = nullptr;
    if (!lines_.empty()) lines_.back()->next = line;
    lines_.push_back(line);
}

// Only unlinks: the caller has to delete the line or keep it. A line not in the list is left
// alone.
void CEContainer::RemoveLine(CEContainerLine* line) {
    auto it = std::find(lines_.begin(), lines_.end(), line);
    if (it == lines_.end()) return;
    if (line->previous) line->previous->next = line->next;
    if (line->next) line->next->previous = line->previous;
    lines_.erase(it);
}

// Nested containers have lines of their own, so the frame line is handed down to the lines at
// every depth.
void CEContainer::SetFrameLine(CELine* frame_line) {
    for (CEContainerLine* l : lines_)
        l->frame_line = frame_line;
    for (CEPart* c = first_; c; c = c->next_)
        if (auto* k = dynamic_cast<CEContainer*>(c)) k->SetFrameLine(frame_line);
}

void CEContainer::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    for (CEPart* c = first_; c; c = c->next_) {
        c->Measure(dc, current);
        // A bracket split over a line break: the last three measured.
        if (c->previous_ && c->previous_->previous_)
            formula_equalise_partners(c->previous_->previous_, c->previous_, c, dc, current);
    }
}

bool CEContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = true;
    for (CEPart* c = first_; c; c = c->next_)
        ok = c->Draw(dc, current) && ok;
    return ok;
}

CEPart* CEContainer::HitTest(int32_t x, int32_t y) {
    // Children are asked in list order and the first that answers wins, which decides the result
    // where parts overlap.
    for (CEPart* c = first_; c; c = c->next_)
        if (CEPart* h = c->HitTest(x, y)) return h;
    return nullptr;
}

int CEContainer::PickAt(int32_t x, int32_t y) {
    for (CEPart* c = first_; c; c = c->next_)
        if (int r = c->PickAt(x, y)) return r;
    return 0;
}

int CEContainer::PickAt2(int32_t x, int32_t y) {
    for (CEPart* c = first_; c; c = c->next_)
        if (int r = c->PickAt2(x, y)) return r;
    return 0;
}

CEPart* CEContainer::HitTestFrame(gdi_dc* dc, int32_t x, int32_t y, int reserved) {
    for (CEPart* c = first_; c; c = c->next_)
        if (CEPart* h = c->HitTestFrame(dc, x, y, reserved)) return h;
    return nullptr;
}

void CEContainer::AppendText(std::string& text) {
    for (CEPart* c = first_; c; c = c->next_)
        c->AppendText(text);
}

CEPart* CEContainer::FindById(int id) {
    // The container tests itself before its children, so with duplicate ids the outermost and
    // earliest part is found.
    if (GetId() == id) return this;
    for (CEPart* c = first_; c; c = c->next_)
        if (CEPart* f = c->FindById(id)) return f;
    return nullptr;
}

void CEContainer::SerializeIds(arc_archive& ar) {
    CEPart::SerializeIds(ar);
    for (CEPart* c = first_; c; c = c->next_)
        c->SerializeIds(ar);
}

void CEContainer::ClearIds() {
    CEPart::ClearIds();
    for (CEPart* c = first_; c; c = c->next_)
        c->ClearIds();
}

// Shifts the children and nothing of the container itself. CEPartContainer replaces this with the
// opposite: it moves its own box and leaves its children alone.
void CEContainer::MoveBy(const gdi_point& offset) {
    for (CEPart* c = first_; c; c = c->next_)
        c->MoveBy(offset);
}

// Searches the whole subtree and returns the part itself if it is there, otherwise null.
CEPart* CEContainer::FindPart(CEPart* part) {
    if (part == this) return this;
    for (CEPart* c = first_; c; c = c->next_)
        if (CEPart* f = c->FindPart(part)) return f;
    return nullptr;
}

void CEContainer::SetBold(int flag) {
    for (CEPart* c = first_; c; c = c->next_)
        c->SetBold(flag);
}

void CEContainer::SetItalic(int flag) {
    for (CEPart* c = first_; c; c = c->next_)
        c->SetItalic(flag);
}

// Returns non-zero if some child is bold. The all flag is narrowed as it passes through the
// children, so the caller has to set it beforehand; null means that the answer is not wanted.
int CEContainer::IsBold(int* all) {
    int any = 0, first = 0;
    for (CEPart* c = first_; c; c = c->next_) {
        int r = c->IsBold(all);
        if (c == first_) first = r;
        any |= r;
    }
    // With no children, first is still 0, so an empty container clears the flag.
    if (all) *all &= first;
    return any;
}

// Follows the same scheme as IsBold, including the cleared flag for an empty container.
int CEContainer::IsItalic(int* all) {
    int any = 0, first = 0;
    for (CEPart* c = first_; c; c = c->next_) {
        int r = c->IsItalic(all);
        if (c == first_) first = r;
        any |= r;
    }
    if (all) *all &= first;
    return any;
}

// The snapshot holds one entry per child in list order, nested containers included, and owns those
// entries. CopyLook relies on this order to pair them up again.
CEPart* CEContainer::CloneLook() {
    auto* d = new CEDummyContainer;
    for (CEPart* c = first_; c; c = c->next_)
        d->AppendPart(c->CloneLook());
    return d;
}

void CEContainer::CopyLook(CEPart* snapshot) {
    auto* s = dynamic_cast<CEContainer*>(snapshot);
    if (!s) return;
    // Pairs are matched by position only, and the walk stops at the end of the shorter list. Parts
    // added or removed since the snapshot therefore shift the pairing or leave the tail unchanged.
    for (CEPart *c = first_, *t = s->first_; c && t; c = c->next_, t = t->next_)
        c->CopyLook(t);
}

void CEContainer::RescaleFontSize(int new_base, int old_base) {
    for (CEPart* c = first_; c; c = c->next_)
        c->RescaleFontSize(new_base, old_base);
}

void CEContainer::SetTwoByteFontType(int type) {
    for (CEPart* c = first_; c; c = c->next_)
        c->SetTwoByteFontType(type);
}

void CEContainer::SetSchoolType(int type) {
    for (CEPart* c = first_; c; c = c->next_)
        c->SetSchoolType(type);
}

void CEContainer::SetBlankFrameContentShown(int shown) {
    for (CEPart* c = first_; c; c = c->next_)
        c->SetBlankFrameContentShown(shown);
}

int CEContainer::HasBlankFrame() {
    // Only a result of exactly 1 counts; other non-zero values are passed over.
    for (CEPart* c = first_; c; c = c->next_)
        if (c->HasBlankFrame() == 1) return 1;
    return 0;
}

void CEContainer::SetBlankFrameMargins(int a, int b, int c, int d, int e, int f) {
    for (CEPart* p = first_; p; p = p->next_)
        p->SetBlankFrameMargins(a, b, c, d, e, f);
}

void CEContainer::GetMaxFontSize(int* size) {
    for (CEPart* c = first_; c; c = c->next_)
        c->GetMaxFontSize(size);
}

// A null attribute is replaced by a default from the attribute manager. If the mark cannot be
// initialised it is deleted and the child list stays as it was.
bool CEContainer::AppendEndMark(const CEAttributeRef& attribute) {
    CEAttributeRef a = attribute;
    if (!a) a = CECharacterAttributeManager::GetInstance().GetAttribute(nullptr, 105, 0, 0);
    auto* eoc = new CEEoc;
    if (eoc->InitCharacter(a) != 1) {
        delete eoc;
        return false;
    }
    AppendPart(eoc);
    return true;
}

// Turns a point into a caret position: the left half of a part gives that part, the right half the
// one after it. The last child has no successor and is returned for both halves.
CEPart* CEContainer::HitTestChildren(int32_t x, int32_t y) {
    for (CEPart* c = first_; c; c = c->next_) {
        gdi_rect cell, box;
        c->GetRect(cell);
        c->GetBoxRect(box);
        const gdi_rect* chosen = nullptr;
        if (formula_in_rect(box, x, y)) chosen = &box;
        // Tested second so that the cell takes precedence over the box when the point lies in
        // both.
        if (formula_in_rect(cell, x, y)) chosen = &cell;
        if (!chosen) continue;
        // For left 10 and right 20 the middle is 10 + 11 / 2 = 15, so x = 14 picks this part and x
        // = 15 the next.
        int32_t half = chosen->left + (chosen->right - chosen->left + 1) / 2;
        if (x < half) return c;
        return c->next_ ? c->next_ : c;
    }
    return nullptr;
}

// Joins the children's rectangles into one. Where the content runs on into another layout frame,
// the later parts are shifted as if that frame lay below the previous one with its right edge
// aligned to the first. With no children the result is all zero.
void CEContainer::GetContentRect(gdi_rect& r) {
    r = {};
    if (!first_) return;
    first_->GetRect(r);
    auto frame_of = [](CEPart* p) -> const CELayoutFrame* {
        CEContainerLine* l = p->GetLine();
        return l && l->frame_line ? l->frame_line->layout_frame : nullptr;
    };
    gdi_rect a0{}, an{};
    gdi_point fo;
    formula_frame_of(first_->GetLine(), a0, fo);
    int32_t dx = 0, dy = 0;
    const CELayoutFrame* prev = frame_of(first_);
    gdi_rect prev_area = a0;
    for (CEPart* c = first_->next_; c; c = c->next_) {
        gdi_rect cr;
        c->GetRect(cr);
        const CELayoutFrame* f = frame_of(c);
        // Take a first area of {0, 0, 200, 100} and a second of {250, 0, 450, 100}: dx becomes 200
        // - 450 = -250 and dy becomes 100 + 0, so a part at (260, 10) counts as (10, 110).
        if (f != prev) {
            dy += prev_area.bottom - prev_area.top;
            dx = 0;
            formula_frame_of(c->GetLine(), an, fo);
            dx += a0.right - an.right;
            dy += a0.top - an.top;
            prev = f;
            prev_area = an;
        }
        cr = {cr.left + dx, cr.top + dy, cr.right + dx, cr.bottom + dy};
        if (cr.empty()) continue;
        // While the result is still empty it is replaced, not merged, so that a zero rectangle
        // does not pull the union towards the origin.
        if (r.empty())
            r = cr;
        else
            r = {std::min(r.left, cr.left), std::min(r.top, cr.top), std::max(r.right, cr.right),
                 std::max(r.bottom, cr.bottom)};
    }
}

// Takes out every child but the last, deletes the returns whose stop is 0, and puts the rest back
// in their old order. Returns with another stop value stay, and nested containers are treated the
// same way.
void CEContainer::RemoveSoftBreaks() {
    std::vector<CEPart*> keep;
    CEPart* end = last_;
    for (CEPart* c = first_; c && c != end;) {
        // Read before RemovePart, which clears the links of c.
        CEPart* next = c->next_;
        RemovePart(c);
        if (formula_is_return(c) && c->GetSubKind() == kSubKindReturn && c->GetStop() == 0) {
            delete c;
        } else {
            if (auto* k = dynamic_cast<CEContainer*>(c)) k->RemoveSoftBreaks();
            keep.push_back(c);
        }
        c = next;
    }
    // The last child never left the list, so it serves as a fixed anchor and inserting before it
    // keeps the end mark last.
    for (CEPart* c : keep)
        InsertBefore(end, c);
    DeleteLines();
}

// Moves leaf parts out of the source and does not duplicate them; only nested containers are
// created anew and filled recursively. Afterwards the source holds just its emptied containers and
// the returns with stop 0. The source must not be this container, because its children are deleted
// first.
void CEContainer::CopyFrom(CEContainer* source) {
    DeleteChildren();
    DeleteLines();
    for (CEPart* c = source->first_; c;) {
        CEPart* next = c->next_;
        if (formula_is_return(c) && c->GetSubKind() == kSubKindReturn && c->GetStop() == 0) {
            c = next;
            continue;
        }
        if (auto* k = dynamic_cast<CEContainer*>(c)) {
            // The object is created through its own runtime class so that the copy has the same
            // derived type as k, which CopyFromExtra can then rely on.
            auto* copy = static_cast<CEContainer*>(k->runtime_class().create());
            copy->CopyFrom(k);
            copy->CopyFromExtra(k);
            AppendPart(copy);
        } else {
            // The part has to leave the source first: AppendPart overwrites its links, which would
            // leave the source list pointing into this one.
            source->RemovePart(c);
            AppendPart(c);
        }
        c = next;
    }
}

// Hook for derived classes that have more to carry over than children; CopyFrom calls it once the
// nested copy is filled.
void CEContainer::CopyFromExtra(CEContainer*) {}

// Deletes a space directly before a spaced operator and, in that case, one directly after it: a,
// space, +, space, b becomes a, +, b. A space that only follows an operator stays. Nested
// containers are handled recursively.
void CEContainer::RemoveOperatorSpaces() {
    for (CEPart* c = first_; c;) {
        CEPart* next = c->next_;
        if (c->GetKind() == kPartKindCharacter && c->GetSubKind() == kSubKindSpace && next &&
            next->GetKind() == kPartKindCharacter && static_cast<CECharacter*>(next)->IsSpacedOperator()) {
            // The neighbours are fetched before Delete is called, and the walk resumes behind the
            // operator, so the deleted spaces are never touched again.
            CEPart* after = next->next_;
            c->Delete();
            if (after && after->GetKind() == kPartKindCharacter && after->GetSubKind() == kSubKindSpace) {
                CEPart* rest = after->next_;
                after->Delete();
                c = rest;
            } else {
                c = after;
            }
            continue;
        }
        if (auto* k = dynamic_cast<CEContainer*>(c)) k->RemoveOperatorSpaces();
        c = next;
    }
}

// ---- CEPartContainer ----

CEPartContainer::CEPartContainer() {
    // With stop 0, FirstCaretPart and LastCaretPart of an enclosing container look inside this one
    // and do not return it as the caret position.
    SetStop(0);
}

// The base class writes the line list first, so own_line_ here refers to a line already listed;
// AfterLoad verifies that. The offset is passed as two consecutive coordinates, so x and y must
// stay adjacent.
void CEPartContainer::serialize(arc_archive& ar) {
    CEContainer::serialize(ar);
    if (ar.is_storing())
        ar.put_object(own_line_);
    else
        own_line_ = ar.get<CEContainerLine>(CEContainerLine::klass);
    formula_coordinates(ar, &offset_.x, 2);
}

bool CEPartContainer::AfterLoad() {
    if (!CEContainer::AfterLoad()) return false;
    const auto& ls = Lines();
    // own_line_ is only a reference, while the line list holds the ownership, so a line outside
    // the list would belong to nobody.
    if (own_line_ && std::find(ls.begin(), ls.end(), own_line_) == ls.end()) return false;
    if (LastChild()) LastChild()->SetLine(own_line_);
    return true;
}

// The order is fixed: arranging needs the children's measured sizes, and the limits are applied to
// what arranging yields. cell_ starts at the origin, and ApplyOffset moves it into place later.
void CEPartContainer::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    CEContainer::Measure(dc, current);
    Arrange(dc, current);
    size_ = {formula_clamp(std::max(0, size_.cx)), formula_clamp(std::max(0, size_.cy))};
    origin_ = {formula_clamp(origin_.x), formula_clamp(origin_.y)};
    cell_ = {0, 0, size_.cx, size_.cy};
}

bool CEPartContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    // A lone child means nothing but the end mark is there. Such a container shows a dotted
    // outline when editing marks are on, and its children are not drawn in that case.
    if (ChildCount() == 1 && IsInTextFrame() != 1 && formula_dc_shows_editing_marks(dc) && GetFrameFlag() == 0) {
        gdi_rect r;
        GetRect(r);
        gdi_pen old = dc->select_pen({GDI_PS_DOT, 0, 0});
        gdi_brush oldb = dc->select_brush({GDI_BS_NULL, 0, 0, {}});
        bool ok = dc->rectangle(r.left, r.top, r.right, r.bottom);
        // The previous brush and pen go back on every path, because the device context is shared
        // with the parts drawn afterwards.
        dc->select_brush(oldb);
        dc->select_pen(old);
        return ok;
    }
    return CEContainer::Draw(dc, current);
}

namespace {

// Three device pixels in logical units.
gdi_point three_pixels(gdi_dc* dc) {
    gdi_point p[2] = {{0, 0}, {3, 3}};
    // Two points are converted and subtracted so that the origin of the mapping cancels out; the
    // absolute value covers axes that run the other way.
    dc->dp_to_lp(p);
    return {std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y)};
}

}  // namespace

bool CEPartContainer::DrawFocusFrame(gdi_dc* dc) {
    gdi_point d = three_pixels(dc);
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, d.x, gdi_rgb(128, 128, 128)});
    gdi_brush oldb = dc->select_brush({GDI_BS_NULL, 0, 0, {}});
    gdi_rect r;
    GetRect(r);
    // The frame lies three pixels outside the box, and HitTestFrame looks for clicks around that
    // same distance.
    bool ok = dc->rectangle(r.left - d.x, r.top - d.y, r.right + d.x, r.bottom + d.y);
    dc->select_brush(oldb);
    dc->select_pen(old);
    return ok;
}

// Lines inside the container take their frame line from the line the container sits on; a null
// line clears it all the way down.
void CEPartContainer::SetLine(CEContainerLine* line) {
    CEPart::SetLine(line);
    SetFrameLine(line ? line->frame_line : nullptr);
}

CEPart* CEPartContainer::HitTest(int32_t x, int32_t y) {
    if (CEPart* h = CEContainer::HitTest(x, y)) return h;
    // An empty box holds only its end mark, narrower than the box it shows:
    // a click anywhere in that box puts the caret in it.
    if (CEPart* mark = FirstChild(); ChildCount() == 1 && mark->GetKind() == kPartKindEndMark && mark->GetStop() == 1) {
        gdi_rect r;
        GetRect(r);
        if (formula_in_rect(r, x, y)) return mark;
    }
    // Children had their turn first. The container itself can be hit only when its own stop is 1.
    if (GetStop() == 1) return CEPart::HitTest(x, y);
    return nullptr;
}

// Hits only a thin band around the focus frame. If three pixels equal 3 units, the outer rectangle
// is 3 + 1 = 4 units outside the box and the inner one 3 - 1 = 2, so the band covers the frame
// drawn at 3. Points further in or out give null, and children are not asked.
CEPart* CEPartContainer::HitTestFrame(gdi_dc* dc, int32_t x, int32_t y, int) {
    gdi_point d = three_pixels(dc);
    gdi_rect r;
    GetRect(r);
    gdi_rect outer{r.left - (d.x + d.x / 2), r.top - (d.y + d.y / 2), r.right + (d.x + d.x / 2),
                   r.bottom + (d.y + d.y / 2)};
    gdi_rect inner{r.left - (d.x - d.x / 2), r.top - (d.y - d.y / 2), r.right + (d.x - d.x / 2),
                   r.bottom + (d.y - d.y / 2)};
    bool in_outer = formula_in_rect(outer, x, y), in_inner = formula_in_rect(inner, x, y);
    return in_outer != in_inner ? this : nullptr;
}

// Both the offset and the placed cell move, so the new position shows at once and is also kept
// when the next Measure resets cell_ and ApplyOffset runs.
void CEPartContainer::MoveBy(const gdi_point& offset) {
    offset_.x += offset.x;
    offset_.y += offset.y;
    cell_ = {cell_.left + offset.x, cell_.top + offset.y, cell_.right + offset.x, cell_.bottom + offset.y};
}

// Along with the mark, the container gets its first line, owned by the line list and remembered in
// own_line_. If the mark fails, no line is created.
bool CEPartContainer::AppendEndMark(const CEAttributeRef& attribute) {
    if (!CEContainer::AppendEndMark(attribute)) return false;
    auto* line = new CEContainerLine;
    line->Init(this, nullptr, nullptr);
    AddLine(line);
    own_line_ = line;
    LastChild()->SetLine(line);
    return true;
}

// Knows no order among its children, so the question goes to the parent with this container as the
// child; at the top of the tree the answer is null. The other three directions work alike.
CEPart* CEPartContainer::PartLeftOf(CEPart*) {
    return GetParent() ? GetParent()->PartLeftOf(this) : nullptr;
}
CEPart* CEPartContainer::PartRightOf(CEPart*) {
    return GetParent() ? GetParent()->PartRightOf(this) : nullptr;
}
CEPart* CEPartContainer::PartAbove(CEPart*) {
    return GetParent() ? GetParent()->PartAbove(this) : nullptr;
}
CEPart* CEPartContainer::PartBelow(CEPart*) {
    return GetParent() ? GetParent()->PartBelow(this) : nullptr;
}

// Adds to cell_, so it may run only once after each Measure; a second call would shift the box
// twice.
void CEPartContainer::ApplyOffset() {
    cell_ = {cell_.left + offset_.x, cell_.top + offset_.y, cell_.right + offset_.x,
             cell_.bottom + offset_.y};
}

// Needed before a new container is used, since the end mark it adds is what AfterLoad and the
// arranging code expect as last child.
bool CEPartContainer::Initialize(const gdi_point& offset, const CEAttributeRef& attribute) {
    offset_ = offset;
    return AppendEndMark(attribute);
}

// The size comes from the union of the children's cells, with the last child left out. Mode 1
// collects the origin along x, other modes along y. The origin can only grow here, so a caller
// that wants a fresh value has to reset it beforehand.
int CEPartContainer::ComputeExtent(int mode) {
    gdi_rect u{};
    bool any = false;
    if (ChildCount() >= 2) {
        for (CEPart* c = FirstChild(); c && c != LastChild(); c = c->GetNext()) {
            gdi_point o = c->GetOrigin();
            if (mode == 1)
                origin_.x = std::max(origin_.x, o.x);
            else
                origin_.y = std::max(origin_.y, o.y);
            const gdi_rect& r = c->GetCellRect();
            if (!any) {
                u = r;
                any = true;
            } else {
                u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                     std::max(u.bottom, r.bottom)};
            }
        }
    }
    size_ = {u.width() + 1, u.height() + 1};
    return size_.cy;
}

// Descends through first children as long as they are part containers with stop 0. The result is
// null for an empty container.
CEPart* CEPartContainer::FirstCaretPart() {
    CEPart* c = FirstChild();
    if (c && c->GetStop() == 0)
        if (auto* k = dynamic_cast<CEPartContainer*>(c)) return k->FirstCaretPart();
    return c;
}

CEPart* CEPartContainer::LastCaretPart() {
    CEPart* c = LastChild();
    if (c && c->GetStop() == 0)
        if (auto* k = dynamic_cast<CEPartContainer*>(c)) return k->LastCaretPart();
    return c;
}

void CEPartContainer::Arrange(gdi_dc* dc, CECharacterAttribute** current) {
    ArrangeHorizontal(dc, current);
    // Arranging or editing may have changed which child comes first, so the line's start is set
    // again each time.
    if (own_line_) own_line_->first_part = FirstChild();
}

void CEPartContainer::ArrangeVertical(gdi_dc*, CECharacterAttribute**) {}
void CEPartContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {}

// ---- CEHorizontalContainer ----

namespace {

// The gap is a percentage of the end mark's nominal character height: a margin of 50 with a height
// of 300 gives 150. No margin or no end mark gives 0.
int32_t lines_gap(CEPart* end_mark) {
    int margin = GetLinesMargin();
    if (!margin || !end_mark || end_mark->GetKind() != kPartKindEndMark) return 0;
    gdi_size nominal;
    static_cast<CEEoc*>(end_mark)->GetNominalCharSize(nominal);
    double gap = margin / 100.0 * nominal.cy;
    // The value is limited while still a double, because converting one that does not fit into
    // int64_t is undefined.
    return formula_clamp(int64_t(std::clamp(gap, -double(kFormulaLayoutLimit), double(kFormulaLayoutLimit))));
}

}  // namespace

// Splits the children into rows after each return character and stacks the rows downwards.
// Existing line objects are reused from the front, new ones are added when they run out, and
// surplus ones are deleted at the end. Child rectangles are relative to their row, whose own place
// is in line->position.
void CEHorizontalContainer::ArrangeLines() {
    origin_ = {};
    size_ = {};
    bool single = ChildCount() <= 1;
    int64_t y = 0;
    size_t used = 0;
    CEPart* end = LastChild();
    int32_t gap = lines_gap(end);
    CEPart* c = FirstChild();
    while (c) {
        CEContainerLine* line;
        if (used < Lines().size()) {
            line = Lines()[used];
            line->first_part = c;
        } else {
            line = new CEContainerLine;
            line->Init(this, c, nullptr);
            AddLine(line);
        }
        ++used;
        // Scan the children of the line.
        int64_t width = 0;
        int32_t ascent = 0, descent = 0;
        CEPart* first = c;
        CEPart* stop = nullptr;
        for (CEPart* p = c; p; p = p->GetNext()) {
            // The end mark adds nothing to a row that has other parts. On a row of its own, as
            // after a trailing return, it counts, so that the empty row still has a height.
            bool counts = p != end || p == first || single;
            if (counts) {
                if (p->GetKind() != kPartKindOrnament) width += p->GetSize().cx;
                ascent = std::max(ascent, p->GetOrigin().y);
                descent = std::max(descent, p->GetSize().cy - p->GetOrigin().y);
            }
            stop = p;
            if ((p->GetKind() == kPartKindCharacter && p->GetSubKind() == kSubKindReturn) || p == end) break;
        }
        // Parts are aligned on their baselines, so the height can exceed that of each part: sizes
        // 100 and 60 with origins 70 and 20 give ascent 70, descent 40 and height 110.
        int32_t height = formula_clamp(int64_t(ascent) + descent);
        line->position = {0, formula_clamp(y)};
        line->baseline = {0, formula_clamp(y + ascent)};
        last_baseline_ = {0, ascent};
        // Place the counted children.
        int32_t x = 0;
        for (CEPart* p = first;; p = p->GetNext()) {
            p->SetLine(line);
            int32_t w = p->GetSize().cx;
            if (p->GetKind() == kPartKindOrnament) {
                int32_t wn = p->GetNext() ? p->GetNext()->GetSize().cx : 0;
                // An ornament is centred over the part that follows and leaves x where it is. At x
                // = 100, with width 20 and a following width of 60, it starts at 120.
                int32_t left = formula_clamp(x + (int64_t(wn) - w) / 2);
                p->SetRect({left, 0, formula_clamp(int64_t(left) + w), height});
            } else if (p->GetKind() == kPartKindCharacter && p->GetSubKind() == kSubKindTab && w > 0) {
                // A tab runs to the next multiple of its own width: with w = 40, x = 100 advances
                // by 20 to 120, and x = 80, already on a multiple, by a full 40. The w > 0 test
                // above prevents a division by zero.
                int32_t advance = int32_t((int64_t(x) / w + 1) * w - x);
                p->SetRect({x, 0, formula_clamp(int64_t(x) + advance), height});
                x = formula_clamp(int64_t(x) + advance);
            } else {
                p->SetRect({x, 0, formula_clamp(int64_t(x) + w), height});
                x = formula_clamp(int64_t(x) + w);
            }
            if (p == stop) break;
        }
        // Taken before the gap is added to y, so there is no gap below the last row.
        size_.cy = formula_clamp(y + height);
        size_.cx = std::max(size_.cx, formula_clamp(width));
        y += int64_t(height) + gap;
        c = stop->GetNext();
    }
    origin_ = {};
    // By now each child points to one of the lines in use, so the surplus ones at the back can be
    // deleted.
    while (Lines().size() > used) {
        CEContainerLine* l = Lines().back();
        RemoveLine(l);
        delete l;
    }
}

void CEHorizontalContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    ArrangeLines();
}

void CEHorizontalContainer::ArrangeVertical(gdi_dc* dc, CECharacterAttribute** current) {
    ArrangeHorizontal(dc, current);
}

// Within the container the neighbour is simply the previous child, even across a row break. Only
// the first child passes the question to the parent.
CEPart* CEHorizontalContainer::PartLeftOf(CEPart* child) {
    if (child && child->GetPrevious()) return child->GetPrevious();
    return GetParent() ? GetParent()->PartLeftOf(this) : nullptr;
}

CEPart* CEHorizontalContainer::PartRightOf(CEPart* child) {
    if (child && child != LastChild()) return child->GetNext();
    return GetParent() ? GetParent()->PartRightOf(this) : nullptr;
}

// Leaves the container only from the first row. From a lower row the answer is null, not a part in
// the row above.
CEPart* CEHorizontalContainer::PartAbove(CEPart* child) {
    if (!child || Lines().empty() || child->GetLine() == Lines().front())
        return GetParent() ? GetParent()->PartAbove(this) : nullptr;
    return nullptr;
}

CEPart* CEHorizontalContainer::PartBelow(CEPart* child) {
    if (!child || Lines().empty() || child->GetLine() == Lines().back())
        return GetParent() ? GetParent()->PartBelow(this) : nullptr;
    return nullptr;
}

// ---- CEVerticalContainer ----

void CEVerticalContainer::ArrangeColumns() {
    origin_ = {};
    size_ = {};
    CEPart* end = LastChild();
    bool single = ChildCount() <= 1;
    size_t used = 0;
    int32_t x = 0, tallest = 0;
    CEPart* c = FirstChild();
    while (c) {
        CEContainerLine* line;
        if (used < Lines().size()) {
            line = Lines()[used];
            line->first_part = c;
        } else {
            line = new CEContainerLine;
            line->Init(this, c, nullptr);
            AddLine(line);
        }
        ++used;
        int64_t height = 0;
        int32_t left = 0, right = 0;
        CEPart* first = c;
        CEPart* stop = nullptr;
        for (CEPart* p = c; p; p = p->GetNext()) {
            if (p != end || p == first || single) {
                height += p->GetSize().cy;
                left = std::max(left, p->GetOrigin().x);
                right = std::max(right, p->GetSize().cx - p->GetOrigin().x);
            }
            stop = p;
            if ((p->GetKind() == kPartKindCharacter && p->GetSubKind() == kSubKindReturn) || p == end) break;
        }
        int32_t width = formula_clamp(int64_t(left) + right);
        // x starts at 0 and runs negative. Columns 30 and 20 wide get -30 and -50; the shift by
        // the total of 50 at the end turns these into 20 and 0.
        line->position = {formula_clamp(int64_t(x) - width), 0};
        line->baseline = {formula_clamp(int64_t(x) - left), 0};
        int32_t y = 0;
        for (CEPart* p = first;; p = p->GetNext()) {
            p->SetLine(line);
            int32_t h = p->GetSize().cy;
            if (p->GetKind() == kPartKindCharacter && p->GetSubKind() == kSubKindTab && h > 0) {
                // Same rule as for rows, but downwards: a tab 40 high at y = 50 advances by 30 to
                // reach 80.
                int32_t advance = int32_t((int64_t(y) / h + 1) * h - y);
                p->SetRect({0, y, width, formula_clamp(int64_t(y) + advance)});
                y = formula_clamp(int64_t(y) + advance);
            } else {
                p->SetRect({0, y, width, formula_clamp(int64_t(y) + h)});
                y = formula_clamp(int64_t(y) + h);
            }
            if (p == stop) break;
        }
        x = formula_clamp(int64_t(x) - width);
        tallest = std::max(tallest, formula_clamp(height));
        c = stop->GetNext();
    }
    size_ = {-x, tallest};
    // The total width is known only once all columns are placed, so the move to non-negative
    // positions has to wait until here.
    for (CEContainerLine* l : Lines()) {
        l->position.x += size_.cx;
        l->baseline.x += size_.cx;
    }
    while (Lines().size() > used) {
        CEContainerLine* l = Lines().back();
        RemoveLine(l);
        delete l;
    }
}

// The inherited Arrange calls ArrangeHorizontal, so without this override the columns would not be
// built during Measure.
void CEVerticalContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    ArrangeColumns();
}

void CEVerticalContainer::ArrangeVertical(gdi_dc*, CECharacterAttribute**) {
    ArrangeColumns();
}

// The offset marks the top right corner, as columns grow to the left: offset (100, 10) with size
// 50 by 80 gives {50, 10, 100, 90}. Being computed from size_ and not added to cell_, the result
// stays the same if this runs twice.
void CEVerticalContainer::ApplyOffset() {
    gdi_point o = PositionOffset();
    cell_ = {o.x - size_.cx, o.y, o.x, o.y + size_.cy};
}

// In a column the list order runs downwards, so above and below take the part that left and right
// play in a horizontal container.
CEPart* CEVerticalContainer::PartAbove(CEPart* child) {
    if (child && child->GetPrevious()) return child->GetPrevious();
    return GetParent() ? GetParent()->PartAbove(this) : nullptr;
}

CEPart* CEVerticalContainer::PartBelow(CEPart* child) {
    if (child && child != LastChild()) return child->GetNext();
    return GetParent() ? GetParent()->PartBelow(this) : nullptr;
}

CEPart* CEVerticalContainer::PartLeftOf(CEPart* child) {
    // The last column is the leftmost one, so this is where the caret leaves to the left;
    // PartRightOf uses the first column for the same reason.
    if (!child || Lines().empty() || child->GetLine() == Lines().back())
        return GetParent() ? GetParent()->PartLeftOf(this) : nullptr;
    return nullptr;
}

CEPart* CEVerticalContainer::PartRightOf(CEPart* child) {
    if (!child || Lines().empty() || child->GetLine() == Lines().front())
        return GetParent() ? GetParent()->PartRightOf(this) : nullptr;
    return nullptr;
}

// ---- CEQuestionContainer ----

void CEQuestionContainer::serialize(arc_archive& ar) {
    CEContainer::serialize(ar);
    if (ar.is_storing()) {
        // The colour exists only from archive version 102 on. Both branches must test the same
        // version, or reading would get out of step with the data; older archives load with colour
        // 0.
        if (formula_archive_version(ar) >= 102) ar.put_u32(colour_);
    } else {
        colour_ = formula_archive_version(ar) >= 102 ? ar.get_u32() : 0;
    }
}

int CEQuestionContainer::TestPart(CEPart*) {
    return 0;
}
