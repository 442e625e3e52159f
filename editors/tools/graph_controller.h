// The bases of the function-graph tools. ZcGraphController is the base of
// the tools that work on the axis selected when they start and on its
// function groups (add, delete, list, point, and the graph-line editing
// tool): it registers the view, mouse and step receivers while current,
// switches back to the selection tool on its own command, and empties the
// selection when the teacher leaves for a tool that is neither a graph tool
// nor a formula editing tool. ZcEditGraphController is the base of the
// coordinate-axis tool and of the edit-axes tool: it owns the axis settings
// record that the axis page edits and the axis tool draws new axes with.
//
// The graph dialog is a window: the program installs the function that runs
// it (zc_set_graph_dialog_runner); without one the dialog answers Cancel.
#pragma once

#include <functional>

#include "editors/figure/graphs/axis.h"
#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/general_controller.h"
#include "editors/tools/draw_controller.h"

class ZmFunctionGroup;

// Runs the function-graph dialog modally for a group (the retry flag set
// when the last input could not be drawn); 1 for OK, 2 for Cancel.
using zc_graph_dialog_runner = std::function<int(ZmFunctionGroup* group, int retry)>;
void zc_set_graph_dialog_runner(zc_graph_dialog_runner runner);
// Runs the installed dialog; 2 (Cancel) when none is installed.
int zc_run_graph_dialog(ZmFunctionGroup* group, int retry);

// The tool codes of the graph tools.
enum : int {
    kZcGraphAxisTool = 91,
    kZcEditGraphAxisTool = 92,
    kZcEditGraphLineTool = 93,
    kZcGraphAddTool = 94,
    kZcGraphDeleteTool = 95,
    kZcGraphListTool = 96,
    kZcGraphPointTool = 97,
};

// The axis held by a tool: the first selected figure when it is an axis.
ZmAxis* zc_selected_axis();
// A graph tool's own command: choosing it again goes back to the selection
// tool (1 when it was the command), and it shows enabled and checked.
int zc_own_command(uint32_t id, uint32_t own);
int zc_own_command_state(uint32_t id, uint32_t own, ZcCmdUI* ui);
// Hooks a tool to the views' view, mouse and guidance-step events, or
// unhooks it; hooked tells whether it is, so each happens once.
void zc_hook_views(ZvViewEventReceiver* view, ZvMouseEventReceiver* mouse, ZvGuidanceStepDlgEventReceiver* steps,
                   bool& hooked, bool on);
template <class Tool>
void zc_hook_views(Tool* tool, bool& hooked, bool on) {
    zc_hook_views(tool, tool, tool, hooked, on);
}

class ZcGraphController : public ZcGeneralController,
                          public ZvViewEventReceiver,
                          public ZvMouseEventReceiver,
                          public ZcDrawGuidanceAttribute,
                          public ZvGuidanceStepDlgEventReceiver {
  public:
    ZcGraphController();
    // Only while an axis is the first selected figure.
    int IsAvailable() override;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    int CurrentGuidanceStep() override { return CurrentStep(); }
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;

    ZmAxis* Axis() const { return axis_; }
    // The second pointer: the axis found after the dialog (add), the
    // highlighted graph (list), the group under edit (graph-line editing).
    ZmObject* Target() const { return target_; }
    void SetTarget(ZmObject* target) { target_ = target; }
    uint32_t CommandId() const { return command_; }

  protected:
    // The command, guidance string and step of the tool, and the axis.
    void Begin(uint32_t command, int guidance);
    uint32_t command_ = 0;
    ZmAxis* axis_ = nullptr;
    ZmObject* target_ = nullptr;
    bool registered_ = false;
};

class ZcEditGraphController : public ZcGeneralController,
                              public ZvViewEventReceiver,
                              public ZvMouseEventReceiver,
                              public ZcDrawGuidanceAttribute,
                              public ZvGuidanceStepDlgEventReceiver {
  public:
    static constexpr int kGuidance = 32959;
    ZcEditGraphController();
    void Activate() override;
    void Deactivate() override;
    int CurrentGuidanceStep() override { return CurrentStep(); }

    // The settings the axis page shows and the axis tool draws with.
    ZmAxisRange& Range() { return range_; }

  protected:
    ZmAxisRange range_;
    bool registered_ = false;
};

// The axis settings of a new axis tool: -5 to 5 both ways, 5 mm a unit,
// grid steps 1, tick steps 5, arrows and the axis letters on.
ZmAxisRange zc_default_axis_range();
