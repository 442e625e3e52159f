// Marker normalisation: the passes that move <rep-s /> and <rep-e /> of a
// freshly marked document out of the composed units an edit must not split
// (an enclosed character, a jidori run, a table, a problem-number run, a
// source run) and flag the frames the range touches, with the small string
// and selection helpers that the passes and the edit bodies share.
//
// All of it works on the UTF-8 marked document in place; positions are byte
// offsets. A pass that finds nothing to do leaves the text as it was, and a
// marker moves only when its target was found.
//
// Units, found by exact text:
//   enclosed character  a "<font " tag, one of ○ □ ● ■, "<enc>" … "</enc>"
//   jidori run          "<jidori " … "</jidori>"
//   table               "<table " … "</table>"
//   number run          "<number-s " … "<number-e />"
//   source run          "<source-s />" … "<source-e />"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The segment indexes of the context's start and end positions
// (FindSegmentByCharId of frame, moji-id and side), found once per edit.
struct marked_positions {
    int start = 0, end = 0;
};
marked_positions find_marked_positions(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs);

// The six passes in their order: enclosed characters and tables only with a
// context and segments; jidori runs, number runs, source runs and the
// edited-frame flags always.
void normalise_markers(const fcmini_edit_ctx* ctx, const fcmini_ctx* segs, std::string& doc);

// Pass 1: a range end inside an enclosed character moves to its outside.
void normalise_enc_markers(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, const marked_positions& at,
                           std::string& doc);
// Pass 2: a reversed pair is swapped, then each marker inside a jidori run
// moves out of it, unless the page selection lies within one run.
void normalise_jidori_markers(const fcmini_ctx* segs, std::string& doc);
// Pass 3: a marker inside a table whose box the selection starts or ends at
// moves to the table's outside (only while the page has a selection).
void normalise_table_markers(const fcmini_ctx& segs, const marked_positions& at, std::string& doc);
// Pass 4: with both markers present, each marker inside a number run moves
// out of it, so that the range covers the run whole.
void normalise_number_markers(std::string& doc);
// Pass 5: a source run is never partly inside a range.
void normalise_source_markers(std::string& doc, const marked_positions& at);
// Pass 6: the frames from the start marker's frame to the end marker's carry
// edit-flg="1" (set once).
void flag_edited_frames(std::string& doc);

// The positions of both markers: 3 both found, 2 only the end, 1 only the
// start, 0 neither (a missing one is npos).
int find_marker_pair(std::string_view doc, std::string_view start, std::string_view end, std::size_t& s,
                     std::size_t& e);
// The page selection of the composed records (anchor and caret), ordered,
// index + 1 for an end behind its segment: 1, or 0 (both -1) when the
// records are unset or equal, an index or side is below 1, or the two
// positions are one.
int selection_segment_range(const fcmini_ctx& segs, int& first, int& last);
// 1 when the page selection ends behind a table: going back from its later
// end a table box comes before any segment with content.
int selection_ends_in_table(const fcmini_ctx& segs);

// Whether the marker stands after the last unit start before it and before
// the first unit end after that start.
int is_marker_inside(std::string_view doc, std::string_view unit_start, std::string_view unit_end,
                     std::string_view marker);
// Moves the marker to the last unit start before it, or to directly behind
// the first unit end at or after it; no change when there is none.
void move_marker_before(std::string& doc, std::string_view unit_start, std::string_view marker);
void move_marker_after(std::string& doc, std::string_view unit_end, std::string_view marker);

// The tag text without its first seq attribute (the blank before it
// included): 0, or -1 with out untouched when there is none.
int remove_seq_attribute(std::string& out, std::string_view tag);

// Removes the formula position markers (<cpos … />) of the caret's
// paragraph: mode 1 from the end of a text before the caret, mode 0 from the
// start of a text behind it. "<pend />" is dropped from the result.
void DropCposMarkersNearCaret(std::string& dest, std::string_view source, int mode);

// The text with its last frame start tag flagged as changed: update-flg="1"
// put in front of its space-before attribute, or set in place when the tag
// has the attribute; a tag without space-before stays as it is.
void MarkLastFrameUpdated(std::string_view text, std::string& dest);
// The same in place.
void mark_last_frame_updated(std::string& text);
// The same for every frame start tag of a text.
void flag_frames_updated(std::string& text);
// The same for the frame start tag at that position.
void flag_frame_updated(std::string& text, std::size_t tag_at);
