// 大問ブロックを挿入 (32940) and テキストブロックを挿入 (33088): a new, empty
// large problem of the teacher's own ("90" and six digits, with a part
// folder) with its question, answer and explanation frames where the
// answer order wants them, or a free text frame ("91" and six digits) after
// the question part that holds the caret. The bodies decide the insertion
// points from the composed segments and the print style, let the block
// marking write them into the document, let the block builders splice the
// new frames in, and store and compose the result; what follows in the
// view (the re-read of the problems, the print start of the new problem,
// its rebuild, the caret's frame) comes back in the result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/commands/block_check.h"

class CEditCommands;
class CPrintDoc;
class worksheet_tree;
struct fcmini_edit_ctx;
struct varno_style;

struct block_insert_env {
    CPrintDoc* doc = nullptr;  // the current document, composed (its env.ctx)
    CEditCommands* commands = nullptr;
    const varno_style* style = nullptr;
    mondai_array* problems = nullptr;
    // The search window's worksheet tree (the limit of 100 problems).
    const worksheet_tree* worksheet = nullptr;
    // The per-process work folder, where a new problem's parts folder goes.
    std::filesystem::path work_folder;
    // The view's switches 答表示 and 解説表示 (1 shown) and its state.
    int32_t answers_shown = 1, explanations_shown = 1;
    int32_t select_all = 0, display_state = 2, work_mode = 1;
    // The view shows at least one part of the worksheet; the print
    // headers' switch (0: the heads are not shown).
    bool has_visible_content = true;
    int32_t header_switch = 1;
    std::function<void(int number)> show;
    std::function<void()> reset_format_toolbar;
};

// What an insertion leaves for the view.
struct block_insert_result {
    std::string new_id;
    int32_t caret_frame = 0;       // the frame the caret goes into after the rebuild
    bool print_start = false;      // the new problem opens a print
    int32_t print_index = -1;      // which (the new problem's print-start index)
    int32_t cleared_print = -1;    // the print whose print starts were cleared, -1 none
};

// `FindLastQuestionFrame`, `FindLastKaitoFrame`, `FindLastKotaeFrame`: the
// last frame (types 2, 7, 9 / 3, 11, 13 / 14, 16, 18) of the first run of
// the problem's frames that holds one; -1 when none does.
int32_t FindLastQuestionFrame(const fcmini_ctx& segs, int32_t problem);
int32_t FindLastKaitoFrame(const fcmini_ctx& segs, int32_t problem);
int32_t FindLastKotaeFrame(const fcmini_ctx& segs, int32_t problem);

// The next id of a series ("90" own problems, "91" text blocks) in the
// document's internal form: one more than the largest six-digit number
// written after the prefix in a `mondai-id`; empty when the series is full
// (999999 taken) or there is no document.
std::string NextSeriesId(std::string_view internal, std::string_view prefix);

// The update rules.
insert_state CanInsertLargeProblemBlock(const block_insert_env& env);
insert_state CanInsertTextBlock(const block_insert_env& env);

// The bodies: 1 when the new document is stored and composed (result
// filled), 0 when nothing changed (a refusal with its message, a caret
// where no block goes, a failed composition after which the document
// before is back, the history untouched).
int InsertLargeProblemBlock(block_insert_env& env, block_insert_result& out);
int InsertTextBlock(block_insert_env& env, block_insert_result& out);
