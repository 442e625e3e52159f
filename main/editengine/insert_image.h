// Inserting a picture: one empty figure element at the insertion point or in
// place of the selected range, in a paragraph of its own (inline in a table
// cell, or where the range was extended over a whole table), with the caret
// behind it. The insert-image command has copied the picture into the
// worksheet's part folder and put its file name and its size on the page
// into the edit context.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The text of a picture the document must not take: a src that is no bare
// file name (layout access opens only bare names inside the part folder, and
// the command names its copy so) or holds a character that would end the
// attribute, or a size that is no number.
constexpr std::string_view kImageRefused = "Invalid image element(upd_xml)";

// The figure element of a file name and a width and height in points.
std::string make_figure_element(std::string_view src, std::string_view width, std::string_view height);

// The entry (no dumps): the context's text is the file name, image_width
// and image_height the size. 0, or 1 with a message (none when the view
// could not answer). With markers_reversed set on return the command stores
// nothing.
int fcmini_update_text_image(fcmini_edit_ctx& ctx, std::string_view internal, std::string& out, std::string& msg,
                             const edit_env& env);
