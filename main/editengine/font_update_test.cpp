// Character formatting over the sample worksheet: each case names the
// document (the sample, or the sample with one text replaced), the
// selection by text, the request and what the result must hold; each result
// is checked, parsed and composed again.
#include "main/editengine/font_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "main/compose/part_paths.h"

#include "main/editengine/marked_text.h"
#include "main/editengine/paragraph_runs.h"
#include "main/editengine/underline_runs.h"
#include "main/editengine/wide_text.h"
#include "tests/support/edit_sheets.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

namespace {

constexpr std::string_view kMincho = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />";

struct format_case {
    std::string name;
    std::string replace, with;  // a text of the sample replaced first
    sheet_place from, to;       // the selection: first character to last
    std::function<void(fcmini_edit_ctx&)> request;
    std::vector<std::string> expected;  // texts the result holds
    std::vector<std::string> absent;    // texts it must not hold
    int result = 0;
};

void bold(fcmini_edit_ctx& c, int state) {
    c.font_request = 0, c.format_request = 0, c.bold_state = state;
}
void underline(fcmini_edit_ctx& c, int kind, int state = 1) {
    c.font_request = 0, c.format_request = 1, c.format_value = kind, c.underline_state = state;
}
void font(fcmini_edit_ctx& c, int request) {
    typing_format_of_sample(c);
    c.font_request = 1, c.format_request = request;
}

// Every frame start tag holds update-flg at most once, and the frames that
// hold the caret or any text the request wrote hold it.
void expect_frames_flagged_once(const std::string& doc, const std::string& name) {
    for (std::size_t f = doc.find("<frame "); f != npos; f = doc.find("<frame ", f + 1)) {
        const std::string tag = doc.substr(f, doc.find('>', f) - f);
        EXPECT_LE(CountSubstring(tag, "update-flg"), 1) << name << ": " << tag;
        const std::size_t end = doc.find("</frame>", f);
        if (doc.substr(f, end - f).find("<caret />") != npos)
            EXPECT_EQ(CountSubstring(tag, "update-flg=\"1\""), 1) << name << ": " << tag;
    }
}

void run_cases(const std::vector<format_case>& cases) {
    for (const format_case& c : cases) {
        edit_sheet s;
        if (!c.replace.empty()) {
            std::string doc = s.document;
            const std::size_t at = doc.find(c.replace);
            ASSERT_NE(at, npos) << c.name;
            doc.replace(at, c.replace.size(), c.with);
            // Flagged as edited, so that the composer lays the
            // frame out again.
            doc.insert(doc.rfind("<frame", at) + 6, " edit-flg=\"1\"");
            ASSERT_EQ(s.compose(doc), 0) << c.name << ": " << s.w.msg;
        }
        fcmini_edit_ctx ctx = select_places(s, c.from, c.to);
        c.request(ctx);
        std::string out = "untouched", msg;
        const int r = fcmini_update_font({}, s.w.internal, out, ctx, {}, msg, s.env());
        EXPECT_EQ(r, c.result) << c.name << ": " << msg;
        if (r != 0) {
            EXPECT_EQ(out, "untouched") << c.name;
            continue;
        }
        for (const std::string& e : c.expected)
            EXPECT_NE(out.find(e), npos) << c.name << " lacks " << e << "\n" << out;
        for (const std::string& e : c.absent)
            EXPECT_EQ(out.find(e), npos) << c.name << " holds " << e << "\n" << out;
        expect_frames_flagged_once(out, c.name);
        expect_sound_document(s, out, c.name);
    }
}

TEST(CharacterFormatting, StyleRuns) {
    const std::string runs_end = "ページ）<source-e /></p>";
    run_cases({
        {"bold across paragraphs", "", "", {u"問題文", 0, 0, 2}, {u"二つ"}, [](auto& c) { bold(c, 1); },
         {"二番の問題<bold-s />文です。<bold-e /></p><p id=\"6-0\"><bold-s />二<bold-e /><caret />つ目"}},
        // The number and source runs at the paragraph's start stay outside;
        // a paragraph of runs alone gets no empty run.
        {"bold over the number and source runs", "", "", {u"【1"}, {u"次の"}, [](auto& c) { bold(c, 1); },
         {runs_end + "<p margin-left=\"1em\" src=\"1\"><bold-s />次<bold-e /><caret />の"},
         {"<bold-s /><number-s", "<bold-s /><source-s", "<bold-s /></p>"}},
        {"bold over the runs of a later paragraph", "", "", {u"二つ"}, {u"中央"}, [](auto& c) { bold(c, 1); },
         {"<p id=\"6-0\"><bold-s />二つ目の段落です。<bold-e /></p>",
          "text-align=\"center\"><bold-s />中<bold-e /><caret />央"}},
        {"bold over a range holding a whole run", "", "", {u"の計算を"}, {u"を"}, [](auto& c) { bold(c, 1); },
         {"次<bold-s />の計算を<bold-e /><caret />せよ"}},
        {"bold off the run's first character", "", "", {u"計"}, {u"計"}, [](auto& c) { bold(c, 0); },
         {"次の計<caret /><bold-s />算<bold-e />"}},
        {"bold off a whole run", "", "", {u"計算"}, {u"算"}, [](auto& c) { bold(c, 0); }, {"次の計算<caret />をせよ"},
         {"<bold-s />計"}},
        {"italic up to an enclosed character's end", "", "", {u"そ"}, {u"○"},
         [](auto& c) { c.format_request = 2, c.italic_state = 1; }, {"</enc><italic-e /><caret />たち"}},
        {"an underline kind outside the table", "", "", {u"計"}, {u"計"}, [](auto& c) { underline(c, 5); }, {}, {},
         -1},
        {"a request that is no style", "", "", {u"計"}, {u"計"}, [](auto& c) { c.format_request = 7; }, {}, {}, -1},
    });
}

TEST(CharacterFormatting, BoldOffInTheMiddleOfARunSplitsIt) {
    edit_sheet s;
    fcmini_edit_ctx ctx = select_places(s, {u"の計算を"}, {u"を"});
    bold(ctx, 1);
    std::string out, msg;
    ASSERT_EQ(fcmini_update_font({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << msg;
    expect_sound_document(s, out, "one run");
    ctx = select_places(s, {u"計算"}, {u"算"});
    bold(ctx, 0);
    ASSERT_EQ(fcmini_update_font({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << msg;
    EXPECT_NE(out.find("次<bold-s />の<bold-e />計算<caret /><bold-s />を<bold-e />せよ"), npos) << out;
    expect_sound_document(s, out, "split");
    EXPECT_GT(s.w.seg(s.at({u"の計"})).chr.bold, 0);
    EXPECT_EQ(s.w.seg(s.at({u"計算"})).chr.bold, 0);
}

TEST(CharacterFormatting, Underlines) {
    run_cases({
        {"double inside a thin run", "二番の問題文です。", "二番の<ul-s frame=\"thin\" />問題文<ul-e />です。",
         {u"題"}, {u"題"}, [](auto& c) { underline(c, 1); },
         {"<ul-s frame=\"thin\" />問<ul-e /><ul-s frame=\"double\" />題<ul-e /><caret /><ul-s frame=\"thin\" />文<ul-e />"}},
        {"removing from the middle of a run", "二番の問題文です。", "二番の<ul-s frame=\"dashed\" />問題文<ul-e />です。",
         {u"題"}, {u"題"}, [](auto& c) { underline(c, 0, 0); },
         {"<ul-s frame=\"dashed\" />問<ul-e />題<caret /><ul-s frame=\"dashed\" />文<ul-e />"}},
        {"a title frame's bare start marker", "<p text-align=\"left\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" /></p>",
         "<p text-align=\"left\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" /><ul-s />第一回<ul-e /></p>", {u"一"}, {u"一"},
         [](auto& c) { underline(c, 2); },
         {"<ul-s frame=\"thin\" />第<ul-e /><ul-s frame=\"dotted\" />一<ul-e /><caret /><ul-s frame=\"thin\" />回"},
         {"<ul-s />"}},
        {"wavedash over two paragraphs", "", "", {u"問題文", 0, 0, 2}, {u"つ目"}, [](auto& c) { underline(c, 4); },
         {"<ul-s frame=\"wavedash\" />文です。<ul-e /></p>", "<p id=\"6-0\"><ul-s frame=\"wavedash\" />二つ<ul-e />"}},
    });
}

TEST(CharacterFormatting, UnderlineOverSelectAllWrapsTextNotObjects) {
    // The formula's placement file, which the composer reads.
    test_folder work("format_select_all");
    const std::filesystem::path parts = work.root / part_number_text(part_process_id({}), 4) / "Original" / "Parts";
    std::filesystem::create_directories(parts / "00000001_D");
    std::ofstream(parts / "00000001_D" / "frm001.txt", std::ios::binary) << sample_placement_text();
    edit_sheet s;
    s.w.ctx.temp_root = work.root.string();
    std::string doc = s.document;
    const std::string object = "<mobj id=\"00000001_frm001\" fw=\"3000\" fh=\"1500\" />";
    doc.replace(doc.find("表の下の文"), std::string("表の下の文").size(), "表の" + object + "下の文");
    ASSERT_EQ(s.compose(doc), 0) << s.w.msg;
    fcmini_edit_ctx ctx = select_places(s, {u"次の"}, {u"す。", 3});
    underline(ctx, 0);
    ctx.select_all = 1;
    std::string out, msg;
    ASSERT_EQ(fcmini_update_font({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << msg;
    const std::string thin = "<ul-s frame=\"thin\" />";
    EXPECT_NE(out.find(thin + "表の<ul-e />" + object + thin + "下の文です。<ul-e />"), npos) << out;
    EXPECT_NE(out.find(thin + "次の<ul-e /><bold-s />" + thin + "計算<ul-e /><bold-e />"), npos) << out;
    EXPECT_EQ(out.find(thin + "<number-s"), npos);
    EXPECT_EQ(out.find(thin + "【"), npos) << "number runs stay as they are";
    expect_sound_document(s, out, "select all underline");
}

TEST(CharacterFormatting, ParagraphAlignment) {
    const std::string cpos = "表の<cpos moji=\"=\" />下の文です。";
    run_cases({
        {"centring paragraphs and their table", "", "", {u"たち"}, {u"表の下"},
         [](auto& c) { c.format_request = 5, c.paragraph_align = 2; },
         {"<p id=\"8-0\" text-align=\"center\">そ", "<table frame=\"all\" align=\"center\">",
          "<p id=\"14-0\" text-align=\"center\">表"},
         {"<p id=\"15-0\" text-align"}},
        {"a paragraph with its alignment", "", "", {u"中央"}, {u"中央"},
         [](auto& c) { c.format_request = 5, c.paragraph_align = 3; },
         {"<p id=\"7-0\" text-align=\"right\"><caret />中央"}},
        {"the button released", "", "", {u"中央"}, {u"中央"},
         [](auto& c) { c.format_request = 5, c.paragraph_align = 0; },
         {"<p id=\"7-0\" text-align=\"\"><caret />中央"}},
        {"a paragraph holding a formula position", "表の下の文です。", cpos, {u"下の"}, {u"下の"},
         [](auto& c) { c.format_request = 5, c.paragraph_align = 2; }, {}, {}, -2},
    });
}

TEST(CharacterFormatting, FontNameSizeAndColour) {
    const std::string white = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"255,255,255\" />";
    run_cases({
        {"a size over a range beginning with an enclosed character", "", "", {u"○"}, {u"た"},
         [](auto& c) { font(c, 3), c.font_size = 12.0f; },
         {"<font name=\"ＭＳ 明朝\" size=\"16.8pt\" color=\"0,0,0\" />○<enc>1</enc>た<caret />" + std::string(kMincho) +
          "ち"}},
        {"colouring keeps white characters on filled marks", "○<enc>1</enc>", "●<enc>" + white + "1</enc>", {u"そ"},
         {u"た"}, [](auto& c) { font(c, 4), c.font_color = "255,0,0"; },
         {"<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"255,0,0\" />●<enc>" + white + "1</enc>た<caret />"}},
        {"a Latin font after a Japanese first character", "表の下の文", "表の<font name=\"ＭＳ ゴシック\" size=\"10.5pt\" />下の文",
         {u"下の"}, {u"の文"}, [](auto& c) { font(c, 2), c.lfont_name = "Kelda Sans"; },
         {"表の<font name=\"ＭＳ ゴシック\" size=\"10.5pt\" /><font name=\"Kelda Sans\" size=\"10.5pt\" color=\"0,0,0\" />"
          "下の<caret />"}},
        {"a Japanese font before text of another font", "", "", {u"表の下"}, {u"の下"},
         [](auto& c) { font(c, 1), c.jfont_name = "ＭＳ ゴシック"; },
         {"<p id=\"14-0\"><font name=\"ＭＳ ゴシック\" size=\"10.5pt\" color=\"0,0,0\" />表の<caret />" +
          std::string(kMincho) + "下"}},
        {"a colour text too long", "", "", {u"表の下"}, {u"の下"},
         [](auto& c) { font(c, 4), c.font_color = "255,255,255,0"; }, {}, {}, -1},
    });
}

TEST(CharacterFormatting, FontSizeOverSelectAllRewritesTheSelectedFrames) {
    edit_sheet s;
    fcmini_edit_ctx ctx = select_places(s, {u"次の"}, {u"中央"});
    font(ctx, 3);
    ctx.font_size = 12.0f;
    ctx.select_all = 1;
    std::string out, msg;
    ASSERT_EQ(fcmini_update_font({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << msg;
    for (std::size_t f = out.find("<frame "); f != npos; f = out.find("<frame ", f + 1)) {
        const std::string frame = out.substr(f, out.find("</frame>", f) - f);
        const bool problem = frame.find("type=\"mondai\"") != npos;
        EXPECT_EQ(frame.find("10.5pt") == npos, problem) << frame;
        EXPECT_EQ(CountSubstring(frame.substr(0, frame.find('>')), "update-flg=\"1\""), problem ? 1 : 0) << frame;
    }
    EXPECT_NE(out.find("<font name=\"ＭＳ 明朝\" size=\"16.8pt\" color=\"0,0,0\" />○"), npos);
    EXPECT_NE(out.find("<caret />"), npos);
    expect_sound_document(s, out, "select all size");
    // A colour text too long changes nothing.
    ctx = select_places(s, {u"次の"}, {u"中央"});
    font(ctx, 4);
    ctx.font_color = "255,255,255,255";
    ctx.select_all = 1;
    std::string kept = "untouched";
    EXPECT_EQ(fcmini_update_font({}, s.w.internal, kept, ctx, {}, msg, s.env()), -1);
    EXPECT_EQ(kept, "untouched");
}

TEST(CharacterFormatting, EnclosedCharactersWidenTheRange) {
    const std::string doc = "<p>そ" + std::string(kMincho) + "○<enc>1</enc>た</p>";
    std::string out;
    // The start inside the element: it goes to the element's start.
    std::string marked = doc;
    marked.insert(marked.find("1</enc>"), kMarkRepS);
    marked.insert(marked.find("た"), kMarkRepE);
    EXPECT_EQ(ExtendRepRangeOverEnc(out, marked), 0);
    EXPECT_NE(out.find("そ<rep-s />" + std::string(kMincho) + "○<enc>1</enc><rep-e />た"), npos) << out;
    // The end inside, the start before: behind the element's end.
    marked = doc;
    marked.insert(marked.find("そ"), kMarkRepS);
    marked.insert(marked.find("1</enc>"), kMarkRepE);
    ExtendRepRangeOverEnc(out, marked);
    EXPECT_NE(out.find("1</enc><rep-e />た"), npos) << out;
    // Outside every element nothing moves.
    marked = doc;
    marked.insert(marked.find("た"), kMarkRepS);
    marked.insert(marked.find("</p>"), kMarkRepE);
    ExtendRepRangeOverEnc(out, marked);
    EXPECT_EQ(out, marked);
}

TEST(CharacterFormatting, ParagraphRunSplitter) {
    const std::u16string runs = u"<number-s type=\"major\" />【1】<number-e />";
    struct split_case {
        std::u16string text, expected;
    } cases[] = {
        {u"あ</p><p id=\"2\">い", u"<bold-s />あ<bold-e /></p><p id=\"2\"><bold-s />い<bold-e />"},
        {u"あ<bold-e />い", u"<bold-e /><bold-s />あい<bold-e />"},
        {u"あ<bold-s />い", u"<bold-s />あい<bold-e /><bold-s />"},
        {u"あ</p><p id=\"2\">" + runs + u"い", u"<bold-s />あ<bold-e /></p><p id=\"2\">" + runs + u"<bold-s />い<bold-e />"},
        {runs + u"い", runs + u"<bold-s />い<bold-e />"},
        {u"あ</p><p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A答</p><p>い",
         u"<bold-s />あ<bold-e /></p><p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A答</p><p><bold-s />い"
         u"<bold-e />"},
        {u"</p>あ", u"<bold-s /><bold-e /></p>あ"},
    };
    for (const split_case& c : cases)
        EXPECT_EQ(SplitRunByParagraphs(u"<bold-e />", c.text, u"<bold-s />"), c.expected) << to_utf8(c.text);
}

}  // namespace
