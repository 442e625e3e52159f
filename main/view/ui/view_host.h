// What the worksheet view reaches of the program around it: the settings
// record, the print table, the command table, the folders, and the main
// window's menus, bars, status bar, progress and splitter. The main window
// fills one of these when it creates the view; the tests fill their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/app/command_table.h"
#include "main/document/print_table.h"
#include "main/document/records/kept_spacing.h"
#include "main/settings/varno_settings.h"

// What editing an own problem in the view reaches of the teacher's own
// problems, the editing commands and the search window (the main window's
// own-problem wiring fills them).
struct mydb_edit_hooks {
    // The own problem chosen in the management screen: its id and
    // sub-question count; false when none is chosen.
    std::function<bool(std::string& id, int32_t& sub_count)> chosen;
    // The editing commands' undo list holds entries; empties it.
    std::function<bool()> has_undo;
    std::function<void()> clear_undo;
    // Registers the edited problem again (`UpdateEditedQuest`): 0, or -1
    // (the view then shows M0412 and the edit stays open).
    std::function<int()> register_edit;
    // The input method's preset for typing (native) or none.
    std::function<void(bool native)> input_method;
    // The edit began: the worksheet's problems are read again from the
    // shown document and the search column repainted.
    std::function<void()> edit_begun;
    // The edit ended: the search window's worksheet tree is emptied and the
    // entry (its index) reads its problem file again.
    std::function<void(int32_t entry)> edit_ended;
};

struct view_host {
    VarnoSettings* settings = nullptr;
    PrintTable* prints = nullptr;
    command_table* commands = nullptr;
    std::filesystem::path program_style_folder;  // the built-in styles and options.lst
    std::filesystem::path user_style_folder;     // "<data root>/style"
    std::filesystem::path marker_folder;         // the program's image folder
    std::filesystem::path work_root;             // <data root>/Temp/<pid>
    std::filesystem::path data_root;
    // The line spacing the bulk format conversion keeps for the run.
    const kept_line_spacing* kept_spacing = nullptr;

    // The main menu: an item's check mark, the enabled state of a top-level
    // menu by position, and the settings file written.
    std::function<void(int id, bool checked)> check_menu;
    std::function<bool(int id)> menu_checked;
    std::function<void(int position, bool enabled)> enable_top_menu;
    std::function<void(int bar, bool shown)> show_bar;  // bar resource id
    std::function<void()> write_settings;
    // The zoom presets of the options list (`CMainFrame::LoadZoomPresets`).
    std::function<void()> load_zoom_presets;
    // The status bar's print name and its two icon panes.
    std::function<void(const std::u16string& name, bool number_icon, bool source_icon)> status_print_name;
    // The progress control (`CMainFrame::StepProgress`).
    std::function<void(int delta)> step_progress;
    // The splitter's first column: hidden (false) or shown (true); and
    // whether more than one column shows.
    std::function<void(bool shown)> show_search_column;
    std::function<int()> search_columns;
    // Ctrl + wheel over the view (the main window's zoom).
    std::function<void(int delta)> wheel_zoom;
    // The work-mode switches of the main window (later subsystems).
    std::function<void()> enter_problem_selection;
    std::function<int()> enter_print_edit;
    // The search window's worksheet tree (none while it does not exist):
    // filled once from an opened worksheet's saved tree, and rebuilt from
    // the print table and the problems' print indexes.
    std::function<void()> sync_worksheet_tree;
    std::function<void()> rebuild_worksheet_tree;
    // The formatting bars show the format at the caret (after every caret
    // or selection change).
    std::function<void()> sync_format_toolbar;
    // `CBlockOperations::PlaceCaretInFrame` for the view's caret-placement
    // request (restore_state.placement_block).
    std::function<void(int32_t block_id)> place_in_block;
    // A print's answer sheet was reset to its defaults (the answer-print
    // bar shows it again).
    std::function<void(int32_t print_id)> answer_print_reset;
    mydb_edit_hooks mydb;
};
