// Moving a sub-question up or down within its large problem, with its
// counterparts in the answer and explanation parts; in the alternate
// layout with sub-questions (each sub-question followed by its own answer
// and explanation) the two first sub-questions change places while the
// large problem's own frames stay at the top.
#include <tuple>
#include <vector>

#include "main/blocks/move_support.h"
#include "main/document/records/print_style.h"

namespace {

struct alternate_swap {
    bool applies = false;
    int32_t g1 = 0, g2 = 0;
    int32_t g1_first = -1, g1_last = -1;
};

// The first two sub-questions of the problem of block `from`.
alternate_swap first_sub_questions(const block_index_walk& w, const block_info& from) {
    alternate_swap s;
    block_info g1_block;
    for (block_info b = from; !b.none(); b = w.prev(b)) {
        if (b.mondai <= 0) continue;
        if (b.mondai != from.mondai) break;
        if (b.seq > 0) g1_block = b;
    }
    if (g1_block.none()) return s;
    s.g1 = g1_block.seq;
    for (block_info b = g1_block; !b.none(); b = w.next(b)) {
        if (b.mondai <= 0) continue;
        if (b.mondai != from.mondai) break;
        if (b.seq > 0 && b.seq != s.g1) {
            s.g2 = b.seq;
            break;
        }
    }
    s.g1_first = s.g1_last = g1_block.id;
    for (block_info b = w.prev(g1_block); !b.none(); b = w.prev(b)) {
        if (b.mondai <= 0) continue;
        if (b.mondai != from.mondai) break;
        if (b.seq == s.g1) s.g1_first = b.id;
    }
    for (block_info b = w.next(g1_block); !b.none(); b = w.next(b)) {
        if (b.mondai <= 0) continue;
        if (b.mondai != from.mondai) break;
        if (b.seq == s.g1) s.g1_last = b.id;
    }
    return s;
}

// The neighbouring sub-question in the range's own part: from the block
// next to the range away from it, over the problem's blocks, the
// sub-question whose seq is the first visible other one; its farthest
// block is the target. The large problem's own frames (seq 0) are passed.
struct neighbour {
    int32_t target = -1;
    int32_t seq = -1;
};

neighbour neighbour_sub(const block_index_walk& w, const block_info& edge, int32_t problem, int32_t seq,
                        bool down, bool any_group, int32_t group) {
    neighbour n;
    bool set = false;
    for (block_info b = down ? w.next(edge) : w.prev(edge); !b.none(); b = down ? w.next(b) : w.prev(b)) {
        if (b.mondai <= 0) continue;
        if (b.mondai != problem) break;
        if (!any_group && question_text_group(FrameKindGroup(b.type)) != group) continue;
        if (b.seq == seq) continue;
        if (b.seq == 0) continue;  // the large problem's own frames stay where they are
        if (!set) {
            n.target = b.id;
            if (b.visible()) {
                n.seq = b.seq;
                set = true;
            }
        } else if (b.seq == n.seq) {
            n.target = b.id;
        } else {
            break;
        }
    }
    if (!set) n.target = -1;
    return n;
}

}  // namespace

// The frames of a large problem that go with its first sub-question in
// the alternate layout (its question lead, and its answer and explanation
// leads) are moved so that they stay with the sub-question that becomes the
// first; range_first..range_last is the first sub-question's range. The
// answer and explanation leads moved go into `moved` (first, last, group).
struct lead_move {
    int32_t first, last, group;
};

static int keep_leads_first(CBlockOperations& ops, const block_index_walk& w, const move_switches& sw,
                            const alternate_swap& s, int32_t range_first, int32_t range_last,
                            std::vector<lead_move>& moved) {
    const block_info first = w.at(range_first), last = w.at(range_last);
    const int32_t problem = first.mondai;
    if (sw.show_mondai) {
        int32_t lead = -1;
        for (block_info b = w.prev(first); !b.none() && b.type != FRAME_PTHEADER; b = w.prev(b)) {
            if (b.mondai <= 0) continue;
            if (b.mondai != problem) break;
            if (FrameKindGroup(b.type) == FRAME_MONDAI && b.seq == 0) lead = b.id;
        }
        int32_t lead_end = lead;
        if (lead >= 0)
            for (block_info b = w.next(w.at(lead)); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b)) {
                if (b.mondai != problem || b.seq != 0 || FrameKindGroup(b.type) != FRAME_MONDAI) break;
                lead_end = b.id;
            }
        if (lead >= 0 && ops.MoveFrameRange(range_last, ops.blockText, lead, lead_end) != 0) return -1;
    }
    for (const auto& [on, group, footer] : {std::tuple{sw.show_kotae, int32_t(FRAME_KOTAE), int32_t(FRAME_B_KO_FOOTER)},
                                            std::tuple{sw.show_kaisetsu, int32_t(FRAME_KAITO), int32_t(FRAME_B_AN_FOOTER)}}) {
        if (!on) continue;
        // R: the last block before the first block of this group with the
        // second sub-question's seq.
        int32_t r = -1, previous = range_last;
        for (block_info b = w.next(last); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b)) {
            if (b.mondai > 0 && b.mondai != problem) break;
            if (b.mondai == problem && FrameKindGroup(b.type) == group && b.seq == s.g2) {
                r = previous;
                break;
            }
            previous = b.id;
        }
        int32_t lead = -1, lead_end = -1;
        for (block_info b = first; !b.none(); b = w.next(b)) {
            if (b.mondai > 0 && b.mondai != problem) break;
            if (b.mondai != problem) continue;
            if (FrameKindGroup(b.type) == group && b.seq == 0) {
                if (lead < 0) lead = b.id;
                if (b.type != footer) lead_end = b.id;
            } else if (lead >= 0) {
                break;
            }
        }
        if (r < 0 || lead < 0 || lead_end < 0) continue;
        if (ops.MoveFrameRange(r, ops.blockText, lead, lead_end) != 0) return -1;
        moved.push_back({lead, lead_end, group});
    }
    return 0;
}

int CBlockOperations::sub_move_up(int32_t caret, int32_t first, int32_t last) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first);
    if (F.none() || w.at(last).none()) return -1;
    const bool alternate = sw.order == ALTERNATE && sw.alternate_shomon;

    if (alternate) {
        const alternate_swap s = first_sub_questions(w, F);
        if (s.g2 > 0 && F.seq == s.g2) {
            // The first sub-question moves down behind the range.
            std::vector<lead_move> leads;
            if (keep_leads_first(*this, w, sw, s, s.g1_first, s.g1_last, leads) != 0) return -1;
            if (MoveFrameRange(last, blockText, s.g1_first, s.g1_last) != 0) return -1;
            // The caret's frame (of the second sub-question) comes after the
            // answer leads (for its answer or explanation frames) and the
            // explanation leads (for its explanation frames).
            const block_info c = w.at(caret);
            int32_t adjust = 0;
            if (c.seq == s.g2)
                for (const lead_move& m : leads) {
                    const int32_t g = FrameKindGroup(c.type);
                    if (g == FRAME_KAITO || (m.group == FRAME_KOTAE && g == FRAME_KOTAE)) adjust += m.last - m.first + 1;
                }
            return adjust - first + caret + s.g1_first;
        }
    }

    const int32_t group = question_text_group(FrameKindGroup(F.type));
    const neighbour n = neighbour_sub(w, F, F.mondai, F.seq, false, alternate, group);
    if (n.target < 0) return -1;

    if (sw.order == MONDAITHENKAITO || sw.order == KAITOONLY || (sw.order == ALTERNATE && !sw.alternate_shomon)) {
        for (const counterpart_move& m : sub_question_counterparts(*this, first, last, n.seq, false))
            if (MoveFrameRange(m.target, blockText, m.start, m.end) != 0) return -1;
    }
    if (MoveFrameRange(n.target, blockText, first, last) != 0) return -1;
    return n.target - first + caret;
}

int CBlockOperations::sub_move_down(int32_t caret, int32_t first, int32_t last) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first);
    block_info L = w.at(last);
    if (F.none() || L.none()) return -1;
    const bool alternate = sw.order == ALTERNATE && sw.alternate_shomon;
    const int32_t group = question_text_group(FrameKindGroup(F.type));

    if (alternate) {
        const alternate_swap s = first_sub_questions(w, F);
        if (s.g2 > 0 && F.seq == s.g1) {
            // The whole first sub-question moves, with the hidden frames of
            // the problem that follow it (other sub-questions not printed);
            // the leads stay first.
            const int32_t range_first = s.g1_first;
            L = w.at(s.g1_last);
            for (block_info b = w.next(L); !b.none(); b = w.next(b)) {
                if (b.mondai != F.mondai || b.seq <= 0 || b.seq == F.seq || b.visible() ||
                    (b.type != FRAME_MONDAI && b.type != FRAME_KOTAE && b.type != FRAME_KAITO))
                    break;
                L = b;
            }
            const neighbour n = neighbour_sub(w, L, F.mondai, F.seq, true, true, group);
            if (n.target < 0) return -1;
            std::vector<lead_move> leads;
            if (keep_leads_first(*this, w, sw, s, range_first, L.id, leads) != 0) return -1;
            if (MoveFrameRange(n.target, blockText, range_first, L.id) != 0) return -1;
            // The leads that stood behind the caret's frame in the range
            // left it.
            int32_t adjust = 0;
            for (const lead_move& m : leads)
                for (int32_t id = m.first; id <= m.last; ++id)
                    if (id > caret && id <= L.id) ++adjust;
            return n.target + adjust - L.id + caret;
        }
    }

    const neighbour n = neighbour_sub(w, L, F.mondai, F.seq, true, alternate, group);
    if (n.target < 0) return -1;
    if (sw.order == MONDAITHENKAITO || sw.order == KAITOONLY || (sw.order == ALTERNATE && !sw.alternate_shomon)) {
        for (const counterpart_move& m : sub_question_counterparts(*this, first, last, n.seq, true))
            if (MoveFrameRange(m.target, blockText, m.start, m.end) != 0) return -1;
    }
    if (MoveFrameRange(n.target, blockText, first, last) != 0) return -1;
    return n.target - last + caret;
}
