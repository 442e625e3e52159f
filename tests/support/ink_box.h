// The bounding box of the drawn pixels of an image, for the tests that look
// where something was drawn.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_types.h"

// The bounding box of the pixels (x, y) of an area, clipped to an image of
// width x height, for which is_ink(x, y) holds; an empty rectangle when
// there are none.
template <class IsInk>
gdi_rect ink_box(const gdi_rect& area, int32_t width, int32_t height, IsInk is_ink) {
    gdi_rect r{area.right, area.bottom, area.left, area.top};
    for (int32_t y = std::max(0, area.top); y < std::min(height, area.bottom); ++y)
        for (int32_t x = std::max(0, area.left); x < std::min(width, area.right); ++x)
            if (is_ink(x, y)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.empty() ? gdi_rect{} : r;
}
