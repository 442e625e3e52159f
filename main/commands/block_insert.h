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

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/commands/block_check.h"

class CEditCommands;
class CPrintDoc;
class worksheet_tree;
struct block_env;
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
    // The block commands' environment (the builder's neighbours for the
    // parts a new small problem rebuilds from the problem's lines).
    block_env* blocks = nullptr;
};

// What an insertion leaves for the view.
struct block_insert_result {
    std::string new_id;
    int32_t caret_frame = 0;       // the frame the caret goes into after the rebuild
    int32_t caret_seq = -1;        // the seq the rebuild gives that frame, -1 its own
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

// The frame searches of a new small problem (segment order, top-level
// frames; -1 when nothing matches). `GetFramePartAndMain`: the part kind of
// frame F of problem P (2 question, 3 explanation, 14 answer, 0 another
// type, main left as preset) and its main frame; the index of the segment,
// -1 when P has no frame F.
int32_t GetFramePartAndMain(const fcmini_ctx& segs, int32_t frame, int32_t problem, int32_t& kind, int32_t& main);
// The last frame that is main frame A or a small footer owned by it.
int32_t FindMainFrameGroupEnd(const fcmini_ctx& segs, int32_t main, int32_t problem);
// From an explanation or answer frame A: the end of its question frame's
// group (the question frame and its small headers and footers).
int32_t FindQuestionGroupEnd(const fcmini_ctx& segs, int32_t problem, int32_t frame);
// From a question frame A: the end of its explanation (kaito) or answer
// (kotae) frame's group.
int32_t FindKaitoGroupEnd(const fcmini_ctx& segs, int32_t frame, int32_t problem);
int32_t FindKotaeGroupEnd(const fcmini_ctx& segs, int32_t frame, int32_t problem);
// The first later frame (id above F) of another problem whose answer and
// explanation groups both exist, with those two ends.
int32_t FindNextProblemAnswerEnds(const fcmini_ctx& segs, int32_t problem, int32_t frame, int32_t& kotae_end,
                                  int32_t& kaito_end);

// The next id of a series ("90" own problems, "91" text blocks) in the
// document's internal form: one more than the largest six-digit number
// written after the prefix in a `mondai-id`; empty when the series is full
// (999999 taken) or there is no document.
std::string NextSeriesId(std::string_view internal, std::string_view prefix);

// The update rules.
insert_state CanInsertLargeProblemBlock(const block_insert_env& env);
insert_state CanInsertTextBlock(const block_insert_env& env);
insert_state CanInsertSmallProblemBlock(const block_insert_env& env);

// The bodies: 1 when the new document is stored and composed (result
// filled), 0 when nothing changed (a refusal with its message, a caret
// where no block goes, a failed composition after which the document
// before is back, the history untouched).
int InsertLargeProblemBlock(block_insert_env& env, block_insert_result& out);
int InsertTextBlock(block_insert_env& env, block_insert_result& out);
// 小問ブロックを挿入 (32941): a new small problem in the large problem that
// holds the caret (its id kept, the problem becoming the teacher's own),
// its frames after the caret's group; 100 small problems: M0263.
int InsertSmallProblemBlock(block_insert_env& env, block_insert_result& out);

// Puts the new small problem's frames (the engine's three texts: question,
// kotae, kaito) back among problem P's frames: after those of small problem
// S (1-based) or, with S 0, after the large problem's own frame of each
// part; a part without such a frame loses its new frame unless the flags
// name a fallback (no answer parts: after the new question / answer frame;
// only explanations: the answer after the explanation). Every "<ins>" goes.
struct pending_small_frames {
    std::array<std::string, 3> frames;
    bool no_parts = false, explanation_only = false, answer_only = false;
};

// A new small problem makes problem P the teacher's own, read back from the
// worksheet: each part whose text the problem entry never loaded (a part
// the worksheet hides) is built from the entry's stored texts or the
// problem's lines, re-stamped as the problem's own frames (seq 0 for the
// large problem, k + 1 for small problem k), and put in front of the new
// frame of that part when no older frame of the part stands before it.
// Without a new frame of the part in the document, the part goes after the
// problem's last frame. The document is unchanged when nothing is missing.
void RebuildProblemParts(block_insert_env& env, int32_t problem, std::string& doc,
                         const pending_small_frames& pending);
std::string PlacePendingSmallFrames(std::string doc, const pending_small_frames& pending, int32_t seq,
                                    int32_t problem, const mondai_array* problems);
