// The shared part of the table property pages: the line-style list, the
// working and saved cell, picking lines for the sides and the diagonals,
// the border presets, and the dialog's hand-over of the caret cell, the
// widths and the table to its pages.
#include <charconv>

#include "main/table/table_pages.h"

namespace {

constexpr int side_key(int side) {
    return side == LINE_TOP ? SIDE_KEY_TOP : side == LINE_RIGHT ? SIDE_KEY_RIGHT : side == LINE_BOTTOM ? SIDE_KEY_BOTTOM : SIDE_KEY_LEFT;
}

void set_side(table_page_base& page, int side, int32_t type) {
    page.working.lines[side] = type;
    page.mixed[side_key(side)] = 0;
}

}  // namespace

void FillLineStyles(table_page_base& page, const std::vector<std::string>& entries, int default_index) {
    page.styles.clear();
    page.selection = -1;
    for (std::size_t i = 0; i < entries.size() && i < 20; ++i) {
        const std::string& e = entries[i];
        const std::size_t bar = e.find('|');
        line_style_item item;
        const std::string number = e.substr(0, bar);
        std::from_chars(number.data(), number.data() + number.size(), item.type);
        item.label = bar == std::string::npos ? std::string() : e.substr(bar + 1);
        page.styles.push_back(item);
    }
    if (default_index >= 0 && default_index < int(page.styles.size())) page.selection = default_index;
}

void SetCellSegment(table_page_base& page, const table_page_cell& cell) {
    page.working = cell;
    page.saved = cell;
}

table_page_cell PageCellOf(const fseg& segment) {
    table_page_cell c;
    c.segment = segment;
    if (fseg_base_kind(segment.kind) == FSEG_CELL) {
        const fseg_cell& s = segment.cell;
        const int32_t lines[LINE_COUNT] = {s.top_rule, s.right_rule, s.bottom_rule, s.left_rule, s.diag1_rule, s.diag2_rule};
        for (int i = 0; i < LINE_COUNT; ++i)
            c.lines[i] = lines[i];
    }
    return c;
}

int IsSideMixed(const table_page_base& page, int key) {
    const auto it = page.mixed.find(key);
    return it == page.mixed.end() ? 0 : it->second;
}

// The list's first item is a line style like the others ("細線" in the
// shipped options): choosing it picks that style, not none.
int32_t PickedLineType(const table_page_base& page) {
    if (page.selection < 0 || page.selection >= int(page.styles.size())) return 0;
    return page.styles[std::size_t(page.selection)].type;
}

void PickSideLine(table_page_base& page, int side) {
    if (side < LINE_TOP || side > LINE_LEFT) return;
    const int32_t type = PickedLineType(page);
    if (type < 0) return;
    // The same style twice switches the side off.
    set_side(page, side, page.working.lines[side] == type ? 0 : type);
    page.modified = 1;
}

void PickDiagonalLine(table_page_base& page, int diagonal) {
    if (diagonal != LINE_RISING && diagonal != LINE_FALLING) return;
    const int32_t type = PickedLineType(page);
    if (type >= 0) page.working.lines[diagonal] = page.working.lines[diagonal] == type ? 0 : type;
    page.modified = 1;
}

void SetPresetLines(table_page_base& page, int preset) {
    page.side_used = 1;
    constexpr int32_t thin = 1, thick = 2, dbl = 3;
    switch (preset) {
    case 0: set_side(page, LINE_BOTTOM, thin); break;
    case 1: set_side(page, LINE_TOP, thin); break;
    case 2: set_side(page, LINE_LEFT, thin); break;
    case 3: set_side(page, LINE_RIGHT, thin); break;
    case 4:
    case 5:
    case 10:
        for (int side = LINE_TOP; side <= LINE_LEFT; ++side)
            set_side(page, side, preset == 4 ? 0 : preset == 5 ? thin : thick);
        break;
    case 6: set_side(page, LINE_RIGHT, dbl); break;
    case 7: set_side(page, LINE_BOTTOM, dbl); break;
    case 8: set_side(page, LINE_RIGHT, thick); break;
    case 9: set_side(page, LINE_BOTTOM, thick); break;
    default: break;
    }
}

void RestorePageBase(table_page_base& page) {
    if (page.table) page.working = page.saved;
}

void SetCaretCellSegment(table_page_set& pages, const fseg& segment) {
    const table_page_cell cell = PageCellOf(segment);
    pages.table.caret = cell;
    SetCellSegment(pages.row, cell);
    SetCellSegment(pages.cell, cell);
    SetCellSegment(pages.column, cell);
    pages.column.width = double(segment.width) / 283.5;
}

void SetPageWidths(table_page_set& pages, double lower, double frame) {
    for (table_page_base* p : {static_cast<table_page_base*>(&pages.table), static_cast<table_page_base*>(&pages.row),
                               static_cast<table_page_base*>(&pages.column), static_cast<table_page_base*>(&pages.cell)}) {
        p->lower_width = int(lower);
        p->frame_width = int(frame);
    }
}

void PreparePages(table_page_set& pages, const fseg& caret_cell, const fseg& top_left, double frame_width,
                  TableModel* model, const table_page_env& env) {
    SetCaretCellSegment(pages, caret_cell);
    SetPageWidths(pages, 0, frame_width);
    SetCellSegment(pages.table, PageCellOf(top_left));
    AttachTable(pages, model, env);
}

void AttachTable(table_page_set& pages, TableModel* model, const table_page_env& env) {
    pages.table.table = model;
    RestoreTablePage(pages.table);
    pages.row.table = model;
    RestorePageBase(pages.row);
    pages.column.table = model;
    RestoreColumnPage(pages.column);
    pages.cell.table = model;
    RestoreCellPage(pages.cell, env);
}

table_page_base* PageAt(table_page_set& pages, int index) {
    switch (index) {
    case 0: return &pages.table;
    case 1: return &pages.row;
    case 2: return &pages.column;
    case 3: return &pages.cell;
    default: return nullptr;
    }
}

int ApplyPageAt(table_page_set& pages, int index, const table_page_env& env) {
    switch (index) {
    case 0: return ApplyTablePage(pages.table, env);
    case 1: return ApplyRowPage(pages.row, env);
    case 2: return ApplyColumnPage(pages.column, env);
    case 3: return ApplyCellPage(pages.cell, env);
    default: return 0;
    }
}

void RestorePageAt(table_page_set& pages, int index, const table_page_env& env) {
    switch (index) {
    case 0: RestoreTablePage(pages.table); break;
    case 1: RestorePageBase(pages.row); break;
    case 2: RestoreColumnPage(pages.column); break;
    case 3: RestoreCellPage(pages.cell, env); break;
    default: break;
    }
}

void LoadPageAt(table_page_set& pages, int index, const table_page_env& env) {
    switch (index) {
    case 0: LoadTablePage(pages.table); break;
    case 1: LoadRowPage(pages.row); break;
    case 2: LoadColumnPage(pages.column, env); break;
    case 3: LoadCellPage(pages.cell); break;
    default: break;
    }
}

int LeavePage(table_page_set& pages, int index, const std::function<int()>& ask, const table_page_env& env) {
    table_page_base* page = PageAt(pages, index);
    if (!page || !page->modified) return 1;
    const int answer = ask ? ask() : PAGE_ANSWER_CANCEL;
    if (answer == PAGE_ANSWER_YES) {
        page->apply_from_button = 1;
        if (ApplyPageAt(pages, index, env) == 0) return 0;
        page->modified = 0;
        return 1;
    }
    if (answer == PAGE_ANSWER_NO) {
        RestorePageAt(pages, index, env);
        page->modified = 0;
        return 1;
    }
    return 0;
}
