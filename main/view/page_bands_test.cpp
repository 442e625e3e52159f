// The bands of a drawn page and the part of its bitmap that a
// recomposition changed.
#include "main/view/page_bands.h"

#include <gtest/gtest.h>

namespace {

// A character segment at index i, linked to the segment after it.
fseg character(int i, int32_t x, int32_t code) {
    fseg s{};
    s.kind = FSEG_CHAR;
    s.x = x;
    s.width = 1050;
    s.next = i + 1;
    s.chr.codes[0] = code;
    return s;
}

// The band of one line holding the given characters from index first.
page_band line_band(int first, const std::vector<int32_t>& codes, const gdi_rect& ink) {
    page_band_recorder r;
    r.begin(7);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const int i = first + int(k);
        r.add(character(i, 1050 * int32_t(k), codes[k]), i, ink);
    }
    return r.bands.front();
}

TEST(PageBands, ABandMovedWithItsSegmentsKeepsItsHash) {
    const gdi_rect ink{10, 20, 60, 40};
    // Segments inserted before the line move its indices and links alike.
    EXPECT_EQ(line_band(100, {u'あ', u'い'}, ink).hash, line_band(140, {u'あ', u'い'}, ink).hash);
    EXPECT_NE(line_band(100, {u'あ', u'い'}, ink).hash, line_band(100, {u'あ', u'う'}, ink).hash);
    // What the pass draws the band with besides its segments counts.
    page_band_recorder a, b;
    a.begin(1);
    b.begin(2);
    a.add(character(5, 0, u'x'), 5, ink);
    b.add(character(5, 0, u'x'), 5, ink);
    EXPECT_NE(a.bands.front().hash, b.bands.front().hash);
}

TEST(PageBands, TheChangedAreaHoldsTheBandsOnOneSideOnly) {
    const gdi_rect r1{0, 0, 100, 20}, r2{0, 20, 100, 40}, r3{0, 40, 100, 60};
    const page_band a = line_band(10, {u'一'}, r1), b = line_band(20, {u'二'}, r2), c = line_band(30, {u'三'}, r3);
    const page_band b_edited = line_band(20, {u'四'}, r2), c_moved = line_band(30, {u'三'}, {0, 45, 100, 65});
    const struct {
        const char* name;
        std::vector<page_band> before, after;
        gdi_rect area;
    } cases[] = {
        {"the same bands", {a, b, c}, {a, b, c}, {}},
        {"the same bands in another order", {a, b, c}, {c, a, b}, {}},
        {"one line edited", {a, b, c}, {a, b_edited, c}, r2},
        {"a line moved down", {a, b, c}, {a, b, c_moved}, {0, 40, 100, 65}},
        {"a line more", {a, b}, {a, b, c}, r3},
        {"a line less", {a, b, c}, {a, c}, r2},
        {"the first and the last changed", {a, b, c}, {b_edited, b, c_moved}, {0, 0, 100, 65}},
        // Equal bands pair off one for one.
        {"a band twice before, once after", {a, a, b}, {a, b}, r1},
        {"nothing before", {}, {a, c}, {0, 0, 100, 60}},
    };
    for (const auto& t : cases) EXPECT_EQ(changed_band_area(t.before, t.after), t.area) << t.name;
}

}  // namespace
