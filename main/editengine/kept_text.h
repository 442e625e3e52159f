// What a worksheet text keeps for the teacher: the worksheet a save puts in
// its package, without what only tells where she stands or how the text
// was written out. The caret's mark, the edit mark of a frame still to be
// composed, line ends, the blank before the end of a tag and the trailing
// zeros of a point value ("16.50pt" is "16.5pt") keep nothing of hers: a
// view's build writes the blanks and the line ends, an editing command
// neither, and every command moves the caret. Two texts alike in the rest
// hold the same worksheet, so a command that turns one into the other
// leaves her work as it was.
#pragma once

#include <string>
#include <string_view>

// The text without those marks.
std::string KeptWorksheetText(std::string_view text);

// Whether the two texts hold the same worksheet.
bool KeptTextsAlike(std::string_view a, std::string_view b);
