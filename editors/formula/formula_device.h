// The device side of drawing formulas: the mapping a formula is drawn in
// (0.01 mm with the y axis down, as the hand-back picture records it) and
// where the faces the model names are found.
#pragma once

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font_engine.h"

// The mapping of the hand-back picture: the metric mapping (MM_HIMETRIC),
// then the anisotropic mapping with the y axis turned, so one logical unit
// is 0.01 mm of the device with y down.
void formula_set_mapping(gdi_dc& dc);
// The same mapping for pixels of the given size in mm, where the device's
// metric mapping is not its pixels' (the metafile recorder).
void formula_set_mapping(gdi_dc& dc, double mm_per_pixel_x, double mm_per_pixel_y);

// Whether a drawing goes to paper: a picture being recorded (the hand-back
// picture is what the worksheet prints) rather than a screen or an image
// of it. Marks for editing (the boxes of empty boxes) are left out of it.
bool formula_dc_is_printing(const gdi_dc* dc);
// Whether a drawing shows the marks for editing: not on paper, and not in
// pictures made to be read (the formula library's), which a program that
// makes them switches off for the process (on by default).
void formula_set_editing_marks(bool shown);
bool formula_dc_shows_editing_marks(const gdi_dc* dc);

// The formula faces on the installed fonts: the original system's Japanese
// faces ("ＭＳ 明朝" …) through the font alias table; the publisher faces
// ("Kelda Roman" …) are the families of the fonts the program registers;
// "Symbol" and "EUDC", which the program does not carry, take the default
// face (the alias of "ＭＳ 明朝").
class formula_face_resolver : public gdi_face_resolver {
  public:
    bool resolve(std::string_view face, gdi_face_target& out) override;
};
