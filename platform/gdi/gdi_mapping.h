// Mapping of logical coordinates to device coordinates: the mapping mode with
// the window and viewport origins and extents. A device point is
//   (logical - window origin) * viewport extent / window extent + viewport origin
// on each axis. The metric modes take their extents from the device's size in
// millimetres, so that one logical unit is 0.01 mm, 0.1 mm, 0.01 inch,
// 0.001 inch or 1/1440 inch with the y axis pointing up; the isotropic mode
// keeps both axes at the same scale by shrinking one viewport extent.
#pragma once

#include "platform/gdi/gdi_types.h"

// A coordinate rounded to the nearest whole unit within -limit … limit; 0
// for a value that is not a number.
int32_t gdi_round_clamped(double v, double limit);

struct gdi_mapping {
    int mode = GDI_MM_TEXT;
    gdi_point window_org;
    gdi_point viewport_org;
    // Extents as doubles: the metric modes derive them from the device size.
    double window_ext_x = 1, window_ext_y = 1;
    double viewport_ext_x = 1, viewport_ext_y = 1;
    gdi_device_caps caps;
};

// Sets the mode and, for every mode but the two free ones, its extents. Returns
// the previous mode, or 0 for an unknown mode (nothing changes).
int gdi_mapping_set_mode(gdi_mapping& m, int mode);
// The extents change only in the isotropic and anisotropic modes; a zero
// extent is refused. Returns false when nothing changed.
bool gdi_mapping_set_window_ext(gdi_mapping& m, int32_t cx, int32_t cy);
bool gdi_mapping_set_viewport_ext(gdi_mapping& m, int32_t cx, int32_t cy);
gdi_size gdi_mapping_window_ext(const gdi_mapping& m);
gdi_size gdi_mapping_viewport_ext(const gdi_mapping& m);

// Device units per logical unit on each axis (signed).
inline double gdi_mapping_scale_x(const gdi_mapping& m) {
    return m.viewport_ext_x / m.window_ext_x;
}
inline double gdi_mapping_scale_y(const gdi_mapping& m) {
    return m.viewport_ext_y / m.window_ext_y;
}

inline gdi_pointf gdi_mapping_to_device(const gdi_mapping& m, double x, double y) {
    return {(x - m.window_org.x) * gdi_mapping_scale_x(m) + m.viewport_org.x,
            (y - m.window_org.y) * gdi_mapping_scale_y(m) + m.viewport_org.y};
}
gdi_pointf gdi_mapping_to_logical(const gdi_mapping& m, double x, double y);
