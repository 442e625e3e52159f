#include "main/document/files/figure_zoom.h"

#include <string>
#include <string_view>
#include <vector>

#include "main/text/units.h"
#include "platform/files/file_io.h"

namespace {

constexpr std::string_view kZoom = "zoom=";

// The lines of the text without their CR LF or LF ends.
std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

}  // namespace

int ReadFigureZoom(const std::filesystem::path& path) {
    std::string text, msg;
    if (read_file_nofollow(path, text, msg) != 0) return -1;
    for (std::string_view line : text_lines(text))
        if (line.starts_with(kZoom)) return c_atoi(line.substr(kZoom.size()));
    return -1;
}

int WriteFigureZoom(const std::filesystem::path& path, int zoom) {
    const std::string new_line = std::string(kZoom) + std::to_string(zoom) + "\r\n";
    std::string text, msg, out;
    bool replaced = false;
    if (read_file_nofollow(path, text, msg) == 0) {
        for (std::string_view line : text_lines(text)) {
            if (line.starts_with(kZoom)) {
                out += new_line;
                replaced = true;
            } else {
                out.append(line).append("\r\n");
            }
        }
    }
    if (!replaced) out += new_line;
    return write_file_atomic(path, out, msg) == 0 ? 0 : -1;
}
