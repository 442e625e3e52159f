// The two pictures of the statistics data icon, drawn here pixel by pixel:
// a grey perforated frame around two rows of four digits, purple over white,
// on black. The plain icon leaves a transparent one-pixel margin, the icon
// of a data figure whose chart is selected is opaque to its edge, so the two
// states tell apart at a glance.
#include <algorithm>

#include "editors/figure/statistics/statistics_data_figure.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u, kGrey = 0xFFA0A0A0u, kPurple = 0xFFA040C0u, kWhite = 0xFFFFFFFFu;

// Digits of three by five pixels, a row a string.
constexpr const char* kGlyphs[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

void put_digit(gdi_bitmap& b, int digit, int32_t x, int32_t y, uint32_t colour) {
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 3; ++c)
            if (kGlyphs[digit][r][c] == '#') b.at(x + c, y + r) = colour;
}

}  // namespace

gdi_bitmap zm_statistics_icon(int id) {
    if (id != ZmStatisticsData::kIconSelected && id != ZmStatisticsData::kIconPlain) return {};
    gdi_bitmap b(32, 32, 0u);
    const int32_t m = id == ZmStatisticsData::kIconPlain ? 1 : 0;
    for (int32_t y = m; y < 32 - m; ++y)
        for (int32_t x = m; x < 32 - m; ++x) {
            int32_t edge = std::min(std::min(x - m, y - m), std::min(31 - m - x, 31 - m - y));
            // Three grey rings; the middle one perforated every other pixel.
            bool grey = edge < 3 && !(edge == 1 && (x + y) % 2 == 0);
            b.at(x, y) = grey ? kGrey : kBlack;
        }
    static constexpr int kTop[4] = {2, 0, 1, 6}, kBottom[4] = {5, 3, 8, 4};
    for (int i = 0; i < 4; ++i) {
        put_digit(b, kTop[i], 7 + i * 5, 9, kPurple);
        put_digit(b, kBottom[i], 7 + i * 5, 18, kWhite);
    }
    return b;
}
