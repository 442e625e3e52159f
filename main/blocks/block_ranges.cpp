// The two rules that turn a selection or a caret block into a range of
// whole blocks.
#include <utility>

#include "main/blocks/block_operations.h"
#include "main/document/records/print_style.h"

namespace {

// Tests the frame's own kind and not its group, so a header or footer does not count even where
// its group is the question group. The exception in the side check below relies on this.
bool group_head(int32_t t) {
    return t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE || t == FRAME_TEXT || t == FRAME_UNKNOWN;
}

// A frame that stands for its whole problem: seq 0 and no large-problem
// header or footer.
bool whole_frame(const block_info& b) {
    return b.seq == 0 && !is_large_header_or_footer_kind(b.type);
}

}  // namespace

// Ids rise in walk order, so the two ends may come either way round and the lower one becomes a.
// Returns 1 with range filled, or 0 when the selection makes no unit. The first rule that returns
// decides: headers and footers of one problem, then the side check, then one problem, then
// several.
int CBlockOperations::GetSelectedBlockRange(int32_t a, int32_t b, BlockRange& range) {
    range = BlockRange();
    if (a > b) std::swap(a, b);
    const block_index_walk w = blocks();
    const block_info A = w.at(a), B = w.at(b);

    // A selection made of the header and footer frames of one problem.
    if (a != b && is_header_or_footer_kind(A.type)) {
        // Holds until a frame after a, up to and including b, belongs to another problem or is no
        // header or footer.
        range.headerFooterOnly = 1;
        for (block_info x = w.next(A); !x.none() && x.id <= b; x = w.next(x)) {
            if (x.mondai != A.mondai || !is_header_or_footer_kind(x.type)) {
                range.headerFooterOnly = 0;
                break;
            }
        }
        if (range.headerFooterOnly) {
            range.first = a;
            range.last = b;
            return 1;
        }
    }

    // Where questions and answers stand in separate parts, the range stays
    // on one side (a question into the head of another side excepted) and
    // never takes in an all-answers heading or a print head.
    const int32_t o = order();
    if (o == MONDAITHENKAITO || o == KAITOONLY) {
        const int32_t ga = FrameKindGroup(A.type), gb = FrameKindGroup(B.type);
        // From an answer to an explanation the groups differ and neither is the question group, so
        // the selection is refused here. From a question to an answer the exception lets it pass,
        // and the walk below refuses it if a heading lies between them.
        if (ga != gb && !(ga == FRAME_MONDAI && group_head(B.type)) && !(group_head(A.type) && gb == FRAME_MONDAI))
            return 0;
        for (block_info x = A; !x.none(); x = w.next(x)) {
            if (is_boundary_kind(x.type)) return 0;
            if (x.id == b) break;
        }
    }

    // Backward from b: one problem, or several.
    int32_t problem = 0, earliest_of_problem = -1, whole = -1;
    bool mixed = false, several = false;
    // Blocks of no problem are passed over, so a selection that ends in one counts for the problem
    // before it.
    for (block_info x = B; !x.none(); x = w.prev(x)) {
        if (x.mondai > 0) {
            if (problem == 0) problem = x.mondai;
            if (x.mondai != problem) {
                several = true;
                break;
            }
            earliest_of_problem = x.id;
            // Overwritten on the way back, so the whole frame nearest to a is the one kept.
            if (whole_frame(x)) whole = x.id;
            // Stays false inside one sub-question, which gives 0 below. From sub-question 1.1 into
            // 1.2, B.seq is 2 and the first frame met with seq 1 sets it.
            if ((x.seq != 0 || is_large_header_or_footer_kind(x.type)) && x.seq != B.seq) mixed = true;
        }
        if (x.id == a) break;
    }

    if (!several) {
        // One whole frame is enough to take the problem, even with sub-question frames selected
        // beside it. The result is then in wholeBlock alone; first and last are -1 and give no
        // range.
        if (whole >= 0) {
            range.wholeFlag = 1;
            range.first = range.last = -1;
            range.wholeBlock = whole;
            return 1;
        }
        range.wholeFlag = 0;
        if (!mixed) return 0;
        // Widened to whole sub-problems.
        const bool any_group = o == ALTERNATE && style().alternate_shomon != 0;
        const int32_t group = FrameKindGroup(A.type);
        // Each end grows within its own sub-question. From 1.1 to 1.2, first moves back to the
        // header of 1.1 and last on to the footer of 1.2; the large problem's frames with seq 0
        // stop both walks.
        auto same = [&](const block_info& x, int32_t seq) {
            return x.mondai == A.mondai && x.seq == seq && (any_group || FrameKindGroup(x.type) == group);
        };
        range.first = a;
        for (block_info x = w.prev(A); !x.none(); x = w.prev(x)) {
            if (x.mondai <= 0) continue;
            if (!same(x, A.seq)) break;
            range.first = x.id;
        }
        range.last = b;
        for (block_info x = w.next(B); !x.none(); x = w.next(x)) {
            if (x.mondai <= 0) continue;
            if (!same(x, B.seq)) break;
            range.last = x.id;
        }
        range.wholeBlock = -1;
        return 1;
    }

    // Several problems: from the first block of a's problem to the last of
    // b's.
    block_info x = A;
    while (!x.none() && x.mondai <= 0) x = w.prev(x);
    // If a is a block of no problem, the range begins with the problem before it, or at a itself
    // when there is none.
    range.first = x.none() ? a : x.id;
    const int32_t first_problem = x.mondai;
    for (x = w.prev(x); !x.none(); x = w.prev(x)) {
        if (x.mondai <= 0) continue;
        if (x.mondai != first_problem) break;
        range.first = x.id;
    }
    // Starts from the earliest selected frame of b's problem and not from b, which may itself be a
    // block of no problem lying behind the last frame wanted.
    range.last = earliest_of_problem >= 0 ? earliest_of_problem : b;
    for (x = w.at(range.last); !x.none(); x = w.next(x)) {
        if (x.mondai <= 0) {
            if (is_boundary_kind(x.type)) break;
            continue;
        }
        if (x.mondai != problem) break;
        range.last = x.id;
    }
    range.wholeFlag = 1;
    range.wholeBlock = -1;
    return 1;
}

// met is only ever set to 1 here, so the caller has to clear it first. range is reset at once and
// stays empty for an unknown block or one without a group, such as a print head.
void CBlockOperations::GetBlockRangeAt(int32_t block, int32_t& met, BlockRange& range) {
    range = BlockRange();
    const block_index_walk w = blocks();
    block_info r = w.at(block);
    const int32_t problem = r.mondai;
    const int32_t kind = r.type;
    // The walks start from the parent frame, whose whole and seq choose the branch, while problem
    // and kind stay those of the block asked for.
    if (is_header_or_footer_kind(kind)) r = w.at(r.parent);
    const int32_t group = FrameKindGroup(kind);
    if (group == 0 || r.none()) return;
    const int32_t o = order();

    if (r.whole == 1) {
        if (group == FRAME_MONDAI || group == FRAME_TEXT)
            range.wholeFlag = 1;
        else
            range.answerWholeFlag = 1;
        range.wholeBlock = is_large_header_or_footer_kind(kind) ? r.parent : r.id;
        range.first = range.last = r.id;
        if (o == MONDAITHENKAITO || o == KAITOONLY) {
            for (block_info x = w.prev(r); !x.none(); x = w.prev(x)) {
                if (x.mondai <= 0) {
                    if (x.type == FRAME_PTHEADER) met = 1;
                    continue;
                }
                if (is_boundary_kind(x.type) || FrameKindGroup(x.type) != group || x.mondai != problem) break;
                range.first = x.id;
            }
            for (block_info x = w.next(r); !x.none(); x = w.next(x)) {
                // A heading of no problem is noted and passed; the next frame with a problem then
                // decides where the range ends.
                if (is_boundary_kind(x.type)) {
                    met = 1;
                    if (x.mondai > 0) break;
                    continue;
                }
                if (x.mondai <= 0) continue;
                if (FrameKindGroup(x.type) != group) {
                    // The side ends here, but the rest of the worksheet is still searched, so met
                    // can be 1 for a heading that does not adjoin the range.
                    for (block_info y = w.next(x); !y.none(); y = w.next(y))
                        if (is_boundary_kind(y.type)) {
                            met = 1;
                            break;
                        }
                    break;
                }
                if (x.mondai != problem) break;
                range.last = x.id;
            }
        } else {
            // Groups are not compared in these orders, so the question, answer and explanation of
            // a problem form one range. A heading on the way sets met without ending the walk.
            for (block_info x = w.prev(r); !x.none(); x = w.prev(x)) {
                if (is_boundary_kind(x.type)) met = 1;
                if (x.mondai <= 0) continue;
                if (x.mondai != problem) break;
                range.first = x.id;
            }
            for (block_info x = w.next(r); !x.none(); x = w.next(x)) {
                if (is_boundary_kind(x.type)) met = 1;
                if (x.mondai <= 0) continue;
                if (x.mondai != problem) break;
                range.last = x.id;
            }
        }
        return;
    }

    // A sub-problem's frames.
    range.subBlock = is_sub_header_or_footer_kind(kind) ? r.parent : r.id;
    bool compare_groups = true;
    if (o == ALTERNATE && style().alternate_shomon != 0) {
        // Overwritten on the way back, so it ends as the seq of the problem's earliest
        // sub-question frame. From sub-question 2 it becomes 1 and groups are no longer compared;
        // from sub-question 1 they still are.
        int32_t first_seq = 0;
        for (block_info x = w.prev(r); !x.none(); x = w.prev(x)) {
            if (x.mondai <= 0) continue;
            if (x.mondai != problem) break;
            if (x.seq > 0) first_seq = x.seq;
        }
        if (first_seq == 0) first_seq = r.seq;  // nothing earlier: the block's own
        if (r.seq != first_seq) compare_groups = false;
    }
    const int32_t own_group = FrameKindGroup(r.type);
    auto ends = [&](const block_info& x) {
        return x.mondai != problem || (compare_groups && FrameKindGroup(x.type) != own_group) || x.seq != r.seq;
    };
    range.first = range.last = r.id;
    // From the body of 1.2 this takes in its header and stops at the footer of 1.1, whose seq is
    // 1. This branch leaves met as it was.
    for (block_info x = w.prev(r); !x.none(); x = w.prev(x)) {
        if (is_boundary_kind(x.type)) break;
        if (x.mondai <= 0) continue;
        if (ends(x)) break;
        range.first = x.id;
    }
    for (block_info x = w.next(r); !x.none(); x = w.next(x)) {
        if (x.mondai <= 0) continue;
        if (ends(x)) break;
        range.last = x.id;
    }
}
