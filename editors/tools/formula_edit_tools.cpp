#include "editors/tools/formula_edit_tools.h"

#include "editors/tools/core/controller_table.h"

namespace {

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
        return new ZcEditNumericStringController(zc_figure_edit_variant(kZcEditFormulaTool));
    });
}
