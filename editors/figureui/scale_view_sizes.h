// The zoomable scroll view's sizes as plain functions: a fixed logical page
// in a metric mapping shown at a zoom factor. The base sizes are the page's
// device sizes at zoom 1, measured on the screen; the device sizes are
// always max(1, trunc(total × zoom)) for the total and trunc(step × zoom)
// for the page and line steps, products in single precision.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

class gdi_dc;

struct zv_scale_sizes {
    int map_mode = GDI_MM_HIMETRIC;
    gdi_size logical_total{};
    gdi_size base_total{}, base_page{}, base_line{};
    float scale = 1.0f;
    gdi_size total{}, page{}, line{};  // device sizes at the zoom
};

// Sets the logical page (width + extra width by height in `mode`'s units)
// and measures its device sizes on the screen device; a zero component of
// the page or line step takes its default (a tenth of the total, a tenth of
// the page step). The zoom is kept.
void zv_set_scaled_scroll_sizes(zv_scale_sizes& s, gdi_dc& screen, int mode, int32_t width, int32_t height,
                                int32_t extra_width = 0, gdi_size page = {}, gdi_size line = {});

// Sets the zoom and recomputes the device sizes; true when the factor
// changed (the view then repaints all of itself).
bool zv_set_view_scale(zv_scale_sizes& s, float factor);

// The zoom factor of a zoom command (32817 to 32823), 0 for other ids.
float zv_zoom_of_command(int id);

// The pages the views are made with.
inline constexpr gdi_size kZvControlPage{21000, 29700};
inline constexpr float kZvControlZoom = 2.0f;
inline constexpr gdi_size kZvChildPage{21000, 5000};
