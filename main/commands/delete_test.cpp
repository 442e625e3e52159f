#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "main/commands/commands_test_support.h"
#include "main/commands/select_all_delete.h"
#include "main/editengine/number_source_runs.h"
#include "main/editengine/wide_text.h"
#include "main/text/messages.h"

namespace {

void expect_parses(const std::string& doc, const char* name) {
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(doc.c_str(), doc.size()), tinyxml2::XML_SUCCESS) << name << ": " << parsed.ErrorStr();
}

std::u16string w(std::string_view s) {
    return to_wide(s);
}

constexpr std::string_view kRuns =
    "<number-s type=\"major\" aster=\"false\" />【1】<number-e /><source-s />（p.3）<source-e />";

}  // namespace

TEST(RangeDelete, FromTheMiddleOfOneProblemToTheMiddleOfTheNext) {
    command_sheet s;
    const std::string before = s.text();
    s.select(s.at({u"下の文"}), s.at({u"問題文"}) + 1);
    ASSERT_EQ(s.commands.DeleteSelectedObject(), 1) << s.last_shown();
    const std::string after = s.text();
    const std::string one = frame_with(after, "mondai-id=\"00000001\"");
    const std::string two = frame_with(after, "mondai-id=\"00000002\"");
    // Both keep their numbers and are flagged once; problem 1 ends at the
    // range with the caret, problem 2 keeps what follows it.
    EXPECT_NE(one.find("【<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />1"), std::string::npos) << one;
    EXPECT_NE(two.find("【<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />2"), std::string::npos) << two;
    EXPECT_EQ(count_text(one, "update-flg=\"1\""), 1u) << one;
    EXPECT_EQ(count_text(two, "update-flg=\"1\""), 1u) << two;
    EXPECT_NE(one.find("表の<caret /></p></frame>"), std::string::npos) << one;
    EXPECT_EQ(one.find("最後の"), std::string::npos) << one;
    EXPECT_NE(two.find("<number-e />文です。"), std::string::npos) << two;
    EXPECT_NE(two.find("二つ目の段落です。"), std::string::npos) << two;
    EXPECT_EQ(two.find("二番"), std::string::npos) << two;
    EXPECT_EQ(count_text(after, "<caret />"), 1u);
    expect_parses(after, "after the deletion");
    EXPECT_NE(s.commands.editCtx.copied_fragment.find("最後の"), std::string::npos);
    EXPECT_FALSE(caret_has_selection(s.ctx()));

    ASSERT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
    ASSERT_EQ(s.commands.Redo(), 1);
    EXPECT_EQ(s.text(), after);
    EXPECT_TRUE(s.shown.empty());
}

TEST(RangeDelete, SelectAllThenDeleteEmptiesThePrint) {
    command_sheet s;
    const std::string before = s.text();
    s.caret(s.at({u"二つ目"}), 1);
    s.commands.SelectAll();
    EXPECT_EQ(s.flags.select_all, 1);
    EXPECT_EQ(s.commands.selectFirstFrameId, 3);
    EXPECT_EQ(s.commands.selectLastFrameId, 4);
    ASSERT_EQ(s.commands.DeleteSelectedObject(), 1);
    const std::string after = s.text();
    const std::string one = frame_with(after, "mondai-id=\"00000001\"");
    const std::string two = frame_with(after, "mondai-id=\"00000002\"");
    EXPECT_NE(one.find(std::string(kRuns.substr(0, 20))), std::string::npos) << one;
    EXPECT_NE(one.find("<source-e /><caret /></p></frame>"), std::string::npos) << one;
    EXPECT_NE(two.find("<number-e /></p></frame>"), std::string::npos) << two;
    EXPECT_EQ(count_text(after, "update-flg=\"1\""), 2u);
    EXPECT_EQ(after.find("二つ目"), std::string::npos);
    EXPECT_EQ(after.find("<table"), std::string::npos);
    EXPECT_NE(after.find("type=\"ptheader\""), std::string::npos);
    expect_parses(after, "after Select All and Delete");
    EXPECT_TRUE(s.flags.modified);
    ASSERT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
}

TEST(RangeDelete, BackspaceBehindATableTakesTheWholeTable) {
    command_sheet s;
    const std::string before = s.text();
    const int table = s.d.find_kind(FSEG_TABLE);
    ASSERT_GT(table, 0);
    // The caret before the first character behind the table.
    s.caret(s.at({u"表の下"}), 1);
    s.commands.DeleteImageBackward();
    EXPECT_EQ(s.flags.key_image, 0);
    s.commands.DeleteTableBackward();
    EXPECT_EQ(s.flags.key_table, 1);
    const std::string after = s.text();
    EXPECT_EQ(after.find("<table"), std::string::npos) << frame_with(after, "mondai-id=\"00000001\"");
    EXPECT_NE(after.find("表の下の文です。"), std::string::npos);
    EXPECT_NE(after.find("たち"), std::string::npos);
    expect_parses(after, "after the table");
    ASSERT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);

    // Behind an ordinary character neither finds its object.
    s.caret(s.at({u"二つ目"}) + 1, 1);
    s.commands.DeleteTableBackward();
    s.commands.DeleteImageBackward();
    EXPECT_EQ(s.flags.key_table, 0);
    EXPECT_EQ(s.flags.key_image, 0);
    EXPECT_EQ(s.text(), before);
}

TEST(RangeDelete, MarkedRangesOnTheirOwn) {
    run_flags runs;
    range_break_flags breaks;
    std::string fragment = "untouched";
    // Without both markers the text comes back without them.
    EXPECT_EQ(DeleteMarkedRangeText(u"<rep-s /><fctext><frame><p>a</p></frame></fctext>", RANGE_DELETE, runs, breaks,
                                    fragment),
              u"<fctext><frame><p>a</p></frame></fctext>");
    EXPECT_EQ(DeleteMarkedRangeText(u"<fctext><frame><p>a<rep-s />b</p></frame></fctext>", RANGE_DELETE, runs,
                                    breaks, fragment),
              u"<fctext><frame><p>ab</p></frame></fctext>");
    EXPECT_EQ(fragment, "untouched");

    // Three problem frames: the middle one stays empty with its runs, an
    // all-answers frame stays whole behind a page break, the style run open
    // at the start is closed there, and the run open at the end (in the end
    // frame) is opened again behind the range.
    const std::string f = "<frame mondai-id=\"1\" space-before=\"0pt\" type=\"mondai\"><p id=\"a\">";
    const std::string doc = "<fctext>" + f + std::string(kRuns) + "x<bold-s />y<rep-s />z<pend /></p></frame>" + f +
                            std::string(kRuns) + "middle<pend /></p></frame>" +
                            "<frame type=\"zenkaito\"><p>all</p></frame>" + f + std::string(kRuns) +
                            "u<bold-s />v<rep-e />w<bold-e /><pend /></p></frame></fctext>";
    const std::u16string out = DeleteMarkedRangeText(w(doc), RANGE_DELETE, runs, breaks, fragment);
    const std::string flagged = "<frame mondai-id=\"1\" update-flg=\"1\" space-before=\"0pt\" type=\"mondai\"><p id=\"a\">";
    EXPECT_EQ(to_utf8(out), "<fctext>" + flagged + std::string(kRuns) + "x<bold-s />y<caret /><bold-e /></p></frame>" +
                                flagged + std::string(kRuns) + "</p></frame><pbreak /><frame type=\"zenkaito\"><p>all</p>"
                                "</frame>" + flagged + std::string(kRuns) + "<bold-s />w<bold-e /></p></frame></fctext>");
    EXPECT_EQ(fragment, "<p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\"><bold-s />z</p><p id=\"a\">middle</p>"
                        "<p id=\"a\">u<bold-s />v<bold-e /></p>");
    // Copy mode marks nothing.
    const std::u16string copied = DeleteMarkedRangeText(w(doc), RANGE_COPY, runs, breaks, fragment);
    EXPECT_EQ(to_utf8(copied).find("update-flg"), std::string::npos);
}

TEST(RangeDelete, HelpersByCase) {
    EXPECT_EQ(BuildRunClosers(u"<bold-s />a<bold-e /><bold-s />b<italic-s />c"), u"<bold-e /><italic-e />");
    EXPECT_EQ(BuildRunClosers(u"<p x><bold-s />a"), u"");
    EXPECT_EQ(BuildRunClosers(u"<ul-s frame=\"double\" />u"), u"<ul-e />");

    std::u16string joined = u"<p a>one</p><cbreak /><p b>two</p><pgbreak /><p c>three</p>";
    JoinFragmentAtBreaks(joined);
    EXPECT_EQ(joined, u"<p a>onetwothree</p>");

    std::u16string marked = u"<frame space-before=\"0pt\">";
    MarkFrameChanged(marked);
    MarkFrameChanged(marked);
    EXPECT_EQ(marked, u"<frame update-flg=\"1\" space-before=\"0pt\">");

    std::u16string h1, h2;
    EXPECT_EQ(SplitHeadAtTable(u"<frame t><table x><tgroup><tbody><row><entry><p id=\"c\">", h1, h2), 1);
    EXPECT_EQ(h1, u"<frame t><p id=\"c\">");
    EXPECT_EQ(h2, u"<table x><tgroup><tbody><row><entry>");

    // The run functions stand for their counterparts: the span from the
    // number run to behind the source run (found in both forms), the range
    // end moved behind a run it stood in, and a run cut out.
    const std::u16string body = w(std::string(kRuns)) + u"text";
    int a = 0, b = 0;
    ASSERT_TRUE(FindRunBlockBounds(body, a, b));
    EXPECT_EQ(body.substr(std::size_t(b)), u"text");
    EXPECT_EQ(a, 0);
    ASSERT_EQ(FindRunBlockSpan(body, a, b), 0);
    EXPECT_EQ(body.substr(std::size_t(b)), u"text");
    EXPECT_EQ(FindRunBlockSpan(u"text", a, b), 1);
    std::u16string moved;
    EXPECT_EQ(ExtendDeleteRangeOverRun(run_flags{}, u"<number-s />【<rep-e />1】<number-e />t", moved), 1);
    EXPECT_EQ(moved, u"<number-s />【1】<number-e /><rep-e />t");
    std::u16string cut = body;
    int at = 0;
    EXPECT_EQ(RemoveRun(cut, 1, at), 1);
    EXPECT_EQ(RemoveRun(cut, 0, at), 1);
    EXPECT_EQ(cut, u"text");
}

TEST(SectionDelete, FramesKeepTheirSkeletons) {
    const std::string icon = "<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A";
    const std::string doc =
        "<fctext><frame type=\"ptheader\" space-before=\"0pt\"><p>title</p></frame>\n"
        "<frame type=\"b-qu-header\" space-before=\"0pt\"><p id=\"h\">head</p></frame>\n"
        "<frame mondai-id=\"1\" update-flg=\"1\" space-before=\"0pt\" type=\"mondai\"><p id=\"m\">" + icon +
        "</p><p id=\"n\">" + std::string(kRuns) + "body</p></frame>\n"
        "<frame type=\"zenkaito\" space-before=\"0pt\"><p>all</p></frame>\n</fctext>";
    std::u16string result;
    std::string fragment;
    EXPECT_EQ(EmptySelectedSection(w(doc), -1, 3, SECTION_DELETE, 2, result, fragment), 0);
    ASSERT_EQ(EmptySelectedSection(w(doc), 2, 4, SECTION_CUT, 2, result, fragment), 1);
    EXPECT_EQ(to_utf8(result),
              "<fctext><frame type=\"ptheader\" space-before=\"0pt\"><p>title</p></frame>"
              "<frame type=\"b-qu-header\" update-flg=\"1\" space-before=\"0pt\"><p id=\"h\"><caret /></p></frame>"
              "<frame mondai-id=\"1\" update-flg=\"1\" space-before=\"0pt\" type=\"mondai\"><p id=\"m\">" +
                  std::string(kRuns) + "</p></frame><pbreak /><frame type=\"zenkaito\" update-flg=\"1\" space-before=\"0pt\"><p>all</p>"
                  "</frame>\n</fctext>");
    EXPECT_EQ(fragment, "<p id=\"h\">head</p><p id=\"m\">body</p>");
}

TEST(RangeDelete, AFrameEndJoinedToANumberedFrameDeletesNothing) {
    command_sheet s;
    const std::string before = s.text();
    // From the paragraph end of problem 1 into problem 2's first character,
    // which follows its number: no break between, so nothing goes.
    const int end_mark = s.at({u"最後の"}) + 7;
    ASSERT_EQ(s.seg(end_mark).chr.codes[0], kParaEndMark);
    ASSERT_NE(s.seg(s.at({u"二番"}) - 1).run_flag, 0);
    s.select(end_mark, s.at({u"二番"}));
    EXPECT_EQ(s.commands.DeleteSelection(1), 1);
    EXPECT_EQ(s.text(), before);
    EXPECT_FALSE(s.commands.CanUndo());
}

TEST(RangeDelete, EndFramesAndClosedRunsKeepTheirText) {
    run_flags runs;
    range_break_flags breaks;
    std::string fragment;
    const std::string f = "<frame mondai-id=\"1\" space-before=\"0pt\" type=\"mondai\"><p id=\"a\">";
    // A bold run closed before the range start is not closed again; an end
    // frame whose body ends with a table keeps its text after the range.
    const std::string doc = "<fctext>" + f + "<bold-s />a<bold-e />b<rep-s />c<pend /></p></frame>" + f +
                            "v<rep-e />w<pend /></p><table x><tgroup /></table></frame></fctext>";
    const std::string out = to_utf8(DeleteMarkedRangeText(w(doc), RANGE_DELETE, runs, breaks, fragment));
    EXPECT_EQ(count_text(out, "<bold-e />"), 1u) << out;
    EXPECT_NE(out.find("b<caret /></p></frame>"), std::string::npos) << out;
    EXPECT_NE(out.find("w</p><table x><tgroup /></table></frame>"), std::string::npos) << out;
    EXPECT_EQ(out.find("v"), std::string::npos) << out;
}
