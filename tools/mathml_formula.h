// The build tools' drawing of a formula given as MathML: the contents of
// "m:math" read into a new formula at a size, laid out and drawn by the
// formula model (empty boxes included) on white, with the program's fonts.
#pragma once

#include <string>
#include <string_view>

#include "editors/control/formula_document.h"
#include "editors/control/formula_mathml_object.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_device.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"

struct mathml_formula_fonts {
    formula_face_resolver resolver;
    gdi_qt_font_engine engine{&resolver};
};

// Reads the MathML into the document at the size (tenths of a point);
// false when it cannot be read.
inline bool read_mathml_formula(std::string_view contents, int size, formula_document& doc,
                                mathml_formula_fonts& fonts) {
    const std::string text =
        "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">" + std::string(contents) + "</m:math>";
    const std::string mb = zp_xml_to_mb(text);
    gdi_bitmap scratch(1, 1);
    gdi_qt_dc measure(scratch, &fonts.engine);
    formula_set_mapping(measure);
    formula_mathml_input in;
    in.text = mb;
    in.size = size;
    return doc.Formula() && formula_set_mathml(*doc.Formula(), in, &measure) == 1;
}

// The document's formula drawn at 96 dpi with a margin of white pixels on
// the right and at the bottom; false when there is nothing to draw.
inline bool draw_mathml_formula(formula_document& doc, mathml_formula_fonts& fonts, gdi_bitmap& out,
                                int margin = 0) {
    const gdi_rect frame = formula_picture_frame(doc);
    const gdi_size px = formula_picture_pixels(frame);
    out = gdi_bitmap(px.cx + margin, px.cy + margin);
    gdi_qt_dc dc(out, &fonts.engine);
    formula_set_mapping(dc);
    formula_set_picture_origin(dc, frame);
    return formula_draw_document(doc, dc);
}
