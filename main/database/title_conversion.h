// The search form of an own problem's texts: each character replaced through
// the conversion table of the problem database (ConvertTitle rows, in the
// order the statement gives them), so that a search word converted the same
// way finds texts however they were typed (ァ and ｱ both as ア, say).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "main/database/mydb_records.h"

// The search form of a UTF-8 text. A text of fewer than two characters is
// replaced whole by the first entry whose SourceChar equals it; a longer one
// character by character, each by the first entry whose SourceChar is that
// one character. Comparisons are of UTF-16 units; a replacement may be empty
// or longer; the result is not converted again. An empty table, or a text
// that is not UTF-8, gives the text itself.
std::string ConvertTitleText(std::string_view text, const std::vector<ConvertTitle>& entries);
