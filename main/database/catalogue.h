// The named statement catalogue. Every SQL statement the main program runs
// is named by a key such as "SY1010_001" or "T_MYDBQUEST_I001"; the texts
// are lines "KEY=statement" of the catalogue file "sqlite3.property" in the
// folder "etc" of the program folder. Lines beginning with "[" are section
// headings, which group the keys and play no part in the lookup; every other
// line that does not begin with the key and "=" is ignored, so any other
// first character makes a comment. The first line of a key wins. The text
// keeps every byte after the "=" up to the line end (CR LF or LF); a line is
// read in pieces of at most 10,239 bytes, each piece on its own.
//
// The parsed file is kept in memory for as long as its size and time stay
// the same, so a changed catalogue is read again at the next lookup.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// What the lookup reads of the settings: the file name of the catalogue
// (section "[Sql]", key "SqlPath"); empty means "sqlite3.property".
struct sql_settings {
    std::string SqlPath;
};

constexpr const char* kDefaultCatalogue = "sqlite3.property";

// The catalogue's path: <program folder>/etc/<file name>. A SqlPath that is
// not a plain file name (holding "/" or being "." or "..") names no file:
// the path is then empty.
std::filesystem::path sql_catalogue_path(const sql_settings& settings, const std::filesystem::path& program_folder);

// The statement text of the key: the text after the key and its "=" on the
// first matching line, or an empty text when the file cannot be read or no
// line matches. The section is the key's section; the lookup does not use it.
std::string get_sql_statement(const sql_settings& settings, const std::filesystem::path& program_folder,
                              std::string_view section, std::string_view key);

// The program folder: the folder of the running program file (whatever
// folder that is, a "Release" folder included), which holds etc/, style/ and
// data/. Returns 0, or -1 when the program path cannot be had.
int GetProgramFolder(std::filesystem::path& folder);

// The settings the statement users of this process look statements up with
// (kept by the start-up from the settings file) and the lookup through them
// in the program folder. An empty text when the program folder is unknown.
void set_sql_settings(const sql_settings& settings);
sql_settings current_sql_settings();
std::string named_statement(std::string_view section, std::string_view key);
// The same for a key named with its section ("ME1020_006" lies in "ME1020").
std::string named_statement(std::string_view key);
