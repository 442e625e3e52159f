/*
 * Decodes the text and the table's sources to UTF-16 units once, then compares a short text whole
 * or looks up a longer one unit by unit in a map.
 */
#include "main/database/title_conversion.h"

#include <optional>
#include <unordered_map>

#include "platform/text/encoding.h"

std::string ConvertTitleText(std::string_view text, const std::vector<ConvertTitle>& entries) {
    if (entries.empty()) return std::string(text);
    const std::optional<std::u16string> units = utf8_to_ucs2(text);
    if (!units) return std::string(text);
    std::vector<std::u16string> sources;
    sources.reserve(entries.size());
    // An undecodable source becomes empty, so sources[i] stays in step with entries[i].
    for (const ConvertTitle& e : entries)
        sources.push_back(utf8_to_ucs2(e.SourceChar).value_or(u""));
    if (units->size() < 2) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (sources[i] == *units) return entries[i].ConvertChar;
        return std::string(text);
    }
    // The first entry of each single character wins.
    std::unordered_map<char16_t, std::size_t> first;
    // Walking backwards lets the lowest index win: if entries 0 and 3 share a source, 0 overwrites
    // 3.
    for (std::size_t i = entries.size(); i-- > 0;)
        if (sources[i].size() == 1) first[sources[i][0]] = i;
    std::string out;
    for (char16_t c : *units) {
        const auto it = first.find(c);
        if (it != first.end()) out += entries[it->second].ConvertChar;
        else out += ucs2_to_utf8(std::u16string_view(&c, 1));
    }
    return out;
}
