// The small list services of the worksheet files: the option lists of
// "options.lst" from which the settings dialogs, tool bars and search pages
// take their choices, the listing of the print style files, the number-range
// lists the search window accepts ("1-3,5") and a bounded table of four-value
// keys that numbers the groups of the book-selection tree.
//
// "options.lst" is a scrambled text (main/document/records/scrambler.h) with
// one list a line, lines ending in CR LF, each of three TAB-separated fields:
// the list's name, the index of its default entry and the entries separated
// by ",".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct option_entry {
    int32_t value = 0;  // the caller's own
    std::u16string text;
};

// Reads the named list (exact, case-sensitive) into entries (replacing them)
// and its default index (0 when it lies outside the entries). Lines are
// checked up to the wanted one; a line without exactly three fields there
// fails. Returns the number of entries, or -1 with one of:
//   "オプションリストの読み込みに失敗しました" (the file cannot be read),
//   "Format error in the options def file \"%s\"",
//   "No \"%s\" definition in the file \"%s\"",
//   "The option list of \"%s\" in file \"%s\" is too long" (more than capacity).
int read_option_list(std::vector<option_entry>& entries, int capacity, int& default_index,
                     const std::filesystem::path& path, std::string_view name, std::string& msg);

// A print style file of a style folder.
struct style_list_entry {
    int32_t flag = 0;  // 0 the program's style folder, 1 the teacher's
    std::u16string name;  // the file name without its extension
};

// Lists the files of the folder with the extension (without the dot,
// "vnsty") into entries: the school levels present first, in the order
// 中学, 高校, 大学入試, then the other names in sorted order, at most capacity
// entries (the others are passed over). Returns the number listed; 0 with
// "FindFirstFile function failed(get_sty_flist)" when the folder cannot be
// listed or holds no such file.
int get_sty_flist(std::vector<style_list_entry>& entries, int capacity, const std::filesystem::path& folder,
                  std::string_view extension, std::string& msg);

// The program's styles (flag 0) followed by the teacher's (flag 1), at most
// capacity in all. Returns the number of entries.
int list_style_files(std::vector<style_list_entry>& entries, int capacity, const std::filesystem::path& program_folder,
                     const std::filesystem::path& user_folder, std::string& msg);

struct number_range {
    int32_t first = 0, last = 0;
};

// Parses a list such as "1-3,5" (full-width digits, dashes and commas and
// blanks allowed): items split at "," and "，", each "first-last" or a single
// number; an empty side counts 0, so "3-" gives 3 to 0. Returns the number of
// ranges (0 for an empty text), or -1 for an item that is not made of digits
// or more items than capacity.
int parse_number_ranges(std::vector<number_range>& ranges, int capacity, std::u16string_view text);
// 1 when the value lies in one of the ranges or there are none, else 0.
int number_in_ranges(int32_t value, const std::vector<number_range>& ranges, int count);

// The 1-based position of the four values in the table, appended when new;
// -1 when the table holds capacity keys and these are not among them.
int find_or_add_key4(const std::array<int32_t, 4>& key, std::vector<std::array<int32_t, 4>>& table, int& count,
                     int capacity);
