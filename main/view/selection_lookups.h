// The questions the editing commands, the keys, the format dialogs, copy and
// cut and the redraw ask of the composed page and of the selection (the
// anchor and the caret of the composition context): which top-level frame
// owns a segment, whether the selection runs across the cells of one table,
// which content segment follows another, whether the selected object shares
// its paragraph with an object placed apart from the text, which problems
// the selection covers; and two helpers of the work modes and the rebuild:
// whether the worksheet has problems placed, and the page settings of a
// style.
//
// Segment fields as the composer fills them: a nested layout hangs from its
// head's `anchor` (the head of a cell's, a box's or a character's nested
// content), a mark drawn over the text has `no_caret` 1, an object placed
// apart from the text flow has `line_obj_attr` 1 or more, and `para_no` is
// the edit engine's paragraph of the segment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/compose/segments.h"

struct mondai_array;
struct varno_style;
struct varno_page_style;

// `FindOwnerFrameSegment`: the top-level frame segment (a frame with a
// frame type) that owns segment n, through a table cell or a nested layout;
// 0 for n = 0, -1 for a negative n or when no frame segment lies before it.
int FindOwnerFrameSegment(const fcmini_ctx& segs, int n);

// `SelectionSpansTableCells`: 1 when the anchor and the caret lie in
// different cells of one table, else 0.
int SelectionSpansTableCells(const fcmini_ctx& segs);

// `GetSelectedObjectPlacement`, for the format dialogs of formulas and
// figures (kind asked for: 4 the table around the selection, anything else
// the caret's object): 1 when an object placed apart from the text shares
// the object's paragraph, 0 when none does (or the object is itself placed
// apart), -1 when there is no object or owning frame.
int GetSelectedObjectPlacement(const fcmini_ctx& segs, int kind);

// `NextContentSegment`: the next character, picture, formula or figure
// segment after n, following nested layouts and the character that
// continues the text behind a nested layout's end; -1 when none.
int NextContentSegment(const fcmini_ctx& segs, int n);

// `CollectCopyInfoList`: "%d:%d," per distinct problem id of the frames
// from the selection's first to its last owning frame (at most 8,000), with
// the number the lookup gives for it (entries of 0 left out).
std::string CollectCopyInfoList(const fcmini_ctx& segs, const std::function<int(int32_t)>& problem_number);

// `HasProblemsInWorksheet`: 1 when some problem entry with an id has a
// place in the built worksheet (print position 0 or more); 0 otherwise,
// also for an empty array. Problems only loaded by the search window have
// entries too, without a place.
int HasProblemsInWorksheet(const mondai_array& problems);

// `MakePageSettingsRecord`: the page settings of a print (paper, margins
// truncated to integers, page number, columns and column rule and gap)
// taken from a print style.
void MakePageSettingsRecord(const varno_style& style, varno_page_style& out);
