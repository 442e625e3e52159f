// make-head-previews TEMPLATE_ROWS OUTDIR
//
// Draws the preview pictures of the built-in print-head templates at build
// time: every PrintHead row of the system database's template rows (id,
// name, head markup) is composed alone on a page as the worksheet composes
// it, printed as the printer draws it, cut below the head and written as
// OUTDIR/<id>.bmp, the picture the template dialog shows. The program copies
// a built-in template's picture into its template folder when the folder
// lacks one.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "main/builder/worksheet_doc.h"
#include "main/compose/frame_types.h"
#include "tools/sheet_render.h"

namespace fs = std::filesystem;

namespace {

struct head_row {
    std::string id;
    std::string head;
};

// The quoted values of one "INSERT … INTO PrintHead VALUES ('…', …);" line
// (the heads hold no quote of their own; a doubled quote is one).
std::vector<std::string> quoted_values(const std::string& line) {
    std::vector<std::string> values;
    std::size_t at = line.find("VALUES");
    while (at != std::string::npos && (at = line.find('\'', at)) != std::string::npos) {
        std::string value;
        std::size_t i = at + 1;
        for (; i < line.size(); ++i) {
            if (line[i] != '\'') {
                value += line[i];
            } else if (i + 1 < line.size() && line[i + 1] == '\'') {
                value += '\'';
                ++i;
            } else {
                break;
            }
        }
        values.push_back(value);
        at = i + 1;
    }
    return values;
}

std::vector<head_row> read_rows(const fs::path& file) {
    std::vector<head_row> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.find("INTO PrintHead VALUES") == std::string::npos) continue;
        const std::vector<std::string> v = quoted_values(line);
        if (v.size() >= 3 && !v[0].empty() && v[2].starts_with("<frame")) rows.push_back({v[0], v[2]});
    }
    return rows;
}

// The lowest point of the head's frames, in hundredths of a point.
int32_t head_bottom(const fcmini_ctx& ctx) {
    int32_t bottom = 0;
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        if (s.kind == FSEG_FRAME && (s.frame.frame_type == FRAME_PTHEADER || s.frame.frame_type == FRAME_ZENKAITO))
            bottom = std::max(bottom, s.y + s.height);
    }
    return bottom;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-head-previews TEMPLATE_ROWS OUTDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::vector<head_row> rows = read_rows(argv[1]);
    if (rows.empty()) {
        std::fprintf(stderr, "make-head-previews: no PrintHead rows in %s\n", argv[1]);
        return 1;
    }
    const fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    // The dialog's picture is about as wide as the page at the screen's
    // resolution.
    constexpr int kDpi = 96;
    for (const head_row& row : rows) {
        composed_sheet sheet;
        std::string msg;
        const std::string document =
            std::string(kXmlDeclaration) + std::string(kRootStart) + row.head + "\r\n" + std::string(kRootEnd);
        if (load_sheet_fonts(sheet, msg) < 0 || compose_sheet_text(sheet, document, msg) < 0) {
            std::fprintf(stderr, "make-head-previews: %s: %s\n", row.id.c_str(), msg.c_str());
            return 1;
        }
        sheet_renderer renderer(sheet);
        gdi_bitmap page;
        if (!renderer.print_page(1, kDpi, page)) {
            std::fprintf(stderr, "make-head-previews: %s: nothing to draw\n", row.id.c_str());
            return 1;
        }
        // Down to half a line below the head.
        const int32_t bottom = head_bottom(sheet.ctx) + 1050;
        const int height = std::clamp(int(double(bottom) / 100.0 / 72.0 * kDpi + 0.5), 1, page.height);
        const QImage image(reinterpret_cast<const uchar*>(page.pixels.data()), page.width, height, page.width * 4,
                           QImage::Format_ARGB32);
        const fs::path file = out / (row.id + ".bmp");
        if (!image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(file.string()), "BMP")) {
            std::fprintf(stderr, "make-head-previews: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
