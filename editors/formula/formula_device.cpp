#include "editors/formula/formula_device.h"

#include <cmath>

#include "platform/emf/emf_recorder.h"
#include "platform/fonts/font_aliases.h"

void formula_set_mapping(gdi_dc& dc) {
    formula_set_mapping(dc, dc.caps().mm_per_pixel_x, dc.caps().mm_per_pixel_y);
}

void formula_set_mapping(gdi_dc& dc, double mm_per_pixel_x, double mm_per_pixel_y) {
    // The extents of the metric mode are the device surface's, whole units;
    // for a small device (a one-pixel measuring device) that rounding shifts
    // the scale, so the same mapping is set from a million units instead.
    dc.set_map_mode(GDI_MM_HIMETRIC);
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    constexpr int32_t kUnits = 1000000;
    dc.set_window_ext(kUnits, kUnits);
    dc.set_viewport_ext(int32_t(std::lround(kUnits / (mm_per_pixel_x * 100))),
                        int32_t(std::lround(kUnits / (mm_per_pixel_y * 100))));
}

bool formula_dc_is_printing(const gdi_dc* dc) {
    return dynamic_cast<const emf_recorder*>(dc) != nullptr;
}

namespace {
bool g_editing_marks = true;
}

void formula_set_editing_marks(bool shown) {
    g_editing_marks = shown;
}

bool formula_dc_shows_editing_marks(const gdi_dc* dc) {
    return g_editing_marks && !formula_dc_is_printing(dc);
}

bool formula_face_resolver::resolve(std::string_view face, gdi_face_target& out) {
    if (face == "Symbol" || face == "EUDC" || face == "@EUDC") face = "ＭＳ 明朝";
    if (const face_alias* alias = find_face_alias(face)) {
        out.family = std::string(alias->targets[0]);
        return true;
    }
    return false;
}
