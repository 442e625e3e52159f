// `CBlockCheck`: the tests the insert and break commands share before they
// offer themselves: whether the selection lies inside an ordinary frame of a
// placed problem, whether it crosses table cells or lies in text nested in a
// box, and the width of a frame for sizing an inserted object; and the
// enabling rules of the text-file, image, table and formula-edit inserts
// built on them. Every test reads the composed segments and the selection of
// the composition context (and the current document's block index through
// the lookup); none changes anything.
//
// Segment kinds the tests read: 2 frame, 3 line, 4 character, 5 image,
// 6 box (a frame nested in running text), 8 table (its cells follow as 9),
// 9 cell, 10 nested block (its `object_index` names the segment that holds
// the nested text), 11 formula, 14 figure, 15 jidori run.
#pragma once

#include <cstdint>

#include "main/editengine/block_lookup.h"
#include "main/search/records/mondai.h"
#include "main/view/caret_model.h"

struct fcmini_ctx;

class CBlockCheck {
  public:
    // The composed worksheet with its selection, the current document's
    // block lookup (unset: the first frame segment of the block's id), the
    // problem array and the view's work mode (6 answer-sheet editing).
    CBlockCheck(const fcmini_ctx& segs, block_segment_fn lookup, const mondai_array* problems,
                int32_t work_mode);

    // `IsRangeFreeOfCells`: 1 when no table cell lies from first to last
    // (either order; nothing when they are equal or last is -1); with a
    // selection that ends on a table whose first cell lies before it while
    // the caret is in a cell, 0.
    int IsRangeFreeOfCells(int first, int last) const;
    // `IsInKind6Frame`: 1 when either end lies in text nested in a box.
    int IsInKind6Frame(int first, int last) const;
    // `RangeHasKind6Segment`: 1 when a box segment lies in first..last.
    int RangeHasKind6Segment(int first, int last) const;
    // `CheckCaretFrameForInsert`: 0 when the block under the selection start
    // takes new content (a shown frame of a problem; a print head or the
    // all-answers heading once a problem is placed, always in answer-sheet
    // editing), 1 when it refuses.
    int CheckCaretFrameForInsert() const;
    // `IsCaretInOrdinaryFrame`: 1 when that block has a frame type other than
    // none, the all-answers heading and the print head.
    int IsCaretInOrdinaryFrame() const;
    // `GetFrameWidth`: the width (1/100 pt) of the frame of that id at the
    // top level (not its copy inside a cell or nested text); 0 when none.
    int32_t GetFrameWidth(int32_t frame_id) const;

    // The first segment of the block under the selection start.
    fseg SelectionBlock() const;

  private:
    const fcmini_ctx& segs_;
    block_segment_fn lookup_;
    const mondai_array* problems_;
    int32_t work_mode_;
};

// The block's first segment: through the document's index, else the first
// frame segment of that frame id in the composed array.
fseg CaretBlockSegment(const fcmini_ctx& segs, const block_segment_fn& lookup, int32_t block_id);
// `CheckCaretFrameForInsert` without an object.
int CheckCaretFrameForInsert(const fcmini_ctx& segs, const block_segment_fn& lookup,
                             const mondai_array& problems, int32_t work_mode);
// `GetFrameWidth` without an object.
int32_t GetFrameWidth(const fcmini_ctx& segs, int32_t frame_id);

// What an update handler of the inserts makes of its command: enable,
// disable, or leave the state as it was (the caret's information could not
// be read).
enum class insert_state { disable, enable, unchanged };

// The view's state the insert rules read besides the segments.
struct insert_rule_view {
    int32_t select_all = 0;       // Select All is in force
    int32_t editing_enabled = 1;  // an editing work mode
};

// The enabling rules of 32871 テキスト and 32869 画像 (one rule), 32870 表 and
// the formula edit mode (32939, 33044, 33318), which the new figure (33080,
// 33319) shares.
insert_state InsertTextFileState(const CBlockCheck& check, const fcmini_ctx& segs, const insert_rule_view& view);
insert_state InsertTableState(const CBlockCheck& check, const fcmini_ctx& segs, const insert_rule_view& view);
insert_state FormulaEditState(const CBlockCheck& check, const fcmini_ctx& segs, const insert_rule_view& view);
