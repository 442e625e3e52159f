// The cell border drag: the teacher presses the left button on a vertical
// border of a cell, drags and releases; the border moves by the dragged
// distance in the table's own millimetres. The composer may show a table
// narrower than its widths, so the distance on the screen is scaled by the
// cell's model width over its shown width, and the border follows the
// mouse. A cell keeps at least 3.7 mm, a left-aligned table its left edge,
// a right-aligned one its right edge, and the table grows at most to its
// frame.
#include <cmath>

#include "main/commands/edit_commands.h"
#include "platform/text/encoding.h"
#include "main/table/table_commands.h"
#include "main/table/table_segments.h"

namespace {

constexpr double kNarrowestCell = 3.7;  // mm
constexpr double kPt100PerMm = 283.5;

}  // namespace

void TableCommands::FinishCellBorderDrag(int cell_index, int press_x, int press_y, int release_x, int release_y) {
    (void)press_y;
    (void)release_y;
    if (cell_index < 0) return;
    if (env_.sync) env_.sync();
    const fseg* cell = seg(cell_index);
    if (!cell || cell->kind != FSEG_CELL) return;
    const fseg* rule = seg(cell->cell.table_index);
    if (!rule || rule->kind != FSEG_TABLE) return;
    const fcmini_ctx& s = *segments();
    // The table is loaded at the pressed cell's first character, which lies
    // inside the table's markup.
    int inside = cell_index + 1;
    while (seg(inside) && seg(inside)->kind != FSEG_CHAR && seg(inside)->kind != FSEG_END)
        ++inside;
    if (!seg(inside) || seg(inside)->kind != FSEG_CHAR) return;
    const fseg cell_copy = *cell, rule_copy = *rule;
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSegment(m, inside) != 0) return;

    const int r = cell_copy.cell.row_no - 1, c = cell_copy.cell.col_no - 1;
    const int last_column = c + std::max(1, cell_copy.cell.col_span) - 1;
    const double press = env_.page_x ? double(env_.page_x(press_x)) : 0.0;
    const double raw = double(pixel_to_pt100(release_x - press_x, s.zoom)) / kPt100PerMm;
    const double shown = double(cell_copy.width) / kPt100PerMm;
    // Mend: a cell shown without width moves nothing (the scale would divide
    // by zero).
    const double scale = shown > 0 ? m.GetCellWidth(r, c) / shown : 0.0;
    double d = raw * scale;
    const double grip = double(pixel_to_pt100(5, s.zoom)) / 100.0;
    const double frame_width = double(GetFrameWidth(s, rule_copy.owner_frame));
    const double table_width = double(rule_copy.width);

    bool left_edge = false;
    if (c == 0) {
        if (m.GetRowCount() > 1 && m.GetColumnCount() > 1 && m.GetCellWidth(r, 1) - d < kNarrowestCell) d = 0;
        left_edge = std::fabs(press - double(rule_copy.drawn_x)) / 100.0 < grip;
    }
    if (d < 0 && !left_edge && shown + d < kNarrowestCell) d = kNarrowestCell - shown;
    if (left_edge) {
        if (m.GetAlignText() != u"left") {
            if (table_width - d * kPt100PerMm > frame_width) d = (table_width - frame_width) / kPt100PerMm * scale;
            m.MoveCellEdge(r, -1, d);
        }
    } else if (last_column == m.GetColumnCount() - 1) {
        if (m.GetAlignText() != u"right") {
            if (table_width + d * kPt100PerMm > frame_width) d = (frame_width - table_width) / kPt100PerMm * scale;
            m.MoveCellEdge(r, c, d);
        }
    } else {
        m.MoveCellEdge(r, c, d);
    }
    m.EnsureCaretInCell(r, c);
    FinishTableCommand(m, TABLE_MSG_BORDER_DRAG);
}
