#include "main/pdf/page_store.h"

#include "main/pdf/emf_commands.h"
#include "main/pdf/pdf_commands.h"

void init_pdf_context(folioset_ctx& ctx, const std::filesystem::path& output) {
    ctx = folioset_ctx{};
    ctx.output = output;
    ctx.first_object = 1;
}

void free_pages(folioset_ctx& ctx) {
    ctx.pages.clear();
}

int CreatePage(folioset_ctx& ctx, float width, float height, const std::string& text, std::string& msg) {
    if (int(ctx.pages.size()) >= kMaxStoredPages) {
        msg = "Too many pages to process(CreatePage)";
        free_pages(ctx);
        return 0;
    }
    if (text.empty()) {
        msg = "Command string is empty(CreatePage)";
        free_pages(ctx);
        return 0;
    }
    std::string out, part;
    out.reserve(text.size() + 4096);
    float x = 0, y = 0;
    std::string last_setfont;
    // Pattern numbers count on over the page's parts, so that two parts
    // never name the same pattern.
    int patterns = 0;
    std::size_t pos = 0;
    std::string_view name, operands;
    while (split_command_line(text, pos, name, operands)) {
        const int code = lookup_command(name);
        if (code == CMD_SETFONT) last_setfont = std::string(name) + "\t" + std::string(operands);
        if (code == CMD_MOVETO) {
            if (!parse_pair(operands, x, y)) x = y = 0;
        } else if (code == CMD_RMOVETO) {
            float dx = 0, dy = 0;
            if (parse_pair(operands, dx, dy)) {
                x += dx;
                y += dy;
            }
        } else if (code == CMD_PLACE && is_emf_file(operands)) {
            place_operands p;
            std::error_code ec;
            if (parse_place(operands, p) && p.w > 0 && p.h > 0 && std::filesystem::is_regular_file(p.file, ec)) {
                if (place_emf_part(part, p.file, x, y, p.w, p.h, p.flag, patterns, ctx.log, msg) < 0) return 0;
                out += "gsave\r\n";
                out += part;
                out += "grestore\r\n";
            }
            if (!last_setfont.empty()) out += last_setfont + "\r\n";
            continue;
        }
        out += name;
        out += '\t';
        out += operands;
        out += "\r\n";
    }
    ctx.pages.push_back({width, height, std::move(out)});
    return 1;
}
