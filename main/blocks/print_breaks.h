// プリント区切り (33086) and プリント区切りを解除する (33192) over the block
// index: where a new print may start (never at the first problem of a
// print, a print head, an all-answers heading, a page number or a header),
// which blocks the marking reads, where the new print enters the problem
// list and the per-print header arrays, and the worksheet text with the
// break written or removed. Nothing here stores anything; the commands
// (main/app/object_commands.h) store, compose and put everything back when
// a step fails.
#pragma once

#include <cstdint>
#include <string>

class CBlockOperations;
class worksheet_tree;
struct mondai_array;
struct PrintHeaderSet;
struct varno_style;

// `CanBreakBeforeProblem`: 1 unless the problem of the segment opens its
// print (the frame before its reference frame, its own frames passed over,
// is a print head or an all-answers heading).
int CanBreakBeforeProblem(CBlockOperations& ops, int segment, int32_t order);
// `CanInsertPrintBreak`: 1 when a print break may be inserted at the
// selection of the document's context.
int CanInsertPrintBreak(CBlockOperations& ops);

// The blocks the print-break marking reads.
struct print_break_marks {
    int32_t problem_block = -1;  // the caret's problem (its question frame)
    int32_t answer_block = -1;   // where its answers start, -1 none
    int32_t answer_at_end = 0;   // the answers start behind answer_block's problem
};
// The caret block's problem and answer blocks: 0, or -1 after
// "[M0436] 現在の位置で，プリント区切りはできません。" (no answer part can be
// split: in the problems-then-answers order a later print follows at once).
int FindPrintBreakBlocks(CBlockOperations& ops, int32_t caret_block, print_break_marks& marks);

// The print the caret's problem opens, counted from 0, as the worksheet
// tree (or, without one, the problem list in its order) places it: the
// number of the print holding the problem plus one; -1 when the problem is
// not on the worksheet. `OpenPrintAtProblem` then moves every print start
// from there on by one and gives the problem that start.
int32_t NewPrintNumber(const worksheet_tree* tree, const mondai_array& problems, int32_t mondai);
void OpenPrintAtProblem(mondai_array& problems, int32_t mondai, int32_t n);
// The header arrays of the new print n as the style shows the prints: an
// empty title without questions shown; nothing while questions and answers
// share the print outside the alternating order; otherwise an all-answers
// heading (for every print up to n when there is none yet) and a title.
void AddPrintHeaders(PrintHeaderSet& headers, const varno_style& style, int32_t n);

// The worksheet text with the new break at the selection: marked, the
// answer markers of the problems-then-answers order placed, written with
// the two reset flags (1 "true"). 0, or -1 when the marking or the engine
// refused (nothing written).
int WritePrintBreak(CBlockOperations& ops, const print_break_marks& marks, int32_t reset_daimon, int32_t reset_page,
                    std::string& result);

// The worksheet text without the print break of the print head block:
// 0, or -1 when the block is no print head or the engine refused.
int RemovePrintBreakText(CBlockOperations& ops, int32_t head_block, std::string& result);
// The print p (from 1) joins the one before: its title entry goes, and its
// first problem opens nothing when print p - 1 holds problems, else opens
// p - 1; the later prints' starts move down by one.
void ClosePrint(mondai_array& problems, PrintHeaderSet& headers, int32_t p);
