// The text helpers of the problem-array rebuild from a save text.
#include "main/document/print_doc.h"
#include "main/document/problem_lookups.h"
#include "main/editengine/wide_text.h"

namespace {

// The first line: up to the first line feed, or the whole text when that
// line feed is its first character or there is none.
std::u16string_view first_line(std::u16string_view text) {
    const std::size_t lf = text.find(u'\n');
    return lf == std::u16string_view::npos || lf == 0 ? text : text.substr(0, lf);
}

}  // namespace

std::u16string FirstItemOfLine(std::u16string_view text) {
    const std::u16string_view line = first_line(text);
    const std::size_t comma = line.find(u',');
    if (comma == std::u16string_view::npos) return {};
    return trim_white(line.substr(0, comma));
}

std::u16string ItemsAfterFirstOfLine(std::u16string_view text) {
    const std::u16string_view line = first_line(text);
    const std::size_t comma = line.find(u',');
    if (comma == std::u16string_view::npos) return {};
    return trim_white(line.substr(comma + 1));
}

void FillBookTitles(CPrintDoc& doc, std::u16string_view line) {
    std::vector<book_table_entry>& books = doc.m_storedState.books;
    std::size_t from = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t comma = line.find(u',', from);
        const std::u16string item =
            trim_white(line.substr(from, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - from));
        if (item.empty()) return;
        // The table grows with the titles.
        if (books.size() <= i) books.resize(i + 1);
        books[i].title = item;
        if (comma == std::u16string_view::npos) return;
        from = comma + 1;
    }
}
