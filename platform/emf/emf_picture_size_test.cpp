/*
 * Checks the conversion from a metafile header to a size in screen pixels, and the test that tells
 * the recorder's own headers from others. One test records real pictures, reads them back and
 * expects exactly the recorded size, then feeds headers that must be refused. The other fills
 * headers by hand and runs no recorder or reader, except for a last recorded header that must be
 * recognised.
 */
#include "platform/emf/emf_picture_size.h"

#include <gtest/gtest.h>

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_recorder.h"

namespace {

// A picture as the formula control records it: a frame of the given screen
// pixels and a line across it.
emf_header recorded(int32_t width_px, int32_t height_px) {
    // The recorder takes its frame in record units, so the pixels are multiplied up here, while
    // the line below is drawn in plain pixels.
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
    // Right minus left is 4294967295 here, which no int32_t holds.
    bad.frame = {INT32_MIN, 0, INT32_MAX, 100};
    EXPECT_FALSE(emf_frame_size(bad, pw, ph)) << "a frame wider than a number";
}

TEST(EmfPictureSize, OutsidePicturesTakeTheirReferenceDevicesResolution) {
    // Frames of 0.01 mm at the reference device's pixels a millimetre: a
    // 96-dpi screen, a finer screen given in micrometres, a 600-dpi printer.
    struct tc {
        const char* what;
        gdi_rect frame;
        gdi_size device, mm, um;
        int32_t w, h;
    };
    const tc cases[] = {
        {"chart of 123 x 63 mm on a 1280 x 1024 screen of 320 x 256 mm", {0, 0, 12300, 6300}, {1280, 1024}, {320, 256}, {}, 492, 252},
        {"icon of 54 x 53 pixels at 96 dpi", {0, 0, 1429, 1402}, {1920, 1080}, {508, 286}, {508000, 285750}, 54, 53},
        {"a frame that does not start at 0", {-500, 1000, 500, 1900}, {1000, 1000}, {100, 100}, {}, 100, 90},
        {"a 600-dpi printer page", {0, 0, 2540, 1270}, {4961, 7016}, {210, 297}, {210000, 297000}, 600, 300},
    };
    for (const tc& c : cases) {
        emf_header h;
        h.frame = c.frame;
        h.device = c.device;
        h.millimeters = c.mm;
        h.micrometers = c.um;
        EXPECT_FALSE(emf_is_recorder_header(h)) << c.what;
        int32_t pw = 0, ph = 0;
        ASSERT_TRUE(emf_picture_pixels(h, pw, ph)) << c.what;
        // One pixel of slack for rounding: the icon's 1429 units on 1920 pixels over 508 mm come
        // to 54.01.
        EXPECT_NEAR(pw, c.w, 1) << c.what;
        EXPECT_NEAR(ph, c.h, 1) << c.what;
    }
    EXPECT_TRUE(emf_is_recorder_header(recorded(10, 10)));
}

}  // namespace
