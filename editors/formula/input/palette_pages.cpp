/*
 * Finds palette pages and size boxes by linear search and corrects typed sizes. A page found by
 * name and program leads to its run of controls in the shared control table. zv_check_size_box
 * asks zv_size_box_replacement for a correction, and the caller must keep the mark between calls,
 * since a correction makes the next call send nothing.
 */
#include "editors/formula/input/palette_pages.h"

#include <cmath>
#include <cstdlib>

const zv_palette_page* zv_find_palette_page(std::string_view name, int program) {
    for (int i = 0; i < zv_palette_page_count; ++i)
        if (zv_palette_pages[i].program == program && name == zv_palette_pages[i].name) return &zv_palette_pages[i];
    return nullptr;
}

std::span<const zv_palette_control> zv_palette_page_controls(const zv_palette_page& page) {
    return {zv_palette_controls + page.first, size_t(page.count)};
}

int zv_dialog_x(int units) {
    // Adding half the divisor rounds to the nearest pixel: 3 units are 4.5 pixels and give 20 / 4
    // = 5.
    return (units * 6 + 2) / 4;
}

int zv_dialog_y(int units) {
    return (units * 12 + 4) / 8;
}

namespace {

constexpr zv_size_box kSizeBoxes[] = {
    {3104, 3105, 1, 10, "3", 1, "10"}, {3106, 3107, 1, 10, "3", 1, "10"}, {3108, 3109, 2, 10, "2", 2, "10"},
    {2210, 2212, 1, 10, "4", 1, "10"}, {2209, 2211, 1, 10, "4", 1, "10"}, {2103, 2199, 1, 10, "4", 1, "10"},
    {2214, 2216, 1, 10, "4", 1, "4"},  {2213, 2215, 1, 20, "8", 1, "20"},
};

}  // namespace

const zv_size_box* zv_find_size_box(int id) {
    for (const zv_size_box& b : kSizeBoxes)
        if (b.id == id) return &b;
    return nullptr;
}

bool zv_size_box_replacement(const zv_size_box& box, std::string_view text, std::string& replacement) {
    // The box takes digits only, so the value is the text's number (a
    // long run of digits is as far over the maximum as it reads).
    const std::string digits(text);
    // strtol needs the terminating null that a string_view may lack, hence the copy. Empty text
    // reads as 0, but both length tests below pass it by.
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    if (text.size() == 1 && value < box.minimum) {
        replacement = "4";
        return true;
    }
    if (text.size() > 1 && value > box.high) {
        replacement = box.over_maximum;
        return true;
    }
    return false;
}

bool zv_check_size_box(const zv_size_box& box, std::string& text, int& reentry_mark) {
    if (reentry_mark) {
        reentry_mark = 0;
        return false;
    }
    std::string replacement;
    if (zv_size_box_replacement(box, text, replacement)) {
        reentry_mark = 1;
        text = replacement;
    }
    return true;
}
