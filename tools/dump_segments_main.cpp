// dump-segments [--style FILE] [--parts DIR] DOC
//
// Composes a worksheet document file (fctext) with a ".vnsty" print style
// (the built-in style without one) and prints the composed segment array as
// CSV: a header line, then one row per segment with its index, kind, page,
// position and size, and for character segments the code unit in hex and
// the advance. --parts names the folder of the parts ("<id>_D/frm001.txt"
// …) of problems written in the worksheet. Errors go to the standard error
// with the composer's message and exit status 1; a worksheet cut at the page
// limit is reported there too.
#include <cstdio>
#include <iostream>

#include "tools/sheet_tool.h"

namespace {

int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "dump-segments: " << why << "\n";
    std::cerr << "usage: dump-segments [--style FILE] [--parts DIR] DOC\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> args;
    std::string msg;
    if (!parse_tool_args(argc, argv, {"style", "parts"}, options, args, msg)) return usage(msg);
    if (args.size() != 1) return usage("");
    sheet_options o;
    o.document = args[0];
    for (const auto& [name, value] : options)
        (name == "style" ? o.style : o.parts) = value;

    composed_sheet sheet;
    if (compose_sheet_file(sheet, o, msg) < 0) {
        std::cerr << "dump-segments: " << msg << "\n";
        return 1;
    }
    const std::string warning = page_limit_warning(sheet.ctx);
    if (!warning.empty()) std::cerr << "dump-segments: " << warning << "\n";

    const std::vector<int> pages = segment_pages(sheet.ctx);
    std::string out = "index,kind,page,x,y,width,height,code,advance\n";
    for (int i = 0; i < sheet.ctx.seg_count; ++i) {
        const fseg& s = sheet.ctx.segs[size_t(i)];
        out += std::to_string(i) + ',' + std::to_string(s.kind) + ',' + std::to_string(pages[size_t(i)]) +
               ',' + std::to_string(s.x) + ',' + std::to_string(s.y) + ',' + std::to_string(s.width) + ',' +
               std::to_string(s.height) + ',';
        if (fseg_base_kind(s.kind) == FSEG_CHAR) {
            char code[16];
            std::snprintf(code, sizeof code, "%04X", unsigned(s.chr.codes[0]) & 0xFFFFu);
            out += std::string(code) + ',' + std::to_string(s.chr.advance);
        } else {
            out += ',';
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
