// The question block of one problem in the worksheet document: the header
// of the whole problem ("b-qu-header"), its question ("mondai"), per
// sub-problem its header, question and footer ("s-qu-header", "mondai" with
// seq, "s-qu-footer"), and the footer of the whole problem ("b-qu-footer").
// Every frame is written also for a problem that is not printed, hidden, so
// that the teacher can show it again. A frame comes from a text the problem
// already holds (the teacher's own text, a text block, frames kept from an
// earlier edit) or is made from the problem's lines, whose first question
// paragraph gets the problem's number mark and source line.
#pragma once

#include <cstdint>
#include <string>

#include "main/builder/builder_env.h"

struct Mondai;

// Appends the question block of problem `problem` with its running number
// (the count of text blocks for a text block). sub_filter -1 writes every
// sub-problem, an entry index only that one. Returns 0; 1 when the document
// is full (the document keeps its length from before the call); 2 with
// "Insufficient memory to process(output_mondai)" when the working memory
// cannot be had.
int output_question_part(worksheet_build& build, int problem, int32_t number, int sub_filter,
                         std::string& msg);

// The source line of a large problem ("（book：12ページ：class：3：name：viewpoint）"
// with the items the print style shows), as the source run of the print's
// source fonts; empty when the worksheet's sources are plain text or no item
// is shown. The texts of the source are escaped for the markup. Copies the
// page, class and problem numbers into the problem's cached fields and marks
// the source written.
std::string make_source_line(worksheet_build& build, Mondai& p);
