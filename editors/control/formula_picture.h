// The picture of a formula part: the formula figure drawn onto a device in
// the formula mapping, into an image of the formula's frame at 100 % on a
// 96-dpi device, or recorded as an enhanced metafile whose frame is the
// figure's bounding rectangle, drawn in the formula mapping (0.01 mm, then
// the anisotropic mapping with the y axis turned down) onto the recorder's
// 96-dpi pixels, so that the picture measures the formula's pixels.
#pragma once

#include <string>
#include <vector>

#include "editors/control/formula_document.h"

// The formula's frame in 0.01 mm (its bounding rectangle once laid out).
gdi_rect formula_picture_frame(const formula_document& doc);

// Lays the document's formula out on the device (which must be in the
// formula mapping) and draws every figure of it. Returns false when the
// document holds no formula.
bool formula_draw_document(formula_document& doc, gdi_dc& dc);

// The pixel size of a frame at 100 % on a 96-dpi device.
gdi_size formula_picture_pixels(const gdi_rect& frame);

// The picture's frame in metafile units for a frame in 0.01 mm: the
// formula's 96-dpi pixels at EMF_UNITS_PER_PIXEL units each.
gdi_rect formula_picture_emf_frame(const gdi_rect& frame);

// Puts the frame's top-left corner at the device origin.
void formula_set_picture_origin(gdi_dc& dc, const gdi_rect& frame);

// Records the picture; `reference` is the device the formula is measured
// on (its fonts), laid out first. Returns 0 and the metafile, or -1 with
// "Formula has no picture(formula_record_emf)" for a document without a
// formula.
int formula_record_emf(formula_document& doc, gdi_dc& reference, std::vector<uint8_t>& out, std::string& msg);
