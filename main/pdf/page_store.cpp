#include "main/pdf/page_store.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include "main/pdf/emf_commands.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_images.h"

namespace {

// A bitmap of a picture as a picture file of the scratch folder, named by
// its pixels, so that a picture placed again names the same file and is
// embedded once.
std::string keep_bitmap(folioset_ctx& ctx, const gdi_bitmap& bitmap) {
    const std::filesystem::path& folder = ctx.scratch.path();
    if (folder.empty()) return {};
    const std::vector<uint8_t> bytes = bmp_file_of(bitmap);
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "bitmap-%016llx.bmp", static_cast<unsigned long long>(hash));
    const std::filesystem::path path = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return {};
    }
    return path.string();
}

}  // namespace

pdf_scratch_folder& pdf_scratch_folder::operator=(pdf_scratch_folder&& o) noexcept {
    if (this != &o) {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
        path_ = std::move(o.path_);
        o.path_.clear();
    }
    return *this;
}

pdf_scratch_folder::~pdf_scratch_folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

const std::filesystem::path& pdf_scratch_folder::path() {
    if (!path_.empty()) return path_;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return path_;
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path p =
            base / ("varno-pdf-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000000u));
        if (std::filesystem::create_directory(p, ec)) {
            std::filesystem::permissions(p, std::filesystem::perms::owner_all, ec);
            path_ = p;
            break;
        }
    }
    return path_;
}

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
    const emf_picture_services services{
        [&ctx](const std::string& face) { return face_metrics(ctx.faces, face); },
        [&ctx](const gdi_bitmap& bitmap) { return keep_bitmap(ctx, bitmap); },
        [&ctx](const std::string& face) { return face_font_file(ctx.faces, face); }, ctx.draw_picture};
    float x = 0, y = 0;
    std::string last_setfont;
    // Pattern numbers count on over the page's parts, so that two parts
    // never name the same pattern.
    int patterns = 0;
    std::size_t pos = 0;
    std::string_view name, operands;
    // The lines of the stored text, read as it is written: each line of the
    // page as it stands, and the lines of a part where they are put in.
    std::vector<page_command> lines;
    bool whole = true;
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
            const std::size_t start = out.size();
            place_operands p;
            std::error_code ec;
            if (parse_place(operands, p) && p.w > 0 && p.h > 0 && std::filesystem::is_regular_file(p.file, ec)) {
                if (place_emf_part(part, p.file, x, y, p.w, p.h, p.flag, patterns, ctx.log, msg, &services) < 0)
                    return 0;
                out += "gsave\r\n";
                out += part;
                out += "grestore\r\n";
            }
            if (!last_setfont.empty()) out += last_setfont + "\r\n";
            // The stored text is read no further than a NUL in a part.
            if (whole) whole = read_command_lines(out, start, lines);
            continue;
        }
        page_command line;
        line.code = code;
        line.name_at = uint32_t(out.size());
        line.name_size = uint32_t(name.size());
        line.operands_at = line.name_at + line.name_size + 1;
        line.operands_size = uint32_t(operands.size());
        if (whole) lines.push_back(line);
        out += name;
        out += '\t';
        out += operands;
        out += "\r\n";
    }
    ctx.pages.push_back({width, height, std::move(out), std::move(lines)});
    return 1;
}

const std::vector<page_command>& page_lines(const folioset_page& page, std::vector<page_command>& scratch) {
    if (!page.lines.empty()) return page.lines;
    scratch.clear();
    read_command_lines(page.text, 0, scratch);
    return scratch;
}
