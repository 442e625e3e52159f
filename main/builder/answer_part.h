// One piece of a problem's part block in the worksheet document: the
// header, the text or the footer of its short answer ("kotae"), of its
// explanation ("kaito") or, for the block commands, of its question
// ("mondai"), for the whole (large) problem or for one sub-problem. Like the
// question block, every frame is written also for a problem that is not
// printed (hidden), a text the problem holds is used where there is one, and
// otherwise the frame is made from the problem's lines. Short-answer and
// explanation frames may open with the part mark, a paragraph of the icon
// font ("A" short answer, "B" explanation) that the block commands know as
// the empty answer field.
#pragma once

#include <string>
#include <string_view>

#include "main/builder/builder_env.h"

// The part mark paragraph's content for a part kind: the icon-font element
// and its letter.
std::string part_mark_font(std::string_view part_kind);
// Puts the part mark paragraph at the head of a frame's content. False
// (the frame unchanged) when the frame has no content to lead.
bool insert_part_mark(std::string& frame, std::string_view part_kind);

// Appends the piece the request names (mode 1 the text of the whole
// problem, 2 one sub-problem, 3 the header, 4 the footer of the whole
// problem). Returns 0; 1 when the document is full (the document keeps its
// length from before the call); 2 with "Insufficient memory to
// process(output_mondai)" when the working memory cannot be had.
int output_mondai(worksheet_build& build, const output_mondai_request& request, std::string& msg);
