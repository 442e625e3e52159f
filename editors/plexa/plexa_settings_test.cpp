// The application mode of science.int and the values of Plexa.ini: each
// read checked, hand-made and damaged files giving the defaults.
#include "editors/plexa/plexa_settings.h"

#include <gtest/gtest.h>

#include "editors/figure/figure_grid.h"
#include "platform/files/files_test_support.h"

namespace {

// Must be called from inside a test body, since gtest's current_test_info() is null outside one.
// The test's name in the folder name keeps the tests' scratch folders apart.
std::string test_name() {
    return std::string("plexa_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(PlexaSettings, ScienceIntNamesTheApplicationMode) {
    scratch_folder dir{test_name()};
    struct mode_case {
        const char* file;  // none: no file at all
        int mode;
        // Tells a mode read from the file from the default: KorrinMode and a missing file both
        // give mathematics, but only the first sets named.
        bool named;
    };
    const std::vector<mode_case> cases = {
        {nullptr, kPlexaModeMathematics, false},
        {"", kPlexaModeMathematics, false},
        {"[AppMode]\nMode=\n", kPlexaModeMathematics, false},
        {"[AppMode]\r\nMode=KorrinMode\r\n", kPlexaModeMathematics, true},
        {"[appmode]\nmode=korrinmode\n", kPlexaModeScience, true},
        {"[AppMode]\nMode=Science\n", kPlexaModeScience, true},
        {"\x01\x02garbage\xff[[[=\n", kPlexaModeMathematics, false},
    };
    int n = 0;
    for (const mode_case& c : cases) {
        // The counter moves on here, so a failed check prints one more than the number in the file
        // name: science0.int is reported as 1.
        std::filesystem::path p = dir.root / ("science" + std::to_string(n++) + ".int");
        // A null text skips the write, so the first case reads a path that does not exist, while
        // "" still makes an empty file.
        if (c.file) dir.write(p.filename(), c.file);
        plexa_app_mode got = ReadApplicationMode(p);
        EXPECT_EQ(got.mode, c.mode) << n;
        EXPECT_EQ(got.named, c.named) << n;
    }
}

TEST(PlexaSettings, WindowPlacementFallsBackWhenOffScreenOrDamaged) {
    scratch_folder dir{test_name()};
    const gdi_rect screen{0, 0, 1920, 1080};
    const gdi_rect fallback = DefaultWindowRect(1.0f);
    EXPECT_EQ(fallback, (gdi_rect{0, 0, 1024, 768}));
    // The scale multiplies both sides: 1024 * 1.5 = 1536 and 768 * 1.5 = 1152.
    EXPECT_EQ(DefaultWindowRect(1.5f), (gdi_rect{0, 0, 1536, 1152}));
    struct place_case {
        std::string file;
        gdi_rect want;
    };
    // Only the second case is usable. The others are empty, wholly left of the screen (right edge
    // -29000), reversed (right 50 before left 100), far larger than the screen, or not numbers.
    const std::vector<place_case> cases = {
        {"", fallback},
        {"[Window]\nLeft=100\nTop=50\nRight=900\nBottom=700\n", {100, 50, 900, 700}},
        {"[Window]\nLeft=-30000\nTop=0\nRight=-29000\nBottom=700\n", fallback},
        {"[Window]\nLeft=100\nTop=50\nRight=50\nBottom=700\n", fallback},
        {"[Window]\nLeft=0\nTop=0\nRight=2147483647\nBottom=2147483647\n", fallback},
        {"[Window]\nLeft=zz\nTop=\xff\xfe\nRight=?\n", fallback},
    };
    int n = 0;
    for (const place_case& c : cases) {
        auto p = dir.write("p" + std::to_string(n++) + ".ini", c.file);
        EXPECT_EQ(ReadWindowRect(p, 1.0f, screen), c.want) << c.file;
    }
    std::string msg;
    auto p = dir.root / "Plexa.ini";
    ASSERT_EQ(WriteWindowRect(p, {10, 20, 810, 620}, msg), 0) << msg;
    EXPECT_EQ(ReadWindowRect(p, 1.0f, screen), (gdi_rect{10, 20, 810, 620}));
}

TEST(PlexaSettings, SchoolTypeAndBarLayoutReadBackOrDefault) {
    scratch_folder dir{test_name()};
    auto p = dir.root / "Plexa.ini";
    std::string msg;
    EXPECT_EQ(ReadProfileSchoolType(p), 3);
    // 2 differs from the default 3, so the read below cannot pass merely by falling back.
    ASSERT_EQ(WriteProfileSchoolType(p, 2, msg), 0) << msg;
    EXPECT_EQ(ReadProfileSchoolType(p), 2);
    for (const char* bad : {"[Settings]\nSchoolType=7\n", "[Settings]\nSchoolType=x\n"})
        EXPECT_EQ(ReadProfileSchoolType(dir.write("s.ini", bad)), 3) << bad;

    // The length is given because the first byte is NUL, which would end a plain C string at once:
    // three raw bytes, a blank and six letters make 10.
    std::string layout("\x00\x01\xff layout", 10);
    ASSERT_EQ(WriteBarLayout(p, layout, msg), 0) << msg;
    EXPECT_EQ(ReadBarLayout(p), layout);
    EXPECT_EQ(ReadProfileSchoolType(p), 2);  // the other keys stay
    for (const char* bad : {"[Window]\nKorrinBars=ABC\n", "[Window]\nKorrinBars=zz\n"})
        EXPECT_EQ(ReadBarLayout(dir.write("b.ini", bad)), "") << bad;
}

TEST(PlexaSettings, TheBackgroundGridGoesToItsSectionAndComesBack) {
    scratch_folder dir{test_name()};
    const std::filesystem::path ini = dir.root / "Plexa.ini";
    ZpBackGroundGrid missing;
    ReadGridSettings(ini, missing);
    EXPECT_FALSE(missing.IsVisible());
    EXPECT_EQ(missing.LineType(), 0);
    EXPECT_EQ(missing.Spacing(), 10);
    ZpBackGroundGrid grid;
    // All three values differ from the defaults checked above (false, 0, 10), so a read that
    // changed nothing would fail.
    grid.SetVisible(true);
    grid.SetLineType(1);
    grid.SetSpacing(15);
    std::string msg;
    ASSERT_EQ(WriteGridSettings(ini, grid, msg), 0) << msg;
    ZpBackGroundGrid back;
    ReadGridSettings(ini, back);
    EXPECT_TRUE(back.IsVisible());
    EXPECT_EQ(back.LineType(), 1);
    EXPECT_EQ(back.Spacing(), 15);
}

}  // namespace
