#include "main/app/ui/insert_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>

#include "main/app/clipboard_commands.h"
#include "main/app/command_ids.h"
#include "main/app/insert_commands.h"
#include "main/app/settings_message_ui.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/commands/image_insert.h"
#include "main/commands/table_insert.h"
#include "main/commands/text_file_insert.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_at_caret.h"
#include "main/format/ui/format_wiring.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/editengine/segment_lookups.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/view/caret_restore.h"
#include "main/view/ui/dummy_view.h"

namespace {

std::string box_text(QComboBox* box) {
    return box && box->currentIndex() >= 0 ? box->currentText().toStdString() : std::string();
}

}  // namespace

insert_command_env MainWindowInsertEnv(CMainFrame& frame) {
    insert_command_env env;
    DummyView& view = *frame.view();
    edit_wiring& edit = frame.edit();
    if (edit.host().sync) edit.host().sync();
    env.commands = &edit.commands();
    CToolBarEdit* bar = frame.character_bar();
    env.jfont_box = [bar] { return bar ? box_text(bar->japanese_list()) : std::string(); };
    env.lfont_box = [bar] { return bar ? box_text(bar->western_list()) : std::string(); };
    env.size_box = [bar] { return bar ? box_text(bar->size_list()) : std::string(); };
    env.text_align = frame.format().format().align;
    env.busy = DummyView::busy;
    env.shift = (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    env.caret_frame_check = CheckCaretFrameForInsert(view.context(), DocumentBlockLookup(edit.document()),
                                                     view.problems(), view.work_mode);
    env.parts.segs = &view.context();
    env.parts.paths.work_mode = view.work_mode;
    env.parts.paths.problems = &view.problems();
    env.parts.display_state = view.display_state();
    const PrintTable& prints = frame.session().m_PrintTable;
    for (int32_t i = 0; i < prints.count; ++i)
        env.parts.paths.prints.push_back({prints.records[std::size_t(i)].print_id, 1});
    int32_t index = 0;
    if (FindPrintAtCaret(edit.document(), index) && index >= 0 && index < prints.count)
        env.parts.caret_print_id = prints.records[std::size_t(index)].print_id;
    env.ui = program_settings_ui();
    return env;
}

int InsertTextFileAt(CMainFrame& frame, const std::filesystem::path& file, int encoding) {
    return InsertTextFile(MainWindowInsertEnv(frame), file, encoding);
}

int InsertImageAt(CMainFrame& frame, const std::filesystem::path& file) {
    return InsertImage(MainWindowInsertEnv(frame), file);
}

int InsertTableAt(CMainFrame& frame, const std::string& columns, const std::string& rows) {
    return InsertTable(MainWindowInsertEnv(frame), columns, rows);
}

// The part of the shared insert rules every insert command starts with:
// editing on, a frame that takes new content, no Select All, a selection
// within one frame that does not start at an object nor lies in a box's
// nested text, and (for tables) the caret outside table cells.
static bool insert_allowed(CMainFrame& frame, bool table) {
    DummyView* v = frame.view();
    if (!v || !v->m_bEditEnabled || v->context().seg_count <= 0) return false;
    const fcmini_ctx& ctx = v->context();
    edit_wiring& edit = frame.edit();
    if (edit.flags().select_all == 1) return false;
    if (CheckCaretFrameForInsert(ctx, {}, v->problems(), v->work_mode) == 1)
        return false;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (r.first_index < 0 || r.first_index >= ctx.seg_count) return false;
    if (r.first_index >= 1 && IsCaretAtObject(ctx, r.first_index, r.first_side) == 1) return false;
    if (caret_has_selection(ctx) && ctx.anchor_rec.seg >= 0 && ctx.anchor_rec.seg < ctx.seg_count &&
        ctx.segs[std::size_t(ctx.anchor_rec.seg)].owner_frame != ctx.segs[std::size_t(ctx.caret_rec.seg)].owner_frame)
        return false;
    if (IsInKind6Frame(ctx, ctx.caret_rec) == 1) return false;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) < 0) return false;
    return !(table && (flags.in_cell || flags.in_nested));
}

void RegisterInsertCommands(CMainFrame& frame) {
    command_table& t = frame.commands();
    const command_updater text_rule = [&frame](int, command_state& s) { s.enabled = insert_allowed(frame, false); };
    const command_updater table_rule = [&frame](int, command_state& s) { s.enabled = insert_allowed(frame, true); };
    t.add(CMD_INSERT_TEXT, ROUTE_FRAME, [&frame](int) {
        if (DummyView::busy || !frame.view()) return;
        EncodingOpenFileDlg dialog(&frame);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        const int encoding = dialog.GetEncoding() == QStringLiteral("SJIS") ? TEXT_ENCODING_SJIS : TEXT_ENCODING_UTF8;
        InsertTextFileAt(frame, dialog.selectedFiles().front().toStdString(), encoding);
    }, text_rule);
    t.add(CMD_INSERT_IMAGE, ROUTE_FRAME, [&frame](int) {
        if (DummyView::busy || !frame.view()) return;
        const QString file = QFileDialog::getOpenFileName(&frame, QStringLiteral("Insert Image"), QString(),
                                                          QStringLiteral("(*.jpg *.png *.gif *.bmp *.emf)"));
        if (!file.isEmpty()) InsertImageAt(frame, file.toStdString());
    }, text_rule);
    t.add(CMD_INSERT_TABLE, ROUTE_FRAME, [&frame](int) {
        if (DummyView::busy || !frame.view()) return;
        CSpinDlg dialog(&frame);
        if (dialog.exec() != QDialog::Accepted) return;
        InsertTableAt(frame, std::to_string(dialog.columns), std::to_string(dialog.rows));
    }, table_rule);
    // The figure editor and the formula control are started by later work:
    // until then these stay greyed.
    for (int id : {int(CMD_FORMULA_EDIT_MODE), int(CMD_FORMULA_EDIT_MODE_MENU), int(CMD_BAR_FORMULA),
                   int(CMD_EDIT_FORMULA), int(CMD_OPEN_IN_FIGURE_EDITOR)})
        t.add(id, ROUTE_FRAME, {}, [](int, command_state& s) { s.enabled = false; });
}
