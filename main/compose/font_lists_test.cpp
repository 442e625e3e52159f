/*
 * Checks how scanned font records become the Japanese and Latin face lists. The filter test feeds
 * hand-made records to output_font_list, so its results do not depend on the machine. The other
 * two scan the fonts that are really installed and need the IPA and DejaVu fonts to be present.
 * The build test also registers the publisher's fonts for the process, and so has to undo that and
 * reset the program folder afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "main/compose/fonts.h"

namespace {

// The defaults make a record that passes the style and encoding filter, so a test case names only
// the value that should shut it out.
font_dir_entry record(std::string name, uint16_t language, uint16_t fs_selection = 0x40,
                      int32_t encoding = 1) {
    font_dir_entry r;
    r.path = "/f/" + name + ".ttf";
    r.name = std::move(name);
    r.language = language;
    r.fs_selection = fs_selection;
    r.encoding = encoding;
    return r;
}

// The result points into the list and holds only until the list changes. It is null when the face
// is absent.
const installed_font* find(const std::vector<installed_font>& list, std::string_view face) {
    auto it = std::find_if(list.begin(), list.end(), [&](const installed_font& f) { return f.face == face; });
    return it == list.end() ? nullptr : &*it;
}

TEST(OutputFontList, LanguageStyleAndEncodingFilter) {
    std::vector<font_dir_entry> records = {
        record("A", 1041),       record("B", 11),         record("C", 1033),
        record("D", 1041, 0x01), record("E", 1041, 0x20), record("F", 1041, 0x40, 0),
        record("G", 1033, 0x21), record("H", 2052),
    };
    std::vector<installed_font> j, l;
    std::string msg;
    // Only A and B remain: C and H have other languages, D and E are barred by their style bits,
    // and F by its encoding.
    EXPECT_EQ(output_font_list(j, 1000, records, true, msg), 2);
    EXPECT_EQ(j[0].face, "A");
    EXPECT_EQ(j[0].path, "/f/A.ttf");
    EXPECT_EQ(j[1].face, "B");
    EXPECT_EQ(output_font_list(l, 4000, records, false, msg), 1);
    EXPECT_EQ(l[0].face, "C");

    std::vector<installed_font> small;
    // A fills the single place and B then meets the full list.
    EXPECT_EQ(output_font_list(small, 1, records, true, msg), -1);
    EXPECT_EQ(msg, "Too short font name array(output_font_list)");
}

// The installed fonts are those of this machine: the setup script installs the
// IPA fonts, which stand for the original system's Japanese faces.
TEST(BuildFontLists, OriginalFaceNamesResolveToIpaFonts) {
    set_program_fonts_folder(std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "fonts");
    std::vector<installed_font> j, l;
    std::string msg;
    ASSERT_EQ(build_font_lists(j, l, msg), 0) << msg;
    // The result 0 alone would not show that the publisher's fonts were registered, since their
    // failures appear only in the message.
    EXPECT_EQ(msg, "");
    const installed_font* roman = find(l, "Kelda Roman");
    ASSERT_NE(roman, nullptr);
    EXPECT_TRUE(roman->path.ends_with("bin/fonts/font7.ttf"));
    // The publisher's faces are added after the real fonts and the aliases, so the last of them
    // ends the list.
    EXPECT_EQ(l.back().face, "Ombrel Kigou");
    uninstall_publisher_fonts();
    set_program_fonts_folder({});

    struct {
        const char* face;
        const char* file;
        bool japanese;
    } aliases[] = {
        {"ＭＳ 明朝", "ipam.ttf", true},    {"ＭＳ ゴシック", "ipag.ttf", true},
        {"ＭＳ Ｐ明朝", "ipamp.ttf", true}, {"ＭＳ Ｐゴシック", "ipagp.ttf", true},
        {"MS Mincho", "ipam.ttf", false},   {"MS PGothic", "ipagp.ttf", false},
    };
    for (const auto& a : aliases) {
        const installed_font* f = find(a.japanese ? j : l, a.face);
        ASSERT_NE(f, nullptr) << a.face;
        EXPECT_TRUE(f->path.ends_with(a.file)) << f->path;
        EXPECT_EQ(f->index, 0);
    }
    EXPECT_EQ(find(l, "MS Shell Dlg"), nullptr);
    // The fonts' own names stay listed too; a Mac Japanese record puts
    // "IPAMincho" among the Japanese faces.
    EXPECT_NE(find(j, "IPA明朝"), nullptr);
    EXPECT_NE(find(j, "IPAMincho"), nullptr);
    EXPECT_NE(find(l, "DejaVu Sans"), nullptr);
    EXPECT_EQ(find(l, "DejaVu Sans Bold"), nullptr);  // bold faces are left out

    // A document keeps its face names and composes with them.
    std::vector<used_font> table;
    int i = register_font(j, "ＭＳ 明朝", table);
    // The table was empty, so the first font registered takes entry 0.
    ASSERT_EQ(i, 0);
    EXPECT_TRUE(table[0].key.ends_with("ipam.ttf"));
}

TEST(ListInstalledFonts, OneRecordPerFaceName) {
    std::vector<font_dir_entry> records;
    std::string msg;
    ASSERT_GT(list_installed_fonts(records, msg), 0) << msg;
    // This check lets equal neighbours pass. In a sorted list duplicates stand side by side, so
    // the loop below finds them by comparing each name with the one before.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_NE(records[i - 1].name, records[i].name);
    for (const auto& r : records)
        EXPECT_TRUE(r.language == 1041 || r.language == 11 || r.language == 1033);
}

}  // namespace
