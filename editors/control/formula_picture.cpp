#include "editors/control/formula_picture.h"

#include <cmath>

#include "editors/formula/formula_device.h"
#include "platform/emf/emf_recorder.h"
#include "platform/emf/emf_records.h"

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

gdi_rect formula_picture_emf_frame(const gdi_rect& frame) {
    const auto units = [](int32_t v) {
        return int32_t(std::lround(double(v) * 96.0 / 2540.0 * EMF_UNITS_PER_PIXEL));
    };
    return {units(frame.left), units(frame.top), units(frame.right), units(frame.bottom)};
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
    // The recorder's metric mapping counts 0.01 mm of its reference device
    // as one unit, a 72-dpi pixel's share; the formula is measured in the
    // screen's 96-dpi pixels, so its 0.01 mm is mapped onto the recorder's
    // 96-dpi pixels and the picture measures the formula's pixels.
    const gdi_rect frame = formula_picture_emf_frame(f->BoundingRect());
    emf_recorder rec(&frame, &reference);
    formula_set_mapping(rec, 25.4 / 96, 25.4 / 96);
    f->DrawFormula(&rec);
    out = rec.finish();
    return 0;
}
