// The internal per-character form of a worksheet document, in which the
// composer receives it and by which the edit engine carries a caret or a
// selection on the composed page back into the document text. Every frame
// gets an id " id=\"f%03d\"" and every UTF-16 unit of its text a running
// number, the moji-id: the unit is written as nine ASCII characters, five
// decimal digits of moji-id and four upper-case hex digits of the unit. A
// `<pend moji-id="n" />` before each paragraph end and a moji-id attribute on
// each object element take numbers of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A frame holds at most this many numbered positions.
constexpr int kMaxMojiId = 99999;

// Converts the document (every "<" that starts no tag already written as
// "&lt;"). Returns 0 with the internal form in out, or 1: with a message, or
// with msg as given for text that is not UTF-8. The result must be shorter
// than capacity.
int fcmini_int_xml(std::string_view document, std::string& out, std::size_t capacity, std::string& msg);

// Converts the content of one frame, appending to out. Returns 0, or -1
// ("M0180" when the frame has more than 99,999 positions).
int int_xml_main(std::string_view content, std::string& out, std::string& msg);
