// What the formula model reads of the formula editing controller (the
// formula input, which fills it when it exists): its two-byte font type,
// applied to every character loaded, and its "CapitalAlphabetItalic"
// setting, which gives typed capitals the italic class. Without a
// controller nothing is applied and capitals stay upright.
#pragma once

struct formula_input_settings {
    int two_byte_font_type = 2;  // 1 Gothic, otherwise Mincho
    int capital_alphabet_italic = 0;
};

// The settings of the current formula editing controller, or none.
const formula_input_settings* formula_input();
// Sets them (none when the controller goes); they must outlive their use.
void set_formula_input(const formula_input_settings* settings);
