/*
 * Appends to the document text under a fixed capacity and locates a tagged part by comparing whole
 * lines, so a tag with a blank or indent beside it does not match.
 */
#include "main/builder/document_text.h"

#include <algorithm>

long output_str(std::string& out, std::string_view text) {
    if (out.size() + text.size() + 1 > kDocumentCapacity) return -1;
    out.append(text);
    return static_cast<long>(out.size());
}

int find_tag_lines(std::string_view tag, const line_range& range, line_range& result,
                   const std::vector<std::string>& lines) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const int32_t size = static_cast<int32_t>(lines.size());
    const int32_t last = std::min(range.last, size - 1);
    for (int32_t i = std::max(range.first, 0); i < range.last && i < size; ++i) {
        if (lines[static_cast<std::size_t>(i)] != open) continue;
        if (i + 1 < size && lines[static_cast<std::size_t>(i) + 1] == close) return 0;
        result.first = i + 1;
        for (int32_t j = i + 1; j <= last; ++j) {
            if (lines[static_cast<std::size_t>(j)] == close) {
                result.last = j - 1;
                return 1;
            }
        }
        return 0;
    }
    return 0;
}
