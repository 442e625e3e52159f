// make-resources options SOURCE OUT
// make-resources style SOURCE FOLDER NAME
//
// Build-time writer of the program folder's style files: "options" scrambles
// the plain option-list source (TAB-separated lines; "#" comment lines and
// empty lines dropped, lines ending in CR LF) into OUT; "style" reads a style
// text ("key:value;" pairs, "#" comment lines dropped) and stores it as the
// print style FOLDER/NAME.vnsty. Exit status 0, 1 on failure, 2 for a wrong
// command line.
#include <iostream>
#include <sstream>

#include "main/document/records/print_style.h"
#include "main/document/records/scrambler.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace {

// The source's lines without comments and empty lines.
std::vector<std::string> source_lines(const std::string& path, std::string& msg, int& status) {
    std::string text;
    std::vector<std::string> lines;
    if (read_file_nofollow(path, text, msg) != 0) {
        status = 1;
        if (msg.empty()) msg = "can't read " + path;
        return lines;
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    std::string msg;
    int status = 0;
    if (a.size() == 3 && a[0] == "options") {
        std::string text;
        for (const std::string& line : source_lines(a[1], msg, status))
            text += line + "\r\n";
        if (status == 0 && write_scrambled_text(text, a[2]) != 0) status = 1, msg = "can't write " + a[2];
    } else if (a.size() == 4 && a[0] == "style") {
        std::string text;
        for (const std::string& line : source_lines(a[1], msg, status))
            text += line;
        varno_style style;
        if (status == 0 && reda_varno_style_from_str(style, text, msg) != 1) status = 1;
        if (status == 0 &&
            write_varno_style(style, a[2], utf8_to_ucs2(a[3]).value_or(std::u16string()), false, nullptr, msg) != 1)
            status = 1;
    } else {
        std::cerr << "usage: make-resources options SOURCE OUT | style SOURCE FOLDER NAME\n";
        return 2;
    }
    if (status != 0) std::cerr << "make-resources: " << msg << "\n";
    return status;
}
