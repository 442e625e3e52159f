// The table segment of a composed table and the rules of its cells.
#include <algorithm>
#include <cstdlib>

#include "main/compose/markup_helpers.h"
#include "main/compose/segment_build.h"

namespace {

int32_t int_attr(const xml_element* e, std::string_view name, int32_t fallback) {
    const std::string* v = find_attribute(e, name);
    return v ? text_int(*v) : fallback;
}

const xml_element* child_named(const xml_element* e, std::string_view name) {
    for (const xml_element* c = e ? e->first_child : nullptr; c; c = c->next_sibling)
        if (c->name == name) return c;
    return nullptr;
}

// The number of row elements of the table's body.
int count_table_row_elements(const xml_element* table) {
    int n = 0;
    const xml_element* body = child_named(child_named(table, "tgroup"), "tbody");
    for (const xml_element* c = body ? body->first_child : nullptr; c; c = c->next_sibling)
        if (c->name == "row") ++n;
    return n;
}

// The columns the first row's entries take.
int count_row_columns(const xml_element* table) {
    const xml_element* body = child_named(child_named(table, "tgroup"), "tbody");
    const xml_element* row = child_named(body, "row");
    int64_t n = 0;
    for (const xml_element* e = row ? row->first_child : nullptr; e; e = e->next_sibling) {
        if (e->name != "entry") continue;
        const int32_t st = int_attr(e, "namest", 0), en = int_attr(e, "nameend", 0);
        n += st > 0 && st < en ? int64_t(en) - st + 1 : 1;
    }
    // Spans of any size count, up to what the count can hold.
    return int(std::min<int64_t>(n, INT32_MAX));
}

// The four sides of a cell from its entry and the table's defaults, the
// diagonals its content asked for, and the border styles the entry names.
void cell_rules(fseg& cell, const xml_element* entry, int32_t colsep, int32_t rowsep, int black) {
    auto side = [&](std::string_view name, int32_t fallback, int32_t& rule, int32_t& colour) {
        const int32_t on = int_attr(entry, name, fallback) != 0 ? 1 : 0;
        rule = on;
        colour = on ? black : -1;
    };
    fseg_cell& c = cell.cell;
    side("colsep-l", colsep, c.left_rule, c.left_colour);
    side("colsep", colsep, c.right_rule, c.right_colour);
    side("rowsep-t", rowsep, c.top_rule, c.top_colour);
    side("rowsep", rowsep, c.bottom_rule, c.bottom_colour);
    const int32_t d1 = c.diag1_rule, d2 = c.diag2_rule;
    c.diag1_rule = c.diag2_rule = 0;
    c.diag1_colour = c.diag2_colour = -1;
    if (d1 == 1 || d1 == 3 || d2 == 3) {
        c.diag1_rule = 1;
        c.diag1_colour = black;
    }
    if (d2 == 2 || d1 == 3 || d2 == 3) {
        c.diag2_rule = 1;
        c.diag2_colour = black;
    }
    if (const std::string* frame = find_attribute(entry, "frame")) {
        int32_t* slots[6] = {&c.top_rule,  &c.right_rule, &c.bottom_rule,
                             &c.left_rule, &c.diag1_rule, &c.diag2_rule};
        std::string_view v = *frame;
        std::size_t pos = 0;
        for (int i = 0; i < 6; ++i) {
            std::size_t comma = v.find(',', pos);
            std::string_view name = v.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
            // A side that is ruled takes the frame's style; "none" (code 0)
            // opens it, as the answer sheet's open cells ask.
            if (*slots[i] != 0) *slots[i] = border_code(name);
            if (comma == std::string_view::npos) break;
            pos = comma + 1;
        }
    }
}

}  // namespace

int build_table_segment(seg_cursor& cursor, compose_state& state, int32_t x, int32_t y, int32_t width,
                        int32_t height, const char_rec& table, int capacity, std::string& msg) {
    if (!cursor.segs) {
        msg = "Final segments address nothing(9)";
        return -1;
    }
    const int black = register_key(state, black_colour_key());
    if (black < 0) {
        msg = "Too many color value instances";
        return -1;
    }
    fseg* s = fseg_slot(*cursor.segs, cursor.index, capacity);
    if (!s) {
        msg = "Final segments capacity over(3)";
        return -1;
    }
    const int self = cursor.index++;
    init_fseg(s, FSEG_TABLE, x, y, width, height, 0);
    const xml_element* e = table.node;
    fseg_table& t = s->table;
    t.first_cell = table.block_seg > 0 ? table.block_seg : -1;
    const std::string* frame = find_attribute(e, "frame");
    const int32_t outer = frame && *frame == "all" ? 1 : 0;
    t.top_rule = t.right_rule = t.bottom_rule = t.left_rule = outer;
    t.top_colour = t.right_colour = t.bottom_colour = t.left_colour = outer ? black : -1;
    t.row_count = count_table_row_elements(e);
    t.col_count = count_row_columns(e);
    for (int i = 0; i < 4; ++i)
        t.table_margin[i] = table.table_margin[i];
    t.obj_style = table.obj_style;
    const int32_t colsep = int_attr(e, "colsep", 1) != 0 ? 1 : 0;
    const int32_t rowsep = int_attr(e, "rowsep", 1) != 0 ? 1 : 0;
    std::vector<fseg>& segs = *cursor.segs;
    // Cells are linked in row order; a broken chain cannot loop.
    int guard = static_cast<int>(segs.size());
    for (int c = t.first_cell; c > 0 && c < static_cast<int>(segs.size()) && guard-- > 0;) {
        fseg& cell = segs[static_cast<std::size_t>(c)];
        if (cell.kind != FSEG_CELL) break;
        cell_rules(cell, cell.node, colsep, rowsep, black);
        cell.cell.table_index = self;
        c = cell.cell.next_cell;
    }
    segs[static_cast<std::size_t>(self)].moji_id = table.moji_id;
    return 0;
}
