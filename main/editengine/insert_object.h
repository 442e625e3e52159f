// Inserting a formula or figure object: after the formula editor or the
// figure editor returned a new object (the command stored its part file and
// gave it an id), its element goes at the insertion point or in place of the
// selected range, with the caret directly behind it. The element is the one
// the object replacement writes (object_replace.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The entry (edit_entry.h, with the marked document dumped after the range
// end was moved over a whole table): the context's object_kind and text (the
// id), the size in points. 0, or 1 with a message (none when the view could
// not answer the caret query).
int fcmini_update_text_insert_object(const std::filesystem::path& mid, fcmini_edit_ctx& ctx, std::string& out,
                                     std::string_view internal, const std::filesystem::path& fin,
                                     std::string& msg, int width, int height, const edit_env& env);
