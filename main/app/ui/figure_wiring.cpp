#include "main/app/ui/figure_wiring.h"

#include <QPointer>
#include <QTimer>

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

namespace {

// The figure roads of one main window: the object edit loop's state, and
// whether a road is asked for or running. Every road runs after the event
// that asked for it has returned (the menu closed, the click done): its
// wait for the editor runs the window's events, in which the menu or
// button it came from may go.
class figure_roads : public QObject {
  public:
    explicit figure_roads(CMainFrame& frame) : QObject(&frame) { setObjectName("figure-roads"); }

    // Runs the road after the current event; a road asked for while another
    // is due or running is dropped (the window waits for the first).
    void post(std::function<void()> road) {
        if (queued_ || running_) return;
        queued_ = true;
        QTimer::singleShot(0, this, [this, road = std::move(road)] {
            queued_ = false;
            running_ = true;
            const QPointer<figure_roads> self(this);
            road();
            if (self) running_ = false;
        });
    }
    bool pending() const { return queued_ || running_; }

    ObjectEditState objects;

  private:
    bool queued_ = false, running_ = false;
};

figure_roads& roads_of(CMainFrame& frame) {
    if (auto* r = frame.findChild<figure_roads*>("figure-roads", Qt::FindDirectChildrenOnly)) return *r;
    return *new figure_roads(frame);
}

}  // namespace

std::function<int(const FigureEditJob&)> FigureEditorRunner(CMainFrame& frame) {
    const QPointer<CMainFrame> alive(&frame);
    return [alive](const FigureEditJob& job) -> int {
        if (!alive) return -1;
        CMainFrame& frame = *alive;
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
        env.wait = [alive](child_process& editor, int& exit_code) {
            if (!alive) return false;
            MathDialog wait(alive, editor);
            const bool waited = wait.Run(exit_code);
            if (!alive) return false;
            // The window was disabled while the editor ran, which took the
            // keyboard off the view: the teacher types on where the figure
            // went, not into the next widget that takes keys (the zoom slider).
            if (DummyView* v = alive->view()) v->setFocus(Qt::OtherFocusReason);
            return waited;
        };
        return LaunchFigureEditor(env, job.GetPartPath());
    };
}

bool FigureEditPending(CMainFrame& frame) {
    return roads_of(frame).pending();
}

void RegisterFigureCommands(CMainFrame& frame) {
    figure_roads& roads = roads_of(frame);
    const QPointer<CMainFrame> alive(&frame);
    const auto start = [alive, &roads](int) {
        if (DummyView::busy || !alive || !alive->view()) return;
        roads.post([alive, &roads] {
            if (DummyView::busy || !alive || !alive->view()) return;
            const object_edit_env env = MainWindowObjectEditEnv(*alive, roads.objects);
            StartNewFigure(env, FigureEditorRunner(*alive));
        });
    };
    const command_updater rule = [&frame](int id, command_state& s) {
        UpdateInsertCommand(frame, id, FormulaEditState, s);
    };
    for (int id : {int(CMD_START_FIGURE_EDITOR), int(CMD_BAR_FIGURE)})
        frame.commands().add(id, ROUTE_FRAME, start, rule);
    // The figure the mouse chose (the segment the right click or the double
    // click found), run through the editor again and taken back; it runs
    // also while the view rebuilds, as the other object edit command of the
    // context menus does.
    const auto open_chosen = [alive, &roads](int chosen) {
        roads.post([alive, &roads, chosen] {
            if (!alive || !alive->view()) return;
            if (chosen >= 0) alive->edit().flags().selected_object = chosen;
            const object_edit_env env = MainWindowObjectEditEnv(*alive, roads.objects);
            // The editor may change the picture and not its size: the
            // worksheet text is then the same and no page recomposes, so the
            // pages are drawn again from the pictures the editor left.
            const int taken = OpenFigureInEditor(env, FigureEditorRunner(*alive));
            if (taken == 1 && alive)
                if (DummyView* v = alive->view()) v->RebuildPageBitmaps();
        });
    };
    // A double click on a figure part opens it as the context menu's item
    // does: the part under the pointer is the chosen object.
    if (DummyView* v = frame.view())
        v->open_part = [open_chosen](int kind, int index, const CaretInfo&) {
            if (kind == FSEG_FIGURE) open_chosen(index);
        };
    frame.commands().add(
        CMD_OPEN_IN_FIGURE_EDITOR, ROUTE_FRAME, [open_chosen](int) { open_chosen(-1); },
        [&frame](int, command_state& s) {
            DummyView* v = frame.view();
            s.enabled = v && OpenInFigureEditorEnabled(v->context(), frame.edit().flags().selected_object);
        });
}
