/*
 * Decides whether Copy, Cut and Paste are enabled and wraps the bodies that carry them out. The
 * update handlers read the selection, the object last hit and the clipboard, and leave at the
 * first ground that settles the answer. The handlers pass a copy or cut across table cells to the
 * table hook; otherwise they run the body and let its result decide whether the redraw and
 * copy-info hooks follow.
 */
#include "main/app/clipboard_commands.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/commands/core/block_clipboard_decode.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/command_selection.h"
#include "main/commands/copy_cut.h"
#include "main/commands/paste.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/segment_lookups.h"

namespace {

// Null for an index outside the segments, so a hit object of -1 simply counts as no hit; callers
// test the pointer.
const fseg* seg_at(const fcmini_ctx& segs, int i) {
    return i >= 0 && i < segs.seg_count ? &segs.segs[size_t(i)] : nullptr;
}

// The segment the selection starts at: the anchor's with a selection, else
// the caret's.
int selection_start_segment(const fcmini_ctx& segs) {
    return HasSelection(segs) ? segs.anchor_rec.seg : segs.caret_rec.seg;
}

// Block 0 stands for a start that lies on no segment.
int32_t start_block(const fcmini_ctx& segs) {
    const fseg* s = seg_at(segs, selection_start_segment(segs));
    return s ? s->owner_frame : 0;
}

}  // namespace

bool OnUpdateEditCopy(const edit_command_inputs& in) {
    if (!in.segs) return false;
    const fcmini_ctx& segs = *in.segs;
    if (HasSelection(segs)) return true;
    if (segs.caret_rec.seg > 0 && IsCaretAtObject(segs, segs.caret_rec.seg, segs.caret_rec.side))
        return false;
    // With a bare caret the last object hit decides: a character, box or table refuses, while a
    // formula or no hit at all leaves the command enabled.
    if (const fseg* hit = seg_at(segs, in.hit_object)) {
        const int32_t kind = fseg_base_kind(hit->kind);
        if (kind == FSEG_CHAR || kind == FSEG_BOX || kind == FSEG_TABLE) return false;
    }
    return true;
}

int ClipboardHoldsFrames(const Clipboard& clipboard) {
    const clipboard_read r = clipboard.read();
    text_clipboard_block block;
    std::string text;
    // The program's own block goes before plain text. One that cannot be read falls back to the
    // text, but one that is read and fails to unscramble gives 0 at once.
    if (r.own_block && ReadClipboardBlock(*r.own_block, block) == 1) {
        std::string msg;
        if (UnscrambleBlockText(block.scrambled.substr(0, kClipboardTextCapacity - 1), text, msg) != 0)
            return 0;
    } else if (r.text) {
        text = *r.text;
    }
    // An empty clipboard leaves the text empty, which also gives 0.
    return text.find("<frame") != std::string::npos ? 1 : 0;
}

bool OnUpdateEditPaste(const edit_command_inputs& in) {
    if (!in.segs || !in.problems) return false;
    const fcmini_ctx& segs = *in.segs;
    if (CheckCaretFrameForInsert(segs, in.block_segment, *in.problems, in.work_mode) == 1) return false;
    if (in.select_all == 1) return false;
    if (HasSelection(segs)) {
        const fseg* a = seg_at(segs, segs.anchor_rec.seg);
        const fseg* c = seg_at(segs, segs.caret_rec.seg);
        // Both ends must lie in the same frame, as a text paste replaces the selection within one
        // block.
        if (a && c && a->owner_frame != c->owner_frame) return false;
    }
    if (SelectionSpansTableCells(segs)) return false;
    if (segs.caret_rec.seg >= 1 && IsCaretAtObject(segs, segs.caret_rec.seg, segs.caret_rec.side))
        return false;
    if (const fseg* box = seg_at(segs, find_enclosing_cell(segs.caret_rec.seg, segs)))
        if (box->kind == FSEG_BOX && segs.caret_rec.seg > 0) return false;
    if (SelectionHasFlaggedRun(segs)) return false;
    if (!in.clipboard) return false;
    const clipboard_read r = in.clipboard->read();
    bool text = r.readable && (r.text || r.own_block);
    if (text) {
        const fseg block = CaretBlockSegment(segs, in.block_segment, start_block(segs));
        // A block that can be pasted whole at this frame belongs to the block paste, so the text
        // paste gives way to it.
        if (CanPasteBlock(block.frame.frame_type, *in.clipboard) == 1) text = false;
    }
    if (!text || !in.has_document) return false;
    // Frame markup can also arrive as plain text, so the content is searched as the last test.
    return ClipboardHoldsFrames(*in.clipboard) != 1;
}

int OnEditCopy(clipboard_command_env& env, const edit_command_hooks& hooks) {
    if (!env.segs) return 0;
    if (SelectionSpansTableCells(*env.segs)) return hooks.table_cells ? hooks.table_cells(2) : 0;
    const int r = Copy(env);
    // Any nonzero result of the copy writes the list, whereas the cut and the paste act only on
    // exactly 1.
    if (r != 0 && hooks.write_copy_info)
        hooks.write_copy_info(CollectCopyInfoList(*env.segs, hooks.problem_number));
    return r;
}

int OnEditCut(clipboard_command_env& env, const edit_command_hooks& hooks) {
    if (!env.segs) return 0;
    if (SelectionSpansTableCells(*env.segs)) return hooks.table_cells ? hooks.table_cells(1) : 0;
    // The list is of the selection before the cut removes it.
    const std::string list = CollectCopyInfoList(*env.segs, hooks.problem_number);
    const int r = Cut(env);
    if (r == 1) {
        if (hooks.redraw) hooks.redraw();
        if (hooks.write_copy_info) hooks.write_copy_info(list);
    }
    return r;
}

// There is no table-cell branch here: OnUpdateEditPaste already refuses such a selection. A paste
// writes no copy info.
int OnEditPaste(clipboard_command_env& env, const edit_command_hooks& hooks) {
    const int r = Paste(env);
    if (r == 1 && hooks.redraw) hooks.redraw();
    return r;
}
