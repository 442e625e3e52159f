// What the worksheet document reads and writes of the program around it:
// the worksheet view's state, the settings it changes, and the hooks by
// which it shows messages, asks questions and tells the main window. The
// view and the main window fill one of these; tests fill their own and
// record what is shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/compose/work_modes.h"
#include "main/document/records/print_style.h"
#include "main/editengine/number_source_runs.h"

struct fcmini_ctx;
struct mondai_array;
struct PrintTable;

// The state of the worksheet view that the document reads and writes.
struct doc_view_fields {
    int32_t work_mode = WORK_MODE_PRINT_EDIT;
    int32_t display_state = 2;  // 1 single problem, 2 print view, 3 answer sheet
    // The print id carried by the selected entry of the print-name list.
    int32_t current_print = 0;
    int32_t editing = 0;  // the editing-enabled flag
    int32_t show_answers = 1, show_explanations = 1;
    // The view's current id and its count: a composition that cut a frame
    // takes one reference of the id away.
    int32_t current_id = 0;
    int32_t current_id_count = 0;
    // The single-problem view's width: the client width less the scroll
    // bar, in pixels, and the zoom it is shown at.
    int32_t client_width = 0;
    int32_t scroll_bar_width = 0;
    float zoom = 1.0f;
    // The user-problem editor's width selector: the width (1/100 pt) of the
    // selected entry, 0 when none is selected.
    int32_t selected_width = 0;
    int32_t number_rewrite = 0;  // rewrite the problem-number runs before the next composition
    run_flags runs;
    // Source display: the current value, the saved one and a request (1 save
    // the current value before the next composition, 2 restore it after).
    int32_t source_display = 0, source_display_saved = 0, source_display_request = 0;
    int32_t worksheet_modified = 0;
    // Set by an opening: the first to 1, the second to 0.
    int32_t opened_first = 0, opened_second = 0;
};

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

struct print_doc_env {
    fcmini_ctx* ctx = nullptr;
    mondai_array* problems = nullptr;
    PrintTable* prints = nullptr;
    doc_view_fields* view = nullptr;
    doc_settings* settings = nullptr;
    // The main window's copy of the worksheet text, and the application's
    // print-start flag.
    std::u16string* worksheet_text_copy = nullptr;
    int32_t* print_start_flag = nullptr;
    // The per-process work folder (for the save texts' temporary files).
    std::filesystem::path work_folder;
    doc_message_fn show_message;
    style_confirm_fn confirm;
    // The user-problem editor's width selector follows the width of the
    // last successful composition.
    std::function<void(int32_t width)> sync_width_selector;
    std::function<void(const std::u16string& path, const std::u16string& title)> add_recent_file;
    load_problem_fn load_problem_frames;
};
