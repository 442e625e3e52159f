// Questions the edit bodies and the view's commands ask of the composed page:
// which segment holds a character named by frame id and moji-id, whether
// the caret or the selection touches an object (a jidori run, the one kind
// of object whose characters link to it), in which frame an object sits and
// whether a character lies in a table cell. They read the composed segments
// of the context (segment_fields.h names what they read) and never change
// them; indexes outside the composed array answer "none".
//
// An object position is a jidori run's segment (kind 15), a character of the
// run (one with an object link), or the paragraph-end mark at index 2 or
// above directly behind such a character.
#pragma once

#include <cstdint>

#include "main/compose/segments.h"

// The index of the segment of that frame id and moji-id (a moji-id names
// one segment of its frame; the segments at the context's caret and anchor
// records are looked at first); with side 2
// the index after it, unless it is the last segment. 0 when none matches, an
// argument is not positive or the array is empty.
int FindSegmentByCharId(const fcmini_ctx& ctx, int32_t frame, int32_t moji, int side);
// The first segment of the character (0 when none); with side 1 and a
// moji-id of 2 or more, the segment of the character before it in the frame
// (the character itself when there is none).
int FindSegmentBeforeChar(int32_t frame, const fcmini_ctx& ctx, int32_t moji, int side);

// 1 a jidori run's segment, 2 a character of one, 3 the paragraph-end mark
// behind such a character; -1 otherwise.
int GetSegmentObjectKind(const fcmini_ctx& ctx, int index);
// Whether a caret at the segment and side stands at an object: a character
// of a run unless it is the run's first (side 1) or last (side 2)
// character, the mark behind a run at side 1; 0 for a negative side.
int IsCaretAtObject(const fcmini_ctx& ctx, int index, int side);
// Whether the caret (without a selection) or the selection of the context's
// records touches an object.
int CaretTouchesObject(const fcmini_ctx& ctx);
// The object's segment of an object position (walking back from a character
// or mark to the run's first linked character, not past a line); -1.
int FindObjectSegment(const fcmini_ctx& ctx, int index);
// What holds the object at an object position: 9 with the cell's index (the
// object's frame is a table cell's), the linked segment's kind with the
// nested frame's index (a nested block), 2 with the frame's index (a
// worksheet frame); 0 when none.
int GetObjectFrameKind(const fcmini_ctx& ctx, int index, int& out);
// The block frame (frame type above 0) that holds the object; -1.
int FindObjectOwnerFrame(const fcmini_ctx& ctx, int index, int& out);
// 1 when an object stands inside the selection between the two ends.
int SelectionHasObject(const fcmini_ctx& ctx, int a_index, int a_side, int b_index, int b_side);
// 1 when positions p and q enclose exactly one object that stands in a
// nested frame naming a border box.
int IsObjectSelectionRange(const fcmini_ctx& ctx, int p, int q);
// 1 with the cell's index when the segment (a character or object) lies in
// a table cell's frame, also through nested blocks; else 0.
int IsInTableCell(const fcmini_ctx& ctx, int index, int& cell);
