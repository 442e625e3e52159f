// Settings files: names found without regard to ASCII case (but never
// folding the second byte of a Shift-JIS character), values kept as bytes
// and cut to the caller's buffer, numbers as the profile reads them, and
// rewrites that keep everything else and replace the file in one step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/profile/profile.h"

namespace {

std::filesystem::path fresh(const std::string& text) {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
               ("profile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.ini", std::ios::binary) << text;
    return dir / "a.ini";
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "ソ" in Shift-JIS is 0x83 0x5C; "ャ" is 0x83 0x83; "Ａ" is 0x82 0x60 and
// "ａ" 0x82 0x81: a folding of the second byte would take 0x60 for 0x80.
const std::string kSo = "\x83\x5C";
const std::string kFullA = "\x82\x60";

}  // namespace

TEST(Profile, ReadsFindNamesWithoutCaseAndKeepTheBytes) {
    auto ini = fresh("; a comment\r\n[Settings]\r\nFontSize = 120 \r\nFace=\"" + kSo + "ft\"\r\n[Grid]\r\nSize=5\r\n[" +
                     kFullA + "]\r\nk=full\r\n[Other]\r\nFontSize=9\r\n");
    struct {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"settings", "fontsize", "120"},
        {"SETTINGS", "FONTSIZE", "120"},
        {"Settings", "face", kSo + "ft"},  // quotes dropped, bytes kept
        {"grid", "size", "5"},
        {"Grid", "FontSize", "(none)"},  // a key of another section
        {"Missing", "x", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile_get_string(ini, c.section, c.key, "(none)", 260), c.expected) << c.section << c.key;
    EXPECT_EQ(profile_get_string(ini, kFullA, "K", "", 260), "full");
    EXPECT_EQ(profile_get_string(ini, "\x82\x80", "k", "(none)", 260), "(none)");
    // Cut to the buffer, never inside a two-byte character.
    EXPECT_EQ(profile_get_string(ini, "settings", "face", "", 3), kSo);
    EXPECT_EQ(profile_get_string(ini, "settings", "face", "", 2), "");
    EXPECT_EQ(profile_get_string(ini, "settings", "fontsize", "", 3), "12");
    EXPECT_EQ(profile_get_string(std::filesystem::path(ini).replace_filename("none.ini"), "a", "b", "def", 260),
              "def");
}

TEST(Profile, NumbersAreTheirLeadingDigits) {
    auto ini = fresh("[S]\nA=105\nB= -5\nC=12pt\nD=pt\nE=\nF=+7\n");
    struct {
        const char* key;
        int expected;
    } cases[] = {{"A", 105}, {"B", -5}, {"C", 12}, {"D", 0}, {"E", 0}, {"F", 7}, {"G", 42}};
    for (const auto& c : cases)
        EXPECT_EQ(profile_get_int(ini, "s", c.key, 42), c.expected) << c.key;
}

TEST(Profile, WritesKeepEverythingElse) {
    auto ini = fresh("; kept\r\n[Settings]\r\nFontSize=105\r\n\r\n[Grid]\r\nSize=5\r\n");
    std::string msg;
    ASSERT_EQ(profile_write_string(ini, "settings", "FONTSIZE", "120", msg), 0) << msg;
    ASSERT_EQ(profile_write_string(ini, "Settings", "SideSpace", "3", msg), 0) << msg;
    ASSERT_EQ(profile_write_string(ini, "Shortcut", "1", kSo, msg), 0) << msg;
    ASSERT_EQ(profile_write_string(ini, "Grid", "Size", std::nullopt, msg), 0) << msg;
    ASSERT_EQ(profile_write_string(ini, "Grid", "Gone", std::nullopt, msg), 0) << msg;
    EXPECT_EQ(slurp(ini), "; kept\r\n[Settings]\r\nFONTSIZE=120\r\nSideSpace=3\r\n\r\n[Grid]\r\n[Shortcut]\r\n1=" +
                              kSo + "\r\n");
    EXPECT_EQ(profile_get_int(ini, "settings", "sidespace", 0), 3);
    // A file that cannot be written is left as it was, with no temporary
    // file beside it.
    auto missing = ini.parent_path() / "no" / "b.ini";
    EXPECT_EQ(profile_write_string(missing, "S", "k", "v", msg), -1);
    EXPECT_FALSE(msg.empty());
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(ini.parent_path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}
