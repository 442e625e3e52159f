// `CBlockOperations`: the commands that work on whole blocks of the composed
// worksheet (move, delete, merge; copy, paste, headers and footers and the
// jumps build on the same object). A block is one frame of the composed
// worksheet, known by its block id, the number of the frame in the
// document's internal form; the block index of the current `CPrintDoc` gives
// a block's first composed segment (its frame type, problem id, seq, hidden
// flag, parent block) and the blocks before and after it.
//
// A body never stores anything: it leaves the rewritten worksheet text in
// the block text buffer and returns the block on which the caret is to
// stand afterwards, or -1 when nothing changed. What it would change besides
// the text (the print starts of the problem array, the placements, the
// search window's selection) it leaves in `listPlan`, which the command
// applies once the text is stored and composed, so that a failed store or
// composition leaves the worksheet's problems as they were.
//
// What lies around the bodies (the document, its print style, the view's
// answer and explanation switches, the problem array, the print table, the
// messages and questions, the problem loader) comes in a `block_env` the
// main window fills.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "main/blocks/block_index_walk.h"
#include "main/blocks/mark_deleted.h"
#include "main/commands/core/block_core.h"
#include "main/document/answer_merge.h"
#include "main/editengine/edit_context.h"

class CPrintDoc;
struct move_switches;
struct PrintTable;
struct print_table_env;
struct mondai_array;
struct answer_sheet_env;
struct builder_env;
struct varno_style;
struct worksheet_view_state;
struct counterpart_move;
class worksheet_tree;

// The result of the two range rules.
struct BlockRange {
    int32_t first = -1;
    int32_t last = -1;
    int32_t wholeBlock = -1;
    int32_t subBlock = -1;
    int32_t wholeFlag = 0;
    int32_t answerWholeFlag = 0;
    int32_t headerFooterOnly = 0;
};

// The search window's selection after its next rebuild, as a move leaves
// it: move kind 1 up across a print break, 2 down across one, 3 within a
// print; the moved problem and the problem to select (0 none).
struct search_select_request {
    int32_t flag = 0;
    int32_t move_kind = 0;
    int32_t moved_problem = 0;
    int32_t select_problem = 0;
    int32_t select_print = 0;  // the print to select, counted from 1 (0 none)
};

// What a body would change besides the text: print starts (the print
// index a problem entry opens, -1 none) by entry index, and the search
// window's selection.
struct block_list_plan {
    std::vector<std::pair<int32_t, int32_t>> print_starts;  // (entry index, new print index)
    std::optional<search_select_request> select;
    // The print record a move across a print break adds when the print
    // table is empty (its name).
    std::optional<std::u16string> add_print;
    // The answer prints (by print id) to build again.
    std::vector<int32_t> answer_prints;

    bool empty() const { return print_starts.empty() && !select && !add_print && answer_prints.empty(); }
    void clear() { *this = {}; }
};

// What a block paste registers in the search window so that the worksheet's
// problem list knows the pasted problems: the problem array entries whose
// search records go on the id-list records (problems of this edition that
// keep their ids), and the (problem id, book id) pairs whose records are
// loaded from the problem database.
struct paste_registration {
    std::vector<int32_t> entries;
    std::vector<std::pair<std::string, std::string>> keys;
    bool empty() const { return entries.empty() && keys.empty(); }
};

// The search window's side of a block paste.
struct paste_search_hooks {
    // Keeps the problem array and the search window's records and trees
    // before a paste changes them, and puts them back after a failure.
    std::function<void()> snapshot, restore;
    // Puts the pasted problems on the id-list records, makes sure each has
    // a problem array entry with its frames loaded, refreshes the marks and
    // issues them into the worksheet tree.
    std::function<void(const paste_registration&)> register_problems;
};

struct block_env {
    CPrintDoc* doc = nullptr;            // the current document, composed (its env.ctx holds the selection)
    const varno_style* style = nullptr;  // the current document's print style
    worksheet_view_state* view = nullptr;
    // The view's toolbar switches 答表示 (33151) and 解説表示 (33152): 1
    // while they hide the answers (explanations) on screen.
    int32_t answers_hidden = 0, explanations_hidden = 0;
    mondai_array* problems = nullptr;
    bool search_window = true;  // the search window (its worksheet tree) exists
    PrintTable* prints = nullptr;
    const print_table_env* print_env = nullptr;
    // The per-process work folder (<temp root>/<pid>, holding the problems'
    // part folders) and the edit engine's two work files.
    std::filesystem::path work_folder;
    std::filesystem::path mid_file, fin_file;
    // The answer sheets of the prints (main/builder/answer_sheet.h); null:
    // the marked answer prints stay marked and are built when shown.
    answer_sheet_env* answer_sheets = nullptr;
    // The builder's neighbours for the number marks of a merge (the print
    // head set, the document fields); null: no number marks.
    builder_env* builder = nullptr;
    // Messages of the table by number; a question with OK and Cancel whose
    // "@" is the name given (true for OK).
    std::function<void(int number)> show;
    std::function<bool(int number, const std::u16string& name)> ask_ok;
    // `LoadProblemFrames` of the search window for the entry with that id.
    std::function<void(const std::string& problem_id)> load_problem_frames;
    // Refreshes the print head set from the current document
    // (`BuildPrintHeaders`); unset: the set stays.
    std::function<void()> build_print_headers;

    // --- The clipboard blocks, headers and footers.
    // The data root's temporary folder, below which every running program
    // has its work folder (a pasted block's source must lie there).
    std::filesystem::path work_root;
    // The search window's worksheet tree (the problem limit), null without
    // one.
    const worksheet_tree* worksheet = nullptr;
    // `QueryProblemInt` (the book of a problem, 0 none) and `ReadCopyInfo`;
    // unset, the document's database and the copy-info file are asked.
    std::function<int(int32_t problem_id)> problem_number;
    std::function<int(int kind, int32_t problem_id)> copy_info;
    paste_search_hooks paste;
    // `ResetFormatToolbar` of the main window; unset, nothing.
    std::function<void()> reset_format_toolbar;
};

// A figure file registered for a problem: the key (the problem), the name
// as the document holds it and the name given to it.
using tagFigureNameItem = ::tagFigureNameItem;

class CBlockOperations {
  public:
    explicit CBlockOperations(block_env* env = nullptr) : env_(env) {}
    CBlockOperations(const CBlockOperations&) = delete;
    CBlockOperations& operator=(const CBlockOperations&) = delete;

    void attach(block_env* env) { env_ = env; }
    block_env* env() const { return env_; }

    // --- State (the members the bodies share).
    fcmini_edit_ctx blockEditCtx;                        // header, footer and block deletion
    std::unordered_set<int32_t> selectedProblems;       // the problems a merge takes
    std::vector<int32_t> mergeProblems;                  // the same in order of appearance
    std::unordered_map<int64_t, int32_t> seqMap;         // old id × 1000 + old seq → new seq
    std::unordered_map<int64_t, int32_t> partNumberMap;  // old id × 1000 + old part → new part
    FigureRenameTable figureNames;                       // image files under new names
    int32_t mergedSubCount = 0;                          // small problems of a merge (limit 100)
    std::string blockText;                               // the rewritten worksheet text of the last body
    std::optional<std::string> workText;                 // the internal-form text (SetWorkText)
    block_list_plan listPlan;                            // what the command applies after success

    // --- Core.
    // A copy of the internal-form text as the work text: 1, or 0 with M0043
    // shown and no work text.
    int SetWorkText(std::string_view text);
    // The range of whole blocks for the blocks under the two selection ends
    // (either order): 1 when they give a valid range.
    int GetSelectedBlockRange(int32_t a, int32_t b, BlockRange& range);
    // The range that belongs with one block (the caret's); met is set to 1
    // when a zenkaito or ptheader block was met (the caller clears it).
    void GetBlockRangeAt(int32_t block, int32_t& met, BlockRange& range);
    // Marks (delete-flg="1", show="0") or removes the frames of the range
    // first..last in the worksheet text, rewritten in place: 0 when it was
    // rewritten or nothing needed to change, -1 when nothing was found to
    // do, the blocks are unknown, or the rewritten text would pass
    // 8,388,608 bytes (M0179, the text unchanged). The placement of the
    // deleted problem (with the tree flag) goes into listPlan.
    int MarkRangeDeleted(std::string& text, int32_t first, int32_t last, int32_t remove_all, int32_t keep_placement,
                         int32_t tree_flag);

    // --- Moving frames and problems.
    // Moves the frames of start..end in front of (upward) or behind
    // (downward) the target's frame in the text: 0, or -1 with nothing
    // moved (the text may then carry space placeholders and must not be
    // stored), also when the result would pass 8,388,608 bytes (M0179).
    int MoveFrameRange(int32_t target, std::string& text, int32_t start, int32_t end);
    int MoveProblemUp(int32_t block);
    int MoveProblemDown(int32_t block);
    int MoveBlocksUp(int32_t caret, int32_t first, int32_t last, int32_t whole);
    int MoveBlocksDown(int32_t caret, int32_t first, int32_t last, int32_t whole);
    int MoveBlocksAcrossPrintUp(int32_t first, int32_t last);
    int MoveBlocksAcrossPrintDown(int32_t caret, int32_t first, int32_t last);
    // The first zenkaito block walking forward (direction 1) or backward
    // from the start block; with both answer and explanation display off a
    // question-group block as well; 0 at a ptheader block or the end.
    int32_t FindZenkaitoBlock(int direction, int32_t start);
    void FindQuestionCounterpart(int32_t first, int32_t last, int32_t& start, int32_t& end, int32_t& part_end,
                                 int32_t& section_start);
    void FindQuestionCounterpartDown(int32_t first, int32_t last, int32_t& start, int32_t& end,
                                     int32_t& part_end);
    void FindKotaeCounterpart(int32_t first, int32_t last, int32_t& start, int32_t& end, int32_t& run_end,
                              int32_t zenkaito);

    // --- Deleting.
    int DeleteBlockAt(int32_t block);
    int DeleteBlocks(int32_t caret, int32_t first, int32_t last, int32_t whole, int32_t remove_all);

    // --- The block clipboard.
    // `CopyBlock`: the problems of the blocks first..last (either order) as
    // the block clipboard text in clipboardBlock. 0, or -1 with nothing to
    // copy (an unknown block, no frame of a problem), M0179 when the
    // document or the fragment passes 8,388,608 bytes, M0171 when the block
    // passes what a paste takes.
    int CopyBlock(int32_t first, int32_t last);
    // `PasteBlock`: the blocks of a block clipboard text next to the caret's
    // block. The caret's block id with the new worksheet text in blockText,
    // or -1 (the message shown where there is one). Part folders are copied
    // and the search window registers the problems before the text is
    // built; every refusal comes before either, and a failure after them
    // puts both back (as UndoPaste does for a failed store).
    int PasteBlock(int32_t caret_block, std::string_view clipboard);
    // Puts back what the last paste changed beside the document: the search
    // window's records, trees and problem array, and the part folders it
    // made.
    void UndoPaste();

    // --- Headers, footers and anchored images.
    // `AddHeader`, `AddFooter`: a header in front of (a footer after) the
    // caret's block or its group through the block-level edit, the new text
    // in blockText: the block to place the caret in, or -1.
    int AddHeader(int32_t block);
    int AddFooter(int32_t block);
    // `DeleteAnchoredImage`: the anchored (floating) picture of the clicked
    // image segment out of its frame text, found as the same-numbered
    // figure element naming its file: 1 with the new text in blockText, 0
    // for a segment that is no anchored picture, nothing removed or a
    // failed edit.
    int DeleteAnchoredImage(int32_t segment);

    // --- Jumps and block steps.
    int JumpToProblem(int32_t block);
    int JumpToExplanation(int32_t block);
    int JumpToAnswer(int32_t block);
    // `PlaceCaretInFrame`: the caret at the start of the block's first line
    // (its second when an explanation or answer frame holds only its
    // placeholder), the selection cleared; nothing for a header, nombre or
    // all-answers heading, or a block without a line.
    void PlaceCaretInFrame(int32_t block);
    // The steps by block (Ctrl+Down, Ctrl+Up) and by problem (Alt+Shift+Down,
    // Alt+Shift+Up): the caret put into the target block (PlaceCaretInFrame),
    // which is returned; -1 when nothing moves. The caller scrolls to it and
    // draws the pages again.
    int32_t GotoNextBlock();
    int32_t GotoPreviousBlock();
    int32_t GotoNextProblem();
    int32_t GotoPreviousProblem();

    // The bytes of the last CopyBlock.
    std::string clipboardBlock;
    // The part folders the last paste made (removed by UndoPaste).
    std::vector<std::filesystem::path> pastedFolders;

    // --- Merging large problems.
    int MergeLargeProblems(int32_t first, int32_t last);
    int MergeSectionBlocks(std::string& text, int32_t first, int32_t last, int32_t new_id);

    // The current document's block index and print style as the bodies
    // read them.
    block_index_walk blocks() const;
    int32_t order() const;  // 0 counts as 2
    const varno_style& style() const;

  private:
    void show(int number) const;
    bool load_document_text();
    int sub_move_up(int32_t caret, int32_t first, int32_t last);
    int sub_move_down(int32_t caret, int32_t first, int32_t last);
    int problem_move_up(int32_t caret, int32_t first, int32_t last);
    int problem_move_down(int32_t caret, int32_t first, int32_t last);
    void plan_reorder(int32_t moved, int32_t target_problem, bool down, int32_t last_problem);
    void plan_placement(int32_t first_problem, int32_t last_problem, int32_t keep_placement);
    int delete_counterparts(int32_t first, int32_t last, int32_t whole);
    int run_moves(std::vector<counterpart_move> moves);
    int32_t answer_anchor(int side, int32_t first, int32_t last);
    // The range's answer and explanation counterparts in the all-answers
    // parts, each handed to move (a start or end below 0 when the part has
    // none); neighbour is the problem the range passes (a text block has no
    // counterparts there). The first result other than 0 ends the walk.
    struct part_run {
        int32_t start = -1, end = -1;
        int part = 0;
        int32_t anchor = -1;   // the block the part's walk started from
        int32_t run_end = -1;  // the answer part's last block, -1 when unknown
    };
    int move_answer_parts(const block_index_walk& w, const move_switches& sw, int side, int32_t first,
                          int32_t last, const std::vector<int32_t>& own, int32_t neighbour,
                          const std::function<int(const part_run&)>& move);
    int append_missing_parts(int32_t new_id, int32_t base, const bool merged[3]);
    const std::vector<hidden_large_frame>& hidden_frames();
    void clear_merge_state();

    block_env* env_ = nullptr;
    bool pasteSnapshotTaken_ = false;
    std::optional<std::vector<hidden_large_frame>> hiddenCache_;
    std::size_t hiddenCacheSize_ = 0;
    const char* hiddenCacheData_ = nullptr;
};

// `IsEmptyAnswerFrame`: 1 when the first frame of the document with that
// problem id, frame type and seq is an explanation (answer) frame that
// holds its placeholder paragraph (the icon "B", for answers "A"); else 0.
int IsEmptyAnswerFrame(std::string_view document, int32_t mondai, int32_t type, int32_t seq);

// `FrameKindGroup` of main/commands/core/block_core.h, here too for the
// bodies.
using ::FrameKindGroup;
