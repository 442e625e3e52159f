#include "main/app/ui/formula_wiring.h"

#include <QEvent>
#include <QWidget>
#include <memory>

#include "main/app/command_ids.h"
#include "main/app/settings_message_ui.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/insert_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/commands/edit_commands.h"
#include "main/commands/object_edit.h"
#include "main/view/ui/dummy_view.h"

namespace {

class move_or_resize_watch : public QObject {
  public:
    move_or_resize_watch(QWidget& window, formula_edit_hooks hooks) : QObject(&window), hooks_(std::move(hooks)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (watched == parent() && (t == QEvent::Move || t == QEvent::Resize) && hooks_.state &&
            hooks_.end_with_saving && hooks_.state() != 0)
            hooks_.end_with_saving();
        return false;
    }

  private:
    formula_edit_hooks hooks_;
};

}  // namespace

void EndFormulaEditOnMoveOrResize(QWidget& window, const formula_edit_hooks& hooks) {
    new move_or_resize_watch(window, hooks);
}

void AttachFormulaHost(CMainFrame& frame) {
    DummyView& v = *frame.view();
    // Every main-window command ends an open edit with saving first; an
    // edit of a new formula not placed yet holds them off.
    frame.formula_edit.state = [&v] {
        if (!v.formula_editing()) return 0;
        return v.formula_edit_state().replace ? 1 : 2;
    };
    frame.formula_edit.end_with_saving = [&v] { v.EndFormulaEdit(); };
    EndFormulaEditOnMoveOrResize(frame, frame.formula_edit);
    // A formula that no longer fits and that the teacher chose not to edit
    // again goes as the selected object.
    edit_wiring& edit = frame.edit();
    v.delete_formula = [&edit](int32_t at) {
        edit.flags().selected_object = at;
        edit.commands().DeleteSelectedObject();
    };
    // A saved edit wrote the part's picture: the worksheet's object element
    // takes its size (one undo step), or the teacher is asked whether to
    // edit a formula that no longer fits again. The host edits again while
    // the flag it gets back is 0.
    v.formula_edit_begins = [&edit](const std::filesystem::path& part) { edit.commands().KeepPartFiles(part); };
    auto objects = std::make_shared<ObjectEditState>();
    v.reimport_formula = [&frame, objects](const formula_reimport_request& r) -> int32_t {
        const object_edit_env env = MainWindowObjectEditEnv(frame, *objects);
        objects->replaceExisting = r.replace;
        objects->fits = 1;
        ReimportEditedObject(env, r.picture, r.part_name, r.part_file, r.kind, r.replace);
        return objects->fits;
    };
    frame.commands().add(
        CMD_EDIT_FORMULA, ROUTE_VIEW, [&v](int) { v.EditFormulaAtCaret(); },
        [&v](int, command_state& s) { s.enabled = v.m_bEditEnabled != 0 && v.HasFormulaControl(); }, "DummyView");
}
