// Character formatting: the entry behind every request of the formatting
// toolbar (the five style toggles, paragraph alignment, the font name, size
// and colour), and its body for the style and alignment requests. The entry
// marks the selection, widens the range so that it never cuts a problem
// number's asterisk mark, an enclosed character or a jidori run, and lets
// one body rewrite the marked document:
//
//   font_request 0, format_request 0 bold, 1 underline (kind in
//       format_value: 0 thin, 1 double, 2 dotted, 3 dashed, 4 wavedash),
//       2 italic, 3 superscript, 4 subscript, 5 paragraph alignment
//       (paragraph_align)                       upd_FontStyle
//   font_request 1, format_request 1 Japanese font name, 2 Latin font name,
//       3 size, 4 colour                        upd_FontName, or
//                                               upd_FontName_all after
//                                               Select All (select_all 1)
//
// The bodies work on the three pieces of the marked document: before the
// first <rep-s />, the range up to the next <rep-e />, and after it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

constexpr std::string_view kFontEntryNoMemory = "Insufficient meory to process(fcmini_update_font)";

// The entry: 0 with the new document in out; 1 when the entry itself failed
// (marking, a dump file, memory, a result too long for the document), -1
// when the body failed, -2 when the alignment was refused for a paragraph
// that holds a formula position. Every result but 0 leaves out untouched:
// the caller stores nothing and the document stays as it was.
int fcmini_update_font(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                       fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env);

// The style and alignment body over a marked document: 0 with the new
// document in out, -1 (an unknown request or underline kind, memory), -2
// (the alignment refused). A document without <rep-s /> comes back as it
// was, without its markers.
int upd_FontStyle(std::string& msg, std::string_view marked, std::string& out, std::size_t capacity,
                  fcmini_edit_ctx& ctx, const edit_env& env);

// Widens the marked range over the first enclosed character (a font tag, the
// mark ○ □ ● ■, "<enc>" … "</enc>") that one of its markers cuts: the marker
// goes to the element's start or behind its "</enc>", whichever keeps the
// element inside the range. At most one element per call. 0.
int ExtendRepRangeOverEnc(std::string& dest, std::string_view source);
// The enclosed character at or after the search position (in/out the start
// of its "<font " tag, out the position of its "</enc>", -1 when none
// follows): 1, or 0 when there is none.
int FindNextEncElement(std::string_view doc, int& start, int& end);

// Moves the context's start to the first character of the document: the
// first character, table or formula segment of a worksheet frame behind the
// first frame segment whose type is not skip_type, outside table cells;
// segment 0 when there is none.
void move_start_to_first_character(fcmini_edit_ctx& ctx, const fcmini_ctx& segs, int skip_type);

// The pieces of a marked document (without its carets): false when it has
// no <rep-s />.
struct format_pieces {
    std::string before, range, after;
};
bool cut_format_pieces(std::string_view marked, format_pieces& out);
