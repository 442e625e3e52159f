// The main window's wrappers of the object, break and block-insert commands
// whose bodies lie in the editing commands: 大問ブロックを挿入 (32940) and
// テキストブロックを挿入 (33088) with their update rules. A body stores and
// composes its new document; the wrapper then gives the new problem its
// print start, lets the view rebuild the worksheet from the problems with
// one undo baseline, puts the caret into the new frame, and gives an empty
// print table its first print.
#pragma once

#include "main/app/block_move_commands.h"
#include "main/commands/block_insert.h"
#include "main/commands/breaks.h"

// The insert environment over the host.
block_insert_env BlockInsertEnv(block_command_host& host);

// The commands: 1 when the worksheet changed.
int OnInsertLargeProblemBlock(block_command_host& host);
int OnInsertTextBlock(block_command_host& host);
// 小問ブロックを挿入 (32941): the caret's problem keeps its print start.
int OnInsertSmallProblemBlock(block_command_host& host);

// 段区切り (kind BREAK_COLUMN) and ページ区切り (BREAK_PAGE): 1 when a break
// was typed.
int OnInsertBreak(block_command_host& host, int kind);
insert_state OnUpdateInsertBreak(block_command_host& host, int kind);

// プリント区切り (33086): a new print from the caret's problem, named in the
// print properties dialog; プリント区切りを解除する (33192) of the print
// head's menu: the caret's print joins the one before after the question
// (M0279 when it holds problems, M0375 when it holds none). Every step that
// can fail (the marking, the engine, the store, the composition) runs
// before the print table, the print starts and the header arrays change,
// so a failure leaves them, the document and the history as they were.
// 1 when the worksheet changed.
int OnInsertPrintBreak(block_command_host& host);
int OnReleasePrintBreak(block_command_host& host);
insert_state OnUpdateInsertPrintBreak(block_command_host& host);
insert_state OnUpdateReleasePrintBreak(block_command_host& host);

// The update rules; unchanged keeps the item's state. Each refreshes the
// document's block index only after a composition it has not seen (the
// view composes while typing without the document knowing).
void RefreshBlockIndexIfRecomposed(CPrintDoc& doc);
insert_state OnUpdateInsertLargeProblemBlock(block_command_host& host);
insert_state OnUpdateInsertTextBlock(block_command_host& host);
insert_state OnUpdateInsertSmallProblemBlock(block_command_host& host);
