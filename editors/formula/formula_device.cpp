#include "editors/formula/formula_device.h"

#include "platform/fonts/font_aliases.h"

void formula_set_mapping(gdi_dc& dc) {
    dc.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size ext = dc.window_ext();
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(ext.cx, -ext.cy);
}

bool formula_face_resolver::resolve(std::string_view face, gdi_face_target& out) {
    if (face == "Symbol" || face == "EUDC" || face == "@EUDC") face = "ＭＳ 明朝";
    if (const face_alias* alias = find_face_alias(face)) {
        out.family = std::string(alias->targets[0]);
        return true;
    }
    return false;
}
