// Where a moved problem's or sub-question's frames stand in the other parts
// of the worksheet: its question frames before the all-answers part, its
// answer and explanation frames after the all-answers heading (orders 2 and
// 4) or after the problem itself (order 3).
#include <algorithm>
#include <cstdio>

#include "main/blocks/move_support.h"
#include "main/builder/part_text.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

// Headers count with their side, but footers and headings fall to SIDE_NONE. A range opening with
// such a block differs from all three sides, so sub_question_counterparts then searches every part
// that is shown.
int side_of(int32_t kind) {
    switch (kind) {
        case FRAME_MONDAI:
        case FRAME_TEXT:
        case FRAME_S_QU_HEADER:
        case FRAME_B_QU_HEADER: return SIDE_QUESTION;
        case FRAME_KOTAE:
        case FRAME_S_KO_HEADER:
        case FRAME_B_KO_HEADER: return SIDE_ANSWER;
        case FRAME_KAITO:
        case FRAME_S_AN_HEADER:
        case FRAME_B_AN_HEADER: return SIDE_EXPLANATION;
        default: return SIDE_NONE;
    }
}

// Both ends are included. Ids are kept once, in the order they first appear, and blocks without a
// problem are passed over: problems 5, 5, 0, 7, 5 give {5, 7}. If last does not follow first, the
// walk runs to the end of the blocks.
std::vector<int32_t> range_problems(const block_index_walk& w, int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (block_info b = w.at(first); !b.none(); b = w.next(b)) {
        if (b.mondai > 0 && !holds(ids, b.mondai)) ids.push_back(b.mondai);
        if (b.id == last) break;
    }
    return ids;
}

bool holds(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The lookup key is the id padded with zeros to eight digits, so 42 is sought as "00000042". The
// longest positive int32_t has ten digits and fits the buffer. A null array or an id of 0 or less
// gives -1 without a lookup.
int32_t entry_of(const mondai_array* problems, int32_t id) {
    if (!problems || id <= 0) return -1;
    char text[16];
    std::snprintf(text, sizeof text, "%08d", int(id));
    return find_mondai(*problems, text);
}

// An entry with a header index of 0 or more switches to that print; a negative index keeps the
// entry in the current one. Entries a, b, c, d with indexes 0, -1, 1, -1 give {a, b} and {c, d}.
// Skipped indexes leave empty prints, and the result has at least one print even without problems.
std::vector<std::vector<int>> problems_by_print(const mondai_array& problems) {
    std::vector<std::vector<int>> prints(1);
    std::size_t current = 0;
    for (int i : print_order(problems)) {
        const int32_t h = problems.entries[std::size_t(i)].print_header_index;
        if (h >= 0) current = std::size_t(h);
        if (prints.size() <= current) prints.resize(current + 1);
        prints[current].push_back(i);
    }
    return prints;
}

// Gives the index of the first print that lists the entry, or -1 when none does.
int print_holding(const std::vector<std::vector<int>>& prints, int entry) {
    for (std::size_t p = 0; p < prints.size(); ++p)
        for (int i : prints[p])
            if (i == entry) return int(p);
    return -1;
}

// The entry is used as an index unchecked, so a -1 from entry_of has to be filtered out before the
// call.
bool problem_checked(const mondai_array& problems, int entry) {
    return problems.entries[std::size_t(entry)].shown != 0;
}

// The division drops the last six digits, so the ids 91000000 to 91999999 qualify.
bool is_text_block_id(int32_t id) {
    return id / 1000000 == 91;
}

move_switches switches_of(const CBlockOperations& ops) {
    move_switches s;
    const varno_style& st = ops.style();
    s.order = ops.order();
    s.alternate_shomon = st.alternate_shomon != 0;
    s.show_mondai = st.show_mondai != 0;
    s.show_kotae = st.show_kotae != 0;
    s.show_kaisetsu = st.show_kaisetsu != 0;
    // Without an environment the two hidden flags keep the defaults of move_switches.
    if (const block_env* e = ops.env()) {
        s.answers_hidden = e->answers_hidden != 0;
        s.explanations_hidden = e->explanations_hidden != 0;
    }
    return s;
}

// Direction 1 walks forward, any other value backward, and the start block itself is not tested.
// The search stays within the print, as a print head ends it with 0, the value for not found. When
// answers and explanations are both hidden, a block of the question group serves as the hit in
// place of the heading.
int32_t CBlockOperations::FindZenkaitoBlock(int direction, int32_t start) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    block_info b = w.at(start);
    for (b = direction == 1 ? w.next(b) : w.prev(b); !b.none(); b = direction == 1 ? w.next(b) : w.prev(b)) {
        if (b.type == FRAME_ZENKAITO) return b.id;
        if (sw.both_hidden() && FrameKindGroup(b.type) == FRAME_MONDAI) return b.id;
        if (b.type == FRAME_PTHEADER) return 0;
    }
    return 0;
}

// The all-answers heading of the range's print: forward from a question
// range, backward from an explanation range. A later print of an
// answers-and-explanations worksheet has no heading of its own: its
// answers begin behind its print head.
int32_t CBlockOperations::answer_anchor(int side, int32_t first, int32_t last) {
    // The search leaves the range on the side where the heading lies: behind last for a question
    // range, before first for the others.
    const int32_t z = side == SIDE_QUESTION ? FindZenkaitoBlock(1, last) : FindZenkaitoBlock(-1, first);
    if (z > 0 || side == SIDE_QUESTION || order() != KAITOONLY) return z;
    const block_index_walk w = blocks();
    // The backward search above has stopped at a print head or run out of blocks, so this walk
    // finds the head of the range's own print, or nothing.
    for (block_info b = w.prev(w.at(first)); !b.none(); b = w.prev(b))
        if (b.type == FRAME_PTHEADER) return b.id;
    return 0;
}

namespace {

// FRAME_MONDAI is both an opening and a closing kind, so a question without header or footer
// frames still delimits itself.
bool question_opening(int32_t t) {
    return t == FRAME_MONDAI || t == FRAME_B_QU_HEADER || t == FRAME_S_QU_HEADER;
}
bool question_closing(int32_t t) {
    return t == FRAME_MONDAI || t == FRAME_B_QU_FOOTER || t == FRAME_S_QU_FOOTER;
}

// The question frames of the range's first and last problem in the
// question part of the print that holds the frame the range belongs with.
void question_counterpart(const block_index_walk& w, int32_t first, int32_t last, int32_t& start, int32_t& end,
                          int32_t& part_end, int32_t& section_start) {
    // The outputs are filled one by one and the function returns at the first one it cannot find.
    // A start of 0 or more therefore does not promise an end; callers have to check the values
    // they use.
    start = end = part_end = section_start = -1;
    block_info f = w.at(first);
    // A header or footer is replaced by its parent first, so that the next step up starts from the
    // main frame in both cases.
    if (is_header_or_footer_kind(f.type)) f = w.at(f.parent);
    const block_info q = w.at(f.parent);
    if (q.none()) return;
    // Each hit overwrites the one before, so the walk back to the print head leaves the earliest
    // opening frame of the print.
    for (block_info b = q; !b.none() && b.type != FRAME_PTHEADER; b = w.prev(b))
        if (question_opening(b.type)) section_start = b.id;
    if (section_start < 0) return;
    const int32_t first_problem = w.at(first).mondai, last_problem = w.at(last).mondai;
    for (block_info b = w.at(section_start); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
        if (b.mondai == first_problem && question_opening(b.type)) {
            start = b.id;
            break;
        }
    if (start < 0) return;
    // Runs on to the boundary without looking at the problem, so part_end is the last closing
    // frame of the whole question part, not of this range.
    for (block_info b = w.at(start); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
        if (question_closing(b.type)) part_end = b.id;
    if (part_end < 0) return;
    // Walking back from the part's end makes the first match the last block of last_problem. The
    // bound compares ids and so relies on them rising in walk order.
    for (block_info b = w.at(part_end); !b.none() && b.id >= section_start; b = w.prev(b))
        if (b.mondai == last_problem) {
            end = b.id;
            break;
        }
}

}  // namespace

void CBlockOperations::FindQuestionCounterpart(int32_t first, int32_t last, int32_t& start, int32_t& end,
                                               int32_t& part_end, int32_t& section_start) {
    question_counterpart(blocks(), first, last, start, end, part_end, section_start);
}

// The same search for callers that have no use for the section start, which is dropped here.
void CBlockOperations::FindQuestionCounterpartDown(int32_t first, int32_t last, int32_t& start, int32_t& end,
                                                   int32_t& part_end) {
    int32_t section_start = -1;
    question_counterpart(blocks(), first, last, start, end, part_end, section_start);
}

// Looks for the answers of the range behind the block zenkaito, within its print. start is the
// first answer frame or header of the first problem, run_end the last block before explanations or
// a print head, and end the last block of the last problem inside that run. Outputs not found stay
// -1.
void CBlockOperations::FindKotaeCounterpart(int32_t first, int32_t last, int32_t& start, int32_t& end,
                                            int32_t& run_end, int32_t zenkaito) {
    start = end = run_end = -1;
    const block_index_walk w = blocks();
    const int32_t first_problem = w.at(first).mondai, last_problem = w.at(last).mondai;
    for (block_info b = w.next(w.at(zenkaito)); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b))
        if (b.mondai == first_problem &&
            (b.type == FRAME_KOTAE || b.type == FRAME_S_KO_HEADER || b.type == FRAME_B_KO_HEADER)) {
            start = b.id;
            break;
        }
    if (start < 0) return;
    // The start block is an answer kind and passes the test, so run_end is at least start. The run
    // may go on over answers of problems outside the range.
    for (block_info b = w.at(start); !b.none(); b = w.next(b)) {
        if (b.type == FRAME_KAITO || b.type == FRAME_B_AN_HEADER || b.type == FRAME_S_AN_HEADER ||
            b.type == FRAME_PTHEADER)
            break;
        run_end = b.id;
    }
    for (block_info b = w.at(run_end); !b.none() && b.id >= start; b = w.prev(b))
        if (b.mondai == last_problem) {
            end = b.id;
            break;
        }
}

int32_t explanation_anchor(const block_index_walk& w, const move_switches& sw, int side, int32_t first,
                           int32_t last, int32_t run_end) {
    // Explanations are searched for behind the answers, so the end of a found answer run is the
    // closest anchor and needs no walk.
    if (run_end >= 0) return run_end;
    const bool forward = side == SIDE_QUESTION;
    for (block_info b = forward ? w.next(w.at(last)) : w.prev(w.at(first)); !b.none();
         b = forward ? w.next(b) : w.prev(b)) {
        if (b.type == FRAME_PTHEADER) break;
        if (b.type == FRAME_ZENKAITO || (sw.both_hidden() && FrameKindGroup(b.type) == FRAME_MONDAI)) return b.id;
    }
    // An answer range without a heading in its print can anchor at its own first block, because
    // its explanations are sought further on. The other sides report -1.
    return side == SIDE_ANSWER ? first : -1;
}

// start is the first explanation frame behind the anchor that belongs to one of the own problems,
// whichever comes first. With explanation frames of 5, 7 and 9 and own {5, 7}, start is the frame
// of 5, bound that of 9, and the walk back puts end on the frame of 7.
void explanation_frames(const block_index_walk& w, int32_t anchor, const std::vector<int32_t>& own, int32_t& start,
                        int32_t& end) {
    start = end = -1;
    for (block_info b = w.next(w.at(anchor)); !b.none(); b = w.next(b))
        if (holds(own, b.mondai) &&
            (b.type == FRAME_KAITO || b.type == FRAME_S_AN_HEADER || b.type == FRAME_B_AN_HEADER)) {
            start = b.id;
            break;
        }
    int32_t bound = -1;
    if (start >= 0)
        for (block_info b = w.at(start); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b)) bound = b.id;
    for (block_info b = w.at(bound); !b.none() && b.id > anchor; b = w.prev(b)) {
        // Meeting an answer frame or answer footer means the walk back has left the explanations;
        // end then stays -1.
        if (b.type == FRAME_KOTAE || b.type == FRAME_B_KO_FOOTER || b.type == FRAME_S_KO_FOOTER) break;
        if (holds(own, b.mondai)) {
            end = b.id;
            break;
        }
    }
}

namespace {

// The range's blocks as keys (problem, seq), in order, each run of one key
// once.
std::vector<std::pair<int32_t, int32_t>> range_keys(const block_index_walk& w, int32_t first, int32_t last) {
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (block_info b = w.at(first); !b.none(); b = w.next(b)) {
        const std::pair<int32_t, int32_t> k{b.mondai, b.seq};
        // Only neighbouring repeats are merged: (5,1), (5,1), (5,2), (5,1) give (5,1), (5,2),
        // (5,1). Blocks without a problem contribute keys too.
        if (keys.empty() || keys.back() != k) keys.push_back(k);
        if (b.id == last) break;
    }
    return keys;
}

// The target among the counterparts of the neighbouring sub-question: from
// `from` away from the range over the problem's blocks, the farthest block
// of seq `neighbour` before another seq; the walk also ends at `stop`.
int32_t neighbour_target(const block_index_walk& w, int32_t from, int32_t problem, int32_t neighbour, bool down,
                         int32_t stop) {
    int32_t target = -1;
    for (block_info b = down ? w.next(w.at(from)) : w.prev(w.at(from)); !b.none(); b = down ? w.next(b) : w.prev(b)) {
        // Blocks without a problem are passed over, while one of another problem ends the walk.
        // Going down for neighbour 3, blocks 21 and 22 of seq 3 followed by 23 of seq 4 give 22.
        if (b.mondai > 0) {
            if (b.mondai != problem) break;
            if (b.seq == neighbour)
                target = b.id;
            else if (target >= 0)
                break;
        }
        // Tested after the block has been looked at, so the stop block itself can still be the
        // target.
        if (b.id == stop) break;
    }
    return target;
}

}  // namespace

// Works through the question, answer and explanation parts in turn, leaving out the range's own
// side and parts that are not shown. A part yields a move when its start, end and target make
// ready() true. Nothing is moved here: the ids describe the blocks as they stand at the call, so
// carrying out one move may outdate the others.
std::vector<counterpart_move> sub_question_counterparts(CBlockOperations& ops, int32_t first, int32_t last,
                                                        int32_t neighbour, bool down) {
    std::vector<counterpart_move> moves;
    const block_index_walk w = ops.blocks();
    const move_switches sw = switches_of(ops);
    const block_info F = w.at(first), L = w.at(last);
    const int side = side_of(F.type);
    // In this order answers and explanations stand next to their question, so the walks below also
    // accept neighbouring blocks of the problem as anchor, not just the all-answers heading.
    const bool close = sw.order == ALTERNATE;
    const std::vector<std::pair<int32_t, int32_t>> keys = range_keys(w, first, last);
    if (keys.empty()) return moves;
    auto key_of = [](const block_info& b) { return std::pair<int32_t, int32_t>{b.mondai, b.seq}; };

    // Question part.
    if (sw.show_mondai && side != SIDE_QUESTION) {
        block_info f = F;
        if (is_header_or_footer_kind(f.type)) f = w.at(f.parent);
        int32_t p0 = -1;
        for (block_info b = w.at(f.parent); !b.none() && b.type != FRAME_PTHEADER; b = w.prev(b))
            if (question_opening(b.type)) p0 = b.id;
        counterpart_move m;
        if (p0 >= 0) {
            // The first key may have no question frame, so the keys are tried in order until one
            // matches. Large-problem headers are not accepted as a start, which keeps them out of
            // a sub-question's move.
            for (const auto& k : keys) {
                for (block_info b = w.at(p0); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
                    if (key_of(b) == k && (b.type == FRAME_MONDAI || b.type == FRAME_S_QU_HEADER)) {
                        m.start = b.id;
                        break;
                    }
                if (m.start >= 0) break;
            }
        }
        int32_t qe = -1;
        if (m.start >= 0)
            for (block_info b = w.at(m.start); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
                if (question_closing(b.type)) qe = b.id;
        if (qe >= 0) {
            // The mirror of the start search: keys from the last to the first, blocks from the end
            // of the part back, so the first match is the farthest block of the range.
            for (auto k = keys.rbegin(); k != keys.rend() && m.end < 0; ++k)
                for (block_info b = w.at(qe); !b.none() && b.id >= p0; b = w.prev(b))
                    if (key_of(b) == *k) {
                        m.end = b.id;
                        break;
                    }
        }
        if (m.start >= 0 && m.end >= 0)
            m.target = down ? neighbour_target(w, m.end, F.mondai, neighbour, true, qe)
                            : neighbour_target(w, m.start, F.mondai, neighbour, false, p0);
        if (m.ready()) moves.push_back(m);
    }

    // Answer part.
    int32_t answer_end = -1;
    // Kept outside the answer part because the explanation part uses it as its anchor.
    if (sw.show_kotae && side != SIDE_ANSWER) {
        int32_t k = -1;
        // Each walk takes in the block it starts at.
        if (side == SIDE_QUESTION) {
            for (block_info b = L; !b.none(); b = w.next(b)) {
                if (b.type == FRAME_ZENKAITO) {
                    k = b.id;
                    break;
                }
                if (b.type == FRAME_PTHEADER) break;
                // k advances over the problem's question blocks and rests on the last one. With
                // question blocks 12 and 13 and an answer at 14, k becomes 13 and the search below
                // begins at 14.
                if (close) {
                    if (b.mondai == L.mondai && FrameKindGroup(b.type) == FRAME_MONDAI)
                        k = b.id;
                    else
                        break;
                }
            }
        } else {
            for (block_info b = F; !b.none(); b = w.prev(b)) {
                if (b.type == FRAME_ZENKAITO) {
                    k = b.id;
                    break;
                }
                if (b.type == FRAME_PTHEADER) break;
                // Going back, k passes over the problem's own explanations and answers until a
                // question block ends the walk and becomes the anchor, so the answers lie behind
                // k.
                if (close) {
                    const int32_t g = FrameKindGroup(b.type);
                    if (g == FRAME_MONDAI) {
                        k = b.id;
                        break;
                    }
                    if (b.mondai == L.mondai && (g == FRAME_KAITO || g == FRAME_KOTAE))
                        k = b.id;
                    else
                        break;
                }
            }
        }
        if (k >= 0) {
            counterpart_move m;
            for (const auto& key : keys) {
                for (block_info b = w.next(w.at(k)); !b.none(); b = w.next(b))
                    if (key_of(b) == key && (b.type == FRAME_KOTAE || b.type == FRAME_S_KO_HEADER)) {
                        m.start = b.id;
                        break;
                    }
                if (m.start >= 0) break;
            }
            // The run ends before explanations or a print head and can reach past the range; the
            // loop after it trims it to the last key found.
            if (m.start >= 0)
                for (block_info b = w.at(m.start); !b.none(); b = w.next(b)) {
                    if (b.type == FRAME_KAITO || b.type == FRAME_B_AN_HEADER || b.type == FRAME_S_AN_HEADER ||
                        b.type == FRAME_PTHEADER)
                        break;
                    answer_end = b.id;
                }
            if (answer_end >= 0)
                for (auto key = keys.rbegin(); key != keys.rend() && m.end < 0; ++key)
                    for (block_info b = w.at(answer_end); !b.none() && b.id > k; b = w.prev(b))
                        if (key_of(b) == *key) {
                            m.end = b.id;
                            break;
                        }
            if (m.start >= 0 && m.end >= 0)
                m.target = down ? neighbour_target(w, m.end, F.mondai, neighbour, true, answer_end)
                                : neighbour_target(w, m.start, F.mondai, neighbour, false, k);
            if (m.ready()) moves.push_back(m);
        }
    }

    // Explanation part.
    if (sw.show_kaisetsu && side != SIDE_EXPLANATION) {
        int32_t anchor = answer_end;
        // Reached when answers are not shown, are the range's own side, or were not found.
        if (anchor < 0) {
            if (side == SIDE_QUESTION) {
                for (block_info b = L; !b.none(); b = w.next(b)) {
                    if (b.type == FRAME_ZENKAITO) {
                        anchor = b.id;
                        break;
                    }
                    if (b.type == FRAME_PTHEADER) break;
                    if (close) {
                        const int32_t g = FrameKindGroup(b.type);
                        // Explanations follow both question and answers, so the anchor moves over
                        // the blocks of both kinds.
                        if (b.mondai == L.mondai && (g == FRAME_MONDAI || g == FRAME_KOTAE))
                            anchor = b.id;
                        else
                            break;
                    }
                }
            } else {
                for (block_info b = F; !b.none(); b = w.prev(b)) {
                    if (b.type == FRAME_ZENKAITO) {
                        anchor = b.id;
                        break;
                    }
                    if (b.type == FRAME_PTHEADER) break;
                    if (close) {
                        const int32_t g = FrameKindGroup(b.type);
                        // A question or answer block of any problem ends this walk. As F is
                        // included, a range whose first block is in the answer group anchors at F
                        // at once. Unlike the answer walk, blocks that do not fit are passed over
                        // here.
                        if (g == FRAME_MONDAI || g == FRAME_KOTAE) {
                            anchor = b.id;
                            break;
                        }
                        if (b.mondai == L.mondai && g == FRAME_KAITO) anchor = b.id;
                    }
                }
            }
        }
        if (anchor >= 0) {
            counterpart_move m;
            for (const auto& key : keys) {
                for (block_info b = w.next(w.at(anchor)); !b.none(); b = w.next(b))
                    if (key_of(b) == key && (b.type == FRAME_KAITO || b.type == FRAME_S_AN_HEADER)) {
                        m.start = b.id;
                        break;
                    }
                if (m.start >= 0) break;
            }
            int32_t part_end = -1;
            if (m.start >= 0)
                for (block_info b = w.at(m.start); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b)) {
                    // Blocks without a problem stay in the part; the first block of another
                    // problem closes it.
                    if (b.mondai > 0 && b.mondai != F.mondai) break;
                    part_end = b.id;
                }
            if (part_end >= 0) {
                std::pair<int32_t, int32_t> tried{-1, -1};
                for (auto key = keys.rbegin(); key != keys.rend() && m.end < 0; ++key) {
                    // A key that shares its problem or its sequence with the key tried last is
                    // passed over. With keys (5,2) and (5,3), only (5,3) is looked for.
                    if (tried.first != -1 && (key->first == tried.first || key->second == tried.second)) continue;
                    tried = *key;
                    for (block_info b = w.at(part_end); !b.none() && b.id > anchor; b = w.prev(b)) {
                        // Keeps the end from being taken from answer blocks that stand between the
                        // anchor and the explanations.
                        if (b.type == FRAME_KOTAE || b.type == FRAME_B_KO_FOOTER || b.type == FRAME_S_KO_FOOTER) break;
                        if (key_of(b) == *key) {
                            m.end = b.id;
                            break;
                        }
                    }
                }
            }
            // Going down, the neighbour is sought behind the end as far as part_end; going up,
            // before the start back to the anchor.
            if (m.start >= 0 && m.end >= 0)
                m.target = down ? neighbour_target(w, m.end, F.mondai, neighbour, true, part_end)
                                : neighbour_target(w, m.start, F.mondai, neighbour, false, anchor);
            if (m.ready()) moves.push_back(m);
        }
    }
    return moves;
}
