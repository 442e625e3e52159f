/*
 * Converts a style number between a float and the UTF-16 text of a field, through UTF-8 both ways.
 */
#include "main/settings/style_numbers.h"

#include "main/text/units.h"
#include "platform/text/encoding.h"

std::u16string style_number_text(float value) {
    return utf8_to_ucs2(float_to_str(value)).value_or(u"");
}

bool parse_style_number(const std::u16string& text, float& value) {
    return text_to_float(value, ucs2_to_utf8(text)) == 1;
}
