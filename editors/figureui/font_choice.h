// What the editors' font dialogs offer and how their choices become a
// LOGFONT: the point sizes of the size list, the sixteen text colours, the
// four styles, and the conversions between a LOGFONT's height and a size in
// tenths of a point on a device of some pixels per inch.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editors/figure/figure_font_attribute.h"
#include "platform/gdi/gdi_types.h"

// The font dialog's flag that offers the effects and the colour list.
inline constexpr uint32_t kZvCfEffects = 0x100;

struct zv_named_text_colour {
    gdi_color colour;  // 0x00BBGGRR
    std::string_view name;
};
// Black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime,
// yellow, blue, fuchsia, aqua, white.
std::span<const zv_named_text_colour> zv_font_colours();

// The styles in list order: 標準, 斜体, 太字, 太字 斜体.
std::span<const std::string_view> zv_font_styles();
// The style index of a weight and italic flag, and back.
int zv_font_style_of(int32_t weight, bool italic);
void zv_font_style_apply(int style, zm_logfont& lf);

// The point sizes the size list offers, in tenths of a point.
std::span<const int> zv_font_point_sizes();
// A size in tenths of a point written as the size box shows it ("10.5", "12").
std::string zv_font_size_text(int tenths);
// The size box's text in tenths of a point; 0 when it is no size.
int zv_font_size_of_text(std::string_view text);
// The size of a LOGFONT height on a device of `dpi` pixels per inch, in
// tenths of a point (a positive height, the cell height, counts the same).
int zv_font_size_of_height(int32_t height, int dpi);
// The character height (negative) of a size in tenths of a point.
int32_t zv_font_height_of_size(int tenths, int dpi);

// The size dialog's list: 6.0 to 24.0 points in half points ("%.1f"), each
// with its size in tenths of a point.
struct zv_font_size_entry {
    int tenths;
    std::string text;
};
std::vector<zv_font_size_entry> zv_font_size_list();
// The entry of a size; 0 (the first) when none has it.
int zv_font_size_list_index(int tenths);
