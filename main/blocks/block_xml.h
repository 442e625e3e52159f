// The worksheet text as the block commands rewrite it with TinyXML: parsed
// after the blanks TinyXML would drop were protected, printed back in the
// one-frame-per-line form the composer reads, and a frame of the text
// matched to a block by its problem id, seq and kind.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "main/blocks/block_index_walk.h"
#include "main/commands/core/block_core.h"

// Parses the text after `RestoreSpaceElements` (white space not condensed,
// a process-wide setting of TinyXML) and gives the first `fctext` element,
// or null. A failed protection reports through msg (M0043) and parses the
// text unprotected.
TiXmlElement* parse_worksheet(std::string& text, TiXmlDocument& doc, std::string& msg);

// The document printed on one line and put back into the program's text
// form: each "<w />" one blank again, "<fctext>", "<frame " and "</fctext>"
// on lines of their own (CR LF). -1 when the result would pass the
// 8,388,608 bytes a worksheet holds (out unchanged), else 0.
int print_worksheet(const TiXmlDocument& doc, std::string& out);

// A frame's attributes as the block commands read them: the value cut to
// the width given (type 12, mondai-id 8, seq 3, show 1 characters), and its
// integer value (0 when absent or not a number).
std::string attribute_cut(const TiXmlElement* e, const char* name, std::size_t width);
int32_t attribute_int(const TiXmlElement* e, const char* name, std::size_t width);
FrameKind frame_kind_of(const TiXmlElement* e);

// The triple a frame of the text and a block agree on.
struct frame_identity {
    int32_t mondai = 0, seq = 0;
    FrameKind kind = 0;
    bool operator==(const frame_identity&) const = default;
};
frame_identity identity_of(const TiXmlElement* e);
frame_identity identity_of(const block_info& b);
