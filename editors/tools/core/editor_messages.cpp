/*
 * Sends a message to the installed answerer and returns the button it chose. With none installed
 * the text goes to stderr and the first button is the answer, so a caller never waits.
 */
#include "editors/tools/core/editor_messages.h"

#include <cstdio>

#include "editors/tools/core/editor_strings.h"

namespace {

zv_message_answerer* g_answerer = nullptr;
std::string g_caption = "Zentrel";

int first_button(int buttons) {
    return buttons == ZV_MB_YESNO || buttons == ZV_MB_YESNOCANCEL ? ZV_ID_YES : ZV_ID_OK;
}

}  // namespace

zv_message_answerer* zv_set_message_answerer(zv_message_answerer* answerer) {
    zv_message_answerer* old = g_answerer;
    g_answerer = answerer;
    return old;
}

void zv_set_message_caption(const std::string& caption) {
    g_caption = caption;
}

int zv_show_message(const std::string& text, int buttons, int icon) {
    zv_message m{g_caption, text, buttons,
                 icon >= 0 ? icon : buttons == ZV_MB_YESNO ? ZV_MB_ICONQUESTION : ZV_MB_ICONNONE};
    if (g_answerer) return g_answerer->answer(m);
    std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
    return first_button(buttons);
}

int zv_show_string(int id, int buttons, int icon) {
    return zv_show_message(std::string(zv_string(id)), buttons, icon);
}

// Remembers the answerer it displaces and restores it on destruction, so nested ones must end in
// reverse order.
zv_recording_answerer::zv_recording_answerer() : previous_(zv_set_message_answerer(this)) {}

zv_recording_answerer::~zv_recording_answerer() {
    zv_set_message_answerer(previous_);
}

int zv_recording_answerer::answer(const zv_message& message) {
    messages.push_back(message);
    // Once the prepared answers run out, messages are still recorded and get their first button.
    if (answers.empty()) return first_button(message.buttons);
    const int a = answers.front();
    answers.pop_front();
    return a;
}

std::vector<std::string> zv_recording_answerer::texts() const {
    std::vector<std::string> out;
    for (const zv_message& m : messages)
        out.push_back(m.text);
    return out;
}
