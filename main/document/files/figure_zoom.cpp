/*
 * Reads and rewrites the zoom line of a figure's text file, going through the text line by line
 * and, for a write, building the whole new text before the file is replaced.
 */
#include "main/document/files/figure_zoom.h"

#include <string>
#include <string_view>

#include "main/text/units.h"
#include "platform/files/file_io.h"

namespace {

constexpr std::string_view kZoom = "zoom=";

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
    // Tells whether a zoom line was met, so that one is appended only when there was none:
    // "school=1" written with 100 becomes "school=1", "zoom=100".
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
