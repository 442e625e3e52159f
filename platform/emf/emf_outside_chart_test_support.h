// A large chart as another program writes it, for the benchmarks of its
// drawing and its PDF: a y-up anisotropic mapping under a world transform
// and some 14,000 records of grid lines, Bezier-cornered bars in paths,
// geometric pens, poly-polygon markers, spaced and turned labels, saved
// clip rectangles and a stretched logo.
#pragma once

#include <cmath>

#include "platform/emf/emf_sample_writer.h"

inline std::vector<uint8_t> emf_outside_chart() {
    using namespace emf_test;
    writer w;
    w.value(EMR_SETMAPMODE, GDI_MM_ANISOTROPIC);
    w.point(EMR_SETWINDOWEXTEX, 10000, -7500);
    w.point(EMR_SETVIEWPORTEXTEX, 100, 100);
    w.point(EMR_SETWINDOWORGEX, 0, 7500);
    w.xform(EMR_SETWORLDTRANSFORM, 1, 0, 0, 1, 0, 0);
    w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
    w.pen(1, GDI_PS_SOLID, 0, gdi_rgb(200, 200, 200));
    w.select(1);
    // The grid: 3,000 move and line pairs.
    for (int i = 0; i < 1500; ++i) {
        const int32_t x = 300 + i * 6;
        w.point(EMR_MOVETOEX, x, 400);
        w.point(EMR_LINETO, x, 7200);
        const int32_t y = 400 + (i % 680) * 10;
        w.point(EMR_MOVETOEX, 300, y);
        w.point(EMR_LINETO, 9700, y);
    }
    w.font(3, -180);
    w.font(4, -200, 900);
    for (int bar = 0; bar < 400; ++bar) {
        const int32_t x = 320 + bar * 23, top = 800 + int32_t(3000 + 2500 * std::sin(bar / 17.0));
        w.record(EMR_SAVEDC, {});
        w.rect(EMR_INTERSECTCLIPRECT, 300, 400, 9700, 7200);
        w.brush(2, GDI_BS_SOLID, gdi_rgb(bar % 256, 80, 200 - bar % 200));
        w.select(2);
        w.ext_pen(5, GDI_PS_GEOMETRIC | GDI_PS_JOIN_MITER, 12, gdi_rgb(20, 20, 60));
        w.select(5);
        w.record(EMR_BEGINPATH, {});
        w.point(EMR_MOVETOEX, x, 400);
        w.points(EMR_POLYLINETO16, {{int16_t(x), int16_t(top - 40)}});
        w.points(EMR_POLYBEZIERTO16, {{int16_t(x), int16_t(top)}, {int16_t(x + 4), int16_t(top + 4)},
                                      {int16_t(x + 18), int16_t(top)}});
        w.points(EMR_POLYLINETO16, {{int16_t(x + 18), 400}});
        w.record(EMR_CLOSEFIGURE, {});
        w.record(EMR_ENDPATH, {});
        w.rect(EMR_STROKEANDFILLPATH, 0, 0, 0, 0);
        w.poly_poly16(EMR_POLYPOLYGON16, {{{int16_t(x), int16_t(top + 60)}, {int16_t(x + 9), int16_t(top + 80)},
                                           {int16_t(x + 18), int16_t(top + 60)}},
                                          {{int16_t(x + 4), int16_t(top + 64)}, {int16_t(x + 9), int16_t(top + 74)},
                                           {int16_t(x + 14), int16_t(top + 64)}}});
        w.record(EMR_DELETEOBJECT, {5});
        w.value(EMR_RESTOREDC, -1);
        w.select(bar % 10 ? 3 : 4);
        w.text(x, 380, u"12.5", {90, 90, 40, 90});
    }
    w.stretch_bits(8000, 7400, 1500, -900, 0, 0, 64, 32, 64, 32,
                   [](int32_t x, int32_t y) { return gdi_rgb(x * 4, y * 8, 128); });
    return w.finish(8);
}
