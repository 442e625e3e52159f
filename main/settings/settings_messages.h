// How the settings engines talk to the teacher: a message of the program's
// message table by number with its %s/%d fields, or a text formed
// beforehand, with the buttons of the box; the answer comes back. The
// windows hand in the program's one message helper; the tests record.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Buttons and answers: the values of the program's message boxes.
enum : int { SETTINGS_OK = 0, SETTINGS_OK_CANCEL = 1, SETTINGS_YES_NO = 4 };
enum : int { SETTINGS_ANSWER_OK = 1, SETTINGS_ANSWER_CANCEL = 2, SETTINGS_ANSWER_YES = 6, SETTINGS_ANSWER_NO = 7 };
// Icons of a message box (the error icon of the refusals that need one).
enum : int { SETTINGS_ICON_ERROR = 0x10, SETTINGS_ICON_INFORMATION = 0x40 };

struct settings_ui {
    // Message n of the table with its fields filled; returns the answer.
    std::function<int(int number, const std::vector<std::string>& args, int buttons)> message;
    // A formed text (number 0 for a text without one); returns the answer.
    std::function<int(const std::string& text, int number, int buttons)> text;

    int show(int number, const std::vector<std::string>& args = {}, int buttons = SETTINGS_OK) const {
        return message ? message(number, args, buttons) : SETTINGS_ANSWER_OK;
    }
    int show_text(const std::string& t, int number = 0, int buttons = SETTINGS_OK) const {
        return text ? text(t, number, buttons) : SETTINGS_ANSWER_OK;
    }
    bool ask(int number, const std::vector<std::string>& args = {}) const {
        return show(number, args, SETTINGS_OK_CANCEL) == SETTINGS_ANSWER_OK;
    }
    // A Yes/No question: true for Yes (unset: Yes).
    bool ask_yes(int number) const {
        return !message || message(number, {}, SETTINGS_YES_NO) == SETTINGS_ANSWER_YES;
    }
};
