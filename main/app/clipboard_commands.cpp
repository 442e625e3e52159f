#include "main/app/clipboard_commands.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/commands/block_clipboard_decode.h"
#include "main/commands/clipboard_block.h"
#include "main/commands/command_selection.h"
#include "main/commands/copy_cut.h"
#include "main/commands/paste.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/segment_lookups.h"

namespace {

const fseg* seg_at(const fcmini_ctx& segs, int i) {
    return i >= 0 && i < segs.seg_count ? &segs.segs[size_t(i)] : nullptr;
}

// The nearest frame segment at or before n, above index 0; -1.
int frame_before(const fcmini_ctx& segs, int n) {
    for (int i = std::min(n, segs.seg_count - 1); i > 0; --i)
        if (segs.segs[size_t(i)].kind == FSEG_FRAME) return i;
    return -1;
}

// The first frame segment with a frame type at or before n.
int typed_frame_before(const fcmini_ctx& segs, int n) {
    for (int i = std::min(n, segs.seg_count - 1); i > 0; --i)
        if (segs.segs[size_t(i)].kind == FSEG_FRAME && segs.segs[size_t(i)].frame.frame_type > 0) return i;
    return -1;
}

// The segment the selection starts at: the anchor's with a selection, else
// the caret's.
int selection_start_segment(const fcmini_ctx& segs) {
    return HasSelection(segs) ? segs.anchor_rec.seg : segs.caret_rec.seg;
}

int32_t start_block(const fcmini_ctx& segs) {
    const fseg* s = seg_at(segs, selection_start_segment(segs));
    return s ? s->owner_frame : 0;
}

}  // namespace

int FindOwnerFrameSegment(const fcmini_ctx& segs, int n) {
    if (n == 0) return 0;
    if (n < 0) return -1;
    const int f = frame_before(segs, n);
    if (f < 0) return -1;
    if (segs.segs[size_t(f)].frame.frame_type != 0) return f;
    const fseg& before = segs.segs[size_t(f - 1)];
    if (before.kind == FSEG_NEST && before.anchor > 0) {
        for (int m = std::min(before.anchor, segs.seg_count - 1); m > 0; --m) {
            const fseg& s = segs.segs[size_t(m)];
            if (s.kind != FSEG_FRAME) continue;
            if (s.frame.frame_type > 0) return m;
            const fseg& cell = segs.segs[size_t(m - 1)];
            if (cell.kind == FSEG_CELL) {
                const int t = typed_frame_before(segs, cell.cell.table_index);
                if (t > 0) return t;
            }
        }
        return f;
    }
    if (before.kind == FSEG_CELL && before.cell.table_index > 0) {
        const int t = typed_frame_before(segs, before.cell.table_index);
        return t > 0 ? t : f;
    }
    return f;
}

int SelectionSpansTableCells(const fcmini_ctx& segs) {
    int frames[2], tables[2];
    const int ends[2] = {segs.anchor_rec.seg, segs.caret_rec.seg};
    for (int k = 0; k < 2; ++k) {
        if (ends[k] <= 0) return 0;
        frames[k] = frame_before(segs, ends[k]);
        if (frames[k] <= 0 || segs.segs[size_t(frames[k] - 1)].kind != FSEG_CELL) return 0;
        tables[k] = segs.segs[size_t(frames[k] - 1)].cell.table_index;
    }
    return tables[0] == tables[1] && frames[0] != frames[1] ? 1 : 0;
}

std::string CollectCopyInfoList(const fcmini_ctx& segs, const std::function<int(int32_t)>& problem_number) {
    const int lo = std::min(segs.anchor_rec.seg, segs.caret_rec.seg);
    const int hi = std::max(segs.anchor_rec.seg, segs.caret_rec.seg);
    const int a = FindOwnerFrameSegment(segs, lo), c = FindOwnerFrameSegment(segs, hi);
    std::vector<int32_t> ids;
    if (a < 0 || c < a) return {};
    for (int i = a; i <= c && i < segs.seg_count && ids.size() < 8000; ++i) {
        const fseg& s = segs.segs[size_t(i)];
        if (s.kind != FSEG_FRAME || s.frame.mondai_id == 0) continue;
        if (std::find(ids.begin(), ids.end(), s.frame.mondai_id) == ids.end())
            ids.push_back(s.frame.mondai_id);
    }
    std::string out;
    for (int32_t id : ids) {
        const int value = problem_number ? problem_number(id) : 0;
        if (value == 0) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d:%d,", int(id), value);
        out += buf;
    }
    return out;
}

fseg CaretBlockSegment(const fcmini_ctx& segs, const block_segment_fn& lookup, int32_t block_id) {
    if (lookup) return lookup(block_id);
    for (int i = 0; i < segs.seg_count; ++i) {
        const fseg& s = segs.segs[size_t(i)];
        if (s.kind == FSEG_FRAME && s.owner_frame == block_id) return s;
    }
    return empty_block_segment();
}

int CheckCaretFrameForInsert(const fcmini_ctx& segs, const block_segment_fn& lookup,
                             const mondai_array& problems, int32_t work_mode) {
    const fseg block = CaretBlockSegment(segs, lookup, start_block(segs));
    const int32_t type = block.frame.frame_type;
    if (type > 0 && block.frame.mondai_id > 0 && block.frame.hidden == 0) return 0;
    if (type == FRAME_PTHEADER || type == FRAME_ZENKAITO) {
        std::vector<bool> placed(size_t(std::max<int32_t>(problems.count, 0)), false);
        int count = 0;
        for (const Mondai& m : problems.entries) {
            const int32_t p = m.print_position;
            if (p >= 0 && p < problems.count && !placed[size_t(p)]) {
                placed[size_t(p)] = true;
                ++count;
            }
        }
        return count > 0 || work_mode == WORK_MODE_ANSWER_SHEET ? 0 : 1;
    }
    return 1;
}

int CanEditAtSelection(const fcmini_ctx& segs, const block_segment_fn& lookup) {
    const fseg block = CaretBlockSegment(segs, lookup, start_block(segs));
    return block.frame.frame_type > 0 && block.frame.mondai_id > 0 && block.frame.hidden == 0 ? 0 : 1;
}

int CanSearchSimilar() {
    return 0;
}

bool OnUpdateEditCopy(const edit_command_inputs& in) {
    if (!in.segs) return false;
    const fcmini_ctx& segs = *in.segs;
    if (HasSelection(segs)) return true;
    if (segs.caret_rec.seg > 0 && IsCaretAtObject(segs, segs.caret_rec.seg, segs.caret_rec.side))
        return false;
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
    if (r.own_block && ReadClipboardBlock(*r.own_block, block) == 1) {
        std::string msg;
        if (UnscrambleBlockText(block.scrambled.substr(0, kClipboardTextCapacity - 1), text, msg) != 0)
            return 0;
    } else if (r.text) {
        text = *r.text;
    }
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
        if (CanPasteBlock(block.frame.frame_type, *in.clipboard) == 1) text = false;
    }
    if (!text || !in.has_document) return false;
    return ClipboardHoldsFrames(*in.clipboard) != 1;
}

int OnEditCopy(clipboard_command_env& env, const edit_command_hooks& hooks) {
    if (!env.segs) return 0;
    if (SelectionSpansTableCells(*env.segs)) return hooks.table_cells ? hooks.table_cells(2) : 0;
    const int r = Copy(env);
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

int OnEditPaste(clipboard_command_env& env, const edit_command_hooks& hooks) {
    const int r = Paste(env);
    if (r == 1 && hooks.redraw) hooks.redraw();
    return r;
}
