/*
 * Keeps the caret in front of one part of the formula tree and a selection that runs from its
 * start part up to, but not including, its end part. The arrow, Home, End and mouse methods each
 * find a target part, then pass it to MoveCaretForward or MoveCaretBackward, which change the
 * current part and selection, and then recompute the caret rectangle. They do not reposition the
 * system caret: UpdateCaret does that from the stored rectangle, and DrawSelection brings the
 * inverted region in line with the selection. Selection changes therefore need a later
 * DrawSelection call, which works from the region remembered at the last drawing.
 */
#include "editors/formula/formula_caret.h"

#include <cstdlib>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_container.h"
#include "editors/formula/formula_root.h"

namespace {

bool is_question(const CEPart* p) {
    return p && p->GetKind() == kPartKindContainer && p->GetSubKind() == kSubKindQuestion;
}

bool is_break_or_end(const CEPart* p) {
    return p && ((p->GetKind() == kPartKindCharacter && p->GetSubKind() == kSubKindReturn) ||
                 p->GetKind() == kPartKindEndMark);
}

// Device extent of a logical rectangle.
gdi_size device_size(gdi_dc* dc, const gdi_rect& r) {
    // Both corners are converted and the differences made positive, because a mapping mode may run
    // an axis the other way.
    gdi_point p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    dc->lp_to_dp(p);
    return {std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y)};
}

// The index of a sibling in its container, counting from the first child.
int sibling_index(const CEPart* p) {
    // Walks back over the previous siblings, so the first child gives 0 and the cost grows with
    // the position. Indexes are comparable only between parts of one container.
    int i = 0;
    for (const CEPart* q = p; q && q->GetPrevious(); q = q->GetPrevious())
        ++i;
    return i;
}

}  // namespace

// ---- attaching ----

bool CECaretManager::AttachView(formula_caret_view* view, CEPart* root, CEPart* part, bool show, gdi_dc* dc) {
    // The view and current part are stored first because the caret rectangle and bitmap depend on
    // them. With show false the caret exists but stays hidden and unpositioned. A false result can
    // come after the view is already attached and its input context open.
    view_ = view;
    root_ = root;
    current_ = part;
    if (view_) {
        view_->open_input_context();
        input_context_ = true;
    }
    CalcCaretRect(dc);
    bool made = CreateCaretBitmap(dc);
    if (!made) return false;
    if (!show) return made;
    ShowEditCaret();
    return UpdateCaret(dc);
}

bool CECaretManager::DetachView(gdi_dc* dc) {
    // The view pointer is cleared last: releasing the input context, hiding the caret and
    // destroying its bitmap all go through it.
    ClearSelection(dc);
    if (view_ && input_context_) view_->release_input_context();
    input_context_ = false;
    RemoveCaret(dc);
    root_ = nullptr;
    view_ = nullptr;
    return true;
}

bool CECaretManager::ResetCaret(gdi_dc* dc) {
    // Rebuilds the bitmap without comparing sizes, unlike RecreateCaretIfChanged. It uses the
    // stored rectangle, so CalcCaretRect must have run if the part or layout changed.
    HideEditCaret();
    DestroyCaretBitmap();
    if (!CreateCaretBitmap(dc)) return false;
    ShowEditCaret();
    return UpdateCaret(dc);
}

void CECaretManager::RemoveCaret(gdi_dc*) {
    HideEditCaret();
    DestroyCaretBitmap();
}

// ---- the caret ----

void CECaretManager::CalcCaretRect(gdi_dc* dc) {
    if (!current_) {
        // An empty rectangle makes CreateCaretBitmap refuse, so no caret is made without a current
        // part.
        caret_ = {};
        return;
    }
    gdi_rect r;
    current_->GetRegionRect(r);
    int32_t left = r.left, top = r.top, width = r.width(), height = r.height();
    // In insert mode the caret is a thin bar at the left edge of the current part; otherwise it
    // covers the whole part.
    if (insert_mode_) {
        CEPart* prev = current_->GetPrevious();
        // The bar takes its top and height from the character before it, the one just typed after.
        // A character on another line is ignored, since its top would put the bar on the wrong
        // line.
        if (prev && prev->is_kind_of(CECharacter::klass) && prev->GetLine() == current_->GetLine()) {
            gdi_rect pr;
            prev->GetRegionRect(pr);
            width = pr.width();
            height = pr.height();
            top = pr.top;
        }
        // Two device pixels are converted to logical units, so the bar keeps about the same
        // thickness on screen at any scale.
        gdi_point p[2] = {{0, 0}, {2, 0}};
        dc->dp_to_lp(p);
        width = std::abs(p[1].x - p[0].x);
    }
    caret_ = {left, top, left + width, top + height};
}

bool CECaretManager::CreateCaretBitmap(gdi_dc* dc) {
    if (caret_.empty() || !view_) return false;
    gdi_size s = device_size(dc, caret_);
    gdi_color colour = current_ ? current_->GetCaretColour() : 0xFFFFFF;
    // A small rectangle can round to zero device pixels, hence the minimum of 1 each way.
    if (!view_->create_caret(std::max(1, s.cx), std::max(1, s.cy), colour)) return false;
    has_bitmap_ = true;
    // Recorded only once the view has made the caret; RecreateCaretIfChanged compares against
    // these values.
    last_caret_ = caret_;
    last_colour_ = colour;
    return true;
}

bool CECaretManager::RecreateCaretIfChanged(gdi_dc* dc) {
    if (caret_.empty() || !current_) return false;
    // Position is left out of the comparison, because a caret that merely moved needs just
    // set_caret_pos. False means either that nothing changed or that no bitmap could be made.
    if (has_bitmap_ && caret_.width() == last_caret_.width() && caret_.height() == last_caret_.height() &&
        current_->GetCaretColour() == last_colour_)
        return false;
    DestroyCaretBitmap();
    return CreateCaretBitmap(dc);
}

bool CECaretManager::DestroyCaretBitmap() {
    // The flag pairs each destroy with a successful create, so a repeated call does nothing.
    if (!has_bitmap_) return false;
    if (view_) view_->destroy_caret();
    has_bitmap_ = false;
    return true;
}

int CECaretManager::HideEditCaret() {
    if (view_) view_->hide_caret();
    // The innermost formula around the caret carries a mark while the caret shows; clearing it
    // needs a repaint of the view. FindActiveFormula gives null for the root formula, which is
    // thus left unmarked.
    if (current_)
        if (CENumericalFormula* f = FindActiveFormula()) {
            f->SetCaretMark(0);
            if (view_) view_->invalidate(true);
        }
    return 1;
}

int CECaretManager::ShowEditCaret() {
    if (view_) view_->show_caret();
    if (current_)
        if (CENumericalFormula* f = FindActiveFormula()) {
            f->SetCaretMark(1);
            if (view_) view_->invalidate(true);
        }
    return 1;
}

bool CECaretManager::ScrollToCaret(gdi_dc* dc) {
    if (!view_) return false;
    gdi_rect cd = view_->client_rect();
    gdi_point c[2] = {{cd.left, cd.top}, {cd.right, cd.bottom}};
    dc->dp_to_lp(c);
    // The corners are sorted, since the conversion can swap top and bottom or left and right.
    gdi_rect client{std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), std::max(c[0].x, c[1].x),
                    std::max(c[0].y, c[1].y)};
    gdi_size sd = view_->line_scroll_size();
    sd = {std::max(1, sd.cx), std::max(1, sd.cy)};
    gdi_point s[2] = {{0, 0}, {sd.cx, sd.cy}};
    dc->dp_to_lp(s);
    // The logical steps are divisors below, so they must not fall to zero.
    int32_t step_x = std::max(1, std::abs(s[1].x - s[0].x)), step_y = std::max(1, std::abs(s[1].y - s[0].y));
    bool scrolled = false;
    // Computes a scroll position in whole steps with five steps of margin, then scales it to
    // device units. With step 10, a caret starting at 80 before a client start of 100 gives 80 /
    // 10 - 5 = 3. With the client from 100 to 400 and a caret ending at 500, (500 + 100 + 10 - 400
    // - 1) / 10 + 5 = 25. If the caret sticks out on both sides, its start wins.
    auto axis = [&](int32_t lo, int32_t hi, int32_t clo, int32_t chi, int32_t step, int32_t step_device,
                    bool horizontal) {
        int32_t pos;
        if (lo < clo)
            pos = lo / step - 5;
        else if (chi < hi)
            pos = (hi + clo + step - chi - 1) / step + 5;
        else
            return;
        view_->scroll(horizontal, pos * step_device);
        scrolled = true;
    };
    axis(caret_.left, caret_.right, client.left, client.right, step_x, sd.cx, true);
    axis(caret_.top, caret_.bottom, client.top, client.bottom, step_y, sd.cy, false);
    return scrolled;
}

bool CECaretManager::UpdateCaret(gdi_dc* dc) {
    // Keeps DrawSelection from inverting anything if it is called while the view scrolls and the
    // caret is being rebuilt.
    suspended_ = true;
    // Scrolling changes the mapping, so the context is prepared again before the caret position is
    // converted with it.
    if (ScrollToCaret(dc) && view_) view_->prepare_dc(*dc);
    HideEditCaret();
    RecreateCaretIfChanged(dc);
    gdi_point p[1] = {{caret_.left, caret_.top}};
    dc->lp_to_dp(p);
    if (view_) {
        view_->set_caret_pos(p[0]);
        view_->set_composition_window(p[0], composition_font_);
    }
    ShowEditCaret();
    suspended_ = false;
    return true;
}

// ---- queries ----

CENumericalFormula* CECaretManager::GetRootFormula() const {
    if (!current_) return nullptr;
    // Climbs through all enclosing formulas until one sits directly in a question container;
    // nested formulas on the way are passed over.
    for (CEPart* p = current_->GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<CENumericalFormula*>(p))
            if (is_question(f->GetParent())) return f;
    return nullptr;
}

CENumericalFormula* CECaretManager::FindActiveFormula() const {
    if (!current_) return nullptr;
    // Stops at the first enclosing formula. If that one is the root formula the answer is null,
    // not a formula further up.
    for (CEPart* p = current_->GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<CENumericalFormula*>(p)) return is_question(f->GetParent()) ? nullptr : f;
    return nullptr;
}

void CECaretManager::SetCurrentPart(CEPart* part) {
    // The old formula has to be looked up before current_ changes, because the search starts from
    // current_. The caret rectangle is not updated here.
    CENumericalFormula* old = FindActiveFormula();
    if (old) old->SetCaretMark(0);
    current_ = part;
    CENumericalFormula* now = FindActiveFormula();
    if (now) now->SetCaretMark(1);
    if (old != now && view_) view_->invalidate(true);
}

// ---- the selection ----

int CECaretManager::MoveCaretForward(CEPart* p, bool extend) {
    // While a selection exists, a target that is the container holding it is refused and the caret
    // stays put.
    if (sel_start_ && (p == sel_start_->GetParent() || p == sel_end_->GetParent())) return 0;
    CEPart* old = current_;
    if (p != old) SetCurrentPart(p);
    if (sel_start_ && !extend) {
        // Only the pointers are dropped. The drawn region is kept, so the next DrawSelection finds
        // no selection and inverts the old region back.
        sel_start_ = sel_end_ = nullptr;
        return 0;
    }
    if (sel_start_) {
        // A selection grows only within one container.
        if (p->GetParent() != sel_start_->GetParent()) {
            sel_start_ = sel_end_ = nullptr;
            return 0;
        }
        // The caret stands at one end of the selection. If that is not the start, the end follows
        // the caret; otherwise the start moves and the selection shrinks.
        if (old != sel_start_) {
            sel_end_ = p;
            return 1;
        }
        // Start and end have met, so nothing remains selected.
        if (p == sel_end_) {
            sel_start_ = sel_end_ = nullptr;
            return 0;
        }
        if (p == sel_start_) return 1;
        // A target short of the end just moves the start. One beyond it turns the selection over:
        // with siblings 2 to 5 selected and the caret at 2, a move to 8 leaves 5 to 8.
        if (sibling_index(p) < sibling_index(sel_end_)) {
            sel_start_ = p;
        } else {
            sel_start_ = sel_end_;
            sel_end_ = p;
        }
        return 1;
    }
    // A new selection begins at the part the caret just left, provided both parts share a
    // container.
    if (extend && p != old && old && p->GetParent() == old->GetParent()) {
        sel_start_ = old;
        sel_end_ = p;
        return 1;
    }
    return 0;
}

int CECaretManager::MoveCaretBackward(CEPart* p, bool extend) {
    CEPart* old = current_;
    if (p != old) SetCurrentPart(p);
    if (sel_start_ && !extend) {
        sel_start_ = sel_end_ = nullptr;
        return 0;
    }
    if (sel_start_) {
        if (p->GetParent() != sel_start_->GetParent()) {
            sel_start_ = sel_end_ = nullptr;
            return 0;
        }
        // Mirror of the forward case: with the caret at the start the selection grows to the left,
        // otherwise its end is pulled back.
        if (old == sel_start_) {
            sel_start_ = p;
            return 1;
        }
        if (p == sel_start_) {
            sel_start_ = sel_end_ = nullptr;
            return 0;
        }
        if (p == sel_end_) return 1;
        // Passing the start turns the selection over: with 2 to 5 selected and the caret at 5, a
        // move to 0 leaves 0 to 2.
        if (sibling_index(p) > sibling_index(sel_start_)) {
            sel_end_ = p;
        } else {
            sel_end_ = sel_start_;
            sel_start_ = p;
        }
        return 1;
    }
    if (extend && p != old && old && p->GetParent() == old->GetParent()) {
        sel_start_ = p;
        sel_end_ = old;
        return 1;
    }
    return 0;
}

void CECaretManager::EraseSelection(gdi_dc* dc) {
    if (!selection_drawn_) return;
    // Inverting the same region a second time restores the pixels, which is why the region painted
    // last is remembered rather than rebuilt from the parts.
    int old = dc->set_rop2(GDI_R2_NOT);
    dc->paint_region(selection_region_);
    dc->set_rop2(old);
    selection_region_ = gdi_region();
    selection_drawn_ = false;
}

void CECaretManager::ClearSelection(gdi_dc* dc) {
    if (!sel_start_) return;
    EraseSelection(dc);
    sel_start_ = sel_end_ = nullptr;
}

void CECaretManager::DrawSelection(gdi_dc* dc, bool redraw) {
    if (suspended_) return;
    if (!sel_start_) {
        EraseSelection(dc);
        return;
    }
    gdi_region r;
    // The end part is the one the caret can stand before, so it is not inverted itself.
    for (CEPart* p = sel_start_; p && p != sel_end_; p = p->GetNext()) {
        gdi_region pr;
        // Leaves before anything is painted, so the screen and the remembered region still agree.
        if (!p->GetRegion(pr)) return;
        r = gdi_region_combine(r, pr, GDI_RGN_OR);
    }
    int old = dc->set_rop2(GDI_R2_NOT);
    // A redraw inverts the whole region, which suits a background that has been painted afresh;
    // over an existing inversion it would cancel it.
    if (!selection_drawn_ || redraw) {
        selection_region_ = r;
        dc->paint_region(r);
    } else {
        // Only the difference is inverted. If parts 2 to 4 were shown and 2 to 6 are now selected,
        // just 5 and 6 change, without flicker in the rest.
        gdi_region d = gdi_region_combine(r, selection_region_, GDI_RGN_XOR);
        selection_region_ = r;
        dc->paint_region(d);
    }
    dc->set_rop2(old);
    selection_drawn_ = true;
}

// ---- moves ----

int CECaretManager::NoTarget(bool shift, int direction, gdi_dc* dc) {
    // Without Shift, a selection absorbs the key press: it is cleared and the caret stays in the
    // formula. Otherwise the view is told that the caret leaves.
    if (shift) {
        if (view_) view_->focus_lost(true, direction);
    } else if (sel_start_) {
        ClearSelection(dc);
    } else if (view_) {
        view_->focus_lost(true, direction);
    }
    return 0;
}

int CECaretManager::MoveLeft(bool shift, bool ctrl, gdi_dc* dc) {
    if (!current_) return 0;
    // Shift and Ctrl turn off the neighbour lookup and the stepping into parts, so the move runs
    // along the siblings.
    bool plain = !shift && !ctrl;
    CEPart* target = nullptr;
    CEPart* n = plain ? current_->PartLeftOf(current_) : nullptr;
    if (n) {
        target = formula_stop_at_or_before(n);
        if (!target) return NoTarget(shift, 0, dc);
    } else {
        target = formula_stop_at_or_before(current_->GetPrevious());
        if (target && plain) target = target->EnterPart(kEnterFromRight);
        if (!target) return NoTarget(shift, 0, dc);
    }
    // A stop directly in the question container lies outside the root formula, so the caret does
    // not go there.
    if (is_question(target->GetParent())) return 0;
    // A target immediately before the caret is entered from its right side instead of being
    // stepped over.
    if (plain && target->GetNext() == current_) target = target->EnterPart(kEnterFromRight);
    int r = MoveCaretBackward(target, shift);
    CalcCaretRect(dc);
    return r;
}

int CECaretManager::MoveRight(bool shift, bool ctrl, gdi_dc* dc) {
    if (!current_) return 0;
    bool plain = !shift && !ctrl;
    CEPart* target = nullptr;
    CEPart* n = plain ? current_->PartRightOf(current_) : nullptr;
    if (n) {
        // Unlike MoveLeft, the target is not entered with EnterPart here; the stop found is used
        // as it is.
        target = formula_stop_at_or_after(n);
        if (!target) return NoTarget(shift, 1, dc);
    } else {
        target = formula_stop_at_or_after(current_->GetNext());
        if (!target) return NoTarget(shift, 1, dc);
    }
    if (is_question(target->GetParent())) return 0;
    int r = MoveCaretForward(target, shift);
    CalcCaretRect(dc);
    return r;
}

CEPart* CECaretManager::LineScan(CEContainerLine* line) const {
    CEPart* last = nullptr;
    // Takes the first stop whose centre is at or right of the caret's left edge. With the caret at
    // 25 and parts spanning 0-10, 10-20 and 20-40, the centres are 5, 15 and 30, so the third is
    // chosen. If none qualifies, the scan ends at the line's return or the last part. It relies on
    // an up-to-date caret rectangle.
    for (CEPart* p = line ? line->first_part : nullptr; p; p = p->GetNext()) {
        last = p;
        if (p->GetKind() == kPartKindCharacter && p->GetSubKind() == kSubKindReturn) break;
        if (p->GetStop() == 1) {
            gdi_rect r;
            p->GetRect(r);
            if (r.left + (r.right - r.left) / 2 >= caret_.left) break;
        }
    }
    return formula_stop_at_or_before(last);
}

int CECaretManager::MoveUp(bool shift, bool ctrl, gdi_dc* dc) {
    if (!current_) return 0;
    bool plain = !shift && !ctrl;
    CEPart* target = nullptr;
    CEPart* n = plain ? current_->PartAbove(current_) : nullptr;
    // The neighbour above counts only if it is itself a stop; otherwise the move goes to the
    // previous line of the container.
    if (n && n->GetStop() == 1) {
        target = n;
    } else {
        CEContainerLine* line = current_->GetLine();
        CEContainerLine* prev = line ? line->previous : nullptr;
        // On the first line the caret stays where it is, and the view is not told of a departure
        // as it is for left and right.
        if (!prev) {
            if (!shift) ClearSelection(dc);
            return 0;
        }
        target = LineScan(prev);
        if (!target) return 0;
    }
    if (plain && target->GetNext() == current_) target = target->EnterPart(kEnterFromBelow);
    int r = MoveCaretBackward(target, shift);
    CalcCaretRect(dc);
    return r;
}

int CECaretManager::MoveDown(bool shift, bool ctrl, gdi_dc* dc) {
    if (!current_) return 0;
    bool plain = !shift && !ctrl;
    CEPart* target = nullptr;
    CEPart* n = plain ? current_->PartBelow(current_) : nullptr;
    if (n && n->GetStop() == 1) {
        target = n;
    } else {
        CEContainerLine* line = current_->GetLine();
        CEContainerLine* next = line ? line->next : nullptr;
        // On the last line there is nowhere to go; a selection is still dropped unless Shift is
        // held.
        if (!next) {
            if (!shift) ClearSelection(dc);
            return 0;
        }
        target = LineScan(next);
        if (!target) {
            if (!shift) ClearSelection(dc);
            return 0;
        }
    }
    int r = MoveCaretForward(target, shift);
    CalcCaretRect(dc);
    return r;
}

int CECaretManager::MoveHome(bool shift, bool ctrl, gdi_dc* dc) {
    if (!current_) return 0;
    CEContainerLine* line = current_->GetLine();
    // Ctrl aims at the first line of the current container, not of the whole formula.
    if (ctrl && current_->GetParent() && !current_->GetParent()->Lines().empty())
        line = current_->GetParent()->Lines().front();
    CEPart* f = line ? line->first_part : nullptr;
    // The caret is already at the beginning, so the key just clears the selection, or does nothing
    // with Shift.
    if (!f || current_ == f) {
        if (!shift) ClearSelection(dc);
        return 0;
    }
    CEPart* target = formula_stop_at_or_after(f);
    if (!target) return 0;
    int r = MoveCaretBackward(target, shift);
    CalcCaretRect(dc);
    return r;
}

int CECaretManager::MoveEnd(bool shift, bool ctrl, gdi_dc* dc) {
    if (!current_) return 0;
    CEContainerLine* line = current_->GetLine();
    CEPart* scan = nullptr;
    // Ctrl matters only when another line follows; on the last line it acts like plain End.
    if (ctrl && line && line->next && current_->GetParent()) {
        scan = current_->GetParent()->Lines().back()->first_part;
    } else if (is_break_or_end(current_)) {
        if (!shift) ClearSelection(dc);
        return 0;
    } else {
        scan = current_->GetNext();
    }
    CEPart* end = scan;
    // Runs to the return or end mark that closes the line, since the caret stands before that part
    // when at the end.
    while (end && !is_break_or_end(end))
        end = end->GetNext();
    if (!end) return 0;
    CEPart* target = formula_stop_at_or_before(end);
    if (!target) return 0;
    int r = MoveCaretForward(target, shift);
    CalcCaretRect(dc);
    return r;
}

int CECaretManager::ExtendSelectionTo(int32_t x, int32_t y, bool extend, gdi_dc* dc) {
    if (!current_ || !current_->GetParent()) return 0;
    CEContainer* c = current_->GetParent();
    // Hits are sought only in the current container, so dragging does not reach into other
    // containers through this test.
    CEPart* target = formula_stop_at_or_before(c->HitTestChildren(x, y));
    if (!target) {
        // The line nearest to the point vertically (the later on ties),
        // then on it the part whose centre is nearest to x.
        CEContainerLine* best = nullptr;
        int32_t best_d = 0;
        for (CEContainerLine* l : c->Lines()) {
            gdi_rect area{};
            gdi_point fo{};
            formula_frame_of(l, area, fo);
            // The distance is measured to the top of the line, not to its middle or its nearest
            // edge.
            int32_t d = std::abs(y - (area.top + fo.y));
            if (!best || d <= best_d) {
                best = l;
                best_d = d;
            }
        }
        CEPart* nearest = nullptr;
        int32_t nd = 0;
        for (CEPart* p = best ? best->first_part : nullptr; p; p = p->GetNext()) {
            gdi_rect r;
            p->GetRect(r);
            int32_t d = std::abs(x - (r.left + (r.right - r.left) / 2));
            // On equal distances the earlier part is kept.
            if (!nearest || d < nd) {
                nearest = p;
                nd = d;
            }
            // Checked after the comparison, so the return or end mark can itself be chosen for a
            // point beyond the last character.
            if (is_break_or_end(p)) break;
        }
        target = formula_stop_at_or_before(nearest);
        if (!target) return 0;
    }
    if (target == current_) return 0;
    // The direction must match the sibling order, because each of the two methods decides which
    // end of the selection moves on the assumption that the caret travels its way.
    int r = sibling_index(target) < sibling_index(current_) ? MoveCaretBackward(target, extend)
                                                             : MoveCaretForward(target, extend);
    CalcCaretRect(dc);
    return r;
}
