// `CTitleSearch`: the search form of an own problem's texts (title,
// description, author) and of a search word. There is one conversion, the
// database's title conversion (main/database/title_conversion.h), which the
// own-problem search's ConvertSearchText uses too: a stored text and a word
// typed differently (ァ and ｱ) meet in the same form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "main/database/mydb_records.h"

class CTitleSearch {
  public:
    // The search form of a UTF-8 text through the first `count` entries of
    // the table, as UTF-16.
    static std::u16string ConvertText(const ConvertTitle* table, std::string_view text, int count);
    // The same through the whole table.
    static std::u16string ConvertTextList(const std::vector<ConvertTitle>& table, std::string_view text);
};
