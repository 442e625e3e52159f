#include "main/blocks/block_enablers.h"

#include <gtest/gtest.h>

#include "main/blocks/blocks_test_support.h"

namespace {

const std::vector<block_problem> kEnablerSheet = {
    {"00000001", 2}, {"00000002", 0}, {"91000001", -1}, {"00000003", 0}};

}  // namespace

// The block commands are offered only on shown frames of a problem.
TEST(BlockEnablers, OutsideShownProblem) {
    block_fixture f(2, kEnablerSheet);
    f.build();
    struct row {
        const char* name;
        int32_t type, problem, seq;
        int want;
    };
    const row rows[] = {
        {"a question frame", FRAME_MONDAI, 2, 0, 0},
        {"a sub-question", FRAME_MONDAI, 1, 1, 0},
        {"an answer frame", FRAME_KOTAE, 2, 0, 0},
        {"a text block", FRAME_TEXT, 91000001, 0, 0},
        {"the print head", FRAME_PTHEADER, 0, 0, 1},
    };
    for (const row& r : rows) {
        f.caret_in(f.block(r.type, r.problem, r.seq));
        EXPECT_EQ(IsOutsideShownProblem(f.ops), r.want) << r.name;
    }
    // A hidden frame (the worksheet built while the view hides answers
    // and explanations) refuses them.
    f.env.answers_hidden = f.env.explanations_hidden = 1;
    f.build();
    f.caret_in(f.block(FRAME_KOTAE, 2));
    EXPECT_EQ(IsOutsideShownProblem(f.ops), 1);
    // With a selection the anchor's block decides.
    f.select(f.block(FRAME_PTHEADER, 0), f.block(FRAME_MONDAI, 2));
    EXPECT_EQ(IsOutsideShownProblem(f.ops), 1);
    f.select(f.block(FRAME_MONDAI, 2), f.block(FRAME_MONDAI, 3));
    EXPECT_EQ(IsOutsideShownProblem(f.ops), 0);
}

TEST(BlockEnablers, CommandsByTheBlocksSelected) {
    struct row {
        const char* name;
        std::pair<int32_t, int32_t> from, to;  // (type, problem) of the selection's ends
        int del, copy, merge;
    };
    const row rows[] = {
        {"the caret in a whole problem", {2, 2}, {2, 2}, 1, 1, 0},
        {"a question into an explanation", {2, 2}, {3, 2}, 0, 0, 0},
        {"two whole problems", {2, 2}, {2, 3}, 1, 1, 1},
        {"problems with a text block between", {2, 2}, {2, 3} , 1, 1, 1},
        {"the print head", {20, 0}, {20, 0}, 1, 0, 0},
    };
    for (const row& r : rows) {
        block_fixture f(2,
                        r.name == std::string("problems with a text block between")
                            ? kEnablerSheet
                            : std::vector<block_problem>{{"00000001", 2}, {"00000002", 0}, {"00000003", 0}});
        f.build();
        f.select(f.block(r.from.first, r.from.second), f.block(r.to.first, r.to.second));
        EXPECT_EQ(CanDeleteBlock(f.ops), r.del) << r.name;
        EXPECT_EQ(CanCopyBlock(f.ops), r.copy) << r.name;
        const int merge = CanMergeLargeProblems(f.ops);
        EXPECT_EQ(merge, r.name == std::string("problems with a text block between") ? 0 : r.merge) << r.name;
    }
    // A selection inside one sub-problem greys the merge.
    block_fixture f(2, kEnablerSheet);
    f.build();
    const int32_t sub = f.block(FRAME_MONDAI, 1, 1);
    f.w.ctx.anchor_rec = f.w.ctx.caret_rec = caret_pos{};
    f.w.ctx.anchor_rec.seg = f.first_char(sub);
    f.w.ctx.caret_rec.seg = f.first_char(sub) + 1;
    f.w.ctx.anchor_rec.x = f.w.ctx.anchor_rec.y = f.w.ctx.caret_rec.x = f.w.ctx.caret_rec.y = 1;
    EXPECT_EQ(CanMergeLargeProblems(f.ops), 0);
}

TEST(BlockEnablers, HeadersFootersAndJumps) {
    block_fixture f(2, {{"00000001", 0, -1, true}, {"00000002", 0}});
    f.build();
    // A large problem whose header exists greys ヘッダを追加する; on that
    // header フッタを追加する is offered while the problem has no footer of
    // its own... here it has one, so both are greyed there.
    f.caret_in(f.block(FRAME_MONDAI, 1));
    EXPECT_EQ(CanAddHeader(f.ops), 0);
    EXPECT_EQ(CanAddFooter(f.ops), 0);
    f.caret_in(f.block(FRAME_MONDAI, 2));
    EXPECT_EQ(CanAddHeader(f.ops), 1);
    EXPECT_EQ(CanAddFooter(f.ops), 1);
    f.caret_in(f.block(FRAME_B_QU_HEADER, 1));
    EXPECT_EQ(CanAddFooter(f.ops), 0);
    // Jumps from a question to its answer and explanation, from them back.
    f.caret_in(f.block(FRAME_MONDAI, 2));
    EXPECT_EQ(CanJumpToAnswer(f.ops), 1);
    EXPECT_EQ(CanJumpToExplanation(f.ops), 1);
    EXPECT_EQ(CanJumpToProblem(f.ops), 0);
    f.caret_in(f.block(FRAME_KAITO, 2));
    EXPECT_EQ(CanJumpToProblem(f.ops), 1);
    EXPECT_EQ(CanJumpToAnswer(f.ops), 1);
    // 解説表示 off greys the jump to the explanation even though the style
    // prints it.
    f.env.explanations_hidden = 1;
    f.caret_in(f.block(FRAME_MONDAI, 2));
    EXPECT_EQ(CanJumpToExplanation(f.ops), 0);
}

TEST(BlockEnablers, SimilarSearchAndProperties) {
    block_fixture f(1, {{"00000001", 0}, {"80000001", 0}});
    f.build();
    for (Mondai& m : f.w.problems.entries) m.book_folder = m.id[0] == '8' ? "80000000" : "00000007";
    auto category = [&](std::string_view id) -> int32_t { return id == "00000001" ? 3 : -1; };
    f.caret_in(f.block(FRAME_MONDAI, 1));
    EXPECT_EQ(CanSearchSimilar(f.ops, category, 3, "00000007,"), 1);
    EXPECT_EQ(CanSearchSimilar(f.ops, category, 1, "00000007,"), 0);   // another book category
    EXPECT_EQ(CanSearchSimilar(f.ops, category, 3, "00000008,"), 0);   // the book is not ticked
    EXPECT_EQ(CanSearchSimilar(f.ops, category, 3, " 00000007,"), 0);  // a token beginning with a blank
    EXPECT_EQ(CanShowProblemProperty(f.ops, category, 3), 1);
    f.caret_in(f.block(FRAME_MONDAI, 80000001));
    EXPECT_EQ(CanSearchSimilar(f.ops, category, 3, "80000000,"), 0);  // an own problem
    EXPECT_EQ(CanShowProblemProperty(f.ops, category, 3), 1);
}
