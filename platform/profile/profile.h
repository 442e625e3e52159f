// Settings files of the ini form, as the editors read and write them key by
// key:
//   [Section]
//   Key=Value
// Section and key names are found without regard to the case of their
// ASCII letters (the two bytes of a Shift-JIS character are compared as
// they are); spaces around names and values are dropped, and a value in
// matching quotes loses them. Values are bytes, kept as written (the
// editors write Shift-JIS). A read is cut to the caller's buffer; a write
// rewrites the whole file to a temporary name and renames it, keeping every
// other line, section and comment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files larger than this are read as empty.
constexpr size_t kProfileMaxFile = size_t(4) << 20;

// A settings file read once, for many reads and writes: the functions below
// each read (and write) the whole file.
class profile_file {
  public:
    // Reads the file (a missing or oversized file reads as empty).
    explicit profile_file(std::filesystem::path file);
    std::string get_string(std::string_view section, std::string_view key, std::string_view fallback,
                           size_t capacity) const;
    int get_int(std::string_view section, std::string_view key, int fallback) const;
    bool has_key(std::string_view section, std::string_view key) const;
    // Sets the key in memory (a missing value removes it), as
    // profile_write_string does to the file.
    void set(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    // Empties the file in memory (a whole rewrite).
    void clear() { lines_.clear(); }
    // Writes the file to a temporary name and renames it; 0, or -1 with a
    // message (the file is then as it was).
    int save(std::string& msg) const;

  private:
    std::filesystem::path file_;
    std::vector<std::string> lines_;
};

// The value, or `fallback` when the file, section or key is missing; cut
// to `capacity` - 1 bytes (the buffer with its terminator), never inside a
// two-byte character.
std::string profile_get_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                               std::string_view fallback, size_t capacity);

// The leading decimal number of the value (with its sign), 0 for a value
// that does not begin with one, `fallback` for a missing key.
int profile_get_int(const std::filesystem::path& file, std::string_view section, std::string_view key, int fallback);

// Sets the key (a missing value removes it). The section is made at the end
// of the file when it is missing, the key at the end of its section. 0, or
// -1 with a message (the file is then as it was).
int profile_write_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                         std::optional<std::string_view> value, std::string& msg);
