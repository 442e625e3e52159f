// The four table property pages over their records: what each page reads
// from the attached table when it opens or is shown, and what its apply
// writes into the table and the worksheet.
#include "main/table/table_pages.h"

#include <cmath>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr double kTablePagesPt100PerMm = 283.5;

enum : int {
    MSG_COMPOSE_TABLE = 118,
    MSG_NOT_ZERO = 140,
    MSG_TOO_LARGE = 149,
    MSG_TOO_SMALL = 152,
    MSG_RANGE = 226,
    MSG_CELL_COMPOSE = 339,
    MSG_COLUMN_COMPOSE = 340,
    MSG_INDENT_MARGINS = 240,
    MSG_LINE_LENGTH = 241,
    MSG_NO_TEXT_TO_FLOW = 244,
    MSG_TABLE_COMPOSE = 351,
    MSG_ROW_COMPOSE = 352,
};

void message(const table_page_env& env, int number, const std::vector<std::string>& args = {}) {
    if (env.message) env.message(number, args);
}

double cut2(double v) {
    return std::trunc(v * 100.0) / 100.0;
}

double round2(double v) {
    return std::floor(100.0 * v + 0.5) / 100.0;
}

// A value the page's edit holds within its range, else M0226 with the
// label and the range text.
bool in_range(double v, double low, double high, const char* label, const char* range, const table_page_env& env) {
    if (v >= low && v <= high) return true;
    message(env, MSG_RANGE, {label, range});
    return false;
}

int32_t side_or_unchanged(const table_page_base& page, int side, int key) {
    return IsSideMixed(page, key) ? -1 : page.working.lines[side];
}

// The page's table stored into the worksheet and composed: 1 done, 0 the
// worksheet refused the text or did not compose (the page's message shown,
// the worksheet back as it was), -1 the table could not be written.
// Every composition result but 0 fails: -1 included, which would otherwise
// leave a worksheet the composer did not take.
int store_page_table(TableModel& m, const table_page_env& env, int fail_message) {
    if (!env.commands) return -1;
    std::string msg;
    if (m.Validate(msg) != 0) return -1;
    std::u16string out;
    if (m.Store(out) != 0) return -1;
    for (std::u16string_view marker : {u"<rep-s />", u"<rep-e />", u"<pend />"})
        wreplace_all(out, marker, u"");
    std::string text = to_utf8(out);
    return env.commands->ApplyEdit(text, [fail_message](int result) {
        return result == 1 ? MSG_COMPOSE_TABLE : fail_message;
    }) == 1 ? 1 : 0;
}

// The cell text with its paragraphs marked as one range; false for a text
// without a tag.
bool table_pages_mark_paragraphs(std::u16string text, std::u16string& marked) {
    wreplace_all(text, u"<rep-s />", u"");
    const std::size_t gt = text.find(u'>');
    if (gt == std::u16string::npos) return false;
    text.insert(gt + 1, u"<rep-s />");
    marked = text + u"<rep-e />";
    return true;
}

CCellEdit* caret_cell(const table_page_base& page) {
    return page.table ? page.table->cell(page.row(), page.column()) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- table page

void OpenTablePage(table_page_state& page) {
    if (!page.table) return;
    const TableModel& m = *page.table;
    page.indent = leading_double(m.GetIndentText());
    page.alignText = m.GetAlignText();
    if (page.alignText == u"left" || page.alignText == u"justify")
        page.placement = PLACE_LEFT;
    else if (page.alignText == u"right")
        page.placement = PLACE_RIGHT;
    else
        page.placement = PLACE_CENTER;
    page.wrap = m.textWrap != 0;
    page.modified = 0;
}

int GetAlignCode(const table_page_state& page) {
    if (page.placement == PLACE_LEFT) return page.alignText == u"justify" && !page.wrap ? 1 : 2;
    return page.placement == PLACE_RIGHT ? 3 : 4;
}

int GetTableAlignCode(const table_page_state& page) {
    return page.placement == PLACE_LEFT ? 2 : page.placement == PLACE_RIGHT ? 3 : 0;
}

std::u16string GetMarginText(const table_page_state& page) {
    return fixed_wstr(page.topMargin, 2) + u"mm," + fixed_wstr(page.rightMargin, 2) + u"mm," +
           fixed_wstr(page.bottomMargin, 2) + u"mm," + fixed_wstr(page.leftMargin, 2) + u"mm";
}

void RestoreTablePage(table_page_state& page) {
    if (!page.table) return;
    page.working = page.saved;
    const TableModel& m = *page.table;
    page.indent = m.indent;
    page.topMargin = m.margin[0];
    page.rightMargin = m.margin[1];
    page.bottomMargin = m.margin[2];
    page.leftMargin = m.margin[3];
}

void LoadTablePage(table_page_state& page) {
    if (!page.table) return;
    const TableModel& m = *page.table;
    const int rows = m.GetRowCount(), columns = m.GetColumnCount();
    table_page_cell& w = page.working;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const CCellEdit* x = m.cell(r, c);
            if (!x) continue;
            const auto outer = [&](bool first, int line, int border, int key) {
                if (first)
                    w.lines[line] = x->borders[border];
                else if (x->borders[border] != w.lines[line])
                    page.mixed[key] = 1;
            };
            if (r == 0) outer(c == 0, LINE_TOP, BORDER_TOP, SIDE_KEY_TOP);
            if (r == rows - 1 && rows > 1) outer(c == 0, LINE_BOTTOM, BORDER_BOTTOM, SIDE_KEY_BOTTOM);
            if (c == 0) outer(r == 0, LINE_LEFT, BORDER_LEFT, SIDE_KEY_LEFT);
            if (c == columns - 1 && columns > 1) outer(r == 0, LINE_RIGHT, BORDER_RIGHT, SIDE_KEY_RIGHT);
        }
    SetCellSegment(page, page.working);
}

int ApplyTablePage(table_page_state& page, const table_page_env& env) {
    if (!in_range(page.indent, 0, 65536, "左", "0以上", env)) return 0;
    const std::pair<double, const char*> margins[] = {{page.bottomMargin, "下マージン"},
                                                      {page.topMargin, "上マージン"},
                                                      {page.leftMargin, "左マージン"},
                                                      {page.rightMargin, "右マージン"}};
    for (const auto& [value, label] : margins)
        if (!in_range(value, 0, 30, label, "0以上30以下", env)) return 0;
    if (page.table) {
        TableModel& m = *page.table;
        const int free = int(double(page.frame_width) * 100.0 / kTablePagesPt100PerMm - m.GetTotalWidth());
        const double need = page.leftMargin + page.rightMargin + (page.placement == PLACE_LEFT ? page.indent : 0.0);
        if (free < 0) {
            message(env, MSG_LINE_LENGTH);
            return 0;
        }
        if (need > double(free)) {
            message(env, MSG_INDENT_MARGINS, {std::to_string(free)});
            return 0;
        }
        m.EnsureCaretInCell(page.caret.segment.cell.row_no - 1, page.caret.segment.cell.col_no - 1);
        if (page.placement == PLACE_CENTER || !page.wrap) {
            m.textWrap = 0;
        } else if (m.IsFollowedByParagraph() == 0) {
            message(env, MSG_NO_TEXT_TO_FLOW);
            return 0;
        } else {
            m.textWrap = 1;
        }
        m.indent = page.indent;
        m.textAlign = GetAlignCode(page);
        m.tableAlign = GetTableAlignCode(page);
        m.SetMarginFromText(GetMarginText(page));
        if (page.side_used)
            m.SetOuterBorders(side_or_unchanged(page, LINE_LEFT, SIDE_KEY_LEFT),
                              side_or_unchanged(page, LINE_TOP, SIDE_KEY_TOP),
                              side_or_unchanged(page, LINE_RIGHT, SIDE_KEY_RIGHT),
                              side_or_unchanged(page, LINE_BOTTOM, SIDE_KEY_BOTTOM));
        if (store_page_table(m, env, MSG_TABLE_COMPOSE) == 0) return 0;
    }
    SetCellSegment(page, page.working);
    return 1;
}

// ------------------------------------------------------------------ row page

bool RowPageSidesEnabled(const row_page_state& page) {
    if (!page.table) return true;
    for (int c = 0; c < page.table->GetColumnCount(); ++c)
        if (const CCellEdit* x = page.table->cell(page.row(), c); x && x->verticallyMerged) return false;
    return true;
}

void LoadRowPage(row_page_state& page) {
    if (!page.table) return;
    const TableModel& m = *page.table;
    const int columns = m.GetColumnCount();
    table_page_cell& w = page.working;
    for (int c = 0; c < columns; ++c) {
        const CCellEdit* x = m.cell(page.row(), c);
        if (!x) continue;
        if (c == 0) {
            w.lines[LINE_LEFT] = x->borders[BORDER_LEFT];
            w.lines[LINE_TOP] = x->borders[BORDER_TOP];
            w.lines[LINE_BOTTOM] = x->borders[BORDER_BOTTOM];
        } else if (c == columns - 1) {
            w.lines[LINE_RIGHT] = x->borders[BORDER_RIGHT];
        }
        if (x->borders[BORDER_TOP] != w.lines[LINE_TOP]) page.mixed[SIDE_KEY_TOP] = 1;
        if (x->borders[BORDER_BOTTOM] != w.lines[LINE_BOTTOM]) page.mixed[SIDE_KEY_BOTTOM] = 1;
    }
    SetCellSegment(page, page.working);
}

int ApplyRowPage(row_page_state& page, const table_page_env& env) {
    if (page.table) {
        TableModel& m = *page.table;
        m.EnsureCaretInCell(page.row(), page.column());
        if (page.side_used)
            m.SetRowBorders(page.column(), page.row(), side_or_unchanged(page, LINE_TOP, SIDE_KEY_TOP),
                            side_or_unchanged(page, LINE_RIGHT, SIDE_KEY_RIGHT),
                            side_or_unchanged(page, LINE_BOTTOM, SIDE_KEY_BOTTOM),
                            side_or_unchanged(page, LINE_LEFT, SIDE_KEY_LEFT));
        if (store_page_table(m, env, MSG_ROW_COMPOSE) == 0) return 0;
    }
    SetCellSegment(page, page.working);
    return 1;
}

// --------------------------------------------------------------- column page

double MinimumColumnWidth(const table_page_env& env) {
    if (env.base_char_size < 0) return 3.7;
    return std::floor(100.0 * env.base_char_size * 100.0 / kTablePagesPt100PerMm + 0.5) / 100.0;
}

bool ColumnPageSidesEnabled(const column_page_state& page) {
    if (!page.table) return true;
    for (int r = 0; r < page.table->GetRowCount(); ++r)
        if (const CCellEdit* x = page.table->cell(r, page.column()); x && x->horizontallyMerged) return false;
    return true;
}

void RestoreColumnPage(column_page_state& page) {
    if (!page.table) return;
    page.working = page.saved;
    page.width = cut2(page.table->GetCellWidth(page.row(), page.column()));
}

void LoadColumnPage(column_page_state& page, const table_page_env& env) {
    if (!page.table) return;
    const TableModel& m = *page.table;
    const double minimum = MinimumColumnWidth(env);
    const double w = cut2(m.GetCellWidth(page.row(), page.column()));
    const double total = m.GetTotalWidth();
    const double available =
        double(page.frame_width) * 100.0 / kTablePagesPt100PerMm - (total - w + m.indent + m.margin[1] + m.margin[3]);
    page.low = minimum;
    page.high = available <= 0 ? 100.0 : available;
    if (available > 0 && w == 3.70) page.low = page.high = w;
    const int rows = m.GetRowCount();
    table_page_cell& t = page.working;
    for (int r = 0; r < rows; ++r) {
        const CCellEdit* x = m.cell(r, page.column());
        if (!x) continue;
        if (r == 0) {
            t.lines[LINE_TOP] = x->borders[BORDER_TOP];
            t.lines[LINE_RIGHT] = x->borders[BORDER_RIGHT];
            t.lines[LINE_LEFT] = x->borders[BORDER_LEFT];
        } else if (r == rows - 1) {
            t.lines[LINE_BOTTOM] = x->borders[BORDER_BOTTOM];
        }
        if (x->borders[BORDER_RIGHT] != t.lines[LINE_RIGHT]) page.mixed[SIDE_KEY_RIGHT] = 1;
        if (x->borders[BORDER_LEFT] != t.lines[LINE_LEFT]) page.mixed[SIDE_KEY_LEFT] = 1;
    }
    SetCellSegment(page, page.working);
}

int ApplyColumnPage(column_page_state& page, const table_page_env& env) {
    if (!page.table) {
        SetCellSegment(page, page.working);
        return 1;
    }
    TableModel& m = *page.table;
    const int r = page.row(), c = page.column();
    const double g = page.width;
    if (g == 0) {
        message(env, MSG_NOT_ZERO);
        return 0;
    }
    const double w = cut2(m.GetCellWidth(r, c));
    const double g2 = round2(g);
    const double lower = std::min(MinimumColumnWidth(env), w);
    if (g < double(page.lower_width) || lower > g2) {
        message(env, MSG_TOO_SMALL);
        return 0;
    }
    const double total = m.GetTotalWidth();
    const bool fits = g == w || int(double(page.frame_width) * 100.0 / kTablePagesPt100PerMm) >=
                                    int(m.margin[3] + m.margin[1] + m.indent + total - w + g);
    if (g > double(page.frame_width) || !fits) {
        message(env, MSG_TOO_LARGE);
        return 0;
    }
    const double now = g == w ? g : m.SetCellWidth(c, r, g);
    if (page.side_used)
        m.SetColumnBorders(r, c, side_or_unchanged(page, LINE_TOP, SIDE_KEY_TOP),
                           side_or_unchanged(page, LINE_RIGHT, SIDE_KEY_RIGHT),
                           side_or_unchanged(page, LINE_BOTTOM, SIDE_KEY_BOTTOM),
                           side_or_unchanged(page, LINE_LEFT, SIDE_KEY_LEFT));
    m.EnsureCaretInCell(r, c);
    if (store_page_table(m, env, MSG_COLUMN_COMPOSE) == 0) return 0;
    if (now > 0) page.width = cut2(now);
    SetCellSegment(page, page.working);
    return 1;
}

// ----------------------------------------------------------------- cell page

void SetAlignRadios(cell_page_state& page, std::u16string_view name) {
    page.left = name == u"left";
    page.right = name == u"right";
    page.center = name == u"center";
}

void SetVAlignRadios(cell_page_state& page, std::u16string_view name) {
    page.top = name == u"top";
    page.bottom = name == u"bottom";
    page.middle = !page.top && !page.bottom;
}

int GetCellAlignCode(const cell_page_state& page) {
    return page.right ? 3 : page.center ? 4 : page.left ? 2 : 0;
}

double GetPadding(const cell_page_state& page, int index) {
    const double p[4] = {page.topPadding, page.rightPadding, page.bottomPadding, page.leftPadding};
    return index >= 0 && index < 4 ? p[index] : 0.0;
}

int HasUniformPadding(const cell_page_state& page, const table_page_env& env) {
    if (!env.segments) return 1;
    const fcmini_ctx& s = *env.segments;
    const int32_t table = page.working.segment.cell.table_index;
    const fseg_cell* first = nullptr;
    for (int i = 0; i < s.seg_count && std::size_t(i) < s.segs.size(); ++i) {
        const fseg& g = s.segs[std::size_t(i)];
        if (fseg_base_kind(g.kind) != FSEG_CELL || g.cell.table_index != table) continue;
        if (!first) {
            first = &g.cell;
            continue;
        }
        if (g.cell.pad_top != first->pad_top || g.cell.pad_right != first->pad_right ||
            g.cell.pad_bottom != first->pad_bottom || g.cell.pad_left != first->pad_left)
            return 0;
    }
    return 1;
}

namespace {

// The caret cell's paragraphs parsed into the page's paragraph record.
bool read_paragraphs(cell_page_state& page) {
    const CCellEdit* x = caret_cell(page);
    std::u16string marked;
    if (!x || !table_pages_mark_paragraphs(x->text, marked)) return false;
    page.paragraph.Reset();
    page.paragraph.ParseSelection(marked);
    page.paragraph.SplitParagraphs();
    page.paragraphs_read = true;
    return true;
}

}  // namespace

void OpenCellPage(cell_page_state& page, const table_page_env& env) {
    page.show_diagonals = 1;
    if (page.table && caret_cell(page) && read_paragraphs(page)) {
        int32_t code = page.paragraph.GetTextAlignCode();
        for (std::size_t i = 1; i < page.paragraph.paragraphs.size(); ++i) {
            const std::u16string& a = page.paragraph.paragraphs[i].values[PA_TEXT_ALIGN];
            if (!a.empty() && ParagraphAlignCode(a) != code) code = -1;
        }
        SetAlignRadios(page, ParagraphAlignName(code));
    }
    page.wholeTable = HasUniformPadding(page, env);
    page.modified = 0;
}

void RestoreCellPage(cell_page_state& page, const table_page_env& env) {
    if (!page.table) return;
    page.working = page.saved;
    if (const CCellEdit* x = caret_cell(page)) {
        SetAlignRadios(page, x->GetAlignText());
        SetVAlignRadios(page, x->GetVAlignText());
        page.topPadding = x->padding[0];
        page.rightPadding = x->padding[1];
        page.bottomPadding = x->padding[2];
        page.leftPadding = x->padding[3];
    }
    page.wholeTable = HasUniformPadding(page, env);
}

void LoadCellPage(cell_page_state& page) {
    if (const CCellEdit* x = caret_cell(page)) {
        page.working.lines[LINE_TOP] = x->borders[BORDER_TOP];
        page.working.lines[LINE_BOTTOM] = x->borders[BORDER_BOTTOM];
        page.working.lines[LINE_LEFT] = x->borders[BORDER_LEFT];
        page.working.lines[LINE_RIGHT] = x->borders[BORDER_RIGHT];
    }
    if (page.table) SetCellSegment(page, page.working);
}

int ApplyCellPage(cell_page_state& page, const table_page_env& env) {
    if (page.apply_from_button) {
        const std::pair<double, const char*> paddings[] = {{page.topPadding, "セル内の配置 上"},
                                                           {page.bottomPadding, "セル内の配置 下"},
                                                           {page.leftPadding, "セル内の配置 左"},
                                                           {page.rightPadding, "セル内の配置 右"}};
        for (const auto& [value, label] : paddings)
            if (!in_range(value, 0, 10, label, "0以上10以下", env)) return 0;
    }
    if (page.table) {
        TableModel& m = *page.table;
        const int r = page.row(), c = page.column();
        CCellEdit* x = caret_cell(page);
        m.EnsureCaretInCell(r, c);
        if (page.apply_from_button) {
            if (x && GetCellAlignCode(page) != 0 && (page.paragraphs_read || read_paragraphs(page))) {
                page.paragraph.SetTextAlignCode(GetCellAlignCode(page));
                page.paragraph.ApplyToSelection();
                x->text = page.paragraph.GetResultText(false);
                // The cell keeps its caret marker for the stored text.
                x->EnsureCaretMarker();
            }
            if (x) x->valign = page.bottom ? 3 : page.top ? 2 : 4;
            if (page.wholeTable) {
                for (int row = 0; row < m.GetRowCount(); ++row)
                    for (int column = 0; column < m.GetColumnCount(); ++column)
                        m.SetCellPaddings(page.topPadding, page.rightPadding, page.bottomPadding, page.leftPadding,
                                          row, column);
            } else if (x) {
                m.SetCellPaddings(page.topPadding, page.rightPadding, page.bottomPadding, page.leftPadding, r, c);
            }
        }
        const table_page_cell& w = page.working;
        const int32_t types[BORDER_COUNT] = {w.lines[LINE_TOP],    w.lines[LINE_RIGHT],   w.lines[LINE_BOTTOM],
                                             w.lines[LINE_LEFT],   w.lines[LINE_RISING],  w.lines[LINE_FALLING],
                                             -1};
        if (x) m.SetCellBorders(r, c, types);
        if (store_page_table(m, env, MSG_CELL_COMPOSE) == 0) return 0;
    }
    SetCellSegment(page, page.working);
    return 1;
}

int ApplyBorderPreset(cell_page_state& page, int preset, const table_page_env& env) {
    // The sides the preset leaves come from the table, as the page shows
    // them.
    LoadCellPage(page);
    SetPresetLines(page, preset);
    page.apply_from_button = 0;
    const int applied = ApplyCellPage(page, env);
    if (applied == 1) page.modified = 0;
    page.apply_from_button = 1;
    return applied;
}
