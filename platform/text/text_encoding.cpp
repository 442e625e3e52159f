/*
 * Wraps utf8_decode and turns its fault codes into messages; msg is written only on failure, so a
 * success leaves the caller's text in it, and units decoded before a fault are dropped.
 */
#include "platform/text/text_encoding.h"

#include "platform/text/encoding.h"

std::optional<std::u16string> utf8_to_ucs2_strict(std::string_view src, std::string& msg) {
    std::u16string out;
    switch (utf8_decode(src, out)) {
        case UTF8_OK:
            return out;
        case UTF8_BEYOND_16_BITS:
            msg = "This document contains some UCS-4 characters. Can't process.";
            break;
        case UTF8_BROKEN:
            msg = "Broken byte sequence in UTF-8 string!";
            break;
    }
    return std::nullopt;
}
