// The inline style context of a marked text. Character styles are runs
// between empty start and end markers (<bold-s /> … <bold-e />, italic,
// underline with or without a frame kind, superscript, subscript), and the
// font is an empty font element that holds for the text behind it. An edit
// that cuts the document must know which runs are open at the cut and, after
// inserting, close and reopen them so that every run stays balanced.
//
// All texts are UTF-8; positions are byte offsets, npos for none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The first occurrence of a or of b, whichever comes first.
std::size_t FindFirstOfTwo(std::string_view text, std::string_view a, std::string_view b);
// The start of the last occurrence of either prefix.
std::size_t FindLastStyleMarker(std::string_view text, std::string_view start_prefix,
                                std::string_view end_prefix);
// The tag at FindLastStyleMarker, from its "<" through the next ">" (to the
// text's end when that lies beyond it); empty when there is none.
std::string GetLastStyleMarkerTag(std::string_view text, std::string_view start_prefix,
                                  std::string_view end_prefix);

// Writes each style run marker (the start and end markers of bold, italic,
// underline, superscript and subscript) of text[from, to) in the one form
// the engine writes and reads, with a blank before its "/>" ("<ul-e/>" and
// "<ul-s frame="thin"/>", as worksheets of earlier versions hold them,
// become "<ul-e />" and "<ul-s frame="thin" />"). Returns the number
// rewritten.
int NormaliseStyleMarkers(std::string& text, std::size_t from = 0, std::size_t to = std::string::npos);

// The style context at the end of a text: the start markers of the runs open
// there, in the order subscript, superscript, underline, italic, bold,
// followed by the last "<font name=" element, all counted behind the last
// frame start, table end or table cell start.
std::string CollectOpenStyleTagsUtf8(std::string_view text);
std::u16string CollectOpenStyleTags(std::u16string_view text);

// One style pair carried across an insertion between before and tail: a run
// open at the insertion point is closed in front of it and reopened behind
// it, a run the tail leaves open is closed at its end. Before and tail are
// rewritten in place (each only when its new text is not empty).
void CarryStyleRun(std::string_view context, std::string& before, std::string& tail, std::string_view start,
                   std::string_view end);
// The five rounds: bold, italic, the context's underline (one of the frame
// kinds, else "<ul-s />" with other_underline, else none), superscript,
// subscript.
void CarryStyleRuns(std::string_view context, std::string& before, std::string& tail, bool other_underline);
// Every style pair (bold, italic, the context's underline kind, superscript,
// subscript), then the font in force in front of both texts when either
// selection end lies in a table cell or before holds no whole paragraph.
// <caret /> is removed from both.
void CarryStyleRunsAcrossInsertion(std::string_view context, const fcmini_edit_ctx& ectx, const fcmini_ctx& segs,
                                   std::string& before, std::string& tail);
// Puts the font tag in force in front of the text (the context's last font
// element, with a black colour when it names none, or one made of the edit
// context's caret font name and size; none when neither names a font) and
// removes <caret /> from it.
void PrefixFontTag(std::string_view context, std::string& text, const fcmini_edit_ctx& ectx);

// The font tag of the character behind the insertion point of the context's
// caret and anchor records: 1 and the tag, or 0 with out untouched.
int GetCaretFontTag(const fcmini_ctx& segs, std::string& out);
// The font tag of a composed character (not a paragraph mark):
// <font name="…" size="10.5pt" color="r,g,b" />. 1, or 0 with out untouched.
int BuildFontTagOfSegment(const fcmini_ctx& segs, int index, std::string& out);
// "%d,%d,%d" of a character segment's colour: 1, or 0 with out emptied.
int GetSegmentColorText(int index, const fcmini_ctx& segs, std::string& out);
// The face name of a character segment's font and whether its character is
// set with the Japanese font: 1, or 0 with the name emptied.
int GetSegmentFontName(int index, const fcmini_ctx& segs, std::string& name, int& japanese);

// The font tag of a name, a size in points and a colour text.
std::string format_font_tag(std::string_view name, float size, std::string_view colour);

// The style markers a removed range leaves for the text behind it, so that
// every run stays balanced across the seam: `closed` holds the end marker of
// each run open behind `before` that the range closes, `opened` the start
// marker (as the range wrote it) of each run the range opens and leaves
// open.
struct style_seam_markers {
    std::string closed, opened;
};
style_seam_markers style_seam(std::string_view before, std::string_view range);
// The style context of the seam where a range is replaced: the start markers
// of the runs open both behind `before` and behind the range, then the font
// element in force behind the range.
std::string seam_context(std::string_view before, std::string_view range);
