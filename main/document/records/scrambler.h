// The scrambled text form in which the main program stores every text file of
// its own (settings, print styles, option lists, save texts, problem files):
// a substitution of the printable characters 32 to 125 through a fixed
// permutation, shifted by a running position counter, with an escape for every
// other UTF-16 unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A permutation of the character codes 32 to 125, shared by both directions.
extern const int32_t scramble_table[94];

// The substituted character of x (32 to 125); advances the counter.
int scramble_char(int x, std::size_t& counter);
// The character code of a substituted character; advances the counter.
int unscramble_char(int y, std::size_t& counter);

// The scrambled bytes of a UTF-8 text, as a file of the form holds them.
// Returns 0, or -1 with a line on the standard error when the text is not
// UTF-8.
int scramble_text(std::string_view text, std::string& bytes);
// The UTF-8 text of scrambled bytes (the inverse of scramble_text).
void unscramble_text(std::string_view bytes, std::string& text);

// Writes the UTF-8 text scrambled to path (through a temporary file that is
// flushed to the disk and renamed over it). Returns 0, or -1 with a line on the standard error.
int write_scrambled_text(std::string_view text, const std::filesystem::path& path);

// Reads a scrambled file back into UTF-8 text. Returns 0, or -1 (text
// untouched) with a line on the standard error for a missing, empty or
// unreadable file or one holding a zero byte.
int read_scrambled_text(const std::filesystem::path& path, std::string& text);
