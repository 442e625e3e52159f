// The Insert menu's commands in the main window: "テキスト" (the text file
// and its encoding from `EncodingOpenFileDlg`), "画像" (a picture file) and
// "表" (columns and rows from `CSpinDlg`), each running its editing-command
// body over the worksheet the view shows; nothing while the view rebuilds
// the worksheet. The formula edit mode ("数式編集モード") opens a new
// formula at the selection in the view's formula control.
#pragma once

#include <filesystem>

#include "main/app/command_table.h"
#include "main/commands/block_check.h"
#include "main/commands/insert_env.h"
#include "main/commands/object_edit.h"

class CMainFrame;

// The insert commands' environment as the main window fills it from the
// view, the bars and the editing commands.
insert_command_env MainWindowInsertEnv(CMainFrame& frame);
// The part folders as the main window's view places them (the caret's
// print among the print table's).
part_folder_place MainWindowPartPlace(CMainFrame& frame);
// The object editors' environment (the formula re-import, the new figure)
// over one edit loop's state.
object_edit_env MainWindowObjectEditEnv(CMainFrame& frame, ObjectEditState& state);

// The command bodies over a chosen file or the table dialog's texts (the
// handlers after their dialogs): 1 inserted.
int InsertTextFileAt(CMainFrame& frame, const std::filesystem::path& file, int encoding);
int InsertImageAt(CMainFrame& frame, const std::filesystem::path& file);
int InsertTableAt(CMainFrame& frame, const std::string& columns, const std::string& rows);

// An update handler over one of the insert rules of main/commands/block_check.
using insert_rule_fn = insert_state (*)(const CBlockCheck&, const fcmini_ctx&, const insert_rule_view&);
void UpdateInsertCommand(CMainFrame& frame, int id, insert_rule_fn rule, command_state& s);

void RegisterInsertCommands(CMainFrame& frame);
