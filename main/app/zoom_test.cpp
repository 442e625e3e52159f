/*
 * Checks the zoom functions on fixed numbers: stepping, snapping, the wheel limits, preset parsing
 * and lookup, rounding and the fit. No window or options file is needed, as the preset texts are
 * passed in directly.
 */
#include "main/app/zoom.h"

#include <gtest/gtest.h>

TEST(Zoom, SliderButtonsStepToTheTens) {
    EXPECT_EQ(slider_minus(95, 10), 90);
    EXPECT_EQ(slider_plus(95, 10), 100);
    EXPECT_EQ(slider_minus(100, 10), 90);
    EXPECT_EQ(slider_plus(100, 10), 110);
}

TEST(Zoom, ReleasedThumbSnapsToTheNearerPreset) {
    const std::vector<uint32_t> snaps = {25, 50, 75, 100, 150, 200};
    const struct {
        // 62 and 63 lie on either side of the midpoint 62.5. 175 is a tie and goes up; 250 ties
        // between the last entry 200 and the range's end 300.
        int at, snaps_to;
    } cases[] = {{60, 50}, {63, 75}, {62, 50}, {175, 200}, {250, 300}, {20, 25}, {100, 100}};
    for (const auto& c : cases) EXPECT_EQ(slider_snap(c.at, snaps, 300), c.snaps_to) << c.at;
    EXPECT_EQ(slider_snap(60, {}, 300), 60);
    // The program's own presets of the zoom menu.
    const std::vector<uint32_t> menu = {50, 75, 100, 125, 150, 200, 250, 300};
    EXPECT_EQ(slider_snap(60, menu, 300), 50);
    EXPECT_EQ(slider_snap(63, menu, 300), 75);
    // Here 250 is itself an entry, so it stays.
    EXPECT_EQ(slider_snap(250, menu, 300), 250);
}

TEST(Zoom, WheelPresetsTextAndFit) {
    EXPECT_EQ(wheel_zoom(300, 120), 300);
    EXPECT_EQ(wheel_zoom(10, -120), 10);
    EXPECT_EQ(wheel_zoom(100, 120), 110);
    EXPECT_EQ(wheel_zoom(100, -120), 90);
    EXPECT_EQ(zoom_presets_from_texts({"0.5", "0.75", "1", "1.25", "x"}), (std::vector<int>{50, 75, 100, 125, 0}));
    EXPECT_EQ(zoom_preset_index({50, 75, 100}, 100), 2);
    EXPECT_EQ(zoom_preset_index({50, 75, 100}, 110), -1);
    EXPECT_EQ(zoom_text(1.0f), "100%");
    EXPECT_EQ(zoom_text(0.756f), "76%");
    // A4 (59500 x 84200) in a small and in a very large client area.
    EXPECT_NEAR(zoom_to_fit(1000, 700, 17, 17, 59500, 84200), (700 - 17 - 32) / (84200 * 0.0133), 1e-5);
    // Height leaves 60 - 17 - 32 = 11 pixels, a factor near 0.01, which the lower limit raises.
    EXPECT_FLOAT_EQ(zoom_to_fit(60, 60, 17, 17, 59500, 84200), 0.1f);
    EXPECT_FLOAT_EQ(zoom_to_fit(9000, 9000, 17, 17, 59500, 84200), 2.0f);
}
