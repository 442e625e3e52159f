// The rules of the fill and line page: the widths and styles of its lists,
// and what the page shows for a selection of figures: which fill colour
// entries exist, which colour, width, style and pattern are selected and
// which boxes can be used. A value is chosen in the lists; the page writes
// it to every selected figure and makes it the default of new figures.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdi/gdi_types.h"

class ZmFigureAttribute;
class ZmGroup;

inline constexpr gdi_color kZvTransparent = 0xFF000000u;
inline constexpr int kZvFirstPattern = 557;
inline constexpr int kZvPatternCount = 17;

// The width list's index of a width (0.01 mm): 25, 50, 100, 150, 200 are
// 0 to 4; any other width -1 (no selection).
int zv_line_width_index(int32_t width);
// The width an index writes: 1 → 50, 2 → 100, 3 → 150, 4 → 200, any other → 25.
int32_t zv_line_width_of_index(int index);
// Styles 1 to 5 are indices 0 to 4; any other -1. An index writes its style, -1 writes 0.
int zv_line_style_index(int style);
int zv_line_style_of_index(int index);

// What the page shows for a selection.
struct zv_figure_page_state {
    bool shown = false;
    bool transparent_fill = false;       // the fill list offers "透明色"
    std::optional<gdi_color> fill;       // the shared fill colour
    std::optional<gdi_color> line;       // the shared line colour
    int width_index = -1;
    int style_index = -1;
    int32_t pattern = 0;                 // the first selected figure's
    bool fill_enabled = false, line_enabled = false, width_enabled = false, style_enabled = false;
    bool pattern_enabled = false;
};
// Hidden for an empty selection and for one whose figures (groups
// flattened) do not all carry the attributes.
zv_figure_page_state zv_figure_page_state_of(ZmGroup* selection);
