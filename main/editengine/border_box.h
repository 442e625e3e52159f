// Border boxes: the `kakomi` element draws lines (or only a margin) around a
// run of characters of one paragraph; its start tag names the line kind in
// `frame` ("thin", "double", "dotted", "dashed", "thick", "nothing") and,
// when any is non-zero, the four margins in millimetres in `margin` (top,
// right, bottom, left, "%.2f" each). A jidori run may stand directly inside,
// spreading the boxed characters to a width in character widths.
//
// The edit sets, changes or removes the box around the marked range: the old
// box and jidori tags of the range go, the new ones wrap it, every style run
// is closed before the box and reopened inside it (and the same at its end),
// and the last font of the range is repeated behind the box. A range that
// holds only one tag of a box or jidori pair, or that crosses a paragraph or
// cell end, is refused: wrapping it would leave unbalanced markup.
//
// Texts are UTF-8 (the search for the enclosing box answers in UTF-16, as
// the border dialog reads it).
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The line kinds a box start tag may name, and "none" (remove the box).
bool is_kakomi_frame_kind(std::string_view kind);

// Sets, changes or removes (kakomi_frame "none") the box around the marked
// range of the marked document: 0 with the new document (caret behind the
// box) in out; -1 when the marked text has <rep-s /> but no <rep-e />
// behind it (no message), or with "[M0238] …" for a range that cuts a box
// or jidori pair, crosses a paragraph or cell end, or names an unknown line
// kind. Out is written only on 0. A marked text without <rep-s /> comes
// back as it is.
int updKakomi(const fcmini_edit_ctx& ctx, std::string& marked, std::string& out, std::string& msg);

// The border dialog's Apply from the document's internal form: marks the
// selection, takes the tags of a box that encloses it out, and wraps the
// range again (so "none" removes that box).
int update_kakomi(const fcmini_edit_ctx& ctx, const edit_env& env, std::string_view internal, std::string& out,
                  std::string& msg);

// Keeps one kind of style run balanced around a range about to be wrapped
// in a new element: a run open at the range start is closed in the head
// (or its empty start dropped) and reopened at the range start; one open at
// the range end is closed there and reopened in the tail (or the tail's end
// marker dropped when only tags precede it). start_prefix is the start
// marker's text up to its attributes ("<bold-s ", "<ul-s "), end_mark the
// whole end marker. 0.
int splitTag(std::string& head, std::string& range, std::string& tail, std::string_view start_prefix,
             std::string_view end_mark, std::string& msg);

// The five style pairs in the order the box and jidori edits balance them.
int split_style_tags(std::string& head, std::string& range, std::string& tail, std::string& msg);

// The box around the selection of a marked document: 1 with out_box the box
// element and out_doc the document with that box's kakomi tags and its first
// jidori pair taken out (the markers stay); 0 with out_doc the document as
// it is and out_box unchanged.
int FindEnclosingBorderBox(std::u16string& out_doc, std::string_view marked, std::u16string& out_box);

// The tag that begins with the prefix at or after the start index, through
// its first ">", or empty.
std::u16string FindTagFrom(int start, std::u16string_view text, std::u16string_view prefix);

// True when the range cuts a pair of the element (one of its tags inside,
// the other outside) or crosses a paragraph or table cell end.
bool range_cuts_markup(std::string_view range, std::string_view open, std::string_view close);
bool range_crosses_paragraph(std::string_view range);

// Marks the frame of the head as changed: update-flg="1" in front of its
// space-before (else space-after, else behind "<frame "), set in place when
// the tag has the attribute, nothing when it is already 1.
void flag_head_frame(std::string& head);

// The copy of the last named font declaration of a text, empty when none.
std::string last_named_font(std::string_view text);
