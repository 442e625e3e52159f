/*
 * Checks the paragraph record on short marked texts, comparing whole output strings so that
 * attribute order and stray blanks count too. The fixtures use line heights of 15.5 pt for
 * question frames and 20 pt for answer frames, from which the expected point values follow. The
 * first tests drive CParagraphAttr directly through parsing, listing, applying and marker removal.
 * The last one runs the step functions on the same kind of text and checks their limits and which
 * paragraph they change.
 */
#include "main/format/paragraph_attr.h"

#include <gtest/gtest.h>

#include "main/editengine/wide_text.h"
#include "main/format/paragraph_steps.h"

namespace {

// Question frames: gap 5 + base 10.5 = 15.5; answer frames: 9.5 + 10.5 = 20.
paragraph_context lines(int answer_sheet = 0) {
    // The three values are exact in binary, so the sums 15.5 and 20 carry no float error into the
    // comparisons.
    paragraph_context pc;
    pc.question_line_gap = 5.0f;
    pc.answer_line_gap = 9.5f;
    pc.base_text_size = 10.5f;
    pc.answer_sheet_mode = answer_sheet;
    return pc;
}

// The context goes in before parsing, which already converts spacing with it, and the setter runs
// after parsing, which clears the value texts. The returned text still holds its range markers.
std::string apply(const std::string& marked, const std::function<void(CParagraphAttr&)>& set, int answer_sheet = 0,
                  int* result = nullptr) {
    CParagraphAttr a;
    a.context = lines(answer_sheet);
    a.ParseSelectionUtf8(marked);
    set(a);
    const int r = a.ApplyToSelection();
    if (result) *result = r;
    return to_utf8(a.text);
}

}  // namespace

// The record's edge cases, each a marked text, the values set and the text
// the apply leaves.
TEST(ParagraphAttr, ApplyCases) {
    struct case_t {
        const char* name;
        std::string marked;
        std::function<void(CParagraphAttr&)> set;
        std::string expected;  // the whole text after the apply
        int answer_sheet = 0;
        int result = 0;
    };
    const auto centre = [](CParagraphAttr& a) { a.SetAlignment(4); };
    const auto one_line_before = [](CParagraphAttr& a) { a.valueText[PA_SPACE_BEFORE] = u"1.00"; };
    // Without <rep-e /> only the paragraph around <rep-s /> is edited. In the first case indent
    // and then id are moved to the front before text-align is written there, which gives
    // text-align, id, indent.
    const std::vector<case_t> cases = {
        {"kept attributes move to the front behind the written one",
         "<frame type=\"mondai\"><p indent=\"1.00em\" id=\"3-0\"><rep-s />あ</p></frame>", centre,
         "<frame type=\"mondai\"><p text-align=\"center\" id=\"3-0\" indent=\"1.00em\"><rep-s />あ</p></frame>"},
        {"a question frame's line is 15.5 pt", "<frame type=\"mondai\"><p><rep-s />あ</p></frame>", one_line_before,
         "<frame type=\"mondai\"><p space-before=\"15.50pt\" ><rep-s />あ</p></frame>"},
        {"an answer frame's line is 20 pt", "<frame type=\"kaito\"><p><rep-s />あ</p></frame>", one_line_before,
         "<frame type=\"kaito\"><p space-before=\"20.00pt\" ><rep-s />あ</p></frame>"},
        {"a bare paragraph gets a blank before its >", "<frame type=\"mondai\"><p><rep-s />あ</p></frame>", centre,
         "<frame type=\"mondai\"><p text-align=\"center\" ><rep-s />あ</p></frame>"},
        {"a frame with space-before is flagged as changed",
         "<frame type=\"mondai\" space-before=\"3pt\"><p><rep-s />あ</p></frame>", centre,
         "<frame type=\"mondai\" update-flg=\"1\" space-before=\"3pt\"><p text-align=\"center\" ><rep-s />あ</p></frame>"},
        {"a flagged frame stays as it is",
         "<frame type=\"mondai\" update-flg=\"0\" space-before=\"3pt\"><p><rep-s />あ</p></frame>", centre,
         "<frame type=\"mondai\" update-flg=\"0\" space-before=\"3pt\"><p text-align=\"center\" ><rep-s />あ</p></frame>"},
        {"an answer mark paragraph keeps its tag outside answer-sheet editing",
         "<frame type=\"kaito\"><p><font name=\"Kelda icon\" /><rep-s />A</p></frame>", centre,
         "<frame type=\"kaito\"><p><font name=\"Kelda icon\" /><rep-s />A</p></frame>"},
        {"and is edited in answer-sheet editing",
         "<frame type=\"kaito\"><p><font name=\"Kelda icon\" /><rep-s />A</p></frame>", centre,
         "<frame type=\"kaito\"><p text-align=\"center\" ><font name=\"Kelda icon\" /><rep-s />A</p></frame>", 1},
        {"every paragraph of the range, none behind it",
         "<frame type=\"mondai\"><p><rep-s />あ</p><p>い<rep-e /></p><p>う</p></frame>", centre,
         "<frame type=\"mondai\"><p text-align=\"center\" ><rep-s />あ</p><p text-align=\"center\" >い<rep-e /></p><p>う</p></frame>"},
        {"a range behind a table's end locates nothing",
         "<frame type=\"mondai\"><p>あ</p><table></table><rep-s />い</frame>", centre,
         "<frame type=\"mondai\"><p>あ</p><table></table><rep-s />い</frame>", 0, -1},
        {"the type of the last frame start tag, not of an underline's frame: one line of 20 pt",
         "<frame type=\"kaito\"><p><ul-s frame=\"thin\" />x<ul-e /></p><p><rep-s />あ</p></frame>", one_line_before,
         "<frame type=\"kaito\"><p><ul-s frame=\"thin\" />x<ul-e /></p><p space-before=\"20.00pt\" ><rep-s />あ</p></frame>"},
    };
    // Both the text and the return code are checked: a skipped answer mark paragraph still gives
    // 0, while a range with no located paragraph gives -1 and the same text.
    for (const case_t& c : cases) {
        int r = 0;
        EXPECT_EQ(apply(c.marked, c.set, c.answer_sheet, &r), c.expected) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
    }
}

TEST(ParagraphAttr, ReadsPointsAsLinesAndListsRounded) {
    CParagraphAttr a;
    a.context = lines();
    a.ParseSelectionUtf8("<frame type=\"mondai\"><p space-before=\"10pt\" indent=\"1.50em\"><rep-s />あ</p></frame>");
    // 10 / 15.5 is 0.645 lines: the getter cuts it to 0.64, whereas the list below rounds it to
    // "0.65".
    EXPECT_DOUBLE_EQ(a.GetSpaceBefore(), 0.64);
    EXPECT_DOUBLE_EQ(a.GetIndent(), 1.5);
    ASSERT_EQ(a.BuildParagraphList(), 0);
    ASSERT_EQ(a.paragraphs.size(), 1u);
    EXPECT_EQ(to_utf8(a.paragraphs[0].values[PA_SPACE_BEFORE]), "0.65");
    // Indents are listed as they stand in the tag, unit included; only spacing is converted.
    EXPECT_EQ(to_utf8(a.paragraphs[0].values[PA_INDENT]), "1.50em");
    // Behind an underline's frame attribute the answer frame still reads as
    // one: 10 pt is half a 20 pt line.
    a.ParseSelectionUtf8(
        "<frame type=\"kaito\"><p space-before=\"10pt\"><ul-s frame=\"thin\" />x<rep-s />あ<ul-e /></p></frame>");
    // The record is reused without setting the context again, since parsing keeps it.
    EXPECT_EQ(to_utf8(a.frameType), "kaito");
    EXPECT_DOUBLE_EQ(a.GetSpaceBefore(), 0.5);
    // A written hundredth reads back as written.
    EXPECT_DOUBLE_EQ(PointsToLines(2.17, 15.5), 0.14);
    // Half a line, 0.5 * 15.5 = 7.75 pt, comes back as exactly 0.5.
    EXPECT_DOUBLE_EQ(PointsToLines(7.75, 15.5), 0.5);
    // An empty context adds up to 0 and falls back to 15.5.
    EXPECT_DOUBLE_EQ(FrameLineHeight(u"", paragraph_context{}), 15.5);
}

TEST(ParagraphAttr, NormalisesIndentsAndMovesTheCaret) {
    _TParagraph p;
    p.values[PA_INDENT] = u"2.00em";
    p.values[PA_INDENT2] = u"0.50em";
    p.values[PA_MARGIN_LEFT] = u"1.00em";
    NormalizeParagraphIndents(p);
    // The common part, 0.50, moves into the margin: 2.00 - 0.50 = 1.50 stays as indent, indent2
    // drops to 0.00, and the margin grows from 1.00 to 1.50. The "em" units are gone afterwards.
    EXPECT_EQ(to_utf8(p.values[PA_INDENT]), "1.50");
    EXPECT_EQ(to_utf8(p.values[PA_INDENT2]), "0.00");
    EXPECT_EQ(to_utf8(p.values[PA_MARGIN_LEFT]), "1.50");

    CParagraphAttr a;
    a.ParseSelectionUtf8("<p>あ<caret /></p><p>い<rep-s />う<pend /><rep-e /></p>");
    // The caret of the first paragraph gives way to the one at the range start; without moveCaret,
    // below, it stays where it was. The paragraph-end marker goes in both cases.
    EXPECT_EQ(to_utf8(a.GetResultText(true)), "<p>あ</p><p>い<caret />う</p>");
    EXPECT_EQ(to_utf8(a.GetResultText(false)), "<p>あ<caret /></p><p>いう</p>");
}

// Per-paragraph mode: the list holds what the apply edits, so an answer mark
// paragraph inside the range shifts nothing; a list too short refuses.
TEST(ParagraphAttr, PerParagraphModeFollowsTheEditedParagraphs) {
    const std::string marked =
        "<frame type=\"mondai\"><p margin-left=\"1.00em\"><rep-s />あ</p><p><font name=\"Kelda icon\" />A</p>"
        "<p margin-left=\"3.00em\">い<rep-e /></p></frame>";
    CParagraphAttr a;
    a.context = lines();
    a.ParseSelectionUtf8(marked);
    ASSERT_EQ(a.BuildParagraphList(), 0);
    // Three paragraphs stand in the range, but the bare one that begins with a font element is
    // left out because answer-sheet editing is off.
    ASSERT_EQ(a.paragraphs.size(), 2u);
    a.SetAlignment(2);
    a.perParagraph = 1;
    ASSERT_EQ(a.ApplyToSelection(), 0);
    const std::string out = to_utf8(a.text);
    // No margin value was set, so each paragraph gets its own from the list. Had the skipped
    // paragraph been counted, the last one would have looked for a third entry and the apply would
    // have refused.
    EXPECT_NE(out.find("<p text-align=\"left\" margin-left=\"1.00em\">"), std::string::npos) << out;
    EXPECT_NE(out.find("<p text-align=\"left\" margin-left=\"3.00em\">"), std::string::npos) << out;

    a.ParseSelectionUtf8(marked);
    // Parsing does not clear the list from the build above, so it can be cut to one entry here.
    // The alignment and the mode flag were reset and are set again below.
    a.paragraphs.resize(1);
    a.SetAlignment(2);
    a.perParagraph = 1;
    // The first paragraph finds its entry and the second does not; the text must still be the
    // input, with no half-done edit.
    EXPECT_EQ(a.ApplyToSelection(), -1);
    EXPECT_EQ(to_utf8(a.text), marked);
}

TEST(ParagraphSteps, LimitsTablesAndPlaceholders) {
    // Runs one step of the space before a paragraph. As the cases below show, direction 1 adds
    // half a line and 2 takes half a line off.
    const auto step_before = [](const std::string& marked, int direction, std::string& out) {
        CParagraphAttr a;
        a.context = lines();
        std::u16string result;
        const int r = StepSpaceText(a, to_wide(marked), direction, true, result);
        out = to_utf8(result);
        return r;
    };
    std::string out;
    // Twice + from nothing: one line, 15.50pt.
    ASSERT_EQ(step_before("<frame type=\"mondai\"><p><rep-s />あ</p></frame>", 1, out), 0);
    // 7.75pt is 0.5 lines; half a line more makes 1.00, which is 15.50pt.
    ASSERT_EQ(step_before("<frame type=\"mondai\"><p space-before=\"7.75pt\"><rep-s />あ</p></frame>", 1, out), 0);
    EXPECT_EQ(out, "<frame type=\"mondai\"><p space-before=\"15.50pt\"><caret />あ</p></frame>");
    // 0 - 0.5 would be negative, so the step is refused.
    EXPECT_EQ(step_before("<frame type=\"mondai\"><p><rep-s />あ</p></frame>", 2, out), -1) << "below 0";
    EXPECT_EQ(step_before("<frame type=\"mondai\"><p space-before=\"74.40pt\"><rep-s />あ</p></frame>", 1, out), -1)
        << "4.8 lines + 0.5";
    // 69.75 / 15.5 is 4.5 lines, and the step to 5.00 is still allowed, while the 5.3 lines of the
    // case above are not.
    ASSERT_EQ(step_before("<frame type=\"mondai\"><p space-before=\"69.75pt\"><rep-s />あ</p></frame>", 1, out), 0);
    EXPECT_NE(out.find("space-before=\"77.50pt\""), std::string::npos) << "4.5 lines become 5.00";
    // A range that starts at a table steps the paragraph behind it.
    ASSERT_EQ(step_before("<frame type=\"mondai\"><p>あ<table><rep-s /><tgroup></tgroup></table></p><p>い</p></frame>", 1,
                          out),
              0);
    // Half a question line is 7.75pt, written to the paragraph behind the table, and the caret
    // moves there. The next check makes sure that the paragraph holding the table got nothing.
    EXPECT_NE(out.find("<p space-before=\"7.75pt\" ><caret />い"), std::string::npos) << out;
    EXPECT_EQ(out.find("<p space-before=\"7.75pt\" >あ"), std::string::npos) << out;
    // An answer placeholder stays; the paragraph behind it is stepped.
    const std::string placeholder = "<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A</p>";
    ASSERT_EQ(step_before("<frame type=\"kaito\"><p><rep-s /><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A"
                          "<pend /></p><p>い</p></frame>",
                          1, out),
              0);
    // In an answer frame half a line is 10.00pt. The placeholder's tag has to come out unchanged
    // directly ahead of the stepped paragraph.
    EXPECT_NE(out.find(placeholder + "<p space-before=\"10.00pt\" ><caret />い"), std::string::npos) << out;

    const auto indent = [](const std::string& marked, int direction, std::string& o) {
        CParagraphAttr a;
        a.context = lines();
        std::u16string result;
        const int r = StepLeftIndentText(a, to_wide(marked), direction, result);
        o = to_utf8(result);
        return r;
    };
    // Steps are 0.5em, and -2.00em is the lowest margin accepted: -1.75 would become -2.25 and is
    // refused, while -1.50 just reaches the limit.
    EXPECT_EQ(indent("<frame type=\"mondai\"><p margin-left=\"-1.75em\"><rep-s />あ</p></frame>", 2, out), -1);
    ASSERT_EQ(indent("<frame type=\"mondai\"><p margin-left=\"-1.50em\"><rep-s />あ</p></frame>", 2, out), 0);
    EXPECT_NE(out.find("margin-left=\"-2.00em\""), std::string::npos) << out;
    // Two paragraphs of different margins: both take the first one's + 0.5.
    ASSERT_EQ(indent("<frame type=\"mondai\"><p margin-left=\"1.00em\"><rep-s />あ</p><p margin-left=\"3.00em\">い<rep-e /></p>"
                     "</frame>",
                     1, out),
              0);
    // Both indents are written as 0.00em though neither paragraph had one, and the second margin
    // drops from 3.00 to 1.50. The order, indent2 before indent before margin-left, is the reverse
    // of the SetAttribute calls in ApplyToSelection.
    EXPECT_EQ(out,
              "<frame type=\"mondai\"><p indent2=\"0.00em\" indent=\"0.00em\" margin-left=\"1.50em\"><caret />あ</p>"
              "<p indent2=\"0.00em\" indent=\"0.00em\" margin-left=\"1.50em\">い</p></frame>");
}
