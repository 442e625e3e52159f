#include "main/blocks/block_enablers.h"

#include <gtest/gtest.h>

#include "main/blocks/blocks_test_support.h"

namespace {

const std::vector<block_problem> kSheet = {{"00000001", 2}, {"00000002", 0}, {"91000001", -1}, {"00000003", 0}};

}  // namespace

// The block commands are offered only on shown frames of a problem.
TEST(BlockEnablers, OutsideShownProblem) {
    block_fixture f(2, kSheet);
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
