/*
 * Both forms end in the database's title conversion, and a failed step to UTF-16 gives an empty
 * string.
 */
#include "main/search/title_search.h"

#include "main/database/title_conversion.h"
#include "platform/text/encoding.h"

std::u16string CTitleSearch::ConvertText(const ConvertTitle* table, std::string_view text, int count) {
    std::vector<ConvertTitle> entries;
    // A null table or a count below 1 converts with no entries.
    if (table && count > 0) entries.assign(table, table + count);
    return ConvertTextList(entries, text);
}

std::u16string CTitleSearch::ConvertTextList(const std::vector<ConvertTitle>& table, std::string_view text) {
    return utf8_to_ucs2(ConvertTitleText(text, table)).value_or(std::u16string());
}
