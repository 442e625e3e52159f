/*
 * Checks the font list scans against small font files that the font_fixture helpers build in a
 * scratch folder. Each test writes its files, runs a scan over the folder or a file list, and
 * compares the returned count, the entries and the message left in msg. The count tells a skipped
 * font (count unchanged) from a file that cannot be opened (-1). Entries follow the sorted paths,
 * so the file names chosen here decide which index an entry gets and whose message is left last.
 */
#include "main/fontfile/font_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "main/fontfile/font_file.h"
#include "main/fontfile/font_ptbl.h"
#include "main/fontfile/font_test_support.h"

namespace {

namespace ff = font_fixture;

// Gives each test a folder named after it and keeps the outcome of the latest scan in result and
// msg.
class FontDir : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder is not removed after a test, so files left by an earlier run must go first or
        // they would be counted.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Starts from an empty list each time, so result equals the number of entries unless the scan
    // stopped with -1.
    std::vector<font_dir_entry> scan(int capacity = kFontListCapacity) {
        std::vector<font_dir_entry> e;
        result = scan_font_dir(e, dir, capacity, msg);
        return e;
    }
    int result = 0;
    std::string msg;
};

// The extension is compared without regard to case, and "FONT.FON" and the bare "FONT" are passed
// over. Upper-case letters sort before lower-case ones, which puts "FONT.TTF" ahead of
// "sub/deeper/x.otf".
TEST_F(FontDir, ExtensionsAndNestedFolders) {
    ff::write(dir / "FONT.TTF", ff::sfnt(ff::named(u"Upper")));
    ff::write(dir / "sub" / "deeper" / "x.otf", ff::sfnt(ff::named(u"Nested")));
    ff::write(dir / "FONT.FON", ff::sfnt(ff::named(u"Fon")));
    ff::write(dir / "FONT", ff::sfnt(ff::named(u"Bare")));
    auto e = scan();
    ASSERT_EQ(result, 2) << msg;
    EXPECT_EQ(e[0].name, "Upper");
    EXPECT_EQ(e[0].path, (dir / "FONT.TTF").string());
    EXPECT_EQ(e[1].name, "Nested");
    EXPECT_EQ(e[1].units_per_em, 1000);
    EXPECT_EQ(e[1].fs_selection, 0x40);
    EXPECT_EQ(e[1].outline_kind, 1);
}

TEST_F(FontDir, MissingAndEmptyFoldersKeepTheCount) {
    // Three entries are already in the list; the scan returns the size of the whole list, not the
    // number added.
    std::vector<font_dir_entry> e(3);
    EXPECT_EQ(scan_font_dir(e, dir / "missing", 100, msg), 3);
    EXPECT_EQ(scan_font_dir(e, dir, 100, msg), 3);
}

TEST_F(FontDir, EveryFullNameRecordIsAnEntry) {
    ff::spec s;
    // Four of the five records have name ID 4; the family name (ID 1) yields no entry. Platform 3
    // names are read as big-endian UTF-16 and the platform 1 names as Shift-JIS.
    s.names = {{1, 0, 0, 4, "Mac Name"},
               {3, 1, 1033, 1, ff::be16(u"Family")},
               {3, 1, 1033, 4, ff::be16(u"Win Name")},
               {3, 1, 1041, 4, ff::be16(u"ＭＳ 明朝")},
               {1, 1, 11, 4, "\x82\x6c\x82\x72"}};  // "ＭＳ" in Shift-JIS
    s.cff = true;
    ff::write(dir / "a.otf", ff::sfnt(s));
    auto e = scan();
    ASSERT_EQ(result, 4) << msg;
    EXPECT_EQ(e[0].name, "Mac Name");
    EXPECT_EQ(e[1].name, "Win Name");
    EXPECT_EQ(e[1].language, 1033);
    EXPECT_EQ(e[2].name, "ＭＳ 明朝");
    EXPECT_EQ(e[2].encoding, 1);
    EXPECT_EQ(e[3].name, "ＭＳ");
    EXPECT_EQ(e[3].language, 11);
    for (const auto& x : e)
        EXPECT_EQ(x.outline_kind, 2);
}

TEST_F(FontDir, LongNamesAreCutAtCharacters) {
    std::u16string long_name(60, u'あ');  // 180 bytes of UTF-8
    ff::write(dir / "a.ttf", ff::sfnt(ff::named(long_name)));
    auto e = scan();
    // The 50 units give 150 bytes of UTF-8, above the limit of 103. Byte 103 lies inside a
    // character, so the cut steps back to 102.
    ASSERT_EQ(result, 1);
    // 100 bytes of the record are 50 units; cut to 34 characters (102 bytes).
    EXPECT_EQ(e[0].name.size(), 102u);
}

TEST_F(FontDir, CollectionsOfTenAndEleven) {
    std::vector<ff::spec> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(ff::named(u"F" + std::u16string(1, u'0' + i)));
    ff::write(dir / "ten.ttc", ff::ttc(ten));
    auto e = scan();
    ASSERT_EQ(result, 10) << msg;
    EXPECT_EQ(e[9].name, "F9");
    EXPECT_EQ(e[9].index, 9);

    // A collection of more faces is read whole by both lists: the system's
    // folders hold such collections, and one that no worksheet uses must
    // not stop the others.
    std::vector<ff::spec> many = ten;
    // Faces 10 to 13 are named "FA" to "FD", which makes "FD" the name of face 13.
    for (int i = 10; i < 14; ++i)
        many.push_back(ff::named(u"F" + std::u16string(1, u'A' + (i - 10))));
    ff::write(dir / "zz_fourteen.ttc", ff::ttc(many));
    e = scan();
    // "ten.ttc" sorts before "zz_fourteen.ttc", so entries 0 to 9 come from the first and 10 to 23
    // from the second; entry 23 is face 13.
    ASSERT_EQ(result, 24) << msg;
    EXPECT_EQ(e[23].name, "FD");
    EXPECT_EQ(e[23].index, 13);
    std::vector<pdf_font_entry> p;
    ASSERT_EQ(scan_font_dir_pdf(p, dir, kFontListCapacity, msg), 24) << msg;
    EXPECT_EQ(p[23].index, 13);
    // The proportional glyph table of a face past the tenth.
    std::vector<ptbl_entry> table;
    int upem = 0;
    EXPECT_GE(open_ptbl(table, 4000, 2, (dir / "zz_fourteen.ttc").string(), 13, upem, msg), 0) << msg;

    // A collection of another version holds no fonts.
    std::filesystem::remove(dir / "zz_fourteen.ttc");
    // With the larger collection removed, a count of 10 shows that this file added nothing and did
    // not stop the scan.
    ff::write(dir / "v3.ttc", ff::ttc({ff::named(u"V3")}, 0x00030000));
    e = scan();
    EXPECT_EQ(result, 10);
}

TEST_F(FontDir, FontsThatCannotBeReadAreSkipped) {
    auto no_os2 = ff::named(u"NoOS2");
    // The OS/2 table is looked up after the names are collected, so this also shows that a font
    // failing late leaves no partial entries behind.
    no_os2.omit = {"OS/2"};
    ff::write(dir / "1.ttf", ff::sfnt(no_os2));
    ff::write(dir / "2.ttf", ff::sfnt(ff::named(u"Good")));
    auto e = scan();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(e[0].name, "Good");
    // The good font is scanned after the broken one, yet the message remains: msg is cleared only
    // when a scan starts.
    EXPECT_EQ(msg, "必須のテーブル \"OS/2\" が存在しません!");

    // Each case spoils one thing in an otherwise usable font, so the message can be traced to a
    // single check.
    struct {
        std::string file;
        ff::spec font;
        std::string message;
    } cases[] = {
        {"no_name",
         [] {
             auto s = ff::named(u"x");
             s.omit = {"name"};
             return s;
         }(),
         "必須のテーブル \"name\" が存在しません!"},
        {"no_head",
         [] {
             auto s = ff::named(u"x");
             s.omit = {"head"};
             return s;
         }(),
         "必須のテーブル \"head\" が存在しません!"},
        {"bad_head",
         [] {
             auto s = ff::named(u"x");
             s.head_version = 0x00030000;
             return s;
         }(),
         "\"head\" の版数が 1.0 又は\u30002.0でないため処理できません!"},
        {"bad_sfnt",
         [] {
             auto s = ff::named(u"x");
             s.sfnt_version = 0x00030000;
             return s;
         }(),
         "TTF の版数が 1.0 以外のため，処理できません!"},
        {"name_format",
         [] {
             auto s = ff::named(u"x");
             s.replace["name"] = {0, 1, 0, 0, 0, 6};
             return s;
         }(),
         "\"name\" の先頭の Format selector が 0 以外です!\n"},
        {"cut_name",
         [] {
             auto s = ff::named(u"x");
             s.replace["name"] = {0, 0, 0, 9, 0, 6};
             return s;
         }(),
         "フォントファイルのテーブル \"name\" が壊れています!"},
    };
    for (const auto& c : cases) {
        // Only the font of the current case may be in the folder, or the message could come from
        // another one.
        std::filesystem::remove_all(dir);
        ff::write(dir / (c.file + ".ttf"), ff::sfnt(c.font));
        e = scan();
        // The file opens but its font is skipped, so the count is 0 and not -1.
        EXPECT_EQ(result, 0) << c.file;
        EXPECT_EQ(msg, c.message) << c.file;
    }
}

TEST_F(FontDir, TooManyTables) {
    auto s = ff::named(u"x");
    // Numbering from 10 keeps the added tags four characters long and distinct, "zz10" to "zz34".
    for (int i = 0; i < 25; ++i)
        s.replace["zz" + std::to_string(10 + i)] = {0};
    ff::write(dir / "a.ttf", ff::sfnt(s));  // 34 tables
    scan();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(msg, "テーブルのエントリ数が想定した最大値(30)を超えています!");
    std::vector<pdf_font_entry> p;
    // The limit of 30 tables belongs to the composer's reader; the PDF list accepts the same font.
    EXPECT_EQ(scan_font_dir_pdf(p, dir, kFontListCapacity, msg), 1) << msg;
}

// The capacity test adds all name records of a font to the entries present, before those without
// name ID 4 are dropped.
TEST_F(FontDir, CapacityCountsEveryNameRecord) {
    auto s = ff::named(u"x");
    s.names.push_back({3, 1, 1033, 1, ff::be16(u"family")});
    ff::write(dir / "a.ttf", ff::sfnt(s));
    scan(2);  // 0 + 2 records is not below 2
    EXPECT_EQ(result, 0);
    EXPECT_EQ(msg, "フォント名の数が最大値(2)を超えました!");
    // 0 + 2 records is below 3, so the font is taken, but only its full name becomes an entry.
    EXPECT_EQ(scan(3).size(), 1u);
}

TEST_F(FontDir, UnreadableFileStopsTheScan) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ff::write(dir / "a.ttf", ff::sfnt(ff::named(u"x")));
    // Taking away the permissions leaves the file listed as a regular file while opening it fails.
    // The next run can still delete it, as that depends on the folder's permissions.
    chmod((dir / "a.ttf").c_str(), 0);
    scan();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(msg, "Can't open \"" + (dir / "a.ttf").string() + "\" as input!\n");
}

TEST_F(FontDir, FolderNamedLikeAFontStopsTheScan) {
    std::filesystem::create_directories(dir / "folder.ttf");
    std::vector<font_dir_entry> e;
    // The file list is used because the folder walk collects only regular files and would pass
    // over this folder without an error.
    EXPECT_EQ(scan_font_files(e, {(dir / "folder.ttf").string()}, 100, msg), -1);
    EXPECT_EQ(msg, "Can't open \"" + (dir / "folder.ttf").string() + "\" as input!\n");
}

TEST_F(FontDir, PdfListNamesAndSymbolFlag) {
    ff::spec sym = ff::named(u"Symbolic");
    // A platform 0 name is read as UTF-16 by the PDF list; the composer's list would read it as
    // Shift-JIS.
    sym.names.push_back({0, 3, 0, 4, ff::be16(u"Unicode Platform")});
    sym.cmap_encoding = 0;
    ff::write(dir / "a.ttf", ff::sfnt(sym));
    auto no_cmap = ff::named(u"NoCmap");
    no_cmap.omit = {"cmap"};
    ff::write(dir / "b.ttf", ff::sfnt(no_cmap));
    std::vector<pdf_font_entry> p;
    // Both entries come from the two full names of "a.ttf"; "b.ttf" adds none and, being last,
    // leaves its message.
    ASSERT_EQ(scan_font_dir_pdf(p, dir, kFontListCapacity, msg), 2);
    EXPECT_EQ(msg, "\"cmap\" doesn't exist");
    EXPECT_EQ(p[0].name, "Symbolic");
    EXPECT_EQ(p[1].name, "Unicode Platform");
    EXPECT_EQ(p[0].symbol, 1);
    EXPECT_EQ(p[0].cff, 0);
    // The PDF reader takes only version 1.0 directories.
    auto v2 = ff::named(u"V2");
    v2.sfnt_version = 0x00020000;
    ff::write(dir / "c.ttf", ff::sfnt(v2));
    // Scans append, so the earlier entries are cleared first. "c.ttf" sorts last, and its message
    // replaces the one from "b.ttf".
    p.clear();
    scan_font_dir_pdf(p, dir, kFontListCapacity, msg);
    EXPECT_EQ(msg, "Unsupported font file format \"" + (dir / "c.ttf").string() + "\"");
}

TEST_F(FontDir, CutFilesNeverReadOutside) {
    ff::bytes whole = ff::sfnt(ff::named(u"Whole"));
    // Cuts the font at 0, 7, 14 and so on, below its full length. As the step is odd, the cuts
    // fall at all alignments of two- and four-byte fields. A cut file still opens, so each scan
    // must end with 0 entries and not -1.
    for (std::size_t n = 0; n < whole.size(); n += 7) {
        ff::write(dir / "a.ttf", ff::bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        auto e = scan();
        EXPECT_EQ(result, 0) << n;
    }
}

}  // namespace
