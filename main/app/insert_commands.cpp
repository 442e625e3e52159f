#include "main/app/insert_commands.h"

#include "main/compose/caret_stops.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

bool SelectionIsSingleSegment(const fcmini_ctx& segs) {
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    return r.first_index >= 0 && r.first_index == r.last_index;
}

bool OpenInFigureEditorEnabled(const fcmini_ctx& segs, int hit_object) {
    if (segs.seg_count <= 0) return false;
    const int caret = segs.caret_rec.seg;
    const bool selection = caret_has_selection(segs);
    if (selection && caret > 0 && caret < segs.seg_count) {
        const int box = find_enclosing_cell(caret, segs);
        if (box > 0 && box < segs.seg_count && segs.segs[std::size_t(box)].kind == FSEG_BOX) {
            const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
            CaretInfo info;
            CaretContextFlags flags;
            if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return false;
            if (r.last_index - r.first_index == 1 && info.kind == FSEG_FIGURE) return true;
        }
    }
    if (selection && !SelectionIsSingleSegment(segs)) return false;
    if (hit_object < 0 || hit_object >= segs.seg_count) return false;
    caret_pos probe = segs.caret_rec;
    probe.seg = hit_object;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, probe, segs.anchor_rec, info, flags) < 0) return false;
    return info.kind == FSEG_FIGURE;
}
