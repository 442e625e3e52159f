// String operations over the marked document and its pieces, the UTF-8 text
// that every edit body rewrites: exact, case-sensitive substring searches
// (the next occurrence at or after a position, the last one that starts
// before a position), removing and replacing every occurrence, and moving
// one marker. Positions are byte offsets; every text searched for is whole
// UTF-8, so a match never starts inside a character. npos means "not found".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

constexpr std::size_t npos = std::string_view::npos;

// The first occurrence at or after from.
std::size_t find_at(std::string_view text, std::string_view what, std::size_t from = 0);
// The last occurrence that starts before position (the whole text for npos).
std::size_t find_last_before(std::string_view text, std::size_t position, std::string_view what);
// The last occurrence in the text.
inline std::size_t find_last(std::string_view text, std::string_view what) {
    return find_last_before(text, npos, what);
}

// As the UTF-16 helpers count: the start of the last occurrence that starts
// before the position, or -1.
int ReverseFindBefore(std::string_view text, int position, std::string_view substring);
// The number of occurrences, counted from each found position plus one (so
// overlapping occurrences count); 0 for none or an empty substring.
int CountSubstring(std::string_view text, std::string_view substring);
int CountSubstring(std::u16string_view text, std::u16string_view substring);

inline bool holds(std::string_view text, std::string_view what) {
    return find_at(text, what) != npos;
}
inline bool text_at(std::string_view text, std::size_t position, std::string_view what) {
    return position <= text.size() && text.substr(position).starts_with(what);
}

// Removes every occurrence, left to right; the number removed.
int remove_every(std::string& text, std::string_view what);
// Removes every occurrence of each of the texts (each beginning with "<") in
// one pass; the number removed.
int remove_each(std::string& text, std::initializer_list<std::string_view> marks);
// Replaces every occurrence, left to right, resuming behind each
// replacement; the number replaced.
int replace_every(std::string& text, std::string_view from, std::string_view to);

// Removes the marker at its position and inserts it at target (a position of
// the text as it stood with the marker), so that it stands where target
// stood. Nothing happens when either position is npos.
void move_marker(std::string& text, std::size_t marker_at, std::string_view marker, std::size_t target);

// The length in bytes of the UTF-8 character that begins with the byte (1
// for a stray byte), and the text's first character.
std::size_t utf8_length(unsigned char lead);
std::string_view first_char(std::string_view text);
