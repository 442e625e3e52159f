// The two archive transfers between groups that undo is built on.
#include "editors/figure/figure_document.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/figure_transfer.h"

namespace {

// Repaints a model rectangle grown by 200 on every side, in the view's
// device units.
void invalidate_model_rect(const gdi_rect& r) {
    zm_view_services& view = zm_view();
    gdi_dc& dc = view.device();
    // Saved and restored around the conversion so the view's mapping does not stay on the device
    // context.
    int level = dc.save_dc();
    view.prepare_dc(dc);
    // Normalizing comes first because growing a rectangle with swapped edges would shrink it: left
    // 300, right 100 becomes 100 to 300, then -100 to 500.
    gdi_rect g = zm_inflated(zm_normalized(r), 200);
    gdi_point corners[2] = {{g.left, g.top}, {g.right, g.bottom}};
    dc.lp_to_dp(corners);
    dc.restore_dc(level);
    gdi_rect device = zm_normalized({corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    view.invalidate(&device, true);
}

}  // namespace

bool ZmGroup::CopyFrom(ZmObject* source) {
    auto* from = dynamic_cast<ZmGroup*>(source);
    if (!from || from->children_.empty()) return true;
    zm_wait_cursor cursor;
    zm_store_context ctx = zm_document_transfer_context();
    std::vector<uint8_t> bytes = zm_store_object(*from, ctx);
    ZmGroup scratch;
    if (!zm_load_object(scratch, bytes, ctx)) return false;
    DeleteAll();
    // TakeChildren empties scratch, so the new objects have a single owner when scratch goes out
    // of scope.
    TakeChildren(scratch);
    // RestoreInto repaints a snapshot's stored bounds without computing them again, so they must
    // be current here.
    ComputeBoundingRect();
    return true;
}

bool ZmGroup::RestoreInto(ZmObject* target, const std::function<void()>& before_release) {
    auto* into = dynamic_cast<ZmGroup*>(target);
    if (!into) return false;
    zm_wait_cursor cursor;
    zm_store_context ctx = zm_document_transfer_context();
    std::vector<uint8_t> bytes = zm_store_object(*this, ctx);
    invalidate_model_rect(bounds_);
    // Computed while the old children are still in place, so the area they leave is repainted too.
    into->ComputeBoundingRect();
    invalidate_model_rect(into->bounds_);
    ZmGroup scratch;
    if (!zm_load_object(scratch, bytes, ctx)) return false;
    if (before_release) before_release();
    into->DeleteAll();
    into->TakeChildren(scratch);
    if (ZmDocument* doc = ZmDocument::GetCurrent()) doc->SetModifiedFlag(true);
    return true;
}
