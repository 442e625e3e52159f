// `StoreOptionSettings`: the options dialog's six values into the settings
// record, when they are to be applied (not while the view rebuilds, not
// without a current worksheet document).
#pragma once

#include <cstdint>
#include <string>

#include "main/settings/varno_settings.h"

struct option_values {
    int32_t shortcut_display = 0, option_display = 0, view_switch_mode = 0, edit_string_display = 0,
            automatic_save = 0, interval = 0;
};

// 1 when stored; 0 when busy, without a document (index below 0) or with
// apply other than 1.
int StoreOptionSettings(VarnoSettings& s, bool busy, int32_t document_index, const option_values& v, int32_t apply);

// What the options dialog shows and reads: the start screen (1 the book
// selection screen), the view-switch mode (1 manual), the edit-mark bits and
// the backup flag with its interval in minutes.
struct option_choices {
    int32_t start_screen = 0, view_switch_mode = 0, edit_marks = 0, automatic_save = 0, interval = 1;
};
option_choices option_choices_of(const VarnoSettings& s);
// The interval box's text in minutes: 0 when it is 1 to 120; else the
// message to show: 158 below 1 (an empty box or one that is no number
// counts 0), 157 above 120.
int check_backup_interval(const std::string& text, int32_t& minutes);
// The choices into the settings record (the start screen into both start
// flags) through StoreOptionSettings; 1 when stored.
int StoreOptionChoices(VarnoSettings& s, const option_choices& c);
