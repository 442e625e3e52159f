// Typing: the typed text (a character, a word, a line feed for Enter and the
// break commands) replaces the selected range or goes in at the caret. The
// view fills the context (the selection, the text, the typing format,
// start_in_para, the border box flags) and calls fcmini_update_text; its
// body keeps the replaced range's markup balanced, turns line feeds into
// paragraph splits, gives the text the typing format (typing_format.h) and
// writes <caret /> behind it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The typing entry (edit_entry.h): 0 with the new document in out, or 1 with
// a message. A text over kTypedTextLimit bytes is refused with the bare
// number M0365.
int fcmini_update_text(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                       fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env);

// The typing body over a marked document (rewritten in place during its
// first steps). 0, or -1 (a typing format that cannot be built, no text).
int upd_xml(std::string& out, std::string& msg, std::string& marked, std::size_t capacity, fcmini_edit_ctx& ctx,
            const edit_env& env);
