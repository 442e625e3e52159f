// What the print-settings pane and its two pages reach of the program: the
// style folders and the font lists, the three styles (the one under edit,
// the one last applied or loaded, the worksheet document's), the settings
// record, and the view and mode switch behind callbacks. The main window
// fills one when it creates the pane; the tests fill their own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/settings/basic_style_page.h"
#include "main/settings/settings_messages.h"
#include "main/settings/varno_settings.h"

struct style_pages_env {
    std::filesystem::path program_style_folder;  // the built-in styles and options.lst
    std::filesystem::path user_style_folder;     // "<data root>/style"
    std::vector<std::u16string> jfonts, lfonts;  // the installed Japanese and Latin fonts
    varno_style* edited = nullptr;     // the style under edit
    varno_style* reference = nullptr;  // the style last applied to or loaded into the worksheet
    varno_style* document = nullptr;   // the worksheet document's style
    VarnoSettings* settings = nullptr;
    pending_start_number* pending = nullptr;
    std::function<style_page_context()> context;
    settings_ui ui;

    // The worksheet modified; an undo snapshot of the shown document; the
    // view marked for re-rendering and invalidated (it composes with the
    // edited style at its next paint).
    std::function<void()> set_modified;
    std::function<void()> push_undo;
    std::function<void()> recompose;
    // The view shows answers (explanations) exactly when shown is true.
    std::function<void(bool shown)> show_answers, show_explanations;
    // The worksheet's problem list read again from the document (the output
    // order changed), and the print rebuilt with the edited style.
    std::function<void()> rebuild_from_document;
    std::function<void()> rebuild_print;
    // The edited style applied to the worksheet (`DummyView::ApplyStyleSettings`).
    std::function<void()> apply_style_settings;
    // `CancelPrintSettings`: 1 when the cancel was carried out.
    std::function<int()> cancel_print_settings;
    // The save-style dialog: the chosen name, empty when cancelled.
    std::function<std::u16string(const std::u16string& proposed)> ask_style_name;
    // The view remembers the selector's index; the busy flag cleared after a load.
    std::function<void(int index)> remember_style_index;
    std::function<void()> settle;
};
