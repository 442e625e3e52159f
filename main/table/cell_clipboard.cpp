// Table-mode cut, copy and clear: with the selection across cells of one
// table the Edit menu works on whole cells. The texts of the selected cells
// go onto the clipboard as ordinary paragraphs, the cells are emptied, or
// both; the table is stored again either way, so each is one undo step.
#include "main/commands/edit_commands.h"
#include "main/editengine/wide_text.h"
#include "main/table/table_commands.h"

namespace {

void remove_all(std::u16string& text, std::u16string_view what) {
    wreplace_all(text, what, u"");
}

enum : int { CELLS_CUT = 1, CELLS_COPY = 2, CELLS_CLEAR = 3 };

}  // namespace

int TableCommands::CopyCellsToClipboard(TableModel* model, int first_column, int first_row, int last_column,
                                        int last_row) {
    if (!model) return 0;
    editCtx = fcmini_edit_ctx{};
    selection_range r;
    if (!selection(r) || r.first_index <= 0) return 0;
    const fseg& first = *seg(r.first_index);
    editCtx.start_frame = editCtx.end_frame = first.owner_frame;
    editCtx.start_moji = editCtx.end_moji = first.moji_id;
    editCtx.start_side = editCtx.end_side = r.first_side;

    std::u16string fragment;
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column)
            if (const CCellEdit* c = model->cell(row, column); c && c->FindObjectTags() == 0) fragment += c->text;
    remove_all(fragment, u"<rep-s />");
    remove_all(fragment, u"<rep-e />");
    remove_all(fragment, u"<pend />");
    wreplace_all(fragment, u"<para", u"<p");
    wreplace_all(fragment, u"</para", u"</p");

    // A fragment of nothing but paragraph markup goes nowhere.
    std::u16string probe = fragment;
    if (const std::size_t gt = probe.find(u'>'); gt != std::u16string::npos && gt > 0) probe.erase(0, gt + 1);
    if (const std::size_t end = probe.rfind(u"</p>"); end != std::u16string::npos) probe.erase(end);
    if (probe.empty()) return 0;
    if (caret_in_table() != 1) remove_all(fragment, u"margin-left=\"0.0em\"");
    if (!env_.put_fragment) return 0;
    return env_.put_fragment(editCtx, to_utf8(fragment)) == 0 ? 1 : 0;
}

int TableCommands::cell_clipboard_command(int command) {
    if (env_.sync) env_.sync();
    if (command == CELLS_CLEAR) CaptureToolbarFont();
    int a = 0, i = 0, e = 0, l = 0;
    if (GetSelectedCellRange(a, i, e, l) == 0) return 0;
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return 0;
    if (command != CELLS_CLEAR) CopyCellsToClipboard(&m, a, i, e, l);
    if (command != CELLS_COPY) m.ClearCellTexts(a, i, e, l);
    m.EnsureCaretInCell(i, a);
    return FinishTableCommand(m, command == CELLS_CLEAR ? TABLE_MSG_DELETE : TABLE_MSG_COMPOSE);
}

int TableCommands::CutTableCells() {
    return cell_clipboard_command(CELLS_CUT);
}

int TableCommands::CopyTableCells() {
    return cell_clipboard_command(CELLS_COPY);
}

int TableCommands::ClearTableCells() {
    return cell_clipboard_command(CELLS_CLEAR);
}
