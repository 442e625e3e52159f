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

#include "main/document/records/print_style.h"
#include "main/document/records/view_state.h"

struct fcmini_ctx;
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
