#include "main/app/ui/figure_wiring.h"

#include <memory>

#include "main/app/command_ids.h"
#include "main/app/insert_commands.h"
#include "main/app/settings_message_ui.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/insert_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/commands/edit_commands.h"
#include "main/commands/object_edit.h"
#include "main/compose/page_style.h"
#include "main/view/figure_launch.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/ui/math_dialog.h"

std::function<int(const FigureEditJob&)> FigureEditorRunner(CMainFrame& frame) {
    return [&frame](const FigureEditJob& job) -> int {
        figure_launch_env env;
        env.program_folder = frame.session().program_folder;
        const int32_t school = frame.session().settings.SetMode;
        env.school = school == 1 || school == 2 || school == 3 ? school : 1;
        // The width the figure may take at the caret: its frame's, else the
        // page's text width.
        int32_t text_width = 0;
        if (DummyView* v = frame.view()) {
            page_style ps;
            std::string msg;
            const fcmini_ctx& segs = v->context();
            if (read_page_style(ps, frame.edit().commands().env().style, segs, segs.doc_mode == 1 ? 1 : 2, msg) == 0)
                text_width = ps.width - ps.margin_left - ps.margin_right;
            env.area_width = GetFigureAreaWidth(segs, text_width);
        }
        const settings_ui ui = program_settings_ui();
        env.show = [ui](int number) { ui.show(number); };
        env.wait = [&frame](child_process& editor, int& exit_code) {
            MathDialog wait(&frame, editor);
            const bool waited = wait.Run(exit_code);
            // The window was disabled while the editor ran, which took the
            // keyboard off the view: the teacher types on where the figure
            // went, not into the next widget that takes keys (the zoom slider).
            if (DummyView* v = frame.view()) v->setFocus(Qt::OtherFocusReason);
            return waited;
        };
        return LaunchFigureEditor(env, job.GetPartPath());
    };
}

void RegisterFigureCommands(CMainFrame& frame) {
    auto objects = std::make_shared<ObjectEditState>();
    const auto start = [&frame, objects](int) {
        if (DummyView::busy || !frame.view()) return;
        const object_edit_env env = MainWindowObjectEditEnv(frame, *objects);
        StartNewFigure(env, FigureEditorRunner(frame));
    };
    const command_updater rule = [&frame](int id, command_state& s) {
        UpdateInsertCommand(frame, id, FormulaEditState, s);
    };
    for (int id : {int(CMD_START_FIGURE_EDITOR), int(CMD_BAR_FIGURE)})
        frame.commands().add(id, ROUTE_FRAME, start, rule);
    // The figure the mouse chose, run through the editor again and taken
    // back; it runs also while the view rebuilds, as the other object edit
    // command of the context menus does.
    const auto open_chosen = [&frame, objects] {
        if (!frame.view()) return;
        const object_edit_env env = MainWindowObjectEditEnv(frame, *objects);
        // The editor may change the picture and not its size: the worksheet
        // text is then the same and no page recomposes, so the pages are
        // drawn again from the pictures the editor left.
        if (OpenFigureInEditor(env, FigureEditorRunner(frame)) == 1)
            if (DummyView* v = frame.view()) v->RebuildPageBitmaps();
    };
    // A double click on a figure part opens it as the context menu's item
    // does: the part under the pointer is the chosen object.
    if (DummyView* v = frame.view())
        v->open_part = [&frame, open_chosen](int kind, int index, const CaretInfo&) {
            if (kind != FSEG_FIGURE) return;
            frame.edit().flags().selected_object = index;
            open_chosen();
        };
    frame.commands().add(
        CMD_OPEN_IN_FIGURE_EDITOR, ROUTE_FRAME, [open_chosen](int) { open_chosen(); },
        [&frame](int, command_state& s) {
            DummyView* v = frame.view();
            s.enabled = v && OpenInFigureEditorEnabled(v->context(), frame.edit().flags().selected_object);
        });
}
