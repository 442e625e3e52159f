// Build-time generator of "ShortcutKeyDefault.pdf", the list of the formula
// editor's built-in shortcut keys that its command 33057 opens: every
// command of the built-in table with its name, its keys and the school
// types it applies to, written by the program's own PDF writer.
//
//   make-shortcut-pdf OUT.pdf
#include <cstdio>
#include <string>

#include "editors/formula/input/shortcut_manager.h"
#include "main/pdf/pdf_file.h"
#include "platform/fonts/font_config.h"

namespace {

constexpr float kPageWidth = 595, kPageHeight = 842;
constexpr int kRowsPerPage = 48;
const char* const kFace = "IPAexGothic";

std::string fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

void text_at(std::string& page, double x, double y, double size, const std::string& text) {
    page += "setfont\t" + std::string(kFace) + "\t" + fixed(size) + "\tnormal\r\n";
    page += "moveto\t" + fixed(x) + "\t" + fixed(y) + "\r\n";
    page += "show\t" + text + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-shortcut-pdf OUT.pdf\n");
        return 2;
    }
    folioset_ctx ctx;
    init_pdf_context(ctx, argv[1]);
    ctx.faces.font_files = fc_list_font_files();
    const auto rows = zs_formula_shortcuts();
    std::string msg;
    const int pages = int((rows.size() + kRowsPerPage - 1) / kRowsPerPage);
    for (int p = 0; p < pages; ++p) {
        std::string page;
        text_at(page, 56, 60, 16, "数式エディタ ショートカットキー一覧（初期設定）");
        text_at(page, 56, 92, 10, "機能");
        text_at(page, 280, 92, 10, "キー");
        text_at(page, 450, 92, 10, "校種");
        for (int i = 0; i < kRowsPerPage; ++i) {
            const size_t at = size_t(p * kRowsPerPage + i);
            if (at >= rows.size()) break;
            const zs_shortcut_row& r = rows[at];
            const double y = 112 + i * 14.5;
            const std::string keys = zs_shortcut_text(r.key, r.shift, r.alt, r.ctrl);
            text_at(page, 56, y, 9.5, r.name);
            text_at(page, 280, y, 9.5, keys.empty() ? "－" : keys);
            text_at(page, 450, y, 9.5, zs_category_text(r.category));
        }
        text_at(page, 270, 810, 9, std::to_string(p + 1) + " / " + std::to_string(pages));
        if (CreatePage(ctx, kPageWidth, kPageHeight, page, msg) != 1) {
            std::fprintf(stderr, "make-shortcut-pdf: %s\n", msg.c_str());
            return 1;
        }
    }
    if (FinishPdfFile(ctx, msg) != 1) {
        std::fprintf(stderr, "make-shortcut-pdf: %s\n", msg.c_str());
        return 1;
    }
    return 0;
}
