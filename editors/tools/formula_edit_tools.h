// The figure editor's formula editing tools: the formula figure's tool
// (85), current after 数式作成 or a double click on a formula, which edits
// the figure's own formula on the drawing; and the function formula tool
// (90), current while the graph dialog is open, which edits the formula
// box the teacher clicked in the dialog. Both are the formula editing
// engine's tools in the figure editor's variant; their settings live in
// section "Settings" of the figure editor's profile.
#pragma once

#include <filesystem>

#include "editors/formula/input/function_controller.h"

class ZcControllerTable;

enum : int {
    kZcEditFormulaTool = 85,
    kZcEditFunctionTool = 90,
};

// The profile the tools read and write ("Plexa.ini"); set by the program
// before the tools are first made. Empty: the settings stay in memory.
void zc_set_formula_tools_profile(std::filesystem::path profile);
const std::filesystem::path& zc_formula_tools_profile();

// The figure editor's variant of a formula tool of a code.
zc_edit_variant zc_figure_edit_variant(int tool_code);

void zc_register_formula_edit_tool(ZcControllerTable& table);
void zc_register_function_edit_tool(ZcControllerTable& table);
