#include "tools/sheet_render.h"

#include <QImage>
#include <cstdio>

#include "main/compose/layout_access.h"
#include "main/view/page_draw.h"
#include "main/view/page_fonts.h"
#include "main/view/view_state.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"

bool render_sheet_page(composed_sheet& sheet, int n, int zoom, gdi_bitmap& out) {
    sheet.ctx.zoom = float(zoom) / 100.0f;
    FCAccess probe(&sheet.ctx);
    const int first = probe.GetPageStartIndex(n);
    if (first < 0) return false;
    page_view view;
    view.paths.problems = &sheet.problems;
    view.zoom = sheet.ctx.zoom;
    view.column_count = sheet.styled ? std::max(1, int(sheet.style.dansu)) : 1;
    view.display_state = DISPLAY_PRINT;
    FCAccess access(&sheet.ctx, &view.paths);
    int32_t w = 0, h = 0;
    access.GetPageSize(w, h);
    out = gdi_bitmap(access.ToDevice(w), access.ToDevice(h));
    page_face_resolver resolver(sheet.ctx);
    gdi_qt_font_engine fonts(&resolver);
    gdi_qt_dc dc(out, &fonts);
    DrawPage(dc, access, view, first, {0, 0}, 0, 0, n, 0, 0, 0);
    return true;
}

bool save_png(const gdi_bitmap& bitmap, const std::filesystem::path& path) {
    QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                 bitmap.width * 4, QImage::Format_ARGB32);
    return image.save(QString::fromStdString(path.string()), "PNG");
}

int render_sheet_pages(composed_sheet& sheet, int zoom, const std::filesystem::path& dir, std::string& msg) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    FCAccess access(&sheet.ctx);
    const int pages = access.CountPages();
    for (int n = 1; n <= pages; ++n) {
        gdi_bitmap bitmap;
        render_sheet_page(sheet, n, zoom, bitmap);
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", n);
        if (!save_png(bitmap, dir / name)) {
            msg = "画像を書き出せません: " + (dir / name).string();
            return -1;
        }
    }
    return pages;
}
