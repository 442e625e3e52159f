#include "main/document/records/print_style.h"

#include <gtest/gtest.h>

#include "main/document/records/scrambler.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

using folder = test_folder;

// A style as the settings dialogs write it, every key set.
const char* kFullStyle =
    "paper-size:B4;orientation:LANDSCAPE;margin-top:15;margin-right:12.5;margin-bottom:20;margin-left:10;"
    "show-nombre:TRUE;size:10.5;gyokan:5.25;dansu:2;dankan-kei:TRUE;dankan:2;show-maintitle:TRUE;"
    "maintitle-text:小テスト 第1回;maintitle-jfont:ＭＳ ゴシック;maintitle-lfont:Kelda "
    "Roman;maintitle-size:16;"
    "show-namebox:TRUE;namebox-type:2;order:MONDAITHENKAITO;alternate-shomon:FALSE;daimon-num:3;shomon-num:6;"
    "retain-org-num:FALSE;daimon-gap1:1;daimon-gap2:0.5;shomon-gap:0.25;mondai-jfont:ＭＳ 明朝;"
    "mondai-lfont:Kelda Roman;mondai-gyokan:4;kaito-jfont:ＭＳ ゴシック;kaito-lfont:Kelda Roman Bold;"
    "kaito-gyokan:3.5;daimon-jfont:ＭＳ ゴシック;daimon-lfont:Kelda Roman;daimon-size:12;shomon-jfont:ＭＳ "
    "明朝;"
    "shomon-lfont:Kelda Roman;shomon-size:10.5;nombre-font:Kelda Roman;nombre-size:9;nombre-format:- 1 -;"
    "nombre-pos:BC;src-book:TRUE;src-page:TRUE;src-class:FALSE;src-mno:TRUE;src-pref:FALSE;src-univ:TRUE;"
    "src-number:FALSE;mf-aki:1;dsgn-aki:21;kaigyo:TRUE;show-mondai:TRUE;show-kotae:TRUE;show-kaisetsu:FALSE;"
    "daimon-pagebreak:TRUE;start-questnum:5;start-pagenum:3;ismondaitext:1;issourcetext:0;src-point:TRUE;"
    "source-jfont:ＭＳ 明朝;source-lfont:Kelda Roman;source-size:8;";

varno_style parsed(std::string_view text) {
    varno_style s;
    std::string msg;
    EXPECT_EQ(reda_varno_style_from_str(s, text, msg), 1);
    return s;
}

TEST(StyleText, ReadsEveryKey) {
    varno_style s = parsed(kFullStyle);
    EXPECT_EQ(s.paper_size, u"B4");
    EXPECT_EQ(s.orientation, 2);
    EXPECT_FLOAT_EQ(s.margin_right, 12.5f);
    EXPECT_EQ(s.dansu, 2);
    EXPECT_EQ(s.maintitle_text, u"小テスト 第1回");
    EXPECT_EQ(s.namebox_type, 2);
    EXPECT_EQ(s.show_namebox, 1);
    EXPECT_EQ(s.order, MONDAITHENKAITO);
    EXPECT_EQ(s.mondai_jfont, u"ＭＳ 明朝");
    EXPECT_EQ(s.kaito_lfont, u"Kelda Roman Bold");
    EXPECT_EQ(s.nombre_pos, 5);
    EXPECT_EQ(s.src_univ, 1);
    EXPECT_EQ(s.show_kaisetsu, 0);
    EXPECT_EQ(s.start_questnum, 5);
    EXPECT_FLOAT_EQ(s.source_size, 8.0f);
    EXPECT_FLOAT_EQ(s.mondai_size, 10.5f);
}

TEST(StyleText, DefaultsOfOlderStyles) {
    varno_style s = parsed("order:MONDAIONLY;");
    EXPECT_EQ(s.show_mondai, 1);
    EXPECT_EQ(s.show_kotae, 0);
    EXPECT_EQ(s.show_kaisetsu, 0);
    EXPECT_EQ(s.daimon_num, u"1");
    EXPECT_EQ(s.shomon_num, u"6");
    EXPECT_EQ(s.source_jfont, u"ＭＳ 明朝");
    EXPECT_EQ(s.source_lfont, u"Kelda Roman");
    EXPECT_FLOAT_EQ(s.source_size, 10.5f);
    EXPECT_EQ(s.start_questnum, 1);
    EXPECT_EQ(s.start_pagenum, 1);
    s = parsed("order:MONDAIONLY;show-kotae:TRUE;");
    EXPECT_EQ(s.show_mondai, -1);
    EXPECT_EQ(s.show_kotae, 1);
    EXPECT_EQ(s.show_kaisetsu, -1);
    EXPECT_EQ(parsed("order:kaitoonly;").show_mondai, 0);
    EXPECT_EQ(parsed("order:kaitoonly;").show_kaisetsu, 1);
    // Number style samples become codes, unless a show key is present.
    EXPECT_EQ(parsed("daimon-num:（1）;").daimon_num, u"3");
    EXPECT_EQ(parsed("daimon-num:3;").daimon_num, u"1");
    EXPECT_EQ(parsed("shomon-num:[1];").shomon_num, u"7");
    EXPECT_EQ(parsed("daimon-num:（1）;show-mondai:TRUE;").daimon_num, u"（1）");
}

// A style file is read with the order its print targets leave, as the
// print settings arrange it: a style that prints its answers and
// explanations with "questions only" gets the answer sheet. The text alone
// (and so a copy) keeps the order it names.
TEST(StyleFiles, TheOrderFollowsThePrintTargets) {
    struct row {
        const char* text;
        int32_t order;
    } const rows[] = {
        // The built-in styles of the earlier packages.
        {"order:MONDAIONLY;show-mondai:TRUE;show-kotae:TRUE;show-kaisetsu:TRUE;", MONDAITHENKAITO},
        {"order:KAITOONLY;show-mondai:FALSE;show-kotae:TRUE;show-kaisetsu:TRUE;", MONDAITHENKAITO},
        {"order:?????;show-mondai:TRUE;show-kotae:TRUE;show-kaisetsu:FALSE;", MONDAITHENKAITO},
        {"order:ALTERNATE;show-mondai:TRUE;show-kotae:FALSE;show-kaisetsu:TRUE;", ALTERNATE},
        {"order:MONDAITHENKAITO;show-mondai:TRUE;show-kotae:TRUE;show-kaisetsu:TRUE;", MONDAITHENKAITO},
        // One target: that sheet alone.
        {"order:MONDAITHENKAITO;show-mondai:TRUE;show-kotae:FALSE;show-kaisetsu:FALSE;", MONDAIONLY},
        {"order:ALTERNATE;show-mondai:FALSE;show-kotae:FALSE;show-kaisetsu:TRUE;", KAITOONLY},
        {"order:MONDAIONLY;show-kotae:TRUE;", KAITOONLY},
        {"order:MONDAIONLY;show-mondai:FALSE;show-kotae:FALSE;show-kaisetsu:FALSE;", ORDER_UNKNOWN},
        // Styles without the show keys take them from their order.
        {"order:MONDAIONLY;", MONDAIONLY},
        {"order:KAITOONLY;", KAITOONLY},
        {"order:ALTERNATE;", ALTERNATE},
    };
    folder f("style_order");
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        ASSERT_EQ(write_scrambled_text(r.text, f.root / "自作.vnsty"), 0);
        varno_style read;
        std::string msg;
        ASSERT_EQ(read_varno_style(read, f.root, u"自作", msg), 1) << msg;
        EXPECT_EQ(read.order, r.order);
        EXPECT_EQ(order_of_targets(read.order, read.show_mondai, read.show_kotae, read.show_kaisetsu), r.order);
        const varno_style text = parsed(r.text);
        varno_style copy;
        ASSERT_EQ(copy_varno_style(copy, text, msg), 1);
        EXPECT_EQ(copy.order, text.order);
    }
    EXPECT_EQ(parsed(rows[0].text).order, MONDAIONLY);
}

TEST(StyleText, ValueReadings) {
    EXPECT_EQ(parsed("ORIENTATION:Landscape;").orientation, 2);
    EXPECT_EQ(parsed("orientation:portrait;").orientation, 1);
    EXPECT_EQ(parsed("orientation:x;").orientation, 1);
    EXPECT_EQ(parsed("mondai-size:12;").mondai_size, 10.5f);  // accepted and ignored
    EXPECT_EQ(parsed("kaito-findent:2;").kaito_findent, 0.0f);
    EXPECT_EQ(parsed("size:abc;").size, 0.0f);  // an unreadable number reads as 0
    EXPECT_EQ(parsed("size:inf;").size, 0.0f);
    EXPECT_EQ(parsed("dankan:nan;").dankan, 0.0f);
    EXPECT_EQ(parsed("dansu:3x;").dansu, 3);
    EXPECT_EQ(parsed("show-nombre:yes;").show_nombre, 0);
    EXPECT_EQ(parsed("order:SOMETHING;").order, ORDER_UNKNOWN);
    EXPECT_EQ(parsed("nombre-pos:tr;").nombre_pos, 3);
    EXPECT_EQ(parsed("novalue;paper-size:A5;unknown-key:1;").paper_size, u"A5");
    EXPECT_EQ(parsed("maintitle-text:" + std::string(150, 'x') + ";").maintitle_text.size(), 100u);
    EXPECT_EQ(parsed("namebox-type:0;show-namebox:TRUE;").show_namebox, 1);
    EXPECT_EQ(parsed("show-namebox:TRUE;namebox-type:0;").show_namebox, 0);
}

TEST(StyleText, WriterForms) {
    varno_style s;
    s.paper_size = u"A4";
    s.margin_top = 20;
    s.size = 10.5f;
    s.order = 9;
    s.nombre_pos = 0;
    s.show_nombre = 1;
    s.ismondaitext = 5;
    std::string out, msg;
    ASSERT_EQ(write_varno_style_str(out, 10001, s, false, msg), 1);
    EXPECT_EQ(out.rfind("paper-size:A4;orientation:PORTRAIT;margin-top:20;margin-right:0;margin-bottom:0;"
                        "margin-left:0;show-nombre:TRUE;size:10.5;",
                        0),
              0u);
    EXPECT_NE(out.find(";order:?????;"), std::string::npos);
    EXPECT_NE(out.find(";nombre-pos:??;"), std::string::npos);
    EXPECT_NE(out.find(";ismondaitext:0;"), std::string::npos);
    EXPECT_NE(out.find(";mondai-jfont:;mondai-lfont:;mondai-gyokan:0;"), std::string::npos);
    EXPECT_EQ(out.find("mondai-size"), std::string::npos);
    ASSERT_EQ(write_varno_style_str(out, 10001, s, true, msg), 1);
    EXPECT_EQ(out.rfind("paper-size:A4;\r\norientation:PORTRAIT;\r\n", 0), 0u);
    std::string line_form = out;
    ASSERT_EQ(write_varno_style_str(out, line_form.size(), s, true, msg), 0);
    EXPECT_EQ(msg, "Too short provided memory(write_varno_style_to_str)");
    EXPECT_EQ(write_varno_style_str(out, line_form.size() + 1, s, true, msg), 1);
}

TEST(StyleText, PageSettingsAndAssembledStyle) {
    varno_page_style page;
    page.paper_size = u"B5";
    page.orientation = 2;
    page.margin_top = 10;
    page.margin_left = 15;
    page.dansu = 3;
    page.dankan = 1.5f;
    std::string out, msg;
    ASSERT_EQ(write_varno_style_to_str(out, 10001, page, false, msg), 1);
    EXPECT_EQ(
        out,
        "paper-size:B5;orientation:LANDSCAPE;margin-top:10;margin-right:0;margin-bottom:0;margin-left:15;"
        "show-nombre:FALSE;dansu:3;dankan-kei:FALSE;dankan:1.5;");
    varno_page_style back;
    ASSERT_EQ(copy_varno_page_style(back, page, msg), 1);
    EXPECT_EQ(compare_varno_page_style(back, page), 0);
    EXPECT_EQ(back.margin_left, 15);
    back.dansu = 1;
    EXPECT_EQ(compare_varno_page_style(back, page), 1);
    // Margins beyond the integer range are held to it.
    ASSERT_EQ(parse_varno_page_style(back, "margin-top:1e30;margin-left:-1e30;margin-right:12.9;"), 1);
    EXPECT_EQ(back.margin_top, INT32_MAX);
    EXPECT_EQ(back.margin_left, INT32_MIN);
    EXPECT_EQ(back.margin_right, 12);

    varno_style font = parsed(kFullStyle), layout = parsed(kFullStyle);
    font.mondai_jfont = u"Font Face";
    font.gyokan = 99;  // from the layout, not the font style
    layout.mondai_jfont = u"Layout Face";
    layout.size = 12;
    varno_style target;
    target.name = u"old";
    ASSERT_EQ(copy_varno_style_with_page(target, page, font, layout, msg), 1);
    EXPECT_EQ(target.name, u"");
    EXPECT_EQ(target.paper_size, u"B5");
    EXPECT_EQ(target.dansu, 3);
    EXPECT_EQ(target.mondai_jfont, u"Font Face");
    EXPECT_FLOAT_EQ(target.size, 12.0f);
    EXPECT_FLOAT_EQ(target.gyokan, 5.25f);
    ASSERT_EQ(write_varno_style_with_page_str(out, 10001, page, font, layout, false, msg), 1);
    EXPECT_NE(out.find(";mondai-jfont:Font Face;mondai-lfont:Kelda Roman;mondai-size:10.5;mondai-findent:0;"
                       "mondai-gyokan:4;"),
              std::string::npos);
}

TEST(StyleText, CopiesAndComparisons) {
    varno_style s = parsed(kFullStyle);
    s.name = u"学期末";
    varno_style c;
    std::string msg;
    ASSERT_EQ(copy_varno_style(c, s, msg), 1);
    EXPECT_EQ(c.name, u"学期末");
    EXPECT_EQ(compare_varno_style(c, s), 0);
    c.src_point = 0;
    EXPECT_EQ(compare_varno_style(c, s), 1);
    // The problem font is part of what a copy carries.
    c = s;
    c.kaito_jfont = u"Other";
    EXPECT_EQ(compare_varno_style(c, s), 1);
}

TEST(StyleFiles, ReadWriteReadGivesTheSameRecord) {
    folder f("style_files");
    // A file as another writer would leave it: CR LF, byte order marks.
    std::string text = "\xEF\xBB\xBF" + std::string(kFullStyle);
    for (std::size_t p = text.find(';'); p != std::string::npos; p = text.find(';', p + 3))
        text.insert(p + 1, "\r\n");
    ASSERT_EQ(write_scrambled_text(text, f.root / "期末.vnsty"), 0);
    varno_style first, second;
    std::string msg;
    ASSERT_EQ(read_varno_style(first, f.root, u"期末", msg), 1) << msg;
    EXPECT_EQ(first.name, u"期末");
    EXPECT_EQ(compare_varno_style(first, parsed(kFullStyle)), 0);
    ASSERT_EQ(write_varno_style(first, f.root, u"写し", false, nullptr, msg), 1) << msg;
    ASSERT_EQ(read_varno_style(second, f.root, u"写し", msg), 1) << msg;
    second.name = first.name;
    // Every field, not only what the comparison writes.
    EXPECT_EQ(compare_varno_style(first, second), 0);
    EXPECT_EQ(second.mondai_jfont, first.mondai_jfont);
    EXPECT_EQ(second.kaito_lfont, first.kaito_lfont);
    EXPECT_EQ(second.mondai_lfont, first.mondai_lfont);
    EXPECT_EQ(second.kaito_jfont, first.kaito_jfont);
    EXPECT_EQ(second.show_kotae, first.show_kotae);
    EXPECT_FLOAT_EQ(second.gyokan, first.gyokan);
    EXPECT_EQ(second.maintitle_text, first.maintitle_text);
}

TEST(StyleFiles, OverwriteQuestionAndDeletion) {
    folder f("style_overwrite");
    varno_style s = parsed(kFullStyle);
    std::string msg, asked;
    auto refuse = [&](const std::string& q) {
        asked = q;
        return false;
    };
    ASSERT_EQ(write_varno_style(s, f.root, u"A", true, refuse, msg), 1);
    EXPECT_TRUE(asked.empty());  // nothing to overwrite yet
    msg.clear();
    EXPECT_EQ(write_varno_style(s, f.root, u"A", true, refuse, msg), 0);
    EXPECT_EQ(asked, "スタイル名“A”は既に存在します。上書きしますか？");
    EXPECT_EQ(msg, "");
    EXPECT_EQ(write_varno_style(
                  s, f.root, u"A", true, [](const std::string&) { return true; }, msg),
              1);
    delete_varno_style(f.root, u"A");
    EXPECT_FALSE(fs::exists(f.root / "A.vnsty"));
    delete_varno_style(f.root, u"A");  // a missing file is no error
}

TEST(StyleFiles, Failures) {
    folder f("style_failures");
    varno_style s;
    std::string msg;
    EXPECT_EQ(read_varno_style(s, f.root, u"missing", msg), 0);
    EXPECT_EQ(msg, "スタイルファイルの読み込みに失敗しました");
    EXPECT_EQ(write_varno_style(s, f.root / "no_folder", u"x", false, nullptr, msg), 0);
    EXPECT_EQ(msg, "スタイルファイルの書き出しに失敗しました");
    // A style name cannot lead out of the style folder.
    fs::create_directories(f.root / "sub");
    EXPECT_EQ(write_varno_style(s, f.root / "sub", u"../escaped", false, nullptr, msg), 0);
    EXPECT_FALSE(fs::exists(f.root / "escaped.vnsty"));
    EXPECT_EQ(read_varno_style(s, f.root, u"..", msg), 0);
    // A file holding more than a style file may hold is refused.
    ASSERT_EQ(write_scrambled_text("size:1;" + std::string(20000, 'x'), f.root / "big.vnsty"), 0);
    EXPECT_EQ(read_varno_style(s, f.root, u"big", msg), 0);
}

TEST(SettingsFlags, OneOrZero) {
    EXPECT_EQ(flag_value_str(1), "1");
    EXPECT_EQ(flag_value_str(-1), "0");
    EXPECT_EQ(flag_value_parse("1"), 1);
    EXPECT_EQ(flag_value_parse("TRUE"), 0);
}

}  // namespace
