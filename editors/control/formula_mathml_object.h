// The formula object's MathML: the document written around the formula's
// top box, and a MathML text read into the formula.
#pragma once

#include <string>
#include <string_view>

#include "editors/figure/figure_numeric_string.h"
#include "editors/formula/formula_mathml.h"

struct formula_mathml_output {
    std::string text;  // Shift-JIS, without an XML declaration
    gdi_size size{};   // of the formula's root formula, as last laid out
    int school_type = 3;
    int side_space = 0;
};

// The formula as a MathML document: "m:math" in the MathML namespace
// holding the form of the formula's top box, serialised, with "&" put
// before the two fence names so that they become entity references.
// Returns 1, or 0 when a part cannot be written.
int formula_get_mathml(ZmNumericString& formula, formula_mathml_output& out);

struct formula_mathml_input {
    std::string_view text;  // Shift-JIS
    gdi_color colour = 0;
    int bold = 0;
    int size = 105;  // tenths of a point
    int school_type = 3;
    int side_space = 0;
};

// Sets the formula's size, the school type and the side space, reads the
// text into the formula's top box and, only when that succeeds, gives the
// formula the colour and lays it out again on the device (when one is
// given). Returns 1, or 0 with the formula's parts unchanged.
int formula_set_mathml(ZmNumericString& formula, const formula_mathml_input& in, gdi_dc* dc);
