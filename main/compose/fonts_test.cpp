/*
 * Checks the face-to-key mapping, the used-font table and the per-character font choice against
 * fixed expected values. Each register test starts from an empty table and passes it through a run
 * of register_font calls, so the index expected of a call depends on the calls before it.
 * Installed faces come from one small list that a test may extend; publisher faces resolve without
 * an entry in it. The character tests walk tables of codes and expected results.
 */
#include "main/compose/fonts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The second entry has collection index 1, so a test can see the index carried into the used-font
// entry.
std::vector<installed_font> sample_list() {
    return {
        {"/fonts/ipam.ttf", "ＭＳ 明朝", 0, 0},
        {"/fonts/coll.ttc", "Second Face", 1, 0},
    };
}

TEST(PublisherFontKey, EveryFaceAndUnknown) {
    std::string key;
    // Keys and file names count from 1: entry 0 must give "_font1" and "font1.ttf".
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(publisher_font_key(key, publisher_faces[i].face), 0);
        EXPECT_EQ(key, "_font" + std::to_string(i + 1));
        EXPECT_EQ(publisher_faces[i].file, "font" + std::to_string(i + 1) + ".ttf");
    }
    EXPECT_EQ(publisher_font_key(key, "Kelda Roman"), 0);
    EXPECT_EQ(key, "_font7");
    // A marker no face maps to, so a failing call that wrote the key would show.
    key = "kept";
    EXPECT_EQ(publisher_font_key(key, "Kelda Gothic"), -1);
    EXPECT_EQ(key, "kept");
}

TEST(RegisterFont, ResolvesInstalledPublisherAndMissingFaces) {
    auto list = sample_list();
    std::vector<used_font> table;
    EXPECT_EQ(register_font(list, "ＭＳ 明朝", table), 0);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].key, "/fonts/ipam.ttf");
    EXPECT_EQ(table[0].face, "ＭＳ 明朝");
    EXPECT_TRUE(table[0].used_horizontal);

    // The first face is not installed; the second is a publisher face.
    EXPECT_EQ(register_font(list, "No Such Face,Kelda Roman", table), 1);
    EXPECT_EQ(table[1].key, "_font7");
    EXPECT_EQ(table[1].index, 0);

    EXPECT_EQ(register_font(list, "Second Face", table), 2);
    EXPECT_EQ(table[2].index, 1);

    // An unknown publisher face does not fall through to the installed list.
    list.push_back({"/fonts/x.ttf", "Kelda Gothic", 0, 0});
    EXPECT_EQ(register_font(list, "Kelda Gothic", table), -1);
    EXPECT_EQ(register_font(list, "Nothing,Neither", table), -1);
    EXPECT_EQ(register_font(list, "", table), -1);
    // The failed lookups appended nothing; the three entries are those resolved above.
    EXPECT_EQ(table.size(), 3u);
}

TEST(RegisterFont, SameFaceTwiceAndTableFull) {
    auto list = sample_list();
    std::vector<used_font> table;
    EXPECT_EQ(register_font(list, "Kelda Roman", table), 0);
    EXPECT_EQ(register_font(list, "Kelda Roman", table), 0);
    EXPECT_EQ(table[0].use_count, 2);
    // Entry 0 is taken, so indexes 1 to 49 fill the table to its 50 entries.
    for (int i = 1; i < kMaxUsedFonts; ++i) {
        list.push_back({"/f" + std::to_string(i), "F" + std::to_string(i), 0, 0});
        EXPECT_EQ(register_font(list, "F" + std::to_string(i), table), i);
    }
    list.push_back({"/f51", "F51", 0, 0});
    EXPECT_EQ(register_font(list, "F51", table), 0);
    EXPECT_EQ(table.size(), static_cast<std::size_t>(kMaxUsedFonts));
    EXPECT_EQ(table[0].use_count, 3);
}

TEST(IsJfontChar, Table) {
    // Option a alone moves U+201C to Latin and c alone moves U+201D, but b with c gives U+201D
    // back to the Japanese font; b alone moves Hangul.
    struct {
        uint32_t code;
        int mode, a, b, c, expected;
    } cases[] = {
        {0x00D7, 0, 0, 0, 0, 1}, {0x2013, 0, 0, 0, 0, 0}, {0x3042, 0, 0, 0, 0, 1}, {0x0041, 0, 0, 0, 0, 0},
        {0x03B1, 0, 0, 0, 0, 0}, {0x03B1, 2, 0, 0, 0, 1}, {0x2010, 0, 0, 0, 0, 0}, {0x201C, 0, 0, 0, 0, 1},
        {0x201C, 0, 1, 0, 0, 0}, {0x201D, 0, 0, 0, 1, 0}, {0x201D, 0, 0, 1, 1, 1}, {0xAC00, 0, 0, 1, 0, 0},
        {0xAC00, 0, 0, 0, 0, 1}, {0x201E, 0, 0, 0, 0, 0}, {0x25B4, 0, 0, 0, 0, 0}, {0x25BC, 0, 0, 0, 0, 1},
        {0x25C5, 0, 0, 0, 0, 0}, {0x0600, 0, 0, 0, 0, 1}, {0x1DFF, 0, 0, 0, 0, 1}, {0x05FF, 0, 0, 0, 0, 0},
        {0x00E9, 0, 0, 0, 0, 0}, {0x4E00, 0, 0, 0, 0, 1},
    };
    for (const auto& t : cases)
        EXPECT_EQ(is_jfont_char(t.code, t.mode, t.a, t.b, t.c), t.expected) << std::hex << t.code;
}

// Both ends of each range must match, and the codes just outside must not.
TEST(IsKana, Ranges) {
    for (uint32_t c : {0x3041u, 0x3094u, 0x309Bu, 0x309Eu, 0x30A1u, 0x30FAu, 0x30FCu, 0x30FEu})
        EXPECT_EQ(is_kana(c), 1) << std::hex << c;
    for (uint32_t c : {0x3040u, 0x3095u, 0x309Au, 0x309Fu, 0x30A0u, 0x30FBu, 0x30FFu, 0x4E00u, 0x41u})
        EXPECT_EQ(is_kana(c), 0) << std::hex << c;
}

}  // namespace
