// The library's index files on real files: pages up to the first missing
// one, entries up to the first empty one, captions in code page 932, and
// the names that may not leave the library folder.
#include "editors/formula/input/formula_library.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace {

struct Library : ::testing::Test {
    // The folder carries the running test's name, so tests of this fixture do not share files. It
    // is declared before the library folder, whose initializer uses it.
    scratch_folder dir{"zs_library_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::filesystem::path folder = dir.root / "formula";
    void SetUp() override { std::filesystem::create_directories(folder / "sub"); }
    // Text that has no form in code page 932 would be written as an empty index, which then shows
    // up as a wrong page count.
    void index(const std::string& utf8) {
        dir.write("formula/F.int", utf8_to_sjis(utf8).value_or(""));
    }
};

}  // namespace

TEST_F(Library, PagesStopAtTheFirstMissingOneAndEntriesAtTheFirstEmptyOne) {
    // String2 and Page2 are left out on purpose: the entry numbered 3 and the page numbered 3 lie
    // after a gap and must not appear.
    index("[Page0]\r\nPageName=2次関数\r\nString0=頂点\r\nBitmap0=a.bmp\r\nFileName0=a.zqt\r\n"
          "String1=軸\r\nFileName1=sub\\b.zqt\r\nString3=after the gap\r\nFileName3=c.zqt\r\n"
          "[Page1]\r\nPageName=平方完成\r\nString0=x\r\nFileName0=x.zqt\r\n"
          "[Page3]\r\nPageName=never\r\nString0=y\r\nFileName0=y.zqt\r\n");
    const auto pages = zs_read_library_index(folder, "F.int");
    // The size is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, "2次関数");
    ASSERT_EQ(pages[0].entries.size(), 2u);
    EXPECT_EQ(pages[0].entries[0].caption, "頂点");
    EXPECT_EQ(pages[0].entries[0].bitmap, folder / "a.bmp");
    // The index spells this name with a backslash, which must come out as a folder separator.
    EXPECT_EQ(pages[0].entries[1].file_name, folder / "sub" / "b.zqt");
    EXPECT_TRUE(pages[0].entries[1].bitmap.empty());
    EXPECT_EQ(pages[1].entries.size(), 1u);
    EXPECT_TRUE(zs_read_library_index(folder, "missing.int").empty());
}

TEST_F(Library, NamesLeavingTheFolderAreRefused) {
    // The link gives "out/passwd" a harmless spelling without ".." or a leading slash, so only the
    // comparison of resolved paths can refuse it.
    std::filesystem::create_directory_symlink("/etc", folder / "out");
    struct row {
        const char* name;
        bool accepted;
    };
    // The accepted names show that both separators and a leading "." work; "sub/../a.zqt" is
    // refused although it would end inside the folder.
    const row rows[] = {
        {"a.zqt", true},         {"sub\\a.zqt", true},     {"sub/a.zqt", true},  {"./a.zqt", true},
        {"", false},             {"../a.zqt", false},      {"..\\a.zqt", false}, {"sub\\..\\..\\a", false},
        {"/etc/passwd", false},  {"\\etc\\passwd", false}, {"C:\\a.zqt", false}, {"out/passwd", false},
        {"sub/../a.zqt", false},
    };
    for (const row& r : rows) {
        std::filesystem::path out;
        EXPECT_EQ(zs_library_path(folder, r.name, out), r.accepted) << r.name;
    }
    // In an index: a refused picture leaves the entry without one, a refused
    // formula file leaves the entry out.
    index("[Page0]\r\nPageName=p\r\nString0=a\r\nBitmap0=..\\..\\x.bmp\r\nFileName0=a.zqt\r\n"
          "String1=b\r\nFileName1=/etc/passwd\r\nString2=c\r\nBitmap2=/etc/x.bmp\r\nFileName2=c.zqt\r\n");
    const auto pages = zs_read_library_index(folder, "F.int");
    ASSERT_EQ(pages.size(), 1u);
    // Entry 1 is dropped without ending the page, so the entry numbered 2 in the index is found at
    // position 1.
    ASSERT_EQ(pages[0].entries.size(), 2u);
    EXPECT_EQ(pages[0].entries[0].caption, "a");
    EXPECT_TRUE(pages[0].entries[0].bitmap.empty());
    EXPECT_EQ(pages[0].entries[1].caption, "c");
    EXPECT_TRUE(pages[0].entries[1].bitmap.empty());
}
