// The rules of the function-graph dialog: its eight tabs (one per function
// kind, with the members of the group each page edits), which tabs a group
// gets, the formula buttons' pictures and states by kind, the tab the
// dialog remembers between runs, the range list of a page and what its
// entries mean, and when a vector's typed coordinates are complete.
#pragma once

#include <string>
#include <vector>

// One tab of the dialog.
struct function_tab {
    int kind;
    int caption;  // string id
    const char* text;
    int page_template;  // 466 function, 553 vector, 616 point
    std::vector<int> members;  // group positions copied for the page
};
const std::vector<function_tab>& function_tabs();
// The kind of a tab position (0 outside 0 to 7).
int function_tab_kind(int position);

// The tab positions a group of a kind gets: all of them for a new group
// (kind 0), with the offer-all flag, or for a kind without a tab of its
// own (4); otherwise the kind's tab alone.
std::vector<int> function_dialog_tabs(int group_kind, int offer_all);

// The buttons of the dialog whose picture or state follows the kind.
enum : int {
    kFnButtonX = 3500, kFnButtonX2 = 3501, kFnButtonInverse = 3502, kFnButtonDegree = 3606,
    kFnButtonExp = 3517, kFnButtonLog = 3518, kFnButtonLog10 = 3519, kFnButtonY = 3523, kFnButtonY2 = 3524,
    kFnButtonE = 3608, kFnButtonLogBase = 4703, kFnButtonAbs = 4706, kFnButtonSub = 4501, kFnButtonPrime = 5380,
};
// The 27 icon buttons in their five rows: id and icon.
struct function_button {
    int id;
    int icon;
};
const std::vector<function_button>& function_buttons();
// The keypad: id and text.
struct function_key {
    int id;
    const char* text;
};
const std::vector<function_key>& function_keys();

struct function_button_state {
    int id;
    bool enabled = true;
    bool shown = true;
    int icon = 0;
};
// The states of the 27 buttons for a kind; `inverse_in_y` when the inverse
// function's copy is written as x in terms of y (its form 2).
std::vector<function_button_state> function_button_states(int kind, bool inverse_in_y);
// The caption of the inverse tab.
std::string function_inverse_caption(bool inverse_in_y);

// The tab remembered for the whole run: the index last chosen and the
// number of tabs then.
struct function_remembered_tab {
    int index = 0;
    int count = 0;
};
function_remembered_tab& function_last_tab();
// The tab a dialog of that many pages starts on (and remembers the count
// when it is not the remembered one).
int function_start_tab(int pages);

// The range list of a page of a kind; `inverse_in_y` as above.
std::vector<std::string> function_range_entries(int kind, bool inverse_in_y);
// The range type an entry gives (0 for none).
int function_range_type(int kind, int entry);
// Whether the range box stays usable with that entry chosen.
bool function_range_enabled(int kind, int entry);

// A vector coordinate's text is complete: not empty, not "-", not ending
// with ".".
bool function_vector_text_complete(const std::string& text);
