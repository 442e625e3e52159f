#include "main/view/selection_lookups.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/compose/caret_stops.h"
#include "main/document/print_table.h"
#include "main/search/records/mondai.h"
#include "main/view/caret_model.h"

namespace {

// The segments the lookups walk: the count of the last composition, but no
// more than the array holds (before the first composition, or while a
// recomposition has the array aside, the count can stand above it).
int seg_end(const fcmini_ctx& segs) {
    return caret_seg_count(segs);
}

const fseg* seg_at(const fcmini_ctx& segs, int i) {
    return i >= 0 && i < seg_end(segs) ? &segs.segs[std::size_t(i)] : nullptr;
}

// The nearest frame segment at or before n, above index 0; -1.
int frame_before(const fcmini_ctx& segs, int n) {
    for (int i = std::min(n, seg_end(segs) - 1); i > 0; --i)
        if (segs.segs[size_t(i)].kind == FSEG_FRAME) return i;
    return -1;
}

// The first frame segment with a frame type at or before n.
int typed_frame_before(const fcmini_ctx& segs, int n) {
    for (int i = std::min(n, seg_end(segs) - 1); i > 0; --i)
        if (segs.segs[size_t(i)].kind == FSEG_FRAME && segs.segs[size_t(i)].frame.frame_type > 0) return i;
    return -1;
}

// The nearest table cell at or before n, above index 0; -1.
int cell_before(const fcmini_ctx& segs, int n) {
    for (int i = std::min(n, seg_end(segs) - 1); i > 0; --i)
        if (segs.segs[size_t(i)].kind == FSEG_CELL) return i;
    return -1;
}

bool placed_apart(const fseg& s) {
    return s.line_obj_attr >= 1;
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
        for (int m = std::min(before.anchor, seg_end(segs) - 1); m > 0; --m) {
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

int GetSelectedObjectPlacement(const fcmini_ctx& segs, int kind) {
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    const int cell_state = GetSelectionCellState(segs, segs.anchor_rec, segs.caret_rec);
    int object = segs.caret_rec.seg;
    bool in_cell = false;
    if (cell_state == 0 && kind == FSEG_TABLE) {
        const int cell = cell_before(segs, r.first_index);
        if (cell < 0) return -1;
        object = segs.segs[size_t(cell)].cell.table_index;
        if (object == 0) return -1;
        in_cell = true;
    }
    const fseg* o = seg_at(segs, object);
    if (!o) return -1;
    const int32_t paragraph = o->para_no;
    const int frame = FindOwnerFrameSegment(segs, object);
    if (frame < 0) return -1;
    if (cell_state == -1 || in_cell) {
        if (placed_apart(*o)) return 0;
        if (paragraph != 0) {
            for (int i = frame + 1; i < seg_end(segs); ++i) {
                const fseg& s = segs.segs[size_t(i)];
                if (s.kind == FSEG_FRAME || s.kind == FSEG_ARRAY_END) break;
                if (s.para_no == paragraph && placed_apart(s)) return 1;
            }
        }
        if (cell_state != 0 || in_cell) return 0;
    }
    if (placed_apart(*o)) return 0;
    const int cell = cell_before(segs, object);
    if (cell < 0) return -1;
    for (int i = cell; i < seg_end(segs); ++i) {
        const fseg& s = segs.segs[size_t(i)];
        if (s.para_no == paragraph && placed_apart(s)) return 1;
        if (s.kind == FSEG_END) return 0;
    }
    return 0;
}

int NextContentSegment(const fcmini_ctx& segs, int n) {
    for (int i = n + 1; i < seg_end(segs); ++i) {
        const fseg& s = segs.segs[size_t(i)];
        const int32_t k = fseg_base_kind(s.kind);
        if (k == FSEG_CHAR || k == FSEG_IMAGE || k == FSEG_FORMULA || k == FSEG_FIGURE) return i;
        if (s.kind == FSEG_END) {
            // The text goes on with the character that follows the last one
            // before the nested layout's end.
            if (const fseg* before = seg_at(segs, i - 1))
                for (int j = i; j < seg_end(segs); ++j)
                    if (segs.segs[size_t(j)].moji_id == before->moji_id + 1) return j;
            continue;
        }
        // A segment that heads a nested layout of its own (a box, a
        // character with nested content) names it by its anchor further on;
        // a backward anchor is the segment something hangs from, not a
        // layout, and is not followed, so the search always moves on.
        if (s.kind != FSEG_NEST && s.anchor > i && s.anchor < seg_end(segs)) {
            const int inside = NextContentSegment(segs, s.anchor);
            if (inside > 0) return inside;
        }
    }
    return -1;
}

std::string CollectCopyInfoList(const fcmini_ctx& segs, const std::function<int(int32_t)>& problem_number) {
    const int lo = std::min(segs.anchor_rec.seg, segs.caret_rec.seg);
    const int hi = std::max(segs.anchor_rec.seg, segs.caret_rec.seg);
    const int a = FindOwnerFrameSegment(segs, lo), c = FindOwnerFrameSegment(segs, hi);
    std::vector<int32_t> ids;
    if (a < 0 || c < a) return {};
    for (int i = a; i <= c && i < seg_end(segs) && ids.size() < 8000; ++i) {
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

int HasProblemsInWorksheet(const mondai_array& problems) {
    for (const Mondai& m : problems.entries)
        if (!m.id.empty() && m.print_position >= 0) return 1;
    return 0;
}

void MakePageSettingsRecord(const varno_style& style, varno_page_style& out) {
    InitPrintStyle(out, &style);
}
