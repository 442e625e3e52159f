/*
 * Draws the background grid and rounds points onto it. Each setter compares the new value with the
 * stored one and asks the view to repaint only when they differ; Draw and Snap then read those
 * settings. Spacing is held in millimetres and multiplied by 100 for the drawing's units of 0.01
 * mm.
 */
#include "editors/figure/figure_grid.h"

#include "editors/figure/figure_services.h"

namespace {

constexpr int32_t kGridDepth = 30000;

void invalidate_view() {
    zm_view().invalidate(nullptr, true);
}

}  // namespace

void ZpBackGroundGrid::Draw(gdi_dc* dc) const {
    if (!visible_ || !dc || spacing_ < 1) return;
    // A spacing of 10 gives a step of 1000. The sum is done in 64 bits because a large spacing
    // times 100, or the last x plus the step, could pass the 32-bit range.
    int64_t step = int64_t(spacing_) * 100;
    int32_t width = zm_view().page_width();
    if (line_type_ == 0) {
        gdi_pen old = dc->select_pen(gdi_pen{GDI_PS_SOLID, 1, 0xC0C0C0});
        for (int64_t x = 0; x < width; x += step) {
            dc->move_to(int32_t(x), 0);
            dc->line_to(int32_t(x), kGridDepth);
        }
        for (int64_t y = 0; y < kGridDepth; y += step) {
            dc->move_to(0, int32_t(y));
            dc->line_to(width, int32_t(y));
        }
        dc->select_pen(old);
    } else if (line_type_ == 1) {
        for (int64_t x = 0; x < width; x += step)
            for (int64_t y = 0; y < kGridDepth; y += step)
                dc->set_pixel(int32_t(x), int32_t(y), 0);
    }
}

void ZpBackGroundGrid::SetVisible(bool on) {
    if (on != visible_) invalidate_view();
    visible_ = on;
}

void ZpBackGroundGrid::SetSpacing(int mm) {
    if (mm != spacing_) invalidate_view();
    spacing_ = mm;
}

void ZpBackGroundGrid::SetLineType(int type) {
    if (type != line_type_) invalidate_view();
    line_type_ = type;
}

bool ZpBackGroundGrid::IsSnapActive() const {
    return visible_ && zm_view().alt_down();
}

gdi_point ZpBackGroundGrid::Snap(int32_t x, int32_t y) const {
    if (!IsSnapActive() || spacing_ < 1) return {x, y};
    // Spacings above 1000000 mm share one step, which keeps the product within 32 bits.
    int32_t step = spacing_ > 1000000 ? 100000000 : spacing_ * 100;
    // With a step of 1000, x = 2345 loses its remainder 345 and becomes 2000. The remainder takes
    // the sign of x, so -250 becomes 0.
    return {x - x % step, y - y % step};
}
