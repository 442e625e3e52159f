// Tables of frame text: the columns, the cells of each row with their spans,
// paddings, borders and backgrounds, each cell's content composed one level
// deeper, and the table's record in the outer array.
#include <algorithm>
#include <cstdlib>

#include "main/compose/line_compose.h"
#include "main/compose/markup_helpers.h"
#include "main/compose/nested_block.h"
#include "main/compose/segment_build.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"

namespace {

// run checks this before columns allocates anything.
constexpr int kMaxTableColumns = 50;
// Multiplied by the column count for the limit on placed cells: a table of 3 columns may hold 900.
constexpr int kCellsPerColumn = 300;

// Steps over text siblings and gives null when no element follows; run uses it to find the tgroup
// and to make sure nothing comes after it.
const xml_element* first_element(const xml_element* e) {
    while (e && xml_is_text(e))
        e = e->next_sibling;
    return e;
}

// What the layout remembers of a column from entry to entry and row to row. entry sets spanned and
// rows_left, end_row clears the first and counts down the second, and y moves on when no cell
// covers the column any longer.
struct column {
    int32_t width = 0;
    int32_t spanned = 0;    // covered by a column span of the current row
    int32_t rows_left = 0;  // rows still covered by a cell from above
    int32_t y = 0;          // where the next cell of the column starts
};

// A cell whose content is composed but whose height is not known until its last row ends. Segments
// are held by index because the segment array can move as it grows.
struct open_cell {
    int seg = 0;
    int row = 0, col = 0;
    int row_span = 1, col_span = 1;
    int32_t x = 0, y = 0, width = 0;
    int32_t content_height = 0;
    int32_t pad[4] = {260, 0, 260, 0};  // top, right, bottom, left
    int32_t valign = 2;
    int content = 0;  // its content's frame segment
};

// In end_row code 4 centres the content and 3 moves it to the bottom; 1 and 2 both leave it at the
// top.
int valign_code(std::string_view v) {
    if (v == "middle") return 4;
    if (v == "bottom") return 3;
    if (v == "justify") return 1;
    return 2;
}

// Lays out one table and is used once. run calls columns for the widths, entry for each cell and
// end_row after each row; cells go from pending_ to done_ as their spans end. The style and
// message are held by reference and must outlive it.
class table_layout {
  public:
    table_layout(compose_ctx& cc, int level, const char_style& style, int32_t frame_no, std::string& msg)
        : cc_(cc), level_(level), style_(style), frame_no_(frame_no), msg_(msg) {}

    int run(const xml_element* table, int32_t& first_cell, int32_t& width, int32_t& height);

  private:
    compose_ctx& cc_;
    int level_;
    const char_style& style_;
    int32_t frame_no_;
    std::string& msg_;
    std::vector<column> cols_;
    std::vector<open_cell> pending_;  // cells whose row span has not ended
    // Filled in the order in which spans end, so run sorts it before linking the cells.
    std::vector<open_cell> done_;
    // The width of the table's own level, read by run before columns shares it out.
    int32_t avail_ = 0;

    int columns(const xml_element* tgroup, int n);
    int entry(const xml_element* e, int row, int& col);
    void end_row(int row);
};

// Fills cols_ from the colspec elements; a column that none of them reaches keeps width 0.
int table_layout::columns(const xml_element* tgroup, int n) {
    cols_.assign(static_cast<std::size_t>(n), column{});
    for (const xml_element* c = tgroup->first_child; c; c = c->next_sibling) {
        if (xml_is_text(c)) continue;
        if (c->name == "tbody") continue;
        if (c->name != "colspec") {
            msg_ = "要素 " + c->name + " には未対応です(compose_table)";
            return -1;
        }
        const int num = text_int(attr_text(c, "colnum"));
        if (num < 1 || num > n) {
            msg_ = "Table structure error(4)";
            return -1;
        }
        const int32_t w = length_attr(attr_text(c, "colwidth"), style_.size, "pt");
        if (w == -1) {
            msg_ = "Table structure error(5)";
            return -1;
        }
        // A width of 0 gives columns 1 to num an equal share each. With 9000 available, 3 columns
        // and colnum 2, the first two become 3000; a later colspec can still change them.
        if (w == 0) {
            for (int k = 0; k < num; ++k)
                cols_[static_cast<std::size_t>(k)].width = avail_ / n;
        } else {
            cols_[static_cast<std::size_t>(num - 1)].width = w;
        }
    }
    int64_t sum = 0;
    for (const column& c : cols_)
        sum += c.width;
    // Too wide a table shrinks by a whole percentage. A sum of 12000 in 9000 gives 25, so a column
    // of 4000 becomes 3000. The percentage is rounded down, so the sum can stay slightly above the
    // space: 10000 in 9050 gives 9 and ends at 9100.
    if (sum > avail_ && sum > 0) {
        const int64_t pct = (sum - avail_) * 100 / sum;
        for (column& c : cols_)
            c.width -= static_cast<int32_t>(c.width * pct / 100);
    }
    return 0;
}

// Places one entry in the first free column from col on, composes its content and moves col behind
// it. Returns -1 with a message on failure; 0 also covers an entry that is dropped.
int table_layout::entry(const xml_element* e, int row, int& col) {
    const int n = static_cast<int>(cols_.size());
    auto free_at = [&](int k) {
        return cols_[static_cast<std::size_t>(k)].spanned == 0 &&
               cols_[static_cast<std::size_t>(k)].rows_left <= 0;
    };
    int start = col;
    while (start < n && !free_at(start))
        ++start;
    if (start >= n) {
        // With no column free, the covers from above are counted down by one and the search is
        // made once more. Columns taken in this row stay closed, because spanned is still set.
        for (column& c : cols_)
            if (c.rows_left > 0) --c.rows_left;
        start = col;
        while (start < n && !free_at(start))
            ++start;
        if (start >= n) return 0;  // the row has no room left: the entry is ignored
    }
    open_cell cell;
    cell.row = row;
    cell.col = start;
    // These two give the span's size, not its place: the cell starts at the free column found
    // above. From 2 to 4 makes 3 columns, and a reversed pair makes 1. The 64-bit sum keeps
    // extreme values from overflowing.
    const int32_t st = text_int(attr_text(e, "namest")), en = text_int(attr_text(e, "nameend"));
    // Spans are clipped to the table: no more columns than it has, no more
    // rows than a document can hold elements.
    if (find_attribute(e, "namest") && find_attribute(e, "nameend"))
        cell.col_span = int(std::clamp<int64_t>(int64_t(en) + 1 - st, 1, n));
    const int32_t more = text_int(attr_text(e, "morerows"));
    if (more > 0) cell.row_span = std::min(more, kElementPoolSize) + 1;
    char_style cs = style_;
    cs.align = cs.last_align = align_word_code(attr_text(e, "align"), ALIGN_LEFT);
    cell.valign = valign_code(attr_text(e, "valign"));
    int32_t reserve_right = 0, reserve_left = 0;
    if (const std::string* f = find_attribute(e, "frame")) {
        std::string_view v = *f;
        std::size_t pos = 0;
        // Pieces are counted from 1 and read when a comma closes them. The second is the right
        // side and the fourth the left; border code 2 or 3 there takes 300 from the text width.
        for (int slot = 1; slot <= 7; ++slot) {
            std::size_t comma = v.find(',', pos);
            if (comma == std::string_view::npos) break;
            const int code = border_code(v.substr(pos, comma - pos));
            if ((code == 2 || code == 3) && slot == 2) reserve_right = 300;
            if ((code == 2 || code == 3) && slot == 4) reserve_left = 300;
            pos = comma + 1;
        }
    }
    bool side_padding = false;
    if (const std::string* p = find_attribute(e, "padding")) {
        std::string_view v = *p;
        std::size_t pos = 0;
        // The order is top, right, bottom, left. An empty or unreadable piece ends the reading and
        // a length of 0 is passed over; either way the sides concerned keep their defaults.
        for (int i = 0; i < 4; ++i) {
            std::size_t comma = v.find(',', pos);
            std::string_view piece = v.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
            const int32_t len = length_attr(piece, style_.size, "mm");
            if (piece.empty() || len == -1) break;
            if (len > 0) {
                cell.pad[i] = len;
                if (i == 1 || i == 3) side_padding = true;
            }
            if (comma == std::string_view::npos) break;
            pos = comma + 1;
        }
    }
    // -1 stands for no background. An unreadable colour ends up there too, without an error; a
    // full colour table does fail.
    int bg = -1;
    if (const std::string* b = find_attribute(e, "bgcolor"); b && !b->empty()) {
        colour_rec c;
        if (parse_colour(c, *b) == 0) {
            bg = register_key(*cc_.state, format_colour_key(c));
            if (bg < 0) {
                msg_ = "Too many color value instances";
                return -1;
            }
        }
    }
    int32_t width = 0;
    int last = start;
    // The claim stops at the table's edge. rows_left counts the current row as well, which end_row
    // takes off: a cell of two rows has 2 here and 1 while the next row is filled.
    for (int k = start; k < start + cell.col_span && k < n; ++k) {
        width += cols_[static_cast<std::size_t>(k)].width;
        cols_[static_cast<std::size_t>(k)].spanned = 1;
        cols_[static_cast<std::size_t>(k)].rows_left = cell.row_span;
        last = k;
    }
    // The span as really taken: a cell of 3 columns starting in the last one ends up with 1.
    cell.col_span = last - start + 1;
    col = last + 1;
    int32_t x = 0;
    for (int k = 0; k < start; ++k)
        x += cols_[static_cast<std::size_t>(k)].width;
    cell.x = x;
    cell.width = width;
    cell.y = cols_[static_cast<std::size_t>(start)].y;
    const int32_t text_width = width - cell.pad[1] - cell.pad[3] - reserve_left - reserve_right;
    // Too little room is an error when the entry set a side padding itself. The context then gets
    // the code and, in cell_error_seg, the table's total width.
    if (text_width <= 599 && side_padding) {
        int64_t total = 0;
        for (const column& c : cols_)
            total += c.width;
        cc_.ctx->cell_error = -14;
        cc_.ctx->cell_error_seg = static_cast<int32_t>(total);
        msg_ = "左右の[padding]設定がセルの行長を超えました！！！";
        return -1;
    }
    // The columns are already claimed, so the place stays empty, with no segment and no part in
    // the row's height.
    if (text_width < 1) return 0;
    // The cell's content, one level deeper.
    cc_.cell_diag1 = cc_.cell_diag2 = 0;
    const int nested = level_ + 1;
    // Must come before level_width is indexed with the new level.
    if (nested > kMaxNestLevel) {
        msg_ = "Nesting of blocks deeper than 9 levels(frame_compose)";
        return -1;
    }
    // A table inside the cell reads its available width from this slot. The old value goes back
    // before the result is checked, so that a failure restores it too.
    const int32_t saved = cc_.state->level_width[nested];
    cc_.state->level_width[nested] = text_width;
    line_buffer lines;
    int r = frame_compose(cc_, nested, lines, cs, e, frame_no_, 0, msg_);
    cc_.state->level_width[nested] = saved;
    if (r == 2) return -1;
    // Taken after the content is composed, because tables inside it append their own cells to the
    // same array first.
    fseg* s = fseg_slot(*cc_.segs, cc_.seg_count, cc_.seg_capacity);
    if (!s) {
        msg_ = "Final segments capacity over(5)";
        return -1;
    }
    cell.seg = cc_.seg_count;
    init_fseg(s, FSEG_CELL, 0, 0, 0, 0, 0);
    s->node = e;
    fseg_cell& c = s->cell;
    // The values collected while the content was composed; cell_rules later turns them into the
    // diagonals' rules and colours.
    c.diag1_rule = cc_.cell_diag1;
    c.diag2_rule = cc_.cell_diag2;
    c.bg_colour = bg;
    c.has_bg = bg >= 0 ? 1 : 0;
    c.row_no = row + 1;
    c.col_no = start + 1;
    c.row_span = cell.row_span;
    c.col_span = cell.col_span;
    // One byte each for row, column, row span and column span, the first two counted from 1. The
    // second cell of the first row, two columns wide, gets 0x01020102.
    c.cell_key = ((row + 1) << 24) | ((start + 1) << 16) | (cell.row_span << 8) | cell.col_span;
    c.valign = cell.valign;
    c.pad_top = cell.pad[0];
    c.pad_right = cell.pad[1];
    c.pad_bottom = cell.pad[2];
    c.pad_left = cell.pad[3];
    // The content goes right behind the cell, which is why its frame segment is cell.seg + 1. The
    // cell's fields are filled before this, as s may not survive growth of the array.
    seg_cursor cursor{cc_.segs, cc_.seg_count + 1};
    frame_box box{cell.pad[3] + reserve_left, cell.pad[0], text_width, lines.height};
    if (build_segments(cursor, lines, cc_, style_.wdir, cc_.seg_capacity, 1, box, nullptr, frame_no_,
                       cc_.problem_id, 0, 0, cc_.ctx->ctx_mode == 3 ? 1 : 0, msg_) < 0)
        return -1;
    // Moves past the cell and its content together, once both are built.
    cc_.seg_count = cursor.index;
    cell.content = cell.seg + 1;
    cell.content_height = lines.height;
    pending_.push_back(cell);
    return 0;
}

// Closes a row: finds its bottom edge, gives the cells ending here their final geometry, and sets
// where the next cells start.
void table_layout::end_row(int row) {
    for (column& c : cols_) {
        if (c.rows_left > 0) --c.rows_left;
        c.spanned = 0;
    }
    int32_t bottom = 0;
    bool any = false;
    // A cell ends in row + row_span - 1, so one starting in row 1 with a span of 2 counts in row
    // 2. The tallest of the ending cells sets the bottom.
    for (const open_cell& c : pending_)
        if (c.row + c.row_span - 1 == row) {
            bottom = std::max(bottom, c.y + c.content_height + c.pad[0] + c.pad[2]);
            any = true;
        }
    // When no cell ends here, the bottom is the lowest start among the columns, so the row adds no
    // height of its own.
    if (!any) {
        for (const column& c : cols_)
            bottom = std::max(bottom, c.y);
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->row + it->row_span - 1 != row) {
            ++it;
            continue;
        }
        open_cell& c = *it;
        fseg& s = (*cc_.segs)[static_cast<std::size_t>(c.seg)];
        s.x = c.x;
        s.y = c.y;
        s.width = c.width;
        // Ending cells share the bottom but not the top: with a bottom of 5000, a cell that began
        // at 2000 is 3000 high.
        s.height = bottom - c.y;
        if (level_ >= 2 && avail_ > 0 && s.x + s.width > avail_) s.width = std::max(avail_ - s.x, 0);
        // The height left over, for instance 3000 - 260 - 260 - 1480 = 1000. Centred content moves
        // down 500 and bottom content 1000, on top of the padding it already has.
        const int32_t free = s.height - c.pad[0] - c.pad[2] - c.content_height;
        fseg& content = (*cc_.segs)[static_cast<std::size_t>(c.content)];
        if (c.valign == 4) content.y += free / 2;
        if (c.valign == 3) content.y += free;
        done_.push_back(c);
        it = pending_.erase(it);
    }
    // A column under a longer cell keeps its y until that cell's last row.
    for (column& c : cols_)
        if (c.rows_left <= 0) c.y = bottom;
}

// Checks the structure, then lays out row by row. The three results are set at the end, so they
// mean nothing after -1.
int table_layout::run(const xml_element* table, int32_t& first_cell, int32_t& width, int32_t& height) {
    avail_ = cc_.state->level_width[level_];
    const xml_element* tgroup = first_element(table->first_child);
    if (!tgroup) {
        msg_ = "Table structure error(1)";
        return -1;
    }
    if (first_element(tgroup->next_sibling)) {
        msg_ = "Table structure error(2)";
        return -1;
    }
    if (tgroup->name != "tgroup") {
        msg_ = "Table structure error(3)";
        return -1;
    }
    const int n = text_int(attr_text(tgroup, "cols"));
    if (n > kMaxTableColumns) {
        msg_ = "cols_num（実際の列数）がMAX_COLS_NUMを超えています。";
        return -1;
    }
    if (n < 1) {
        msg_ = "Table structure error(4)";
        return -1;
    }
    if (columns(tgroup, n) < 0) return -1;
    const xml_element* tbody = nullptr;
    // Text and colspec elements are passed over; of several tbody elements the last is used.
    for (const xml_element* c = tgroup->first_child; c; c = c->next_sibling)
        if (c->name == "tbody") tbody = c;
    if (!tbody) {
        msg_ = "Table structure error(6)";
        return -1;
    }
    int row = 0;
    for (const xml_element* r = tbody->first_child; r; r = r->next_sibling) {
        if (xml_is_text(r)) continue;
        if (r->name != "row") {
            msg_ = "Table structure error(7)";
            return -1;
        }
        int col = 0;
        for (const xml_element* e = r->first_child; e; e = e->next_sibling) {
            if (xml_is_text(e)) continue;
            if (e->name != "entry") {
                msg_ = "Table structure error(8)";
                return -1;
            }
            // Dropped entries are in neither list and do not count.
            if (static_cast<int>(done_.size() + pending_.size()) >= n * kCellsPerColumn) {
                msg_ = "Too many cells in a table(compose_table)";
                return -1;
            }
            if (entry(e, row, col) < 0) return -1;
        }
        end_row(row);
        ++row;
    }
    // Cells whose row span reaches past the last row end with it.
    for (open_cell& c : pending_)
        c.row_span = row - c.row;
    // A cell begun in row 1 of 3 rows now has a span of 2, so closing the last row again completes
    // it.
    if (!pending_.empty()) end_row(row - 1);
    int64_t w = 0;
    for (const column& c : cols_)
        w += c.width;
    // Rounding in columns can leave the sum above the space, so a nested table is held to its
    // level's width.
    if (level_ >= 2 && avail_ > 0 && w > avail_) w = avail_;
    width = static_cast<int32_t>(w);
    height = 0;
    for (const column& c : cols_)
        height = std::max(height, c.y);
    // A tall cell is done later than its neighbours, so the order by row and column is restored
    // before each cell is linked to the next. The last link is -1.
    std::stable_sort(done_.begin(), done_.end(), [](const open_cell& a, const open_cell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    for (std::size_t k = 0; k < done_.size(); ++k)
        (*cc_.segs)[static_cast<std::size_t>(done_[k].seg)].cell.next_cell =
            k + 1 < done_.size() ? done_[k + 1].seg : -1;
    first_cell = done_.empty() ? -1 : done_.front().seg;
    return 0;
}

}  // namespace

int compose_table(compose_ctx& cc, int level, const xml_element* element, const char_style& style,
                  int32_t frame_no, int32_t& first_cell, int32_t& table_width, int32_t& table_height,
                  std::string& msg) {
    table_layout layout(cc, level, style, frame_no, msg);
    return layout.run(element, first_cell, table_width, table_height);
}

// Composes the table first and then adds one record for it to the outer array, so a table that
// fails adds no record.
int build_table(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
                const xml_element* element, int32_t frame_no, std::string& msg) {
    int32_t first = -1, w = 0, h = 0;
    if (compose_table(cc, level, element, style, frame_no, first, w, h, msg) < 0) return -1;
    const int32_t avail = cc.state->level_width[level];
    if (level >= 2 && avail > 0 && w > avail) w = avail;
    const int code = align_word_code(attr_text(element, "align"), ALIGN_OTHER);
    std::string wrap = attr_text(element, "text-wrap");
    str_to_lower(wrap);
    int side = 0;
    // Text flows beside the table when text-wrap is true and it is aligned left or right. Once
    // kMaxWrapTables are held, further tables are set without wrapping instead of failing.
    if (wrap == "true" && code == ALIGN_LEFT) side = 1;
    if (wrap == "true" && code == ALIGN_RIGHT) side = 2;
    if (side && cc.wrap_tables.size() >= static_cast<std::size_t>(kMaxWrapTables)) side = 0;
    cc.para_start = 1;
    char_rec* r = append_object(cc, level, array, count, CODE_TABLE, 12,
                                text_int(attr_text(element, "moji-id")), frame_no, msg);
    if (!r) return -1;
    set_object_size(*r, w, h, style.wdir);
    r->para_start = 1;
    r->para.key_index = -1;
    r->para.wrap_width = r->para.wrap_height = 0;
    const int32_t indent = length_attr(attr_text(element, "indent"), style.size, "pt");
    // The indent is stored in characters: 2100 at size 1050 gives 2. A size of 0 or less gives 0
    // and avoids the division.
    r->para.indent2 =
        indent > 0 && style.size > 0 ? static_cast<float>(indent) / static_cast<float>(style.size) : 0;
    r->obj_style = code;
    r->wrap_side = side;
    r->block_seg = first;
    r->node = element;
    read_margin_list(r->table_margin, attr_text(element, "margin"), style.size);
    if (side) {
        wrap_table t;
        t.width = w;
        t.height = h;
        // The wrap record has its own order of sides: its four slots take entries 0, 2, 3 and 1 of
        // the table's margins.
        t.margin[0] = r->table_margin[0];
        t.margin[1] = r->table_margin[2];
        t.margin[2] = r->table_margin[3];
        t.margin[3] = r->table_margin[1];
        t.align = code;
        t.side = side;
        t.rec_index = count - 1;
        t.level = level;
        t.first_cell = first;
        cc.wrap_tables.push_back(t);
        cc.pending_wrap_table = static_cast<int>(cc.wrap_tables.size()) - 1;
    } else {
        r->para.space_before = 0;
    }
    // Clears the alignment of the deeper levels; the table's own level keeps its alignment.
    for (int l = level + 1; l <= kMaxNestLevel; ++l)
        cc.level[l].para.text_align = 0;
    return 0;
}
