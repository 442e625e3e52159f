// The markup operations of splitting a marked document at its range and
// joining it again: the tags of a replaced range that must survive, the tags
// that split a paragraph, the structure of a range over paragraphs and
// frames, a marker given a paragraph to stand in beside a table, and the
// style runs closed and reopened at a split. Typing, deleting and pasting
// share them.
//
// Texts are UTF-8; positions are byte offsets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// A marked document cut at its range: the text before <rep-s />, the range
// up to the <rep-e /> behind it (empty without one) and the text behind the
// range (behind <rep-s /> without an end).
struct range_split {
    std::string before, range, after;
};
// False (the document untouched) without <rep-s />; else the pieces, the
// document released.
bool split_at_range(std::string& doc, range_split& out);

// The tags of a fragment without its text: a tag pair the fragment closes
// and reopens (an end tag of an element opened before it and the start tag
// that brings the nesting back) is dropped; mobj, figure, table, tgroup,
// colspec, tbody, row, entry, font, fscale and para tags are never kept.
std::string collect_open_tags(std::string_view fragment);

// The tags that split a paragraph of the element name (p or para) at the end
// of the text: the end tag and a copy of the last start tag of that name
// ("<p >" when a plain "<p>" follows it); a line feed when the text holds no
// such start tag.
std::string make_split_tags(std::string_view text, std::string_view name);

// The structure of a range over paragraph or frame ends that must survive
// its removal: the paragraph ends (the first, and later ones once a
// paragraph start was kept), the frame ends with a print break and a whole
// all-answers frame behind them, and of every frame the range enters its
// start tag, the start tag of its first paragraph and the problem-number and
// source runs (or the number mark written as fonts and a tab) that open it.
// 1 when a paragraph end or a frame end was found, else 0.
int keep_structure_tags(std::string_view range, std::string& out);

// The last paragraph start tag ("<p " or "<p>") that starts before the
// position.
std::size_t last_paragraph_start(std::string_view text, std::size_t before);

// 1 when the paragraph around <caret /> is open there: its last "<p " before
// the caret comes after the last "</p>" before it, and after the caret no
// "</p>" follows or a "<p " comes first.
int caret_paragraph_unclosed(std::string_view text);

// A marker standing directly before a table (or inside one before its
// column group) is given a paragraph to stand in: the first paragraph of the
// table, the end of the paragraph before the table, or a paragraph of its
// own (right-aligned in a print title frame).
void place_marker_at_table(std::string& doc, std::string_view marker);

// The end markers of a list of open style start markers, the last opened
// first (any underline closes with <ul-e />).
std::string close_trailing_styles(std::string_view open_markers);

// The style runs open at the caret in its paragraph and the font tag in
// force there, from the text before the caret.
struct caret_style_context {
    std::string open_markers;  // the start markers, in the style context's order
    std::string font_tag;      // the last font element of the paragraph, or empty
};
caret_style_context style_context_at_caret(std::string_view before);

// With the typing format's bold, italic, superscript or subscript on, every
// end marker directly followed by the start marker of its style goes, so
// that adjacent runs merge. 1 when it ran, else 0.
int merge_style_runs(std::string& doc, const fcmini_edit_ctx& ctx);

// Dissolves the border box that holds <rep-s />: its start tag, the start
// tag and end tag of a jidori run inside it and its end tag go, its content
// stays. 0, or -1 (unchanged) when no box start tag stands before the
// marker.
int unwrap_border_box(std::string& doc);
// A range that begins with a border box is re-marked to the rest of the
// box's content: the text before <rep-s />, <rep-s />, the text between
// <rep-e /> and the box's "</kakomi>", <rep-e />, the text behind it; the
// old range with the box's start tag goes.
void remark_box_content(std::string& doc);
