// Deleting a range whose two ends lie in different frames, on the marked
// document (<rep-s /> at the start, <rep-e /> at the end), as UTF-16 text.
// Frames are never merged: the frame where the range starts is cut there
// and closed, with the caret at its end; a frame wholly inside the range
// stays as an empty frame (its start tag, its first paragraph start tag, a
// problem frame's number and source runs); the frame where the range ends
// keeps its head, its runs and its text after the range, with the style runs
// open at the range's end (in that frame) opened again. Frames whose text changed
// carry update-flg="1", once. All-answers frames inside the range stay
// whole behind a page break. The removed text becomes a fragment for the
// clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/compose/segments.h"
#include "main/document/records/view_state.h"

// The modes: delete or cut (frames marked as changed), copy (no marks; the
// result is not stored).
enum : int { RANGE_DELETE = 2, RANGE_COPY = 3 };

// The Delete handler's break flags, read here and cleared at the end: the
// range starts at the end of a frame behind a column or page break, and
// the range's end frame follows directly with a problem number.
struct range_break_flags {
    int32_t breakAtRangeStart = 0;
    int32_t breakJoinsFrames = 0;
};

// The document without the range. copy_fragment (UTF-8) receives the removed
// text unless the markers are missing (then the result is the text without
// its range markers and nothing else changes).
std::u16string DeleteMarkedRangeText(std::u16string_view marked, int mode, const run_flags& runs,
                                     range_break_flags& breaks, std::string& copy_fragment);

// A range across frames made ready on the marked document (UTF-8): its end
// moved out of the start of a table body and behind a border box it stops
// at the start of, the boxes and jidori runs an end cuts into split there,
// an enclosed character an end cuts into taken whole. 0, or -1 (the text
// unchanged) when an end lies inside a table, where the range cannot be cut.
int PrepareRangeAcrossFrames(std::string& marked, const fcmini_ctx* segs);
// DeleteMarkedRangeText over the prepared marked document (UTF-8): the new
// document without its range markers and without the runs and boxes the
// range emptied.
std::string CutRangeAcrossFrames(std::string_view marked, int mode, const run_flags& runs,
                                 range_break_flags& breaks, std::string& copy_fragment);

// The pieces of the start frame's part inside the range: the text after its
// first paragraph start tag's runs with the rest of the range (rest), what
// stood before its first paragraph (head), the paragraph tag with the kept
// source run, or the runs found before the paragraph (runs). 1 when the
// head holds a table but no paragraph end (the range starts in front of the
// frame's first paragraph) and runs are kept, else 0.
int SplitFirstFrameHead(std::u16string_view sel, std::u16string& rest, std::u16string& head, std::u16string& runs);
// A frame head that begins with a table: the frame start tag with the
// first paragraph start tag (h1) and the table's opening between them (h2).
// 1 when h2 holds "<table ", else 0.
int SplitHeadAtTable(std::u16string_view fhead, std::u16string& h1, std::u16string& h2);
// The end tags of the style runs started in the text, each once, in the
// order first met.
std::u16string BuildRunClosers(std::u16string_view text);
// A column or page break between two paragraphs of a fragment goes with the
// paragraph end before it and the paragraph start after it.
void JoinFragmentAtBreaks(std::u16string& text);
// Puts update-flg="1" in front of the first space-before attribute of the
// text, unless the text already carries the flag.
void MarkFrameChanged(std::u16string& text);
