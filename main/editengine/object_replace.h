// Selection tests and object replacement: whether the marked range holds a
// picture or a table (the commands that delete them by key ask first), the
// element of a formula or figure object brought up to date after its editor
// returned (its new size and the character size at the caret, or a new
// element at the range start), and the width of the table column that holds
// the range start, to which the re-import shrinks a wider object.
//
// Each marks the document from the internal form with the edit context
// (marking.h) and works on the marked text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The text of an object the commands hand in that the document must not
// take: an id that is no part id (digits, "_" and a bare part name) or a kind
// without an element.
constexpr std::string_view kObjectRefused = "Invalid object element(upd_xml)";

// Nonzero when the marked range holds a picture element ("<figure src=" and a
// double quote), respectively "<table"; 0 for an insertion point without a
// range end and after a failure (msg then says why). Without a range start
// out receives the marked document.
int fcmini_selection_has_figure(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx,
                                std::string& msg, const edit_env& env);
int fcmini_selection_has_table(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx,
                               std::string& msg, const edit_env& env);

// The object replacement entry (edit_entry.h): the element of the context's
// object_kind whose id is the context's text gets the new size (points) and
// the caret's character size, remembering its former one in bef-size; when
// the document holds no such element, a new one goes in at the range start
// with <caret /> behind it. 0, or 1 with a message (none when the view could
// not answer the caret query).
int fcmini_update_text_object(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                              fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, int width,
                              int height, const edit_env& env);

// The width in whole millimetres of the table column whose cell holds the
// range start (its colspec's colwidth in points / 2.84571); 0 when the range
// start lies in no table cell, the column has no width in points, or the
// marking failed.
int fcmini_get_range_column_width(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx,
                                  std::string& msg, const edit_env& env);

// The same over the text before the range start.
int range_column_width(std::string_view head);
