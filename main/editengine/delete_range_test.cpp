/*
 * Drives deletions on a sheet fixture and on short hand-written strings, and compares the
 * resulting document text. The DeleteByKey cases mostly enter through fcmini_update_text_key with
 * a selection built from composed segments, while the reversed-marker and table cases give
 * DeleteMarkedRange a text that already holds its markers. The remaining cases call the trimming
 * and seam helpers directly. Expected values are literal text, so a change of attribute order or
 * number format fails here as well as a wrong cut.
 */
#include "main/editengine/delete_range.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "tests/support/edit_sheets.h"

namespace {

// The result starts at -1, so only a call that really returned 0 counts as success.
struct deleted {
    int result = -1;
    std::string out, msg;
};

// The context goes in by reference because the deletion reports through it; markers_reversed is
// read from it afterwards.
deleted delete_range(edit_sheet& s, fcmini_edit_ctx& ctx) {
    deleted d;
    d.result = fcmini_update_text_key({}, s.w.internal, d.out, ctx, {}, d.msg, s.env());
    return d;
}

// Takes the context by value, so flags set during the deletion do not reach the caller's copy. The
// checks are EXPECTs: the document is returned even after a failure, and the caller's own
// comparisons can still print it.
std::string delete_and_check(edit_sheet& s, fcmini_edit_ctx ctx, const std::string& name) {
    const deleted d = delete_range(s, ctx);
    EXPECT_EQ(d.result, 0) << name << ": " << d.msg;
    EXPECT_EQ(ctx.markers_reversed, 0) << name;
    expect_sound_document(s, d.out, name);
    return d.out;
}

TEST(DeleteByKey, LettersAndParagraphEnds) {
    edit_sheet s;
    const int calc = s.at({u"計"});
    // Sides 1 and 2 of the same segment select exactly that segment, here the first of the two
    // bold characters. The run keeps its second character, so its markers must stay.
    std::string out = delete_and_check(s, select_segments(s, calc, 1, calc, 2), "a letter");
    EXPECT_NE(out.find("次の<bold-s /><caret />算<bold-e />"), std::string::npos) << out;
    // The segment at the caret mark is the one behind the caret, the first character that
    // survived.
    EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'算');
    // The start tag of the frame that holds the seam is flagged, once.
    EXPECT_NE(out.find("<frame mondai-id=\"00000001\" update-flg=\"1\" space-before=\"0pt\""), std::string::npos);
    EXPECT_EQ(CountSubstring(out, "update-flg"), 1);

    // Delete at a paragraph's end (its mark selected) joins the next one.
    edit_sheet t;
    // The paragraph-end mark is a segment of its own, directly behind the last character.
    const int mark = t.at({u"お"}) + 1;
    out = delete_and_check(t, select_segments(t, mark, 1, mark, 2), "a paragraph end");
    EXPECT_NE(out.find("あい<jidori width=\"4em\">うえ</jidori>お<caret /><kakomi"), std::string::npos) << out;
    EXPECT_EQ(CountSubstring(out, "<p id=\"7-0\">"), 0);

    // Backspace at a paragraph's start: the mark of the paragraph before.
    edit_sheet u;
    // The text has six characters, so offset 6 is the segment behind the last of them, the
    // paragraph's end mark. The ASSERT stops the test if the sheet's layout no longer puts the
    // mark there.
    const int before = u.at({u"問題文です。", 0, 0, 6});
    ASSERT_EQ(u.w.seg(before).chr.codes[0], kParaEndMark);
    out = delete_and_check(u, select_segments(u, before, 1, before, 2), "backspace at a paragraph start");
    EXPECT_NE(out.find("問題文です。<caret />二つ目"), std::string::npos) << out;

    // Every character of a style run: no empty run is left.
    edit_sheet v;
    // Both bold characters go, which leaves the start and the end marker face to face; that pair
    // has to go too.
    out = delete_and_check(v, select_places(v, {u"計算"}, {u"算"}), "a whole run");
    EXPECT_NE(out.find("次の<caret />をせよ。"), std::string::npos) << out;
    EXPECT_EQ(CountSubstring(out, "<bold-s />"), 0);
}

TEST(DeleteByKey, RunsAndNumbersAreKept) {
    // The bracket of a problem number: the range covers the run, which stays.
    edit_sheet s;
    const int bracket = s.at({u"】二"});
    // Only the bracket is selected, yet it stays in the text and the caret moves behind the end of
    // the number run.
    std::string out = delete_and_check(s, select_segments(s, bracket, 1, bracket, 2), "the number's bracket");
    EXPECT_NE(out.find("2<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />】<number-e /><caret />二番"),
              std::string::npos)
        << out;
    // A range over the number and source runs and a paragraph end: the runs
    // stay in front of the caret, the paragraphs join.
    edit_sheet t;
    // The range ends with the first character of the second text, so the caret stands in front of
    // its second one.
    out = delete_and_check(t, select_places(t, {u"【1"}, {u"次の"}), "over the runs");
    EXPECT_NE(out.find("ページ）<source-e /><caret />の<bold-s />計算"), std::string::npos) << out;
    EXPECT_NE(out.find("<number-s type=\"major\" aster=\"false\" />"), std::string::npos);
}

TEST(DeleteByKey, TablesAndBoxesGoWhole) {
    edit_sheet s;
    const int table = s.at({u"", 0, FSEG_TABLE});
    fcmini_edit_ctx ctx = select_segments(s, table, 1, table, 2);
    // Set by hand here; it sends the deletion to the table rules.
    ctx.range_at_table = 1;
    std::string out = delete_and_check(s, ctx, "a whole table");
    EXPECT_EQ(CountSubstring(out, "<table"), 0) << out;
    EXPECT_NE(out.find("たち</p><caret /><p id=\"14-0\">表の下"), std::string::npos) << out;
    EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'表');

    edit_sheet t;
    const int box = t.at({u"", 0, FSEG_BOX});
    ctx = select_segments(t, box, 1, box, 2);
    // With box_selected the range is widened over the whole box, so its start and end tags go
    // together with its content.
    ctx.box_selected = 1;
    out = delete_and_check(t, ctx, "a whole box");
    EXPECT_EQ(CountSubstring(out, "kakomi"), 0) << out;
    EXPECT_NE(out.find("<p id=\"7-0\"><caret />け</p>"), std::string::npos) << out;
}

TEST(DeleteByKey, ReversedMarkersChangeNothing) {
    edit_sheet s;
    fcmini_edit_ctx ctx;
    // The end marker stands in front of the start marker.
    std::string marked = "<fctext><frame><p>a<rep-e />b<rep-s />c<pend /></p></frame></fctext>";
    std::string out, msg;
    // The result is 0 although nothing was deleted. Both range markers are still in the output,
    // which is why a caller has to test markers_reversed before it stores the document.
    ASSERT_EQ(DeleteMarkedRange(0, ctx, s.env(), out, marked, msg), 0);
    EXPECT_EQ(ctx.markers_reversed, 1);
    EXPECT_EQ(out, "<fctext><frame><p>a<rep-e />b<rep-s />c</p></frame></fctext>");
}

TEST(DeleteByKey, FontRunsAtAParagraphEndAreTrimmed) {
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"お"}));
    // The two font elements between the caret and the paragraph's end go; the one behind the end
    // tag lies outside and stays.
    std::string doc = "<p>あ<caret /><font name=\"a\" size=\"9pt\" /><font name=\"b\" size=\"9pt\" /></p><font name=\"c\" />";
    TrimFontRunsAtParagraphEnd(doc, ctx, s.w.ctx);
    EXPECT_EQ(doc, "<p>あ<caret /></p><font name=\"c\" />");
    // Not after a deletion that ended inside a paragraph.
    ctx = caret_after(s, s.at({u"あい"}));
    doc = "<p>あ<caret /><font name=\"a\" /></p>";
    TrimFontRunsAtParagraphEnd(doc, ctx, s.w.ctx);
    EXPECT_EQ(doc, "<p>あ<caret /><font name=\"a\" /></p>");
}

// The table rules on marked texts of their own: the range between the
// markers touches a table.
struct table_case {
    const char* name;
    const char* marked;
    const char* expected;
};

TEST(DeleteNextToTables, RulesWriteTheDocument) {
    edit_sheet s;
    // Default positions for caret and anchor, so the cases depend on their marked text and not on
    // the sheet.
    s.w.ctx.caret_rec = s.w.ctx.anchor_rec = caret_pos{};
    // In the first case the range is "b<table x>" and the text behind it opens with <tgroup>, so
    // everything up to </table> goes as well and the paragraph is closed behind the caret. The
    // last three differ in the paragraph before the seam: only tags drops it, text keeps it, and a
    // start tag without its ">" leaves the document as it was.
    const table_case cases[] = {
        {"the whole table in a paragraph", "<frame><p>a<rep-s />b<table x><rep-e /><tgroup>c</tgroup></table></frame>",
         "<frame><p>a<caret /></p></frame>"},
        {"the bracket stays", "<p>【1<rep-s />】<font name=\"x\" /><rep-e />次</p>", "<p>【1】<caret />次</p>"},
        {"a tab keeps everything", "<p>1<rep-s />】<font name=\"x\" /><tab /><rep-e />次</p>",
         "<p>1】<font name=\"x\" /><tab /><caret />次</p>"},
        {"an asterisk form without a tab stays where it is", "<p>1<rep-s />】*<font name=\"x\" /><rep-e />次</p>",
         "<p>1<caret />】*<font name=\"x\" />次</p>"},
        {"an asterisk behind a bracket and a size tag", "<p><font size=\"9pt\" />】<rep-s />*<rep-e />x</p>",
         "<p><font size=\"9pt\" />】*<caret />x</p>"},
        {"an asterisk not behind a bracket stays", "<p>a<rep-s />*<rep-e />x</p>", "<p>a<caret />*x</p>"},
        {"an empty paragraph end goes",
         "<frame><p a=\"1\">x</p><p a=\"2\"><font name=\"f\" /><rep-s /></p><rep-e /><table /></frame>",
         "<frame><p a=\"1\">x</p><caret /><table /></frame>"},
        {"a paragraph with text keeps its end", "<frame><p a=\"1\">ab<rep-s /></p><rep-e /><table /></frame>",
         "<frame><p a=\"1\">ab</p><caret /><table /></frame>"},
        {"a join without a tag end stays", "<frame><p x<rep-s /></p><rep-e />y</frame>",
         "<frame><p x<caret /></p>y</frame>"},
    };
    for (const table_case& c : cases) {
        // A fresh context for each case, so nothing one deletion sets can steer the next.
        fcmini_edit_ctx ctx;
        ctx.range_at_table = 1;
        std::string marked = c.marked, out, msg;
        ASSERT_EQ(DeleteMarkedRange(0, ctx, s.env(), out, marked, msg), 0) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(DeleteHelpers, ParagraphsAroundTheSeam) {
    std::string text = "<p margin-left=\"2em\" indent2=\"-1em\" text-align=\"center\">a</p><caret /></frame>";
    // The lengths are read as numbers and written again with one decimal: "2em" comes back as
    // "2.0em".
    OpenParagraphAtFrameEnd(text);
    EXPECT_EQ(text, "<p margin-left=\"2em\" indent2=\"-1em\" text-align=\"center\">a</p><p margin-left=\"2.0em\" "
                    "indent2=\"-1.0em\" text-align=\"center\"><caret /></p></frame>");
    EXPECT_EQ(EndsInsideOpenParagraph("<p x>a</p><p y>b"), 1);
    EXPECT_EQ(EndsInsideOpenParagraph("<p x>a</p>"), 0);
    // A start tag without attributes does not count, since the search is for "<p " with the space.
    EXPECT_EQ(EndsInsideOpenParagraph("<p>a"), 0);
    // Nested runs: the bold pair only meets once the italic pair between its markers is gone.
    std::string b = "a<bold-s /><italic-s />", t = "<italic-e /><bold-e />z";
    EXPECT_EQ(DropEmptyStyleRuns(b, t), 1);
    EXPECT_EQ(b, "a");
    EXPECT_EQ(t, "z");
    // A range that opened a run of the style itself: the end marker behind
    // it closes that run, the pair in front of the range is no empty run.
    b = "a<italic-s /><bold-s />", t = "<bold-e />z";
    EXPECT_EQ(DropEmptyStyleRuns(b, t, "x<bold-e /><italic-e /></p><p><bold-s />y"), 1);
    EXPECT_EQ(b, "a<italic-s /><bold-s />");
    EXPECT_EQ(t, "<bold-e />z");
    b = "a<bold-s />", t = "<bold-e />z";
    // The range holds italic markers only, so they do not protect the bold pair.
    EXPECT_EQ(DropEmptyStyleRuns(b, t, "x<italic-s />y<italic-e />"), 1);
    EXPECT_EQ(b, "a");
    EXPECT_EQ(t, "z");
    // Closing the caret's paragraph in front of the frame end.
    std::string open = "<frame><p>a</p><p x><caret /></frame>";
    CloseParagraphAtFrameEnd(open);
    EXPECT_EQ(open, "<frame><p>a</p><p x><caret /></p></frame>");
    // A paragraph that is already closed must not get a second end tag.
    std::string closed = "<frame><p x>a<caret /></p></frame>";
    CloseParagraphAtFrameEnd(closed);
    EXPECT_EQ(closed, "<frame><p x>a<caret /></p></frame>");
    std::string out;
    EXPECT_EQ(MoveParagraphStartBeforeRange("<frame type=\"mondai\"><rep-s /><table x>t</table><rep-e /><p id=\"1\">"
                                            "a</p></frame>",
                                            out),
              0);
    // The start tag now stands in front of the range, so cutting the table leaves a paragraph that
    // is still opened.
    EXPECT_EQ(out, "<frame type=\"mondai\"><p id=\"1\"><rep-s /><table x>t</table><rep-e />a</p></frame>");
    EXPECT_EQ(MoveParagraphStartBeforeRange("<frame type=\"ptheader\"><rep-s /><table x>t</table><p id=\"1\">", out), -1);
}

}  // namespace
