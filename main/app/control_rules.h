// The rules of the small shared controls, without their windows: the length
// limit and the Ctrl keys of the program's edit control (`CVarnoEdit`), the
// typing and formatting of the numeric edit (`CNumEdit`) and its up-down
// control (`CNumSpinCtrl`), the counts of the table-insertion dialog
// (`CSpinDlg`), the label of a favourite (`CLabelingDialog`) and the two
// width boxes of user-problem management (`WidthComboPair`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/settings/settings_messages.h"

// --- CVarnoEdit ---
// The weighted length: characters above U+00FF count 2, the others 1.
int weighted_length(std::u16string_view text);
// The longest prefix whose weighted length stays within the limit.
std::u16string CutToLimit(std::u16string_view text, int limit);
// Whether a typed character (repeated n times) may go in: always without a
// limit (0 or less) and for backspace; else when w + a stays within the
// limit (a = n below U+0100, 2n above). The selection it replaces is not
// taken off.
bool edit_accepts_char(int limit, int current_weighted, char16_t c, int repeat);
// The Ctrl rule: what a key press does while Ctrl is held.
enum ctrl_key_action { CTRL_KEY_COPY, CTRL_KEY_PASTE, CTRL_KEY_SWALLOW };
ctrl_key_action ctrl_key_rule(int key_letter);

// --- CNumEdit ---
// `DDV_MinMaxDoubleMsg`: a dialog's range check of a number. While saving,
// a value below the minimum or above the maximum shows "[M0226] %sには%sの
// 数値を入力してください。" with the field name and the range text and fails
// (false: the dialog stays open); loading always passes.
bool DDV_MinMaxDoubleMsg(const settings_ui& ui, bool saving, double value, double minimum, double maximum,
                         const std::string& field, const std::string& range);
struct num_edit_rules {
    int decimals = 2;
    bool negative_allowed = true;
};
// Whether a typed character goes into the text at the selection start.
bool num_edit_accepts(const num_edit_rules& rules, std::u16string_view text, int selection_start, char16_t c);
// `CNumEdit::FormatValue`: "%.{decimals}f" in the C locale.
std::string num_format_value(double value, int decimals);
// `CNumEdit::ReadValue`: the text as a number; 0 when it is none.
double num_read_value(std::string_view text);

// --- CNumSpinCtrl ---
struct num_spin {
    double minimum = 0.0, maximum = 100.0, step = 1.0;
    int positions = 100;  // N
    int decimals = -1;    // -1: "%g"
    std::string format;   // a printf format of one double; empty: automatic
    bool trim_zeros = true;
    bool wraps = false;
};
// `CNumSpinCtrl::UpdateRange`: N = |(max - min) / step|, at most 32,767.
void num_spin_update_range(num_spin& spin);
// `CNumSpinCtrl::SetPosFromValue`.
int num_spin_position(const num_spin& spin, double value);
// A step of d from the buddy's value, held to the range (or wrapped).
double num_spin_step(const num_spin& spin, double value, int delta);
// `CNumSpinCtrl::SetBuddyValue`'s text.
std::string num_spin_text(const num_spin& spin, double value);

// --- CSpinDlg ("表の挿入") ---
// 0 when the counts may be taken; else the message to show: 169 for more
// than 30 columns or 20 rows, 140 for a count of "0"; -1 for an empty
// columns text (the dialog stays open without a message).
int check_table_counts(std::string_view columns_text, std::string_view rows_text, int& columns, int& rows);

// --- CLabelingDialog ---
// 0 for a label of at most 20 UTF-16 units; 191 otherwise.
int check_label(std::u16string_view label);

// --- WidthComboPair ---
struct width_layout {
    const char* text;
    int32_t width;  // 1/100 pt
};
// The nine layouts, in list order ("B4 縦 2段組 : 110mm" …).
const std::vector<width_layout>& width_layouts();
// `WidthComboPair::SelectLineWidth`: the index 1 … 9 of a user problem's
// layout width; 4 ("A4 縦 1段組 : 180mm") for any width not in the table.
int line_width_index(int32_t width);
// `CheckSubCombo`: the guide position kept (0 … 9) for the chosen line width
// index (1 … 9): a guide wider than the line width is reset to 0 ("なし").
int checked_guide(int line_index, int guide_position);
// The guide's x on the screen: page left + pixels of (width + 15 mm) at the
// zoom - scroll; drawn only when right of the page's left edge (else -1).
int width_guide_x(int page_left, int32_t guide_width, float zoom, int scroll_x);
