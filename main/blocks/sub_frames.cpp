#include "main/blocks/sub_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "main/table/model/table_model.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::u16string_view kNewRowBorders = u"thin,thin,thin,thin,none,none,none";

bool visible(const CCellEdit* c) {
    return c && !c->IsHorizontallyCovered();
}

// A font name as it can stand in an attribute.
std::string attribute_text(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '"' && c != '<' && c != '>' && c != '&') out += c;
    return out;
}

std::u16string paragraph(const char* align, const std::string& font, double size) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "<para margin-left=\"0.0em\" text-align=\"%s\"><font name=\"%s\" size=\"%.2fpt\" /><fscale x=\"100\" "
                  "y=\"100\"/><pend /></para>",
                  align, attribute_text(font).c_str(), size);
    return utf8_to_ucs2(text).value_or(u"");
}

double millimetres(double pt) {
    return pt * 100.0 / 283.5;
}

// Lays the pieces first .. last of a row out from the last back to the one
// after the first, each to its target width (the first keeps the rest): a
// piece that differs from its target by 0.005 mm or more gives the
// difference to the piece before it.
void fit_widths(TableModel& t, int row, int first, int last, const std::vector<double>& targets) {
    for (int k = last; k > first; --k) {
        const int c = VisibleCellColumn(t, row, k), before = VisibleCellColumn(t, row, k - 1);
        if (c < 0 || before < 0) continue;
        const double d = t.GetCellWidth(row, c) - targets[std::size_t(k - first)];
        const float rounded = std::floor(float(d) * 100.0f + 0.5f) / 100.0f;
        if (rounded != 0.0f) t.ResizeCell(before, row, d);
    }
}

// The border lists of the visible cells of a row, and their return.
std::vector<std::u16string> borders_of(const TableModel& t, int row) {
    std::vector<std::u16string> out;
    if (row < 0 || row >= t.GetRowCount()) return out;
    for (int c = 0; c < t.GetColumnCount(); ++c)
        if (const CCellEdit* x = t.cell(row, c); visible(x)) out.push_back(x->GetBorderText());
    return out;
}

void restore_borders(TableModel& t, int row, const std::vector<std::u16string>& lists) {
    if (row < 0 || row >= t.GetRowCount()) return;
    std::size_t k = 0;
    for (int c = 0; c < t.GetColumnCount() && k < lists.size(); ++c) {
        CCellEdit* x = t.cell(row, c);
        if (!visible(x)) continue;
        x->SetBorderText(lists[k++]);
        x->rowsepTop = x->rowsep = x->colsepLeft = x->colsep = 1;
    }
}

int first_row_cells(const TableModel& t) {
    return VisibleCellCount(t, 0);
}

void put_caret(TableModel& t, int row, int column) {
    if (CCellEdit* x = t.cell(row, column)) x->GetHorizontalMaster()->GetVerticalMaster()->EnsureCaretMarker();
}

// The new row of 2n frames at `row`: merged into one cell, split into 2n,
// bordered, laid out (number boxes K, answers sharing the rest) and
// filled.
int lay_out_new_row(TableModel& t, const sub_frame_request& r, int row, bool round_first) {
    const int n = r.count, pieces = 2 * n;
    t.MergeCells(0, row, t.GetColumnCount() - 1, row);
    t.SplitFirstCell(pieces, row);
    for (int k = 0; k < pieces; ++k) {
        const int c = VisibleCellColumn(t, row, k);
        if (CCellEdit* x = t.cell(row, c)) x->SetBorderText(kNewRowBorders);
    }
    const double K = millimetres(r.number_width_pt);
    const double A = (t.GetTotalWidth() - n * K) / n;
    std::vector<double> targets(static_cast<std::size_t>(pieces));
    for (int k = 0; k < pieces; ++k) targets[std::size_t(k)] = k % 2 == 0 ? K : A;
    fit_widths(t, row, 1, pieces - 1, std::vector<double>(targets.begin() + 1, targets.end()));
    const int c0 = VisibleCellColumn(t, row, 0);
    if (c0 >= 0) {
        const double d = K - t.GetCellWidth(row, c0);
        const bool apply = round_first ? std::floor(float(d) * 100.0f + 0.5f) / 100.0f != 0.0f : d != 0;
        if (apply) t.ResizeCell(c0, row, d);
    }
    t.NormalizeColumns();
    if (first_row_cells(t) > kSubFrameFirstRowCells) return 381;
    for (int k = 0; k < pieces; ++k) {
        CCellEdit* x = t.cell(row, VisibleCellColumn(t, row, k));
        if (!x) continue;
        // The whole text (the cell's text setter keeps a single paragraph).
        x->text = k % 2 == 0 ? SubFrameNumberText(r.number_font, r.number_size)
                             : SubFrameTwoLineAnswerText(r.answer_font, r.answer_size);
    }
    return 0;
}

}  // namespace

int VisibleCellColumn(const TableModel& t, int row, int k) {
    if (row < 0 || row >= t.GetRowCount() || k < 0) return -1;
    int seen = 0;
    for (int c = 0; c < t.GetColumnCount(); ++c)
        if (visible(t.cell(row, c)) && seen++ == k) return c;
    return -1;
}

int VisibleCellOrdinal(const TableModel& t, int row, int column) {
    if (row < 0 || row >= t.GetRowCount() || column < 0 || column >= t.GetColumnCount()) return -1;
    int seen = -1;
    for (int c = 0; c <= column; ++c)
        if (visible(t.cell(row, c))) ++seen;
    return seen;
}

int VisibleCellCount(const TableModel& t, int row) {
    int n = 0;
    for (int c = 0; row >= 0 && row < t.GetRowCount() && c < t.GetColumnCount(); ++c)
        if (visible(t.cell(row, c))) ++n;
    return n;
}

std::u16string SubFrameNumberText(const std::string& font, double size) {
    return paragraph("center", font, size);
}

std::u16string SubFrameAnswerText(const std::string& font, double size) {
    return paragraph("left", font, size);
}

std::u16string SubFrameTwoLineAnswerText(const std::string& font, double size) {
    return paragraph("left", font, size) + paragraph("left", font, size);
}

int SplitSubQuestionFrame(TableModel& t, const sub_frame_request& r) {
    const int n = r.count;
    if (n < 1 || !t.cell(r.row, r.column)) return -1;
    if (VisibleCellCount(t, r.row) + n - 1 > kSubFramesPerRow) return 359;
    const double W = t.GetCellWidth(r.row, r.column);
    t.SplitCell(n, r.column, r.row);
    const int p = VisibleCellOrdinal(t, r.row, r.column);
    fit_widths(t, r.row, p, p + n - 1, std::vector<double>(std::size_t(n), W / n));
    t.NormalizeColumns();
    if (first_row_cells(t) > kSubFrameFirstRowCells) return 381;
    put_caret(t, r.row, VisibleCellColumn(t, r.row, p));
    return 0;
}

int SplitInsertSubQuestionFrame(TableModel& t, const sub_frame_request& r) {
    const int n = r.count;
    if (n < 1 || !t.cell(r.row, r.column)) return -1;
    if (VisibleCellCount(t, r.row) + 2 * n - 1 > kSubFramesPerRow) return 359;
    // Beside its own number cell the caret's cell begins with an answer.
    const bool beside_number = first_row_cells(t) > 1 && r.left_is_cell == 1;
    const int m = beside_number ? 2 * n - 1 : 2 * n;
    const double W = t.GetCellWidth(r.row, r.column);
    CCellEdit* caret = t.cell(r.row, r.column)->GetHorizontalMaster();
    t.SplitCell(m, r.column, r.row);
    const double K = beside_number ? r.left_width_mm : double(int(r.shomon_size * 10)) * 24 / 283.5;
    const double A = beside_number ? (W - K * (n - 1)) / n : (W - K * n) / n;
    const int p = beside_number ? VisibleCellOrdinal(t, r.row, r.column) : 0;
    // From the last piece: answers at the 1st, 3rd … place, numbers between.
    std::vector<double> targets(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) targets[std::size_t(k)] = (m - 1 - k) % 2 == 0 ? A : K;
    fit_widths(t, r.row, p, p + m - 1, targets);
    if (!beside_number) {
        const int c0 = VisibleCellColumn(t, r.row, 0);
        const double d = K - t.GetCellWidth(r.row, c0);
        if (c0 >= 0 && d != 0) t.MoveCellEdge(r.row, c0, d);
    }
    t.NormalizeColumns();
    if (first_row_cells(t) > kSubFrameFirstRowCells) return 381;
    for (int k = p + 1; k <= p + m - 1; ++k) {
        CCellEdit* x = t.cell(r.row, VisibleCellColumn(t, r.row, k));
        if (!x) continue;
        x->SetText(k % 2 == 0 ? SubFrameNumberText(r.number_font, r.number_size)
                              : SubFrameAnswerText(r.number_font, r.number_size));
    }
    caret->EnsureCaretMarker();
    return 0;
}

int AddSubQuestionFrameAbove(TableModel& t, const sub_frame_request& r) {
    if (t.GetRowCount() > kSubFrameTableRows) return 234;
    if (2 * r.count > kSubFramesPerRow) return 359;
    if (r.count < 1 || !t.cell(r.row, r.column)) return -1;
    const std::vector<std::u16string> caret_row = borders_of(t, r.row), next_row = borders_of(t, r.row + 1);
    t.InsertRowAbove(r.row);
    const int added = r.row;
    if (const int refused = lay_out_new_row(t, r, added, false); refused != 0) return refused;
    // The rows around the new one keep the borders they had: the caret's
    // row is the one below the new row now, the row after it below that.
    restore_borders(t, added + 1, caret_row);
    restore_borders(t, added + 2, next_row);
    put_caret(t, added, std::min(r.column, t.GetColumnCount() - 1));
    return 0;
}

int AddSubQuestionFrameBelow(TableModel& t, const sub_frame_request& r) {
    if (t.GetRowCount() > kSubFrameTableRows) return 234;
    if (2 * r.count > kSubFramesPerRow) return 359;
    CCellEdit* x = t.cell(r.row, r.column);
    if (r.count < 1 || !x) return -1;
    // Below a vertically merged cell the row goes under the merge's last
    // row (a row inside the merge would be covered by it); the new row is
    // the one laid out, and the rows on either side of it keep their
    // borders.
    int below = r.row;
    if (x->verticallyMerged) {
        const CCellEdit* v = x->GetVerticalMaster();
        int vr = r.row, vc = r.column;
        if (t.find_cell(v, vr, vc)) below = vr + int(v->verticalList.size());
    }
    below = std::min(below, t.GetRowCount() - 1);
    const std::vector<std::u16string> caret_row = borders_of(t, below), next_row = borders_of(t, below + 1),
                                      first_row = borders_of(t, 0);
    t.InsertRowBelow(below);
    const int added = below + 1;
    if (const int refused = lay_out_new_row(t, r, added, true); refused != 0) return refused;
    restore_borders(t, added - 1, caret_row);
    restore_borders(t, added + 1, next_row);
    restore_borders(t, 0, first_row);
    put_caret(t, r.row, r.column);
    return 0;
}
