/*
 * Checks the two proportional-width readers, read_font_widths and open_ptbl, from two sides.
 * Installed fonts go through expect_same_advances, which compares the reader's table with a
 * fontTools dump of the same font. The Ptbl fixture instead builds small fonts from an ff::spec,
 * writes them to disk and checks exact entries, counts and messages. In both, a code missing from
 * the table means an advance of one em, a count of 0 or more means success and -1 means failure.
 * Fonts and dumps made on the way go below one scratch directory.
 */
#include "main/fontfile/font_ptbl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "main/fontfile/font_test_support.h"
#include "tests/support/fixtures.h"

namespace {

namespace ff = font_fixture;

const std::filesystem::path kTmp = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "font_ptbl";
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Gives back the status of std::system, which is 0 when the command succeeded. The arguments reach
// the shell as they are, with quotes round the interpreter path alone, so callers must quote their
// own paths.
int run_python(const std::string& args) {
    std::string cmd = std::string("'") + VARNO_FONTTOOLS_PYTHON + "' " + args;
    return std::system(cmd.c_str());
}

// What fontTools' ttx reads from a font: the advance (and side bearing) of
// every code of the Unicode format 4 cmap, horizontally or vertically.
struct ttx_dump {
    int units_per_em = 0;
    std::map<uint32_t, std::pair<int, int>> metrics;  // code to advance and side bearing
};

// Lets ttx write head, cmap and one metrics table as text, then joins code to glyph name and glyph
// name to metrics. The dump's name holds the font's stem, the index and the direction, so the
// horizontal and vertical dumps of one font do not overwrite each other.
ttx_dump dump_with_ttx(const std::string& font, int index, bool vertical) {
    std::filesystem::create_directories(kTmp);
    std::filesystem::path out = kTmp / (std::filesystem::path(font).stem().string() + std::to_string(index) +
                                        (vertical ? "v" : "h") + ".ttx");
    std::string table = vertical ? "vmtx" : "hmtx";
    int rc = run_python("-m fontTools.ttx -q -y " + std::to_string(index) + " -t head -t cmap -t " + table +
                        " -o '" + out.string() + "' '" + font + "'");
    // An ASSERT cannot be used in a function that returns a value. A run that leaves no file gives
    // an empty dump, which the size check in expect_same_advances catches.
    EXPECT_EQ(rc, 0);
    std::ifstream in(out);
    std::string line;
    std::map<std::string, std::pair<int, int>> by_name;
    std::map<uint32_t, std::string> cmap;
    ttx_dump d;
    // The dump has one element a line; its attributes are read by name (a
    // plain scan: the dump of a Japanese font has tens of thousands of lines).
    const auto attr = [&line](const char* name, std::string& value) {
        // The leading space keeps a short attribute name from matching the tail of a longer one.
        const std::string key = std::string(" ") + name + "=\"";
        const size_t at = line.find(key);
        if (at == std::string::npos) return false;
        const size_t from = at + key.size(), to = line.find('"', from);
        if (to == std::string::npos) return false;
        value = line.substr(from, to - from);
        return true;
    };
    // A font can carry several cmap subtables with the same kind of map lines; this flag limits
    // the scan to the format 4 table of platform 3, encoding 1.
    bool in_unicode_cmap = false;
    std::string a, b, c;
    while (std::getline(in, line)) {
        if (line.find("<cmap_format_4 platformID=\"3\" platEncID=\"1\"") != std::string::npos)
            in_unicode_cmap = true;
        if (line.find("</cmap_format_4>") != std::string::npos) in_unicode_cmap = false;
        if (line.find("<unitsPerEm ") != std::string::npos && attr("value", a)) d.units_per_em = std::stoi(a);
        if (in_unicode_cmap && line.find("<map ") != std::string::npos && attr("code", a) && attr("name", b))
            cmap[static_cast<uint32_t>(std::stoul(a, nullptr, 16))] = b;
        // Vertical metrics name their attributes height and tsb, horizontal ones width and lsb. An
        // entry is stored once the name and both numbers are found.
        if (line.find("<mtx ") != std::string::npos && attr("name", a) &&
            (attr(vertical ? "height" : "width", b)) && attr(vertical ? "tsb" : "lsb", c))
            by_name[a] = {std::stoi(b), std::stoi(c)};
    }
    // Joined after the whole scan, so the order of cmap and metrics in the dump does not matter. A
    // mapped glyph without metrics makes at() throw, which fails the test.
    for (const auto& [code, name] : cmap)
        d.metrics[code] = by_name.at(name);
    return d;
}

// Every code of the font's cmap measures as fontTools reads it: from the
// table when the advance is not the em, else the em.
void expect_same_advances(const std::string& font, int index, bool vertical) {
    ttx_dump d = dump_with_ttx(font, index, vertical);
    // Without this an empty dump would pass, as the loop below would compare nothing.
    ASSERT_GT(d.metrics.size(), 100u);
    std::vector<width_entry> table;
    int upem = 0;
    std::string msg;
    int n =
        read_font_widths(table, 20000, vertical ? kPtblVertical : kPtblHorizontal, font, index, upem, msg);
    ASSERT_GE(n, 0) << msg;
    EXPECT_EQ(upem, d.units_per_em);
    // The pointers lead into table, which must not change from here on.
    std::map<uint32_t, const width_entry*> ours;
    for (const auto& w : table)
        ours[w.code] = &w;
    int proportional = 0;
    for (const auto& [code, metric] : d.metrics) {
        auto it = ours.find(code);
        // A code the reader left out counts as one em wide, so a wrongly dropped glyph shows up as
        // a differing advance.
        int advance = it == ours.end() ? upem : static_cast<uint16_t>(it->second->advance);
        EXPECT_EQ(advance, metric.first) << font << " code " << std::hex << code;
        if (it != ours.end()) {
            EXPECT_EQ(it->second->metric2, metric.second) << std::hex << code;
            ++proportional;
        }
    }
    // Entries are counted through the cmap's codes, so an entry for a foreign code, or a second
    // entry for the same code, leaves this count below n.
    EXPECT_EQ(proportional, n) << "the table holds only codes of the cmap";
}

TEST(ReadFontWidths, JapaneseTrueTypeAsTtxReadsIt) {
    expect_same_advances(kIpaMinchoPath, 0, false);
    expect_same_advances(kIpaMinchoPath, 0, true);
}

TEST(ReadFontWidths, LatinTrueTypeAsTtxReadsIt) {
    expect_same_advances(kDejaVuSans, 0, false);
}

TEST(ReadFontWidths, CollectionIndex) {
    std::filesystem::create_directories(kTmp);
    std::string ttc = (kTmp / "pair.ttc").string();
    // The closing quote ends the script; the three quoted paths after it arrive as sys.argv[1] to
    // [3]: first font, second font, output.
    ASSERT_EQ(run_python("-c 'import sys\nfrom fontTools.ttLib import TTFont, TTCollection\n"
                         "c = TTCollection(); c.fonts = [TTFont(sys.argv[1]), TTFont(sys.argv[2])]; "
                         "c.save(sys.argv[3])' '" +
                         std::string(kDejaVuSans) + "' '" + kDejaVuSerif + "' '" + ttc + "'"),
              0);
    expect_same_advances(ttc, 1, false);
    std::vector<width_entry> table;
    int upem = 0;
    std::string msg;
    // The collection holds two fonts, so 0 and 1 are valid and 2 is the first index past the end.
    EXPECT_EQ(read_font_widths(table, 4000, kPtblHorizontal, ttc, 2, upem, msg), -1);
    EXPECT_EQ(msg, "引数に指定されたdir_idx値が不正です!（File=\"" + ttc + "\",idx=2）");
}

// Holds the font file and the reader's outputs for one test. A further open() rewrites the same
// file, so the checks after it see the latest font.
class Ptbl : public ::testing::Test {
  protected:
    // Tests run in parallel processes: one file each.
    std::filesystem::path path =
        kTmp / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ttf");
    std::vector<ptbl_entry> table;
    int upem = 0;
    std::string msg;
    // Writes the font that s describes and reads it at index 0; the result is the entry count or
    // -1.
    int open(const ff::spec& s, int direction = kPtblHorizontal, int capacity = 4000) {
        ff::write(path, ff::sfnt(s));
        return open_ptbl(table, capacity, direction, path.string(), 0, upem, msg);
    }
};

TEST_F(Ptbl, OnlyGlyphsNarrowerOrWiderThanTheEm) {
    ff::spec s = ff::named(u"x");
    s.glyphs = {{500, 0, {}}, {1000, 10, {1, 2, 3, 4}}, {600, 20, {5, -6, 7, 8}}, {1200, 30, {}}};
    // Two codes remain. 0x4E00 has glyph 1 with the advance of the em, 0x43 maps to glyph 0, 0x44
    // names glyph 9 of a font with four, and 0xFFED is left out although glyph 2 is narrower than
    // the em.
    s.cmap = {{0x4E00, 1}, {0x41, 2}, {0x42, 3}, {0x43, 0}, {0xFFED, 2}, {0x44, 9}};
    ASSERT_EQ(open(s), 2) << msg;
    EXPECT_EQ(upem, 1000);
    EXPECT_EQ(table[0].code, 0x41);
    EXPECT_EQ(table[0].advance, 600);
    EXPECT_EQ(table[0].side_bearing, 20);
    EXPECT_EQ(table[0].y_min, -6);
    EXPECT_EQ(table[0].y_max, 8);
    EXPECT_EQ(table[1].code, 0x42);
    EXPECT_EQ(table[1].x_max, 0);  // an empty glyph has no box

    // Glyphs past the long metrics take the last advance.
    s.long_metrics = 3;
    ASSERT_EQ(open(s), 2);
    // Glyph 3 lies past the three long records, so hmtx stores its bearing of 30 alone and its
    // advance is that of glyph 2: 600 instead of 1200, still different from the em.
    EXPECT_EQ(table[1].advance, 600);
    EXPECT_EQ(table[1].side_bearing, 30);
}

TEST_F(Ptbl, ShiftJisCmapGivesUtf16) {
    ff::spec s = ff::named(u"x");
    s.glyphs = {{500, 0, {}}, {500, 0, {}}, {250, 0, {}}};
    s.cmap_encoding = 2;
    s.cmap = {{0x41, 1}, {0xB1, 2}};  // "A" and half-width katakana "ｱ"
    ASSERT_EQ(open(s), 2) << msg;
    EXPECT_EQ(table[0].code, 0x41);
    EXPECT_EQ(table[1].code, 0xFF71);
}

TEST_F(Ptbl, VerticalMetricsAndCff) {
    ff::spec s = ff::named(u"x");
    s.glyphs = {{500, 0, {}}, {1000, 0, {}}};
    s.vertical = {{1000, 0, {}}, {700, 150, {}}};
    s.cmap = {{0x3001, 1}};
    // A CFF font has neither glyf nor loca and a shorter maxp, so the reader has to do without
    // them here.
    s.cff = true;
    ASSERT_EQ(open(s, kPtblVertical), 1) << msg;
    EXPECT_EQ(table[0].advance, 700);
    EXPECT_EQ(table[0].side_bearing, 150);
    // Glyph 1 is exactly one em wide horizontally, so the read succeeds with no entries: 0, not
    // -1.
    EXPECT_EQ(open(s, kPtblHorizontal), 0);
}

TEST_F(Ptbl, Failures) {
    ff::spec s = ff::named(u"x");
    s.glyphs = {{500, 0, {}}, {500, 0, {}}, {500, 0, {}}};
    s.cmap = {{0x41, 1}, {0x42, 2}};
    // Both mapped glyphs are 500 wide in an em of 1000, so two entries meet a capacity of one.
    EXPECT_EQ(open(s, kPtblHorizontal, 1), -1);
    EXPECT_EQ(msg, "The number of proportional glyphs exceeds provided array");

    EXPECT_EQ(open(s, kPtblVertical), -1);
    EXPECT_EQ(msg, "必須のテーブル \"vhea\" が存在しません!");
    for (const char* tag : {"maxp", "head", "OS/2", "hhea", "hmtx", "loca", "glyf", "cmap"}) {
        // A new copy for each tag, so exactly one table is missing at a time and the message must
        // name it.
        ff::spec t = s;
        t.omit = {tag};
        EXPECT_EQ(open(t), -1) << tag;
        EXPECT_EQ(msg, std::string("必須のテーブル \"") + tag + "\" が存在しません!");
    }

    ff::spec symbol = s;
    symbol.cmap_encoding = 0;
    EXPECT_EQ(open(symbol), -1);
    // msg still held the text about the missing cmap, so the empty string also shows that a new
    // call clears it.
    EXPECT_EQ(msg, "");

    ff::spec format0 = s;
    format0.cmap_format = 0;
    EXPECT_EQ(open(format0), -1);
    EXPECT_EQ(msg, "Format No = 0 には対応していません!\n");

    ff::spec cmap1 = s;
    cmap1.replace["cmap"] = ff::cmap_table(s);
    // Byte 1 is the low byte of the big-endian version, which turns 0 into 1.
    cmap1.replace["cmap"][1] = 1;
    EXPECT_EQ(open(cmap1), -1);
    EXPECT_EQ(msg, "\"cmap\" の版数が 0 でないため処理できません!\n");

    ff::spec pad = s;
    pad.replace["cmap"] = ff::cmap_table(s);
    // 12 bytes of cmap header and encoding record, 14 of format 4 header and 6 of end codes lead
    // to the pad at 32; the added 1 picks its low byte.
    pad.replace["cmap"][12 + 14 + 2 * 3 + 1] = 1;  // reservedPad after three end codes
    EXPECT_EQ(open(pad), -1);
    EXPECT_EQ(msg, "reservedPad が 0 でない!");

    // Segments that overlap hold more codes than the 16-bit range; a walk
    // over thousands of such segments would not end in reasonable time.
    ff::spec overlap = s;
    overlap.replace["cmap"] = ff::cmap_table(s);
    // With start codes of 0 the segments run to 0x41, 0x42 and 0xFFFF: 66 + 67 + 65536 = 65669
    // codes, more than 65536.
    for (std::size_t i = 0; i < 6; ++i)
        overlap.replace["cmap"][12 + 14 + 2 * 3 + 2 + i] = 0;  // the three start codes
    EXPECT_EQ(open(overlap), -1);
    EXPECT_EQ(msg, "フォントファイルのテーブル \"cmap\" が壊れています!");

    struct {
        const char* tag;
        uint32_t version;
        const char* message;
    } versions[] = {
        {"hhea", 0x00030000, "\"hhea\" の版数が 1.0 または\u30002.0でないため処理できません!"},
        {"maxp", 0x00005000, "\"maxp\" の版数が 1.0 または\u30002.0でないため処理できません!"},
    };
    for (const auto& v : versions) {
        ff::spec t = s;
        t.replace[v.tag] = ff::tables(s)[v.tag];
        auto& b = t.replace[v.tag];
        // Three bytes are enough, as both versions end in a zero byte.
        b[0] = static_cast<uint8_t>(v.version >> 24);
        b[1] = static_cast<uint8_t>(v.version >> 16);
        b[2] = static_cast<uint8_t>(v.version >> 8);
        EXPECT_EQ(open(t), -1) << v.tag;
        EXPECT_EQ(msg, v.message);
    }
    ff::spec vhea = s;
    vhea.vertical = s.glyphs;
    vhea.replace["vhea"] = ff::hhea(500, -500, 3);
    vhea.replace["vhea"][1] = 3;
    EXPECT_EQ(open(vhea, kPtblVertical), -1);
    // This text has a plain space before 2.0 where those for hhea and maxp have U+3000; the
    // comparison is exact, so the difference must stay.
    EXPECT_EQ(msg, "\"vhea\" の版数が 1.0 または 2.0でないため処理できません!");
    vhea.replace["vhea"][1] = 1;
    vhea.replace["vhea"][2] = 0x10;  // version 1.1
    // Version 1.1 is accepted, and glyphs 1 and 2, both 500 high, give two entries.
    EXPECT_EQ(open(vhea, kPtblVertical), 2) << msg;

    std::string missing = (kTmp / "missing.ttf").string();
    EXPECT_EQ(open_ptbl(table, 4000, kPtblHorizontal, missing, 0, upem, msg), -1);
    EXPECT_EQ(msg, "Can't open \"" + missing + "\" as input.");
}

TEST_F(Ptbl, CutFilesNeverReadOutside) {
    ff::spec s = ff::named(u"x");
    s.glyphs = {{500, 0, {}}, {600, 0, {1, 2, 3, 4}}};
    s.cmap = {{0x41, 1}};
    ff::bytes whole = ff::sfnt(s);
    // Lengths go up in steps of five and stop short of the whole file. One glyph can qualify, so a
    // cut font gives -1, 0 or 1, depending on whether the needed bytes are still there.
    for (std::size_t n = 0; n + 1 < whole.size(); n += 5) {
        ff::write(path, ff::bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_LE(open_ptbl(table, 4000, kPtblHorizontal, path.string(), 0, upem, msg), 1) << n;
    }
}

}  // namespace
