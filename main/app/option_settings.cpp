#include "main/app/option_settings.h"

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
