// What the worksheet document reads and writes of the program around it:
// the worksheet view's state, the settings it changes, and the hooks by
// which it shows messages, asks questions and tells the main window. The
// view and the main window fill one of these; tests fill their own and
// record what is shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <array>
#include <functional>
#include <string>

#include "main/document/records/kept_spacing.h"
#include "main/document/records/print_style.h"
#include "main/document/records/view_state.h"

struct fcmini_ctx;
class worksheet_tree;
struct mondai_array;
struct PrintTable;

// The settings values the document's lookups change (section
// [ScreenState]) and the writer of the settings file.
struct doc_settings {
    int32_t BookCategory = 0;
    std::string BookSelect;
    std::function<void()> write;  // write_varno_settings
};

// Shows one message (an OK message box titled with the product name).
using doc_message_fn = std::function<void(const std::string& text)>;

// Loads the problem file of the entry with that id into it
// (`LoadProblemFrames`, the search window's).
using load_problem_fn = std::function<void(const std::string& problem_id)>;

// What saving and opening a worksheet package reach of the builder, the
// search window, the user-problem database and the main window; the
// program fills it with its own, tests with the builder's.
struct package_services {
    // The whole worksheet document built with the style
    // (mndb_make_print_xml); 0 when complete.
    std::function<int(std::string& out, varno_style& style, std::string& msg)> make_print_xml;
    // The answer sheet of the print with that id (make_answer_sheet_xml);
    // 0 when complete.
    std::function<int(std::string& out, int32_t print_id, const varno_style& style, std::string& msg)>
        make_answer_sheet_xml;
    // The tidying and repair of an opened document
    // (PrepareOpenedWorksheet): 0 with the text to open and notice the
    // repair notice (empty when nothing was repaired), -1 with msg.
    std::function<int(std::string& text, const varno_style& style, int32_t order, int32_t version,
                      std::string& notice, std::string& msg)>
        prepare_opened;
    // The opened document tried as the view would show it (composed in the
    // print view with the opened style and the problems read from the
    // package, nothing of it shown and the view left as it was): 0 when it
    // composes. Unset: not tried.
    std::function<int(const std::string& text, const varno_style& style, mondai_array& problems)> try_opened;
    // The five classification keys of an own problem (LoadMydbProblemKeys).
    std::function<void(std::string_view problem_id, std::array<std::string, 5>& keys)> load_mydb_keys;
    std::function<void()> cancel_formula_edit;
    std::function<void(int32_t high)> set_progress_range;
    std::function<void(int32_t position)> set_progress;
    // The search window's worksheet tree: null until its problem page
    // exists.
    const worksheet_tree* tree = nullptr;
    // The data root's "Data" folder, below which the opening unpacks.
    std::filesystem::path data_folder;
    // The view's backup-in-progress flag, and the main window's just-saved
    // flag.
    int32_t backup_in_progress = 0;
    int32_t just_saved = 0;
};

struct print_doc_env {
    fcmini_ctx* ctx = nullptr;
    mondai_array* problems = nullptr;
    PrintTable* prints = nullptr;
    worksheet_view_state* view = nullptr;
    doc_settings* settings = nullptr;
    // The main window's copy of the worksheet text, and the application's
    // print-start flag.
    std::u16string* worksheet_text_copy = nullptr;
    int32_t* print_start_flag = nullptr;
    // The line spacing the bulk conversion keeps (none: the style's own).
    const kept_line_spacing* kept_spacing = nullptr;
    // The per-process work folder (for the save texts' temporary files).
    std::filesystem::path work_folder;
    doc_message_fn show_message;
    style_confirm_fn confirm;
    // The user-problem editor's width selector follows the width of the
    // last successful composition.
    std::function<void(int32_t width)> sync_width_selector;
    std::function<void(const std::u16string& path, const std::u16string& title)> add_recent_file;
    load_problem_fn load_problem_frames;
    package_services package;
};
