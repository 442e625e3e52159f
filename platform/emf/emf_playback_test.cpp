#include <gtest/gtest.h>

#include "platform/emf/emf_sample_pictures.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_test_support.h"

namespace {

using namespace emf_test;

int channel_gap(gdi_color a, gdi_color b) {
    return std::max({std::abs(gdi_red(a) - gdi_red(b)), std::abs(gdi_green(a) - gdi_green(b)),
                     std::abs(gdi_blue(a) - gdi_blue(b))});
}

}  // namespace

TEST(EmfPlayback, DrawsEachRecordKindAsItsProgramShowedIt) {
    gdi_qt_test_app();
    for (const picture_case& c : picture_cases()) {
        writer w;
        c.draw(w);
        emf_file file;
        std::string msg;
        ASSERT_EQ(emf_read(w.finish(), file, msg), 0) << c.what << ": " << msg;
        gdi_bitmap page(kPage, kPage);
        {
            gdi_qt_dc dc(page);
            ASSERT_EQ(emf_play(file, dc, {kAt, kAt, kAt + kSize, kAt + kSize}, msg), 0) << c.what;
        }
        for (const probe& p : c.probes) {
            const gdi_color got = gdi_pixel_to_color(page.at(p.x + kAt, p.y + kAt));
            EXPECT_LE(channel_gap(got, p.colour), p.tolerance)
                << c.what << " at (" << p.x << ", " << p.y << "): " << std::hex << got << " for " << p.colour;
        }
        if (c.check) {
            EXPECT_EQ(c.check(page), "") << c.what;
        }
        // Nothing of the picture lies outside its rectangle (whose right
        // and bottom edges are its own).
        int outside = 0;
        for (int32_t y = 0; y < kPage; ++y)
            for (int32_t x = 0; x < kPage; ++x)
                if (x < kAt || y < kAt || x > kAt + kSize || y > kAt + kSize) outside += page.at(x, y) != 0xFFFFFFFF;
        EXPECT_EQ(outside, 0) << c.what;
    }
}
