// The indent and spacing steps of the paragraph bar over a marked document
// (UTF-16, <rep-s /> at the range start, <rep-e /> at its end when there is
// one): the left margin moves by half a character width, the space before
// or after by half a line, for every paragraph of the range, through the
// paragraph attribute record. A range that starts at a table steps the
// paragraphs behind it; an answer placeholder paragraph at the range start
// is never stepped itself.
#pragma once

#include <string>

#include "main/format/paragraph_attr.h"

// The direction of a step: 1 increase, 2 decrease (anything else steps 0).
double paragraph_step(int direction);

// The marked document with its range start moved past a table that begins
// there and past an answer placeholder paragraph that holds it.
std::u16string PrepareStepRange(std::u16string marked);

// Each: 0 with the text to store in result (markers removed, the caret
// where the range began); -1 with nothing changed when the result would
// leave its limits (indent below -2.0 em, spacing outside 0 to 5 lines) or
// the range holds no paragraph.
int StepLeftIndentText(CParagraphAttr& attr, const std::u16string& marked, int direction, std::u16string& result);
int StepSpaceText(CParagraphAttr& attr, const std::u16string& marked, int direction, bool before,
                  std::u16string& result);
