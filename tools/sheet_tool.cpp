#include "tools/sheet_tool.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "main/compose/compose_driver.h"
#include "main/compose/fonts.h"
#include "main/compose/layout_access.h"
#include "main/compose/part_paths.h"
#include "main/editengine/internal_form.h"
#include "main/text/text_file.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The document limit of the worksheet builders; the internal form writes
// every character as nine bytes.
constexpr std::size_t kDocumentLimit = 8388608;

// A fresh work root with the process's folder in it, whose parts folders
// ("Original/Parts", "00000000/Parts") are the given folder.
int make_work_root(composed_sheet& sheet, const fs::path& parts, std::string& msg) {
    std::random_device rd;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path root = fs::temp_directory_path(ec) /
                        ("varno-tool-" + part_number_text(int32_t(getpid()), 4) + "-" + std::to_string(rd()));
        if (ec) break;
        if (fs::create_directory(root, ec)) {
            sheet.work_root = root;
            break;
        }
    }
    if (sheet.work_root.empty()) {
        msg = "作業フォルダを作成できません";
        return -1;
    }
    sheet.ctx.temp_root = sheet.work_root.string();
    // Problems written in the worksheet keep their parts in "Original"; book
    // problems of a worksheet without a problem array in the folder "00000000".
    for (const char* folder : {"Original", "00000000"}) {
        const fs::path p = MakeProcessFolderPath(sheet.ctx, {}) / folder;
        fs::create_directories(p, ec);
        if (parts.empty()) continue;
        fs::create_directory_symlink(fs::absolute(parts, ec), p / "Parts", ec);
        if (ec) {
            msg = "部品フォルダを参照できません: " + parts.string();
            return -1;
        }
    }
    return 0;
}

// The pages of the nested lists a segment holds: blocks hang from their
// owners by `anchor`, cells from their table by `first_cell`.
void mark_nested(const fcmini_ctx& ctx, std::vector<int>& pages, int start, int page, int depth);

void mark_list(const fcmini_ctx& ctx, std::vector<int>& pages, int start, int page, int depth) {
    for (int i = start; i < ctx.seg_count; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.kind == FSEG_ARRAY_END) break;
        if (pages[size_t(i)] != 0) break;  // met already
        pages[size_t(i)] = page;
        if (s.kind == FSEG_END) break;
        mark_nested(ctx, pages, i, page, depth + 1);
    }
}

void mark_nested(const fcmini_ctx& ctx, std::vector<int>& pages, int i, int page, int depth) {
    if (depth > 32) return;
    const fseg& s = ctx.segs[size_t(i)];
    auto in = [&](int32_t k) { return k > 0 && k < ctx.seg_count; };
    const int32_t kind = fseg_base_kind(s.kind);
    if (in(s.anchor) && fseg_base_kind(ctx.segs[size_t(s.anchor)].kind) == FSEG_NEST)
        mark_list(ctx, pages, s.anchor, page, depth);
    if (kind == FSEG_TABLE) {
        int guard = 0;
        for (int32_t c = s.table.first_cell; in(c) && guard++ < ctx.seg_count;) {
            mark_list(ctx, pages, c, page, depth);
            c = ctx.segs[size_t(c)].cell.next_cell;
        }
    }
}

}  // namespace

composed_sheet::composed_sheet() {
    init_mondai_array(problems);
    ctx.doc_mode = 2;
}

composed_sheet::~composed_sheet() {
    if (!work_root.empty()) {
        std::error_code ec;
        fs::remove_all(work_root, ec);
    }
}

int compose_sheet_text(composed_sheet& sheet, const std::string& document, std::string& msg) {
    std::string internal;
    if (fcmini_int_xml(document, internal, document.size() * 10 + kDocumentLimit, msg) != 0) {
        if (msg.empty()) msg = "文書を内部形式に変換できません";
        return -1;
    }
    // The segment array is given its whole capacity at once: it grows a
    // slot at a time while the pages are composed, and each doubling would
    // copy what lies behind into new memory and touch it again. Reserved
    // pages that no segment reaches are never touched.
    if (sheet.reserve_segments) reserve_segments(sheet.ctx.segs, kSegmentCapacity);
    sheet.result = fcmini_make_fsegs(sheet.ctx, sheet.print_style(), kSegmentCapacity, kKeyCopyCapacity,
                                     kFontCopyCapacity, internal, 2, 0, msg, sheet.problems, 0);
    return sheet.result == FSEGS_FAILED ? -1 : 0;
}

int load_sheet_fonts(composed_sheet& sheet, std::string& msg) {
    if (build_font_lists(sheet.ctx.jfont_list, sheet.ctx.lfont_list, msg) < 0) return -1;
    msg.clear();
    sheet.ctx.jfont_count = int32_t(sheet.ctx.jfont_list.size());
    sheet.ctx.lfont_count = int32_t(sheet.ctx.lfont_list.size());
    return 0;
}

int compose_sheet_file(composed_sheet& sheet, const sheet_options& o, std::string& msg) {
    std::string text, newline;
    int bom = 0;
    if (read_text_file(text, o.document, newline, bom, msg) < 0) return -1;
    if (!o.style.empty()) {
        const std::optional<std::u16string> name = utf8_to_ucs2(o.style.stem().string());
        if (!name || o.style.extension() != ".vnsty" ||
            !read_varno_style(sheet.style, o.style.parent_path(), *name, msg)) {
            if (msg.empty()) msg = "スタイルファイルの読み込みに失敗しました";
            return -1;
        }
        sheet.styled = true;
    }
    if (load_sheet_fonts(sheet, msg) < 0) return -1;
    if (make_work_root(sheet, o.parts, msg) < 0) return -1;
    return compose_sheet_text(sheet, text, msg);
}

std::vector<int> segment_pages(const fcmini_ctx& ctx) {
    std::vector<int> pages(size_t(std::max(ctx.seg_count, 0)), 0);
    FCAccess access(const_cast<fcmini_ctx*>(&ctx));
    const int n = access.CountPages();
    for (int p = 1; p <= n; ++p) {
        int steps = 0;
        for (int i = access.GetPageStartIndex(p); i >= 0 && steps <= ctx.seg_count;
             i = access.NextSegment(i), ++steps)
            pages[size_t(i)] = p;
    }
    // Then the nested layouts of every segment on a page.
    for (int i = 0; i < ctx.seg_count; ++i)
        if (pages[size_t(i)] > 0 && ctx.segs[size_t(i)].kind != FSEG_END)
            mark_nested(ctx, pages, i, pages[size_t(i)], 0);
    return pages;
}

std::string page_limit_warning(const fcmini_ctx& ctx) {
    if (!ctx.page_limit_cut) return {};
    return "ページ数が100ページを超えたため、101ページ目以降は組版されていません。";
}

void keep_freed_memory() {
    constexpr int kLarge = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kLarge);
    mallopt(M_TRIM_THRESHOLD, kLarge);
    mallopt(M_TOP_PAD, 64 << 20);
}

int parse_tool_command(int argc, char** argv, const tool_command& command, sheet_options& sheet,
                       std::vector<std::pair<std::string, std::string>>& own,
                       std::vector<std::string>& positional) {
    std::string why;
    for (int i = 1; i < argc && why.empty(); ++i) {
        const std::string a = argv[i];
        if (a.size() <= 2 || a.compare(0, 2, "--") != 0) {
            positional.push_back(a);
            continue;
        }
        const std::string name = a.substr(2);
        const auto& mine = command.own_options;
        if (name != "style" && name != "parts" && std::find(mine.begin(), mine.end(), name) == mine.end())
            why = "unknown option: " + a;
        else if (i + 1 >= argc)
            why = "option " + a + " needs a value";
        else if (name == "style")
            sheet.style = argv[++i];
        else if (name == "parts")
            sheet.parts = argv[++i];
        else
            own.emplace_back(name, argv[++i]);
    }
    if (why.empty() && positional.size() == command.positional) {
        sheet.document = positional.front();
        return 0;
    }
    if (!why.empty()) std::cerr << command.name << ": " << why << "\n";
    std::cerr << "usage: " << command.name << " " << command.usage << "\n";
    return 2;
}

int tool_failure(const tool_command& command, const std::string& msg) {
    std::cerr << command.name << ": " << msg << "\n";
    return 1;
}
