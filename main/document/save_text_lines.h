// The line form shared by the save-text readers and writers: a scrambled
// file read back as lines (a trailing CR of each line cut), and a plain
// text built line by line with explicit CR LF and written scrambled. The
// plain text stays in memory; no temporary file is written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the text between separators, empty pieces included.
std::vector<std::string_view> split_text(std::string_view text, char separator);

class save_text_lines {
  public:
    // Reads the scrambled file. False with the unreadable-file message.
    bool load(const std::filesystem::path& path, std::string& msg);
    // The next line without its line end; false at the end of the text.
    bool next(std::string_view& line);
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

struct save_text_writer {
    std::string text;
    // Appends the text with every line feed written as CR LF, then CR LF.
    void line(std::string_view content);
    // Writes the text scrambled. 1, or 0 with the write-failure message.
    int write(const std::filesystem::path& target, std::string& msg) const;
};
