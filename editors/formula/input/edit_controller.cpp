/*
 * Runs an edit of one formula: keys, mouse and clipboard commands come in through the controller
 * and receiver calls and end as parts linked into or detached from the tree around the caret. The
 * caret's current part is the shared position, and new parts go in front of it. Insertions and
 * deletions push a record onto the undo list, and the repaint, layout and caret placement follow
 * in one common closing step. Activate has to choose the object and attach the caret before edits
 * can work, and Deactivate detaches it again.
 */
#include "editors/formula/input/edit_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_construct.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/edit_windows.h"
#include "editors/formula/input/part_lists.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "platform/text/encoding.h"

namespace {

ZvViewManager& views() {
    return *ZvViewManager::GetInstance();
}

// The virtual keys of the navigation.
enum : int {
    VK_BACK = 0x08,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
};

bool edit_controller_is_question(const CEPart* p) {
    return p && p->GetSubKind() == kSubKindQuestion;
}

// Gives the part only when it is a character that has an attribute, so callers may read
// Attribute()->Size() without another test. A null part gives null, since dynamic_cast passes null
// through.
const CECharacter* character(const CEPart* p) {
    auto* c = dynamic_cast<const CECharacter*>(p);
    return c && c->Attribute() ? c : nullptr;
}

}  // namespace

// Two routes lead to true. The sub kind counts only together with the character kind, and any
// other character counts only when its code is exactly the two bytes 81 40. Null is not a space.
bool zc_is_space_part(const CEPart* p) {
    if (!p) return false;
    if (p->GetSubKind() == kSubKindSpace && p->GetKind() == kPartKindCharacter) return true;
    auto* c = dynamic_cast<const CECharacter*>(p);
    return c && c->Code() == "\x81\x40";
}

// The climb starts at the parent, so an arrow frame is not inside itself. It ends at the first
// question container: a part in a question that itself lies in an arrow frame gives false, while a
// part in a box directly below an arrow frame gives true.
bool zc_inside_arrow_frame(const CEPart* p) {
    for (const CEPart* c = p ? p->GetParent() : nullptr; c && !edit_controller_is_question(c); c = c->GetParent())
        if (dynamic_cast<const CNfArrowFrameContainer*>(c)) return true;
    return false;
}

ZcEditController::ZcEditController() = default;

ZcEditController::~ZcEditController() {
    ClearUndo();
}

// ---- life ----

void ZcEditController::Initialise(int) {
    // The caret is made once here and serves one activation after another until Finalise. The
    // other methods test caret_ because it is null outside that span.
    caret_ = std::make_unique<CECaretManager>();
    Clipboard().Register(kClipboardFormat);
}

void ZcEditController::Finalise(int) {
    // The undo records were built with the raw caret pointer, so they are deleted while the caret
    // still exists.
    ClearUndo();
    caret_.reset();
}

// Drops the records without taking their edits back: each entry is popped and deletes itself,
// until Pop gives null.
void ZcEditController::ClearUndo() {
    while (CZpUndoPart* e = undo_.Pop())
        e->DeleteSelf();
}

ZvViewWindow* ZcEditController::View() const {
    return views().GetActiveView();
}

// The caller owns the device. It is null when no view is active, which each user has to test
// before drawing.
std::unique_ptr<gdi_dc> ZcEditController::ViewDC() const {
    ZvViewWindow* v = View();
    return v ? v->ClientDC() : nullptr;
}

// A numeric string that comes first in the selection wins. With an empty selection, or another
// kind of object in first place, the object of the previous edit is kept, which is why Deactivate
// leaves object_ set.
ZmNumericString* ZcEditController::ObjectToEdit() {
    ZmObject* first = ZcControllerManager::GetInstance()->GetSelection()->GetFirst();
    auto* s = dynamic_cast<ZmNumericString*>(first);
    return s ? s : object_;
}

void ZcEditController::AddReceivers() {
    views().AddViewReceiver(this);
    views().AddMouseReceiver(this);
    views().AddKeyReceiver(this);
}

// Mirrors AddReceivers; a receiver added there has to be removed here, or the tool would go on
// getting events after it is left.
void ZcEditController::RemoveReceivers() {
    views().RemoveViewReceiver(this);
    views().RemoveMouseReceiver(this);
    views().RemoveKeyReceiver(this);
}

// The object is chosen before the root, and both before the caret is attached, because AttachView
// takes the root and the object's insertion part. Without an object or a device the tool still
// becomes current, but its caret stays unattached.
void ZcEditController::Activate() {
    ZcGeneralController::Activate();
    AddReceivers();
    object_ = ObjectToEdit();
    root_ = object_ ? object_->RootFormula() : nullptr;
    ZvViewWindow* view = View();
    zoom_ = view ? view->ZoomFactor() : 1.0f;
    if (object_ && caret_) {
        std::unique_ptr<gdi_dc> dc = ViewDC();
        if (dc) {
            caret_->AttachView(view ? view->CaretWindow() : nullptr, root_, object_->GetInsertionPart(), true,
                               dc.get());
            gdi_font font;
            GetImeFont(font);
            caret_->SetCompositionFont(font);
            caret_->UpdateCaret(dc.get());
        }
    }
    ClearUndo();
}

// The caret's selection is cleared and the caret put back at the insertion part while the view is
// still attached; DetachView comes last in that block. Removing the receivers and the selection
// happens even when there was no object or device.
void ZcEditController::Deactivate() {
    ClearUndo();
    std::unique_ptr<gdi_dc> dc = ViewDC();
    if (object_ && caret_ && dc) {
        caret_->ClearSelection(dc.get());
        caret_->SetCurrentPart(object_->GetInsertionPart());
        caret_->CalcCaretRect(dc.get());
        object_->Update();
        caret_->DetachView(dc.get());
    }
    // This is the selection of figures, not the caret's selection of parts cleared above.
    if (!keep_selection_) ZcControllerManager::GetInstance()->GetSelection()->Clear();
    RemoveReceivers();
    CECharacterAttributeManager::DeleteAttributes();
}

// ---- the common tail ----

void ZcEditController::Relayout() {
    if (object_) object_->UpdateLayout();
}

// Does nothing at all, layout included, when the object, the caret or the device is missing. The
// caret rectangle is computed after the layout because it depends on where the parts now stand.
// Callers that have already laid the formula out pass false.
void ZcEditController::CommonTail(gdi_dc* dc, bool layout) {
    if (!object_ || !caret_ || !dc) return;
    // The area the formula covered before the change is repainted too: a
    // new layout takes the new bounds as the figure's area.
    if (ZvViewWindow* v = View()) v->InvalidateModelArea(object_->BoundingRect());
    if (layout) Relayout();
    gdi_font font;
    GetImeFont(font);
    caret_->SetCompositionFont(font);
    caret_->CalcCaretRect(dc);
    caret_->UpdateCaret(dc);
    object_->Update();
}

// ---- queries ----

int ZcEditController::CanDelete() {
    if (!caret_) return 0;
    if (caret_->HasSelection()) return 1;
    CEPart* p = caret_->CurrentPart();
    // Without a selection the part at the caret decides: its end mark flag must be set, the same
    // test DeleteForward makes before it detaches the part.
    return p && p->GetEndMarkFlag() ? 1 : 0;
}

int ZcEditController::CanPaste() {
    return Clipboard().CanPaste();
}

// The end is exclusive. Among the siblings A B C D, a selection from B to D gives B and C, and D
// is the part the caret can stand at after a deletion.
std::vector<CEPart*> ZcEditController::SelectedParts() const {
    std::vector<CEPart*> out;
    if (!caret_ || !caret_->HasSelection()) return out;
    for (CEPart* p = caret_->SelectionStart(); p && p != caret_->SelectionEnd(); p = p->GetNext())
        out.push_back(p);
    return out;
}

// Looks for a size in a fixed order: the first selected part, the part before the caret, the part
// at the caret, then the first part of the same box. The first of them that is a character with an
// attribute decides. If none is, the size is 105, which is 10.5 points.
int ZcEditController::GetCurrentSize() const {
    if (!caret_) return 105;
    if (const CECharacter* c = character(caret_->SelectionStart())) return c->Attribute()->Size();
    CEPart* at = caret_->CurrentPart();
    if (!at) return 105;
    if (const CECharacter* c = character(at->GetPrevious())) return c->Attribute()->Size();
    if (const CECharacter* c = character(at)) return c->Attribute()->Size();
    if (at->GetParent())
        if (const CECharacter* c = character(at->GetParent()->FirstChild())) return c->Attribute()->Size();
    return 105;
}

// ---- inserting ----

CEPart* ZcEditController::CreatePartForText(const std::string& text, const CEAttributeRef& attribute,
                                            const formula_char* entry) {
    // The part returned belongs to the caller until it is inserted. Each branch below deletes its
    // part when initialising it does not return 1, so a refusal leaves nothing behind.
    if (!object_ || !caret_ || !caret_->CurrentPart()) return nullptr;
    if (text == "\n") {
        auto* r = new CEReturnChar;
        if (r->InitCharacter(attribute) != 1) {
            delete r;
            return nullptr;
        }
        // The new line takes the format of the line it splits.
        for (CEPart* p = caret_->CurrentPart(); p; p = p->GetNext())
            if (auto* next = dynamic_cast<CEReturnChar*>(p)) {
                r->CopyLineFormat(*next);
                break;
            }
        return r;
    }
    if (text == "\t") {
        auto* t = new CETabChar;
        if (t->InitCharacter(attribute) != 1) {
            delete t;
            return nullptr;
        }
        return t;
    }
    if (text == " ") {
        auto* s = new CESpaceChar;
        if (s->InitCharacter(attribute) != 1) {
            delete s;
            return nullptr;
        }
        return s;
    }
    // Text other than a line break, tab or space comes here. The object makes the part from the
    // table entry's code, or from 0 when there is no entry, and the text is set afterwards.
    auto* c = dynamic_cast<CECharacter*>(object_->CreateCharacterPart(entry ? entry->code : 0));
    if (!c) return nullptr;
    if (c->SetCharacter(text, attribute) != 1) {
        delete c;
        return nullptr;
    }
    return c;
}

int ZcEditController::InsertPart(CEPart* part, int left_moves, CEUndoContainer* group) {
    if (!part || !caret_ || !caret_->CurrentPart() || !CanDrop(part)) return 0;
    // A selection is replaced: it is deleted first, under an undo entry of its own on the list,
    // even when a group was passed for the new part.
    if (caret_->HasSelection() && !DeleteForward()) return 0;
    // Read only now, because the deletion above moves the caret to the part after the removed
    // ones.
    CEPart* at = caret_->CurrentPart();
    CEContainer* box = at ? at->GetParent() : nullptr;
    if (!box) return 0;
    auto* record = new CEUndoAddPart(part, caret_.get());
    if (group)
        group->Push(record);
    else
        undo_.Push(record);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    // Has to come before the insertion and Relayout. The common tail runs after the new layout
    // here and would only find the new bounds.
    if (ZvViewWindow* v = View()) v->InvalidateModelArea(object_ ? object_->BoundingRect() : gdi_rect{});
    box->InsertBefore(at, part);
    Relayout();
    if (dc) {
        caret_->CalcCaretRect(dc.get());
        // Moving left needs the new layout and a caret rectangle computed from it. A construct
        // inserted with left_moves 1, for example, has the caret step back once from behind it.
        for (int i = 0; i < left_moves; ++i)
            caret_->MoveLeft(false, false, dc.get());
    }
    // The layout is already done above, also for the case without a device, in which this call
    // returns at once.
    CommonTail(dc.get(), false);
    return 1;
}

int ZcEditController::InsertText(const std::string& text, const CEAttributeRef& attribute,
                                 const formula_char* entry) {
    CEPart* part = CreatePartForText(text, attribute, entry);
    if (!part) return 0;
    // On success the tree owns the part; on refusal it was never linked, so it can be deleted
    // here.
    if (InsertPart(part, 0, nullptr)) return 1;
    delete part;
    return 0;
}

int ZcEditController::InsertPartList(std::vector<CEPart*>& list) {
    // Every return of 0 in this method comes before the first part is linked, so a caller that
    // gets 0 may delete the whole list.
    if (list.empty() || !caret_ || !caret_->CurrentPart() || !CanDropList(list)) return 0;
    if (caret_->HasSelection() && !DeleteForward()) return 0;
    CEPart* at = caret_->CurrentPart();
    CEContainer* box = at ? at->GetParent() : nullptr;
    if (!box) return 0;
    auto* group = new CEUndoContainer;
    undo_.Push(group);
    // Each part goes in front of the same part, which keeps the order: A, B and C inserted at X
    // give A B C X, with the caret still at X.
    for (CEPart* p : list) {
        group->Push(new CEUndoAddPart(p, caret_.get()));
        box->InsertBefore(at, p);
    }
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
    return 1;
}

// ---- deleting ----

int ZcEditController::DeleteBackward() {
    if (!caret_ || !caret_->CurrentPart()) return 0;
    if (caret_->HasSelection()) return DeleteForward();
    CEPart* at = caret_->CurrentPart();
    CEPart* before = at->GetPrevious();
    // Parts where the caret cannot stop are passed over, so the part deleted is the nearest one
    // before the caret with a stop. At the start of a box the walk ends in null and nothing is
    // deleted.
    while (before && before->GetStop() != 1)
        before = before->GetPrevious();
    if (!before || !before->GetEndMarkFlag()) return 0;
    before->PrepareDelete();
    // The record takes the parent and the following part before Detach, since those links tell
    // undo where the part belongs.
    undo_.Push(new CEUndoDeletePart(before, before->GetParent(), at, caret_.get()));
    before->Detach();
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
    return 1;
}

int ZcEditController::DeleteForward() {
    if (!caret_ || !caret_->CurrentPart()) return 0;
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CEPart* after = nullptr;
    if (caret_->HasSelection()) {
        // The parts and the end are fetched before ClearSelection, which drops the range they are
        // read from.
        std::vector<CEPart*> parts = SelectedParts();
        after = caret_->SelectionEnd();
        if (dc) caret_->ClearSelection(dc.get());
        auto* group = new CEUndoContainer;
        undo_.Push(group);
        for (CEPart* p : parts) {
            // Parts without the flag stay in the formula even when they lie inside the selection.
            if (!p->GetEndMarkFlag()) continue;
            group->Push(new CEUndoDeletePart(p, p->GetParent(), p->GetNext(), caret_.get()));
            p->Detach();
        }
    } else {
        CEPart* at = caret_->CurrentPart();
        if (!at->GetEndMarkFlag()) return 0;
        at->PrepareDelete();
        // Found before Detach, while the link to the next part still holds. It is the next place
        // where the caret can stop, and the caret moves there once the part is gone.
        after = formula_stop_at_or_after(at->GetNext());
        undo_.Push(new CEUndoDeletePart(at, at->GetParent(), after, caret_.get()));
        at->Detach();
    }
    if (after) caret_->SetCurrentPart(after);
    CommonTail(dc.get());
    return 1;
}

// ---- undo ----

int ZcEditController::Undo() {
    if (undo_.Undo(0) != 1) return 0;
    std::unique_ptr<gdi_dc> dc = ViewDC();
    // The selection may refer to parts the undo has just taken out or moved, so it is dropped
    // before the layout and the redraw.
    if (dc && caret_) caret_->ClearSelection(dc.get());
    CommonTail(dc.get());
    return 1;
}

// ---- commands ----

int ZcEditController::OnCommand(uint32_t id) {
    const int result = ZcGeneralController::OnCommand(id);
    if (id >= 32817 && id <= 32823 && result) {
        // The view's new zoom: the formula laid out at it, shown in the box.
        if (ZvViewWindow* v = View()) zoom_ = v->ZoomFactor();
        std::unique_ptr<gdi_dc> dc = ViewDC();
        CommonTail(dc.get());
        // Adding 0.5 rounds to the nearest whole percent: a zoom of 1.25 gives 125, and a product
        // just under 70 still gives 70 instead of being cut to 69.
        zs_bars().SelectZoom(int(zoom_ * 100.0f + 0.5f));
    }
    return result;
}

// ---- keys and the caret ----

void ZcEditController::MoveCaretByKey(int vk, gdi_dc* dc, bool plain, uint32_t flags) {
    if (!caret_ || !dc) return;
    ZvViewWindow* view = View();
    // A modifier counts when either the view reports it held or the key event carries it; plain
    // then switches both off.
    bool ctrl = (view && view->CtrlHeld()) || (flags & ZV_KEY_CTRL);
    bool shift = (view && view->ShiftHeld()) || (flags & ZV_KEY_SHIFT);
    if (plain) ctrl = shift = false;
    // Shift keeps the selection so that the move can extend it. Every other move gives it up
    // first.
    if (plain || !shift) caret_->ClearSelection(dc);
    switch (vk) {
        case VK_HOME: caret_->MoveHome(shift, ctrl, dc); break;
        case VK_END: caret_->MoveEnd(shift, ctrl, dc); break;
        case VK_LEFT: caret_->MoveLeft(shift, ctrl, dc); break;
        case VK_RIGHT: caret_->MoveRight(shift, ctrl, dc); break;
        case VK_UP: caret_->MoveUp(shift, ctrl, dc); break;
        case VK_DOWN: caret_->MoveDown(shift, ctrl, dc); break;
        default: break;
    }
    gdi_font font;
    GetImeFont(font);
    caret_->SetCompositionFont(font);
    caret_->CalcCaretRect(dc);
    caret_->UpdateCaret(dc);
    caret_->DrawSelection(dc, false);
}

void ZcEditController::OnKeyDown(uint32_t key, uint32_t, uint32_t flags, gdi_dc* dc) {
    switch (int(key)) {
        case VK_BACK:
            if (DeleteBackward() && object_) object_->Update();
            break;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: MoveCaretByKey(int(key), dc, false, flags); break;
        case VK_INSERT:
            if (caret_ && dc) {
                // Only the mode and the caret's shape change here; the insert methods do not look
                // at the mode.
                caret_->SetInsertMode(caret_->InsertMode() ? 0 : 1);
                caret_->CalcCaretRect(dc);
                caret_->ResetCaret(dc);
                if (object_) object_->Update();
            }
            break;
        default: break;
    }
}

// ---- the mouse and the view ----

void ZcEditController::OnLButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!caret_ || !root_ || !object_ || !dc) return;
    // Comes before the hit test, so a click that finds no place for the caret still clears the
    // selection.
    caret_->ClearSelection(dc);
    CEPart* hit = root_->HitTest(x, y);
    // A click beyond the right edge goes to the end of the formula: with the edge at 200, a click
    // at 250 that hits no part takes the end part.
    if (!hit && x > object_->BoundingRect().right) hit = object_->GetEndPart();
    if (!hit || hit->GetStop() != 1 || !hit->GetParent()) return;
    const CEPart* box = hit->GetParent();
    // The caret may only enter a part whose box, or the container directly above that box, is a
    // CNfContainer.
    if (!dynamic_cast<const CNfContainer*>(box) && !dynamic_cast<const CNfContainer*>(box->GetParent())) return;
    caret_->SetCurrentPart(hit);
    caret_->CalcCaretRect(dc);
    caret_->UpdateCaret(dc);
    // Set only after the caret was placed, so dragging from a press that found no place selects
    // nothing.
    drag_ = 1;
}

void ZcEditController::OnMouseMove(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!(flags & ZV_MK_LBUTTON) || drag_ != 1 || !caret_ || !dc) return;
    // When the selection is not extended to the pointer, the existing one is drawn again.
    if (!caret_->ExtendSelectionTo(x, y, true, dc)) caret_->DrawSelection(dc, false);
    caret_->UpdateCaret(dc);
}

void ZcEditController::OnLButtonUp(int32_t, int32_t, uint32_t, gdi_dc*) {
    drag_ = 0;
}

void ZcEditController::OnSetCursor(gdi_point* p, gdi_dc*) {
    if (p && object_ && object_->HitTest(p->x, p->y)) views().SetCursor(zv_cursor::ibeam);
}

void ZcEditController::OnDrawForeground(gdi_dc* dc) {
    if (caret_ && dc) caret_->DrawSelection(dc, true);
}

void ZcEditController::OnActivateView(int activate, ZvViewWindow*, ZvViewWindow*, gdi_dc* dc) {
    if (!caret_ || !dc || !object_) return;
    if (activate)
        caret_->ResetCaret(dc);
    else
        caret_->HideEditCaret();
}

// ---- the clipboard ----

int ZcEditController::Copy() {
    zc_wait_cursor wait;
    std::vector<CEPart*> parts = SelectedParts();
    if (parts.empty()) return 0;
    // Beside the private format, the parts' text for other programs.
    std::string text;
    for (CEPart* p : parts)
        p->AppendText(text);
    return zp_clipboard().set_many({{kClipboardFormat, zs_store_part_list(parts)}}, sjis_to_utf8(text)) ? 1 : 0;
}

int ZcEditController::Cut() {
    zc_wait_cursor wait;
    // The selection is deleted only after the copy succeeded, so a clipboard that refuses the data
    // costs the user nothing.
    if (Copy() != 1) return 0;
    return DeleteForward();
}

int ZcEditController::Paste() {
    zc_wait_cursor wait;
    std::vector<uint8_t> bytes;
    if (!zp_clipboard().has_format(kClipboardFormat) || !zp_clipboard().get(kClipboardFormat, bytes)) return 0;
    std::vector<CEPart*> parts;
    if (!zs_read_part_list(bytes, parts) || parts.empty()) return 0;
    if (InsertPartList(parts)) return 1;
    // The parts read belong to this method until InsertPartList accepts them; refused ones are
    // still unlinked and are deleted here.
    zs_delete_parts(parts);
    return 0;
}
