// The PDF file: its object layout, fonts, text and the edge cases of the
// page commands, checked with qpdf and poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "main/pdf/face_meanings.h"
#include "main/pdf/page_content.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_file.h"
#include "main/pdf/pdf_images.h"
#include "main/pdf/pdf_test_support.h"
#include "main/pdf/pdf_writer.h"

namespace {

struct PdfFile : ::testing::Test {
    test_folder scratch{current_test_name().c_str()};
    std::filesystem::path out = scratch.root / "out.pdf";
    std::string pdf() const { return read_whole(out); }
    bool qpdf_ok() const {
        tool_run r = run_outside("qpdf", {"--check", out.string()}, scratch.root);
        return r.status == 0;
    }
};

const std::string kJapanesePage = "setfont\tIPAMincho\t10.50\tnormal\r\nmoveto\t72.00\t80.00\r\nshow\t日本語\r\n";

TEST_F(PdfFile, TwoPagesWithOneJapaneseFontHaveTheTwelveObjects) {
    std::string msg;
    ASSERT_EQ(export_pages({kJapanesePage, kJapanesePage}, out, msg), 1) << msg;
    const std::string p = pdf();
    const char* starts[] = {"1 0 obj<</DescendantFonts[9 0 R]", "2 0 obj<</Type/Pages/Count 2/Kids[4 0 R 6 0 R]",
                            "3 0 obj <</Length", "4 0 obj<</Parent 2 0 R/Contents 3 0 R", "5 0 obj <</Length",
                            "6 0 obj<</Parent 2 0 R/Contents 5 0 R", "7 0 obj <</Length1", "8 0 obj<</FontBBox",
                            "9 0 obj<</BaseFont/IBSUEA+IPAMincho", "10 0 obj <</Length", "11 0 obj<</Type/Catalog",
                            "12 0 obj<</Producer(Output of VARNO \\(Folioset Version 1.00\\))"};
    for (const char* s : starts)
        EXPECT_NE(p.find(std::string("\n") + s), std::string::npos) << s;
    EXPECT_NE(p.find("<</Root 11 0 R/Info 12 0 R/Size 13>>"), std::string::npos);
    // Widths in glyph space, a thousand to the em: the full-width glyphs of
    // a font of 2,048 units are 1000 wide.
    EXPECT_NE(p.find("/DW 1000/W["), std::string::npos);
    EXPECT_EQ(p.find("/DW 2048"), std::string::npos);
    EXPECT_NE(p.find("[1000]"), std::string::npos);
    EXPECT_TRUE(qpdf_ok());
    tool_run text = run_outside("pdftotext", {out.string(), "-"}, scratch.root);
    EXPECT_NE(text.out.find("日本語"), std::string::npos);
    tool_run fonts = run_outside("pdffonts", {out.string()}, scratch.root);
    EXPECT_NE(fonts.out.find("IBSUEA+IPAMincho                     CID TrueType      Identity-H       yes yes yes"),
              std::string::npos)
        << fonts.out;
}

TEST_F(PdfFile, GlyphsInARowShareATextObjectAndADrawingEndsIt) {
    std::string msg;
    ASSERT_EQ(export_pages({kJapanesePage + "moveto\t72\t90\r\nlineto\t90\t90\r\nmoveto\t72\t100\r\nshow\t日本\r\n"},
                           out, msg),
              1)
        << msg;
    EXPECT_TRUE(qpdf_ok());
    tool_run qdf = run_outside("qpdf", {"--qdf", "--object-streams=disable", out.string(), "-"}, scratch.root);
    auto count = [&](const std::string& s) { return occurrences(qdf.out, s); };
    // Five glyphs in two text objects, the line between them.
    EXPECT_EQ(count("Tj\n"), 5) << qdf.out;
    EXPECT_EQ(count("\nBT\n"), 2) << qdf.out;
    EXPECT_EQ(count("\nET\n"), 2) << qdf.out;
    EXPECT_NE(qdf.out.find("ET\n72 752 m\n90 752 l\nS\nBT\n"), std::string::npos) << qdf.out;
    tool_run text = run_outside("pdftotext", {out.string(), "-"}, scratch.root);
    EXPECT_NE(text.out.find("日本語"), std::string::npos);
}

TEST_F(PdfFile, FontsAreSimpleOnlyForWinAnsiCodesAndCffFontsAreEmbedded) {
    std::string msg;
    const std::string page =
        "setfont\tTest NoHint\t12.00\tnormal\r\nmoveto\t72\t80\r\nshow\tA\u00e9\r\n"  // simple TrueType
        "setfont\tTest Plain\t12.00\tnormal\r\nmoveto\t72\t100\r\nshow\tAB\r\n"       // whole CFF
        "setfont\tTest CID\t12.00\tnormal\r\nmoveto\t72\t120\r\nshow\tAあ一\r\n"      // CID-keyed CFF
        "setfont\tLiberation Serif\t12.00\tnormal\r\nmoveto\t72\t140\r\nshow\tx\u2212y\r\n";  // a code past 0xFF
    ASSERT_EQ(export_pages({page}, out, msg, pdf_test_fonts()), 1) << msg;
    EXPECT_TRUE(qpdf_ok());
    tool_run fonts = run_outside("pdffonts", {out.string()}, scratch.root);
    const std::string& f = fonts.out;
    EXPECT_NE(f.find("IBSUEA+Test-NoHint                   TrueType          WinAnsi          yes yes yes"), std::string::npos) << f;
    EXPECT_NE(f.find("IBSUEB+Test-Plain                    Type 1C           WinAnsi          yes yes yes"), std::string::npos) << f;
    EXPECT_NE(f.find("IBSUEC+Test-CID                      CID Type 0C       Identity-H       yes yes yes"), std::string::npos) << f;
    EXPECT_NE(f.find("IBSUED+Liberation-Serif              CID TrueType      Identity-H       yes yes yes"), std::string::npos) << f;
    tool_run text = run_outside("pdftotext", {out.string(), "-"}, scratch.root);
    EXPECT_NE(text.out.find("Aあ一"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("x\u2212y"), std::string::npos) << text.out;

    // Simple font widths in glyph space too: "A" of a font of 2,048 units
    // that keeps the metrics of the classic Times.
    ASSERT_EQ(export_pages({"setfont\tLiberation Serif\t12.00\tnormal\r\nmoveto\t72\t140\r\nshow\tA\r\n"}, out, msg), 1)
        << msg;
    EXPECT_NE(pdf().find("/Widths[722]/FirstChar 65"), std::string::npos);

    // A CFF font written whole that shows characters past its simple
    // encoding shows them through a CID font whose CIDs are its glyphs.
    ASSERT_EQ(export_pages({"setfont\tTest Cff Text\t12.00\tnormal\r\nmoveto\t72\t120\r\nshow\tA\u2013\u03a9\r\n"}, out,
                           msg, pdf_test_fonts()),
              1)
        << msg;
    EXPECT_TRUE(qpdf_ok());
    fonts = run_outside("pdffonts", {out.string()}, scratch.root);
    EXPECT_NE(fonts.out.find("IBSUEA+Test-Cff-Text                 CID Type 0C       Identity-H       yes yes yes"),
              std::string::npos)
        << fonts.out;
    text = run_outside("pdftotext", {out.string(), "-"}, scratch.root);
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "A\u2013\u03a9") << text.out;
    EXPECT_EQ(pdf().find("/LastChar 8211"), std::string::npos);

    // A CID-keyed CFF font stays a CID font when it shows Latin letters only:
    // its glyphs are known by CID.
    ASSERT_EQ(export_pages({"setfont\tTest CID\t12.00\tnormal\r\nmoveto\t72\t120\r\nshow\tA\r\n"}, out, msg,
                           pdf_test_fonts()),
              1)
        << msg;
    EXPECT_TRUE(qpdf_ok());
    fonts = run_outside("pdffonts", {out.string()}, scratch.root);
    EXPECT_NE(fonts.out.find("IBSUEA+Test-CID                      CID Type 0C       Identity-H       yes yes yes"),
              std::string::npos)
        << fonts.out;
    text = run_outside("pdftotext", {out.string(), "-"}, scratch.root);
    EXPECT_EQ(text.out.substr(0, 1), "A") << text.out;
}

// Synthetic styles as the screen draws them: a bold glyph filled and
// stroked once (so that it copies out once), an italic glyph of any side
// bearing sheared about its own baseline origin.
TEST_F(PdfFile, BoldIsDrawnOnceAndItalicSlantsEveryGlyph) {
    std::string msg;
    const std::string page = "setfont\tKelda Roman\t20.00\titalic\r\nmoveto\t100\t100\r\nshow\tj\r\n"
                             "moveto\t110\t100\r\nshow\tf\r\nmoveto\t120\t100\r\nshow\ta\r\n"
                             "setfont\tIPAMincho\t24.00\tbold\r\nmoveto\t100\t200\r\nshow\t太字\r\n";
    ASSERT_EQ(export_pages({page}, out, msg, std::filesystem::path(VARNO_BIN_DIR) / "fonts"), 1) << msg;
    EXPECT_TRUE(qpdf_ok());
    tool_run qdf = run_outside("qpdf", {"--qdf", "--object-streams=disable", out.string(), "-"}, scratch.root);
    auto count = [&](const std::string& s) { return occurrences(qdf.out, s); };
    EXPECT_EQ(count("Tj\n"), 5) << qdf.out;
    // The bold run: one save, a line of 24 / 24 pt, rendering mode 2, the
    // glyphs moved up and right by half the line.
    EXPECT_EQ(count("q\n1 w 1 j\nBT\n2 Tr\n"), 1) << qdf.out;
    EXPECT_NE(qdf.out.find("1 0 0 1 100.5 642.5 Tm"), std::string::npos) << qdf.out;
    // Each italic glyph at its own point, sheared by tan 12 degrees.
    for (const char* tm : {"1 0 0.2126 1 100 742 Tm", "1 0 0.2126 1 110 742 Tm", "1 0 0.2126 1 120 742 Tm"})
        EXPECT_NE(qdf.out.find(tm), std::string::npos) << tm << "\n" << qdf.out;
    tool_run text = run_outside("pdftotext", {"-raw", out.string(), "-"}, scratch.root);
    EXPECT_EQ(text.out.substr(0, text.out.find('\f')), "j f a\n太字\n") << text.out;
}

TEST_F(PdfFile, FailuresLeaveTheTargetAsItWasAndNoTemporaryFile) {
    std::ofstream(out) << "old";
    std::string msg;
    struct row {
        std::vector<std::string> pages;
        const char* message;
    } rows[] = {
        {{"bogus\t1\r\n"}, "未対応のコマンド → \"bogus\"\n"},
        {{"arc\t0\t0\t10\t10\t10\t5\t10\t4.9\r\n"}, ""},
    };
    for (const row& r : rows) {
        int ok = export_pages(r.pages, out, msg, pdf_test_fonts());
        if (std::string(r.message).empty()) {
            EXPECT_EQ(ok, 1) << msg;
            std::ofstream(out) << "old";
            continue;
        }
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(msg, r.message);
        EXPECT_EQ(read_whole(out), "old");
    }
    folioset_ctx empty;
    init_pdf_context(empty, out);
    EXPECT_EQ(FinishPdfFile(empty, msg), 0);
    EXPECT_EQ(msg, "No page data(FinishPdfFile)");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(scratch.root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A face the font directory does not know is drawn in fontconfig's
// substitute for it, as the screen draws it, and the file is written.
TEST_F(PdfFile, AnUnknownFaceIsDrawnInItsSubstitute) {
    std::string msg;
    ASSERT_EQ(export_pages({"setfont\tNo Such Face\t10.5\r\nmoveto\t72\t80\r\nshow\tAb\r\n"}, out, msg), 1) << msg;
    EXPECT_TRUE(qpdf_ok());
    fc_face face;
    ASSERT_TRUE(fc_match_face("No Such Face", face));
    tool_run fonts = run_outside("pdffonts", {out.string()}, scratch.root);
    EXPECT_NE(fonts.out.find("IBSUEA+"), std::string::npos) << fonts.out;
    EXPECT_EQ(fonts.out.find("No-Such-Face"), std::string::npos) << fonts.out;
    tool_run text = run_outside("pdftotext", {out.string(), "-"}, scratch.root);
    EXPECT_EQ(text.out.substr(0, 2), "Ab") << text.out;
}

TEST_F(PdfFile, ContentClosesWhatThePageLeftOpenAndDropsAnUnmatchedRestore) {
    folioset_page page{595, 842, "grestore\r\ngsave\r\nsetlinewidth\t1\r\ngsave\r\nmoveto\t1\t2\r\nlineto\t3\t4\r\n"};
    std::vector<pdf_font_use> fonts;
    content_fonts cf;
    cf.fonts = &fonts;
    cf.prepare();
    std::string out, msg;
    ASSERT_EQ(write_page_content(out, page, cf, {}, msg), 1);
    EXPECT_EQ(out, "q\n1 0 0 1 0 0 cm\nq\n1 w\nq\n1 840 m\n3 838 l\nS\nQ\nQ\nQ\n");
}

TEST_F(PdfFile, AColourSetAgainIsWrittenOnlyWhenTheStateMayDiffer) {
    // The same colour twice, then inside a save (still set), after its
    // restore (back to the one saved), after a grey and a pattern.
    const std::string red = "setrgbcolor2\t1\t0\t0\r\n", blue = "setrgbcolor2\t0\t0\t1\r\n";
    folioset_page page{595, 842,
                       red + red + "gsave\r\n" + red + blue + "grestore\r\n" + red + "setgray\t0\r\n" + red +
                           "paintrgn\t1\t0\t0\t1\t1\r\n" + red + red};
    std::vector<pdf_font_use> fonts;
    content_fonts cf;
    cf.fonts = &fonts;
    cf.prepare();
    std::string out, msg;
    ASSERT_EQ(write_page_content(out, page, cf, {}, msg), 1);
    const std::string r = "1 0 0 RG\n1 0 0 rg\n", b = "0 0 1 RG\n0 0 1 rg\n";
    EXPECT_EQ(out, "q\n1 0 0 1 0 0 cm\n" + r + "q\n" + b + "Q\n0 g\n0 G\n" + r + "/cs1 cs /P1 scn\n" + r +
                       "Q\n");

    // Past the kept depth of saves a restore forgets the colour.
    std::string deep;
    for (int i = 0; i < 120; ++i)
        deep += "gsave\r\n";
    page.text = deep + red + "gsave\r\n" + blue + "grestore\r\n" + red;
    ASSERT_EQ(write_page_content(out, page, cf, {}, msg), 1);
    EXPECT_NE(out.find("Q\n" + r), std::string::npos);
}

TEST_F(PdfFile, NamesTagsAndMapsByTable) {
    EXPECT_EQ(subset_tag(0), "IBSUEA");
    EXPECT_EQ(subset_tag(1), "IBSUEB");
    EXPECT_EQ(subset_tag(25), "IBSUEZ");
    EXPECT_EQ(subset_tag(26), "IBSUFA");
    EXPECT_EQ(subset_tag(49), "IBSUFX");
    EXPECT_EQ(pdf_name("IBSUEA+Test-CID"), "IBSUEA+Test-CID");
    EXPECT_EQ(pdf_name("A B#(x)/y"), "A#20B#23#28x#29#2Fy");
    EXPECT_EQ(pdf_name("明"), "#E6#98#8E");
    pdf_font_use f;
    f.chars.assign(251, used_char{});
    for (std::size_t i = 1; i < f.chars.size(); ++i)
        f.chars[i] = {uint16_t(0x4E00 + i), 0, uint16_t(i)};
    const std::string map = tounicode_cmap(f);
    EXPECT_EQ(std::count(map.begin(), map.end(), '\n') - 16, 250 + 3 * 2);
    EXPECT_NE(map.find("100 beginbfrange"), std::string::npos);
    EXPECT_NE(map.find("50 beginbfrange"), std::string::npos);
    // Glyph 0 shows nothing and stands for no character; a glyph shown for
    // two characters stands for the first.
    f.chars.assign(1, used_char{});
    f.chars.push_back({0x2122, 0, 0});
    f.chars.push_back({0x4E00, 0, 5});
    f.chars.push_back({0x4E01, 0, 5});
    const std::string two = tounicode_cmap(f);
    EXPECT_NE(two.find("1 beginbfrange\n<0005><0005><4e00>\nendbfrange"), std::string::npos) << two;
    // A simple font's map goes from its one-byte codes.
    f.chars.assign(1, used_char{});
    f.chars.push_back({'A', 'A', 36});
    f.chars.push_back({0xE9, 0xE9, 40});
    const std::string simple = tounicode_cmap(f);
    EXPECT_NE(simple.find("<00><FF>\nendcodespacerange\n2 beginbfrange\n<41><41><0041>\n<e9><e9><00e9>\n"),
              std::string::npos)
        << simple;
    // The publisher faces' glyphs stand for what they show: a symbol face's
    // byte behind U+F000 (or as the byte itself), a roman face's Windows
    // Latin code; other faces and codes stand for themselves.
    struct { const char* face; uint16_t code; char32_t meaning; } glyphs[] = {
        {"Kelda Roman Italic", 0x00BC, U'\u03C0'}, {"Kelda Kigou1", 0xF0A3, U'('}, {"Kelda Kigou1", 0x00A4, U')'},
        {"Kelda Roman", 0x007D, U'\u2033'},       {"Kelda Roman", 0x0041, U'A'},    {"Kelda Roman", 0x00E9, 0},
        {"IPAMincho", 0x00BC, 0},
    };
    for (const auto& g : glyphs) EXPECT_EQ(face_glyph_meaning(g.face, g.code), g.meaning) << g.face << " " << g.code;
    pdf_font_use kelda;
    kelda.face = "Kelda Roman Italic";
    kelda.chars.assign(1, used_char{});
    kelda.chars.push_back({0xBC, 0xBC, 9});
    EXPECT_NE(tounicode_cmap(kelda).find("<bc><bc><03c0>"), std::string::npos) << tounicode_cmap(kelda);
    // A simple font carries only WinAnsi codes of one byte.
    struct { std::u16string codes; uint16_t language; bool cid; } rows[] = {
        {u"Az~", 1033, false}, {u"\u00a0\u00ff", 1033, false}, {u"A\u0080", 1033, true}, {u"\u2212", 1033, true},
        {u"A", 1041, true},    {u"\u3042", 0, true},
    };
    for (const auto& r : rows) {
        pdf_font_use u;
        u.language = r.language;
        u.chars.assign(1, used_char{});
        for (char16_t c : r.codes) u.chars.push_back({uint16_t(c)});
        EXPECT_EQ(is_cid_font(u), r.cid);
    }
}

// Pictures on several pages, one of them placed again on a later page:
// each is written once, the pages name the right objects, and every object
// stands where the cross-reference table says.
TEST_F(PdfFile, PicturesOfManyPagesAreWrittenOnceWhereTheTableFindsThem) {
    auto picture = [&](const char* name, uint32_t colour) {
        gdi_bitmap b(8, 6, colour);
        const std::vector<uint8_t> bytes = bmp_file_of(b);
        const std::filesystem::path path = scratch.root / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path.string();
    };
    const std::string red = picture("red.bmp", 0xFF0000FF), blue = picture("blue.bmp", 0xFFFF0000);
    auto place = [](const std::string& file) {
        return "moveto\t72.00\t100.00\r\nplace\t40.00\t30.00\t" + file + "\t1\r\n";
    };
    std::vector<std::string> pages;
    for (int k = 0; k < 9; ++k)
        pages.push_back(kJapanesePage + (k % 3 == 0 ? place(red) : "") + (k % 2 == 1 ? place(blue) : "") +
                        (k == 8 ? place(red) : ""));  // pages 1, 4, 7 and 9 red, 2, 4, 6 and 8 blue
    std::string msg;
    ASSERT_EQ(export_pages(pages, out, msg), 1) << msg;
    EXPECT_TRUE(qpdf_ok());
    tool_run list = run_outside("pdfimages", {"-list", out.string()}, scratch.root);
    ASSERT_EQ(list.status, 0) << list.err;
    // Per page the objects its pictures are: the red one is the same object
    // on pages 1, 4, 7 and 9, the blue one on pages 2, 4, 6 and 8.
    std::map<int, std::vector<int>> objects_by_page;
    std::istringstream lines(list.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(f), {}};
        if (w.size() > 11) objects_by_page[std::stoi(w[0])].push_back(std::stoi(w[10]));
    }
    ASSERT_EQ(objects_by_page.size(), 7u) << list.out;
    const int r = objects_by_page[1].at(0), b = objects_by_page[2].at(0);
    EXPECT_NE(r, b);
    EXPECT_EQ(objects_by_page[1], std::vector<int>{r});
    for (int page : {2, 6, 8}) EXPECT_EQ(objects_by_page[page], std::vector<int>{b}) << page;
    for (int page : {7, 9}) EXPECT_EQ(objects_by_page[page], std::vector<int>{r}) << page;
    std::vector<int> four = objects_by_page[4];
    std::sort(four.begin(), four.end());
    EXPECT_EQ(four, (std::vector<int>{std::min(r, b), std::max(r, b)}));
    const std::string p = pdf();
    std::size_t images = 0;
    for (std::size_t at = p.find("/Subtype/Image"); at != std::string::npos; at = p.find("/Subtype/Image", at + 1))
        ++images;
    EXPECT_EQ(images, 2u);
}

TEST_F(PdfFile, CrossReferenceTableGrowsPastAThousandObjects) {
    pdf_writer w;
    w.file = std::fopen(out.c_str(), "wb");
    for (int n = 1; n <= 1500; ++n) {
        w.begin_object(n);
        w.write(std::to_string(n) + " 0 obj null endobj\n");
    }
    write_xref(w, 1, 1, 1501);
    std::fclose(w.file);
    const std::string p = pdf();
    const std::string line1400 = p.substr(p.find("xref\n0 1501\n") + 12 + 20 * 1400, 20);
    EXPECT_NE(line1400.substr(0, 10), "0000000000");
    EXPECT_EQ(line1400.substr(10), " 00000 n \n");
}

TEST_F(PdfFile, CommandLinesAndOperandsByTable) {
    // Lines end at CR or LF; empty lines vanish.
    std::string text = "a\tb\nc\n\r\nd\te\tf\r\n";
    std::size_t pos = 0;
    std::string_view name, ops;
    std::vector<std::string> got;
    while (split_command_line(text, pos, name, ops))
        got.push_back(std::string(name) + "|" + std::string(ops));
    EXPECT_EQ(got, (std::vector<std::string>{"a|b", "c|", "d|e\tf"}));
    EXPECT_EQ(lookup_command("moveto"), CMD_MOVETO);
    EXPECT_EQ(lookup_command("MoveTo"), CMD_UNKNOWN);
    EXPECT_EQ(lookup_command("move to"), CMD_UNKNOWN);
    float a = 0, b = 0;
    EXPECT_TRUE(parse_pair("10.5\t-3", a, b));
    EXPECT_EQ(a, 10.5f);
    EXPECT_EQ(b, -3.0f);
    EXPECT_FALSE(parse_pair("1e2\t3", a, b));
    EXPECT_FALSE(parse_pair("1\t2\t3", a, b));
    setfont_operands f;
    parse_setfont("ＭＳ 明朝\t10.50\tnormal", f);
    EXPECT_EQ(f.size, 10.5f);
    EXPECT_EQ(f.half_width, 0.0f);
    EXPECT_EQ(f.style, FONT_REGULAR);
    EXPECT_EQ(f.mode, WRITING_HORIZONTAL);
    parse_setfont("X\t9,4.5\tBOLD\tv", f);
    EXPECT_EQ(f.size, 9.0f);
    EXPECT_EQ(f.half_width, 4.5f);
    EXPECT_EQ(f.style, FONT_BOLD);
    EXPECT_EQ(f.mode, WRITING_VERTICAL);
    EXPECT_TRUE(is_emf_file("12.00\t10.00\t/a/frm001.EMF\t1"));
    EXPECT_FALSE(is_emf_file("/a/b.png"));
    // Text from documents cannot end its operand.
    EXPECT_EQ(command_text("a\tb\r\nplace\tc"), "abplacec");
    EXPECT_EQ(cmd_num(1.0 / 0.0), "0");
    EXPECT_EQ(fmt2(std::nan("")), "0.00");
    // Numbers as printf writes them ("%.2f"; "%.4f" of the single-precision
    // value with trailing zeros stripped), ties to even included.
    EXPECT_EQ(fmt2(0.125), "0.12");
    EXPECT_EQ(fmt2(-0.001), "-0.00");
    EXPECT_EQ(cmd_num(1.5), "1.5");
    EXPECT_EQ(cmd_num(2.0), "2");
    EXPECT_EQ(cmd_num(-0.00001), "-0");
    EXPECT_EQ(cmd_num(1 / 47.037), "0.0213");
    auto printf_form = [](double v, int decimals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        return std::string(buf);
    };
    for (int k = -200000; k <= 200000; k += 7) {
        const double v = k / 997.0 + (k % 5) * 1e-5;
        EXPECT_EQ(fmt2(v), printf_form(v, 2)) << v;
        std::string four = printf_form(double(float(v)), 4);
        while (four.back() == '0') four.pop_back();
        if (four.back() == '.') four.pop_back();
        EXPECT_EQ(cmd_num(v), four) << v;
    }
}

}  // namespace
