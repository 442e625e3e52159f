// The block menu's commands besides the moves (block_move_commands.h), as
// plain functions behind `CMainFrame`'s slots: ブロックをコピー (33099),
// ブロックを貼り付け (33100), ブロックを削除する (32904), ヘッダを追加する
// (32907), フッタを追加する (32908), the three jumps (32913, 32914, 33153),
// 大問を１つにまとめる (33154), the update rules of these and of 類題検索
// and 問題プロパティ, and the block steps of the keys (Ctrl+Down/Up by block,
// Alt+Shift+Down/Up by problem).
//
// An editing command stores the body's text, composes it, and then lets the
// view rebuild the worksheet from the problems with an undo baseline (one
// undo step for the command) and puts the caret into the block to show; a
// composition that fails shows the command's message and goes back to the
// document before the command.
#pragma once

#include <cstdint>

#include "main/app/block_move_commands.h"
#include "main/blocks/block_enablers.h"

int OnCopyBlock(block_command_host& host);
int OnPasteBlock(block_command_host& host);
int OnDeleteBlock(block_command_host& host);
int OnAddHeader(block_command_host& host);
int OnAddFooter(block_command_host& host);
int OnMergeLargeProblems(block_command_host& host);
// 削除 of the image menu (33079): the anchored picture of the image segment
// out of the worksheet, one undo step; M0324 and the worksheet as before
// when the result cannot be composed. 1 when it went.
int OnDeleteAnchoredImage(block_command_host& host, int32_t segment);
// The jumps: kind 0 problem, 1 explanation, 2 answer. 1 when the caret
// moved.
enum : int { JUMP_PROBLEM = 0, JUMP_EXPLANATION = 1, JUMP_ANSWER = 2 };
int OnJump(block_command_host& host, int kind);
// The steps: by block (false) or by problem (true), down or up. 1 when the
// caret moved.
int OnBlockStep(block_command_host& host, bool by_problem, bool down);

// After a body's text is stored and composed: the view's rebuild of the
// worksheet from the problems with the command's undo baseline, and the
// caret in the block shown (found again by its frame type, problem and seq,
// as the rebuild numbers the frames anew; a seq of 0 or more is the one the
// rebuild gives the block).
void ShowBlockAfterRebuild(block_command_host& host, int32_t block, int32_t seq = -1);

// The update rules (enabled or not) by command id; the similar search and
// the property rule read the problem's category.
struct block_rule_inputs {
    problem_category_fn category;
    int32_t current_category = 0;
    std::string ticked_books;
};
bool OnUpdateBlockCommand(block_command_host& host, int id, const block_rule_inputs& in = {});
