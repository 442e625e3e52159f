/*
 * Hands out references to constants that live until the program ends. The colours are compile-time
 * values; the statistics defaults and captions need vectors or a font filled in by a helper, so
 * both are function-local statics, built at the first call and shared by later ones. Access is
 * const, so a caller that wants other values has to change its own copy.
 */
#include "editors/figure/figure_defaults.h"

#include "editors/formula/formula_attribute.h"

namespace {

// Blue is in the high byte and red in the low one, so 0x0000FF is red.
constexpr zm_named_colour kColours[16] = {
    {0x000000, "黒"}, {0x0000FF, "赤"}, {0x00FF00, "緑"}, {0xFF0000, "青"},
    {0x808080, "灰色"}, {0xFFFFFF, "白"}, {0x808000, "色"}, {0xFFFF00, "色"},
    {0x800000, "色"}, {0x008000, "色"}, {0x000080, "色"}, {0x008080, "色"},
    {0x00FFFF, "色"}, {0x800080, "色"}, {0xFF00FF, "色"}, {0xC0C0C0, "色"},
};
// Its top byte is set, so it equals no entry of the table.
constexpr zm_named_colour kTransparent{0xFF000000, "透明色"};

std::vector<ZpObservedValue> values(std::initializer_list<const char*> texts) {
    std::vector<ZpObservedValue> out;
    for (const char* t : texts)
        out.emplace_back(t);
    return out;
}

zm_logfont caption_font() {
    zm_logfont f;
    f.lfHeight = -10;
    f.lfCharSet = 128;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 2;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName(kFaceMincho);
    return f;
}

}  // namespace

std::span<const zm_named_colour> zm_colour_table() {
    return kColours;
}

const zm_named_colour& zm_transparent_colour() {
    return kTransparent;
}

const zm_statistics_attribute_defaults& zm_statistics_defaults() {
    static const zm_statistics_attribute_defaults d{values({"1", "0"}), values({"0", "1"}), values({"0", "1", "1"}),
                                                    values({"1", "0", "1", "0"})};
    return d;
}

const zm_statistics_captions& zm_statistics_caption_defaults() {
    static const zm_statistics_captions c{{"(x)", {1, 1, -1, 0}}, {1, 1}, {"(y)", {1, 1, -1, 0}}, caption_font()};
    return c;
}
