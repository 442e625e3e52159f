#include "main/app/settings_message_ui.h"

#include <algorithm>

#include "main/app/message_box.h"
#include "main/text/messages.h"

static_assert(int(SETTINGS_OK) == int(MSG_OK) && int(SETTINGS_OK_CANCEL) == int(MSG_OK_CANCEL));
static_assert(int(SETTINGS_ANSWER_OK) == int(ANSWER_OK) && int(SETTINGS_ANSWER_CANCEL) == int(ANSWER_CANCEL));
static_assert(int(SETTINGS_YES_NO) == int(MSG_YES_NO) && int(SETTINGS_ANSWER_YES) == int(ANSWER_YES) &&
              int(SETTINGS_ANSWER_NO) == int(ANSWER_NO));

settings_ui program_settings_ui() {
    settings_ui ui;
    ui.message = [](int number, const std::vector<std::string>& args, int buttons) {
        std::string text(message_text(number));
        for (const std::string& a : args) {
            const std::size_t s = text.find("%s"), d = text.find("%d");
            const std::size_t at = std::min(s, d);
            if (at == std::string::npos) break;
            text.replace(at, 2, a);
        }
        const int icon = buttons == MSG_OK_CANCEL || buttons == MSG_YES_NO ? MSG_ICON_QUESTION : -1;
        return ShowMessageText(text, buttons, number, icon);
    };
    ui.text = [](const std::string& text, int number, int buttons) { return ShowMessageText(text, buttons, number); };
    return ui;
}
