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

#include "tools/sheet_tool.h"

int main(int argc, char** argv) {
    const tool_command command{"dump-segments", "[--style FILE] [--parts DIR] DOC", {}, 1};
    sheet_options o;
    std::vector<std::pair<std::string, std::string>> own;
    std::vector<std::string> args;
    if (const int r = parse_tool_command(argc, argv, command, o, own, args)) return r;

    composed_sheet sheet;
    std::string msg;
    if (compose_sheet_file(sheet, o, msg) < 0) return tool_failure(command, msg);
    const std::string warning = page_limit_warning(sheet.ctx);
    if (!warning.empty()) tool_failure(command, warning);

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
