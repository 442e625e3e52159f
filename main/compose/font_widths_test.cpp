#include <gtest/gtest.h>

#include <map>

#include "main/compose/font_test_support.h"
#include "main/compose/fonts.h"
#include "main/fontfile/font_ptbl.h"
#include "main/fontfile/font_test_support.h"

namespace {

const char* const kIpaMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The built-in tables are the fonts the program carries: every glyph that is
// not one em wide reads the same from the font file.
TEST(MakePseudoPitchTable, MatchesTheFontsTheProgramCarries) {
    for (int i = 0; i < 11; ++i) {
        const publisher_face& p = publisher_faces[i];
        std::vector<width_entry> builtin, file;
        int upem = 0, file_upem = 0;
        std::string msg;
        int n = makePseudoPitchTable(p.key, builtin, upem, msg);
        ASSERT_GT(n, 0) << p.key;
        EXPECT_TRUE(std::is_sorted(builtin.begin(), builtin.end(),
                                   [](const auto& a, const auto& b) { return a.code < b.code; }));
        ASSERT_GE(read_font_widths(file, 4000, kPtblHorizontal, (kPublisherFonts / p.file).string(), 0,
                                   file_upem, msg),
                  0)
            << p.file << " " << msg;
        EXPECT_EQ(upem, file_upem);
        std::map<uint16_t, int16_t> from_file;
        for (const auto& w : file)
            from_file[w.code] = w.advance;
        std::size_t proportional = 0;
        for (const auto& w : builtin) {
            if (w.advance == upem) continue;
            ++proportional;
            EXPECT_EQ(from_file[w.code], w.advance) << p.key << " code " << w.code;
        }
        EXPECT_EQ(proportional, file.size()) << p.key;
    }
    std::vector<width_entry> t;
    int upem = 0;
    std::string msg;
    EXPECT_EQ(makePseudoPitchTable("_font12", t, upem, msg), -1);
    EXPECT_EQ(msg, "\"_font12\"は未定義のフォント名です");
}

class CharWidth : public ::testing::Test {
  protected:
    std::vector<installed_font> list = {{kIpaMincho, "ＭＳ 明朝", 0, 0}, {kDejaVuSans, "DejaVu Sans", 0, 0}};
    std::vector<used_font> table;
    std::string msg;
    int glyph = -1;
    int use(const char* face) { return register_font(list, face, table); }
    int width(uint32_t code, int font, int size = 1050, uint32_t flags = 0,
              int direction = kWritingHorizontal) {
        return get_char_width(table, code, direction, flags, font, size, glyph, msg);
    }
    // The advance the font file gives a code, by the proportional table.
    static int file_advance(const std::string& path, uint16_t code, int direction, int& upem) {
        std::vector<width_entry> t;
        std::string m;
        read_font_widths(t, 4000, direction, path, 0, upem, m);
        for (const auto& w : t)
            if (w.code == code) return w.advance;
        return upem;
    }
};

TEST_F(CharWidth, PublisherFonts) {
    int bold = use("Kelda Roman Bold"), roman = use("Kelda Roman"), icon = use("Kelda icon");
    // "A" in "_font5" at 10.5 points: size x advance / units per em.
    int upem = 0;
    int a = file_advance((kPublisherFonts / "font5.ttf").string(), 'A', kPtblHorizontal, upem);
    EXPECT_EQ(width('A', bold), 1050 * a / upem);
    EXPECT_EQ(glyph, 1050 * a / upem);
    // A code a text face lacks is one em; one an icon face lacks is nothing.
    EXPECT_EQ(width(0x4E00, roman), 1050);
    EXPECT_EQ(width(0x5A, icon), 0);
    EXPECT_EQ(glyph, 0);
    EXPECT_GT(width('B', icon), 1050);  // the explanation mark is two ems wide
    EXPECT_TRUE(table[static_cast<std::size_t>(icon)].h_loaded);
}

TEST_F(CharWidth, JapaneseFontAndTheHalfWidthRule) {
    int mincho = use("ＭＳ 明朝");
    EXPECT_EQ(width(0x3042, mincho), 1050);               // あ
    EXPECT_EQ(width('A', mincho), 525);                   // half-width Latin of a fixed-pitch face
    EXPECT_EQ(width(0x3001, mincho, 1050, 0x0080), 525);  // 、 set half-width
    EXPECT_EQ(glyph, 1050);
    EXPECT_EQ(width(0x6F22, mincho, 1051, 0x4000), 525);   // 漢, half of an odd size
    EXPECT_EQ(width(0x3042, mincho, 1050, 0x0100), 1050);  // kana keep their width
    EXPECT_EQ(width(0x30FC, mincho, 1050, 0x2000), 1050);
    EXPECT_EQ(width('A', mincho, 1050, 0x2000), 525);      // not a Japanese-font character
    EXPECT_EQ(width(0x3001, mincho, 1050, 0x0040), 1050);  // other flags do nothing
}

TEST_F(CharWidth, VerticalTables) {
    namespace ff = font_fixture;
    ff::spec s = ff::named(u"Vertical");
    s.glyphs = {{1000, 0, {}}, {1000, 0, {}}, {1000, 0, {}}, {500, 0, {}}};
    s.vertical = {{1000, 0, {}}, {700, 150, {}}, {1000, 0, {}}, {1000, 0, {}}};
    s.cmap = {{0x30FC, 1}, {0x3042, 2}, {'A', 3}};
    auto path = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "vertical.ttf";
    ff::write(path, ff::sfnt(s));
    list.push_back({path.string(), "Vertical", 0, 0});
    int v = use("Vertical"), sans = use("DejaVu Sans");
    EXPECT_EQ(width(0x30FC, v, 1000, 0, kWritingVertical), 700);  // ー is shorter set upright
    EXPECT_TRUE(table[0].v_loaded);
    EXPECT_EQ(width(0x3042, v, 1000, 0, kWritingVertical), 1000);
    // Latin characters of vertical text are measured horizontally.
    EXPECT_EQ(width('A', v, 1000, 0, kWritingVertical), 500);
    EXPECT_EQ(width(0x30FC, v, 1000), 1000);

    // A font without vertical metrics measures vertical text horizontally and
    // does not try again.
    EXPECT_EQ(width(0x3042, sans, 1050, 0, kWritingVertical), 1050);
    EXPECT_TRUE(table[1].v_failed);
    EXPECT_TRUE(table[1].h_loaded);
}

// Tables read once serve the run's later compositions, until the font file
// is replaced.
TEST_F(CharWidth, LaterCompositionsAndReplacedFiles) {
    namespace ff = font_fixture;
    ff::spec s = ff::named(u"Replaced");
    s.glyphs = {{1000, 0, {}}, {500, 0, {}}};
    s.cmap = {{'A', 1}};
    auto path = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "replaced.ttf";
    ff::write(path, ff::sfnt(s));
    list.push_back({path.string(), "Replaced", 0, 0});
    EXPECT_EQ(width('A', use("Replaced"), 1000), 500);
    table.clear();
    EXPECT_EQ(width('A', use("Replaced"), 1000), 500);
    EXPECT_TRUE(table[0].h_loaded);
    s.glyphs = {{1000, 0, {}}, {600, 0, {}}, {700, 0, {}}};
    s.cmap = {{'A', 1}, {'B', 2}};
    ff::write(path, ff::sfnt(s));
    table.clear();
    EXPECT_EQ(width('A', use("Replaced"), 1000), 600);
    EXPECT_EQ(width('B', 0, 1000), 700);
}

TEST_F(CharWidth, TablesThatCannotLoad) {
    list.push_back({"/nonexistent/font.ttf", "Gone", 0, 0});
    int gone = use("Gone");
    EXPECT_EQ(width('A', gone), -1);
    EXPECT_EQ(msg, "Can't open \"/nonexistent/font.ttf\" as input.");
    EXPECT_FALSE(table[0].h_loaded);
    EXPECT_EQ(width('A', 5), -1);
}

}  // namespace
