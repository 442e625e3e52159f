#include "main/document/save_text_lines.h"

#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"

std::vector<std::string_view> split_text(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

bool save_text_lines::load(const std::filesystem::path& path, std::string& msg) {
    text_.clear();
    pos_ = 0;
    if (read_scrambled_text(path, text_) < 0) {
        msg = kSaveTextUnreadable;
        return false;
    }
    return true;
}

bool save_text_lines::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    line = std::string_view(text_).substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    return true;
}

void save_text_writer::line(std::string_view content) {
    for (char c : content) {
        if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
        text += c;
    }
    text += "\r\n";
}

int save_text_writer::write(const std::filesystem::path& target, std::string& msg) const {
    if (write_scrambled_text(text, target) < 0) {
        msg = kSaveTextWriteFailed;
        return 0;
    }
    return 1;
}
