// Paragraph alignment: the alignment buttons set `text-align` (left,
// center, right, justify) or `text-valign` (top, center, bottom) on the
// start tags of the paragraphs the selection touches, and the `align` of the
// tables in them follows the horizontal alignment. Over a Select All
// selection every paragraph of the selected frames is set, except in the
// page-number, print title and all-answers frames.
//
// Codes (paragraph_align of the edit context): 1 left, 2 center, 3 right,
// 4 justify, 5 top, 6 center, 7 bottom (vertical), 8 the horizontal
// default, 9 the vertical default, anything else (0: the button released)
// clears the horizontal alignment.
//
// Texts are UTF-8; the pieces are those of the formatting body.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The selection rewrite: the paragraph of the range start, every paragraph
// start tag in the range (p, or para when start_in_para is set) and their
// tables. The caret goes at the range start. 0; -2 (the result unchanged
// apart from the caret) when the paragraph of the range start holds a
// formula position (<cpos), which the command answers by asking for the
// formula at the paragraph start to be selected.
int upd_TextAlign(std::string& before, std::string& range, std::string& result, std::string& after,
                  std::size_t capacity, const fcmini_edit_ctx& ctx, std::string& msg);

// The Select All rewrite: every `p` start tag of the frames from the one the
// range starts in to the one it ends in gets the alignment (code 0 removes
// the attribute). The caret goes at the range end. 0.
int upd_TextStyle_all(std::string& range, std::string& after, std::string& result, std::string& before,
                      std::size_t capacity, const fcmini_edit_ctx& ctx, std::string& msg);
