// The blank frames of fill-in questions: inserting one at the caret,
// putting one around the selection (its content hidden), releasing one
// (its content stays in its place), showing or hiding their content, their
// format from the blank-frame dialog, and margins for all of them. Frames
// are never nested.
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/edit_windows.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/part_lists.h"
#include "platform/text/encoding.h"

namespace {

// Null gives false, so callers need not test first. A question is the boundary at which the search
// for a frame stops.
bool is_question(const CEPart* p) {
    return p && p->GetSubKind() == kSubKindQuestion;
}

// Margins are passed as top, bottom, right, left, with right before left. A name that cannot be
// converted becomes empty.
void apply_format(CNfBlankFrameContainer& f, const zs_blank_frame_format& fmt) {
    // The frame keeps its name in code page 932.
    f.SetText(utf8_to_sjis(fmt.name).value_or(""));
    f.SetDisplayType(fmt.display_type);
    f.SetBlankFrameMargins(fmt.top, fmt.bottom, fmt.right, fmt.left, fmt.equal_top_bottom, fmt.equal_left_right);
}

// The inverse of apply_format, used to fill the dialog with a frame's present settings.
zs_blank_frame_format format_of(const CNfBlankFrameContainer& f) {
    zs_blank_frame_format fmt;
    fmt.name = sjis_to_utf8(f.Text());
    fmt.display_type = f.DisplayType();
    fmt.top = f.TopMargin();
    fmt.bottom = f.BottomMargin();
    fmt.left = f.LeftMargin();
    fmt.right = f.RightMargin();
    fmt.equal_top_bottom = f.EqualTopBottom();
    fmt.equal_left_right = f.EqualLeftRight();
    return fmt;
}

}  // namespace

// Walks up from the parent of the caret's part and takes the innermost frame, giving up at a
// question or at the top. current_frame_ is reset first, so a failed search leaves null and not an
// earlier frame.
CNfBlankFrameContainer* ZcEditNumericStringController::EnclosingBlankFrame() {
    current_frame_ = nullptr;
    CEPart* at = caret_ ? caret_->CurrentPart() : nullptr;
    for (CEPart* p = at ? at->GetParent() : nullptr; p && !is_question(p); p = p->GetParent())
        if (auto* f = dynamic_cast<CNfBlankFrameContainer*>(p)) {
            current_frame_ = f;
            break;
        }
    return current_frame_;
}

int ZcEditNumericStringController::InsertBlankFrame() {
    // This test is what keeps a frame from being put inside another.
    if (EnclosingBlankFrame()) return 0;
    return WrapConstruct(CNfBlankFrameContainer::klass);
}

int ZcEditNumericStringController::SetBlankFrameOnSelection() {
    if (!HasSelection() || EnclosingBlankFrame()) return 0;
    std::unique_ptr<gdi_dc> dc = ViewDC();
    // Parts and selection end are both read before ClearSelection, while the selection still
    // exists.
    std::vector<CEPart*> parts = SelectedParts();
    for (CEPart* p : parts)
        if (!p->GetEndMarkFlag()) return 0;
    CEPart* after = caret_->SelectionEnd();
    if (dc) caret_->ClearSelection(dc.get());
    // The parts themselves go to the undo records, so the frame's content is rebuilt later from
    // these bytes as separate parts.
    const std::vector<uint8_t> content = zs_store_part_list(parts);
    // All steps go into one group, so that one undo reverts them together and the failure paths
    // below can back out with Undo.
    auto* group = new CEUndoContainer;
    undo_.Push(group);
    for (CEPart* p : parts) {
        // Parent and next part must be read before Detach takes the part out of its list.
        group->Push(new CEUndoDeletePart(p, p->GetParent(), p->GetNext(), caret_.get()));
        p->Detach();
    }
    if (after) caret_->SetCurrentPart(after);
    auto* wrapper = new CENumericalFormula;
    if (wrapper->WrapByClass(CNfBlankFrameContainer::klass, CurrentLevel()) != 1) {
        delete wrapper;
        Undo();
        return 0;
    }
    auto* frame = static_cast<CNfBlankFrameContainer*>(wrapper->GetConstruct());
    // The dialog works on a copy; last_frame_ changes only once it is accepted, so cancelling does
    // not disturb the defaults for the next frame.
    zs_blank_frame_format fmt = last_frame_;
    if (!zs_windows().BlankFrameFormat(fmt)) {
        // Cancelled: the parts come back as they were.
        delete wrapper;
        Undo();
        return 0;
    }
    last_frame_ = fmt;
    apply_format(*frame, fmt);
    frame->SetBlankFrameContentShown(0);
    if (!InsertPart(wrapper, 1, group)) {
        delete wrapper;
        Undo();
        return 0;
    }
    std::vector<CEPart*> back;
    if (zs_read_part_list(content, back)) {
        CEPart* at = caret_->CurrentPart();
        for (CEPart* p : back) {
            group->Push(new CEUndoAddPart(p, caret_.get()));
            // The part at stays fixed while each part goes in directly before it, so a, b, c keep
            // their order.
            at->GetParent()->InsertBefore(at, p);
        }
    }
    CommonTail(dc.get());
    return 1;
}

// Needs the frame, the part wrapping it, that part's parent and the inner container; if one is
// missing it returns 0 with nothing changed.
int ZcEditNumericStringController::ReleaseBlankFrame() {
    CNfBlankFrameContainer* frame = EnclosingBlankFrame();
    CEPart* wrapper = frame ? frame->GetParent() : nullptr;
    auto* box = frame ? dynamic_cast<CEContainer*>(frame->GetInner()) : nullptr;
    if (!wrapper || !wrapper->GetParent() || !box) return 0;
    std::vector<CEPart*> content;
    // The container's last child is left out: with children a, b and a last one, only a and b are
    // released.
    for (CEPart* p = box->FirstChild(); p && p != box->LastChild(); p = p->GetNext())
        content.push_back(p);
    const std::vector<uint8_t> bytes = zs_store_part_list(content);
    // The caret stands inside the frame and has to leave before the wrapper is detached. It goes
    // to the next stop behind the wrapper or, failing that, to the last child of the wrapper's
    // parent.
    CEPart* after = formula_stop_at_or_after(wrapper->GetNext());
    if (!after) after = wrapper->GetParent()->LastChild();
    caret_->SetCurrentPart(after);
    auto* group = new CEUndoContainer;
    undo_.Push(group);
    group->Push(new CEUndoDeletePart(wrapper, wrapper->GetParent(), wrapper->GetNext(), caret_.get()));
    // The wrapper keeps its original content for the undo record; what is inserted below are new
    // parts read from the bytes.
    wrapper->Detach();
    std::vector<CEPart*> back;
    if (zs_read_part_list(bytes, back)) {
        CEPart* at = caret_->CurrentPart();
        for (CEPart* p : back) {
            group->Push(new CEUndoAddPart(p, caret_.get()));
            at->GetParent()->InsertBefore(at, p);
        }
    }
    // The frame is no longer in the formula, so the remembered pointer must not stay.
    current_frame_ = nullptr;
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
    return 1;
}

int ZcEditNumericStringController::ToggleBlankFrameShown() {
    CNfBlankFrameContainer* frame = EnclosingBlankFrame();
    if (!frame) return 0;
    // Affects only the frame around the caret; SetAllBlankFramesShown handles the rest.
    frame->SetBlankFrameContentShown(frame->ContentShown() ? 0 : 1);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
    return 1;
}

// Either of root_ and object_ may be null and is then skipped; the result is 1 in any case.
int ZcEditNumericStringController::SetAllBlankFramesShown(int shown) {
    if (root_) root_->SetBlankFrameContentShown(shown);
    if (object_) object_->SetBlankFrameContentShown(shown);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
    return 1;
}

int ZcEditNumericStringController::FormatBlankFrame() {
    CNfBlankFrameContainer* frame = EnclosingBlankFrame();
    if (!frame) return 0;
    // Starts from the frame's own settings, where SetBlankFrameOnSelection starts from
    // last_frame_.
    zs_blank_frame_format fmt = format_of(*frame);
    if (!zs_windows().BlankFrameFormat(fmt)) return 0;
    // An accepted format also becomes the starting point for the next frame put around a
    // selection.
    last_frame_ = fmt;
    apply_format(*frame, fmt);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
    return 1;
}

// Passes margins only, leaving names and display types alone. last_frame_ is not updated here, so
// the dialog for a new frame still opens with the earlier values.
void ZcEditNumericStringController::OnBlankFrameSettings(int top, int bottom, int right, int left, int equal_tb,
                                                         int equal_lr) {
    if (root_) root_->SetBlankFrameMargins(top, bottom, right, left, equal_tb, equal_lr);
    if (object_) object_->SetBlankFrameMargins(top, bottom, right, left, equal_tb, equal_lr);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
}
