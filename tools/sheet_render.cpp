#include "tools/sheet_render.h"

#include <QImage>
#include <algorithm>
#include <cstdio>

#include "main/compose/layout_access.h"
#include "main/view/page_draw.h"
#include "main/view/page_fonts.h"
#include "main/view/view_state.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"

struct sheet_renderer::fonts {
    page_face_resolver resolver;
    gdi_qt_font_engine engine{&resolver};
    explicit fonts(const fcmini_ctx& ctx) : resolver(ctx) {}
};

sheet_renderer::sheet_renderer(composed_sheet& sheet)
    : sheet_(sheet), fonts_(std::make_unique<fonts>(sheet.ctx)) {}

sheet_renderer::~sheet_renderer() = default;

bool sheet_renderer::page(int n, int zoom, gdi_bitmap& out) {
    return draw(n, float(zoom) / 100.0f, 0, 1, out);
}

bool sheet_renderer::print_page(int n, int dpi, gdi_bitmap& out) {
    return draw(n, float(dpi) / 96.0f, 1, std::max(1, (dpi + 100) / 200), out);
}

bool sheet_renderer::draw(int n, float zoom, int printing, int line_unit, gdi_bitmap& out) {
    sheet_.ctx.zoom = zoom;
    page_view view;
    view.line_unit = line_unit;
    view.paths.problems = &sheet_.problems;
    view.zoom = sheet_.ctx.zoom;
    view.column_count = sheet_.styled ? std::max(1, int(sheet_.style.dansu)) : 1;
    view.display_state = DISPLAY_PRINT;
    FCAccess access(&sheet_.ctx, &view.paths);
    const int first = access.GetPageStartIndex(n);
    if (first < 0) return false;
    int32_t w = 0, h = 0;
    access.GetPageSize(w, h);
    out = gdi_bitmap(access.ToDevice(w), access.ToDevice(h));
    gdi_qt_dc dc(out, &fonts_->engine);
    DrawPage(dc, access, view, first, {0, 0}, printing, 0, n, 0, 0, 0);
    return true;
}

bool save_png(const gdi_bitmap& bitmap, const std::filesystem::path& path) {
    QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                 bitmap.width * 4, QImage::Format_ARGB32);
    return image.save(QString::fromStdString(path.string()), "PNG");
}

int render_sheet_pages(composed_sheet& sheet, int zoom, const std::filesystem::path& dir, std::string& msg,
                       int dpi) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    sheet_renderer renderer(sheet);
    const int pages = FCAccess(&sheet.ctx).CountPages();
    for (int n = 1; n <= pages; ++n) {
        gdi_bitmap bitmap;
        if (dpi > 0)
            renderer.print_page(n, dpi, bitmap);
        else
            renderer.page(n, zoom, bitmap);
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", n);
        if (!save_png(bitmap, dir / name)) {
            msg = "画像を書き出せません: " + (dir / name).string();
            return -1;
        }
    }
    return pages;
}
