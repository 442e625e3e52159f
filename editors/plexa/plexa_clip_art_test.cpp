// The clip-art pages of science.int: the pages of the mode and school type,
// the items up to the first incomplete one, and names that leave the
// program folder refused.
#include "editors/plexa/plexa_clip_art.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace {

std::string sjis(const std::string& utf8) {
    return utf8_to_sjis(utf8).value_or("");
}

TEST(PlexaClipArt, PagesOfTheModeAndSchoolWithTheirItems) {
    scratch_folder dir{"plexa_clip_art_pages"};
    const std::string ini = sjis(
        "[AppMode]\r\nMode=KorrinMode\r\n"
        "[Page0]\r\nPageName=高校の図形\r\nMode=数学\r\nSchool=高校\r\n"
        "String0=三角定規\r\nBitmap0=clipart\\ruler.bmp\r\nFileName0=clipart\\ruler.zqt\r\n"
        "String1=分度器\r\nBitmap1=clipart/protractor.bmp\r\nFileName1=clipart/protractor.zqt\r\n"
        "String2=コンパス\r\nFileName2=clipart/compass.zqt\r\n"
        "String3=あとの品\r\nBitmap3=a.bmp\r\nFileName3=a.zqt\r\n"
        "[Page1]\r\nPageName=中学の図形\r\nMode=数学\r\nSchool=中学\r\n"
        "String0=円\r\nBitmap0=c.bmp\r\nFileName0=c.zqt\r\n"
        "[Page2]\r\nPageName=実験器具\r\nMode=理科\r\nSchool=高校\r\n"
        "String0=ビーカー\r\nBitmap0=b.bmp\r\nFileName0=b.zqt\r\n");
    const auto path = dir.write("science.int", ini);
    std::vector<std::string> refused;
    auto high = ReadClipArtPages(path, 1, 3, refused);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].name, "高校の図形");
    ASSERT_EQ(high[0].items.size(), 2u);  // item 2 has no picture: the list ends
    EXPECT_EQ(high[0].items[0].caption, "三角定規");
    EXPECT_EQ(high[0].items[0].file, dir.root / "clipart/ruler.zqt");
    EXPECT_EQ(high[0].items[1].bitmap, dir.root / "clipart/protractor.bmp");
    auto junior = ReadClipArtPages(path, 1, 2, refused);
    ASSERT_EQ(junior.size(), 1u);
    EXPECT_EQ(junior[0].name, "中学の図形");
    auto science = ReadClipArtPages(path, 2, 3, refused);
    ASSERT_EQ(science.size(), 1u);
    EXPECT_EQ(science[0].name, "実験器具");
    EXPECT_TRUE(refused.empty());
    // No Page0 name: no pages, whatever follows.
    const auto gap = dir.write("gap.int", "[Page1]\r\nPageName=x\r\nMode=" + sjis("数学") + "\r\n");
    EXPECT_TRUE(ReadClipArtPages(gap, 1, 3, refused).empty());
    EXPECT_TRUE(ReadClipArtPages(dir.root / "missing.int", 1, 3, refused).empty());
}

TEST(PlexaClipArt, NamesLeavingTheProgramFolderAreRefused) {
    scratch_folder dir{"plexa_clip_art_names"};
    const std::string ini = sjis(
        "[Page0]\r\nPageName=p\r\nMode=数学\r\nSchool=高校\r\n"
        "String0=a\r\nBitmap0=../../etc/passwd\r\nFileName0=a.zqt\r\n"
        "String1=b\r\nBitmap1=b.bmp\r\nFileName1=/etc/shadow\r\n"
        "String2=c\r\nBitmap2=c.bmp\r\nFileName2=clipart\\..\\..\\c.zqt\r\n"
        "String3=d\r\nBitmap3=C:\\x.bmp\r\nFileName3=d.zqt\r\n"
        "String4=e\r\nBitmap4=e.bmp\r\nFileName4=clipart/e.zqt\r\n");
    std::vector<std::string> refused;
    auto pages = ReadClipArtPages(dir.write("science.int", ini), 1, 3, refused);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].items.size(), 1u);
    EXPECT_EQ(pages[0].items[0].caption, "e");
    EXPECT_EQ(refused, (std::vector<std::string>{"../../etc/passwd", "/etc/shadow", "clipart\\..\\..\\c.zqt",
                                                 "C:\\x.bmp"}));
    const std::vector<std::pair<std::string, bool>> names = {
        {"a.zqt", true}, {"clip/a.zqt", true}, {"clip\\a.zqt", true}, {"..", false},
        {"a/../b", false}, {"/a", false}, {"\\a", false}, {"", false}, {"a..b.zqt", true},
    };
    for (const auto& [name, ok] : names)
        EXPECT_EQ(!ClipArtPath(dir.root, name).empty(), ok) << name;
}

}  // namespace
