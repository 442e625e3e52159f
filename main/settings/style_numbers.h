// The numbers of the settings pages' fields: shown as the style files write
// them (`float_to_str`: "10.5", "20") and read with the number parser of
// the style texts (only the characters "0123456789.-").
#pragma once

#include <string>

std::u16string style_number_text(float value);
// False for an empty text or one with another character; value untouched.
bool parse_style_number(const std::u16string& text, float& value);
