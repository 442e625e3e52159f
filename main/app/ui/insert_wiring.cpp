#include "main/app/ui/insert_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>

#include <QAction>
#include <memory>

#include "main/app/clipboard_commands.h"
#include "main/commands/block_check.h"
#include "main/commands/clipboard_parts.h"
#include "main/app/command_ids.h"
#include "main/app/insert_commands.h"
#include "main/app/settings_message_ui.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/qt_translations.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "editors/control/boundary/zentrel_calls.h"
#include "main/commands/image_insert.h"
#include "main/commands/table_insert.h"
#include "main/commands/text_file_insert.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_at_caret.h"
#include "main/format/ui/format_wiring.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/ui/zentrel.h"

namespace {

std::string box_text(QComboBox* box) {
    return box && box->currentIndex() >= 0 ? box->currentText().toStdString() : std::string();
}

// Where 挿入 → 画像 opens its dialog: the folder of the picture inserted
// last in this window while it exists, else the folder of the worksheet's
// file, else where the program's file dialogs open.
QString picture_dialog_folder(CMainFrame& frame, const QString& last_picture_folder) {
    if (!last_picture_folder.isEmpty() && QFileInfo(last_picture_folder).isDir()) return last_picture_folder;
    const std::u16string& worksheet = frame.edit().document().m_packagePath;
    if (!worksheet.empty()) {
        const QFileInfo file(QString::fromStdU16String(worksheet));
        if (file.absoluteDir().exists()) return file.absolutePath();
    }
    return file_dialog_start_folder();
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
    env.parts = MainWindowPartPlace(frame);
    env.ui = program_settings_ui();
    return env;
}

part_folder_place MainWindowPartPlace(CMainFrame& frame) {
    DummyView& view = *frame.view();
    part_folder_place place;
    place.segs = &view.context();
    place.paths.work_mode = view.work_mode;
    place.paths.problems = &view.problems();
    place.display_state = view.display_state();
    const PrintTable& prints = frame.session().m_PrintTable;
    for (int32_t i = 0; i < prints.count; ++i)
        place.paths.prints.push_back({prints.records[std::size_t(i)].print_id, 1});
    int32_t index = 0;
    if (FindPrintAtCaret(frame.edit().document(), index) && index >= 0 && index < prints.count)
        place.caret_print_id = prints.records[std::size_t(index)].print_id;
    return place;
}

object_edit_env MainWindowObjectEditEnv(CMainFrame& frame, ObjectEditState& state) {
    edit_wiring& edit = frame.edit();
    object_edit_env env;
    env.commands = &edit.commands();
    env.state = &state;
    // The insert commands' view of the part folders; building it brings the
    // commands' document level with the view.
    env.parts = MainWindowInsertEnv(frame).parts;
    env.select_all = edit.flags().select_all;
    env.selected_object = &edit.flags().selected_object;
    env.recorded_kind = &edit.flags().object_kind;
    env.school_type = frame.session().settings.SetMode == 2 ? 2 : 1;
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

// The shared insert rules over the view's composition and selection. A
// state the caret's information could not decide keeps the one the item
// showed last.
void UpdateInsertCommand(CMainFrame& frame, int id, insert_rule_fn rule, command_state& s) {
    DummyView* v = frame.view();
    if (!v || v->context().seg_count <= 0) {
        s.enabled = false;
        return;
    }
    const CBlockCheck check(v->context(), {}, &v->problems(), v->work_mode);
    insert_rule_view rv;
    rv.select_all = frame.edit().flags().select_all;
    rv.editing_enabled = v->m_bEditEnabled;
    const insert_state state = rule(check, v->context(), rv);
    if (state == insert_state::unchanged) {
        QAction* a = frame.action(id);
        s.enabled = a ? a->isEnabled() : false;
        return;
    }
    s.enabled = v->m_bEditEnabled && state == insert_state::enable;
}

void RegisterInsertCommands(CMainFrame& frame) {
    command_table& t = frame.commands();
    // A deleted picture's file leaves the parts folder the insertion put it
    // in: the caret's frame's.
    frame.edit().commands().caret_parts_folder = [&frame] { return GetCaretPartsFolder(MainWindowPartPlace(frame)); };
    const command_updater text_rule = [&frame](int id, command_state& s) {
        UpdateInsertCommand(frame, id, InsertTextFileState, s);
    };
    const command_updater table_rule = [&frame](int id, command_state& s) {
        UpdateInsertCommand(frame, id, InsertTableState, s);
    };
    t.add(CMD_INSERT_TEXT, ROUTE_FRAME, [&frame](int) {
        if (DummyView::busy || !frame.view()) return;
        EncodingOpenFileDlg dialog(&frame);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        const int encoding = dialog.GetEncoding() == QStringLiteral("SJIS") ? TEXT_ENCODING_SJIS : TEXT_ENCODING_UTF8;
        InsertTextFileAt(frame, dialog.selectedFiles().front().toStdString(), encoding);
    }, text_rule);
    auto picture_folder = std::make_shared<QString>();
    t.add(CMD_INSERT_IMAGE, ROUTE_FRAME, [&frame, picture_folder](int) {
        if (DummyView::busy || !frame.view()) return;
        const QString file =
            QFileDialog::getOpenFileName(&frame, QStringLiteral("Insert Image"), picture_dialog_folder(frame, *picture_folder),
                                         QStringLiteral("(*.jpg *.png *.gif *.bmp *.emf)"));
        if (file.isEmpty()) return;
        *picture_folder = QFileInfo(file).absolutePath();
        remember_file_dialog_choice(file);
        InsertImageAt(frame, file.toStdString());
    }, text_rule);
    t.add(CMD_INSERT_TABLE, ROUTE_FRAME, [&frame](int) {
        if (DummyView::busy || !frame.view()) return;
        CSpinDlg dialog(&frame);
        if (dialog.exec() != QDialog::Accepted) return;
        InsertTableAt(frame, std::to_string(dialog.columns), std::to_string(dialog.rows));
    }, table_rule);
    // The formula edit mode: a new formula part at the selection, edited in
    // the view's formula control (made now when entering editing did not
    // make it) and placed by the view's re-import when the edit ends.
    auto objects = std::make_shared<ObjectEditState>();
    const auto formula_mode = [&frame, objects](int) {
        DummyView* v = frame.view();
        if (DummyView::busy || !v || v->formula_editing()) return;
        if (!v->HasFormulaControl() && v->CreateFormulaControl() != 1) return;
        formula_edit_host host;
        host.has_control = [v] { return v->HasFormulaControl(); };
        host.begin_edit = [v](int caret_position, const CaretInfo& info) {
            // A new part: the edit's end inserts it at the selection.
            v->formula_edit_state().replace = 0;
            v->formula_edit_state().placement_settled = 1;
            v->BeginFormulaEdit(1, caret_position, info);
        };
        host.invoke = [v](int dispid, int64_t value) {
            if (CZentrel* z = v->formula_control(); z && z->exists())
                zentrel_call(z->control(), dispid, {zentrel_int(value)});
        };
        StartFormulaEditMode(MainWindowObjectEditEnv(frame, *objects), host);
    };
    const command_updater formula_rule = [&frame](int id, command_state& s) {
        UpdateInsertCommand(frame, id, FormulaEditState, s);
    };
    for (int id : {int(CMD_FORMULA_EDIT_MODE), int(CMD_FORMULA_EDIT_MODE_MENU), int(CMD_BAR_FORMULA)})
        t.add(id, ROUTE_FRAME, formula_mode, formula_rule);
}
