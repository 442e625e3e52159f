// The tests that enable or grey the block commands of the main menu and the
// worksheet view's right-click menu: plain functions over the selection of
// the composition context (its anchor and caret) and the current document's
// block index and print style, read through a `CBlockOperations` and its
// environment. They never change anything.
//
// Selection rule of every test: there is no selection while the anchor is
// unset (its x and y both 0) or its frame-id and character-id pair is
// (0, 0) or the caret's; the test then works on the caret's block. With a
// selection, the anchor's block is the frame of the segment under the
// anchor, the caret's block the one under the caret; a test of a single
// block fails when the two differ.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class CBlockOperations;
struct fcmini_ctx;

struct block_selection {
    bool selected = false;
    int32_t anchor = 0, caret = 0;  // block ids (frame ids of the segments' owners)
};
block_selection SelectedBlocks(const fcmini_ctx& ctx);

// `CBlockOperations::IsOutsideShownProblem` (also `CanEditAtSelection`): 0
// when the block at the selection start (the anchor's with a selection,
// else the caret's) is a shown frame with a frame type and a problem; 1
// otherwise. The block commands are offered only on such frames.
int IsOutsideShownProblem(CBlockOperations& ops);
// 1 when a shown whole question, explanation or answer frame of a problem
// lies from the anchor's block to the caret's (own-problem editing cannot
// delete whole problems).
int HasShownWholeProblem(CBlockOperations& ops);
int CanDeleteBlock(CBlockOperations& ops);
int CanCopyBlock(CBlockOperations& ops);
int CanMergeLargeProblems(CBlockOperations& ops);
int CanAddHeader(CBlockOperations& ops);
int CanAddFooter(CBlockOperations& ops);
int CanJumpToProblem(CBlockOperations& ops);
int CanJumpToExplanation(CBlockOperations& ops);
int CanJumpToAnswer(CBlockOperations& ops);
// 類題検索 and 問題プロパティ: category gives the book category of a problem
// id ("%08d"; -1 when the problem has no entry, `GetProblemCategory`),
// current is the search window's current category, ticked its ticked books
// ("%08d," each).
using problem_category_fn = std::function<int32_t(std::string_view id)>;
int CanSearchSimilar(CBlockOperations& ops, const problem_category_fn& category, int32_t current,
                     std::string_view ticked);
int CanShowProblemProperty(CBlockOperations& ops, const problem_category_fn& category, int32_t current);
// 出題順序を繰り上げる / 繰り下げる: 1 when the problem, sub-question or text
// block at the caret (or the selected blocks) has one before (after) it to
// change places with.
int CanMoveProblemUp(CBlockOperations& ops);
int CanMoveProblemDown(CBlockOperations& ops);
