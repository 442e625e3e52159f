/*
 * Keeps one tool current and passes commands to it, while the table owns the tools and the
 * selection lives beside them. A switch runs in a fixed order: receivers hear of the leaving tool,
 * it is deactivated, the new one is activated, and receivers hear of the change. Opening a figure
 * or selecting the first object maps its type to a tool code and ends in that same switch. The
 * figure model reaches the manager through a small services object installed by the constructor.
 */
#include "editors/tools/core/controller_manager.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_services.h"
#include "editors/tools/core/general_controller.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/core/window_port.h"

namespace {

// What the figure model asks of the tools, answered by the manager.
class manager_tool_services : public zm_tool_services {
  public:
    void reset() override { ZcControllerManager::GetInstance()->Reset(); }
    void clear_selection() override { ZcControllerManager::GetInstance()->GetSelection()->Clear(); }
    void select(ZmObject* object) override { ZcControllerManager::GetInstance()->GetSelection()->Add(object); }
    void select_only(ZmObject* object) override {
        ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(object);
    }
    void drop_hover_highlight() override { ZcGeneralController::ForgetHighlight(); }
    void wait_cursor(bool on) override { zc_window().wait_cursor(on); }
};

manager_tool_services g_tool_services;

constexpr int kStringType = 25;
constexpr int kNumericStringType = 26;
constexpr int kAxisType = 28;
constexpr int kFunctionGroupType = 31;

}  // namespace

ZcControllerManager::ZcControllerManager() : variant_(next_variant) {
    if (!IsControl()) {
        // The two plain tools of the figure editor's table.
        auto plain = [](int) -> ZcController* { return new ZcGeneralController; };
        table_.RegisterTool(103, plain);
        table_.RegisterTool(108, plain);
    }
    zm_set_tools(&g_tool_services);
}

// The current pointer is cleared before the table deletes the tools, so it never dangles while
// they are finalised. Unlike Finalize, this path neither deactivates the tool nor notifies
// receivers.
ZcControllerManager::~ZcControllerManager() {
    current_ = nullptr;
    table_.Clear();
    if (selection_registered_)
        if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->RemoveReceiver(&selection_);
    zm_set_tools(nullptr);
}

void ZcControllerManager::SetController(ZcController* tool) {
    receivers_.Notify<ZcControllerEventReceiver>([&](auto& r) { r.OnControllerLeaving(current_); });
    if (current_) {
        // Set before Deactivate, so the outgoing tool can ask what replaces it. With no current
        // tool the earlier value stays, which is why it is still null after the first switch.
        incoming_ = tool;
        current_->Deactivate();
    }
    current_ = tool;
    if (current_) current_->Activate();
    receivers_.Notify<ZcControllerEventReceiver>([&](auto& r) { r.OnControllerChanged(current_); });
}

void ZcControllerManager::SetNeutral() {
    SetController(table_.GetController(1));
}

void ZcControllerManager::Reset() {
    // The tool is switched first, so the old tool's Deactivate still finds the selection as it
    // was.
    SetNeutral();
    selection_.Clear();
}

void ZcControllerManager::Initialize() {
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) {
        db->AddReceiver(&selection_);
        selection_registered_ = true;
    }
    SetController(table_.GetController(1));
}

void ZcControllerManager::Finalize() {
    // The current tool must be deactivated before the table deletes it.
    SetController(nullptr);
    table_.Clear();
    if (selection_registered_)
        if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->RemoveReceiver(&selection_);
    // Keeps the destructor from removing the receiver a second time.
    selection_registered_ = false;
}

// The selection stays registered with the database, so the manager can go on with another document
// without a new Initialize.
void ZcControllerManager::ClearControllers() {
    SetController(nullptr);
    table_.Clear();
    selection_.Clear();
}

int ZcControllerManager::OnCommand(uint32_t id) {
    return current_ && current_->OnCommand(id) ? 1 : 0;
}

int ZcControllerManager::OnUpdateCmdUI(uint32_t id, ZcCmdUI* ui) {
    return current_ && current_->OnUpdateCommand(id, ui) ? 1 : 0;
}

int ZcControllerManager::EditorOfType(int type, ZmObject* figure) const {
    if (IsControl()) {
        if (type == kNumericStringType) return kZcControlEditNumericString;
        if (type == kZmOleTypeId) return kZcControlEditOleObject;
        return 0;
    }
    switch (type) {
        case kStringType: return 89;
        case kNumericStringType: return 85;
        case kZmOleTypeId: return 84;
        case kAxisType: {
            // The graph list for an axis holding a function group, else
            // the tool that adds one.
            // An axis owns its function groups.
            bool has_graphs = false;
            std::vector<arc_object*> owned;
            if (figure) figure->owned_objects(owned);
            // One owned object of the function group type is enough: an axis (28) holding a type
            // 31 object gives 96, an axis without one, or a null figure, gives 94.
            for (arc_object* o : owned)
                if (auto* g = dynamic_cast<ZmObject*>(o)) has_graphs = has_graphs || g->GetTypeId() == kFunctionGroupType;
            return has_graphs ? 96 : 94;
        }
        default: return 0;
    }
}

void ZcControllerManager::OpenFigure(int type, ZmObject* figure, gdi_point) {
    const int code = EditorOfType(type, figure);
    // A type without an editing tool leaves the current tool in place.
    if (!code) return;
    SetController(table_.GetController(code));
}

ZmGroup* ZcControllerManager::Drawing() const {
    if (drawing_) return drawing_;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    return db ? &db->Root() : nullptr;
}

void ZcControllerManager::SelectFirstObject() {
    selection_.Clear();
    ZmGroup* drawing = Drawing();
    // An empty drawing ends here with the selection cleared, the tool unchanged and the focus not
    // moved.
    if (!drawing || drawing->IsEmpty()) return;
    ZmObject* first = drawing->GetChildAt(0);
    // The object is selected before the switch, so the editing tool finds it in the selection when
    // it is activated.
    selection_.SelectOnly(first);
    if (const int code = EditorOfType(first->GetTypeId(), first)) SetController(table_.GetController(code));
    zc_window().focus_view();
}

// Receivers get both notices for the same tool, but the tool itself is neither deactivated nor
// activated, so its work in progress is not disturbed.
void ZcControllerManager::RenotifyController() {
    receivers_.Notify<ZcControllerEventReceiver>([&](auto& r) { r.OnControllerLeaving(current_); });
    receivers_.Notify<ZcControllerEventReceiver>([&](auto& r) { r.OnControllerChanged(current_); });
}

void ZcControllerManager::NotifyGuidanceChanged(ZcController* tool) {
    receivers_.Notify<ZcControllerEventReceiver>([&](auto& r) { r.OnGuidanceChanged(tool); });
}
