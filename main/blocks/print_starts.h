// The print starts of the problem array (the print a problem opens) as a
// worksheet document shows them: the block commands move print starts
// along with the problems, and a worksheet text restored by undo takes
// them back with it.
#pragma once

#include <string_view>

struct mondai_array;

// A problem opens the print whose head its frame is the first behind (the
// first frame with a problem id, a deleted frame not counting): its print
// start becomes that head's index; every other problem's becomes none
// (-1), as the harvest of an opened worksheet reads them. A text that does not parse or
// holds no print head leaves the array as it is.
void RestorePrintStarts(std::string_view document, mondai_array& problems);
