#include "editors/control/formula_picture.h"

#include <cmath>

#include "editors/formula/formula_device.h"
#include "platform/emf/emf_recorder.h"

gdi_rect formula_picture_frame(const formula_document& doc) {
    ZmNumericString* f = doc.Formula();
    return f ? f->BoundingRect() : gdi_rect{};
}

bool formula_draw_document(formula_document& doc, gdi_dc& dc) {
    ZmNumericString* f = doc.Formula();
    if (!f) return false;
    f->Layout(&dc);
    return f->DrawFormula(&dc);
}

gdi_size formula_picture_pixels(const gdi_rect& frame) {
    auto px = [](int32_t units) { return int32_t(std::ceil(units * 96.0 / 2540.0)); };
    return {std::max(1, px(frame.width())), std::max(1, px(frame.height()))};
}

void formula_set_picture_origin(gdi_dc& dc, const gdi_rect& frame) {
    dc.set_window_org(frame.left, frame.top);
}

int formula_record_emf(formula_document& doc, gdi_dc& reference, std::vector<uint8_t>& out, std::string& msg) {
    ZmNumericString* f = doc.Formula();
    if (!f) {
        msg = "Formula has no picture(formula_record_emf)";
        return -1;
    }
    f->Layout(&reference);
    gdi_rect frame = f->BoundingRect();
    emf_recorder rec(&frame, &reference);
    formula_set_mapping(rec);
    f->DrawFormula(&rec);
    out = rec.finish();
    return 0;
}
