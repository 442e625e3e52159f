// The empty font elements that the document builders and the run helpers
// write: the heading form (name, size, colour) and the reset form (size,
// name, black) that returns a run to its font behind a number or a source
// stretch. Sizes are printed with one decimal ("14.0pt").
#pragma once

#include <string>
#include <string_view>

// "<font name=\"%s\" size=\"%.1fpt\" color=\"%s\" />". Returns 0.
int make_font_tag(std::u16string& out, std::u16string_view name, float size, std::u16string_view colour);

// "<font size=\"%0.1fpt\" name=\"%s\" color=\"0,0,0\" />".
std::u16string make_font_reset_tag(float size, std::u16string_view name);
