// Every glyph code that the worksheet and the formula editor fix in the
// publisher faces has a drawn glyph in the fonts the program carries, and
// so has every code of the symbol faces it stands in for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "main/compose/font_test_support.h"
#include "main/compose/fonts.h"
#include "main/fontfile/font_file.h"
#include "platform/fonts/symbol_faces.h"

namespace {

const std::filesystem::path kResources = std::filesystem::path(VARNO_SOURCE_DIR) / "resources" / "fonts";

std::vector<std::vector<std::string>> read_tsv(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The glyphs of one font: code to glyph id for the (3,1) and the (3,0) cmap,
// and whether a glyph has an outline.
struct font_glyphs {
    std::map<uint32_t, uint16_t> unicode, symbol;
    std::vector<uint32_t> loca;
    bool drawn(uint16_t g) const { return g + 1u < loca.size() && loca[g] < loca[g + 1]; }
};

std::map<uint32_t, uint16_t> read_subtable(const cmap_table& cmap, uint16_t encoding) {
    std::map<uint32_t, uint16_t> out;
    int i = cmap.find_encoding({encoding});
    if (i < 0) return out;
    cmap_format4 sub;
    std::string msg;
    if (read_cmap_format4(cmap, cmap.encodings[static_cast<std::size_t>(i)].offset, sub, msg) != 0)
        return out;
    for (std::size_t seg = 0; seg < sub.end_code.size(); ++seg)
        for (uint32_t c = sub.start_code[seg]; c <= sub.end_code[seg] && c < 0xFFFF; ++c)
            if (uint16_t g = sub.glyph(seg, c)) out[c] = g;
    return out;
}

font_glyphs read_font(const std::filesystem::path& path) {
    font_glyphs out;
    font_file f;
    EXPECT_TRUE(f.open(path.string())) << path;
    table_dir dir;
    std::string msg;
    EXPECT_EQ(read_table_dir(f, 0, dir, msg), 0) << msg;
    head_table head;
    maxp_table maxp;
    cmap_table cmap;
    EXPECT_EQ(read_head(f, dir.entries[static_cast<std::size_t>(find_table(dir, "head"))], head, true, msg),
              0);
    EXPECT_EQ(read_maxp(f, dir.entries[static_cast<std::size_t>(find_table(dir, "maxp"))], maxp, true, msg),
              0);
    EXPECT_EQ(read_cmap(f, dir.entries[static_cast<std::size_t>(find_table(dir, "cmap"))], cmap, msg), 0);
    EXPECT_EQ(read_loca(f, dir.entries[static_cast<std::size_t>(find_table(dir, "loca"))],
                        head.index_to_loc_format, maxp.num_glyphs(), out.loca, msg),
              0);
    // The PDF writer's TrueType subsets copy the hinting tables.
    for (const char* tag : {"cvt ", "fpgm", "prep", "glyf", "hmtx", "hhea", "OS/2", "name", "post"})
        EXPECT_GE(find_table(dir, tag), 0) << path << " " << tag;
    out.unicode = read_subtable(cmap, 1);
    out.symbol = read_subtable(cmap, 0);
    return out;
}

TEST(PublisherFontGlyphs, EveryFixedCodeHasAGlyph) {
    auto faces = read_tsv(kResources / "faces.tsv");
    auto glyphs = read_tsv(kResources / "glyphs.tsv");
    ASSERT_EQ(faces.size(), 11u);
    std::size_t checked = 0;
    for (const auto& face : faces) {
        const std::string &file = face[0], &name = face[1], &kind = face[2], &glyph_face = face[3];
        std::string key;
        ASSERT_EQ(publisher_font_key(key, name), 0) << name;
        EXPECT_EQ("_font" + file.substr(4, file.size() - 8), key) << "faces.tsv and the key table agree";
        font_glyphs f = read_font(kPublisherFonts / file);
        for (const auto& g : glyphs) {
            if (g[0] != glyph_face) continue;
            uint32_t code = static_cast<uint32_t>(std::stoul(g[1], nullptr, 16));
            ASSERT_FALSE(kind == "roman" && code >= 0x80 && code < 0xA0)
                << "code page 1252 differs from Latin-1 there";
            auto u = f.unicode.find(code);
            ASSERT_NE(u, f.unicode.end()) << name << " " << g[1] << " " << g[3];
            EXPECT_TRUE(f.drawn(u->second)) << name << " " << g[1] << " " << g[3];
            if (kind == "symbol") {
                auto s = f.symbol.find(0xF000 + code);
                ASSERT_NE(s, f.symbol.end()) << name << " " << g[1];
                EXPECT_EQ(s->second, u->second);
            }
            ++checked;
        }
        if (kind == "roman") {
            EXPECT_TRUE(f.symbol.empty()) << name << " is read through its Unicode cmap";
        }
    }
    EXPECT_GT(checked, 400u);
}

// The symbol faces the program stands in for: the table the program finds
// them by and the one the build makes them from name the same faces and
// files, and every code from 0x20 to 0xFF of each draws its glyph through
// the symbol cmap and through the byte as Unicode.
TEST(SymbolFaceGlyphs, EveryCodeOfEverySymbolFaceHasAGlyph) {
    const auto faces = read_tsv(kResources / "symbol_faces.tsv");
    const auto glyphs = read_tsv(kResources / "symbol_glyphs.tsv");
    ASSERT_EQ(faces.size(), symbol_faces().size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const std::string &file = faces[i][0], &name = faces[i][1];
        EXPECT_EQ(file, symbol_faces()[i].file);
        EXPECT_EQ(name, symbol_faces()[i].face);
        const font_glyphs f = read_font(kPublisherFonts / file);
        std::set<uint32_t> codes;
        for (const auto& g : glyphs) {
            if (g[0] != name) continue;
            const uint32_t code = static_cast<uint32_t>(std::stoul(g[1], nullptr, 16));
            codes.insert(code);
            const auto u = f.unicode.find(code);
            const auto s = f.symbol.find(0xF000 + code);
            ASSERT_NE(u, f.unicode.end()) << name << " " << g[1];
            ASSERT_NE(s, f.symbol.end()) << name << " " << g[1];
            EXPECT_EQ(s->second, u->second);
            EXPECT_TRUE(code == 0x20 || f.drawn(u->second)) << name << " " << g[1] << " " << g[3];
        }
        EXPECT_EQ(codes.size(), 0xE0u) << name;
        EXPECT_EQ(*codes.begin(), 0x20u) << name;
    }
}

// fontTools reads every table of every font the build writes.
TEST(PublisherFontGlyphs, FontToolsReadsTheFonts) {
    std::string cmd = std::string("'") + VARNO_FONTTOOLS_PYTHON +
                      "' -c 'import sys\nfrom fontTools.ttLib import TTFont\nfor p in sys.argv[1:]:\n"
                      "    f = TTFont(p)\n    f.ensureDecompiled()\n    assert f[\"name\"].getDebugName(4)' ";
    for (int i = 1; i <= 11; ++i)
        cmd += "'" + (kPublisherFonts / ("font" + std::to_string(i) + ".ttf")).string() + "' ";
    for (const symbol_face& s : symbol_faces())
        cmd += "'" + (kPublisherFonts / s.file).string() + "' ";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
