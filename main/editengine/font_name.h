// Font name, size and colour of a selection: the font combo boxes and the
// colour menu of the formatting toolbar change one attribute over the range
// (format_request 1 the Japanese font name, 2 the Latin font name, 3 the
// size, 4 the colour). The ordinary rewrite writes a new font tag at the
// range start, rewrites every font tag inside the range and writes behind
// it a tag that restores the format of the character that follows; after
// Select All every font tag of the selected problem, text, answer and
// explanation frames is rewritten in place instead.
//
// Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The ordinary rewrite over a marked document: 0 with the new document in
// out; -1 for a colour text over 11 characters or one that is no "r,g,b", or
// a font name that would break the markup.
int upd_FontName(std::string& out, std::string_view marked, std::size_t capacity, fcmini_edit_ctx& ctx,
                 const edit_env& env, std::string& msg);

// The Select All rewrite: 0 with the new document in out (the caret at the
// range end); -1 for a colour text of 12 characters or more.
int upd_FontName_all(fcmini_edit_ctx& ctx, std::string_view marked, std::string& out, std::size_t capacity,
                     const edit_env& env);

// The font-tag rewriters of a text (1 when a tag changed, else 0):
// every font tag with a name whose font is of the class (1 Japanese: in the
// Japanese faces, or unlisted with a character above U+007F; 0 Latin) gets
// the new name;
int ReplaceFontName(std::string& text, std::string_view new_name, const fcmini_ctx& segs, int japanese);
// every font tag with a name gets the attribute set (for "color", the white
// character of a filled ● or ■ enclosure keeps its colour);
int SetFontAttribute(std::string& text, std::string_view name, std::string_view value);
// every font declaration gets the size, an enclosure 1.4 times it.
int SetFontTagSizes(std::string& text, float size);

// The font tags at the very end of the text before the range go, unless the
// request is a font name of the other class than the range's first
// character. The result in dest (which may be the text).
void DropTrailingFontTags(std::string_view text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                          std::string& dest);
// The new font tag: name, size ("%.1fpt") and colour. 1.
int MakeFontTag(std::string_view name, std::string_view colour, std::string& dest, float size);
// The font tag of the character behind the range (none behind a paragraph
// end or without a selection end): 1, or 0 with dest emptied.
int MakeRestoringFontTag(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string& dest);
// A range that begins with an enclosed character gets its new font tag at
// 1.4 times the size, for the enclosure. 1.
int EnlargeFontTagForEnc(std::string_view range, std::string& tag);

// 1 when a colour text is at most 11 characters of digits and commas.
bool colour_text_ok(std::string_view colour);
