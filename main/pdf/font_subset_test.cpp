// TrueType and CFF subsets, read back by fontTools.
#include <gtest/gtest.h>

#include "main/pdf/cff_subset.h"
#include "main/pdf/pdf_test_support.h"
#include "main/pdf/ttf_subset.h"

namespace {

pdf_font_use font_with(std::u16string codes) {
    pdf_font_use f;
    f.chars.assign(1, used_char{});
    for (char16_t c : codes) {
        used_char u;
        u.code = c;
        f.chars.push_back(u);
    }
    return f;
}

// The offset of a table in a font's directory, 0 when it has none.
std::size_t table_offset(const std::vector<uint8_t>& font, std::string_view tag) {
    const std::size_t n = get_be16(font, 4);
    for (std::size_t i = 0; i < n; ++i)
        if (std::string_view(reinterpret_cast<const char*>(&font[12 + 16 * i]), 4) == tag)
            return get_be32(font, 12 + 16 * i + 8);
    return 0;
}

struct FontSubset : ::testing::Test {
    test_folder scratch{current_test_name().c_str()};
    std::filesystem::path fonts = pdf_test_fonts();
};

TEST_F(FontSubset, TrueTypeWithoutHintingTablesKeepsGlyphIdsAndComponents) {
    std::vector<uint8_t> src = file_byte_vector(fonts / "nohint.ttf"), out;
    pdf_font_use f = font_with(u"A\u00e9");
    std::string msg;
    ASSERT_EQ(make_ttf_subset(src, "nohint.ttf", 0, f, out, msg), 0) << msg;
    const std::string ttx = ttx_of(out, scratch.root);
    ASSERT_FALSE(ttx.empty());
    // The numbering stays; A, é and é's components e and acute keep their
    // outlines, the space and .notdef none.
    EXPECT_NE(ttx.find("<GlyphID id=\"5\" name=\"A\"/>"), std::string::npos);
    EXPECT_NE(ttx.find("<TTGlyph name=\"eacute\""), std::string::npos);
    EXPECT_NE(ttx.find("<component glyphName=\"e\""), std::string::npos);
    EXPECT_NE(ttx.find("<TTGlyph name=\"e\" xMin"), std::string::npos);
    EXPECT_NE(ttx.find("<TTGlyph name=\"acute\" xMin"), std::string::npos);
    EXPECT_NE(ttx.find("<TTGlyph name=\"space\"/>"), std::string::npos);
    EXPECT_NE(ttx.find("<TTGlyph name=\".notdef\"/>"), std::string::npos);
    EXPECT_NE(ttx.find("<TTGlyph name=\"ecircumflex\"/>"), std::string::npos);
    EXPECT_EQ(ttx.find("<cvt>"), std::string::npos);
    // A Latin font keeps its cmap.
    EXPECT_NE(ttx.find("<cmap>"), std::string::npos);

    // ê is a composite of é, itself a composite: the components of its
    // components come too.
    f = font_with(u"\u00ea");
    ASSERT_EQ(make_ttf_subset(src, "nohint.ttf", 0, f, out, msg), 0) << msg;
    const std::string nested = ttx_of(out, scratch.root);
    for (const char* g : {"ecircumflex", "eacute", "e", "acute"})
        EXPECT_NE(nested.find("<TTGlyph name=\"" + std::string(g) + "\" xMin"), std::string::npos) << g;
}

TEST_F(FontSubset, JapaneseTrueTypeKeepsItsGlyphsAndDropsTheCmap) {
    std::vector<uint8_t> src = file_byte_vector(kIpaMinchoPath), out;
    pdf_font_use f = font_with(u"あ、一A");
    f.language = 1041;
    std::string msg;
    ASSERT_EQ(make_ttf_subset(src, kIpaMinchoPath, 0, f, out, msg), 0) << msg;
    EXPECT_LT(out.size(), src.size() / 4);
    const std::string ttx = ttx_of(out, scratch.root);
    ASSERT_FALSE(ttx.empty());
    EXPECT_EQ(ttx.find("<cmap>"), std::string::npos);
    // Every character resolved, and "、" gained its vertical form.
    int resolved = 0, vertical = 0;
    for (int i = 1; i <= f.count(); ++i) {
        resolved += f.chars[std::size_t(i)].glyph != 0;
        vertical += f.chars[std::size_t(i)].vertical == 1;
    }
    EXPECT_EQ(resolved, f.count());
    EXPECT_GE(vertical, 1);

    // The glyph numbering, the glyph count and every metric stay the font's:
    // maxp, hhea and hmtx come over byte for byte.
    for (const char* tag : {"maxp", "hhea", "hmtx"}) {
        const std::size_t at_src = table_offset(src, tag), at_out = table_offset(out, tag);
        ASSERT_TRUE(at_src && at_out) << tag;
        const std::size_t len = std::string_view(tag) == "hmtx" ? 4u * get_be16(src, table_offset(src, "hhea") + 34)
                                                                : std::size_t(32);
        EXPECT_TRUE(std::equal(src.begin() + std::ptrdiff_t(at_src), src.begin() + std::ptrdiff_t(at_src + len),
                               out.begin() + std::ptrdiff_t(at_out)))
            << tag;
    }
}

TEST_F(FontSubset, BrokenTrueTypeFontsAreRefused) {
    std::vector<uint8_t> src = file_byte_vector(fonts / "nohint.ttf"), out;
    std::string msg;
    // Cut inside its tables, and with the glyph locations pointing past glyf.
    for (std::size_t cut : {std::size_t(40), std::size_t(300), src.size() - 200}) {
        std::vector<uint8_t> part(src.begin(), src.begin() + long(cut));
        pdf_font_use f = font_with(u"A\u00e9");
        EXPECT_EQ(make_ttf_subset(part, "cut.ttf", 0, f, out, msg), -1) << cut;
        EXPECT_FALSE(msg.empty());
    }
    std::vector<uint8_t> bad = src;
    // loca (short offsets): every entry after the first far past glyf.
    const std::size_t loca = table_offset(src, "loca");
    ASSERT_GT(loca, 0u);
    for (std::size_t i = loca + 2; i < loca + 14; i += 2)
        bad[i] = 0x7F;
    pdf_font_use f = font_with(u"A");
    EXPECT_EQ(make_ttf_subset(bad, "bad.ttf", 0, f, out, msg), -1);
    EXPECT_EQ(msg, "Broken \"loca\" table");
    // A composite that names itself among its components.
    std::vector<uint8_t> loop = file_byte_vector(fonts / "loop.ttf");
    f = font_with(u"A\u00e9");
    EXPECT_EQ(make_ttf_subset(loop, "loop.ttf", 0, f, out, msg), -1);
    EXPECT_EQ(msg, "Broken \"glyf\" table");
}

TEST_F(FontSubset, CidKeyedCffKeepsUsedCidsAndTheirSubroutinesOnly) {
    std::vector<uint8_t> src = file_byte_vector(fonts / "cid.otf"), out;
    pdf_font_use f = font_with(u"Aあ一");
    std::string msg;
    ASSERT_EQ(enum_cff_font_glyphs(src, "cid.otf", f, 0, msg), 0) << msg;
    f.chars[1].glyph = 34;
    f.chars[2].glyph = 843;
    f.chars[3].glyph = 1200;
    ASSERT_EQ(make_subset(src, "cid.otf", 0, f, out, msg), CFF_SUBSET_WRITTEN) << msg;
    // The bare CFF table read back by fontTools' CFF reader, every
    // charstring decompiled.
    {
        std::ofstream(scratch.root / "subset.cff", std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
    std::string ttx;
    {
        tool_run r =
            run_tool(VARNO_FONTTOOLS_PYTHON,
                     {"-c",
                      "import sys\nfrom fontTools.cffLib import CFFFontSet\nimport io\n"
                      "d=open(sys.argv[1],'rb').read()\nc=CFFFontSet()\nc.decompile(io.BytesIO(d),None)\n"
                      "t=c[c.fontNames[0]]\nprint('ROS',t.ROS)\nprint('glyphs',' '.join(t.charset))\n"
                      "print('fds',len(t.FDArray))\n"
                      "for fd in t.FDArray:\n"
                      "  s=fd.Private.Subrs\n  print('subrs',' '.join(str(len(s[i].bytecode or b'')) for i "
                      "in range(len(s))))\n"
                      "  print('bluescale',fd.Private.BlueScale)\n"
                      "for g in t.charset:\n  t.CharStrings[g].decompile()\nprint('ok')\n",
                      (scratch.root / "subset.cff").string()},
                     scratch.root);
        ttx = r.out + r.err;
    }
    EXPECT_NE(ttx.find("ROS ('Adobe', 'Japan1', 6)"), std::string::npos) << ttx;
    EXPECT_NE(ttx.find("glyphs .notdef cid00001 cid00034 cid00843 cid01200"), std::string::npos) << ttx;
    EXPECT_NE(ttx.find("fds 2"), std::string::npos) << ttx;
    // Subroutine 1, used only by the glyph left out, is emptied in both dicts.
    EXPECT_NE(ttx.find("subrs 12 1"), std::string::npos) << ttx;
    EXPECT_NE(ttx.find("bluescale 0.0396"), std::string::npos) << ttx;
    EXPECT_NE(ttx.find("bluescale 0.0406"), std::string::npos) << ttx;
    EXPECT_NE(ttx.find("ok"), std::string::npos) << ttx;
}

TEST_F(FontSubset, CidsSharedByTwoCharactersOrMissingFromTheFontStayShowable) {
    std::vector<uint8_t> src = file_byte_vector(fonts / "cid.otf"), out;
    // U+2212 and U+FF0D both have CID 693, which the font lacks.
    pdf_font_use f = font_with(u"\u2212\uff0d");
    f.chars[1].glyph = f.chars[2].glyph = 693;
    std::string msg;
    ASSERT_EQ(make_subset(src, "cid.otf", 0, f, out, msg), CFF_SUBSET_WRITTEN) << msg;
    // Both characters keep their entry, so that both are shown by the CID.
    ASSERT_EQ(f.count(), 2);
    EXPECT_EQ(f.chars[1].code, 0x2212);
    EXPECT_EQ(f.chars[2].code, 0xFF0D);
    std::ofstream(scratch.root / "subset.cff", std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    tool_run r = run_tool(VARNO_FONTTOOLS_PYTHON,
                          {"-c",
                           "import sys,io\nfrom fontTools.cffLib import CFFFontSet\nc=CFFFontSet()\n"
                           "c.decompile(io.BytesIO(open(sys.argv[1],'rb').read()),None)\nt=c[c.fontNames[0]]\n"
                           "print('glyphs',' '.join(t.charset))\ng=t.CharStrings['cid00693']\ng.decompile()\n"
                           "print('program',g.program)\n",
                           (scratch.root / "subset.cff").string()},
                          scratch.root);
    // The missing CID is an empty glyph that ends properly.
    EXPECT_NE(r.out.find("glyphs .notdef cid00001 cid00693"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("program ['endchar']"), std::string::npos) << r.out << r.err;
}

TEST_F(FontSubset, CffCasesByTable) {
    struct row {
        const char* file;
        int index;
        int result;
        const char* message;
    } rows[] = {
        {"plain.otf", 0, CFF_WHOLE_WRITTEN, ""},
        {"pair.otc", 0, CFF_WHOLE_WRITTEN, ""},
        {"pair.otc", 1, CFF_SUBSET_WRITTEN, ""},
        {"pair.otc", 2, CFF_SUBSET_FAILED, "Invalid directory index(file=\"pair.otc\", directory index=2)"},
        {"badsubr.otf", 0, CFF_SUBSET_FAILED, "Subroutine number out of range!"},
        {"nohint.ttf", 0, CFF_SUBSET_FAILED, "File \"nohint.ttf\" isn't a OpenType font"},
    };
    for (const row& r : rows) {
        std::vector<uint8_t> src = file_byte_vector(fonts / r.file), out;
        pdf_font_use f = font_with(u"あ");
        f.chars[1].glyph = 843;
        std::string msg;
        EXPECT_EQ(make_subset(src, r.file, r.index, f, out, msg), r.result) << r.file << r.index;
        if (r.result == CFF_SUBSET_FAILED) {
            EXPECT_EQ(msg, r.message) << r.file;
        }
        if (r.result != CFF_SUBSET_FAILED) {
            EXPECT_EQ(out[0], 1);
        }
    }
    // A table cut anywhere fails with a message and no crash.
    std::vector<uint8_t> src = file_byte_vector(fonts / "cid.otf");
    for (std::size_t cut = 12; cut < src.size(); cut += 37) {
        std::vector<uint8_t> part(src.begin(), src.begin() + long(cut)), out;
        pdf_font_use f = font_with(u"あ");
        f.chars[1].glyph = 843;
        std::string msg;
        int r = make_subset(part, "cut.otf", 0, f, out, msg);
        if (r == CFF_SUBSET_FAILED) {
            EXPECT_FALSE(msg.empty());
        }
    }
}

}  // namespace
