/*
 * Reaches the documents and folders around the clipboard commands with fallbacks: no segments give
 * an empty work root, a place without segments borrows the env's, and messages without a hook are
 * dropped.
 */
#include "main/commands/clipboard_command_env.h"

#include "main/text/messages.h"

std::filesystem::path clipboard_command_env::work_root() const {
    return segs ? GetWorkRoot(*segs) : std::filesystem::path{};
}

part_folder_place clipboard_command_env::folder_place() const {
    part_folder_place p = place;
    if (!p.segs) p.segs = segs;
    return p;
}

void clipboard_command_env::show(int message) const {
    if (doc && doc->show_message) doc->show_message(message);
}

void clipboard_command_env::show_text(const std::string& text) const {
    const int n = message_number(text);
    if (n > 0) show(n);
}
