/*
 * Checks both range rules against a small built worksheet of three problems: one with
 * sub-questions, one with only a header and footer, one bare. Tables of cases name blocks by kind,
 * problem and seq; the fixture turns these into ids, the rule under test runs on them, and the
 * resulting ends and flags are compared. The worksheet is built anew where a case needs another
 * print order, since the order decides which frames stand next to each other.
 */
#include <gtest/gtest.h>

#include "main/blocks/blocks_test_support.h"

namespace {

// P H1 m1 H1.1 m1.1 F1.1 H1.2 m1.2 F1.2 F1 H2 m2 F2 m3 (pbreak) z o1 o1.1
// o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 in order 2.
struct ranges_sheet : block_fixture {
    // The default order puts all questions before the answers, so cases without an order of their
    // own also meet the all-answers heading.
    explicit ranges_sheet(int order = MONDAITHENKAITO)
        : block_fixture(order, {{"00000001", 2, -1, true}, {"00000002", 0, -1, true}, {"00000003", 0}}) {
        build();
    }
};

// Names a block by what it is, so that the tables hold no ids, which shift with the print order.
struct end_ref {
    int32_t type, problem, seq;
};

}  // namespace

TEST(GetSelectedBlockRange, CasesOfOrderTwo) {
    ranges_sheet s;
    struct row {
        const char* name;
        end_ref a, b;
        int result;
        // Expected when result is 1: first, last, whole block (as refs; type
        // 0 for -1), whole flag and header-footer flag.
        end_ref first, last, whole;
        int whole_flag, header_footer_only;
    };
    const end_ref none{0, 0, 0};
    // The first row gives 0 because one sub-question has neither a whole frame nor a second seq.
    // The third starts and ends on bodies yet expects the header of 1.1 and the footer of 1.2,
    // which shows the widening.
    const row rows[] = {
        {"the caret in a sub-question", {2, 1, 1}, {2, 1, 1}, 0, none, none, none, 0, 0},
        {"the caret in a whole problem", {2, 2, 0}, {2, 2, 0}, 1, none, none, {2, 2, 0}, 1, 0},
        {"from one sub-question into the next, widened to both", {2, 1, 1}, {2, 1, 2}, 1, {8, 1, 1}, {9, 1, 2},
         none, 0, 0},
        {"two whole problems", {2, 2, 0}, {2, 3, 0}, 1, {6, 2, 0}, {2, 3, 0}, none, 1, 0},
        {"the headers and footers of one problem", {9, 1, 1}, {8, 1, 2}, 1, {9, 1, 1}, {8, 1, 2}, none, 0, 1},
        {"from an answer into an explanation", {14, 1, 0}, {3, 1, 0}, 0, none, none, none, 0, 0},
        {"across the all-answers heading", {2, 3, 0}, {14, 1, 0}, 0, none, none, none, 0, 0},
    };
    auto id = [&](const end_ref& e) { return e.type == 0 ? -1 : s.block(e.type, e.problem, e.seq); };
    for (const row& r : rows) {
        BlockRange range;
        EXPECT_EQ(s.ops.GetSelectedBlockRange(id(r.a), id(r.b), range), r.result) << r.name;
        // Either order of the two ends gives the same.
        BlockRange reversed;
        EXPECT_EQ(s.ops.GetSelectedBlockRange(id(r.b), id(r.a), reversed), r.result) << r.name;
        // After a 0 the contents of range are not part of what is checked.
        if (r.result != 1) continue;
        EXPECT_EQ(range.first, id(r.first)) << r.name;
        EXPECT_EQ(range.last, id(r.last)) << r.name;
        EXPECT_EQ(range.wholeBlock, id(r.whole)) << r.name;
        EXPECT_EQ(range.wholeFlag, r.whole_flag) << r.name;
        EXPECT_EQ(range.headerFooterOnly, r.header_footer_only) << r.name;
    }
    // An unknown block (past the end) is the empty block: no range.
    BlockRange range;
    EXPECT_EQ(s.ops.GetSelectedBlockRange(9999, 9999, range), 0);
}

TEST(GetSelectedBlockRange, HeaderAndFooterSelectionsInEveryOrder) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE}) {
        ranges_sheet s(order);
        BlockRange range;
        // The footer of 1.1 stands before the header of 1.2, and the call below passes them in
        // reverse, so the swap is covered too. The header and footer rule returns before the print
        // order is read, so the three orders must agree.
        const int32_t a = s.block(FRAME_S_QU_FOOTER, 1, 1), b = s.block(FRAME_S_QU_HEADER, 1, 2);
        ASSERT_GT(a, 0);
        ASSERT_EQ(s.ops.GetSelectedBlockRange(b, a, range), 1) << order;
        EXPECT_EQ(range.headerFooterOnly, 1) << order;
        EXPECT_EQ(range.first, a) << order;
        EXPECT_EQ(range.last, b) << order;
    }
}

TEST(GetBlockRangeAt, TheUnitOfOneBlock) {
    struct row {
        const char* name;
        int order;
        end_ref at;
        end_ref first, last;
        int whole, answer_whole, met;
    };
    // met is 1 in the first two rows because the walk back from problem 1 reaches the print head.
    // The answer of problem 2 lies between other problems' answers, which end both walks before
    // any heading, so met stays 0.
    const row rows[] = {
        {"a large problem's question frames", 2, {2, 1, 0}, {6, 1, 0}, {7, 1, 0}, 1, 0, 1},
        {"from its header", 2, {6, 1, 0}, {6, 1, 0}, {7, 1, 0}, 1, 0, 1},
        {"a whole problem's answer", 2, {14, 2, 0}, {14, 2, 0}, {14, 2, 0}, 0, 1, 0},
        {"a sub-question with its header and footer", 2, {2, 1, 2}, {8, 1, 2}, {9, 1, 2}, 0, 0, 0},
        {"order 3 takes every part of the problem", 3, {2, 2, 0}, {6, 2, 0}, {3, 2, 0}, 1, 0, 0},
        {"order 1", 1, {2, 3, 0}, {2, 3, 0}, {2, 3, 0}, 1, 0, 0},
    };
    for (const row& r : rows) {
        ranges_sheet s(r.order);
        int32_t met = 0;
        BlockRange range;
        s.ops.GetBlockRangeAt(s.block(r.at.type, r.at.problem, r.at.seq), met, range);
        EXPECT_EQ(range.first, s.block(r.first.type, r.first.problem, r.first.seq)) << r.name;
        EXPECT_EQ(range.last, s.block(r.last.type, r.last.problem, r.last.seq)) << r.name;
        EXPECT_EQ(range.wholeFlag, r.whole) << r.name;
        EXPECT_EQ(range.answerWholeFlag, r.answer_whole) << r.name;
        EXPECT_EQ(met, r.met) << r.name;
    }
    // A print head is no unit; an unknown block neither.
    ranges_sheet s;
    // Both leave the function before any walk, so range must still hold its reset values: first at
    // -1 and both whole flags 0.
    for (int32_t b : {s.block(FRAME_PTHEADER, 0), 9999}) {
        int32_t met = 0;
        BlockRange range;
        s.ops.GetBlockRangeAt(b, met, range);
        EXPECT_EQ(range.first, -1);
        EXPECT_EQ(range.wholeFlag + range.answerWholeFlag, 0);
    }
}
