// 出題順序を繰り上げる (32881) and 出題順序を繰り下げる (32882) of the block menu
// and the view's block context menu, around the move bodies of the block
// operations: the block or range of the selection, the body, the store and
// recomposition of the moved worksheet (the command's message and the
// rollback when it fails), then what follows the worksheet: the print
// starts the body planned, the view's rebuild with an undo baseline (one
// undo step for the whole command), and the caret on the moved frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/blocks/block_operations.h"

class CEditCommands;
class Clipboard;
struct fcmini_ctx;
struct PrintHeaderSet;
struct varno_style;

// What the print properties dialog gives a new print.
struct new_print_choice {
    std::u16string name;
    int32_t reset_daimon = 1, reset_page = 1;
};

struct block_command_host {
    CEditCommands* commands = nullptr;  // the editing commands over the current document
    fcmini_ctx* ctx = nullptr;
    block_env env;                     // the block operations' view of the program
    // The document taken level with what the view shows.
    std::function<void()> sync;
    // Applies what the body planned once the worksheet is stored and
    // composed (the print starts, a print added, answer prints marked, the
    // search window's selection).
    std::function<void(const block_list_plan& plan)> apply_plan;
    // The view's rebuild of the worksheet from the problems, taking the undo
    // baseline of the command.
    std::function<void()> rebuild_print;
    std::function<void()> redraw;
    // The view painted again (the caret moved, the document did not).
    std::function<void()> repaint;
    const int32_t* busy = nullptr;

    // What the other block commands use besides (block_commands.h).
    Clipboard* clipboard = nullptr;
    // The copy-info file of a copy and the book number of a problem.
    std::function<void(const std::string& list)> write_copy_info;
    std::function<int(int32_t problem_id)> problem_number;
    // The view's caret-placement request: the next full redraw puts the
    // caret into the block.
    std::function<void(int32_t block)> request_caret;
    // The pages drawn again after the caret moved, and the caret scrolled
    // into view.
    std::function<void()> rebuild_bitmaps, scroll_caret;
    // After a paste whose worksheet could not be composed: the search
    // window's short marks cleared and its result tree filled again.
    std::function<void()> paste_failed;
    // The view's options that show problem numbers and sources as text (a
    // pasted block's runs are rewritten for them).
    int32_t number_runs_as_text = 0, source_runs_as_text = 0;
    // The view's work mode and display state, its Select All state, the
    // print headers' switch, and whether it shows any part of the worksheet.
    int32_t work_mode = 1, display_state = 2;
    int32_t select_all = 0, header_switch = 1;
    bool has_visible_content = true;
    // Text typed at the view's selection at once (the pending text flushed).
    std::function<void(const std::u16string& text)> type_now;
    // A print table without a print gets its first one (default name).
    std::function<void()> add_first_print;

    // The print breaks: the new print's properties asked in the print
    // properties dialog (false: cancelled; its OK may set the style's first
    // numbers back to 1), the style it edits, the per-print header arrays,
    // the next rebuild's keeping of the title arrays, the status bar's print
    // name, the answer prints of a print and the one before it built again,
    // and the release's question (number, print name, name of the print
    // before; true for OK).
    std::function<bool(new_print_choice& choice)> ask_new_print;
    varno_style* document_style = nullptr;
    PrintHeaderSet* headers = nullptr;
    std::function<void()> keep_titles;
    std::function<void()> show_print_name;
    std::function<void(int32_t print_index)> rebuild_answer_prints;
    std::function<bool(int number, const std::u16string& name, const std::u16string& before)> ask_release;
};

// The commands: 1 when the worksheet changed.
int OnMoveProblemUp(block_command_host& host);
int OnMoveProblemDown(block_command_host& host);

// The update handler of either: enabled, and the item's text (the text-block
// wording while the caret's block is a text block). The text stays as it
// was when the block commands are not offered at the selection.
struct move_command_state {
    bool enabled = false;
    std::string text;  // empty: unchanged
};
move_command_state OnUpdateMoveProblem(block_command_host& host, bool down);

// The menu texts.
constexpr const char* kMoveUpText = "出題順序を繰り上げる";
constexpr const char* kMoveDownText = "出題順序を繰り下げる";
constexpr const char* kMoveTextBlockUpText = "テキストブロックを繰り上げる";
constexpr const char* kMoveTextBlockDownText = "テキストブロックを繰り下げる";

// Puts the caret before the first character of the block, without a
// selection; false when the block shows none.
bool PlaceCaretInBlock(fcmini_ctx& ctx, int32_t block);
