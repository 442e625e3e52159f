// The built-in shortcut tables, generated at build time from
// resources/editors/shortcut_keys.tsv: the reserved combinations, the
// formula editor's 250 commands and the figure editor's 130.
#pragma once

#include <cstdint>
#include <span>

struct zs_shortcut_row {
    int command;
    const char* name;  // UTF-8
    int key;
    int shift, alt, ctrl;
    int category;  // 0 every school type, 1 high school and science, 2 junior high
};

std::span<const zs_shortcut_row> zs_reserved_shortcuts();
std::span<const zs_shortcut_row> zs_formula_shortcuts();
std::span<const zs_shortcut_row> zs_figure_shortcuts();
