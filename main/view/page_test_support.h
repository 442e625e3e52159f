// For the tests and benchmarks of the page drawing: a layout drawn into a
// bitmap through the Qt back end, with the faces of the layout resolved as
// the view resolves them, and helpers that read the pixels back.
#pragma once

#include <algorithm>
#include <memory>

#include "main/compose/layout_access.h"
#include "main/view/page_draw.h"
#include "main/view/page_fonts.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "tests/support/fixtures.h"
#include "tests/support/ink_box.h"

// "ＭＳ 明朝" as the composer's font list gives it.
inline void add_mincho_alias(fcmini_ctx& ctx) {
    ctx.jfont_list.push_back({kIpaMinchoPath, "ＭＳ 明朝", 0, 0});
    ctx.jfont_count = int32_t(ctx.jfont_list.size());
}

// Draws page n (1-based) of a layout at the context's zoom into a bitmap of
// the page's size, as the view draws its page bitmaps (or as a print job
// draws it, which writes no page numbers into the segments).
inline void draw_page_image(const FCAccess& access, page_view& view, gdi_qt_font_engine* fonts, int n,
                            gdi_bitmap& out, int printing = 0) {
    int32_t w = 0, h = 0;
    access.GetPageSize(w, h);
    // A bitmap of the page's size is drawn over on white, as the page cache
    // draws its bitmaps again.
    if (out.width != access.ToDevice(w) || out.height != access.ToDevice(h) || out.pixels.empty())
        out = gdi_bitmap(access.ToDevice(w), access.ToDevice(h));
    else
        std::fill(out.pixels.begin(), out.pixels.end(), 0xFFFFFFFFu);
    gdi_qt_dc dc(out, fonts);
    DrawPage(dc, access, view, access.GetPageStartIndex(n), {0, 0}, printing, 0, printing ? 0 : n, 0, 0, 0);
}

struct page_canvas {
    fcmini_ctx& ctx;
    page_view view;
    page_face_resolver resolver{ctx};
    gdi_qt_font_engine fonts{&resolver};
    gdi_bitmap bitmap;

    explicit page_canvas(fcmini_ctx& c) : ctx(c) {}

    // Draws page n (1-based) at the context's zoom into a page-sized bitmap.
    void draw(int n = 1, int printing = 0) {
        draw_page_image(FCAccess(&ctx, &view.paths), view, &fonts, n, bitmap, printing);
    }

    // A rectangle of 1/100 pt as pixels at the context's zoom.
    gdi_rect px(int32_t x, int32_t y, int32_t w, int32_t h) const {
        FCAccess access(&ctx);
        return {access.ToDevice(x), access.ToDevice(y), access.ToDevice(x + w), access.ToDevice(y + h)};
    }

    // The bounding box of the pixels in an area that are not white.
    gdi_rect ink(const gdi_rect& area) const {
        return ink_box(area, bitmap.width, bitmap.height,
                       [this](int32_t x, int32_t y) { return bitmap.at(x, y) != 0xFFFFFFFF; });
    }
    gdi_rect ink() const { return ink({0, 0, bitmap.width, bitmap.height}); }

    gdi_color colour(int32_t x, int32_t y) const { return gdi_pixel_to_color(bitmap.at(x, y)); }
    bool dark(int32_t x, int32_t y) const {
        gdi_color c = colour(x, y);
        return gdi_red(c) + gdi_green(c) + gdi_blue(c) < 3 * 128;
    }
};
