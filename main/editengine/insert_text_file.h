// Inserting a text file: the text the insert-text-file command read, decoded
// and put into the worksheet markup (characters escaped, font elements) in
// the context's paste_text, written at the insertion point or in place of
// the selected range. Carriage returns go and every line feed becomes a
// paragraph break that repeats the start tag of the paragraph the text goes
// into (a cell's para element in a table cell), so that each line of the
// file becomes a paragraph of the same kind; the caret stands behind the
// last line.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The entry (edit_entry.h, no dumps). A text over kPasteTextLimit bytes is
// refused with the bare number M0365. With markers_reversed set on return
// (the range runs over a frame boundary) the command stores nothing.
int fcmini_update_text_file(fcmini_edit_ctx& ctx, std::string_view internal, std::string& out, std::string& msg,
                            const edit_env& env);

// The body over a marked document (rewritten in place): 0.
int upd_xml_text_file(std::string& marked, fcmini_edit_ctx& ctx, std::string& out, std::string& msg,
                      const edit_env& env);
