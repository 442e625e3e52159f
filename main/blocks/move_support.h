// What the move bodies share inside main/blocks: the side of a range, the
// problems of a range, and the walks that find a sub-question's
// counterparts in the other parts of the worksheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/blocks/block_operations.h"
#include "main/document/records/print_style.h"

struct mondai_array;

// The side of a range by its first block's kind.
enum : int { SIDE_NONE = 0, SIDE_QUESTION = 1, SIDE_ANSWER = 2, SIDE_EXPLANATION = 3 };
int side_of(int32_t kind);

// The problems of the blocks first..last in order, each once.
std::vector<int32_t> range_problems(const block_index_walk& w, int32_t first, int32_t last);
bool holds(const std::vector<int32_t>& ids, int32_t id);

// A problem id written in the worksheet as a text block ("91" + six digits).
bool is_text_block_id(int32_t id);

// The problem array's entry of a problem id (as a number), -1 none.
int32_t entry_of(const mondai_array* problems, int32_t id);
// The problems on the worksheet by print: a problem with a print index
// opens that print; the entries in print order.
std::vector<std::vector<int>> problems_by_print(const mondai_array& problems);
// The print (its index) whose list holds the entry, -1 none.
int print_holding(const std::vector<std::vector<int>>& prints, int entry);
// The problem is ticked in the worksheet tree (shown on the worksheet).
bool problem_checked(const mondai_array& problems, int entry);

// The switches a move reads of the style and the view.
struct move_switches {
    int32_t order = MONDAITHENKAITO;
    bool alternate_shomon = false;
    bool show_mondai = false, show_kotae = false, show_kaisetsu = false;
    bool answers_hidden = false, explanations_hidden = false;
    // The view hides both the answers and the explanations.
    bool both_hidden() const { return answers_hidden && explanations_hidden; }
};
move_switches switches_of(const CBlockOperations& ops);

// One found counterpart: its first and last block and the block it goes in
// front of (upward) or behind (downward); -1 where none was found.
struct counterpart_move {
    int32_t start = -1, end = -1, target = -1;
    bool ready() const { return start >= 0 && end >= 0 && target >= 0; }
};

// The counterparts of a sub-question range (its blocks first..last, of
// problem F) in the other parts, in the order question, answer,
// explanation, with targets before (up) or behind (down) the counterparts
// of the sub-question whose seq is `neighbour`.
// The print boundary of a move: a print head, or an all-answers heading
// while the questions are not printed.
inline bool print_boundary(const block_info& b, const move_switches& s) {
    return b.type == FRAME_PTHEADER || (b.type == FRAME_ZENKAITO && !s.show_mondai);
}
// The group of a kind for the moves: question and text blocks as one.
inline int32_t move_group(int32_t kind) {
    return question_text_group(FrameKindGroup(kind));
}
// Order 2 keeps each part apart: a problem move counts only the blocks of
// its own part while answers or explanations are printed beside the
// questions (or both without them). Order 4 always stands its answers and
// explanations in parts of their own, so that a move of an answer past the
// last answer of a print is not taken for a move past an explanation.
inline bool part_filter(const move_switches& s) {
    if (s.order == KAITOONLY) return true;
    return s.order == MONDAITHENKAITO &&
           ((s.show_mondai && (s.show_kotae || s.show_kaisetsu)) || (!s.show_mondai && s.show_kotae && s.show_kaisetsu));
}

// The block after which a problem move looks for the explanation frames of
// its problems: the end of their answer run when one was found, else the
// all-answers heading (or, with both answer and explanation display off,
// the first question frame) met from the range towards the answers part; an
// answer range without a heading of its print (the later prints of an
// answers-and-explanations worksheet) looks from its own first block. -1
// when a print head comes first.
int32_t explanation_anchor(const block_index_walk& w, const move_switches& sw, int side, int32_t first,
                           int32_t last, int32_t run_end);
// The explanation frames of the range's problems after the anchor: from the
// first explanation, explanation header block of theirs to their last
// block before an answer frame, within the print.
void explanation_frames(const block_index_walk& w, int32_t anchor, const std::vector<int32_t>& own, int32_t& start,
                        int32_t& end);

std::vector<counterpart_move> sub_question_counterparts(CBlockOperations& ops, int32_t first, int32_t last,
                                                        int32_t neighbour, bool down);
