// The formatting bars and the caret's format: what the bars show for the
// format at the caret or the selection's shared format (check marks, the
// chosen colour and underline entries, the alignment buttons, the font and
// size boxes), which the view copies into its `TypingFormat`; the rule by
// which a style toggle decides its new state (`ShouldApplyStyle` over a
// selection); the enable rules of the bars' controls; and the typing format's
// toggles as the typed-text edit takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/compose/segments.h"
#include "main/format/typing_format.h"
#include "main/view/caret_format.h"

struct fcmini_edit_ctx;

// What the bars hold that the sync reads.
struct format_bar_lists {
    std::vector<int32_t> colours;          // the colour menu's entries, red + green·256 + blue·65536
    std::vector<int32_t> underline_kinds;  // the underline menu's entries' kinds
    std::vector<std::string> jfonts, lfonts;  // the two font boxes' names (UTF-8)
    std::vector<std::string> sizes;           // the size box's texts
};

// The font boxes' defaults.
inline constexpr const char* kDefaultJapaneseFace = "ＭＳ 明朝";
inline constexpr const char* kDefaultLatinFace = "Kelda Roman";

// One font box after the sync: keep its selection, clear it, or select a
// name. A name the box lacks (a Latin letter's face under a Japanese run)
// leaves the box as it is; only the first sync after a worksheet was held
// puts the box's default ("ＭＳ 明朝" / "Kelda Roman") in its place.
struct font_box_choice {
    enum : int { KEEP = 0, CLEAR = 1, SELECT = 2 } action = KEEP;
    std::string name;
    bool or_default = false;
};

struct format_sync_result {
    bool applies = false;  // false: the mode or the caret format lets the bars be
    int bold = 0, italic = 0, underline = 0, superscript = 0, subscript = 0, border = 0;
    int colour_entry = -1;     // the chosen colour entry, -1 none
    int underline_entry = -1;  // the chosen underline entry, -1 none
    int32_t vertical = 0;      // the caret's vertical position (slot 14)
    int align_state = 0;       // 0 none, 1 … 4: the checked alignment button's index + 1
    int cell_state = 0;        // 0 none, 5 top, 6 middle, 7 bottom
    int object11 = -1, object14 = -1;  // 0 when the selection holds a formula / figure part
    font_box_choice jbox, lbox;
    int size_entry = -2;  // -2 keep, -1 clear, else the entry to select
    float size = 0.0f;    // the typing size that goes with it
    bool fonts_initialised = false;  // the first sync after a worksheet was held
};

struct format_sync_input {
    int32_t work_mode = 0, display_state = 0;
    bool selection = false;     // the anchor is set and differs from the focus
    const CaretInfo* info = nullptr;  // the caret's format, or the selection's shared one
    bool has_formula = false, has_figure = false;  // selection holds kind 11 / 14
    const std::vector<font_copy>* font_table = nullptr;  // the composition's fonts
    bool worksheet_held = false, fonts_initialised = false;
};

// `DummyView::SyncFormatToolbar` without the widgets.
format_sync_result SyncFormatState(const format_sync_input& in, const format_bar_lists& lists);
// The `TypingFormat` fields the sync sets.
void ApplySyncToTypingFormat(const format_sync_result& r, const format_bar_lists& lists, TypingFormat& f);
// `FindFontNameEntry`: 1 when the box holds the name; else the default goes
// into name and 0.
int FindFontNameEntry(const format_bar_lists& lists, int box, std::string& name);

// `ShouldApplyStyle`: 1 when the toggle pressed over the selection applies
// its style, 0 when it takes it off (or an end is unresolved).
int ShouldApplyStyle(const fcmini_ctx& ctx, int command);

// The new state of a style toggle pressed while its button was checked or
// not: 0 or 1, or -1 when the command does nothing.
struct toggle_press {
    int command = 0;
    bool was_checked = false;
    bool selection = false;
    bool menu_choice = false;  // an underline kind was just chosen from the menu
};
int NewToggleState(const toggle_press& p, const fcmini_ctx& ctx);

// What the enable rules of the bars read.
struct format_rule_input {
    bool editing = false;
    bool whole_block = false;  // W
    bool object11 = false, object14 = false;  // O11, O14
    bool box = false, box_content = false;    // B, BF
    int32_t vertical = 0;                     // S
    const CaretContextFlags* flags = nullptr;
    bool centre_or_right_checked = false;     // the indent buttons' extra test
};
// Whether the bar's command is enabled (commands outside the bars: true).
bool FormatCommandEnabled(int command, const format_rule_input& in, const fcmini_ctx& ctx);

// The typing format's toggles and underline kind as the typed-text edit
// takes them into its context.
void FillTypingToggles(const TypingFormat& f, fcmini_edit_ctx& ctx);
