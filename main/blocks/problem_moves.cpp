// 出題順序を繰り上げる / 繰り下げる: the block under the caret (or the selected
// blocks) changes places with the problem, sub-question or text block before
// or after it, in every part of the worksheet that holds its frames. A move
// that has to cross a print break goes to print_moves.cpp.
#include "main/blocks/move_support.h"
#include "main/builder/part_text.h"
#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace {

// Moving down, order 2 counts only the blocks of the range's own part while
// the questions are printed with answers or explanations.
bool group_filter_down(const move_switches& s) {
    return s.order == KAITOONLY || (s.order == MONDAITHENKAITO && s.show_mondai && (s.show_kotae || s.show_kaisetsu));
}

// From `from` (exclusive) away from the range, the blocks of problem p: the
// farthest before a block of another problem (blocks of the range's own
// problems passed); the walk also ends at `stop` and at a print head.
int32_t problem_target(const block_index_walk& w, int32_t from, int32_t p, const std::vector<int32_t>& own, bool down,
                       int32_t stop) {
    int32_t target = -1;
    for (block_info b = down ? w.next(w.at(from)) : w.prev(w.at(from)); !b.none(); b = down ? w.next(b) : w.prev(b)) {
        if (b.type == FRAME_PTHEADER) break;
        if (b.mondai > 0 && !holds(own, b.mondai)) {
            if (b.mondai == p)
                target = b.id;
            else if (target >= 0)
                break;
        }
        if (b.id == stop) break;
    }
    return target;
}

}  // namespace

int CBlockOperations::MoveProblemUp(int32_t block) {
    int32_t met = 0;
    BlockRange r;
    GetBlockRangeAt(block, met, r);
    if (r.first < 0 || (r.first == r.last && !r.wholeFlag && !r.answerWholeFlag))
        return MoveBlocksUp(block, block, block, 0);
    return MoveBlocksUp(block, r.first, r.last, r.wholeFlag || r.answerWholeFlag ? 1 : 0);
}

int CBlockOperations::MoveProblemDown(int32_t block) {
    int32_t met = 0;
    BlockRange r;
    GetBlockRangeAt(block, met, r);
    if (r.first < 0 || (r.first == r.last && !r.wholeFlag && !r.answerWholeFlag))
        return MoveBlocksDown(block, block, block, 0);
    return MoveBlocksDown(block, r.first, r.last, r.wholeFlag || r.answerWholeFlag ? 1 : 0);
}

int CBlockOperations::MoveBlocksUp(int32_t caret, int32_t first, int32_t last, int32_t whole) {
    listPlan.clear();
    if (!load_document_text()) return -1;
    return whole ? problem_move_up(caret, first, last) : sub_move_up(caret, first, last);
}

int CBlockOperations::MoveBlocksDown(int32_t caret, int32_t first, int32_t last, int32_t whole) {
    listPlan.clear();
    if (!load_document_text()) return -1;
    return whole ? problem_move_down(caret, first, last) : sub_move_down(caret, first, last);
}

// The print start of the problem the moved one takes the place of goes
// with the moved problem (up), or stays at the place the moved problem
// leaves (down); the search window selects the moved problem.
void CBlockOperations::plan_reorder(int32_t moved, int32_t target_problem, bool down, int32_t last_problem) {
    mondai_array* problems = env_ ? env_->problems : nullptr;
    const int32_t m = entry_of(problems, moved);
    if (problems && m >= 0) {
        if (!down) {
            const int32_t t = entry_of(problems, target_problem);
            if (t >= 0 && problems->entries[std::size_t(t)].print_header_index >= 0) {
                listPlan.print_starts.emplace_back(t, -1);
                listPlan.print_starts.emplace_back(m, problems->entries[std::size_t(t)].print_header_index);
            }
        } else if (problems->entries[std::size_t(m)].print_header_index >= 0) {
            // The problem that now comes first in the print opens it: the
            // first unchecked problem after the moved one, or the one after
            // the range's last problem.
            const int32_t saved = problems->entries[std::size_t(m)].print_header_index;
            const std::vector<int> order = print_order(*problems);
            const int32_t last_entry = entry_of(problems, last_problem);
            int32_t heir = -1;
            bool after_moved = false, after_last = false;
            for (int i : order) {
                const Mondai& e = problems->entries[std::size_t(i)];
                if (i == m) {
                    after_moved = true;
                    if (i == last_entry) after_last = true;
                    continue;
                }
                if (!after_moved) continue;
                if (e.print_header_index >= 0) break;  // the next print
                if (after_last || e.shown == 0) {
                    heir = i;
                    break;
                }
                if (i == last_entry) after_last = true;
            }
            listPlan.print_starts.emplace_back(m, -1);
            if (heir >= 0) listPlan.print_starts.emplace_back(heir, saved);
        }
    }
    search_select_request r;
    r.flag = 0;
    r.move_kind = 3;
    r.moved_problem = moved;
    r.select_problem = down ? target_problem : 0;
    listPlan.select = r;
}

int CBlockOperations::problem_move_up(int32_t caret, int32_t first, int32_t last) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first);
    if (F.none() || w.at(last).none()) return -1;
    const int side = side_of(F.type);
    const int32_t group = move_group(F.type);
    const std::vector<int32_t> own = range_problems(w, first, last);
    const bool filter = part_filter(sw);

    // The previous problem P and the target T, its first block.
    int32_t target = first, p = 0;
    for (block_info b = w.prev(F); !b.none(); b = w.prev(b)) {
        if (print_boundary(b, sw)) {
            if (p == 0) return MoveBlocksAcrossPrintUp(first, last);
            continue;
        }
        if (b.mondai <= 0) continue;
        if (filter && move_group(b.type) != group) continue;
        if (holds(own, b.mondai)) continue;
        if (p == 0) {
            target = b.id;
            if (b.visible()) p = b.mondai;
        } else if (b.mondai == p) {
            target = b.id;
        } else {
            break;
        }
    }
    if (target == first) return -1;

    if (sw.order == MONDAITHENKAITO || sw.order == KAITOONLY) {
        // Question frames of an answer or explanation range.
        if (sw.show_mondai && side != SIDE_QUESTION) {
            int32_t qs, qe, part_end, p0;
            FindQuestionCounterpart(first, last, qs, qe, part_end, p0);
            if (qs >= 0 && qe >= 0) {
                const int32_t qt = problem_target(w, qe, p, own, false, p0);
                if (qt >= 0 && MoveFrameRange(qt, blockText, qs, qe) != 0) return -1;
            }
        }
        // The answer part's target is taken from its anchor, the explanation
        // part's from its own first block.
        const int moved = move_answer_parts(w, sw, side, first, last, own, p, [&](const part_run& r) {
            if (r.start < 0 || r.end < 0) return 0;
            const bool answer = r.part == SIDE_ANSWER;
            const int32_t t = problem_target(w, answer ? r.end : r.start, p, own, false, r.anchor);
            return t >= 0 && MoveFrameRange(t, blockText, r.start, r.end) != 0 ? -1 : 0;
        });
        if (moved != 0) return -1;
    }

    const block_info T = w.at(target);
    const int32_t target_problem = is_boundary_kind(T.type) ? 0 : T.mondai;
    if (target_problem != F.mondai) plan_reorder(F.mondai, target_problem, false, w.at(last).mondai);
    if (MoveFrameRange(target, blockText, first, last) != 0) return -1;
    return target - first + caret;
}

int CBlockOperations::problem_move_down(int32_t caret, int32_t first, int32_t last) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first), L = w.at(last);
    if (F.none() || L.none()) return -1;
    const int side = side_of(F.type);
    const int32_t group = move_group(F.type);
    const std::vector<int32_t> own = range_problems(w, first, last);
    const bool filter = group_filter_down(sw);

    // The next problem P and the target T, its last block. With order 2
    // only a frame of the range's own kind (a question frame and a text
    // block counting alike) names P: a header of the next problem does not.
    const int32_t group_code = FrameKindGroup(F.type);
    auto names_problem = [&](const block_info& b) {
        if (sw.order != MONDAITHENKAITO || b.type == group_code) return true;
        return move_group(group_code) == FRAME_MONDAI && (b.type == FRAME_MONDAI || b.type == FRAME_TEXT);
    };
    int32_t target = last, p = 0;
    for (block_info b = w.next(L); !b.none(); b = w.next(b)) {
        if (print_boundary(b, sw)) {
            if (p == 0) return MoveBlocksAcrossPrintDown(caret, first, last);
            continue;
        }
        if (b.mondai <= 0) continue;
        if (filter && move_group(b.type) != group) continue;
        if (holds(own, b.mondai)) continue;
        if (p == 0) {
            target = b.id;
            if (b.visible() && names_problem(b)) p = b.mondai;
        } else if (b.mondai == p) {
            target = b.id;
        } else {
            break;
        }
    }
    if (target == last) return -1;

    if (sw.order == MONDAITHENKAITO || sw.order == KAITOONLY) {
        if (sw.show_mondai && side != SIDE_QUESTION) {
            int32_t qs, qe, part_end;
            FindQuestionCounterpartDown(first, last, qs, qe, part_end);
            if (qs >= 0 && qe >= 0) {
                const int32_t qt = problem_target(w, qe, p, own, true, part_end);
                if (qt >= 0 && MoveFrameRange(qt, blockText, qs, qe) != 0) return -1;
            }
        }
        // The answer part's target is taken from the end of its run, the
        // explanation part's from its last block alone.
        const int moved = move_answer_parts(w, sw, side, first, last, own, p, [&](const part_run& r) {
            if (r.start < 0 || r.end < 0) return 0;
            const bool answer = r.part == SIDE_ANSWER;
            const int32_t t = problem_target(w, r.end, p, own, true, answer ? r.run_end : -1);
            return t >= 0 && MoveFrameRange(t, blockText, r.start, r.end) != 0 ? -1 : 0;
        });
        if (moved != 0) return -1;
    }

    const block_info T = w.at(target);
    const int32_t target_problem = is_boundary_kind(T.type) ? 0 : T.mondai;
    if (target_problem != F.mondai) plan_reorder(F.mondai, target_problem, true, L.mondai);
    if (MoveFrameRange(target, blockText, first, last) != 0) return -1;
    return target - last + caret;
}
