// Whole text files as the program's readers take them: the bytes, with the
// byte order mark and the newline convention noted.
#pragma once

#include <filesystem>
#include <string>

// Reads a whole text file. A UTF-8 byte order mark (EF BB BF, or EF BF BE) is
// removed and reported in bom; newline receives "\r\n", "\n", "\r" or "" by the
// first convention found in the order CR LF, LF, CR. Returns 0, or -1 with the
// message for a file that cannot be opened or read, is empty or holds a zero
// byte.
int read_text_file(std::string& text, const std::filesystem::path& path, std::string& newline, int& bom,
                   std::string& msg);
