#include "main/app/option_settings.h"

#include <algorithm>

int StoreOptionSettings(VarnoSettings& s, bool busy, int32_t document_index, const option_values& v, int32_t apply) {
    if (busy || document_index < 0 || apply != 1) return 0;
    s.ShortCutDisplayFlg = v.shortcut_display;
    s.OptionDisplayFlg = v.option_display;
    s.ViewSwitchModeFlg = v.view_switch_mode;
    s.EditStringDisplayFlg = v.edit_string_display;
    s.AutomaticSaveFlg = v.automatic_save;
    s.AutomaticSaveInterval = v.interval;
    return 1;
}

option_choices option_choices_of(const VarnoSettings& s) {
    option_choices c;
    c.start_screen = s.OptionDisplayFlg == 1 ? 1 : 0;
    c.view_switch_mode = s.ViewSwitchModeFlg == 1 ? 1 : 0;
    c.edit_marks = s.EditStringDisplayFlg & 7;
    c.automatic_save = s.AutomaticSaveFlg == 1 ? 1 : 0;
    c.interval = std::clamp<int32_t>(s.AutomaticSaveInterval, 1, 120);
    return c;
}

int check_backup_interval(const std::string& text, int32_t& minutes) {
    // Digits only (the box takes no others); a longer run than the box's
    // numbers counts as too long.
    std::size_t k = 0;
    while (k < text.size() && text[k] == ' ')
        ++k;
    int64_t v = 0;
    bool digits = false;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        digits = true;
        v = std::min<int64_t>(v * 10 + (text[k] - '0'), 1000000);
    }
    if (!digits || v < 1) return 158;
    if (v > 120) return 157;
    minutes = int32_t(v);
    return 0;
}

int StoreOptionChoices(VarnoSettings& s, const option_choices& c) {
    option_values v;
    v.shortcut_display = c.start_screen;
    v.option_display = c.start_screen;
    v.view_switch_mode = c.view_switch_mode;
    v.edit_string_display = c.edit_marks & 7;
    v.automatic_save = c.automatic_save;
    v.interval = c.interval;
    return StoreOptionSettings(s, false, 0, v, 1);
}
