#include "platform/emf/emf_picture_size.h"

#include <gtest/gtest.h>

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_recorder.h"

namespace {

// A picture as the formula control records it: a frame of the given screen
// pixels and a line across it.
emf_header recorded(int32_t width_px, int32_t height_px) {
    const gdi_rect frame{0, 0, int32_t(width_px * EMF_UNITS_PER_PIXEL), int32_t(height_px * EMF_UNITS_PER_PIXEL)};
    emf_recorder rec(&frame);
    rec.move_to(0, 0);
    rec.line_to(width_px, height_px);
    emf_file f;
    std::string msg;
    EXPECT_EQ(emf_read(rec.finish(), f, msg), 0) << msg;
    return f.header;
}

TEST(EmfPictureSize, RecordedFormulasComeBackInTheirPixels) {
    for (auto [w, h] : {std::pair{192, 96}, {1, 1}, {1000, 37}}) {
        int32_t pw = 0, ph = 0;
        ASSERT_TRUE(emf_picture_pixels(recorded(w, h), pw, ph)) << w;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
    }
    emf_header bad;
    int32_t pw = 0, ph = 0;
    EXPECT_FALSE(emf_picture_pixels(bad, pw, ph)) << "an empty frame";
    bad.frame = {0, 0, 100, 100};
    EXPECT_FALSE(emf_picture_pixels(bad, pw, ph)) << "no reference device";
    bad.frame = {INT32_MIN, 0, INT32_MAX, 100};
    EXPECT_FALSE(emf_frame_size(bad, pw, ph)) << "a frame wider than a number";
}

}  // namespace
