// `StoreOptionSettings`: the options dialog's six values into the settings
// record, when they are to be applied (not while the view rebuilds, not
// without a current worksheet document).
#pragma once

#include <cstdint>

#include "main/settings/varno_settings.h"

struct option_values {
    int32_t shortcut_display = 0, option_display = 0, view_switch_mode = 0, edit_string_display = 0,
            automatic_save = 0, interval = 0;
};

// 1 when stored; 0 when busy, without a document (index below 0) or with
// apply other than 1.
int StoreOptionSettings(VarnoSettings& s, bool busy, int32_t document_index, const option_values& v, int32_t apply);
