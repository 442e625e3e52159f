// A whole problem (or text block) that is the first of its print moves up to
// the end of the previous print; the last of its print moves down to the
// start of the next one, behind its print head. Its counterparts in the
// all-answers parts go along, the print starts follow, and the teacher is
// warned when the print it leaves becomes empty.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "main/blocks/move_support.h"
#include "main/builder/part_text.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace {

// The walk that finds where a range (or one of its counterparts) goes in
// the neighbouring print: every block passed becomes the target; the walk
// ends at the first shown block of another problem of the range's part
// after the print boundary, whose problem is the neighbour.
struct across_target {
    int32_t target = -1;
    int32_t neighbour = 0;   // the problem whose block ended the walk
    bool met_heading = false;  // an all-answers heading was met
};

across_target find_target(const block_index_walk& w, const move_switches& sw, int32_t edge, int side,
                          const std::vector<int32_t>& own, bool down) {
    across_target t;
    const int32_t group = side == SIDE_QUESTION ? FRAME_MONDAI : side == SIDE_ANSWER ? FRAME_KOTAE : FRAME_KAITO;
    const bool filter = part_filter(sw);
    bool crossed = false;
    auto step = [&](const block_info& b) { return down ? w.next(b) : w.prev(b); };
    for (block_info b = step(w.at(edge)); !b.none(); b = step(b)) {
        if (b.type == FRAME_ZENKAITO) t.met_heading = true;
        if (print_boundary(b, sw)) {
            if (crossed) break;
            crossed = true;
            t.target = b.id;
            if (!sw.show_mondai && step(b).type == FRAME_ZENKAITO) break;
            continue;
        }
        if (!down && crossed && b.type == FRAME_ZENKAITO && sw.show_mondai && side != SIDE_QUESTION) break;
        if (b.mondai == 0) {
            if (crossed && b.type == FRAME_MONDAI) break;
            t.target = b.id;
            continue;
        }
        if (holds(own, b.mondai) || !crossed || (filter && move_group(b.type) != group)) {
            t.target = b.id;
            continue;
        }
        if (b.visible()) {
            t.neighbour = b.mondai;
            break;
        }
        if (b.seq > 0) {
            // A hidden sub-question beside shown frames of its problem: the
            // walk ends at it.
            bool shown_beside = false;
            for (block_info y = step(b); !y.none() && y.mondai == b.mondai; y = step(y))
                if (y.visible()) shown_beside = true;
            if (shown_beside) {
                t.neighbour = b.mondai;
                break;
            }
        }
        t.target = b.id;
    }
    return t;
}

}  // namespace

// The frames of a move across a print break go in their parts from the
// last part backward: a target that is a print head or an all-answers
// heading is found in the text by the block that follows it, which is
// often a frame of the moved problem itself (its question frame behind the
// print head), and must still stand there when its move is made.
int CBlockOperations::run_moves(std::vector<counterpart_move> moves) {
    std::stable_sort(moves.begin(), moves.end(),
                     [](const counterpart_move& a, const counterpart_move& b) { return a.start > b.start; });
    for (const counterpart_move& m : moves)
        if (MoveFrameRange(m.target, blockText, m.start, m.end) != 0) return -1;
    return 0;
}

int CBlockOperations::move_answer_parts(const block_index_walk& w, const move_switches& sw, int side, int32_t first,
                                        int32_t last, const std::vector<int32_t>& own, int32_t neighbour,
                                        const std::function<int(const part_run&)>& move) {
    if (is_text_block_id(neighbour)) return 0;
    int32_t run_end = -1;
    if (sw.show_kotae && side != SIDE_ANSWER) {
        const int32_t z = answer_anchor(side, first, last);
        if (z > 0) {
            part_run r;
            r.part = SIDE_ANSWER;
            r.anchor = z;
            FindKotaeCounterpart(first, last, r.start, r.end, run_end, z);
            r.run_end = run_end;
            if (move(r) != 0) return -1;
        }
    }
    if (sw.show_kaisetsu && side != SIDE_EXPLANATION) {
        const int32_t anchor = explanation_anchor(w, sw, side, first, last, run_end);
        if (anchor >= 0) {
            part_run r;
            r.part = SIDE_EXPLANATION;
            r.anchor = anchor;
            explanation_frames(w, anchor, own, r.start, r.end);
            if (move(r) != 0) return -1;
        }
    }
    return 0;
}

int CBlockOperations::MoveBlocksAcrossPrintUp(int32_t first, int32_t last) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first), L = w.at(last);
    if (F.none() || L.none() || !env_ || !env_->doc) return -1;
    mondai_array* problems = env_->problems;
    PrintTable* prints = env_->prints;
    listPlan.clear();

    // The answer prints of the print the problem leaves and of the one
    // before it are built again once the move is stored.
    std::vector<int32_t> marks;
    if (problems && prints) {
        const std::vector<int> order = print_order(*problems);
        const int32_t e = entry_of(problems, L.mondai);
        int32_t h = -1;
        for (int i : order) {
            if (problems->entries[std::size_t(i)].print_header_index >= 0)
                h = problems->entries[std::size_t(i)].print_header_index;
            if (i == e) break;
        }
        if (e >= 0 && h >= 0)
            for (int32_t p : {h, h - 1})
                if (p >= 0 && p < prints->count) marks.push_back(prints->records[std::size_t(p)].print_id);
    }

    if (!load_document_text()) return -1;
    const int side = side_of(F.type);
    const int32_t group = move_group(F.type);
    const std::vector<int32_t> own = range_problems(w, first, last);

    // Alone in its print: M0267 names the print it leaves empty.
    bool alone = true;
    for (block_info b = w.next(L); !b.none(); b = w.next(b)) {
        if (print_boundary(b, sw)) break;
        if (move_group(b.type) == group && b.mondai > 0 && !holds(own, b.mondai)) {
            alone = false;
            break;
        }
    }
    int32_t caret_print = 0;
    const bool print_found = FindPrintAtCaret(*env_->doc, caret_print);
    if (alone) {
        std::u16string name;
        if (prints && caret_print >= 0 && caret_print < prints->count)
            name = SjisToWideString(prints->records[std::size_t(caret_print)].print_name);
        if (env_->ask_ok && !env_->ask_ok(267, name)) return -1;
        if (!print_found && prints && prints->count == 0) listPlan.add_print = name;
    }
    listPlan.answer_prints = marks;

    const across_target range_target = find_target(w, sw, first, side, own, false);
    if (range_target.target < 0) return -1;
    const int32_t p = range_target.neighbour;

    // Counterparts, each in its part behind the neighbour's frames there.
    int32_t moved_before = 0;  // counterpart blocks now standing before the target
    std::vector<counterpart_move> moves;
    auto move_counterpart = [&](int32_t start, int32_t end, int part) {
        if (start < 0 || end < 0) return 0;
        const across_target t = find_target(w, sw, start, part, own, false);
        if (t.target < 0) return 0;
        moves.push_back({start, end, t.target});
        if (start > range_target.target && t.target <= range_target.target) moved_before += end - start + 1;
        return 0;
    };
    if (sw.order == MONDAITHENKAITO || sw.order == KAITOONLY) {
        if (sw.show_mondai && side != SIDE_QUESTION) {
            int32_t qs, qe, part_end, p0;
            FindQuestionCounterpart(first, last, qs, qe, part_end, p0);
            if (move_counterpart(qs, qe, SIDE_QUESTION) != 0) return -1;
        }
        if (move_answer_parts(w, sw, side, first, last, own, p,
                              [&](const part_run& r) { return move_counterpart(r.start, r.end, r.part); }) != 0)
            return -1;
    }

    // Print starts: the moved problem ends the previous print (or opens it
    // when that print shows no problem); the next problem of the print it
    // leaves opens that print.
    if (problems) {
        const std::vector<std::vector<int>> groups = problems_by_print(*problems);
        const int moved = entry_of(problems, F.mondai);
        const int i = print_holding(groups, moved);
        search_select_request select;
        select.flag = 1;
        select.move_kind = 1;
        select.moved_problem = F.mondai;
        if (moved >= 0 && i >= 1) {
            const int32_t saved = problems->entries[std::size_t(moved)].print_header_index;
            bool previous_checked = false;
            for (int e : groups[std::size_t(i - 1)]) previous_checked = previous_checked || problem_checked(*problems, e);
            if (previous_checked) {
                listPlan.print_starts.emplace_back(moved, -1);
            } else {
                listPlan.print_starts.emplace_back(moved, i - 1);
                for (int e : groups[std::size_t(i - 1)]) listPlan.print_starts.emplace_back(e, -1);
                select.select_print = i;
            }
            const int last_entry = entry_of(problems, L.mondai);
            const std::vector<int>& mine = groups[std::size_t(i)];
            for (std::size_t k = 0; k + 1 < mine.size(); ++k)
                if (mine[k] == last_entry) {
                    if (saved >= 0) listPlan.print_starts.emplace_back(mine[k + 1], saved);
                    break;
                }
            for (int q = 0; q < i; ++q)
                for (int e : groups[std::size_t(q)])
                    if (problem_checked(*problems, e)) {
                        const std::string& id = problems->entries[std::size_t(e)].id;
                        select.select_problem = std::atoi(id.c_str());
                    }
        }
        listPlan.select = select;
    }

    moves.push_back({first, last, range_target.target});
    if (run_moves(moves) != 0) return -1;
    return range_target.target + moved_before;
}

int CBlockOperations::MoveBlocksAcrossPrintDown(int32_t caret, int32_t first, int32_t last) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first), L = w.at(last);
    if (F.none() || L.none() || !env_ || !env_->doc) return -1;
    mondai_array* problems = env_->problems;
    PrintTable* prints = env_->prints;
    listPlan.clear();

    std::vector<int32_t> marks;
    if (problems && prints) {
        const block_info before = first == last ? w.prev(F) : w.prev(L);
        const std::vector<int> order = print_order(*problems);
        const int32_t e = entry_of(problems, before.mondai);
        int32_t h = -1;
        for (int i : order) {
            if (problems->entries[std::size_t(i)].print_header_index >= 0)
                h = problems->entries[std::size_t(i)].print_header_index;
            if (i == e) break;
        }
        if (e >= 0 && h >= 0)
            for (int32_t p : {h, h + 1})
                if (p >= 0 && p < prints->count) marks.push_back(prints->records[std::size_t(p)].print_id);
    }

    if (!load_document_text()) return -1;
    const int side = side_of(F.type);
    const std::vector<int32_t> own = range_problems(w, first, last);

    // The frames that tell whether the problem is alone in its print: its
    // question frames when the range is an answer or explanation range and
    // the questions are printed, else the range.
    int32_t lone_first = first, lone_last = last;
    if (sw.show_mondai && side != SIDE_QUESTION) {
        block_info start;
        for (block_info b = w.prev(F); !b.none(); b = w.prev(b)) {
            if (b.type == FRAME_PTHEADER) break;
            start = b;
        }
        int32_t qf = -1, qend = -1;
        for (block_info b = start; !b.none() && !is_boundary_kind(b.type); b = w.next(b)) {
            if (qf < 0 && holds(own, b.mondai) && move_group(b.type) == FRAME_MONDAI) qf = b.id;
            if (b.type == FRAME_MONDAI || b.type == FRAME_B_QU_FOOTER || b.type == FRAME_S_QU_FOOTER) qend = b.id;
        }
        int32_t ql = -1;
        for (block_info b = w.at(qend); !b.none() && qf >= 0 && b.id >= qf; b = w.prev(b))
            if (holds(own, b.mondai)) {
                ql = b.id;
                break;
            }
        if (qf >= 0 && ql >= 0) {
            lone_first = qf;
            lone_last = ql;
        }
    }
    const int32_t lone_group = move_group(w.at(lone_first).type);
    bool alone = true;
    for (block_info b = w.next(w.at(lone_last)); !b.none() && alone; b = w.next(b)) {
        if (print_boundary(b, sw)) break;
        if (move_group(b.type) == lone_group && b.mondai > 0 && !holds(own, b.mondai)) alone = false;
    }
    const block_info before_start = w.prev(w.at(lone_first));
    if (alone && !print_boundary(before_start, sw))
        for (block_info b = before_start; !b.none(); b = w.prev(b)) {
            if (print_boundary(b, sw)) break;
            if (move_group(b.type) == lone_group && b.mondai > 0 && !holds(own, b.mondai)) {
                alone = false;
                break;
            }
        }
    int32_t caret_print = 0;
    const bool print_found = FindPrintAtCaret(*env_->doc, caret_print);
    if (alone && caret_print > 0) {
        std::u16string name;
        if (prints && caret_print < prints->count)
            name = SjisToWideString(prints->records[std::size_t(caret_print)].print_name);
        if (env_->ask_ok && !env_->ask_ok(267, name)) return -1;
        if (!print_found && prints && prints->count == 0) listPlan.add_print = name;
    }
    listPlan.answer_prints = marks;

    const across_target range_target = find_target(w, sw, last, side, own, true);
    if (range_target.target < 0) return -1;
    const int32_t p = range_target.neighbour;

    std::vector<counterpart_move> moves;
    int32_t moved_past = 0;  // counterpart blocks that leave the stretch before the target
    auto move_counterpart = [&](int32_t start, int32_t end, int part) {
        if (start < 0 || end < 0) return 0;
        const across_target t = find_target(w, sw, end, part, own, true);
        if (t.target < 0) return 0;
        moves.push_back({start, end, t.target});
        if (start < range_target.target && t.target >= range_target.target) moved_past += end - start + 1;
        return 0;
    };
    if (sw.order == MONDAITHENKAITO || sw.order == KAITOONLY) {
        if (sw.show_mondai && side != SIDE_QUESTION) {
            int32_t qs, qe, part_end;
            FindQuestionCounterpartDown(first, last, qs, qe, part_end);
            if (move_counterpart(qs, qe, SIDE_QUESTION) != 0) return -1;
        }
        if (move_answer_parts(w, sw, side, first, last, own, p,
                              [&](const part_run& r) { return move_counterpart(r.start, r.end, r.part); }) != 0)
            return -1;
    }

    // Print starts: the moved problem opens the next print; the problem that
    // follows it in its print takes its print start, and the next print's
    // first problem no longer opens it.
    if (problems) {
        const std::vector<std::vector<int>> groups = problems_by_print(*problems);
        const int moved = entry_of(problems, F.mondai);
        const int i = print_holding(groups, moved);
        search_select_request select;
        select.flag = 1;
        select.move_kind = 2;
        select.moved_problem = F.mondai;
        if (moved >= 0 && i >= 0) {
            const int32_t saved = problems->entries[std::size_t(moved)].print_header_index;
            listPlan.print_starts.emplace_back(moved, i + 1);
            const int last_entry = entry_of(problems, L.mondai);
            const std::vector<int>& mine = groups[std::size_t(i)];
            for (std::size_t k = 0; k + 1 < mine.size(); ++k)
                if (mine[k] == last_entry) {
                    listPlan.print_starts.emplace_back(mine[k + 1], saved);
                    break;
                }
            if (std::size_t(i + 1) < groups.size() && !groups[std::size_t(i + 1)].empty()) {
                const int next_first = groups[std::size_t(i + 1)].front();
                listPlan.print_starts.emplace_back(next_first, -1);
                select.select_problem = std::atoi(problems->entries[std::size_t(next_first)].id.c_str());
            }
        }
        listPlan.select = select;
    }

    moves.push_back({first, last, range_target.target});
    if (run_moves(moves) != 0) return -1;
    return range_target.target - last + caret - moved_past;
}
