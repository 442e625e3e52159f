// `CNaviSpace`: the switches between the work modes (problem selection,
// print edit, print settings, answer-sheet editing, the teacher's own
// problems) with their refusals and questions, what they save or ask before
// leaving the old mode, the search column, the view's editing state and the
// input-method preset of the new mode; and the main window's navigation
// commands around them, which check the mode's button (momentary ones give
// the check back) and show each button's image for its state.
#pragma once

#include <functional>
#include <vector>

#include "main/app/mode_buttons.h"
#include "main/compose/segments.h"

class CMainFrame;

// What the switches ask of the program around the view. The main window
// fills each from its panes; a test may replace one.
struct navi_env {
    std::function<bool()> textbook_selected;  // the book tree has a ticked book
    std::function<bool()> problems_set;       // the worksheet holds issued problems
    std::function<int()> running_instances;   // instances of the program running
    std::function<bool()> shift_held;
    // Bodies of other subsystems: the print job (1 printed), the database
    // management screen (1 opened). Empty: nothing happens.
    std::function<int()> print_worksheet;
    std::function<int()> open_database_management;
    // Ends a problem search for insertion (its window's close button).
    std::function<void()> end_insert_search;
    // After a switch: the search column's panes follow the new work mode.
    std::function<void()> work_mode_changed;
};

class CNaviSpace {
  public:
    explicit CNaviSpace(CMainFrame& frame);

    navi_env env;
    nav_buttons buttons;

    // The switches: 1 when the mode changed, 0 when refused or cancelled.
    int EnterProblemSelection();
    int EnterPrintEdit();
    int EnterPrintSettings();
    int BeginPrintSettings();
    int LeavePrintSettings();
    int EnterAnswerSheetEdit();
    int EnterUserProblemManagement();
    void SwitchToUserProblemMode();
    // The view switches while a problem search for insertion is open: the
    // problem view (1) or the edit view (2), without editing.
    void ShowViewInSearch(int32_t display);
    int OpenDatabaseManagement();
    int ShowHelp();

    // `DummyView::ApplyStyleSettings`: the edited style becomes the
    // document's and the saved one.
    void ApplyStyleSettings();
    // `DummyView::ApplyChangedStyle`: asks M0018 when the edited style
    // differs; 0 when the teacher cancelled.
    int ApplyChangedStyle();

    // The main window's commands 33046 … 33052 and 33255.
    void OnModeCommand(int id);
    // Shows the buttons' states and images on the bars.
    void ShowButtons();
    // `CMainFrame::ShowSearchPane`.
    void ShowSearchPane();
    // The input method's preset: 25 (native, full shape, roman) or the
    // no-conversion mode, as hints of the view.
    void SetInputMethodMode(bool native);

    // Print edit at start-up: a start without a ticked textbook stays in
    // problem selection without a message (a new user has no book yet).
    void StartInPrintEdit();

    // Registers the commands in the frame's table.
    void attach();

    // The answer-print arrays: the head of each print (its frame, its
    // segment, the caret when it lay in it) remembered on entering
    // answer-sheet editing; the caret put back there on leaving it.
    void RememberAnswerPrintHeads();
    void RestoreCaretAfterAnswerSheet();

  private:
    struct answer_print_head {
        int32_t frame_id = 0;
        int segment = 0;
        bool caret_inside = false;
        caret_pos caret;
    };
    std::vector<answer_print_head> answer_heads_;
    void clear_undo();
    void hide_caret();
    void momentary(int id, const std::function<int()>& body);
    bool refused_in_own_problems();

    CMainFrame& frame_;
    int quiet_ = 0;
};
