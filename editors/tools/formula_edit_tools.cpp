/*
 * Builds the formula figure's editing tool and the variant record that both formula tools are
 * constructed with. Registration hands the table a factory, and the profile path is copied when
 * that factory runs, so the path has to be set before a tool is made.
 */
#include "editors/tools/formula_edit_tools.h"

#include "editors/tools/core/controller_table.h"
#include "editors/tools/draw_controller.h"

namespace {

// The formula figure's tool with its one step of guidance (数式作成).
class zc_formula_edit_tool : public ZcEditNumericStringController, public ZcDrawGuidanceAttribute {
  public:
    zc_formula_edit_tool() : ZcEditNumericStringController(zc_figure_edit_variant(kZcEditFormulaTool)) {
        owner = this;
        tool_name_id = 32825;
        guidance_id = 32967;
        declared_steps = 1;
    }
    int CurrentGuidanceStep() override { return CurrentStep(); }
    // The step is set after the base has been activated; Deactivate puts it back to 0, so no step
    // is current between edits.
    void Activate() override {
        ZcEditNumericStringController::Activate();
        SetStep(1);
    }
    void Deactivate() override {
        ZcEditNumericStringController::Deactivate();
        SetStep(0);
    }
};

std::filesystem::path& profile() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

void zc_set_formula_tools_profile(std::filesystem::path p) {
    profile() = std::move(p);
}

const std::filesystem::path& zc_formula_tools_profile() {
    return profile();
}

zc_edit_variant zc_figure_edit_variant(int tool_code) {
    zc_edit_variant v;
    v.figure_editor = true;
    v.tool_code = tool_code;
    v.profile = profile();
    v.function_code_base = 3500;
    return v;
}

void zc_register_formula_edit_tool(ZcControllerTable& table) {
    table.RegisterTool(kZcEditFormulaTool, [](int) -> ZcController* {
        return new zc_formula_edit_tool;
    });
}
