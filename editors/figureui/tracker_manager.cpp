/*
 * Keeps a tracker for each figure it is given and steers them as a group. Selection events add and
 * remove trackers, database changes refresh them, and a drag picks one tracker as active, copies
 * its values to the others and passes them one by one to the receivers. The state shared by these
 * steps is trackers_, which owns its trackers, and active_, which points to one of them. A tracker
 * leaving the list goes through Release, which clears active_ if needed and puts off deletion
 * while a pass runs.
 */
#include "editors/figureui/tracker_manager.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"

namespace {

// The Windows virtual-key code of Shift, 0x10.
constexpr uint32_t kVkShift = 16;

ZvViewWindow* active_view() {
    return ZpSingleton<ZvViewManager>::Exists() ? ZvViewManager::GetInstance()->GetActiveView() : nullptr;
}

}  // namespace

ZvTrackerManager::ZvTrackerManager() = default;

ZvTrackerManager::~ZvTrackerManager() {
    Detach();
    // Detach returns early if the manager was never attached, so trackers added by direct
    // AddTracker calls are deleted here. After a real detach the list is already empty.
    Clear();
}

void ZvTrackerManager::Attach() {
    if (attached_) return;
    ZcControllerManager::GetInstance()->GetSelection()->AddReceiver(this);
    ZmModelManager::GetObjectDatabase()->AddReceiver(this);
    attached_ = true;
}

void ZvTrackerManager::Detach() {
    if (!attached_) return;
    // The managers may have gone first at exit; their lists went with them.
    if (ZpSingleton<ZcControllerManager>::Exists())
        ZcControllerManager::GetInstance()->GetSelection()->RemoveReceiver(this);
    if (ZpSingleton<ZmModelManager>::Exists()) ZmModelManager::GetObjectDatabase()->RemoveReceiver(this);
    attached_ = false;
    Clear();
}

void ZvTrackerManager::Clear() {
    std::vector<ZvTracker*> all;
    // The list is emptied before the first tracker is released, so no released tracker can be
    // found in it.
    all.swap(trackers_);
    for (ZvTracker* t : all)
        Release(t);
    active_ = nullptr;
}

// The caller must already have taken the tracker out of trackers_, since it may be deleted at
// once.
void ZvTrackerManager::Release(ZvTracker* t) {
    if (t == active_) active_ = nullptr;
    if (passes_ > 0) leaving_.push_back(t);
    else delete t;
}

void ZvTrackerManager::Invalidate(ZmObject* figure) {
    ZvViewWindow* view = active_view();
    if (!view || !figure) return;
    gdi_rect previous, current;
    figure->GetInvalidationRects(previous, current);
    // The handles stand half a handle outside the bounds, within the view's
    // margin.
    view->InvalidateModelArea(zm_normalized(previous));
    view->InvalidateModelArea(zm_normalized(current));
    view->InvalidateModelArea(zm_normalized(figure->BoundingRect()));
}

void ZvTrackerManager::AddTracker(ZmObject* figure) {
    // A figure outside the database gets no tracker. A figure that already has one is not looked
    // for, and RemoveTracker takes out only the first match.
    if (!figure || !ZpSingleton<ZmModelManager>::Exists() || !ZmModelManager::GetObjectDatabase()->Contains(figure))
        return;
    auto* t = new ZvTracker;
    t->SetHandleHalf(half_);
    t->SetRotationMode(rotation_mode_);
    t->SetFigure(figure);
    t->SetMode(kZvTrackMove);
    trackers_.push_back(t);
    Invalidate(figure);
}

void ZvTrackerManager::RemoveTracker(ZmObject* figure) {
    auto it = std::find_if(trackers_.begin(), trackers_.end(), [&](ZvTracker* t) { return t->GetFigure() == figure; });
    if (it == trackers_.end()) return;
    ZvTracker* t = *it;
    trackers_.erase(it);
    // Invalidate reads the figure's rectangles, so the figure must still be alive when its tracker
    // is removed.
    Invalidate(figure);
    Release(t);
}

ZvTracker* ZvTrackerManager::FindTracker(const ZmObject* figure) const {
    for (ZvTracker* t : trackers_)
        if (t->GetFigure() == figure) return t;
    return nullptr;
}

void ZvTrackerManager::OnObjectChanged(ZmObject* figure) {
    ZvTracker* t = FindTracker(figure);
    if (!t) return;
    // The same figure is set again on the existing tracker, which keeps its place in the order of
    // selection and stays active if it was.
    t->SetFigure(figure);
    Invalidate(figure);
}

void ZvTrackerManager::OnKeyDown(uint32_t key, uint32_t, uint32_t, gdi_dc*) {
    if (key != kVkShift) return;
    for (ZvTracker* t : trackers_)
        t->SetConstrained(true);
}

void ZvTrackerManager::OnKeyUp(uint32_t key, uint32_t, uint32_t, gdi_dc*) {
    if (key != kVkShift) return;
    for (ZvTracker* t : trackers_)
        t->SetConstrained(false);
}

void ZvTrackerManager::SetRotationMode(bool on) {
    if (on == rotation_mode_) return;
    rotation_mode_ = on;
    for (ZvTracker* t : trackers_)
        t->SetRotationMode(on);
    // Without an active view the new flag is kept, but the trackers' current mode stays as it was
    // and nothing is repainted.
    if (!active_view()) return;
    for (ZvTracker* t : trackers_) {
        t->SetMode(on ? kZvTrackRotate : kZvTrackMove);
        Invalidate(t->GetFigure());
    }
}

void ZvTrackerManager::SetHidden(bool on) {
    // Unlike in SetRotationMode, a request without an active view is dropped whole: hidden_ keeps
    // its old value.
    if (on == hidden_ || !active_view()) return;
    hidden_ = on;
    for (ZvTracker* t : trackers_)
        Invalidate(t->GetFigure());
}

bool ZvTrackerManager::HitAnyHandle(int32_t x, int32_t y) const {
    // A result of 0 counts as a handle; only a negative one is a miss.
    for (ZvTracker* t : trackers_)
        if (t->HitHandle(x, y) >= 0) return true;
    return false;
}

void ZvTrackerManager::Draw(gdi_dc* dc) {
    if (hidden_ || !dc) return;
    if (ZpSingleton<ZcControllerManager>::Exists())
        if (ZcController* tool = ZcControllerManager::GetInstance()->GetCurrentController())
            if (tool->EditsText()) return;
    // Trackers made later in AddTracker start with this size; before the first draw they get 4 by
    // 4.
    half_ = zv_handle_half(*dc);
    for (ZvTracker* t : trackers_)
        t->Draw(dc);
}

// Needs a non-null active_, which the drag methods check first. The active tracker's constrained
// scales and angle become the raw ones of the others, so they start from the values after its
// constraint.
void ZvTrackerManager::CopyFromActive() {
    for (ZvTracker* t : trackers_) {
        if (t == active_) continue;
        t->SetMode(active_->GetMode());
        const gdi_point o = active_->GetOffset();
        t->SetOffset(o.x, o.y);
        t->SetRawScaleX(active_->GetConstrainedScaleX());
        t->SetRawScaleY(active_->GetConstrainedScaleY());
        t->SetRawAngle(active_->GetConstrainedAngle());
    }
}

void ZvTrackerManager::Pass(void (ZvTrackerEventReceiver::*slot)(ZvTracker*, gdi_dc*), gdi_dc* dc) {
    // The receivers change the selection, which takes trackers out of the
    // list: the pass walks a copy, and those that leave live until it ends.
    const std::vector<ZvTracker*> pass = trackers_;
    // A counter and not a flag, because a receiver may start another pass and only the outermost
    // may delete. With A and B selected, a receiver that deselects B while hearing A moves B to
    // leaving_; B still gets its turn from the copy and is deleted once passes_ is back at 0.
    ++passes_;
    for (ZvTracker* t : pass)
        receivers_.Notify<ZvTrackerEventReceiver>([&](auto& r) { (r.*slot)(t, dc); });
    if (--passes_ == 0) {
        std::vector<ZvTracker*> gone;
        gone.swap(leaving_);
        for (ZvTracker* t : gone)
            delete t;
    }
}

bool ZvTrackerManager::BeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (hidden_) return false;
    // Stored before the pass, so that receivers can read this step's flags through DragFlags().
    flags_ = flags;
    active_ = nullptr;
    // Where several trackers are hit, the one selected first wins.
    for (ZvTracker* t : trackers_)
        if (t->HitTest(x, y)) {
            active_ = t;
            break;
        }
    if (!active_) return false;
    CopyFromActive();
    Pass(&ZvTrackerEventReceiver::OnBeginTrack, dc);
    return true;
}

bool ZvTrackerManager::Drag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    // active_ becomes null in mid-drag if a receiver deselects the grabbed figure; the later steps
    // then return false.
    if (hidden_ || !active_) return false;
    flags_ = flags;
    active_->Track(x, y);
    CopyFromActive();
    Pass(&ZvTrackerEventReceiver::OnTrack, dc);
    return true;
}

bool ZvTrackerManager::EndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (hidden_ || !active_) return false;
    flags_ = flags;
    active_->Track(x, y);
    ZvViewWindow* view = active_view();
    // A child view records no snapshot, while having no active view at all still does.
    if (!trackers_.empty() && !(view && view->IsChildView()) && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    CopyFromActive();
    Pass(&ZvTrackerEventReceiver::OnEndTrack, dc);
    // active_ stays set after the drag, until the next BeginDrag or until its tracker is released.
    return true;
}
