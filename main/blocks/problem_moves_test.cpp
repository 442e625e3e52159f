/*
 * Builds small worksheets in a given print order, moves the block under the caret or a selected
 * range, and compares the frames as short layout strings. In these strings P is a print head, m, o
 * and k are question, answer and explanation frames, t is a text block, z the all-answers heading
 * and | the border between prints; m1.2 is sub-question 2 of problem 1. A move leaves its result
 * in blockText and its follow-up work in listPlan. The document itself changes only when the
 * fixture stores that text, so block numbers returned by a move can be looked up only after the
 * store.
 */
#include <gtest/gtest.h>

#include "main/blocks/block_enablers.h"
#include "main/blocks/blocks_test_support.h"

namespace {

// Problem 1 with two small problems, problems 2 and 3 in the first print,
// problem 4 alone in the second.
const std::vector<block_problem> kFourProblems = {
    {"00000001", 2}, {"00000002", 0}, {"00000003", 0}, {"00000004", 0, 1}};

// One move and its expected outcome. The caret's block is named by frame kind, problem number and
// seq, where seq 0 is the problem's own frame and 1 or more a sub-question.
struct move_row {
    const char* name;
    int order;
    // With 1, the large problem's own frames are interleaved with those of its first sub-question
    // (m1 m1.1 o1 o1.1 k1 k1.1), and the next sub-question follows as a run of its own (m1.2 o1.2
    // k1.2).
    int alternate;
    int32_t type, problem, seq;  // the caret's block
    bool down;
    std::string before, after;  // frames_layout of the document
};

// Runs one move from the caret's block, checks the layout, that the result
// parses and composes, and that the block the body returned holds the
// frame the caret was in.
void expect_move(const move_row& r) {
    block_fixture f(r.order, kFourProblems, {u"第1回", u"第2回"});
    f.build(r.alternate);
    // Pins the starting layout first, so a change in how the fixture builds worksheets shows up
    // here and not as a wrong move.
    ASSERT_EQ(frames_layout(f.text()), r.before) << r.name;
    const int32_t caret = f.block(r.type, r.problem, r.seq);
    ASSERT_GT(caret, 0) << r.name;
    // The enablers get no block argument, so the caret has to be placed before they are asked.
    f.caret_in(caret);
    EXPECT_EQ(r.down ? CanMoveProblemDown(f.ops) : CanMoveProblemUp(f.ops), 1) << r.name;
    const int32_t result = r.down ? f.ops.MoveProblemDown(caret) : f.ops.MoveProblemUp(caret);
    // A refused move returns -1, and going on would compare text that no move has produced.
    ASSERT_GT(result, 0) << r.name;
    EXPECT_EQ(frames_layout(f.ops.blockText), r.after) << r.name;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(f.ops.blockText.c_str(), f.ops.blockText.size()), tinyxml2::XML_SUCCESS) << r.name;
    // The returned number counts blocks in the moved text, so the document must take that text
    // over before GetBlockSegment can find the frame.
    ASSERT_EQ(f.store(f.ops.blockText), 0) << r.name << ": " << f.w.msg;
    const fseg moved = f.doc.GetBlockSegment(result);
    EXPECT_EQ(moved.frame.frame_type, r.type) << r.name;
    EXPECT_EQ(moved.frame.mondai_id, r.problem) << r.name;
    EXPECT_EQ(moved.frame.seq, r.seq) << r.name;
}

}  // namespace

TEST(MoveProblems, EveryPartFollowsInEachOrder) {
    // Problem 3 moved up and problem 2 moved down are the same swap, so one expected string serves
    // both directions. It also serves a caret in the question, the answer or the explanation,
    // since the other parts have to follow whichever part the move starts from.
    const std::string o2 = "P m1 m1.1 m1.2 m2 m3 z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 | P m4 z o4 k4";
    const std::string o2_three_up = "P m1 m1.1 m1.2 m3 m2 z o1 o1.1 o1.2 o3 o2 k1 k1.1 k1.2 k3 k2 | P m4 z o4 k4";
    const std::string o3 = "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4";
    const std::string o3_three_up = "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m3 o3 k3 m2 o2 k2 | P m4 o4 k4";
    // This order prints no question frames, so its rows can start only from an answer or an
    // explanation.
    const std::string o4 = "P z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 | P o4 k4";
    const std::string o4_three_up = "P z o1 o1.1 o1.2 o3 o2 k1 k1.1 k1.2 k3 k2 | P o4 k4";
    // In the row that takes problem 2 past the large problem, the walk back from m2 meets m1.2,
    // m1.1 and m1, all of problem 1, and the last one met is the target. Problem 2 therefore lands
    // in front of the whole group and never between its sub-questions.
    const move_row rows[] = {
        {"order 1, problem 3 up", 1, 0, FRAME_MONDAI, 3, 0, false, "P m1 m1.1 m1.2 m2 m3 | P m4",
         "P m1 m1.1 m1.2 m3 m2 | P m4"},
        {"order 1, problem 2 down", 1, 0, FRAME_MONDAI, 2, 0, true, "P m1 m1.1 m1.2 m2 m3 | P m4",
         "P m1 m1.1 m1.2 m3 m2 | P m4"},
        {"order 2, problem 3 up from its question", 2, 0, FRAME_MONDAI, 3, 0, false, o2, o2_three_up},
        {"order 2, problem 3 up from its answer", 2, 0, FRAME_KOTAE, 3, 0, false, o2, o2_three_up},
        {"order 2, problem 3 up from its explanation", 2, 0, FRAME_KAITO, 3, 0, false, o2, o2_three_up},
        {"order 2, problem 2 down", 2, 0, FRAME_MONDAI, 2, 0, true, o2, o2_three_up},
        {"order 2, problem 2 up past a large problem", 2, 0, FRAME_MONDAI, 2, 0, false, o2,
         "P m2 m1 m1.1 m1.2 m3 z o2 o1 o1.1 o1.2 o3 k2 k1 k1.1 k1.2 k3 | P m4 z o4 k4"},
        {"order 3, problem 3 up", 3, 0, FRAME_MONDAI, 3, 0, false, o3, o3_three_up},
        {"order 3, problem 3 up from its answer", 3, 0, FRAME_KOTAE, 3, 0, false, o3, o3_three_up},
        {"order 4, problem 3 up from its answer", 4, 0, FRAME_KOTAE, 3, 0, false, o4, o4_three_up},
        {"order 4, problem 2 down from its explanation", 4, 0, FRAME_KAITO, 2, 0, true, o4, o4_three_up},
        // Sub-questions: the counterparts move within their problem.
        {"order 2, sub-question 2 up", 2, 0, FRAME_MONDAI, 1, 2, false, o2,
         "P m1 m1.2 m1.1 m2 m3 z o1 o1.2 o1.1 o2 o3 k1 k1.2 k1.1 k2 k3 | P m4 z o4 k4"},
        {"order 2, sub-question 1 down from its answer", 2, 0, FRAME_KOTAE, 1, 1, true, o2,
         "P m1 m1.2 m1.1 m2 m3 z o1 o1.2 o1.1 o2 o3 k1 k1.2 k1.1 k2 k3 | P m4 z o4 k4"},
        {"order 3, sub-question 2 up", 3, 0, FRAME_MONDAI, 1, 2, false, o3,
         "P m1 m1.2 m1.1 o1 o1.2 o1.1 k1 k1.2 k1.1 m2 o2 k2 m3 o3 k3 | P m4 o4 k4"},
        // The alternate layout with sub-questions: the two change places and
        // the large problem's own frames stay at the top.
        {"order 3 alternate, sub-question 2 up", 3, 1, FRAME_MONDAI, 1, 2, false,
         "P m1 m1.1 o1 o1.1 k1 k1.1 m1.2 o1.2 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4",
         "P m1 m1.2 o1 o1.2 k1 k1.2 m1.1 o1.1 k1.1 m2 o2 k2 m3 o3 k3 | P m4 o4 k4"},
        {"order 3 alternate, sub-question 2 up from its explanation", 3, 1, FRAME_KAITO, 1, 2, false,
         "P m1 m1.1 o1 o1.1 k1 k1.1 m1.2 o1.2 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4",
         "P m1 m1.2 o1 o1.2 k1 k1.2 m1.1 o1.1 k1.1 m2 o2 k2 m3 o3 k3 | P m4 o4 k4"},
        {"order 3 alternate, sub-question 1 down", 3, 1, FRAME_MONDAI, 1, 1, true,
         "P m1 m1.1 o1 o1.1 k1 k1.1 m1.2 o1.2 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4",
         "P m1 m1.2 o1 o1.2 k1 k1.2 m1.1 o1.1 k1.1 m2 o2 k2 m3 o3 k3 | P m4 o4 k4"},
    };
    for (const move_row& r : rows) expect_move(r);
}

// No other problem lies between problem 3 and the print border, so the downward walk reaches the
// border with no target problem and hands over to the move across prints. Problem 3 must arrive
// ahead of problem 4 in each part of the second print: with order 2 that gives m3 m4, then o3 o4
// and k3 k4 behind the heading.
TEST(MoveProblems, AcrossPrintBreaks) {
    const move_row rows[] = {
        {"order 1, the last of print 1 down", 1, 0, FRAME_MONDAI, 3, 0, true, "P m1 m1.1 m1.2 m2 m3 | P m4",
         "P m1 m1.1 m1.2 m2 | P m3 m4"},
        {"order 2, the last of print 1 down", 2, 0, FRAME_MONDAI, 3, 0, true,
         "P m1 m1.1 m1.2 m2 m3 z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 | P m4 z o4 k4",
         "P m1 m1.1 m1.2 m2 z o1 o1.1 o1.2 o2 k1 k1.1 k1.2 k2 | P m3 m4 z o3 o4 k3 k4"},
        {"order 2, the last of print 1 down from its explanation", 2, 0, FRAME_KAITO, 3, 0, true,
         "P m1 m1.1 m1.2 m2 m3 z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 | P m4 z o4 k4",
         "P m1 m1.1 m1.2 m2 z o1 o1.1 o1.2 o2 k1 k1.1 k1.2 k2 | P m3 m4 z o3 o4 k3 k4"},
        {"order 3, the last of print 1 down", 3, 0, FRAME_MONDAI, 3, 0, true,
         "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4",
         "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m2 o2 k2 | P m3 o3 k3 m4 o4 k4"},
        {"order 4, the last of print 1 down from its answer", 4, 0, FRAME_KOTAE, 3, 0, true,
         "P z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 | P o4 k4",
         "P z o1 o1.1 o1.2 o2 k1 k1.1 k1.2 k2 | P o3 o4 k3 k4"},
    };
    for (const move_row& r : rows) expect_move(r);
}

// The only problem of a later print moving up asks M0267 first: Cancel
// changes nothing, OK moves it to the end of the previous print and leaves
// the print empty but in place.
TEST(MoveProblems, TheOnlyProblemOfAPrintAsksFirst) {
    struct row {
        int order;
        int32_t type;
        std::string after;
    };
    // With order 2 the emptied print keeps its heading as well as its head, hence "P z"; in the
    // other orders listed only the head remains.
    const row rows[] = {
        {1, FRAME_MONDAI, "P m1 m1.1 m1.2 m2 m3 m4 | P"},
        {2, FRAME_MONDAI, "P m1 m1.1 m1.2 m2 m3 m4 z o1 o1.1 o1.2 o2 o3 o4 k1 k1.1 k1.2 k2 k3 k4 | P z"},
        {2, FRAME_KOTAE, "P m1 m1.1 m1.2 m2 m3 m4 z o1 o1.1 o1.2 o2 o3 o4 k1 k1.1 k1.2 k2 k3 k4 | P z"},
        {2, FRAME_KAITO, "P m1 m1.1 m1.2 m2 m3 m4 z o1 o1.1 o1.2 o2 o3 o4 k1 k1.1 k1.2 k2 k3 k4 | P z"},
        {4, FRAME_KOTAE, "P z o1 o1.1 o1.2 o2 o3 o4 k1 k1.1 k1.2 k2 k3 k4 | P"},
        {4, FRAME_KAITO, "P z o1 o1.1 o1.2 o2 o3 o4 k1 k1.1 k1.2 k2 k3 k4 | P"},
    };
    for (const row& r : rows) {
        const std::string name = "order " + std::to_string(r.order) + " kind " + std::to_string(r.type);
        block_fixture f(r.order, kFourProblems, {u"第1回", u"第2回"});
        f.build();
        const int32_t four = f.block(r.type, 4);
        f.caret_in(four);
        EXPECT_EQ(CanMoveProblemUp(f.ops), 1) << name;
        // Makes the fixture answer the question with Cancel.
        f.answer_ok = false;
        EXPECT_EQ(f.ops.MoveProblemUp(four), -1) << name;
        // Comparing the whole list also proves that the question came up exactly once.
        EXPECT_EQ(f.asked, std::vector<int>{267}) << name;
        // A plan left behind by a cancelled move would change print starts and the selection for a
        // text that never changed.
        EXPECT_TRUE(f.ops.listPlan.empty()) << name;
        f.answer_ok = true;
        // The same caret block is still valid, because the cancelled move stored nothing.
        const int32_t result = f.ops.MoveProblemUp(four);
        ASSERT_GT(result, 0) << name;
        EXPECT_EQ(frames_layout(f.ops.blockText), r.after) << name;
        ASSERT_EQ(f.store(f.ops.blockText), 0) << name << ": " << f.w.msg;
        EXPECT_EQ(f.doc.GetBlockSegment(result).frame.mondai_id, 4) << name;
    }
}

// Moving up the first problem of a print with others behind it asks
// nothing: it becomes the last of the previous print, and the next one
// opens its print.
TEST(MoveProblems, TheFirstOfSeveralCrossesWithoutAQuestion) {
    // The third value starts a new print at that problem, so problems 3 and 4 share the second
    // print and problem 3 can leave without emptying it.
    block_fixture f(1, {{"00000001", 0}, {"00000002", 0}, {"00000003", 0, 1}, {"00000004", 0}},
                    {u"第1回", u"第2回"});
    f.build();
    ASSERT_EQ(frames_layout(f.text()), "P m1 m2 | P m3 m4");
    const int32_t three = f.block(FRAME_MONDAI, 3);
    f.caret_in(three);
    ASSERT_GT(f.ops.MoveProblemUp(three), 0);
    EXPECT_TRUE(f.asked.empty());
    EXPECT_EQ(frames_layout(f.ops.blockText), "P m1 m2 m3 | P m4");
    // The print starts the command applies once the text is stored: 3 no
    // longer opens print 2, 4 does.
    const mondai_array& a = f.w.problems;
    std::vector<std::pair<std::string, int32_t>> starts;
    // The plan names problems by their position in the array; turning positions into ids keeps the
    // expectation readable.
    for (const auto& [entry, index] : f.ops.listPlan.print_starts)
        starts.emplace_back(a.entries[std::size_t(entry)].id, index);
    // Print heads are counted from 0, so the second print has index 1. The vectors are compared in
    // order, so problem 3 must give up its start before problem 4 receives it.
    EXPECT_EQ(starts, (std::vector<std::pair<std::string, int32_t>>{{"00000003", -1}, {"00000004", 1}}));
    ASSERT_TRUE(f.ops.listPlan.select.has_value());
    // Sets this crossing apart from a reorder within a print, for which plan_reorder writes 3.
    EXPECT_EQ(f.ops.listPlan.select->move_kind, 1);
    // This is the problem number taken from the id "00000003"; its array position would be 2.
    EXPECT_EQ(f.ops.listPlan.select->moved_problem, 3);
}

// A sub-question is bounded by its own problem: sub-question 2 cannot go down although problem 2
// follows it. A whole problem is bounded only by the worksheet, so problem 4 can go up although it
// is alone in its print. Answers and explanations have to give the same result as their question.
TEST(MoveProblems, EnablersAtTheEnds) {
    struct row {
        const char* name;
        int order;
        int32_t type, problem, seq;
        int up, down;
    };
    const row rows[] = {
        {"the first problem", 2, FRAME_MONDAI, 1, 0, 0, 1},
        {"the last problem", 2, FRAME_MONDAI, 4, 0, 1, 0},
        {"the last problem's answer", 2, FRAME_KOTAE, 4, 0, 1, 0},
        {"the first sub-question", 2, FRAME_MONDAI, 1, 1, 0, 1},
        {"the last sub-question", 2, FRAME_MONDAI, 1, 2, 1, 0},
        {"the first sub-question's answer", 2, FRAME_KOTAE, 1, 1, 0, 1},
        {"the first answer of order 4", 4, FRAME_KOTAE, 1, 0, 0, 1},
        {"the last explanation of order 4", 4, FRAME_KAITO, 4, 0, 1, 0},
        {"a print head", 2, FRAME_PTHEADER, 0, 0, 0, 0},
        {"an all-answers heading", 2, FRAME_ZENKAITO, 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        block_fixture f(r.order, kFourProblems, {u"第1回", u"第2回"});
        f.build();
        const int32_t b = f.block(r.type, r.problem, r.seq);
        // Without this check a block missing from the layout could pass as a correctly disabled
        // command.
        ASSERT_GT(b, 0) << r.name;
        f.caret_in(b);
        EXPECT_EQ(CanMoveProblemUp(f.ops), r.up) << r.name;
        EXPECT_EQ(CanMoveProblemDown(f.ops), r.down) << r.name;
    }
}

// A text block moves only in the question part; a problem moved past a
// text block moves no answer or explanation frames for it.
TEST(MoveProblems, TextBlocksHaveNoCounterparts) {
    // The -1 makes the middle entry a text block. It has a problem number of its own, so the walk
    // treats it as a neighbour to change places with.
    block_fixture f(2, {{"00000001", 0}, {"91000001", -1}, {"00000002", 0}}, {u"第1回"});
    f.build();
    ASSERT_EQ(frames_layout(f.text()), "P m1 t1 m2 z o1 o2 k1 k2");
    const int32_t text = f.block(FRAME_TEXT, 91000001);
    f.caret_in(text);
    ASSERT_GT(f.ops.MoveProblemUp(text), 0);
    EXPECT_EQ(frames_layout(f.ops.blockText), "P t1 m1 m2 z o1 o2 k1 k2");
    // The first result was not stored, so this move starts again from "P m1 t1 m2"; starting from
    // the moved text it would have passed problem 1 instead.
    const int32_t two = f.block(FRAME_MONDAI, 2);
    f.caret_in(two);
    ASSERT_GT(f.ops.MoveProblemUp(two), 0);
    // Problem 2 passes t1 in the question part, but no answer or explanation frame bears the text
    // block's number, so there is no target there and o1 o2 k1 k2 stay as they are.
    EXPECT_EQ(frames_layout(f.ops.blockText), "P m1 m2 t1 z o1 o2 k1 k2");
}

// A selection over two whole problems moves them together.
TEST(MoveProblems, ASelectedRangeOfProblems) {
    block_fixture f(2, kFourProblems, {u"第1回", u"第2回"});
    f.build();
    BlockRange r;
    ASSERT_EQ(f.ops.GetSelectedBlockRange(f.block(FRAME_MONDAI, 2), f.block(FRAME_MONDAI, 3), r), 1);
    // Marks the range as whole problems, which is why the move below is called with 1 and takes
    // the path for problems, not the one for sub-questions.
    EXPECT_EQ(r.wholeFlag, 1);
    f.select(f.block(FRAME_MONDAI, 2), f.block(FRAME_MONDAI, 3));
    EXPECT_EQ(CanMoveProblemUp(f.ops), 1);
    // Blocks of both selected problems count as the range's own, so the target is the first block
    // of problem 1. In each part the pair passes the whole large problem and keeps its inner
    // order, 2 before 3.
    ASSERT_GT(f.ops.MoveBlocksUp(r.first, r.first, r.last, 1), 0);
    EXPECT_EQ(frames_layout(f.ops.blockText),
              "P m2 m3 m1 m1.1 m1.2 z o2 o3 o1 o1.1 o1.2 k2 k3 k1 k1.1 k1.2 | P m4 z o4 k4");
}
