/*
 * Builds a table of numbered answer boxes as markup and puts it in place of the selected range of
 * the worksheet text. AddLargeProblemAnswerField turns the selection into a text with range
 * markers, and build_table cuts that text at the markers, writes a uniform grid and loads it into
 * a TableModel. Either horizontal_passes or vertical_passes then merges, resizes and numbers the
 * cells, in that order, before the model writes its markup back. The pieces are joined around the
 * new table, and the command hands the result to ApplyEdit. The marked string is both input and
 * output, and build_table overwrites it only on success, so a refusal leaves it as it was.
 */
#include "main/commands/answer_field.h"

#include <cmath>
#include <cstdio>

#include "main/builder/number_marks.h"
#include "main/commands/block_check.h"
#include "main/commands/command_selection.h"
#include "main/commands/edit_commands.h"
#include "main/document/print_doc.h"
#include "main/document/records/doc_limits.h"
#include "main/document/records/print_style.h"
#include "main/editengine/marking.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/table/model/table_model.h"
#include "platform/text/encoding.h"

namespace {

// Wide enough for 15 number and answer pairs side by side, or for 30 vertical boxes; the slot
// count in build_table rests on the same two figures.
constexpr int kGridColumns = 30;
// Tested on the model after reshaping, not on the 30 columns the grid starts with.
constexpr int kMaxColumns = 50;
// Sub-questions past this count keep their cells but get no number mark, and their borders change.
constexpr int kNumberedLimit = 100;

constexpr std::u16string_view kCellParagraph =
    u"<para margin-left=\"0.0em\" text-align=\"left\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" />"
    u"<fscale x=\"100\" y=\"100\"/></para>";
// Ends the opening entry tag, so it has to follow the other attributes.
constexpr std::u16string_view kBoxAttributes =
    u"colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" frame=\"thin,thin,thin,thin,none,none,none\" "
    u"padding=\"0.0mm,0.5mm,0.0mm,0.5mm\">";

// A failed conversion gives an empty text. For the marked text this means that no start marker is
// found, so build_table refuses instead of writing a damaged worksheet.
std::u16string wide(std::string_view s) {
    return utf8_to_ucs2(s).value_or(u"");
}

// The mark is inserted as markup, without escaping, so it has to be well formed already.
std::u16string number_box_text(std::u16string_view mark) {
    return u"<para margin-left=\"0.0em\" text-align=\"center\">" + std::u16string(mark) +
           u"<font name=\"ＭＳ 明朝\" size=\"10.5pt\" /><fscale x=\"100\" y=\"100\"/></para>";
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void replace_all(std::u16string& s, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Rounds to hundredths first: 0.004 counts as zero, 0.005 becomes 0.01 and does not. This absorbs
// the rounding left over from the width arithmetic.
bool d_is_zero(double d) {
    return std::floor(d * 100 + 0.5) / 100 == 0;
}

// Leaves out changes that round to zero. Note the order of arguments: row first here, column first
// in ResizeCell.
void resize(TableModel& m, int row, int column, double d) {
    if (!d_is_zero(d)) m.ResizeCell(column, row, d);
}

// The sub-question number mark.
std::u16string sub_number_mark(const varno_style& st, int number) {
    std::string out;
    format_number_mark(st.shomon_num, st.shomon_jfont, out, std::to_string(number), st.shomon_lfont, st.shomon_size);
    return wide(out);
}

void set_number_box(TableModel& m, int row, int column, std::u16string_view mark) {
    if (CCellEdit* c = m.cell(row, column)) c->SetTextFromEntry(number_box_text(mark) + u"</entry>");
}

void set_borders(TableModel& m, int row, int column, std::u16string_view text) {
    if (CCellEdit* c = m.cell(row, column)) c->SetBorderText(text);
}

// The grid rows of the dialog rows: every row up to the one at which the
// running count reaches 100.
std::vector<int32_t> used_rows(const std::vector<int32_t>& rows) {
    // The row that reaches the limit is kept whole, so the sum can pass it: with rows of 15 the
    // seventh brings 105 and ends the list, and the passes leave 101 to 105 without a number.
    std::vector<int32_t> used;
    int32_t sum = 0;
    for (int32_t n : rows) {
        used.push_back(n);
        sum += n;
        if (sum >= kNumberedLimit) break;
    }
    return used;
}

// Works in three passes. The merges address raw grid columns, so they come before any width
// change; the later passes look a column up by its visible position, because resizing and
// NormalizeColumns can shift the raw ones.
void horizontal_passes(TableModel& m, const std::vector<int32_t>& rows, const varno_style& st, float saved_size,
                       double total, int32_t slots) {
    // The size is cut to one decimal before scaling: 10.5 gives 105 * 24 / 283.5, about 8.89.
    const double w_num = std::trunc(double(saved_size) * 10) * 24 / 283.5;
    for (int k = 0; k < int(rows.size()); ++k) {
        const int n = rows[std::size_t(k)];
        // A row of 3 needs 6 cells, so columns 5 to 29 become its last cell. A row of 0 becomes
        // one cell across the whole width, and a row of 15 fills the grid and needs no merge.
        const int cells = n == 0 ? 1 : 2 * n;
        if (cells < kGridColumns) m.MergeCells(cells - 1, k, kGridColumns - 1, k);
    }
    for (int k = 0; k < int(rows.size()); ++k) {
        const int n = rows[std::size_t(k)];
        // A row of 15 already uses all 30 columns and keeps their uniform widths; an empty row has
        // nothing to divide.
        if (n >= 1 && n <= 14) {
            const double w_ans = (total - w_num * n) / n;
            if (n == 1) {
                resize(m, k, 0, m.GetCellWidth(k, NthVisibleCellColumn(k, m, 1)) - w_ans);
            } else {
                // Goes from right to left because the merged last cell holds the surplus width,
                // and each step hands a cell's excess to its left neighbour. With total 120, n 2
                // and w_num 8, the cells start as 4, 4, 4, 108 and w_ans is 52: step 3 gives 4, 4,
                // 60, 52 and step 2 gives 4, 56, 8, 52.
                for (int j = 2 * n - 1; j >= 2; --j) {
                    const double d = m.GetCellWidth(k, NthVisibleCellColumn(k, m, j)) - (j % 2 ? w_ans : w_num);
                    resize(m, k, NthVisibleCellColumn(k, m, j - 1), d);
                    m.NormalizeColumns();
                }
            }
            // Sets the last open border, between the first number box and its answer box. In the
            // example above 8 - 4 moves it by 4, giving 8, 52, 8, 52. For n 1 the step above has
            // already placed this border.
            resize(m, k, 0, w_num - m.GetCellWidth(k, 0));
        }
        m.NormalizeColumns();
    }
    // h counts cells and number counts sub-questions, both running on across rows. Two cells
    // belong to a sub-question, so cell 200 is the number box of sub-question 101, the first one
    // past the limit.
    int h = 0, number = 0;
    for (int k = 0; k < int(rows.size()); ++k)
        for (int j = 0; j < 2 * rows[std::size_t(k)]; ++j) {
            const int column = NthVisibleCellColumn(k, m, j);
            if (h >= 2 * kNumberedLimit) set_borders(m, k, column, u"thin,none,none,none,none,none,none");
            if (j % 2 == 0) {
                ++number;
                // Past the limit the box is still written, with an empty mark, so it has the same
                // paragraph format as the others.
                set_number_box(m, k, column,
                               number <= slots && h < 2 * kNumberedLimit ? sub_number_mark(st, number) : u"");
            }
            ++h;
        }
}

// A filled dialog row takes two grid rows, numbers above and answers below, and an empty one takes
// a single row. All three passes must advance r by the same steps, or they would work on the wrong
// grid rows.
void vertical_passes(TableModel& m, const std::vector<int32_t>& rows, const varno_style& st, double total,
                     int32_t grid_rows, int32_t slots) {
    int r = 0;
    for (int32_t n : rows) {
        if (n == 0) {
            if (r < grid_rows) m.MergeCells(0, r, kGridColumns - 1, r);
            r += 1;
        } else if (n < kGridColumns) {
            // Both rows get the same merge so that each answer box stays under its number box. A
            // row of 4 merges columns 3 to 29 into its fourth box.
            for (int rr : {r, r + 1})
                if (rr < grid_rows) m.MergeCells(n - 1, rr, kGridColumns - 1, rr);
            r += 2;
        } else {
            r += 2;
        }
    }
    r = 0;
    for (int32_t n : rows) {
        if (r >= grid_rows) break;
        if (n == 0) {
            r += 1;
            continue;
        }
        if (n < kGridColumns) {
            // The boxes of a row share the total width equally, and the surplus moves leftwards
            // from the merged last cell as in the horizontal layout.
            const double w_box = total / n;
            for (int j = n - 1; j >= 2; --j) {
                // Measured on the upper row and applied to both, which keeps their borders in
                // line.
                const double d = m.GetCellWidth(r, NthVisibleCellColumn(r, m, j)) - w_box;
                for (int rr : {r, r + 1}) resize(m, rr, NthVisibleCellColumn(rr, m, j - 1), d);
                m.NormalizeColumns();
            }
            // The loop stops at box 2, so the border behind the first box is set here. A single
            // box already has the full width and gets a change of zero.
            const double d = w_box - m.GetCellWidth(r, 0);
            for (int rr : {r, r + 1}) resize(m, rr, 0, d);
        }
        r += 2;
        m.NormalizeColumns();
    }
    int number = 0;
    r = 0;
    for (int32_t n : rows) {
        if (r >= grid_rows) break;
        if (n == 0) {
            r += 1;
            continue;
        }
        for (int s = 0; s < n; ++s) {
            const int column = NthVisibleCellColumn(r, m, s);
            ++number;
            // With four rows of 30 the fourth holds 91 to 120: the boxes from 101 on lose their
            // borders in the number row and in the answer row below it.
            if (number > kNumberedLimit) {
                set_borders(m, r, column, u"none,none,none,none,none,none,none");
                set_borders(m, r + 1, NthVisibleCellColumn(r + 1, m, s), u"none,none,none,none,none,none,none");
            }
            set_number_box(m, r, column,
                           number <= slots && number <= kNumberedLimit ? sub_number_mark(st, number) : u"");
        }
        r += 2;
    }
}

// The number of the large problem whose block holds segment i, as its
// problem-number run shows it (the run's digits, full-width ones as ASCII
// digits); empty outside a numbered problem, where the teacher writes the
// number into the mark.
std::string large_problem_number(const fcmini_ctx& segs, int i) {
    // First walks back to the nearest top-level frame that belongs to a problem, then searches
    // from the front for that problem's frame with seq 0 and reads the number there. Reaching
    // index 0 on the way back means no problem was found.
    const int n = std::min<int>(segs.seg_count, int(segs.segs.size()));
    while (i > 0 && i < n && !(fseg_base_kind(segs.segs[std::size_t(i)].kind) == FSEG_FRAME &&
                               segs.segs[std::size_t(i)].nest_depth == 0 && segs.segs[std::size_t(i)].frame.mondai_id > 0))
        --i;
    if (i <= 0 || i >= n) return {};
    const int32_t problem = segs.segs[std::size_t(i)].frame.mondai_id;
    for (int f = 1; f < n; ++f) {
        const fseg& frame = segs.segs[std::size_t(f)];
        if (fseg_base_kind(frame.kind) != FSEG_FRAME || frame.frame.mondai_id != problem || frame.frame.seq != 0) continue;
        std::string digits;
        bool in_run = false;
        for (int k = f + 1; k < n && fseg_base_kind(segs.segs[std::size_t(k)].kind) != FSEG_FRAME; ++k) {
            const fseg& c = segs.segs[std::size_t(k)];
            if (fseg_base_kind(c.kind) != FSEG_CHAR) continue;
            // Only the first flagged run counts: characters before it are skipped, and the first
            // unflagged character behind it ends the search. Segments that are not characters do
            // not end the run.
            if (c.run_flag != 1) {
                if (in_run) break;
                continue;
            }
            in_run = true;
            const int32_t code = c.chr.codes[0];
            // Characters of the run that are not digits are dropped, so a run showing full-width 1
            // and 2 between other characters gives "12".
            if (code >= '0' && code <= '9') digits += char(code);
            else if (code >= 0xFF10 && code <= 0xFF19) digits += char('0' + code - 0xFF10);
        }
        // A run without digits also ends the search, with an empty number; a frame without any run
        // lets it go on.
        if (in_run) return digits;
    }
    return {};
}

int build_table(bool vertical, int first, std::string& marked, const varno_style& st, const fcmini_ctx& segs,
                const answer_field_request& req, const std::function<void(int)>& show) {
    if (req.rows.empty()) return -1;
    // The marker changes are made on a copy, so the refusals below leave the caller's text alone.
    std::string work = marked;
    if (!vertical) NormalizeEncMarkerRange(work);
    std::u16string before, selected, after;
    if (!SplitAtReplaceRange(wide(work), before, selected, after)) return -1;
    // The start marker sits inside a table element here. The range is widened over the table and
    // the text split again, since a new table cannot be put between a table's own tags.
    if (after.starts_with(u"<tgroup ")) {
        ExtendRepRangeOverTable(work, &segs);
        if (!SplitAtReplaceRange(wide(work), before, selected, after)) return -1;
    }
    // Kept from before the mark's paragraph is added: its length is the position where open runs
    // are closed, and its content tells which runs those are.
    const std::u16string before_mark = before;

    // The large-problem number mark in a paragraph of its own, with the
    // number of the large problem the field is added to.
    std::u16string mark;
    // With the value "10" the mark stays empty, but its paragraph is still written.
    if (st.daimon_num != u"10") {
        std::string out;
        make_number_mark_xml(st.daimon_num, st.daimon_jfont, out, large_problem_number(segs, first), st.daimon_lfont,
                             st.daimon_size);
        mark = wide(out);
    }
    const int n_segs = std::min<int>(segs.seg_count, int(segs.segs.size()));
    // Gives 0 for an index outside the segments, so the looks at first - 1 and first - 2 need no
    // checks of their own.
    auto kind_at = [&](int i) { return i >= 0 && i < n_segs ? fseg_base_kind(segs.segs[std::size_t(i)].kind) : 0; };
    const std::u16string open = u"<p text-align=\"justify\">\r\n";
    // Decides whether the mark needs a new paragraph. Behind a closed one it opens its own; near
    // the start of a frame or right behind a line segment it can use the paragraph already open;
    // otherwise that paragraph is closed first.
    if (before.ends_with(u"</p>")) {
        before += open;
    } else if (kind_at(first - 2) == FSEG_FRAME) {
        if (kind_at(first) == FSEG_TABLE) before += open;
    } else if (kind_at(first - 1) == FSEG_LINE && req.display_state != 3) {
    } else {
        before += u"</p>" + open;
    }
    before += mark + u"</p>\r\n";

    // The grid.
    const std::vector<int32_t> rows = used_rows(req.rows);
    int32_t grid_rows = 0;
    for (int32_t n : rows) grid_rows += vertical && n > 0 ? 2 : 1;
    // The most sub-questions the grid rows can number: 3 horizontal rows give 45, 4 vertical grid
    // rows give 120.
    const int32_t slots = grid_rows * (vertical ? 30 : 15);
    const int32_t frame = first >= 0 && first < n_segs ? segs.segs[std::size_t(first)].owner_frame : 0;
    char width[32];
    // The frame width is divided by 100 and then over the 30 columns: 45000 gives 15.00 for each.
    std::snprintf(width, sizeof width, "%0.2f", double(GetFrameWidth(segs, frame)) / 100 / kGridColumns);
    std::u16string grid = u"<table colsep=\"1\" rowsep=\"1\" align=\"justify\"><tgroup colsep=\"1\" rowsep=\"1\" cols=\"30\">";
    for (int i = 1; i <= kGridColumns; ++i)
        grid += u"<colspec colname=\"" + wide(std::to_string(i)) + u"\" colnum=\"" + wide(std::to_string(i)) +
                u"\" colwidth=\"" + wide(width) + u"pt\"/>";
    grid += u"<tbody valign=\"top\"><rep-s />";
    // Starts with the quote that closes the colname value written just before it.
    const std::u16string align = vertical ? u"\" align=\"center\" valign=\"top\" " : u"\" align=\"center\" valign=\"middle\" ";
    for (int r = 0; r < grid_rows; ++r) {
        grid += u"<row>";
        for (int i = 1; i <= kGridColumns; ++i)
            grid += u"<entry colname=\"" + wide(std::to_string(i)) + align + std::u16string(kBoxAttributes) +
                    std::u16string(kCellParagraph) + std::u16string(kCellParagraph) + u"</entry>";
        grid += u"</row>";
    }
    grid += u"</tbody></tgroup></table>";

    TableModel model;
    if (model.Load(grid) != 0) return -1;
    // Read from the loaded model so that it is in the same unit as the cell widths it is compared
    // with.
    const double total = model.GetTotalWidth();
    if (vertical)
        vertical_passes(model, rows, st, total, grid_rows, slots);
    else
        horizontal_passes(model, rows, st, req.saved_shomon_size, total, slots);
    model.NormalizeColumns();
    if (model.GetRowCount() > 0 && int(model.rows.front().size()) > kMaxColumns) {
        if (show) show(381);
        return -1;
    }
    std::u16string table;
    model.Store(table);
    // Takes out the markers that came with the grid or the model; the only caret in the new part
    // is the one written behind the table below.
    replace_all(table, u"<caret />", u"");
    replace_all(table, u"<rep-s />", u"");

    const std::u16string styles = CollectOpenStyleTags(vertical ? before : before_mark);
    // The runs open at the field's place close in front of it (and open
    // again behind it), so that no paragraph ends inside a run.
    before.insert(before_mark.size(), wide(close_trailing_styles(ucs2_to_utf8(CollectOpenStyleTags(before_mark)))));
    replace_all(after, u"<caret />", u"");
    // Has to wait until the closing tags are inserted: removing carets earlier would shorten the
    // text and make the stored length point to the wrong place.
    replace_all(before, u"<caret />", u"");
    const caret_pos& a = segs.anchor_rec;
    // An anchor at the origin or at the caret's own position counts as no selection.
    const bool no_range = (a.x == 0 && a.y == 0) || (a.x == segs.caret_rec.x && a.y == segs.caret_rec.y);
    std::u16string result;
    // The rest of the text needs a paragraph to land in. One that starts with an indented
    // paragraph is used as it is, one that starts with a table gets an empty paragraph in between,
    // and otherwise a paragraph is opened for the remainder. A selected table needs none of this,
    // as the new table takes its place.
    if (no_range || kind_at(first) != FSEG_TABLE) {
        if (after.starts_with(u"<p margin-left=\"1em\">"))
            result = before + table + u"<caret />" + styles + after;
        else if (after.starts_with(u"<table"))
            result = before + table + (vertical ? u"<caret /><p margin-left=\"1em\"></p>" : u"<caret /><p margin-left=\"0em\"></p>") +
                     styles + after;
        else
            result = before + table + (vertical ? u"<caret /><p margin-left=\"1em\">" : u"<caret /><p margin-left=\"0em\">") +
                     u"\r\n" + styles + after;
    } else {
        result = before + table + u"<caret />" + styles + after;
    }
    // The text in selected is not used again: leaving it out of the result is what replaces the
    // range.
    replace_all(result, u"<pend />", u"");
    marked = ucs2_to_utf8(result);
    return 0;
}

}  // namespace

bool SplitAtReplaceRange(std::u16string text, std::u16string& before, std::u16string& selected,
                         std::u16string& after) {
    // The outputs are emptied first and stay empty when there is no start marker.
    before.clear(), selected.clear(), after.clear();
    constexpr std::u16string_view kS = u"<rep-s />", kE = u"<rep-e />";
    const std::size_t s = text.find(kS);
    if (s == std::u16string::npos) return false;
    before = text.substr(0, s);
    // The search begins behind the start marker, so an end marker in front of it is not taken as
    // the end and stays in before.
    const std::size_t e = text.find(kE, s + kS.size());
    if (e != std::u16string::npos) {
        selected = text.substr(s + kS.size(), e - s - kS.size());
        after = text.substr(e + kE.size());
    } else {
        after = text.substr(s + kS.size());
    }
    return true;
}

// Counts a cell if it is not merged horizontally or is the master of its merge. With columns 5 to
// 29 merged, k 4 gives 4, while k 6 gives 0 because only six cells count. As 0 is also the first
// column, a caller cannot tell a missing cell from it and has to keep k in range.
int NthVisibleCellColumn(int row, const TableModel& model, int k) {
    if (row < 0 || row >= model.GetRowCount() || model.rows.empty()) return 0;
    const int columns = int(model.rows.front().size());
    int seen = 0;
    for (int c = 0; c < columns; ++c) {
        const CCellEdit* cell = model.cell(row, c);
        if (!cell) continue;
        const CCellEdit* master = cell->GetHorizontalMaster();
        if (!cell->horizontallyMerged || master == cell) {
            if (seen == k) return c;
            ++seen;
        }
    }
    return 0;
}

int BuildHorizontalAnswerTable(int first_segment, std::string& marked, const varno_style& style,
                               const fcmini_ctx& segs, const answer_field_request& request,
                               const std::function<void(int)>& show) {
    return build_table(false, first_segment, marked, style, segs, request, show);
}

int BuildVerticalAnswerTable(int first_segment, std::string& marked, const varno_style& style,
                             const fcmini_ctx& segs, const answer_field_request& request,
                             const std::function<void(int)>& show) {
    return build_table(true, first_segment, marked, style, segs, request, show);
}

int AddLargeProblemAnswerField(answer_field_env& env, const answer_field_request& request) {
    if (!env.doc || !env.doc->env.ctx || !env.commands || !env.style) return 0;
    const fcmini_ctx& segs = *env.doc->env.ctx;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    if (r.first_index < 0) return 0;
    fcmini_edit_ctx ec;
    const fseg& first = segs.segs[std::size_t(r.first_index)];
    ec.start_frame = first.owner_frame;
    ec.start_moji = first.moji_id;
    ec.start_side = r.first_side;
    // Stands for a selection without an end, until a valid last index replaces it below.
    ec.end_frame = -1;
    if (r.last_index >= 0 && r.last_index < segs.seg_count) {
        int last = r.last_index, side = r.last_side;
        const fseg& l = segs.segs[std::size_t(last)];
        // An end after a character that holds a nested frame ends behind
        // the nested frame's last character.
        if (fseg_base_kind(l.kind) == FSEG_CHAR && side == 2 && l.anchor > 0 && l.anchor < segs.seg_count &&
            fseg_base_kind(segs.segs[std::size_t(l.anchor)].kind) == FSEG_NEST) {
            // Keeps the last character with a positive id before the end segment; if there is
            // none, the outer character stays the end.
            for (int i = l.anchor; i < segs.seg_count && fseg_base_kind(segs.segs[std::size_t(i)].kind) != FSEG_END; ++i)
                if (fseg_base_kind(segs.segs[std::size_t(i)].kind) == FSEG_CHAR && segs.segs[std::size_t(i)].moji_id > 0)
                    last = i;
        }
        const fseg& e = segs.segs[std::size_t(last)];
        ec.end_frame = e.owner_frame;
        ec.end_moji = e.moji_id;
        ec.end_side = side;
    }
    std::string marked, msg;
    if (mark_and_restore(&ec, &segs, env.doc->m_internalXml, marked, msg) != 0) return 0;
    // Without a range the marking writes the caret's place as <ins />: the
    // field's range starts there.
    if (ec.end_frame == -1 && marked.find("<rep-s />") == std::string::npos) {
        // The marker is 7 characters long. Without it there is no place for the field, and nothing
        // is changed.
        const std::size_t at = marked.find("<ins />");
        if (at == std::string::npos) return 0;
        marked.replace(at, 7, "<rep-s />");
    }
    // Moves the end marker behind the closing tag of the enc element, so that this tag falls into
    // the replaced range and does not open the text behind the field. The second pair does the
    // same where a bold end stands in between.
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"<rep-e /></enc>", "</enc><rep-e />"},
                                  {"<rep-e /><bold-e /></enc>", "<bold-e /></enc><rep-e />"}})
        for (std::size_t at = marked.find(from); at != std::string::npos; at = marked.find(from, at + to.size()))
            marked.replace(at, from.size(), to);
    ExtendRepRangeOverJidori(marked);
    const int built = request.layout == ANSWER_VERTICAL
                          ? BuildVerticalAnswerTable(r.first_index, marked, *env.style, segs, request, env.show)
                          : BuildHorizontalAnswerTable(r.first_index, marked, *env.style, segs, request, env.show);
    // Any refusal of the generators ends here, before ApplyEdit is called.
    if (built != 0) return 0;
    // A worksheet holds no more than its limit.
    if (marked.size() > kDocumentCapacity) {
        if (env.show) env.show(179);
        return 0;
    }
    // Results of ApplyEdit other than 1 are all reported as 0, nothing inserted.
    return env.commands->ApplyEdit(marked, 0) == 1 ? 1 : 0;
}
