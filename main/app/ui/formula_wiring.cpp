#include "main/app/ui/formula_wiring.h"

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/commands/edit_commands.h"
#include "main/view/ui/dummy_view.h"

void AttachFormulaHost(CMainFrame& frame) {
    DummyView& v = *frame.view();
    // Every main-window command ends an open edit with saving first; an
    // edit of a new formula not placed yet holds them off.
    frame.formula_edit.state = [&v] {
        if (!v.formula_editing()) return 0;
        return v.formula_edit_state().replace ? 1 : 2;
    };
    frame.formula_edit.end_with_saving = [&v] { v.EndFormulaEdit(); };
    // A formula that no longer fits and that the teacher chose not to edit
    // again goes as the selected object.
    edit_wiring& edit = frame.edit();
    v.delete_formula = [&edit](int32_t at) {
        edit.flags().selected_object = at;
        edit.commands().DeleteSelectedObject();
    };
    frame.commands().add(
        CMD_EDIT_FORMULA, ROUTE_VIEW, [&v](int) { v.EditFormulaAtCaret(); },
        [&v](int, command_state& s) { s.enabled = v.m_bEditEnabled != 0 && v.HasFormulaControl(); }, "DummyView");
}
