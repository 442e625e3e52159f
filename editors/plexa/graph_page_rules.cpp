#include "editors/plexa/graph_page_rules.h"

#include <algorithm>

#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"

namespace {

constexpr int32_t kWidths[] = {25, 50, 100, 150, 200};

}  // namespace

const std::vector<const char*>& graph_width_items() {
    static const std::vector<const char*> v = {"0.25 mm", "0.5 mm", "1.0 mm", "1.5 mm", "2.0 mm"};
    return v;
}

const std::vector<const char*>& graph_style_items() {
    static const std::vector<const char*> v = {"実線", "破線", "点線", "一点破線", "二点破線"};
    return v;
}

int graph_width_item(int32_t width) {
    for (int i = 0; i < 5; ++i)
        if (kWidths[i] == width) return i;
    return -1;
}

int32_t graph_item_width(int item) {
    return item >= 1 && item <= 4 ? kWidths[item] : 25;
}

int graph_style_item(int32_t style) {
    return style >= 1 && style <= 5 ? style - 1 : -1;
}

int32_t graph_item_style(int item) {
    return item >= 0 && item <= 4 ? item + 1 : 0;
}

graph_line_record graph_read_record(const ZmFunction& f) {
    return {f.showOutside,  f.insideColourChoice, f.outsideColourChoice, f.insideStyle,        f.outsideStyle,
            f.insideWidth,  f.outsideWidth,       int32_t(f.insideColour), int32_t(f.outsideColour)};
}

void graph_write_record(ZmFunction& f, const graph_line_record& r) {
    f.showOutside = r[0];
    f.insideColourChoice = r[1];
    f.outsideColourChoice = r[2];
    f.insideStyle = r[3];
    f.outsideStyle = r[4];
    f.insideWidth = r[5];
    f.outsideWidth = r[6];
    f.insideColour = gdi_color(r[7]);
    f.outsideColour = gdi_color(r[8]);
}

graph_line_record graph_record_of_controls(const graph_line_controls& c) {
    auto chosen = [](int i) { return i < 0 ? 0 : i; };
    return {c.outside_shown,
            c.inside_colour,
            c.outside_colour,
            chosen(c.inside_style),
            chosen(c.outside_style),
            chosen(c.inside_width),
            chosen(c.outside_width),
            int32_t(c.inside_colour_value),
            int32_t(c.outside_colour_value)};
}

void graph_controls_of_record(const graph_line_record& r, graph_line_controls& c) {
    c.outside_shown = r[0];
    c.inside_colour = r[1];
    c.outside_colour = r[2];
    c.inside_style = r[3];
    c.outside_style = r[4];
    c.inside_width = r[5];
    c.outside_width = r[6];
}

graph_line_enabling graph_enabling_of_kind(int kind) {
    graph_line_enabling e;
    if (kind == 3 || kind == 5) e.outside = false;
    if (kind == 7 || kind == 8) e.inside_style = false;
    return e;
}

graph_list_buttons graph_list_buttons_for(size_t graphs, int selected_kind) {
    graph_list_buttons b;
    if (graphs == 0 || selected_kind == 0) return b;
    b.change = b.remove = b.properties = true;
    const bool point = selected_kind == 9;
    b.formula = !point;
    b.coordinates = b.point_name = point;
    return b;
}

void graph_list_row_extent(ZmFunctionGroup& g, const std::function<gdi_size(const std::string&)>& measure,
                           gdi_size& extent) {
    ZmFunctionNumericString* s = g.GetNumericString(g.kind);
    if (!s) return;
    const gdi_rect r = s->BoundingRect();
    int32_t w = r.right, h = r.bottom;
    if (g.kind == 2 && measure) w += measure(kGraphInverseSuffix).cx;
    if (g.kind == 3) {
        std::vector<ZmObject*> members = g.GetMembers();
        if (auto* y = members.size() > 7 ? dynamic_cast<ZmFunctionNumericString*>(members[7]) : nullptr) {
            const gdi_rect r2 = y->BoundingRect();
            w += r2.right + 100;
            h = std::max(h, r2.bottom);
        }
    }
    extent.cx = std::max(extent.cx, w);
    extent.cy = std::max(extent.cy, h);
}
