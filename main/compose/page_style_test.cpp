#include "main/compose/page_style.h"

#include <gtest/gtest.h>

#include <cmath>

#include "main/compose/segments.h"
#include "main/document/records/print_style.h"

namespace {

fcmini_ctx context(int doc_mode) {
    fcmini_ctx ctx;
    ctx.doc_mode = doc_mode;
    return ctx;
}

void expect_base_fonts(const para_style& p) {
    EXPECT_EQ(p.wdir, 2);
    EXPECT_EQ(p.font.jfont, "ＭＳ 明朝");
    EXPECT_EQ(p.font.lfont, "Kelda Roman");
    EXPECT_EQ(p.font.size, 1050);
    EXPECT_EQ(p.line_gap, 500);
    EXPECT_EQ(p.columns, 1);
    EXPECT_EQ(p.design_space, 2100);
    EXPECT_EQ(p.formula_spacing, 100);
    EXPECT_EQ(p.wrap_margin, 1050);
    EXPECT_EQ(p.multi_para_wrap, 1);
}

TEST(ReadPageStyle, WorksheetDefaults) {
    page_style ps;
    std::string msg;
    ASSERT_EQ(read_page_style(ps, nullptr, context(2), 2, msg), 0) << msg;
    EXPECT_EQ(ps.width, 59541);
    EXPECT_EQ(ps.height, 84207);
    EXPECT_EQ(ps.orientation, 1);
    for (int32_t m : {ps.margin_top, ps.margin_right, ps.margin_bottom, ps.margin_left})
        EXPECT_EQ(m, 5668);
    for (const para_style* p : {&ps.nombre_style, &ps.body, &ps.mondai, &ps.kaito})
        expect_base_fonts(*p);
    EXPECT_EQ(ps.nombre_text, "($PAGE-NO;)");
    EXPECT_EQ(ps.formula_spacing, 100);
    EXPECT_EQ(ps.fig_min_line_len, 5250);
    EXPECT_EQ(ps.fig_wrap_margin, 1050);
    EXPECT_EQ(ps.fig_adsorb, 0);
    EXPECT_EQ(ps.fig_text_wrap, 1);
    EXPECT_EQ(ps.order_mode, 3);
    EXPECT_EQ(ps.every_shomon, 0);
    EXPECT_EQ(ps.src_book_name + ps.src_page_no + ps.src_mondai_no, 3);
    EXPECT_EQ(ps.daimon_no.format, "($DAIMON-NO;)");
    EXPECT_EQ(ps.daimon_no.lines, 1);
    EXPECT_EQ(ps.daimon_no.space_after1, 1050);
    EXPECT_EQ(ps.daimon_no.space_after2, 1050);
    EXPECT_EQ(ps.daimon_no.font.jfont, "ＭＳ 明朝");
    EXPECT_EQ(ps.shomon_no.format, "($SHOMON-NO;)");
    EXPECT_EQ(ps.shomon_no.space_after2, 0);  // not set by the built-in text
}

TEST(ReadPageStyle, SingleProblemLayout) {
    page_style ps;
    std::string msg;
    ASSERT_EQ(read_page_style(ps, nullptr, context(1), 1, msg), 0) << msg;
    EXPECT_EQ(ps.width, 84207);
    EXPECT_EQ(ps.height, 119081);
    EXPECT_EQ(ps.orientation, 1);  // "protrait" reads as portrait
    EXPECT_EQ(ps.margin_top, 1417);
    EXPECT_EQ(ps.margin_right, 75101);
    EXPECT_EQ(ps.margin_bottom, 5668);
    EXPECT_EQ(ps.margin_left, 1417);
    EXPECT_EQ(ps.daimon_no.format, "($DAIMON-NO;])");
}

TEST(ReadPageStyle, PrintStyleWinsInWorksheetModes) {
    varno_style s;
    s.paper_size = u"B5";
    s.orientation = 2;
    s.margin_top = 15.0f;
    s.size = 12.0f;
    s.dansu = 2;
    s.dankan = 2.5f;
    s.kaigyo = 1;
    s.mondai_gyokan = 6.5f;
    s.mf_aki = 2.0f;
    s.show_nombre = 1;
    s.daimon_gap2 = 1.5f;
    for (int mode : {2, 3}) {
        page_style ps;
        std::string msg;
        ASSERT_EQ(read_page_style(ps, &s, context(mode), 2, msg), 0) << msg;
        EXPECT_EQ(ps.margin_top, 4252);
        EXPECT_EQ(ps.body.font.size, 1200);
        EXPECT_EQ(ps.width, 72866);  // B5 landscape
        EXPECT_EQ(ps.height, 51602);
        EXPECT_EQ(ps.body.columns, 2);
        EXPECT_FLOAT_EQ(ps.body.column_gap, 2.5f);
        EXPECT_EQ(ps.mondai.kaigyo, 1);
        EXPECT_EQ(ps.mondai.line_gap, 650);
        EXPECT_EQ(ps.kaito.formula_spacing, 200);
        EXPECT_EQ(ps.nombre_visible, 1);
        EXPECT_FLOAT_EQ(ps.daimon_gap2, 1.5f);
    }
    // The single-problem view keeps the built-in style.
    page_style ps;
    std::string msg;
    ASSERT_EQ(read_page_style(ps, &s, context(1), 2, msg), 0);
    EXPECT_EQ(ps.margin_top, 5668);
    // A style file may hold any number: lengths out of range are held to it.
    s.margin_top = 1e30f;
    s.size = -1e30f;
    s.gyokan = std::nanf("");
    apply_print_style(ps, s);
    EXPECT_EQ(ps.margin_top, INT32_MAX);
    EXPECT_EQ(ps.body.font.size, INT32_MIN);
    EXPECT_EQ(ps.body.line_gap, 0);
}

TEST(StyleTexts, OnlyTheFourBuiltInNames) {
    style_text_reader r;
    for (const char* name :
         {"print_style.txt", "mondai_style.txt", "monpri_base_psty.txt", "monpri_base_csty.txt"})
        EXPECT_TRUE(open_style_text(r, name)) << name;
    EXPECT_FALSE(open_style_text(r, "../print_style.txt"));
    std::string line;
    ASSERT_TRUE(open_style_text(r, "monpri_base_csty.txt"));
    ASSERT_TRUE(read_style_line(line, 512, r));
    EXPECT_EQ(line, "fontName\tＭＳ 明朝,Kelda Roman\n");
    ASSERT_TRUE(read_style_line(line, 5, r));
    EXPECT_EQ(line, "font");  // a short buffer gets the line in pieces
    close_style_text(r);
    EXPECT_FALSE(read_style_line(line, 512, r));
}

TEST(StyleProperties, ParagraphStyle) {
    para_style p;
    std::string msg;
    EXPECT_EQ(set_para_style_property(p, "wdir", "Vertical", "t.txt", "wdir\tVertical", msg), 0);
    EXPECT_EQ(p.wdir, 1);
    EXPECT_EQ(set_para_style_property(p, "columnsNum", "5", "t.txt", "l", msg), 0);
    EXPECT_EQ(p.columns, 5);
    EXPECT_EQ(set_para_style_property(p, "columnGap", "1.5", "t.txt", "l", msg), 0);
    EXPECT_FLOAT_EQ(p.column_gap, 1.5f);
    EXPECT_EQ(set_para_style_property(p, "columnKei", "TRUE", "t.txt", "l", msg), 0);
    EXPECT_EQ(p.column_rule, 1);
    EXPECT_EQ(set_para_style_property(p, "columnsNum", "6", "t.txt", "columnsNum\t6", msg), -1);
    EXPECT_EQ(msg, "Format error in \"t.txt\" → columnsNum\t6");
    EXPECT_EQ(set_para_style_property(p, "lineGap", "3ex", "t.txt", "lineGap\t3ex", msg), -1);
    EXPECT_EQ(set_para_style_property(p, "colour", "red", "t.txt", "colour\tred", msg), -1);
    EXPECT_EQ(msg, "Unknown property name in \"t.txt\" → colour\tred");
}

TEST(StyleProperties, CharacterAndNumberStyles) {
    font_style f;
    std::string msg;
    EXPECT_EQ(set_char_style_property(f, "fontName", "ＭＳ ゴシック", "c.txt", "l", msg), 0);
    EXPECT_EQ(f.jfont, "ＭＳ ゴシック");
    EXPECT_EQ(f.lfont, "ＭＳ ゴシック");
    EXPECT_EQ(set_char_style_property(f, "fontSize", "x", "c.txt", "fontSize\tx", msg), -1);
    EXPECT_EQ(msg, "Format error in \"c.txt\" → fontSize\tx");
    number_style n;
    EXPECT_EQ(set_number_style_property(n, "gyodori", "3", "p.txt", "l", msg), 0);
    EXPECT_EQ(n.lines, 3);
    EXPECT_EQ(set_number_style_property(n, "gyodori", "4", "p.txt", "l", msg), -1);
    EXPECT_EQ(set_number_style_property(n, "retainNum", "True", "p.txt", "l", msg), 0);
    EXPECT_EQ(n.retain, 1);
    std::string long_format(101, 'x');
    EXPECT_EQ(set_number_style_property(n, "numFormat", long_format, "p.txt", "l", msg), -1);
    EXPECT_EQ(msg, "Too long number format template(" + long_format + ") in \"p.txt\"");
}

TEST(StyleProperties, BaseStylesLoadAndUnknownNamesFail) {
    para_style p;
    p.kaigyo = 7;
    std::string msg;
    ASSERT_EQ(load_para_style(p, "monpri_base_psty", msg), 0) << msg;
    EXPECT_EQ(p.kaigyo, 0);  // cleared before loading
    EXPECT_EQ(p.font.lfont, "Kelda Roman");
    font_style f;
    EXPECT_EQ(load_char_style(f, "no_such_csty", msg), -1);
    EXPECT_EQ(msg, "Can't open \"no_such_csty.txt\" as input");
}

TEST(StyleValues, PositionsAndAdsorb) {
    EXPECT_EQ(parse_nombre_position("TL"), 1);
    EXPECT_EQ(parse_nombre_position("bc"), 5);
    EXPECT_EQ(parse_nombre_position("bl"), 6);
    EXPECT_EQ(parse_nombre_position("middle"), -1);
    EXPECT_EQ(parse_adsorb("Left"), 1);
    EXPECT_EQ(parse_adsorb("right"), 2);
    EXPECT_EQ(parse_adsorb("none"), 0);
    EXPECT_EQ(parse_adsorb("up"), -1);
}

}  // namespace

namespace {

struct text_case {
    const char* text;
    int result;
    const char* msg;
};

TEST(ReadPageStyleText, Failures) {
    const text_case cases[] = {
        {"", -1, "File \"t.txt\" is empty"},
        {"[page]\n\tmargins\t5\n", -1, "No page size is specified"},
        {"[paper]\n", -1, "Unknown section name(paper) in t.txt"},
        {"[body-sty]\n\t*lineGap\t3\n", -1,
         "Can't override *lineGap because of no base style. File name is \"t.txt\""},
        {"[body-sty]\n\tbasePsty\tmissing\n", -1, "Can't open \"missing.txt\" as input"},
        // Failures of the page's own keys have no message.
        {"[page\n", -1, ""},
        {"[page]\n\tpageSize A4\n", -1, ""},
        {"[page]\n\tcolour\tred\n", -1, ""},
        {"[page]\n\tmargins\t1,2,3,4,5\n", -1, ""},
        {"[nombre]\n\tposition\tmiddle\n", -1, ""},
        {"[order]\n\tmode\t5\n", -1, ""},
        {"[fig-placement]\n\tadsorb\tup\n", -1, ""},
        // A byte order mark, comments and blank lines are skipped.
        {"\xEF\xBB\xBF# style\n\n[page]\n\tpageSize\tB4\n", 0, ""},
    };
    for (const text_case& c : cases) {
        page_style ps;
        std::string msg;
        EXPECT_EQ(read_page_style_text(ps, c.text, "t.txt", msg), c.result) << c.text;
        EXPECT_EQ(msg, c.msg) << c.text;
    }
    // Lines are read in 512-byte pieces, so a long title breaks into a piece
    // without a key.
    page_style ps;
    std::string msg, title(2001, 't');
    EXPECT_EQ(read_page_style_text(ps, "[title]\n\ttitleText\t" + title + "\n", "t.txt", msg), -1);
}

TEST(ReadPageStyleText, OverridesAfterTheBaseStyle) {
    page_style ps;
    std::string msg;
    const char* text =
        "[page]\n\tpageSize\tA5\n\tpageOrientation\tLandscape\n\tmargins\t10,12\n"
        "[body-sty]\n\tbasePsty\tmonpri_base_psty\n\t*lineGap\t7pt\n\t*fontSize\t12\n"
        "[shomon-no-sty]\n\tbaseCsty\tmonpri_base_csty\n\t*fontName\tX,Y\n";
    ASSERT_EQ(read_page_style_text(ps, text, "t.txt", msg), 0) << msg;
    EXPECT_EQ(ps.width, 59541);
    EXPECT_EQ(ps.height, 41962);
    EXPECT_EQ(ps.margin_top, 2834);
    EXPECT_EQ(ps.margin_right, 3400);
    EXPECT_EQ(ps.margin_bottom, 0);
    EXPECT_EQ(ps.body.line_gap, 700);
    EXPECT_EQ(ps.body.font.size, 1200);
    EXPECT_EQ(ps.shomon_no.font.jfont, "X");
    EXPECT_EQ(ps.shomon_no.font.lfont, "Y");
}

}  // namespace
