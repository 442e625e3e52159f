// The typing format: which font tag and which style markers a typed text
// needs so that it shows in the toolbar's typing format while the text after
// it keeps its own, and the joining of the typed text to a style run it
// continues. The font of the worksheet markup is an empty font element that
// holds for the text behind it; the styles are runs between empty start and
// end markers.
//
// The caret is the context's start position; the characters around it are
// read from the composed segments (segment_fields.h).
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The styles the typing format can share with the characters around the
// caret.
struct shared_styles {
    bool bold = false, italic = false, superscript = false, subscript = false;
    bool any() const { return bold || italic || superscript || subscript; }
};

// Gives the typed text (in place) its style markers, joins it to a run of
// the character before the caret (rewriting before), and puts the font tags
// it needs around it. last_font_name is the name of the last font tag before
// the caret (empty when none); without restore_after the text behind the
// caret already restores its font and gets no tag. 0, or -76 when a colour
// text is longer than 11 characters.
int wrap_typing_format(std::string& before, std::string& text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                       std::string_view last_font_name, bool restore_after = true);
// The style markers only (per line of a text of several lines): for each
// toggle that is on, none when the run is open at the insertion point, the
// run's end moved behind the text when the character before the caret ends
// a run of the style (with join), else the text wrapped in the run.
void style_typed_text(std::string& before, std::string& text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                      bool join);

// The prefix (the typing format's font tag, when the character before the
// caret has another format) and the suffix (the restoring font tag of the
// text after the caret, when a character follows). 1.
int font_tags_around(std::string_view text, std::string& prefix, std::string& suffix,
                     std::string_view last_font_name, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs);
// 0 when the character before segment index i has the typing format of the
// text, else 1.
int needs_font_tag(std::string_view text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, int i);
// 1 when the first segment at or after i that is no line or frame is a
// character other than the paragraph mark.
int char_follows(const fcmini_ctx& segs, int i);
// Wraps the text in the markers of the toggles that the characters on both
// sides of the caret do not both carry (bold innermost, then italic,
// superscript, subscript). 0.
int add_style_markers(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string& text);
// Wraps the text in the underline of format_value when the toggle is on and
// the text before the caret leaves no underline open. 0.
int add_underline(const fcmini_edit_ctx& ctx, std::string& text, std::string_view before);
// The styles of the toggles that the character before the caret carries
// (prev) and that both neighbours carry (both). 1 when prev shares any.
int neighbour_styles(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, shared_styles& prev, shared_styles& both);
// For each style shared with the character before the caret: its last end
// marker before the caret and its start marker in the typed text go, so
// that the run continues through the text. 1.
int join_style_runs(std::string& text, std::string& before, const shared_styles& shared);
// Fills the empty typing format fields from the character at the caret and
// puts a font tag in front of the text: mode 1 the typing format's, mode 2
// the character's own.
void fill_typing_format(std::string& text, fcmini_edit_ctx& ctx, const fcmini_ctx& segs, int mode);

// The typed text's class by its first byte: a byte of 0x80 or more leads a
// Japanese character.
bool typed_text_is_japanese(std::string_view text);
