// Conversions between UTF-8 (the document engine), UTF-16 (the user interface)
// and Shift-JIS, code page 932 (the two editors, the statement catalogue and
// several files), and between layout lengths and screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decoding table of code page 932, indexed by a Shift-JIS code: a single byte
// is its own code, a double-byte character is lead byte * 256 + trail byte.
// Undefined double-byte codes hold U+30FB; stray single bytes, lone lead bytes
// and a trail byte 0x00 hold the geta mark U+3013. Generated at build time.
extern const char16_t cp932_table[65536];

// For every UTF-16 unit the lowest code page 932 code that decodes to it, the
// filler entries of cp932_table not counting; 0 when the unit has none.
extern const uint16_t cp932_lowest_code[65536];

// UTF-8 to UTF-16 (one- to three-byte sequences). Four- to six-byte sequences,
// a continuation byte in lead position and the bytes 0xFE, 0xFF fail. The
// conversion ends at the first zero byte; a sequence cut short by the end of
// the text is dropped.
std::optional<std::u16string> utf8_to_ucs2(std::string_view src);

// The decoder behind utf8_to_ucs2 and the PDF writer's strict variant, telling
// why it failed.
enum utf8_fault : int { UTF8_OK = 0, UTF8_BEYOND_16_BITS = 1, UTF8_BROKEN = 2 };
utf8_fault utf8_decode(std::string_view src, std::u16string& out);

// UTF-16 to UTF-8, ending at the first zero unit. A surrogate pair becomes one
// four-byte sequence and a lone surrogate U+FFFD, so the result is always valid.
std::string ucs2_to_utf8(std::u16string_view src);

// Shift-JIS to UTF-8. Never fails: broken double-byte sequences and stray bytes
// come out as the geta mark, undefined codes as U+30FB.
std::string sjis_to_utf8(std::string_view sjis);

// Shift-JIS to UTF-16 refusing what code page 932 does not define: a lone
// lead byte, a lead byte without a trail byte of its range, the single bytes
// 0x80, 0xA0 and 0xFD to 0xFF, and double-byte codes the table leaves
// undefined. None on the first such sequence.
std::optional<std::u16string> sjis_to_ucs2_strict(std::string_view sjis);

// UTF-16 to Shift-JIS. Characters that code page 932 lacks, and those whose
// lowest code lies in the IBM extension rows 0xED40 to 0xFCFF, are written as
// decimal character references "&#%d;". The result holds at most
// capacity - 1 bytes (the capacity counts a terminator, as a caller's buffer
// would); a character, or a character reference, that does not fit whole ends
// the output.
std::string ucs2_to_sjis(std::u16string_view src, std::size_t capacity = SIZE_MAX);

// utf8_to_ucs2 followed by ucs2_to_sjis; none when the UTF-8 is malformed.
std::optional<std::string> utf8_to_sjis(std::string_view src, std::size_t capacity = SIZE_MAX);

// Shift-JIS bytes to a code string of one 16-bit unit per character: a lead
// byte (0x81-0x9F, 0xE0-0xFE) with a trail byte 0x40-0xFC other than 0x7F
// gives lead * 256 + trail; a lead byte with any other following byte gives
// 0x81AC (the geta mark) and consumes only the lead byte; every other byte
// gives its own value. A zero byte ends the text.
std::u16string sjis_to_codes(std::string_view sjis);

// Narrows a code string (see sjis_to_codes): a unit of 256 or more becomes its
// two bytes, high byte first; units of value 1 are skipped; the zero unit ends.
std::string codes_to_sjis(std::u16string_view codes);

// Zero-terminated 16-bit strings.
std::size_t ucs2_len(const char16_t* s);
char16_t* ucs2_cpy(char16_t* dst, const char16_t* src);
// -1, 0 or 1 by the first differing unit, compared as unsigned numbers.
int ucs2_cmp(const char16_t* left, const char16_t* right);

// Appends text to a buffer whose contents may not exceed capacity bytes.
// Returns the new length, or -1 (buffer untouched) when the text does not fit.
long append_str(std::string& buffer, std::size_t capacity, std::string_view text);

// 1/100 point to pixels at 96 pixels per inch and back; zoom 1.0 is 100 %.
// Results are truncated toward zero.
int pt100_to_pixel(int length, float zoom);
int pixel_to_pt100(int pixels, float zoom);
float pt100_to_pixel_f(float length, float zoom);
float pixel_to_pt100_f(float pixels, float zoom);
