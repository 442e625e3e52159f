#include "main/compose/line_compose.h"

#include <gtest/gtest.h>

#include "main/compose/encoding.h"
#include "tests/support/frame_fixture.h"

namespace {

TEST(LineCompose, Smoke) {
    composed_frame f;
    ASSERT_GT(
        f.compose(
            "<p>「吾輩は猫である。」名前はまだ無い。どこで生れたかとんと見当がつかぬ。abc def 123で、</p>"),
        0)
        << f.msg;
    for (auto& t : f.line_texts())
        std::cout << ucs2_to_utf8(t) << "\n";
    for (auto& l : f.lines()) {
        int32_t right = 0;
        for (int i : l) {
            const fseg& s = f.seg(i);
            if (s.chr.codes[0] != 0x21B2) right = s.x + s.chr.advance;
        }
        std::cout << "right " << right << "\n";
    }
}

}  // namespace
