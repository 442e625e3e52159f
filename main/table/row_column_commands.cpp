// The row and column commands of the table menu and the table context menu:
// a row above or below the caret cell, a column left or right of it, the
// caret's row or column deleted.
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"
#include "main/table/table_commands.h"
#include "main/table/table_segments.h"

namespace {

constexpr double kDefaultCharacterSize = 10.5;

}  // namespace

void TableCommands::InsertTableRowAbove() {
    int r = 0, c = 0, rule = 0;
    if (!caret_cell(r, c, rule)) return;
    if (seg(rule)->table.row_count > kTableRowLimit20) {
        env_.commands->ShowMessage(TABLE_MSG_HEIGHT_LIMIT);
        return;
    }
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    m.InsertRowAbove(r);
    m.EnsureCaretInCell(r, c);
    FinishTableCommand(m, TABLE_MSG_ROW_ABOVE);
}

void TableCommands::InsertTableRowBelow() {
    int r = 0, c = 0, rule = 0;
    if (!caret_cell(r, c, rule)) return;
    if (seg(rule)->table.row_count > kTableRowLimit20) {
        env_.commands->ShowMessage(TABLE_MSG_HEIGHT_LIMIT);
        return;
    }
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    // Below a cell that spans the whole table and several rows the new row
    // goes below the cell's last row.
    int below = r;
    if (const CCellEdit* x = m.cell(r, c); x && x->verticallyMerged &&
                                           x->GetHorizontalCoveredCount() + 1 == m.GetColumnCount())
        below = r + x->GetVerticalCoveredCount();
    m.InsertRowBelow(below);
    m.EnsureCaretInCell(r, c);
    FinishTableCommand(m, TABLE_MSG_ROW_BELOW);
}

void TableCommands::insert_column(bool right) {
    selection_range sel;
    if (!selection(sel)) return;
    const int32_t frame_width = GetFrameWidth(*segments(), seg(sel.first_index)->owner_frame) / 100;
    int r = 0, c = 0, rule = 0;
    if (!caret_cell(r, c, rule)) return;
    const double size = env_.format && env_.format->size > 0 ? env_.format->size : kDefaultCharacterSize;
    const fseg& t = *seg(rule);
    if (t.table.col_count > kTableColumnLimit30) {
        env_.commands->ShowMessage(TABLE_MSG_WIDTH_LIMIT);
        return;
    }
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    // The width the table needs in its frame with one more column, in
    // points (single precision, as the frame width is compared).
    const float lead = m.textWrap ? 10.5f : float(m.indent * 2.835);
    const float need = float(size) + float(t.width / 100) + float((m.margin[1] + m.margin[3]) * 2.835) + lead;
    if ((right ? float(frame_width - 1) : float(frame_width)) < need) {
        env_.commands->ShowMessage(TABLE_MSG_WIDTH_LIMIT);
        return;
    }
    const double width = size * 100 / 283.5;
    if (right) {
        m.InsertColumnRight(c, r, width);
        m.EnsureCaretInCell(r, c + 1);
    } else {
        m.InsertColumnLeft(c, r, width);
        m.EnsureCaretInCell(r, c);
    }
    FinishTableCommand(m, right ? TABLE_MSG_COLUMN_RIGHT : TABLE_MSG_COLUMN_LEFT);
}

void TableCommands::InsertTableColumnLeft() {
    insert_column(false);
}

void TableCommands::InsertTableColumnRight() {
    insert_column(true);
}

void TableCommands::DeleteTableRows() {
    int r = 0, c = 0, rule = 0;
    if (!caret_cell(r, c, rule)) return;
    selection_range sel;
    selection(sel);
    // The only row of a table outside a problem's frames: the table goes
    // from the text directly.
    const int frame = frame_segment_at_or_before(*segments(), sel.first_index);
    if (seg(rule)->table.row_count == 1 && seg(frame) && seg(frame)->frame.mondai_id <= 0) {
        if (env_.sync) env_.sync();
        fill_edit_context(sel);
        remove_whole_table();
        return;
    }
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    m.DeleteRow(r);
    m.EnsureCaretInCell(r, c);
    FinishTableCommand(m, TABLE_MSG_DELETE_ROW);
}

int TableCommands::remove_whole_table() {
    CEditCommands& cmds = *env_.commands;
    std::string marked, msg;
    if (mark_and_restore(&editCtx, segments(), cmds.env().doc->m_internalXml, marked, msg) != 0) return 0;
    bool ok = true;
    std::u16string t = to_wide(marked, &ok);
    if (!ok) return 0;
    const std::size_t m = t.find(u"<rep-s />");
    if (m != std::u16string::npos) {
        const std::size_t start = std::u16string_view(t.data(), m).rfind(u"<table");
        const std::size_t end = t.find(u"</table>", m);
        if (start == std::u16string::npos || end == std::u16string::npos) return 0;
        const std::u16string before = t.substr(0, start), after = t.substr(end + 8);
        // A frame that held only the table keeps an empty right-aligned
        // paragraph.
        t = after.starts_with(u"</frame>")
                ? before + u"<p text-align=\"right\" space-after=\"20pt\"><font size=\"12pt\" /></p>\r\n" + after
                : before + after;
    }
    std::string text = to_utf8(t);
    StripRangeMarkers(text);
    if (env_.format) env_.format->document_changed = 1;
    if (cmds.ApplyEdit(text, TABLE_MSG_REMOVE_TABLE) != 1) return 0;
    if (env_.full_redraw) env_.full_redraw();
    return 1;
}

void TableCommands::DeleteTableColumns() {
    int r = 0, c = 0, rule = 0;
    if (!caret_cell(r, c, rule)) return;
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    const bool several = m.GetColumnCount() > 1;
    m.DeleteColumn(c);
    m.EnsureCaretInCell(r, several ? c - 1 : c);
    FinishTableCommand(m, TABLE_MSG_DELETE_COLUMN);
}
