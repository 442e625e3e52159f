#include "editors/tools/neutral_controller.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/core/window_port.h"

namespace {

enum : uint32_t { kVkShift = 16, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40 };
constexpr int kAxisType = 28;
constexpr uint32_t kModeScience = 32977;
// The editing commands the selection tool binds, in this order.
constexpr uint32_t kEditCommands[] = {32853, 32854, 32855, 32856, 32798, 32799, 32804, 32806, 32807, 32808,
                                      32809, 32802, 32803, 32800, 32994, 32995, 32973, 32974, 57856, 32849};

ZmObjectDatabase* database() {
    return ZmModelManager::GetObjectDatabase();
}

ZcSelection* selection() {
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
        views->AddKeyReceiver(this);
        registered_ = true;
    }
}

void ZcNeutralController::Deactivate() {
    if (!registered_) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->RemoveMouseReceiver(this);
    views->RemoveViewReceiver(this);
    views->RemoveKeyReceiver(this);
    registered_ = false;
    boxing_ = false;
}

// ---- the edit operations ----

int ZcNeutralController::CanUndo() {
    return database()->CanUndo();
}

int ZcNeutralController::CanDelete() {
    return selection()->GetCount() > 0 ? 1 : 0;
}

int ZcNeutralController::CanOpen() {
    return CanDelete();
}

int ZcNeutralController::CanSelectAll() {
    return database()->Root().GetChildCount() > 0 ? 1 : 0;
}

int ZcNeutralController::CanSwitchMode() {
    const int mode = zc_window().application_mode();
    return mode == 1 || mode == 2 ? 1 : 0;
}

int ZcNeutralController::CollectForCopy(std::vector<ZmObject*>& list) {
    std::vector<std::pair<int, ZmObject*>> ordered;
    for (ZmObject* o : selection()->GetFigures())
        ordered.push_back({database()->IndexOf(o), o});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, o] : ordered)
        list.push_back(o);
    return 1;
}

int ZcNeutralController::InsertPasted(std::vector<ZmObject*>& list) {
    if (list.empty() || !list.front()) return 0;
    ZmObjectDatabase* db = database();
    db->SaveUndoSnapshot();
    selection()->Clear();
    for (ZmObject* o : list) {
        if (!o) continue;
        db->AddObject(o, 0);
        o->Move(kPasteOffset, kPasteOffset);
        selection()->Add(o);
    }
    return 1;
}

int ZcNeutralController::Undo() {
    selection()->Clear();
    return database()->Undo() ? 1 : 0;
}

int ZcNeutralController::Delete() {
    std::vector<ZmObject*> doomed = selection()->GetFigures();
    for (ZmObject* o : selection()->GetFigures())
        if (!o->CollectReferenced(doomed)) return 0;
    // A figure may be selected and depend on another selected one: each
    // goes once.
    std::vector<ZmObject*> once;
    for (ZmObject* o : doomed)
        if (o && std::find(once.begin(), once.end(), o) == once.end()) once.push_back(o);
    selection()->Clear();
    ZcControllerManager::GetInstance()->SetNeutral();
    ZmObjectDatabase* db = database();
    bool first = true;
    for (ZmObject* o : once) {
        if (!db->Contains(o)) continue;
        db->RemoveObject(o, first ? 1 : 0);
        first = false;
    }
    return 1;
}

int ZcNeutralController::Open() {
    ZmObject* first = selection()->GetFirst();
    if (!first) return 0;
    ZcControllerManager::GetInstance()->OpenFigure(first->GetTypeId(), first, {});
    return 1;
}

int ZcNeutralController::SelectAll() {
    selection()->Clear();
    std::vector<ZmObject*> objects;
    database()->GetObjects(objects);
    for (ZmObject* o : objects) {
        o->Update();
        selection()->Add(o);
    }
    return 1;
}

int ZcNeutralController::SwitchMode(uint32_t command) {
    zc_window().set_application_mode(command == kModeScience ? 2 : 1);
    return 1;
}

// ---- the mouse and keys ----

void ZcNeutralController::OnLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc*) {
    const gdi_point p = ZvViewManager::GetInstance()->GetLastRawPoint();
    (void)x;
    (void)y;
    ZmObject* hit = database()->FindObjectAt(p.x, p.y);
    if (hit && hit->GetTypeId() == kAxisType) return;
    if (!(flags & ZV_MK_SHIFT)) {
        if (!hit) selection()->Clear();
        else if (!selection()->Contains(hit)) selection()->SelectOnly(hit);
    } else if (hit) {
        if (selection()->Contains(hit)) selection()->Remove(hit);
        else selection()->Add(hit);
    }
}

void ZcNeutralController::OnLButtonDblClk(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZmObject* hit = database()->FindObjectAt(x, y);
    if (!hit || dynamic_cast<ZmGroup*>(hit)) return;
    if (ZmObject* figure = database()->FindFigureAt(x, y)) {
        selection()->SelectOnly(figure);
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
    box_ = {x, y, x, y};
    boxing_ = true;
    BoxXor(dc);
}

void ZcNeutralController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!boxing_) return;
    BoxXor(dc);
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
    database()->GetObjects(objects);
    for (ZmObject* o : objects)
        if (o->IsInsideRect(r) == 1) selection()->Add(o);
}

void ZcNeutralController::OnKeyDown(uint32_t key, uint32_t, uint32_t, gdi_dc*) {
    int32_t dx = 0, dy = 0;
    const int32_t step = (arrow_repeats_ / 3) * 20 + 20;
    switch (key) {
        case kVkLeft: dx = -step; break;
        case kVkUp: dy = -step; break;
        case kVkRight: dx = step; break;
        case kVkDown: dy = step; break;
        default: return;
    }
    for (ZmObject* o : selection()->GetFigures())
        o->Move(dx, dy);
    ++arrow_repeats_;
}

void ZcNeutralController::OnKeyUp(uint32_t key, uint32_t, uint32_t, gdi_dc*) {
    (void)key;
    arrow_repeats_ = 0;
}

void ZcNeutralController::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::arrow);
}
