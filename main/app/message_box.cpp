/*
 * Builds one shown_message per call and hands it to the answerer held in a file-level pointer.
 * ShowMessage formats the table text first and then goes through ShowMessageText, so both entry
 * points share the icon choice and the fallback for an empty pointer. A recording_answerer saves
 * the pointer it replaces and puts it back when destroyed, so nested instances must end in the
 * reverse order of their creation.
 */
#include "main/app/message_box.h"

#include <cstdio>

#include "main/text/messages.h"

namespace {

// Borrowed, not owned: the installed object has to stay alive until another pointer, or null,
// takes its place.
message_answerer* g_answerer = nullptr;

int default_icon(int buttons) {
    return buttons == MSG_YES_NO || buttons == MSG_YES_NO_CANCEL ? MSG_ICON_QUESTION : MSG_ICON_NONE;
}

}  // namespace

message_answerer* set_message_answerer(message_answerer* answerer) {
    message_answerer* previous = g_answerer;
    g_answerer = answerer;
    return previous;
}

message_answerer* current_message_answerer() {
    return g_answerer;
}

int first_button_answer(int buttons) {
    return buttons == MSG_YES_NO || buttons == MSG_YES_NO_CANCEL ? ANSWER_YES : ANSWER_OK;
}

int ShowMessageText(const std::string& text, int buttons, int number, int icon, bool topmost) {
    shown_message m;
    m.number = number;
    m.text = text;
    m.buttons = buttons;
    // Zero is a real icon value, so an explicit MSG_ICON_NONE on a Yes/No box stays without an
    // icon; a negative value selects by buttons.
    m.icon = icon < 0 ? default_icon(buttons) : icon;
    m.topmost = topmost;
    if (!g_answerer) {
        std::fprintf(stderr, "%s: %s\n", kMessageCaption, text.c_str());
        return first_button_answer(buttons);
    }
    return g_answerer->answer(m);
}

int ShowMessage(int number, int buttons, std::initializer_list<std::string_view> args, int icon, bool topmost) {
    const std::string text = format_message(number, args);
    return ShowMessageText(text, buttons, number, icon, topmost);
}

recording_answerer::recording_answerer() : previous_(set_message_answerer(this)) {}

recording_answerer::~recording_answerer() {
    set_message_answerer(previous_);
}

int recording_answerer::answer(const shown_message& message) {
    messages.push_back(message);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // No ANSWER_ value is 0, which lets 0 stand for "not set" here.
    return default_answer ? default_answer : first_button_answer(message.buttons);
}

void recording_answerer::script(std::initializer_list<int> list) {
    answers.insert(answers.end(), list.begin(), list.end());
}

std::vector<int> recording_answerer::numbers() const {
    std::vector<int> n;
    for (const shown_message& m : messages) n.push_back(m.number);
    return n;
}

bool recording_answerer::shown(int number) const {
    for (const shown_message& m : messages)
        if (m.number == number) return true;
    return false;
}
