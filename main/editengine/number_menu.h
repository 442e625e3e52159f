// The model of the context menu of a problem number: what the view's menu
// shows for a right click on a number (the eleven number styles with their
// pictures and the current one, the asterisk of this number and the toggle
// for all) and the two values the chosen commands read afterwards, which
// number style slot the style entries write and whether the number at the
// caret shows its asterisk. The window side builds the menu from it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "main/compose/segments.h"
#include "main/document/records/print_style.h"

// The commands of the menu.
enum : int32_t {
    CMD_NUMBER_TO_TEXT = 33299,
    CMD_NUMBER_ASTERISK = 33300,
    CMD_NUMBER_STYLE_FIRST = 33301,  // 33301 .. 33311, styles 1 .. 11
    CMD_ALL_ASTERISKS = 33353,
};
constexpr int kNumberStyleCount = 11;
constexpr int32_t kNumberStyleBitmap = 1758;         // + style - 1
constexpr int32_t kNumberStyleCurrentBitmap = 1744;  // + style - 1

struct number_menu_entry {
    int32_t id = 0;
    std::string_view text;
    bool enabled = true, checked = false;
    int32_t bitmap = 0;  // style entries only
};

struct number_menu_model {
    bool shown = false;             // false: a style outside 1 .. 11, no menu
    int32_t number_style_slot = 0;  // 1 the small-problem style, 0 the large
    int32_t asterisk_check_state = 0;
    int32_t current_style = 0;  // 1 .. 11 when shown
    // In menu order: "テキストに変換", the style submenu "表記", the
    // asterisk of this number, the toggle for all (the submenu's own entry
    // carries id 0).
    std::array<number_menu_entry, 4> entries;
    std::array<number_menu_entry, kNumberStyleCount> styles;
};

// The decimal value of the print style's number style text of a slot (0
// the large problems', 1 the small problems'); 0 when it is no number.
int number_style_value(const varno_style& style, int32_t slot);

// The model for the caret segment of the composed array and the current
// document's print style (its large and small problem number style texts).
number_menu_model number_context_menu(const fcmini_ctx& ctx, const varno_style& style);
