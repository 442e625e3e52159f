// Whether 出題順序を繰り上げる / 繰り下げる can run: the unit at the caret (or
// the selected blocks) has a unit of its own kind before or after it, in its
// print or, for a whole problem or text block, across a print break.
#include "main/blocks/block_enablers.h"
#include "main/blocks/move_support.h"
#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"

namespace {

block_info step(const block_index_walk& w, const block_info& b, bool down) {
    return down ? w.next(b) : w.prev(b);
}

// From b on, the next block of the group (question and text as one).
block_info skip_to_group(const block_index_walk& w, block_info b, int32_t group, bool down, int& breaks) {
    for (b = step(w, b, down); !b.none(); b = step(w, b, down)) {
        if (b.type == FRAME_PTHEADER) ++breaks;
        if (question_text_group(FrameKindGroup(b.type)) == group) return b;
    }
    return b;
}

// The test of one block (the caret's, or a selection's start).
int can_move_block(CBlockOperations& ops, block_info b, bool down) {
    const block_index_walk w = ops.blocks();
    const move_switches sw = switches_of(ops);
    if (b.type == FRAME_HEADER || b.type == FRAME_ZENKAITO || b.type == FRAME_NOMBRE || b.type == FRAME_PTHEADER)
        return 0;
    if (is_header_or_footer_kind(b.type)) b = w.at(b.parent);
    if (b.none()) return 0;
    const int32_t m = b.mondai, s = b.seq;
    // A passed print break alone lets a whole problem move down; moving up
    // it needs a second (the first print's own head is one).
    const int needed = down ? 1 : 2;

    if ((b.type == FRAME_MONDAI && b.whole == 1) || b.type == FRAME_TEXT) {
        int breaks = 0;
        for (block_info x = step(w, b, down); !x.none();) {
            if (x.type == FRAME_PTHEADER) {
                ++breaks;
                x = skip_to_group(w, x, FRAME_MONDAI, down, breaks);
                continue;
            }
            if ((x.type == FRAME_MONDAI || x.type == FRAME_TEXT) && x.visible() && x.mondai > 0 && x.mondai != m)
                return 1;
            x = step(w, x, down);
        }
        return breaks >= needed ? 1 : 0;
    }
    if (b.type == FRAME_MONDAI) {
        for (block_info x = step(w, b, down); !x.none(); x = step(w, x, down)) {
            if ((x.mondai > 0 && x.mondai != m) || is_boundary_kind(x.type)) return 0;
            if (x.type == FRAME_MONDAI && x.mondai == m && x.visible() && x.seq > 0 && x.seq != s) return 1;
        }
        return 0;
    }
    if (b.type != FRAME_KAITO && b.type != FRAME_KOTAE) return 0;
    const int32_t group = FrameKindGroup(b.type);
    if (b.whole == 1) {
        int breaks = 0;
        for (block_info x = step(w, b, down); !x.none();) {
            if (print_boundary(x, sw)) {
                if (x.type == FRAME_ZENKAITO) {
                    const block_info y = step(w, x, down);
                    if (y.type == FRAME_ZENKAITO) return 1;  // an empty answers part beside it
                }
                ++breaks;
                x = skip_to_group(w, x, group, down, breaks);
                continue;
            }
            if ((x.type == FRAME_KAITO || x.type == FRAME_KOTAE) && x.visible() && x.mondai > 0 && x.mondai != m) {
                if ((sw.order != MONDAITHENKAITO && sw.order != KAITOONLY) || FrameKindGroup(x.type) == group)
                    return 1;
            }
            x = step(w, x, down);
        }
        return breaks >= needed ? 1 : 0;
    }
    for (block_info x = step(w, b, down); !x.none(); x = step(w, x, down)) {
        if (x.mondai > 0 && x.mondai != m) return 0;
        if (FrameKindGroup(x.type) == group && x.seq == 0 && x.mondai == m) {
            if (!down) return 0;
            continue;  // moving down the large problem's own answer frame is passed
        }
        if (x.type == b.type && x.visible() && x.seq > 0 && x.seq != s) return 1;
        if (is_boundary_kind(x.type)) return 0;
    }
    return 0;
}

// A range of whole problems: another problem of the range's side before
// (after) it, in its print or across a print break.
int can_move_whole_range(CBlockOperations& ops, const BlockRange& r, bool down) {
    const block_index_walk w = ops.blocks();
    const move_switches sw = switches_of(ops);
    const int32_t first = r.first >= 0 ? r.first : r.wholeBlock, last = r.last >= 0 ? r.last : r.wholeBlock;
    block_info from = w.at(down ? last : first);
    if (is_header_or_footer_kind(from.type)) from = w.at(from.parent);
    if (from.none()) return 0;
    const int32_t group = question_text_group(FrameKindGroup(from.type));
    const std::vector<int32_t> own = range_problems(w, first, last);
    const bool separate_parts = sw.order == MONDAITHENKAITO || sw.order == KAITOONLY;
    auto another = [&](const block_info& x) { return x.mondai > 0 && !holds(own, x.mondai) && x.visible(); };

    if (!down) {
        int breaks = 0;
        for (block_info x = w.prev(from); !x.none();) {
            if (x.type == FRAME_PTHEADER) {
                if (group == FRAME_MONDAI) ++breaks;
                int skipped = 0;
                x = skip_to_group(w, x, group, false, skipped);
                if (group == FRAME_MONDAI) breaks += skipped;
                continue;
            }
            if (x.type == FRAME_ZENKAITO && !sw.show_mondai && w.prev(x).type == FRAME_ZENKAITO) return 1;
            const int32_t g = question_text_group(FrameKindGroup(x.type));
            if (another(x)) {
                if (g == group) return 1;
                if (separate_parts && group == FRAME_KAITO && g == FRAME_KOTAE) {
                    int headings = 0;
                    for (block_info y = x; !y.none(); y = w.prev(y))
                        if (y.type == FRAME_ZENKAITO) ++headings;
                    if (headings < 2) return 0;
                }
            }
            x = w.prev(x);
        }
        return breaks > 1 ? 1 : 0;
    }

    bool passed = false;
    auto boundary_follows = [&](const block_info& from_block) {
        for (block_info y = w.next(from_block); !y.none(); y = w.next(y))
            if (y.type == FRAME_PTHEADER || (y.type == FRAME_ZENKAITO && !sw.show_mondai)) return true;
        return false;
    };
    for (block_info x = w.next(from); !x.none();) {
        if (x.type == FRAME_PTHEADER) {
            passed = true;
            int skipped = 0;
            x = skip_to_group(w, x, group, true, skipped);
            continue;
        }
        if (x.type == FRAME_ZENKAITO && !sw.show_mondai) passed = true;
        if (another(x)) {
            const int32_t g = question_text_group(FrameKindGroup(x.type));
            const bool other_part = (sw.order == MONDAITHENKAITO && g != group) ||
                                    (separate_parts && group == FRAME_KOTAE && g == FRAME_KAITO);
            if (!other_part) return 1;
            return boundary_follows(x) ? 1 : (passed ? 1 : 0);
        }
        x = w.next(x);
    }
    return passed ? 1 : 0;
}

// A range of one problem's sub-questions: another sub-question of the
// problem before (after) it.
int can_move_sub_range(CBlockOperations& ops, const BlockRange& r, bool down) {
    const block_index_walk w = ops.blocks();
    const block_info edge = w.at(down ? r.last : r.first);
    for (block_info x = step(w, edge, down); !x.none(); x = step(w, x, down)) {
        if (x.type == FRAME_ZENKAITO) return 0;
        if (x.mondai <= 0) continue;
        if (x.mondai != edge.mondai || x.seq < 1) return 0;
        if (x.seq != edge.seq && x.visible()) return 1;
    }
    return 0;
}

int can_move(CBlockOperations& ops, bool down) {
    const block_selection s = SelectedBlocks(*ops.env()->doc->env.ctx);
    const block_index_walk w = ops.blocks();
    if (!s.selected || s.anchor == s.caret) return can_move_block(ops, w.at(s.caret), down);
    BlockRange r;
    if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) != 1) {
        const int32_t o = ops.order();
        if ((o == MONDAITHENKAITO || o == KAITOONLY) &&
            FrameKindGroup(w.at(s.anchor).type) != FrameKindGroup(w.at(s.caret).type))
            return 0;
        return can_move_block(ops, w.at(s.anchor), down);
    }
    bool whole = r.wholeFlag == 1;
    if (down && !whole) {
        // Header and footer frames of one problem, or a range without the
        // whole flag, move as the whole problem when a large problem's
        // header or footer lies inside.
        for (block_info x = w.at(r.first); !x.none() && x.id <= r.last; x = w.next(x))
            if (is_large_header_or_footer_kind(x.type)) {
                whole = true;
                r.first = r.last = x.parent;
                break;
            }
    }
    if (whole) return can_move_whole_range(ops, r, down);
    if (r.first < 0 || r.last < 0) return 0;
    return can_move_sub_range(ops, r, down);
}

}  // namespace

int CanMoveProblemUp(CBlockOperations& ops) {
    if (!ops.env() || !ops.env()->doc || !ops.env()->doc->env.ctx) return 0;
    return can_move(ops, false);
}

int CanMoveProblemDown(CBlockOperations& ops) {
    if (!ops.env() || !ops.env()->doc || !ops.env()->doc->env.ctx) return 0;
    return can_move(ops, true);
}
