#include "platform/gdi/gdi_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

// Logical units per millimetre of the metric modes.
double metric_units_per_mm(int mode) {
    switch (mode) {
        case GDI_MM_LOMETRIC:
            return 10.0;
        case GDI_MM_HIMETRIC:
            return 100.0;
        case GDI_MM_LOENGLISH:
            return 100.0 / 25.4;
        case GDI_MM_HIENGLISH:
            return 1000.0 / 25.4;
        case GDI_MM_TWIPS:
            return 1440.0 / 25.4;
    }
    return 0;
}

// The isotropic mode shrinks the viewport extent of the axis whose scale is
// larger, in physical terms, so that a logical unit is as long on both axes.
void fit_isotropic(gdi_mapping& m) {
    if (m.mode != GDI_MM_ISOTROPIC) return;
    double sx = std::fabs(m.viewport_ext_x / m.window_ext_x) * m.caps.mm_per_pixel_x;
    double sy = std::fabs(m.viewport_ext_y / m.window_ext_y) * m.caps.mm_per_pixel_y;
    if (sx > sy) {
        double v = std::fabs(m.window_ext_x) * sy / m.caps.mm_per_pixel_x;
        m.viewport_ext_x = std::copysign(v, m.viewport_ext_x);
    } else if (sy > sx) {
        double v = std::fabs(m.window_ext_y) * sx / m.caps.mm_per_pixel_y;
        m.viewport_ext_y = std::copysign(v, m.viewport_ext_y);
    }
}

}  // namespace

int32_t gdi_round_clamped(double v, double limit) {
    if (!(v == v)) return 0;
    return int32_t(std::lround(std::clamp(v, -limit, limit)));
}

int gdi_mapping_set_mode(gdi_mapping& m, int mode) {
    if (mode < GDI_MM_TEXT || mode > GDI_MM_ANISOTROPIC) return 0;
    int old = m.mode;
    m.mode = mode;
    if (mode == GDI_MM_TEXT) {
        m.window_ext_x = m.window_ext_y = m.viewport_ext_x = m.viewport_ext_y = 1;
    } else if (double u = metric_units_per_mm(mode); u > 0) {
        // The whole device surface (or 10,000 pixels when it has no size) as
        // the viewport, its size in units as the window, as the extents that
        // callers read back and reuse in the free modes.
        double w = m.caps.width_px > 0 ? m.caps.width_px : 10000;
        double h = m.caps.height_px > 0 ? m.caps.height_px : 10000;
        m.window_ext_x = w * m.caps.mm_per_pixel_x * u;
        m.window_ext_y = h * m.caps.mm_per_pixel_y * u;
        m.viewport_ext_x = w;
        m.viewport_ext_y = -h;
    } else {
        // Entering a free mode keeps the extents of the mode before it.
        fit_isotropic(m);
    }
    return old;
}

bool gdi_mapping_set_window_ext(gdi_mapping& m, int32_t cx, int32_t cy) {
    if (m.mode != GDI_MM_ISOTROPIC && m.mode != GDI_MM_ANISOTROPIC) return false;
    if (cx == 0 || cy == 0) return false;
    m.window_ext_x = cx;
    m.window_ext_y = cy;
    fit_isotropic(m);
    return true;
}

bool gdi_mapping_set_viewport_ext(gdi_mapping& m, int32_t cx, int32_t cy) {
    if (m.mode != GDI_MM_ISOTROPIC && m.mode != GDI_MM_ANISOTROPIC) return false;
    if (cx == 0 || cy == 0) return false;
    m.viewport_ext_x = cx;
    m.viewport_ext_y = cy;
    fit_isotropic(m);
    return true;
}

gdi_size gdi_mapping_window_ext(const gdi_mapping& m) {
    return {int32_t(std::lround(m.window_ext_x)), int32_t(std::lround(m.window_ext_y))};
}

gdi_size gdi_mapping_viewport_ext(const gdi_mapping& m) {
    return {int32_t(std::lround(m.viewport_ext_x)), int32_t(std::lround(m.viewport_ext_y))};
}

gdi_pointf gdi_mapping_to_logical(const gdi_mapping& m, double x, double y) {
    return {(x - m.viewport_org.x) / gdi_mapping_scale_x(m) + m.window_org.x,
            (y - m.viewport_org.y) / gdi_mapping_scale_y(m) + m.window_org.y};
}
