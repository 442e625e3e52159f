// The basic print-style page ("基本設定") as plain values: what its controls
// show and hold (paper, orientation, margins, page numbers, the numbering
// styles and start number, the source items, columns, the three gaps in
// lines, the output targets and their placement), how a style fills them,
// and how they are read back into the style under edit with the page's
// rules: the margins must leave a text area of 20 mm, a gap is 0 to 20
// lines, at least one output target stays. The window copies its controls
// into the values, runs a rule and copies the values back.
//
// Reading stops at the first invalid field and leaves the fields read
// before it written, as the teacher's typing goes on between two reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/document/files/option_lists.h"
#include "main/document/records/print_style.h"
#include "main/document/records/view_state.h"
#include "main/settings/settings_messages.h"

// The margins in the order of the page's error index (1 top, 2 right,
// 3 bottom, 4 left = index + 1).
enum : int { MARGIN_TOP = 0, MARGIN_RIGHT = 1, MARGIN_BOTTOM = 2, MARGIN_LEFT = 3 };
// The margin under edit (`MarginUnderEdit`): 1 top, 2 bottom, 3 left,
// 4 right; 5 while a leave check has just reported a margin.
enum : int32_t { EDIT_NONE = 0, EDIT_TOP = 1, EDIT_BOTTOM = 2, EDIT_LEFT = 3, EDIT_RIGHT = 4, EDIT_REPORTED = 5 };
// The three gaps in the page's reading order: B below a large problem, A
// between large problems, C below a small problem.
enum : int { GAP_B = 0, GAP_A = 1, GAP_C = 2 };
constexpr int kNumberingCodes = 11;

// What the pages read of the worksheet around them.
struct style_page_context {
    run_flags runs;            // numbers and sources turned into text
    int32_t print_count = 0;   // prints in the worksheet's print table
    int32_t column_width = 0;  // the last composition's text column width (1/100 pt)
};

// State the print-settings pages, the tab and the mode switch share.
struct style_edit_shared {
    int32_t margin_under_edit = EDIT_NONE;
    int32_t margin_message = 0;  // 1 while a margin message is on screen
    pending_start_number* pending = nullptr;
};

// The option lists of the page (options.lst) and the numbering codes of
// the two numbering combos (codes 1 to 11 in list order).
struct basic_page_lists {
    std::vector<option_entry> paper, dansu, dankan, gaps;
    int paper_default = 0, dansu_default = 0, dankan_default = 0, gap_default = 0;
    std::vector<int32_t> major_codes, minor_codes;
    int major_default = 0, minor_default = 0;
};

struct basic_page_values {
    int paper = -1;  // index into lists.paper, -1 none
    int32_t orientation = 1;
    std::array<std::u16string, 4> margins;  // MARGIN_ order
    bool show_nombre = false;
    int32_t daimon_num = 0, shomon_num = 0;  // the selected items' codes, 0 none
    bool numbers_enabled = true;             // the two numbering combos, their labels and 1604
    std::u16string start_number;
    bool start_enabled = true;
    // 書目名，年度, ページ番号, 問題番号, 問題の種類, 高校名/大学名, 都道府県, 観点.
    std::array<bool, 7> sources{};
    bool sources_enabled = true;
    bool src_number = false, pagebreak = false;
    int dansu = -1, dankan = -1;  // indexes into their lists
    bool dankan_kei = false;
    bool columns_enabled = false;  // the rule and the gap
    std::array<std::u16string, 3> gaps;  // GAP_ order
    bool mondai = false, kotae = false, kaisetsu = false;
    bool order_separate = false, order_each = false, alternate = false;  // 1137, 1138, 1140
    bool conditions_enabled = true, alternate_enabled = false;
    bool kaigyo = false, kaigyo_enabled = false;
};

// The page's own flags.
struct basic_page_state {
    int32_t margin_error = 0;  // 0 none, else MARGIN_ index + 1
    std::array<bool, 3> gap_chosen{};
    std::array<bool, 4> empty_reported{};  // MARGIN_ order
    bool answer_target_changed = false, explanation_target_changed = false;
};

// The margin's name in the messages ("余白（上）" …), by MARGIN_ index.
const char* margin_name(int margin);
// The MarginUnderEdit value of a margin and back (-1 for none).
int32_t margin_edit_code(int margin);
int margin_of_edit_code(int32_t code);
// The label of a numbering code 1 to 11 ("すみつきカッコ(全)" …); empty else.
const char16_t* numbering_label(int32_t code);
// The numbering codes of a list: each entry's value as an integer, codes
// below 1 skipped, at most 11.
std::vector<int32_t> numbering_codes(const std::vector<option_entry>& entries);

// The index of the entry whose text equals text; -1 when none.
int find_entry(const std::vector<option_entry>& entries, const std::u16string& text);
// The column-count parser: digits only, else M0059 with "段数".
bool ParseColumnCount(const std::u16string& text, int32_t& value, const settings_ui& ui);
// The column choice of a page into its style's fields: the count entry
// (ParseColumnCount), and with more than one column the rule and the gap
// entry ("なし" is 0; another must be a number of at least 0). With one
// column the rule and the gap are 0. enabled (the rule's and the gap's
// controls) goes on when one column became several, with the rule on, and
// off when the count fell to one. True without a valid count selection
// (nothing read).
struct column_fields {
    int32_t& dansu;
    int32_t& rule;
    float& gap;
};
bool ReadColumnChoice(const std::vector<option_entry>& dansu_list, const std::vector<option_entry>& gap_list,
                      int dansu, int gap, bool rule, column_fields out, bool& enabled, const settings_ui& ui);
// The column choice shown from a style's fields: the count's entry, and
// with more than one column the rule and the gap's entry (0 shows "なし");
// entries not found leave their selection as it was.
struct column_choice {
    int& dansu;
    int& gap;
    bool& rule;
    bool& enabled;
};
void ShowColumnChoice(const std::vector<option_entry>& dansu_list, const std::vector<option_entry>& gap_list,
                      int32_t dansu, int32_t rule, float gap, column_choice out);

// `CSetting2::ShowStyle`: the controls from a style, enabled states
// included (selections that find no entry stay as they were).
void ShowBasicStyle(basic_page_values& v, const varno_style& style, const basic_page_lists& lists,
                    const style_page_context& ctx);
// The output-condition rule after a change of the targets.
void ApplyOutputConditionRule(basic_page_values& v);

// `CSetting2::ReadControls`: the controls into the style. False at the first
// invalid field (its message shown where the rules give one); values the
// rules reset are written back into v.
bool ReadBasicControls(basic_page_values& v, const basic_page_lists& lists, basic_page_state& state,
                       style_edit_shared& shared, varno_style& style, const settings_ui& ui);

// `CSetting2::ValidateMargins`: true when the four margins hold numbers of
// at least 0; else M0058 for the first bad one (top, right, bottom, left)
// and MarginUnderEdit 5.
bool ValidateMargins(const basic_page_values& v, style_edit_shared& shared, const settings_ui& ui);

// A margin edit's text change: true when the page is to be applied (the
// caller sets MarginUnderEdit to the margin around it unless it is 5). An
// emptied field is reported once (M0058) and marks the error index.
bool MarginTextChanged(int margin, const basic_page_values& v, const varno_style& style, basic_page_state& state,
                       style_edit_shared& shared, const settings_ui& ui);
// A margin edit losing focus: M0055 for left or right below 5 mm, M0056 for
// the bottom below 15 mm with page numbers; nothing is applied.
void MarginLeftField(int margin, const basic_page_values& v, const settings_ui& ui);

// A gap combo's text while the teacher types: accepted, cleared (M0431) or
// held to 20 (M0432). Returns true when the text was changed.
bool CheckTypedGap(std::u16string& text, const settings_ui& ui);

// The start number's text change: a value outside 1 to 900 becomes "1".
// True when the page is to be applied (the typed value differs from the
// style's).
bool StartNumberChanged(basic_page_values& v, const varno_style& style);

// A click on an output target (0 問題, 1 答, 2 解説): false (the box checked
// again, M0257) when no target would be left; else the condition rule is
// applied and the changed flags set, and the page is to be applied.
bool OutputTargetClicked(int target, basic_page_values& v, basic_page_state& state, const settings_ui& ui);
// The two placement radios (1137, 1138).
void OrderSeparateClicked(basic_page_values& v, varno_style& style);
void OrderEachClicked(basic_page_values& v, varno_style& style);
