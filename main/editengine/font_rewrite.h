// Font name and size rewriting over whole frames: the passes with which the
// document style re-application and the bulk format conversion rewrite the
// font declarations (the empty `font` elements whose tag begins with
// "<font name=") of the problem side and the answer side of a worksheet.
//
// Font kinds come from the composer's installed-font lists (the Japanese
// and the Latin faces, which hold the documents' face names as aliases, so
// "ＭＳ 明朝" is Japanese and "Kelda Roman" Latin), compared exactly.
//
// An enclosed character is a font declaration, the mark, "<enc>", the
// character (which may carry its own declaration) and "</enc>"; its
// enclosure is 1.4 times the character's size.
//
// Texts are UTF-8; positions are byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// How much larger an enclosed character's font is than the text around it.
constexpr double kEnclosureScale = 1.4;

// One requested change of the bulk format conversion; the conversion takes
// eight: 0 problem side Japanese font, 1 Latin font, 2 size, 3 line spacing,
// 4 to 7 the same for the answer side.
struct StyleChangeRecord {
    std::u16string new_text;  // the requested font name, or the dialog's text of a size or spacing
    std::u16string old_text;  // the print style's current value
    float new_value = 0.0f;   // the requested size or spacing in points
    float old_value = 0.0f;
    int32_t enabled = 0;  // 1 = this change is requested
};
constexpr int kStyleChangeRecords = 8;

// 1 when the name is a Japanese face, else 2 when a Latin face, else 0.
int ClassifyFontName(std::string_view name, const fcmini_ctx& segs);
int IsJapaneseFontName(std::string_view name, const fcmini_ctx& segs);
// 1 when the text has a character above U+007F.
bool HasNonAsciiChar(std::string_view text);

// The font declarations of a frame's content whose name is of the kind (1
// Japanese: the Japanese faces and the unlisted names with a character above
// U+007F; 0 Latin: every name outside the Japanese faces and every name of
// ASCII only) get the new name. 1 when one changed.
int ReplaceFontNamesByKind(std::string& content, std::string_view new_name, const fcmini_ctx& segs, int kind);
// Every font declaration of the content gets the size (ResolveFontSize),
// the enclosure of an enclosed character 1.4 times it. 1 when one changed.
int ReplaceFontSizes(std::string& content, float size);
// The size to write: the request from 1 point on; below it the inner size
// when above 0, else the size of the last declaration before the limit
// outside enclosed characters, else 10.5.
float ResolveFontSize(std::string_view content, float requested, float inner, std::size_t limit);
// 1 when an enclosed character that starts at or before the limit holds the
// position.
int IsInsideEnclosedChar(std::string_view content, std::size_t position, std::size_t limit);
// A font declaration with its name set by its kind (Japanese to jname,
// Latin to lname, unlisted kept) and, for a size above 0, its size: true
// when it changed.
bool RestyleFontTag(const fcmini_ctx& segs, std::string& tag, std::string_view jname, std::string_view lname,
                    float size);

// Applies the print style's fonts and sizes by docstyle_mode (1 to 3 the
// problem side's Japanese font, Latin font, size; 4 to 6 the answer side's;
// 9 everything on both sides; 10, 11, 12 the apply_ flags for problem,
// kotae and kaito frames, cleared afterwards) from doc into out.
void ApplyPrintStyleFonts(fcmini_edit_ctx& ctx, std::string_view doc, std::string& out, const fcmini_ctx& segs,
                          const varno_style& style);
// Applies change record k (0 to 7) of the bulk conversion to the frames of
// its side, header and footer frames included.
void ApplyStyleChangeRecord(std::string& doc, const StyleChangeRecord* records, int k, const fcmini_ctx& segs);

// Frame groups by type name.
bool is_problem_side_type(std::string_view type);  // mondai, text
bool is_answer_side_type(std::string_view type);   // kaito, kotae
bool is_problem_conversion_type(std::string_view type);
bool is_answer_conversion_type(std::string_view type);

// Walks the frame elements of a document: for each, its type and its
// content; a visitor that answers true changed the content, which is put
// back (and the start tag, which it may rewrite too). True when any changed.
using frame_visitor = std::function<bool(std::string& start_tag, std::string_view type, std::string& content)>;
bool for_each_frame(std::string& doc, const frame_visitor& visit);

// Calls f for each font declaration of a text (with any_named, every font
// tag with a name attribute), with its position in the text as it stood and
// its tag; f may rewrite the tag, which is then put back. True when any
// changed.
bool for_each_font_tag(std::string& text, const std::function<bool(std::size_t at, std::string& tag)>& f,
                       bool any_named = false);
