#include "main/commands/answer_field.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "main/builder/number_marks.h"
#include "main/commands/block_check.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/document/print_table.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/marking.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/editengine/wide_text.h"
#include "main/table/model/table_model.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

namespace {

constexpr int kColumns = 30;
constexpr int kMaxColumns = 50;
constexpr int kNumberLimit = 100;
constexpr int kTooManyColumns = 381;
// The marked document is the view's work buffer: a longer result is refused.
constexpr std::size_t kWorkBufferLimit = std::size_t(64) << 20;

constexpr std::u16string_view kRepS = u"<rep-s />", kRepE = u"<rep-e />", kCaret = u"<caret />";
constexpr std::u16string_view kCellFont = u"<font name=\"ＭＳ 明朝\" size=\"10.5pt\" /><fscale x=\"100\" y=\"100\"/>";
constexpr std::u16string_view kHorizontalAlign = u"\" align=\"center\" valign=\"middle\" ";
constexpr std::u16string_view kVerticalAlign = u"\" align=\"center\" valign=\"top\" ";
constexpr std::u16string_view kBoxAttributes =
    u"colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" frame=\"thin,thin,thin,thin,none,none,none\" "
    u"padding=\"0.0mm,0.5mm,0.0mm,0.5mm\">";

std::u16string left_paragraph() {
    return u"<para margin-left=\"0.0em\" text-align=\"left\">" + std::u16string(kCellFont) + u"</para>";
}

std::u16string number_box_text(const std::u16string& mark) {
    return u"<para margin-left=\"0.0em\" text-align=\"center\">" + mark + std::u16string(kCellFont) + u"</para>";
}

void remove_all(std::u16string& text, std::u16string_view what) {
    for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// The width differences the passes act on: not zero after rounding to
// hundredths of a millimetre.
bool differs(double d) {
    return std::floor(d * 100.0 + 0.5) / 100.0 != 0.0;
}

std::string fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.2f", v);
    return buf;
}

enum class layout { horizontal, vertical };

// The number rows the field writes: the dialog rows up to the one at
// which the count of sub-questions first reaches 100.
std::size_t written_dialog_rows(const std::vector<int32_t>& counts) {
    int sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        sum += std::max(0, counts[i]);
        if (sum >= kNumberLimit) return i + 1;
    }
    return counts.size();
}

std::u16string grid_markup(layout kind, int rows, double column_width_pt) {
    std::u16string m = u"<table colsep=\"1\" rowsep=\"1\" align=\"justify\">";
    m += u"<tgroup colsep=\"1\" rowsep=\"1\" cols=\"" + to_wide(std::to_string(kColumns)) + u"\">";
    const std::u16string w = to_wide(fixed2(column_width_pt));
    for (int i = 1; i <= kColumns; ++i) {
        const std::u16string n = to_wide(std::to_string(i));
        m += u"<colspec colname=\"" + n + u"\" colnum=\"" + n + u"\" colwidth=\"" + w + u"pt\"/>";
    }
    m += u"<tbody valign=\"top\">";
    const std::u16string para = left_paragraph();
    std::u16string row = u"<row>";
    for (int i = 1; i <= kColumns; ++i)
        row += u"<entry colname=\"" + to_wide(std::to_string(i)) +
               std::u16string(kind == layout::horizontal ? kHorizontalAlign : kVerticalAlign) +
               std::u16string(kBoxAttributes) + para + para + u"</entry>";
    row += u"</row>";
    for (int r = 0; r < rows; ++r) m += row;
    // The model reads the table around the start marker.
    m += std::u16string(kRepS) + u"</tbody></tgroup></table>";
    return m;
}

std::u16string sub_question_mark(const varno_style& style, int number) {
    std::string out;
    format_number_mark(style.shomon_num, style.shomon_jfont, out, std::to_string(number), style.shomon_lfont,
                       style.shomon_size);
    return to_wide(out);
}

void set_number_box(TableModel& model, int row, int column, const std::u16string& mark) {
    if (CCellEdit* c = model.cell(row, column)) c->text = number_box_text(mark);
}

void set_borders(TableModel& model, int row, int column, std::u16string_view borders) {
    if (CCellEdit* c = model.cell(row, column)) c->SetBorderText(borders);
}

void resize_if(TableModel& model, int column, int row, double d) {
    if (differs(d)) model.ResizeCell(column, row, d);
}

void horizontal_passes(TableModel& model, const answer_table_input& in, int grid_rows, double total) {
    const double w_num = std::trunc(double(in.saved_shomon_size) * 10.0) * 24.0 / 283.5;
    for (int k = 0; k < grid_rows; ++k) {
        const int n = in.row_counts[std::size_t(k)];
        const int cells = n == 0 ? 1 : 2 * n;
        if (cells < kColumns) model.MergeCells(cells - 1, k, kColumns - 1, k);
    }
    for (int k = 0; k < grid_rows; ++k) {
        const int n = in.row_counts[std::size_t(k)];
        if (n >= 1 && 2 * n < kColumns) {
            const double w_ans = (total - w_num * n) / n;
            if (n == 1) {
                resize_if(model, 0, k, model.GetCellWidth(k, NthVisibleCellColumn(k, model, 1)) - w_ans);
            } else {
                for (int j = 2 * n - 1; j >= 2; --j) {
                    const double d = model.GetCellWidth(k, NthVisibleCellColumn(k, model, j)) - (j % 2 ? w_ans : w_num);
                    resize_if(model, NthVisibleCellColumn(k, model, j - 1), k, d);
                    model.NormalizeColumns();
                }
            }
            resize_if(model, 0, k, w_num - model.GetCellWidth(k, 0));
        }
        model.NormalizeColumns();
    }
    const int slots = grid_rows * 15;
    int h = 0, m = 0;
    for (int k = 0; k < grid_rows; ++k) {
        const int n = in.row_counts[std::size_t(k)];
        for (int j = 0; j < 2 * n; ++j) {
            const int column = NthVisibleCellColumn(k, model, j);
            if (h >= 2 * kNumberLimit) set_borders(model, k, column, u"thin,none,none,none,none,none,none");
            if (j % 2 == 0) {
                ++m;
                set_number_box(model, k, column,
                               m <= slots && h < 2 * kNumberLimit ? sub_question_mark(*in.style, m) : std::u16string());
            }
            ++h;
        }
    }
}

void vertical_passes(TableModel& model, const answer_table_input& in, std::size_t dialog_rows, int grid_rows,
                     double total) {
    const auto count = [&](std::size_t i) { return in.row_counts[i]; };
    int r = 0;
    for (std::size_t i = 0; i < dialog_rows; ++i) {
        const int n = count(i);
        if (n == 0) {
            model.MergeCells(0, r, kColumns - 1, r);
            r += 1;
        } else {
            if (n < kColumns) {
                model.MergeCells(n - 1, r, kColumns - 1, r);
                model.MergeCells(n - 1, r + 1, kColumns - 1, r + 1);
            }
            r += 2;
        }
    }
    r = 0;
    for (std::size_t i = 0; i < dialog_rows && r < grid_rows; ++i) {
        const int n = count(i);
        if (n == 0) {
            r += 1;
            continue;
        }
        if (n < kColumns) {
            const double w_box = total / n;
            for (int j = n - 1; j >= 2; --j) {
                const double d = model.GetCellWidth(r, NthVisibleCellColumn(r, model, j)) - w_box;
                if (differs(d)) {
                    const int column = NthVisibleCellColumn(r, model, j - 1);
                    model.ResizeCell(column, r, d);
                    model.ResizeCell(column, r + 1, d);
                }
                model.NormalizeColumns();
            }
            const double d = w_box - model.GetCellWidth(r, 0);
            if (differs(d)) {
                model.ResizeCell(0, r, d);
                model.ResizeCell(0, r + 1, d);
            }
        }
        r += 2;
        model.NormalizeColumns();
    }
    const int slots = grid_rows * kColumns;
    int m = 0;
    r = 0;
    for (std::size_t i = 0; i < dialog_rows && r < grid_rows; ++i) {
        const int n = count(i);
        if (n == 0) {
            r += 1;
            continue;
        }
        for (int s = 0; s < n; ++s) {
            const int column = NthVisibleCellColumn(r, model, s);
            ++m;
            if (m > kNumberLimit) {
                set_borders(model, r, column, u"none,none,none,none,none,none,none");
                set_borders(model, r + 1, NthVisibleCellColumn(r + 1, model, s), u"none,none,none,none,none,none,none");
            }
            set_number_box(model, r, column,
                           m <= slots && m <= kNumberLimit ? sub_question_mark(*in.style, m) : std::u16string());
        }
        r += 2;
    }
}

// The paragraph text around the number mark, from the segments before the
// first selected one.
std::u16string mark_paragraph_opening(const std::u16string& before, int first, const answer_table_input& in) {
    static constexpr std::u16string_view open = u"<p text-align=\"justify\">\r\n";
    if (std::u16string_view(before).ends_with(u"</p>")) return std::u16string(open);
    const fcmini_ctx& segs = *in.segs;
    const auto kind = [&](int i) { return i >= 0 && i < segs.seg_count ? segs.segs[std::size_t(i)].kind : 0; };
    if (kind(first - 2) == FSEG_FRAME) return kind(first) == FSEG_TABLE ? std::u16string(open) : std::u16string();
    if (kind(first - 1) == FSEG_LINE && in.display_state != 3) return {};
    return u"</p>" + std::u16string(open);
}

int build_answer_table(layout kind, int first, std::string& marked, const answer_table_input& in) {
    if (!in.style || !in.segs || in.row_counts.empty() || first < 0 || first >= in.segs->seg_count) return -1;
    std::string work = marked;
    if (kind == layout::horizontal) NormalizeEncMarkerRange(work);
    std::u16string before, selected, after;
    if (!SplitAtReplaceRange(to_wide(work), before, selected, after)) return -1;
    if (after.starts_with(u"<tgroup ")) {
        ExtendRepRangeOverTable(work, in.segs);
        if (!SplitAtReplaceRange(to_wide(work), before, selected, after)) return -1;
    }
    const std::u16string before_mark = before;

    const varno_style& style = *in.style;
    std::u16string mark;
    if (leading_int(style.daimon_num) != 10) {
        std::string out;
        make_number_mark_xml(style.daimon_num, style.daimon_jfont, out, "", style.daimon_lfont, style.daimon_size);
        mark = to_wide(out);
    }
    before += mark_paragraph_opening(before, first, in);
    before += mark + u"</p>\r\n";

    const std::size_t dialog_rows = written_dialog_rows(in.row_counts);
    int grid_rows = 0;
    for (std::size_t i = 0; i < dialog_rows; ++i)
        grid_rows += kind == layout::horizontal || in.row_counts[i] <= 0 ? 1 : 2;

    const int32_t frame_width = GetFrameWidth(*in.segs, in.segs->segs[std::size_t(first)].owner_frame);
    TableModel model;
    if (model.Load(grid_markup(kind, grid_rows, double(frame_width) / 100.0 / kColumns)) != 0) return -1;
    const double total = model.GetTotalWidth();
    if (kind == layout::horizontal)
        horizontal_passes(model, in, grid_rows, total);
    else
        vertical_passes(model, in, dialog_rows, grid_rows, total);
    model.NormalizeColumns();
    if (model.GetRowCount() > 0 && int(model.rows.front().size()) > kMaxColumns) {
        if (in.refuse) in.refuse(kTooManyColumns);
        return -1;
    }
    std::u16string table;
    model.Store(table);
    // The caret goes behind the table, where the assembly puts it.
    remove_all(table, kCaret);

    std::u16string styles = CollectOpenStyleTags(kind == layout::horizontal ? before_mark : before);
    remove_all(after, kCaret);
    remove_all(before, kCaret);

    std::u16string out;
    const bool range = caret_has_selection(*in.segs);
    if (!range || in.segs->segs[std::size_t(first)].kind != FSEG_TABLE) {
        const bool horizontal = kind == layout::horizontal;
        if (after.starts_with(u"<p margin-left=\"1em\">"))
            out = before + table + std::u16string(kCaret) + styles + after;
        else if (after.starts_with(u"<table"))
            out = before + table +
                  (horizontal ? u"<caret /><p margin-left=\"0em\"></p>" : u"<caret /><p margin-left=\"1em\"></p>") +
                  styles + after;
        else
            out = before + table +
                  (horizontal ? u"<caret /><p margin-left=\"0em\">" : u"<caret /><p margin-left=\"1em\">") + u"\r\n" +
                  styles + after;
    } else {
        out = before + table + std::u16string(kCaret) + styles + after;
    }
    remove_all(out, u"<pend />");
    std::string utf8 = to_utf8(out);
    if (utf8.size() > kWorkBufferLimit) return -1;
    marked = std::move(utf8);
    return 0;
}

}  // namespace

bool SplitAtReplaceRange(std::u16string text, std::u16string& before, std::u16string& selected,
                         std::u16string& after) {
    before.clear();
    selected.clear();
    after.clear();
    const std::size_t s = text.find(kRepS);
    if (s == std::u16string::npos) return false;
    before = text.substr(0, s);
    const std::size_t from = s + kRepS.size();
    const std::size_t e = text.find(kRepE, from);
    if (e == std::u16string::npos) {
        after = text.substr(from);
    } else {
        selected = text.substr(from, e - from);
        after = text.substr(e + kRepE.size());
    }
    return true;
}

int NthVisibleCellColumn(int row, const TableModel& model, int k) {
    if (row < 0 || row >= model.GetRowCount() || model.rows.empty()) return 0;
    const int columns = int(model.rows.front().size());
    const auto& cells = model.rows[std::size_t(row)];
    int seen = 0;
    for (int c = 0; c < columns && c < int(cells.size()); ++c) {
        const CCellEdit* cell = cells[std::size_t(c)];
        if (!cell) continue;
        const bool visible =
            !cell->horizontallyMerged || !cell->horizontalMaster || cell->horizontalMaster == cell;
        if (!visible) continue;
        if (seen == k) return c;
        ++seen;
    }
    return 0;
}

int BuildHorizontalAnswerTable(int first_segment, std::string& marked, const answer_table_input& in) {
    return build_answer_table(layout::horizontal, first_segment, marked, in);
}

int BuildVerticalAnswerTable(int first_segment, std::string& marked, const answer_table_input& in) {
    return build_answer_table(layout::vertical, first_segment, marked, in);
}

int AddLargeProblemAnswerField(const insert_command_env& env, const answer_field_request& request,
                               int32_t print_id) {
    const std::optional<insert_target> target = InsertCommandTarget(env);
    if (!target || request.row_counts.empty()) return 0;
    auto& [commands, doc, segs] = *target;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    if (r.first_index < 0 || r.first_index >= segs.seg_count) return 0;

    // The number styles: the print's page settings with the worksheet's
    // style; without such a print, the worksheet's style alone.
    const varno_style& own = commands.env().style ? *commands.env().style : doc.m_workingState.style;
    // A worksheet not read from a package has no saved copy: its own style
    // stands for it.
    const varno_style& saved = doc.m_storedState.style.shomon_size > 0 ? doc.m_storedState.style : own;
    varno_style merged;
    std::string msg;
    const PrintTable* prints = commands.env().prints;
    const bool known_print = prints && print_id >= 1 && print_id <= prints->count &&
                             prints->records[std::size_t(print_id - 1)].print_id == print_id;
    if (known_print ? !copy_varno_style_with_page(merged, prints->records[std::size_t(print_id - 1)].print_style,
                                                  own, saved, msg)
                    : !copy_varno_style(merged, own, msg))
        return 0;

    const fcmini_edit_ctx ctx = InsertSelectionContext(segs, CaretContextFlags{});
    std::string marked;
    if (mark_and_restore(&ctx, &segs, doc.m_internalXml, marked, msg) != 0) return 0;
    settle_range_end_at_enc(marked);
    ExtendRepRangeOverJidori(marked);

    answer_table_input in;
    in.style = &merged;
    in.segs = &segs;
    in.display_state = commands.env().view ? commands.env().view->display_state : 2;
    in.row_counts = request.row_counts;
    in.saved_shomon_size = saved.shomon_size;
    in.refuse = [&env](int number) { env.ui.show(number); };
    const int built = request.layout == 2 ? BuildVerticalAnswerTable(r.first_index, marked, in)
                                          : BuildHorizontalAnswerTable(r.first_index, marked, in);
    if (built != 0) return 0;
    if (commands.env().flags) commands.env().flags->modified = 1;
    if (commands.ApplyEdit(marked, 0) != 1) return 0;
    SettleSelectionAfterInsert(segs, false);
    return 1;
}
