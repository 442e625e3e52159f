#include "main/app/formula_guard.h"

#include <gtest/gtest.h>

TEST(FormulaGuard, NewObjectsSwallowCommandsOpenEditsEndFirst) {
    int state = 0, ended = 0;
    formula_edit_hooks hooks;
    EXPECT_TRUE(FormulaEditGuard(hooks));  // no formula host yet
    hooks.state = [&] { return state; };
    hooks.end_with_saving = [&] { ++ended; };
    const struct {
        int state;
        bool runs;
        int ended;
    } rows[] = {{0, true, 0}, {1, true, 1}, {2, false, 1}};
    for (const auto& r : rows) {
        state = r.state;
        EXPECT_EQ(FormulaEditGuard(hooks), r.runs) << r.state;
        EXPECT_EQ(ended, r.ended) << r.state;
    }
}
