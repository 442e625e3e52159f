// The table of small pictures of emf_sample_writer.h: one a record
// kind or state that pictures of other programs use, each with what its
// drawing must show. Picture coordinates; a logical unit of the default
// mapping is one pixel.
#pragma once

#include <cmath>

#include "platform/emf/emf_sample_writer.h"

namespace emf_test {

// Region data: its 32-byte header, then the rectangles.
inline std::vector<uint32_t> region_words(const std::vector<gdi_rect>& rects) {
    // Eight header words, then four for each rectangle: one rectangle makes 12 words, or 48 bytes.
    // The bounds are fixed at 100 x 100 instead of being computed, so callers keep their
    // rectangles within the page.
    std::vector<uint32_t> w{32, 1, uint32_t(rects.size()), uint32_t(rects.size() * 16), 0, 0, 100, 100};
    for (const gdi_rect& r : rects)
        for (int32_t v : {r.left, r.top, r.right, r.bottom})
            w.push_back(word(v));
    return w;
}

// Puts a record's own fields before its region data. The first vector is taken by value and
// extended, so the caller's copy is unchanged.
inline std::vector<uint32_t> joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The whole picture's rectangle filled in the colour (a page to draw over).
inline void ground(writer& w, gdi_color c) {
    // The number 9 differs from the 1 to 3 that the cases give to their own pens and brushes, so a
    // case can draw over the ground without reusing it.
    w.fill_with(c, 9);
    w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
}

// Gives an empty text when the rectangle is as wanted, otherwise the count and the place. Callers
// join several results with +, so the sum is empty just when all of them hold. Wanted ink needs a
// single pixel; unwanted ink allows none.
inline std::string ink_between(const gdi_bitmap& page, int32_t l, int32_t t, int32_t r, int32_t b, bool want) {
    const int n = ink_in(page, l, t, r, b);
    if ((n > 0) == want) return {};
    return "ink " + std::to_string(n) + " in (" + std::to_string(l) + ", " + std::to_string(t) + ")-(" +
           std::to_string(r) + ", " + std::to_string(b) + ")";
}

inline std::vector<picture_case> picture_cases() {
    const auto red_square = [](writer& w) {
        w.fill_with(kRed);
        w.rect(EMR_RECTANGLE, 10, 10, 40, 40);
    };
    // Three lines and the closing of the figure make the square. The left side comes from
    // EMR_CLOSEFIGURE alone, so the stroked cases, which look for black at (10, 50), fail without
    // it. Between begin and end the records add to the path and draw nothing.
    const auto square_path = [](writer& w) {
        w.record(EMR_BEGINPATH, {});
        w.point(EMR_MOVETOEX, 10, 10);
        w.point(EMR_LINETO, 90, 10);
        w.point(EMR_LINETO, 90, 90);
        w.point(EMR_LINETO, 10, 90);
        w.record(EMR_CLOSEFIGURE, {});
        w.record(EMR_ENDPATH, {});
    };
    // A square of 10 mm in a metric mapping, whose y axis points up.
    auto metric = [](int mode, int32_t ten_mm) {
        // The mode and length are copied into the returned function, which runs after this call
        // has ended.
        return [=](writer& w) {
            w.value(EMR_SETMAPMODE, mode);
            w.fill_with(kRed);
            // With y pointing up, the negative height goes down the page. The lengths are rounded,
            // 39 hundredths of an inch being 9.9 mm, so the probes at 20 and 45 pixels leave room
            // on both sides of the edge.
            w.rect(EMR_RECTANGLE, 0, 0, ten_mm, -ten_mm);
        };
    };
    // Each entry has a name, a function that records the drawing, and the pixels to look at with
    // their colours. Where single pixels cannot decide, a second function judges the page and
    // returns an empty text if it is right, or what it found.
    std::vector<picture_case> cases = {
        {"a path filled",
         [=](writer& w) {
             w.fill_with(kRed);
             square_path(w);
             // The rectangle here is the record's bounds, not the shape: the path ends at 10 and
             // 90, so (5, 5) and (95, 95) stay white.
             w.rect(EMR_FILLPATH, 0, 0, 100, 100);
         },
         {{50, 50, kRed}, {5, 5, kWhite}, {95, 95, kWhite}}},
        {"a path stroked and filled",
         [=](writer& w) {
             w.brush(1, GDI_BS_SOLID, kBlue);
             w.select(1);
             // Three pixels wide, the pen covers about 9 to 11 along the left side, so (10, 50) is
             // black while (5, 50) is clear of it.
             w.pen(2, GDI_PS_SOLID, 3, kBlack);
             w.select(2);
             square_path(w);
             w.rect(EMR_STROKEANDFILLPATH, 0, 0, 100, 100);
         },
         {{50, 50, kBlue}, {10, 50, kBlack}, {90, 50, kBlack}, {5, 50, kWhite}}},
        {"a path stroked",
         [=](writer& w) {
             // No pen is selected, so the stroke falls to the default black one.
             square_path(w);
             w.rect(EMR_STROKEPATH, 0, 0, 100, 100);
         },
         {{50, 50, kWhite}, {10, 50, kBlack}, {50, 10, kBlack}}},
        {"a clip to a path",
         [](writer& w) {
             w.record(EMR_BEGINPATH, {});
             // A circle of radius 30 about (50, 50). The point (23, 23) is 38 away and must stay
             // white, though it is near the corner of the bounding box; (78, 50) is 28 away and is
             // filled.
             w.rect(EMR_ELLIPSE, 20, 20, 80, 80);
             w.record(EMR_ENDPATH, {});
             w.value(EMR_SELECTCLIPPATH, GDI_RGN_COPY);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
         },
         {{50, 50, kRed}, {23, 23, kWhite}, {5, 50, kWhite}, {78, 50, kRed}}},
        {"a poly-polygon with a hole",
         [](writer& w) {
             w.fill_with(kRed);
             // The default fill mode counts crossings: the centre lies within both squares, an
             // even number, and stays empty.
             w.poly_poly16(EMR_POLYPOLYGON16, {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
         },
         {{50, 50, kWhite}, {20, 20, kRed}, {80, 80, kRed}}},
        {"a poly-polygon filled by winding",
         [](writer& w) {
             w.value(EMR_SETPOLYFILLMODE, GDI_WINDING);
             w.fill_with(kRed);
             // Both squares run the same way round, so the centre has a winding number of 2 and is
             // filled. Reversing the inner one would bring it to 0 and open the hole again.
             w.poly_poly16(EMR_POLYPOLYGON16, {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
         },
         {{50, 50, kRed}, {20, 20, kRed}, {95, 95, kWhite}}},
        {"a 32-bit polyline",
         [](writer& w) {
             w.pen(1, GDI_PS_SOLID, 3, kRed);
             w.select(1);
             w.points(EMR_POLYLINE, {{10, 50}, {90, 50}});
         },
         {{50, 50, kRed}, {50, 44, kWhite}}},
        {"a 16-bit polyline from the current position",
         [](writer& w) {
             w.point(EMR_MOVETOEX, 10, 20);
             // Two points make two segments, since the first starts at the current position (10,
             // 20); black at (50, 20) proves that segment.
             w.points(EMR_POLYLINETO16, {{90, 20}, {90, 80}});
         },
         {{50, 20, kBlack}, {90, 50, kBlack}, {50, 50, kWhite}}},
        {"a 16-bit polygon",
         [](writer& w) {
             w.fill_with(kGreen);
             w.points(EMR_POLYGON16, {{10, 90}, {50, 10}, {90, 90}});
         },
         {{50, 60, kGreen}, {10, 10, kWhite}}},
        {"a 16-bit Bezier curve",
         [](writer& w) {
             w.pen(1, GDI_PS_SOLID, 3, kBlack);
             w.select(1);
             // Halfway along, the curve is at x = (10 + 30 + 270 + 90) / 8 = 50 and y = (90 + 30 +
             // 30 + 90) / 8 = 30, the black point looked for. The control points themselves are
             // not touched.
             w.points(EMR_POLYBEZIER16, {{10, 90}, {10, 10}, {90, 10}, {90, 90}});
         },
         {{50, 30, kBlack}, {50, 60, kWhite}, {10, 88, kBlack}}},
        {"a Bezier curve from the current position",
         [](writer& w) {
             w.pen(1, GDI_PS_SOLID, 3, kBlack);
             w.select(1);
             w.point(EMR_MOVETOEX, 10, 90);
             // Three points suffice for one curve because the current position is its start.
             w.points(EMR_POLYBEZIERTO, {{10, 10}, {90, 10}, {90, 90}});
             // Returns along y = 90 from the curve's end, so black at (50, 90) shows that the
             // curve moved the current position to (90, 90).
             w.point(EMR_LINETO, 10, 90);
         },
         {{50, 30, kBlack}, {50, 90, kBlack}, {50, 60, kWhite}}},
        {"a world transform that scales",
         [=](writer& w) {
             // Doubling takes the square from 10..40 to 20..80, which puts (15, 15) outside and
             // (75, 75) inside.
             w.xform(EMR_SETWORLDTRANSFORM, 2, 0, 0, 2, 0, 0);
             red_square(w);
         },
         {{75, 75, kRed}, {25, 25, kRed}, {85, 85, kWhite}, {15, 15, kWhite}}},
        {"a transform multiplied on the left",
         [](writer& w) {
             w.xform(EMR_SETWORLDTRANSFORM, 2, 0, 0, 2, 0, 0);
             // On the left, the shift applies before the scaling: x becomes 2 * (x + 10), so 0..10
             // lands on 20..40.
             w.xform(EMR_MODIFYWORLDTRANSFORM, 1, 0, 0, 1, 10, 0, 2);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 10, 10);
         },
         {{30, 10, kRed}, {10, 10, kWhite}}},
        {"a transform multiplied on the right",
         [](writer& w) {
             w.xform(EMR_SETWORLDTRANSFORM, 2, 0, 0, 2, 0, 0);
             // On the right, the shift comes after the scaling: x becomes 2 * x + 10, so 0..10
             // lands on 10..30. The probes at 15 and 35 would swap colours under the other order.
             w.xform(EMR_MODIFYWORLDTRANSFORM, 1, 0, 0, 1, 10, 0, 3);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 10, 10);
         },
         {{15, 5, kRed}, {35, 5, kWhite}}},
        {"a rectangle turned by the world transform",
         [](writer& w) {
             const double c = std::sqrt(0.5);
             // Turned by 45 degrees about (50, 50).
             w.xform(EMR_SETWORLDTRANSFORM, c, c, -c, c, 50 - 50 * c + 50 * c, 50 - 50 * c - 50 * c);
             // The offsets above bring (50, 50) back to itself. The corners of the square are 28.3
             // from the centre, so its tip reaches y = 21.7 and covers (50, 25), while (32, 32)
             // falls outside a side that is 20 away.
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 30, 30, 70, 70);
         },
         {{50, 50, kRed}, {50, 25, kRed}, {32, 32, kWhite}, {68, 68, kWhite}}},
        {"an ellipse under a world transform",
         [](writer& w) {
             // Turns slightly and scales by 0.51, the root of 0.5² + 0.1². The result is a circle
             // of radius 25.5 about (45, 50), well clear of the three white probes.
             w.xform(EMR_SETWORLDTRANSFORM, 0.5, 0.1, -0.1, 0.5, 25, 20);
             w.fill_with(kRed);
             w.rect(EMR_ELLIPSE, 0, 0, 100, 100);
         },
         {{50, 50, kRed}, {10, 50, kWhite}, {90, 50, kWhite}, {50, 90, kWhite}}},
        {"an anisotropic mapping whose y axis points up",
         [](writer& w) {
             w.value(EMR_SETMAPMODE, GDI_MM_ANISOTROPIC);
             // The mode is set first, as the fixed mappings ignore extents. With the origin at 100
             // below, y becomes 100 - y: the rectangle at 80..90 appears at 10..20.
             w.point(EMR_SETWINDOWEXTEX, 100, -100);
             w.point(EMR_SETVIEWPORTEXTEX, 100, 100);
             w.point(EMR_SETWINDOWORGEX, 0, 100);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 10, 80, 40, 90);
         },
         {{20, 15, kRed}, {20, 85, kWhite}}},
        {"an anisotropic mapping whose x axis points left",
         [](writer& w) {
             w.value(EMR_SETMAPMODE, GDI_MM_ANISOTROPIC);
             w.point(EMR_SETWINDOWEXTEX, -100, 100);
             w.point(EMR_SETVIEWPORTEXTEX, 100, 100);
             // Together with the negative width, x becomes 100 - x, so 80..90 is drawn at 10..20.
             w.point(EMR_SETWINDOWORGEX, 100, 0);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 80, 0, 90, 10);
         },
         {{15, 5, kRed}, {85, 5, kWhite}}},
        {"an isotropic mapping",
         [](writer& w) {
             w.value(EMR_SETMAPMODE, GDI_MM_ISOTROPIC);
             // The window's extents go before the viewport's, which are then shrunk to keep both
             // axes equal. The smaller scale, 100 / 200, wins, so the rectangle covers 100 x 50
             // pixels and (50, 75) stays white.
             w.point(EMR_SETWINDOWEXTEX, 200, 100);
             w.point(EMR_SETVIEWPORTEXTEX, 100, 100);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 200, 100);
         },
         {{50, 25, kRed}, {50, 75, kWhite}}},
        {"the 0.1 mm mapping", metric(GDI_MM_LOMETRIC, 100), {{20, 20, kRed}, {45, 45, kWhite}}},
        {"the 0.01 mm mapping", metric(GDI_MM_HIMETRIC, 1000), {{20, 20, kRed}, {45, 45, kWhite}}},
        {"the 0.01 inch mapping", metric(GDI_MM_LOENGLISH, 39), {{20, 20, kRed}, {45, 45, kWhite}}},
        {"the 0.001 inch mapping", metric(GDI_MM_HIENGLISH, 394), {{20, 20, kRed}, {45, 45, kWhite}}},
        {"the twips mapping", metric(GDI_MM_TWIPS, 567), {{20, 20, kRed}, {45, 45, kWhite}}},
        {"window and viewport origins and scaled extents",
         [](writer& w) {
             w.value(EMR_SETMAPMODE, GDI_MM_ANISOTROPIC);
             w.point(EMR_SETWINDOWEXTEX, 100, 100);
             w.point(EMR_SETVIEWPORTEXTEX, 100, 100);
             // Doubles the viewport's extents to 200 x 200. With the origins that follow, x
             // becomes (x - 10) * 2 + 50, so 10..20 is drawn at 50..70.
             w.record(EMR_SCALEVIEWPORTEXTEX, {2, 1, 2, 1});
             w.point(EMR_SETVIEWPORTORGEX, 50, 0);
             w.point(EMR_SETWINDOWORGEX, 10, 0);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 10, 0, 20, 10);
         },
         {{60, 10, kRed}, {75, 10, kWhite}, {45, 10, kWhite}}},
        {"a clip rectangle",
         [](writer& w) {
             w.rect(EMR_INTERSECTCLIPRECT, 0, 0, 50, 100);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
         },
         {{25, 50, kRed}, {75, 50, kWhite}}},
        {"an excluded rectangle",
         [](writer& w) {
             w.rect(EMR_EXCLUDECLIPRECT, 40, 40, 60, 60);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
         },
         {{50, 50, kWhite}, {20, 20, kRed}}},
        {"a clip region selected and removed",
         [](writer& w) {
             const auto rg = region_words({{0, 0, 50, 50}});
             // The size counts bytes, hence the 4 for each word, and comes before the mode and the
             // data.
             w.record(EMR_EXTSELECTCLIPRGN, joined({uint32_t(rg.size() * 4), GDI_RGN_COPY}, rg));
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
             // A size of 0 with the copy mode removes the clip, so the blue rectangle shows in a
             // part the first region shut out.
             w.record(EMR_EXTSELECTCLIPRGN, {0, GDI_RGN_COPY});
             w.fill_with(kBlue, 2);
             w.rect(EMR_RECTANGLE, 60, 60, 100, 100);
         },
         {{25, 25, kRed}, {75, 25, kWhite}, {80, 80, kBlue}}},
        {"clip regions joined",
         [](writer& w) {
             w.rect(EMR_INTERSECTCLIPRECT, 0, 0, 30, 100);
             const auto rg = region_words({{70, 0, 100, 100}});
             // The union leaves two strips, 0..30 and 70..100, with the middle still closed.
             w.record(EMR_EXTSELECTCLIPRGN, joined({uint32_t(rg.size() * 4), GDI_RGN_OR}, rg));
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
         },
         {{15, 50, kRed}, {85, 50, kRed}, {50, 50, kWhite}}},
        {"a clip moved",
         [](writer& w) {
             w.rect(EMR_INTERSECTCLIPRECT, 0, 0, 30, 30);
             // The clip alone moves, to 50..80; the rectangle drawn next keeps its place.
             w.point(EMR_OFFSETCLIPRGN, 50, 50);
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
         },
         {{65, 65, kRed}, {15, 15, kWhite}}},
        {"a saved state restored with its clip and brush",
         [](writer& w) {
             w.fill_with(kRed);
             w.record(EMR_SAVEDC, {});
             w.rect(EMR_INTERSECTCLIPRECT, 0, 0, 10, 10);
             w.fill_with(kBlue, 2);
             w.xform(EMR_SETWORLDTRANSFORM, 0.1, 0, 0, 0.1, 0, 0);
             // -1 names the latest saved state. Red shows the brush came back and (50, 50) that
             // the clip did. Had the transform stayed, the rectangle would shrink to 2..8 and
             // colour (5, 5).
             w.value(EMR_RESTOREDC, -1);
             w.rect(EMR_RECTANGLE, 20, 20, 80, 80);
         },
         {{50, 50, kRed}, {75, 75, kRed}, {5, 5, kWhite}}},
        {"a meta region",
         [](writer& w) {
             w.rect(EMR_INTERSECTCLIPRECT, 0, 0, 50, 100);
             // Moves the clip into the meta region and clears it. Removing the clip next therefore
             // does not open the right half, unlike in the case where a region is selected and
             // removed.
             w.record(EMR_SETMETARGN, {});
             w.record(EMR_EXTSELECTCLIPRGN, {0, GDI_RGN_COPY});
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 0, 0, 100, 100);
         },
         {{25, 50, kRed}, {75, 50, kWhite}}},
        {"drawing past the picture's rectangle",
         [](writer& w) {
             w.pen(1, GDI_PS_SOLID, 9, kBlack);
             w.select(1);
             w.point(EMR_MOVETOEX, -1000, -1000);
             // The line runs through (-5, -5) and (105, 105) too, so white there shows that
             // drawing is cut at the picture's edge.
             w.point(EMR_LINETO, 2000, 2000);
         },
         {{50, 50, kBlack}, {-5, -5, kWhite}, {105, 105, kWhite}}},
        {"bits whose source starts before the bitmap",
         [](writer& w) {
             // A 10 x 10 bitmap taken from (-2, -2) to (12, 12): the
             // bitmap covers the middle 10/14 of the destination.
             w.stretch_bits(0, 0, 100, 100, -2, -2, 14, 14, 10, 10, [](int32_t, int32_t) { return kRed; });
         },
         {{50, 50, kRed}, {20, 20, kRed}, {5, 5, kWhite}, {95, 95, kWhite}}},
        {"a bit block of a bitmap",
         [](writer& w) { w.transfer(EMR_BITBLT, 10, 10, 20, 20, GDI_SRCCOPY, 20, 20, [](int32_t, int32_t) { return kBlue; }); },
         {{20, 20, kBlue}, {40, 40, kWhite}}},
        {"a bit block of the brush",
         [](writer& w) {
             w.fill_with(kGreen);
             // This operation reads no source, so no pixels are given and the selected brush
             // supplies the colour.
             w.transfer(EMR_BITBLT, 10, 10, 20, 20, GDI_PATCOPY, 0, 0);
         },
         {{20, 20, kGreen}, {40, 40, kWhite}}},
        {"a stretched block painting the brush where the source is white",
         [](writer& w) {
             ground(w, kBlue);
             // Selected after ground(), whose own brush would otherwise remain the current one.
             w.fill_with(kRed);
             // Stretched to the page, the white source pixel covers the left half and the black
             // one the right, so the brush shows on the left and the ground stays on the right.
             w.transfer(EMR_STRETCHBLT, 0, 0, 100, 100, 0x00E20746, 2, 1,
                        [](int32_t x, int32_t) { return x == 0 ? kWhite : kBlack; });
         },
         {{25, 50, kRed}, {75, 50, kBlue}}},
        {"a bitmap laid over by a mask and an image",
         [](writer& w) {
             ground(w, kBlue);
             // Black where the image shows, white where the ground stays;
             // the image black where the ground stays.
             w.stretch_bits(0, 0, 100, 100, 0, 0, 2, 1, 2, 1, [](int32_t x, int32_t) { return x == 0 ? kBlack : kWhite; },
                            GDI_SRCAND);
             // The mask must come first: on the left, blue AND black gives 0, and OR red gives
             // red. On the right, blue AND white stays blue, and OR black changes nothing.
             w.stretch_bits(0, 0, 100, 100, 0, 0, 2, 1, 2, 1, [](int32_t x, int32_t) { return x == 0 ? kRed : kBlack; },
                            GDI_SRCPAINT);
         },
         {{25, 50, kRed}, {75, 50, kBlue}}},
        {"a bitmap laid over by inverting, masking and inverting",
         [](writer& w) {
             ground(w, kBlue);
             const auto image = [](int32_t x, int32_t) { return x == 0 ? kRed : kGreen; };
             // Inverting twice with the same image cancels out where the mask is white: blue XOR
             // green XOR green is blue. Where it is black, the AND clears the first result, and
             // the last step leaves plain red.
             w.stretch_bits(0, 0, 100, 100, 0, 0, 2, 1, 2, 1, image, GDI_SRCINVERT);
             w.stretch_bits(0, 0, 100, 100, 0, 0, 2, 1, 2, 1, [](int32_t x, int32_t) { return x == 0 ? kBlack : kWhite; },
                            GDI_SRCAND);
             w.stretch_bits(0, 0, 100, 100, 0, 0, 2, 1, 2, 1, image, GDI_SRCINVERT);
         },
         {{25, 50, kRed}, {75, 50, kBlue}}},
        {"an alpha blend at half",
         [](writer& w) {
             ground(w, kBlack);
             // The constant alpha is the third byte of the word, hence the shift. White at 128 /
             // 255 over black gives 128.
             w.transfer(EMR_ALPHABLEND, 0, 0, 100, 100, 128 << 16, 4, 4, [](int32_t, int32_t) { return kWhite; });
         },
         {{50, 50, gdi_rgb(128, 128, 128), 3}},
         {},
         false},
        {"a transparent colour",
         [](writer& w) {
             ground(w, kBlue);
             w.transfer(EMR_TRANSPARENTBLT, 0, 0, 100, 100, kGreen, 2, 1,
                        [](int32_t x, int32_t) { return x == 0 ? kRed : kGreen; });
         },
         {{25, 50, kRed}, {75, 50, kBlue}}},
        {"a bitmap pattern brush",
         [](writer& w) {
             uint32_t cb_bmi = 0, cb_bits = 0;
             // Fills in both sizes, which the record below needs, so it has to run first.
             const auto bits = writer::dib(2, 2, [](int32_t x, int32_t y) { return (x + y) % 2 ? kRed : kBlue; }, cb_bmi, cb_bits);
             // The header starts at byte 32, after 8 bytes of type and size and six words; the
             // bits follow it directly.
             w.record(EMR_CREATEDIBPATTERNBRUSHPT, {1, 0, 32, cb_bmi, 32 + cb_bmi, cb_bits}, bits);
             w.select(1);
             // Without an outline, the pen adds no third colour.
             w.select(EMF_STOCK_NULL_PEN);
             w.rect(EMR_RECTANGLE, 10, 10, 90, 90);
         },
         {{5, 5, kWhite}},
         [](const gdi_bitmap& page) {
             // Which colour falls on a given pixel depends on where the pattern starts, so both
             // are counted. An even mix of the 900 pixels has 450 of each; the limit of 300 leaves
             // some slack, but no other colour may appear.
             int red = 0, blue = 0, other = 0;
             for (int32_t y = 30; y < 60; ++y)
                 for (int32_t x = 30; x < 60; ++x) {
                     const gdi_color c = gdi_pixel_to_color(page.at(x, y));
                     (c == kRed ? red : c == kBlue ? blue : other) += 1;
                 }
             return red > 300 && blue > 300 && other == 0 ? std::string() : "red " + std::to_string(red) + " blue " +
                                                                                 std::to_string(blue);
         },
         false},
        {"a wide geometric pen with flat ends",
         [](writer& w) {
             // Nine wide about y = 50, the pen covers 47 and 53 but not 40. A round or square end
             // would reach back to x = 5.5 and ink (6, 50); a flat one stops at 10.
             w.ext_pen(1, GDI_PS_GEOMETRIC | GDI_PS_ENDCAP_FLAT, 9, kBlack);
             w.select(1);
             w.point(EMR_MOVETOEX, 10, 50);
             w.point(EMR_LINETO, 90, 50);
         },
         {{50, 47, kBlack}, {50, 53, kBlack}, {50, 40, kWhite}, {6, 50, kWhite}}},
        {"a dashed pen",
         [](writer& w) {
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             w.pen(1, GDI_PS_DASH, 1, kBlack);
             w.select(1);
             w.point(EMR_MOVETOEX, 0, 50);
             w.point(EMR_LINETO, 100, 50);
         },
         {},
         [](const gdi_bitmap& page) {
             // One row of 100 pixels: a solid line would ink all of it and an absent one none,
             // while the exact dash lengths are left open.
             const int ink = ink_in(page, 0, 50, 100, 51);
             return ink > 40 && ink < 95 ? std::string() : "dashes of " + std::to_string(ink) + " pixels";
         }},
        {"a hatched brush",
         [](writer& w) {
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             w.brush(1, GDI_BS_HATCHED, kBlack, GDI_HS_CROSS);
             w.select(1);
             w.select(EMF_STOCK_NULL_PEN);
             w.rect(EMR_RECTANGLE, 10, 10, 90, 90);
         },
         {},
         [](const gdi_bitmap& page) {
             // A solid fill would ink all 3600 pixels of this square, so the bounds ask for lines
             // with gaps without fixing their spacing.
             const int ink = ink_in(page, 20, 20, 80, 80);
             return ink > 500 && ink < 2500 ? std::string() : "hatch of " + std::to_string(ink) + " pixels";
         },
         true,
         false},
        {"a hatch of the text colour",
         [](writer& w) {
             w.value(EMR_SETTEXTCOLOR, int32_t(kGreen));
             // Style 8 takes the text colour, so green must appear instead of the brush's own red.
             w.brush(1, GDI_BS_HATCHED, kRed, 8);
             w.select(1);
             w.select(EMF_STOCK_NULL_PEN);
             w.rect(EMR_RECTANGLE, 10, 10, 90, 90);
         },
         {{50, 50, kGreen}}},
        {"a pie counterclockwise",
         [](writer& w) {
             w.fill_with(kRed);
             // After the box come the two points that set the start and end rays. Counterclockwise
             // from the right to the top gives the upper right quarter.
             w.record(EMR_PIE, {10, 10, 90, 90, 90, 50, 50, 10});
         },
         {{70, 30, kRed}, {30, 70, kWhite}}},
        {"a pie clockwise",
         [](writer& w) {
             // Direction 2 is clockwise, so the same two rays now enclose the other three
             // quarters.
             w.value(EMR_SETARCDIRECTION, 2);
             w.fill_with(kRed);
             w.record(EMR_PIE, {10, 10, 90, 90, 90, 50, 50, 10});
         },
         {{70, 30, kWhite}, {30, 70, kRed}}},
        {"a chord and a rounded rectangle",
         [](writer& w) {
             w.fill_with(kRed);
             // Counterclockwise from the right end to the left gives the upper half, closed by a
             // straight line.
             w.record(EMR_CHORD, {10, 10, 90, 90, 90, 50, 10, 50});
             w.fill_with(kBlue, 2);
             // The corners are rounded by an ellipse 40 wide and 20 high, which cuts off (11, 61)
             // although it lies within the box.
             w.record(EMR_ROUNDRECT, {10, 60, 90, 90, 40, 20});
         },
         {{50, 30, kRed}, {50, 75, kBlue}, {11, 61, kWhite}}},
        {"an angle arc from the current position",
         [](writer& w) {
             w.pen(1, GDI_PS_SOLID, 3, kBlack);
             w.select(1);
             w.point(EMR_MOVETOEX, 50, 50);
             // The angles are stored as the bits of floats. A line first joins (50, 50) to the
             // arc's start at (90, 50), then a quarter turn leads to (50, 10); (78, 22) is its
             // middle, 40 * 0.707 = 28 from the centre each way.
             w.record(EMR_ANGLEARC, {50, 50, 40, word(0.0), word(90.0)});
             w.point(EMR_LINETO, 50, 50);
         },
         {{70, 50, kBlack}, {50, 30, kBlack}, {78, 22, kBlack}, {30, 70, kWhite}}},
        {"an arc from the current position",
         [](writer& w) {
             w.pen(1, GDI_PS_SOLID, 3, kBlack);
             w.select(1);
             w.point(EMR_MOVETOEX, 10, 10);
             // The line from (10, 10) to the arc's start at (90, 50) passes (50, 30). The arc then
             // goes over the top and the left to (50, 90), so the lower right quarter at (78, 78)
             // stays empty.
             w.record(EMR_ARCTO, {10, 10, 90, 90, 90, 50, 50, 90});
             w.point(EMR_LINETO, 10, 90);
         },
         {{50, 30, kBlack}, {30, 90, kBlack}, {78, 78, kWhite}}},
        {"regions filled, framed and inverted",
         [](writer& w) {
             w.brush(2, GDI_BS_SOLID, kGreen);
             w.brush(3, GDI_BS_SOLID, kBlue);
             const auto a = region_words({{10, 10, 40, 40}});
             // The brush is named by its number in the record, after the region's size, so nothing
             // needs to be selected.
             w.record(EMR_FILLRGN, joined({0, 0, 100, 100, uint32_t(a.size() * 4), 2}, a));
             const auto b = region_words({{50, 10, 90, 40}});
             // The frame is 5 wide and lies inside the region: 50..55 is blue, which takes in (52,
             // 25), and the inside stays white.
             w.record(EMR_FRAMERGN, joined({0, 0, 100, 100, uint32_t(b.size() * 4), 3, 5, 5}, b));
         },
         {{25, 25, kGreen}, {52, 25, kBlue}, {70, 25, kWhite}}},
        {"a region inverted",
         [](writer& w) {
             w.fill_with(kBlack);
             w.rect(EMR_RECTANGLE, 10, 60, 90, 90);
             const auto c = region_words({{20, 65, 40, 85}});
             // Takes no brush: black turns white within the region, and (60, 75) beside it keeps
             // its colour.
             w.record(EMR_INVERTRGN, joined({0, 0, 100, 100, uint32_t(c.size() * 4)}, c));
         },
         {{30, 75, kWhite}, {60, 75, kBlack}},
         {},
         false},
        {"a horizontal gradient",
         [](writer& w) {
             // Each corner is x, y and two words of 16-bit channels, red below green and blue
             // below alpha. 0xFF00 is thus full red in the first corner and full blue in the
             // second; the last two words are the corners' indices.
             w.record(EMR_GRADIENTFILL, {0, 0, 100, 100, 2, 1, 0, 0, 0, 0xFF00, 0, 100, 100, 0, 0xFF00, 0, 1});
         },
         {{2, 50, kRed, 12}, {97, 50, kBlue, 12}, {50, 50, gdi_rgb(128, 0, 128), 12}}},
        {"a gradient triangle",
         [](writer& w) {
             // Shifting by 16 puts the value in the green half; it is unsigned because the result
             // does not fit an int. The long side runs from (100, 0) to (0, 100), so (90, 90) lies
             // beyond it.
             w.record(EMR_GRADIENTFILL, {0, 0, 100, 100, 3, 1, 2, 0, 0, 0xFF00, 0, 100, 0, 0xFF00u << 16, 0, 0, 100, 0,
                                         0xFF00, 0, 1, 2});
         },
         {{5, 2, kRed, 40}, {92, 2, gdi_rgb(0, 255, 0), 40}, {3, 92, kBlue, 40}, {90, 90, kWhite}}},
        {"a picture with its drawing in both forms",
         [](writer& w) {
             // The EMF+ records ride in a comment; the records after it
             // draw the same picture for players that read only those.
             w.record(EMR_GDICOMMENT, {32, 0x2B464D45, 0x4001 | 1u << 16, 28, 16, 0xDBC01002, 1, 96, 96});
             w.fill_with(kRed);
             w.rect(EMR_RECTANGLE, 10, 10, 40, 40);
         },
         {{25, 25, kRed}, {60, 60, kWhite}}},
        {"a text's opaque rectangle, and one left out",
         [](writer& w) {
             w.value(EMR_SETBKCOLOR, int32_t(kGreen));
             // The rectangle is filled in the background colour even though there are no
             // characters to draw.
             w.text(10, 10, u"", {}, GDI_ETO_OPAQUE, {10, 10, 90, 30});
             w.value(EMR_SETBKCOLOR, int32_t(kRed));
             // The opaque flag has no rectangle to act on here, so the red background must not
             // appear.
             w.text(10, 60, u"", {}, uint32_t(GDI_ETO_OPAQUE) | EMF_ETO_NO_RECT);
         },
         {{50, 20, kGreen}, {50, 70, kWhite}}},
        {"a text clipped to its rectangle",
         [](writer& w) {
             w.font(1, -40);
             w.select(1);
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             // The advances would carry the text to x = 130, so ink right of the rectangle's edge
             // at 40 means the clip was not applied. The check starts at 42 to allow for a soft
             // edge.
             w.text(10, 20, u"WWWW", {30, 30, 30, 30}, GDI_ETO_CLIPPED, {10, 10, 40, 90});
         },
         {},
         [](const gdi_bitmap& page) {
             return ink_between(page, 10, 10, 40, 90, true) + ink_between(page, 42, 0, 100, 100, false);
         },
         false},
        {"a text spaced by its record",
         [](writer& w) {
             w.font(1, -20);
             w.select(1);
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             // The letters start at 10, 40 and 70. The bands between them must be empty, which the
             // font's own narrower advances would not give.
             w.text(10, 20, u"III", {30, 30, 30});
         },
         {},
         [](const gdi_bitmap& page) {
             return ink_between(page, 8, 15, 22, 45, true) + ink_between(page, 38, 15, 52, 45, true) +
                    ink_between(page, 68, 15, 82, 45, true) + ink_between(page, 24, 0, 36, 100, false) +
                    ink_between(page, 54, 0, 66, 100, false);
         },
         false},
        {"a text aligned by its right and bottom",
         [](writer& w) {
             w.font(1, -20);
             w.select(1);
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             w.value(EMR_SETTEXTALIGN, int32_t(GDI_TA_RIGHT | GDI_TA_BOTTOM));
             // The reference point is now the lower right corner: two advances of 20 put the text
             // at 50..90, ending above y = 90.
             w.text(90, 90, u"WW", {20, 20});
         },
         {},
         [](const gdi_bitmap& page) {
             return ink_between(page, 45, 65, 91, 91, true) + ink_between(page, 0, 0, 100, 60, false) +
                    ink_between(page, 92, 0, 100, 100, false) + ink_between(page, 0, 92, 100, 100, false);
         },
         false},
        {"a text turned by its font's escapement",
         [](writer& w) {
             // The escapement is in tenths of a degree counterclockwise, so 900 makes the text
             // read upward.
             w.font(1, -20, 900);
             w.select(1);
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             w.value(EMR_SETTEXTALIGN, int32_t(GDI_TA_BASELINE));
             // Three advances of 20 take it from y = 90 to 30, so no ink may lie above 22.
             w.text(50, 90, u"WWW", {20, 20, 20});
         },
         {},
         [](const gdi_bitmap& page) {
             // Upward from (50, 90), left of the baseline.
             return ink_between(page, 30, 25, 51, 91, true) + ink_between(page, 0, 0, 100, 22, false) +
                    ink_between(page, 53, 0, 100, 100, false);
         },
         false},
        {"a text turned upward on a mapping whose y axis points up",
         [](writer& w) {
             w.value(EMR_SETMAPMODE, GDI_MM_ANISOTROPIC);
             w.point(EMR_SETWINDOWEXTEX, 100, -100);
             w.point(EMR_SETVIEWPORTEXTEX, 100, 100);
             w.point(EMR_SETWINDOWORGEX, 0, 100);
             // With the y axis turned over, 2700 must give the same upward text as 900 does in the
             // default mapping.
             w.font(1, -20, 2700);
             w.select(1);
             w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
             w.value(EMR_SETTEXTALIGN, int32_t(GDI_TA_BASELINE));
             // The mapping takes (50, 10) to (50, 90), the start used in the case above, so the
             // same checks apply.
             w.text(50, 10, u"WWW", {20, 20, 20});
         },
         {},
         [](const gdi_bitmap& page) {
             return ink_between(page, 30, 25, 51, 91, true) + ink_between(page, 0, 0, 100, 22, false) +
                    ink_between(page, 53, 0, 100, 100, false);
         },
         false},
    };
    return cases;
}

}  // namespace emf_test
