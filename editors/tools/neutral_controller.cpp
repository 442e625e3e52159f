#include "editors/tools/neutral_controller.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/vertex_names.h"

namespace {

enum : uint32_t { kVkShift = 16, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40 };
constexpr uint32_t kModeScience = 32977;
// The editing commands the selection tool binds, in this order.
constexpr uint32_t kEditCommands[] = {32853, 32854, 32855, 32856, 32798, 32799, 32804, 32806, 32807, 32808,
                                      32809, 32802, 32803, 32800, 32994, 32995, 32973, 32974, 57856, 32849};

ZmObjectDatabase* neutral_controller_database() {
    return ZmModelManager::GetObjectDatabase();
}

ZcSelection* neutral_controller_selection() {
    return ZcControllerManager::GetInstance()->GetSelection();
}

}  // namespace

ZcNeutralController::ZcNeutralController() {
    owner = this;
    tool_name_id = 57345;
    cancel_allowed = 0;
    second_flag = 0;
}

void ZcNeutralController::Initialise(int) {
    Clipboard().Register(kZcNeutralClipboardFormat);
}

void ZcNeutralController::Activate() {
    ZcGeneralController::Activate();
    zc_window().focus_view();
    ZcControllerTable* table = ZcControllerManager::GetInstance()->GetControllerTable();
    for (uint32_t command : kEditCommands)
        if (const int code = zc_tool_of_command(command)) BindCommand(command, table->GetController(code));
    SetInProgress(0);
    cancel_allowed = 0;
    second_flag = 0;
    if (!registered_) {
        ZvViewManager* views = ZvViewManager::GetInstance();
        views->AddMouseReceiver(this);
        views->AddViewReceiver(this);
        if (ZvTrackerManager* trackers = views->GetTrackerManager()) trackers->AddTrackerReceiver(this);
        views->AddKeyReceiver(this);
        views->AddWindowReceiver(this);
        registered_ = true;
    }
}

void ZcNeutralController::Deactivate() {
    if (!registered_) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->RemoveMouseReceiver(this);
    views->RemoveViewReceiver(this);
    if (ZvTrackerManager* trackers = views->GetTrackerManager()) trackers->RemoveTrackerReceiver(this);
    views->RemoveKeyReceiver(this);
    views->RemoveWindowReceiver(this);
    registered_ = false;
    boxing_ = false;
}

// ---- the edit operations ----

int ZcNeutralController::CanUndo() {
    return neutral_controller_database()->CanUndo();
}

int ZcNeutralController::CanDelete() {
    return neutral_controller_selection()->GetCount() > 0 ? 1 : 0;
}

int ZcNeutralController::CanOpen() {
    return CanDelete();
}

int ZcNeutralController::CanSelectAll() {
    return neutral_controller_database()->Root().GetChildCount() > 0 ? 1 : 0;
}

int ZcNeutralController::CanSwitchMode() {
    const int mode = zc_window().application_mode();
    return mode == 1 || mode == 2 ? 1 : 0;
}

int ZcNeutralController::CollectForCopy(std::vector<ZmObject*>& list) {
    std::vector<std::pair<int, ZmObject*>> ordered;
    for (ZmObject* o : neutral_controller_selection()->GetFigures())
        ordered.push_back({neutral_controller_database()->IndexOf(o), o});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, o] : ordered)
        list.push_back(o);
    return 1;
}

int ZcNeutralController::InsertPasted(std::vector<ZmObject*>& list) {
    if (list.empty() || !list.front()) return 0;
    ZmObjectDatabase* db = neutral_controller_database();
    db->SaveUndoSnapshot();
    neutral_controller_selection()->Clear();
    for (ZmObject* o : list) {
        if (!o) continue;
        db->AddObject(o, 0);
        o->Move(kPasteOffset, kPasteOffset);
        neutral_controller_selection()->Add(o);
    }
    return 1;
}

int ZcNeutralController::Undo() {
    neutral_controller_selection()->Clear();
    return neutral_controller_database()->Undo() ? 1 : 0;
}

int ZcNeutralController::Delete() {
    std::vector<ZmObject*> doomed = neutral_controller_selection()->GetFigures();
    for (ZmObject* o : neutral_controller_selection()->GetFigures())
        if (!o->CollectReferenced(doomed)) return 0;
    // A figure may be selected and depend on another selected one: each
    // goes once.
    std::vector<ZmObject*> once;
    for (ZmObject* o : doomed)
        if (o && std::find(once.begin(), once.end(), o) == once.end()) once.push_back(o);
    neutral_controller_selection()->Clear();
    ZcControllerManager::GetInstance()->SetNeutral();
    ZmObjectDatabase* db = neutral_controller_database();
    bool first = true;
    for (ZmObject* o : once) {
        if (!db->Contains(o)) continue;
        db->RemoveObject(o, first ? 1 : 0);
        first = false;
    }
    return 1;
}

int ZcNeutralController::Open() {
    ZmObject* first = neutral_controller_selection()->GetFirst();
    if (!first) return 0;
    ZcControllerManager::GetInstance()->OpenFigure(first->GetTypeId(), first, {});
    return 1;
}

int ZcNeutralController::SelectAll() {
    neutral_controller_selection()->Clear();
    std::vector<ZmObject*> objects;
    neutral_controller_database()->GetObjects(objects);
    for (ZmObject* o : objects) {
        o->Update();
        neutral_controller_selection()->Add(o);
    }
    return 1;
}

int ZcNeutralController::SwitchMode(uint32_t command) {
    zc_window().set_application_mode(command == kModeScience ? 2 : 1);
    return 1;
}

// ---- the mouse and keys ----

void ZcNeutralController::OnLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    gdi_point p = ZvViewManager::GetInstance()->GetLastRawPoint();
    (void)x;
    (void)y;
    // A press on a handle leaves the coming drag to the handles.
    if (ZvTrackerManager* trackers = Trackers(); trackers && trackers->HitAnyHandle(p.x, p.y)) return;
    ZmObject* hit = neutral_controller_database()->FindObjectAt(p.x, p.y);
    // A press on one of the axes' letters starts dragging that letter; a
    // press anywhere else on the axes selects them as any figure.
    if (auto* axis = dynamic_cast<ZmAxis*>(hit); axis && axis->BeginLabelDrag(p.x, p.y)) return;
    if (!(flags & ZV_MK_SHIFT)) {
        if (!hit) neutral_controller_selection()->Clear();
        else if (!neutral_controller_selection()->Contains(hit)) neutral_controller_selection()->SelectOnly(hit);
    } else if (hit) {
        if (neutral_controller_selection()->Contains(hit)) neutral_controller_selection()->Remove(hit);
        else neutral_controller_selection()->Add(hit);
    }
    OnSetCursor(&p, dc);
}

void ZcNeutralController::OnLButtonDblClk(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZmObject* hit = neutral_controller_database()->FindObjectAt(x, y);
    if (!hit || dynamic_cast<ZmGroup*>(hit)) return;
    if (ZmObject* figure = neutral_controller_database()->FindFigureAt(x, y)) {
        neutral_controller_selection()->SelectOnly(figure);
        ZcControllerManager::GetInstance()->OpenFigure(figure->GetTypeId(), figure, {x, y});
    }
}

void ZcNeutralController::BoxXor(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    dc->rectangle(box_.left, box_.top, box_.right, box_.bottom);
}

void ZcNeutralController::DrawFeedback(gdi_dc* dc) {
    if (boxing_ && dc) dc->rectangle(box_.left, box_.top, box_.right, box_.bottom);
}

void ZcNeutralController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (transforming_) return;
    box_ = {x, y, x, y};
    boxing_ = true;
    BoxXor(dc);
}

void ZcNeutralController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!boxing_) return;
    BoxXor(dc);
    AutoScroll({x, y}, dc);
    box_.right = x;
    box_.bottom = y;
    BoxXor(dc);
}

void ZcNeutralController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!boxing_) return;
    BoxXor(dc);
    boxing_ = false;
    box_.right = x;
    box_.bottom = y;
    const gdi_rect r{std::min(box_.left, box_.right), std::min(box_.top, box_.bottom),
                     std::max(box_.left, box_.right), std::max(box_.top, box_.bottom)};
    std::vector<ZmObject*> objects;
    neutral_controller_database()->GetObjects(objects);
    for (ZmObject* o : objects)
        if (o->IsInsideRect(r) == 1) neutral_controller_selection()->Add(o);
}

void ZcNeutralController::OnKeyDown(uint32_t key, uint32_t, uint32_t, gdi_dc* dc) {
    if (transforming_) {
        // The tracker manager has set the trackers' constraint: the preview
        // switches at once.
        if (key == kVkShift) {
            if (group_state_ == kGroupTracking && group_tracker_) {
                Refresh(*group_tracker_, dc);
            } else if (ZvTrackerManager* trackers = Trackers()) {
                for (ZvTracker* t : trackers->Trackers())
                    Refresh(*t, dc);
            }
        }
        return;
    }
    int32_t dx = 0, dy = 0;
    const int32_t step = (arrow_repeats_ / 3) * 20 + 20;
    switch (key) {
        case kVkLeft: dx = -step; break;
        case kVkUp: dy = -step; break;
        case kVkRight: dx = step; break;
        case kVkDown: dy = step; break;
        default: return;
    }
    for (ZmObject* o : neutral_controller_selection()->GetFigures())
        o->Move(dx, dy);
    ++arrow_repeats_;
}

void ZcNeutralController::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) {
    if (transforming_ && key == kVkShift) OnKeyDown(key, repeat, flags, dc);
    arrow_repeats_ = 0;
}

void ZcNeutralController::OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    ZcGeneralController::OnHover({x, y}, flags, dc);
}

void ZcNeutralController::OnIdle() {
    if (Highlighted() && !zc_window().pointer_in_view()) ZcGeneralController::OnHover({}, 0, nullptr);
}

void ZcNeutralController::OnSetCursor(gdi_point* point, gdi_dc*) {
    ZvTrackerManager* trackers = Trackers();
    if (point && trackers) {
        const int32_t x = point->x, y = point->y;
        for (ZvTracker* t : trackers->Trackers()) {
            ZmObject* f = t->GetFigure();
            if (!f) continue;
            const int h = t->HitHandle(x, y);
            if (h >= 0) {
                if (trackers->IsRotationMode() && f->CanRotate()) {
                    if (h < 4) {
                        cursor_.SetResourceCursor(kRotateCursor);
                        return;
                    }
                    continue;
                }
                if (!t->IsMoveOnly() && f->CanScale() && f->CanScaleAtHandle(h)) {
                    static constexpr zv_cursor kSizing[8] = {zv_cursor::size_nwse, zv_cursor::size_nesw,
                                                             zv_cursor::size_nwse, zv_cursor::size_nesw,
                                                             zv_cursor::size_we,   zv_cursor::size_ns,
                                                             zv_cursor::size_we,   zv_cursor::size_ns};
                    cursor_.SetSystemCursor(kSizing[h]);
                    return;
                }
                if ((t->IsMoveOnly() || !f->CanScale()) && f->CanMove()) {
                    cursor_.SetSystemCursor(zv_cursor::size_all);
                    return;
                }
                continue;
            }
            const gdi_rect b = zm_normalized(f->BoundingRect());
            if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom && f->HitTest(x, y) && f->CanMove()) {
                cursor_.SetSystemCursor(zv_cursor::size_all);
                return;
            }
        }
    }
    cursor_.SetSystemCursor(zv_cursor::arrow);
}

// ---- the handles ----

ZvTrackerManager* ZcNeutralController::Trackers() {
    return ZvViewManager::GetInstance()->GetTrackerManager();
}

void ZcNeutralController::Preview(ZvTracker& t, ZmObject* figure, bool shown, gdi_dc* dc) {
    if (!figure || !dc) return;
    const int mode = t.GetMode();
    if (mode == kZvTrackMove) {
        const gdi_point o = shown ? t.GetPreviousOffset() : t.GetOffset();
        figure->DrawMoveFeedback(o.x, o.y, dc);
    } else if (mode >= kZvTrackRight && mode <= kZvTrackTopRight) {
        const gdi_point a = t.GetHandleAnchor();
        figure->DrawScaleFeedback(a.x, a.y, t.GetScaleX(), t.GetScaleY(), dc);
    } else if (mode == kZvTrackRotate) {
        const gdi_point c = t.GetFigureCenter();
        figure->DrawRotateFeedback(c.x, c.y, t.GetAngle(), dc);
    }
}

void ZcNeutralController::Refresh(ZvTracker& t, gdi_dc* dc) {
    // What is shown goes (the effective values of the last update and, for
    // a move, the previous offset), the new values come.
    if (t.GetMode() == kZvTrackMove) {
        Preview(t, t.GetFigure(), true, dc);
        Preview(t, t.GetFigure(), false, dc);
        return;
    }
    Preview(t, t.GetFigure(), true, dc);
    t.UpdateConstrained();
    Preview(t, t.GetFigure(), false, dc);
}

void ZcNeutralController::OnDrawForeground(gdi_dc* dc) {
    if (!dc) return;
    // The view was painted: what the drag shows stands again over it.
    if (boxing_) BoxXor(dc);
    ZvTrackerManager* trackers = Trackers();
    if (!trackers || !trackers->GetActiveTracker() || group_state_ == kGroupApplied) return;
    if (group_state_ == kGroupTracking && group_tracker_) {
        Preview(*group_tracker_, group_, false, dc);
        return;
    }
    if (!dragging_handles_) return;
    for (ZvTracker* t : trackers->Trackers())
        Preview(*t, t->GetFigure(), false, dc);
}

void ZcNeutralController::OnBeginTrack(ZvTracker* t, gdi_dc* dc) {
    if (!t) return;
    ZvTrackerManager* trackers = Trackers();
    if (trackers && !trackers->Trackers().empty() && trackers->Trackers().front() == t) collected_.clear();
    group_state_ = kGroupIdle;
    dragging_handles_ = true;
    t->UpdateConstrained();
    Preview(*t, t->GetFigure(), false, dc);
    const int mode = t->GetMode();
    if (mode >= kZvTrackRight && mode <= kZvTrackTopRight) {
        collected_.push_back(t->GetFigure());
        group_state_ = kGroupBegun;
        transforming_ = 1;
    } else {
        transforming_ = mode == kZvTrackRotate ? 1 : 0;
    }
}

void ZcNeutralController::MakeGroup(ZvTracker& grabbed, gdi_dc* dc) {
    std::sort(collected_.begin(), collected_.end());
    collected_.erase(std::unique(collected_.begin(), collected_.end()), collected_.end());
    if (collected_.size() < 2) {
        collected_.clear();
        group_state_ = kGroupIdle;
        return;
    }
    group_state_ = kGroupTracking;
    group_ = zm_factory().CreateGroup(0);
    for (ZmObject* f : collected_)
        group_->Add(f);
    group_->Update();
    group_tracker_ = std::make_unique<ZvTracker>();
    group_tracker_->SetFigure(group_);
    group_tracker_->SetConstrained(grabbed.IsConstrained());
    group_tracker_->StartAt(grabbed.GetMode(), grabbed.GetStartPoint());
    // The single figures' previews go with a repaint of the view.
    if (ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView()) {
        view->InvalidateModelArea({0, 0, view->PageWidth(), kZvPageHeight});
        view->UpdateNow();
    }
    (void)dc;
}

void ZcNeutralController::DropGroup() {
    group_tracker_.reset();
    if (group_) {
        // The figures stay the drawing's: the group gives them up first.
        group_->RemoveAll();
        zm_factory().ReleaseObject(group_);
        group_ = nullptr;
    }
    collected_.clear();
}

void ZcNeutralController::OnTrack(ZvTracker* t, gdi_dc* dc) {
    if (!t) return;
    ZvTrackerManager* trackers = Trackers();
    ZvTracker* active = trackers ? trackers->GetActiveTracker() : nullptr;
    if (group_state_ == kGroupBegun) {
        MakeGroup(active ? *active : *t, dc);
        if (group_state_ == kGroupTracking) {
            if (active) group_tracker_->Track(active->GetTrackPoint().x, active->GetTrackPoint().y);
            group_tracker_->UpdateConstrained();
            Preview(*group_tracker_, group_, false, dc);
            return;
        }
    }
    if (group_state_ == kGroupTracking) {
        // The group follows the grabbed handle once a pass.
        if (t != active || !group_tracker_) return;
        Preview(*group_tracker_, group_, true, dc);
        group_tracker_->SetConstrained(active->IsConstrained());
        group_tracker_->Track(active->GetTrackPoint().x, active->GetTrackPoint().y);
        group_tracker_->UpdateConstrained();
        Preview(*group_tracker_, group_, false, dc);
        return;
    }
    if (group_state_ == kGroupIdle) Refresh(*t, dc);
}

void ZcNeutralController::OnEndTrack(ZvTracker* t, gdi_dc* dc) {
    if (!t) return;
    ZvTrackerManager* trackers = Trackers();
    ZvTracker* active = trackers ? trackers->GetActiveTracker() : nullptr;
    ZvTracker* acting = t;
    ZmObject* figure = t->GetFigure();
    if (group_state_ == kGroupTracking && group_tracker_) {
        // The group takes the tracker's place, at the drag's last point.
        if (active) {
            group_tracker_->SetConstrained(active->IsConstrained());
            group_tracker_->Track(active->GetTrackPoint().x, active->GetTrackPoint().y);
        }
        acting = group_tracker_.get();
        figure = group_;
    }
    if (group_state_ != kGroupApplied && figure) {
        const int mode = acting->GetMode();
        const bool ctrl = trackers && (trackers->DragFlags() & ZV_MK_CONTROL);
        // Erase what is shown, then the values of the end.
        Preview(*acting, figure, true, dc);
        acting->UpdateConstrained();
        if (mode == kZvTrackMove && ctrl && figure->CanCopy() && figure != group_) {
            // The copy lands where the preview was; the original stays. The
            // tracker manager took the undo step of the whole drag.
            ZmObject* clone = zm_factory().CloneObject(figure);
            if (clone) {
                neutral_controller_database()->AddObject(clone, 0);
                clone->Move(acting->GetOffset().x, acting->GetOffset().y);
                neutral_controller_selection()->Add(clone);
                neutral_controller_selection()->Remove(figure);
            }
        } else if (mode == kZvTrackMove) {
            figure->Move(acting->GetOffset().x, acting->GetOffset().y);
        } else if (mode >= kZvTrackRight && mode <= kZvTrackTopRight) {
            const gdi_point a = acting->GetHandleAnchor();
            figure->Scale(a.x, a.y, acting->GetScaleX(), acting->GetScaleY());
        } else if (mode == kZvTrackRotate) {
            const gdi_point c = acting->GetFigureCenter();
            const std::vector<std::vector<ZmObject*>> names = zc_find_vertex_names({figure});
            for (ZmObject* name : names[0])
                zc_turn_vertex_name(name, c, acting->GetAngle());
            figure->Rotate(c.x, c.y, acting->GetAngle());
        }
    }
    transforming_ = 0;
    if (group_state_ == kGroupTracking) {
        DropGroup();
        group_state_ = kGroupApplied;
    }
    dragging_handles_ = false;
}
