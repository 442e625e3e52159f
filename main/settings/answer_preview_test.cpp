#include "main/settings/answer_preview.h"

#include <gtest/gtest.h>

namespace {

TEST(AnswerPreview, OnlyTheFrameWithoutRows) {
    answer_preview p;
    p.boxes[0] = 3;
    ResetPreview(p);
    const preview_drawing d = LayoutPreview(p, 200, 100);
    EXPECT_EQ(d.frames, (std::vector<preview_rect>{{0, 0, 200, 100}}));
    EXPECT_TRUE(d.fills.empty());
    EXPECT_EQ(p.boxes[0], 0);
}

TEST(AnswerPreview, ThreeHorizontalBoxes) {
    answer_preview p;
    p.rows = 1;
    p.boxes[0] = 3;
    const preview_drawing d = LayoutPreview(p, 200, 100);
    // The frame, then each box with its 7-pixel number cell; 170 / 3 wide,
    // 12 high (70 capped).
    ASSERT_EQ(d.frames.size(), 7u);
    EXPECT_EQ(d.frames[1], (preview_rect{15, 15, 73, 27}));
    EXPECT_EQ(d.frames[2], (preview_rect{15, 15, 22, 27}));
    EXPECT_EQ(d.frames[3].left, 71);
    EXPECT_EQ(d.frames[5].right, 186);  // the last box to the area's right edge + 1
    EXPECT_EQ(d.fills[0], (preview_rect{16, 16, 21, 26}));
}

TEST(AnswerPreview, VerticalRowsShareTheirBorder) {
    answer_preview p;
    p.layout = PREVIEW_VERTICAL;
    p.rows = 2;
    p.boxes[0] = 2;
    p.boxes[1] = 2;
    const preview_drawing d = LayoutPreview(p, 100, 100);
    // h = 70 / 4 = 17, capped to 12: boxes 24 high with a 12-pixel cell on
    // top; the second row 22 pixels below the first.
    EXPECT_EQ(d.frames[1].bottom - d.frames[1].top, 24);
    EXPECT_EQ(d.frames[2].bottom - d.frames[2].top, 12);
    EXPECT_EQ(d.frames[5].top - d.frames[1].top, 22);
}

TEST(AnswerPreview, AnEmptyRowIsOneStrip) {
    answer_preview p;
    p.rows = 3;
    p.boxes = {1, 0, 1};
    const preview_drawing d = LayoutPreview(p, 200, 100);
    // frame, box + cell, strip, box + cell
    ASSERT_EQ(d.frames.size(), 6u);
    EXPECT_EQ(d.frames[3], (preview_rect{15, 26, 186, 38}));
}

}  // namespace
