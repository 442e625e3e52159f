/*
 * Serves constant tables of font choices and converts sizes between text, tenths of a point and
 * LOGFONT heights. Tenths are the common unit: text is parsed into them, heights are computed from
 * them and the list index counts in steps of them. The functions share no changing state, so they
 * need no order of calls.
 */
#include "editors/figureui/font_choice.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr zv_named_text_colour kColours[] = {
    {0x000000, "黒"},   {0x000080, "栗色"}, {0x008000, "緑"},   {0x008080, "オリーブ"},
    {0x800000, "紺"},   {0x800080, "紫"},   {0x808000, "青緑"}, {0x808080, "灰色"},
    {0xC0C0C0, "銀色"}, {0x0000FF, "赤"},   {0x00FF00, "黄緑"}, {0x00FFFF, "黄"},
    {0xFF0000, "青"},   {0xFF00FF, "赤紫"}, {0xFFFF00, "水色"}, {0xFFFFFF, "白"},
};

constexpr std::string_view kStyles[] = {"標準", "斜体", "太字", "太字 斜体"};

constexpr int kSizes[] = {80, 90, 100, 110, 120, 140, 160, 180, 200, 220, 240, 260, 280, 360, 480, 720};

constexpr int kBold = 700;
constexpr int kNormal = 400;

}  // namespace

std::span<const zv_named_text_colour> zv_font_colours() {
    return kColours;
}

std::span<const std::string_view> zv_font_styles() {
    return kStyles;
}

int zv_font_style_of(int32_t weight, bool italic) {
    // Bit 1 is bold and bit 0 italic, matching the order of kStyles. Weights from 600 count as
    // bold, so 600 read and applied again becomes 700.
    return (weight >= 600 ? 2 : 0) + (italic ? 1 : 0);
}

void zv_font_style_apply(int style, zm_logfont& lf) {
    lf.lfWeight = style >= 2 ? kBold : kNormal;
    lf.lfItalic = (style & 1) ? 1 : 0;
}

std::span<const int> zv_font_point_sizes() {
    return kSizes;
}

std::string zv_font_size_text(int tenths) {
    char text[32];
    if (tenths % 10 == 0) std::snprintf(text, sizeof text, "%d", tenths / 10);
    else std::snprintf(text, sizeof text, "%d.%d", tenths / 10, std::abs(tenths % 10));
    return text;
}

int zv_font_size_of_text(std::string_view text) {
    // Digits, at most one point and one decimal: what a size box accepts.
    int whole = 0, tenth = 0, digits = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        // Stops before whole can overflow on a long run of digits; 1638.9 is the largest size
        // accepted.
        if (whole > 1638) return 0;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') tenth = text[i++] - '0';
        // Further decimals are dropped, not rounded: "10.55" gives 105.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (digits == 0 || i != text.size()) return 0;
    return whole * 10 + tenth;
}

int zv_font_size_of_height(int32_t height, int dpi) {
    if (dpi <= 0) dpi = 96;
    // An inch is 72 points: 14 pixels at 96 are 10.5 points, or 105.
    const double points = std::fabs(double(height)) * 72.0 / dpi;
    return int(std::lround(points * 10.0));
}

// Whole pixels lose precision: 110 at 96 gives -15, which reads back as 113.
int32_t zv_font_height_of_size(int tenths, int dpi) {
    if (dpi <= 0) dpi = 96;
    // MulDiv(size, dpi, 720), rounded half away from zero.
    return -int32_t((int64_t(tenths) * dpi + 360) / 720);
}

std::vector<zv_font_size_entry> zv_font_size_list() {
    std::vector<zv_font_size_entry> out;
    for (int v = 60; v <= 240; v += 5) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", v / 10.0);
        out.push_back({v, text});
    }
    return out;
}

int zv_font_size_list_index(int tenths) {
    // Bounds and step must match the loop in zv_font_size_list; 105 gives entry 9.
    if (tenths < 60 || tenths > 240 || tenths % 5 != 0) return 0;
    return (tenths - 60) / 5;
}
