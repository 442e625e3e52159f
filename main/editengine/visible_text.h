// Whether a frame text holds anything besides structure: the length of what
// is left once the frame, paragraph, style-run, font, caret and
// paragraph-end markup is taken away. The command that duplicates the
// problem sheet's head is enabled only when its head is not empty.
#pragma once

#include <string>

// The UTF-16 units left (0: the text is empty). A start text without a ">"
// behind it ends its removal; the rest counts.
int VisibleTextLength(std::u16string text);
