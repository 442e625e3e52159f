// Where the window of a further instance stands.
#include <gtest/gtest.h>

#include "main/app/status_layout.h"

TEST(StaggerWindowPlacement, EachInstanceStandsOffTheOnesBeforeItInsideTheWorkArea) {
    const bar_rect first{100, 50, 1239, 818};  // 1,139 × 768 on a 1,280 × 1,024 screen
    struct row {
        int before;
        bar_rect expected;
    } rows[] = {
        {0, first},                       // the first instance stays where it was placed
        {1, {132, 82, 1271, 850}},        // one step
        {2, {100, 50, 1239, 818}},        // only one step fits on the right: start again
    };
    for (const row& r : rows) {
        const bar_rect got = StaggerWindowPlacement(first, r.before, 1280, 1024);
        EXPECT_EQ(got.left, r.expected.left) << r.before;
        EXPECT_EQ(got.top, r.expected.top) << r.before;
        EXPECT_EQ(got.width(), first.width()) << r.before;
        EXPECT_EQ(got.height(), first.height()) << r.before;
    }
    // A roomy screen takes several steps before it starts again.
    const bar_rect small{0, 0, 800, 600};
    EXPECT_EQ(StaggerWindowPlacement(small, 3, 1920, 1080).left, 96);
    EXPECT_EQ(StaggerWindowPlacement(small, 15, 1920, 1080).left, 480);
    EXPECT_EQ(StaggerWindowPlacement(small, 16, 1920, 1080).left, 0);
    // A window as large as the work area cannot move.
    EXPECT_EQ(StaggerWindowPlacement({0, 0, 1280, 1024}, 1, 1280, 1024).left, 0);
}
