// Text encoding helpers of the PDF writer, also used by the composer's
// document parser and the font readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 to UTF-16 that refuses what it cannot carry: a lead byte 0xF0-0xFD
// gives "This document contains some UCS-4 characters. Can't process.", a
// stray continuation byte or 0xFE, 0xFF "Broken byte sequence in UTF-8
// string!"; both give none. The bytes following a lead byte are taken without
// a test; the conversion ends at the first zero byte, and a sequence cut short
// by the end of the text is dropped.
std::optional<std::u16string> utf8_to_ucs2_strict(std::string_view src, std::string& msg);
