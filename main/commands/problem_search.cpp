/*
 * Walks the composed segments to find the problem under the caret and the span of frames it
 * covers, as far as the print style shows it. The style picks a range_kind, in_range tests a frame
 * type against it, and two scans, one from each end of the segments, set the span. The target is
 * written along the way, so firstBlockId can change even when the result is -1.
 */
#include "main/commands/problem_search.h"

#include <algorithm>

#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/print_style.h"

namespace {

enum class range_kind { question, answer, explanation, all, none };

// The tests are numeric intervals, so they rely on the order of the frame type constants; a type
// added between two bounds falls into that part.
bool in_range(range_kind k, int32_t t) {
    switch (k) {
        case range_kind::question:
            return t == FRAME_MONDAI || (t >= FRAME_B_QU_HEADER && t <= FRAME_S_QU_FOOTER) || t == FRAME_TEXT;
        case range_kind::answer:
            return t >= FRAME_KOTAE && t <= FRAME_S_KO_FOOTER;
        case range_kind::explanation:
            return t == FRAME_KAITO || (t >= FRAME_B_AN_HEADER && t <= FRAME_S_AN_FOOTER);
        case range_kind::all:
            return true;
        default:
            return false;
    }
}

}  // namespace

int FindProblemSearchTarget(const fcmini_ctx& segs, const varno_style& style, ProblemSearchTarget& target) {
    const fseg* caret = caret_seg(segs, segs.caret_rec.seg);
    if (!caret) return -1;
    const int32_t R = caret->owner_frame;
    target.firstBlockId = R;
    const int n = caret_seg_count(segs);
    int32_t m = 0;
    for (int i = 0; i < n; ++i) {
        const fseg& s = caret_at(segs, i);
        if (fseg_base_kind(s.kind) == FSEG_FRAME && s.owner_frame == R &&
            s.frame.frame_type > 0) {
            // The caret frame's first typed segment decides alone, even if a later one carries an
            // id.
            if (s.frame.mondai_id == 0) return -1;
            m = s.frame.mondai_id;
            break;
        }
    }
    if (m == 0) return -1;
    const int32_t order = style.order == 0 ? MONDAITHENKAITO : style.order;
    range_kind kind = range_kind::all;
    if (style.show_mondai == 1) {
        kind = order == MONDAIONLY || order == MONDAITHENKAITO ? range_kind::question : range_kind::all;
    } else if (order == MONDAITHENKAITO) {
        kind = style.show_kotae == 1      ? range_kind::answer
               : style.show_kaisetsu == 1 ? range_kind::explanation
                                          : range_kind::none;
    }
    target.mondaiId = m;
    if (kind == range_kind::none) return 0;
    auto belongs = [&](const fseg& s) { return s.frame.mondai_id == m && in_range(kind, s.frame.frame_type); };
    // The first run of the range's frames, forwards from the problem's first
    // frame.
    int32_t end = -1;
    for (int i = 0; i < n; ++i) {
        const fseg& s = caret_at(segs, i);
        if (fseg_base_kind(s.kind) != FSEG_FRAME || s.frame.frame_type <= 0) continue;
        if (belongs(s)) {
            // One frame can have several segments, so the run ends only at another frame. With
            // frames 5 to 7 belonging and 8 not, end stays 7 and endBlockId becomes 8.
            end = s.owner_frame;
        } else if (end >= 0 && s.owner_frame != end) {
            break;
        }
    }
    target.endBlockId = end >= 0 ? end + 1 : R;
    // The last run of them, backwards from the end.
    int32_t first = -1;
    for (int i = n - 1; i >= 0; --i) {
        const fseg& s = caret_at(segs, i);
        if (fseg_base_kind(s.kind) != FSEG_FRAME || s.frame.frame_type <= 0) continue;
        if (belongs(s)) {
            first = s.owner_frame;
        } else if (first >= 0 && s.owner_frame != first) {
            break;
        }
    }
    target.firstBlockId = first >= 0 ? first : R;
    return 0;
}
