// The figure editor's program-wide constants: the named colours of the
// property dialogs' colour lists, the transparent "colour" that means no
// fill or no line, the initial class-wide defaults of the statistics charts'
// attributes and the default captions and caption font of the statistics
// figures. They are built before the program runs and change never; the
// charts copy them and keep their own.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "editors/figure/figure_font_attribute.h"
#include "editors/figure/figure_statistics_data.h"
#include "platform/gdi/gdi_types.h"

struct zm_named_colour {
    gdi_color colour;
    std::string_view name;
};

// The sixteen colours in list order (black, red, green, blue, grey, white,
// then ten of the generic name "色").
std::span<const zm_named_colour> zm_colour_table();
// "透明色", 0xFF000000: offered in addition by the figure property dialog.
const zm_named_colour& zm_transparent_colour();

// The initial defaults of the statistics attribute classes, in their
// declaration order.
struct zm_statistics_attribute_defaults {
    std::vector<ZpObservedValue> box_and_whisker;  // "1", "0"
    std::vector<ZpObservedValue> frequency_table;  // "0", "1"
    std::vector<ZpObservedValue> histogram;        // "0", "1", "1"
    std::vector<ZpObservedValue> scatter_diagram;  // "1", "0", "1", "0"
};
const zm_statistics_attribute_defaults& zm_statistics_defaults();

// A caption of a statistics figure with its four settings.
struct zm_caption_default {
    std::string_view text;
    std::array<int32_t, 4> settings;
};

// The captions "(x)" and "(y)" with (1, 1, -1, 0), the pair (1, 1) and the
// caption font (10 pt, Shift-JIS, TrueType, "ＭＳ 明朝"), which the box plot, the
// histogram and the scatter diagram each copy.
struct zm_statistics_captions {
    zm_caption_default x_caption;
    std::array<int32_t, 2> pair;
    zm_caption_default y_caption;
    zm_logfont font;
};
const zm_statistics_captions& zm_statistics_caption_defaults();
