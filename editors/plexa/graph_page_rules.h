// The rules of the graph pages of the property bar: the graph page's nine
// display words and which of its controls a kind of graph can change, the
// graph list page's buttons and the size of its rows, and the line lists
// shared by the graph, point and back-line pages (widths 0.25 mm to 2.0 mm,
// the five line styles).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

class ZmFunction;
class ZmFunctionGroup;

// The items of the line lists.
const std::vector<const char*>& graph_width_items();
const std::vector<const char*>& graph_style_items();
// A width (0.01 mm) as its item (25, 50, 100, 150, 200 give 0 to 4;
// others none, -1), and an item as its width (none or 0 gives 25).
int graph_width_item(int32_t width);
int32_t graph_item_width(int item);
// A line style (1 to 5) as its item, and back (none gives 0).
int graph_style_item(int32_t style);
int32_t graph_item_style(int item);

// The graph page's controls as plain values: 2560 (outside shown), the
// colour lists 1002 and 1004 (positions and colours), the style lists 1006
// and 1008 and the width lists 1003 and 1009 (positions, -1 none).
struct graph_line_controls {
    int outside_shown = 0;
    int inside_colour = 0, outside_colour = 0;
    gdi_color inside_colour_value = 0, outside_colour_value = 0;
    int inside_style = 0, outside_style = 0;
    int inside_width = 0, outside_width = 0;
};
// The nine words of a graph: outside shown, the colour positions, the
// style positions, the width positions, the colours.
using graph_line_record = std::array<int32_t, 9>;
graph_line_record graph_read_record(const ZmFunction& f);
void graph_write_record(ZmFunction& f, const graph_line_record& r);
// The record the controls give (nothing chosen reads 0) and the controls
// showing words 0 to 6 of a record.
graph_line_record graph_record_of_controls(const graph_line_controls& c);
void graph_controls_of_record(const graph_line_record& r, graph_line_controls& c);

// Which controls a kind lets the teacher change.
struct graph_line_enabling {
    bool outside = true;       // 2560, 1004, 1008, 1009
    bool inside_style = true;  // 1006
};
graph_line_enabling graph_enabling_of_kind(int kind);

// The graph list page's buttons: 変更, 削除, ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨ, 式を表示, 座標を表示,
// 点の名称を表示 (追加 and 座標書式 are always on).
struct graph_list_buttons {
    bool change = false, remove = false, properties = false;
    bool formula = false, coordinates = false, point_name = false;
};
// The buttons for the axis's graph count and the selected group's kind
// (0 without a selection).
graph_list_buttons graph_list_buttons_for(size_t graphs, int selected_kind);

// The extent of a row of the graph list page for a group (0.01 mm): its
// formula's bounding rectangle's right and bottom edges, an inverse widened
// by the text "の逆関数" (measured by the caller's function), a parametric
// curve by its second formula and 100. Grows the running maximum.
void graph_list_row_extent(ZmFunctionGroup& g, const std::function<gdi_size(const std::string&)>& measure,
                           gdi_size& extent);
// The text after an inverse function's formula.
inline constexpr const char* kGraphInverseSuffix = "の逆関数";
