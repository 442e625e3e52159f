// The icon buttons' drawing places, the tool tab page's grid and the
// screen scaling.
#include "editors/figureui/button_layout.h"

#include <gtest/gtest.h>

TEST(ButtonLayout, IconAndCaptionStandAsOneBlock) {
    struct row {
        bool icon, selected, checked;
        gdi_point icon_at, caption_at;
        bool sunken;
    };
    // A 66 x 60 button, a caption 24 x 12.
    const row rows[] = {
        {true, false, false, {17, 8}, {21, 40}, false},
        {true, true, false, {18, 9}, {22, 41}, true},   // pressed: one pixel right and down, sunken
        {true, false, true, {17, 8}, {21, 40}, true},   // checked: sunken, not moved
        {false, false, false, {0, 0}, {21, 24}, false},  // no icon: the caption centred alone
    };
    for (const row& r : rows) {
        zv_button_layout l = zv_layout_button({66, 60}, r.icon, {24, 12}, r.selected, r.checked);
        if (r.icon) {
            EXPECT_EQ(l.icon.x, r.icon_at.x);
            EXPECT_EQ(l.icon.y, r.icon_at.y);
        }
        EXPECT_EQ(l.caption.x, r.caption_at.x);
        EXPECT_EQ(l.caption.y, r.caption_at.y);
        EXPECT_EQ(l.sunken, r.sunken);
    }
}

TEST(ButtonLayout, FiveEntriesFillThreeRowsOfTwoColumns) {
    const gdi_rect expect[] = {
        {5, 3, 55, 43}, {58, 3, 108, 43}, {5, 46, 55, 86}, {58, 46, 108, 86}, {5, 89, 55, 129},
    };
    for (int i = 0; i < 5; ++i) {
        gdi_rect r = zv_tab_page_button(i, 50, 40);
        EXPECT_EQ(r.left, expect[i].left) << i;
        EXPECT_EQ(r.top, expect[i].top) << i;
        EXPECT_EQ(r.right, expect[i].right) << i;
        EXPECT_EQ(r.bottom, expect[i].bottom) << i;
    }
}

TEST(ButtonLayout, SizesScaleWithTheScreen) {
    // 120 dots per inch: the edit bar's tabs are 83 x 23.
    EXPECT_EQ(zv_scale_for_dpi(66, 120.0 / 96), 83);
    EXPECT_EQ(zv_scale_for_dpi(18, 120.0 / 96), 23);
    EXPECT_EQ(zv_scale_for_dpi(66, 1.0), 66);
}
