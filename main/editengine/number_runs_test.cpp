/*
 * Pins the exact markup that the run functions write, comparing whole strings so that a moved
 * space, tab or "*" shows up. Default run_flags stand for live numbers, and {1, 0} for numbers
 * that are plain text, where a run must stay untouched. The cases go from wrapping a bare mark
 * through the tab and the asterisk to replacing, inserting and converting inside paragraphs.
 */
#include "main/editengine/number_runs.h"

#include <gtest/gtest.h>

#include "main/editengine/markup_cursor.h"

namespace {

const std::string kStartT = "<number-s type=\"major\" aster=\"true\" />";
const std::string kStartF = "<number-s type=\"major\" aster=\"false\" />";

// Takes number by value, so each expectation can pass a literal and compare the edited copy.
std::string wrapped(int mode, std::string_view asterisk, std::string number) {
    WrapNumberRun(mode, asterisk, number);
    return number;
}

TEST(NumberRuns, WrapNumberRun) {
    EXPECT_EQ(wrapped(0, "*", "(1)"), kStartT + "(1)*<number-e />");
    // A "*" already present must not be doubled.
    EXPECT_EQ(wrapped(0, "*", "(1)*"), kStartT + "(1)*<number-e />");
    EXPECT_EQ(wrapped(0, "", "(1)*"), kStartF + "(1)<number-e />");
    // Without asterisk an existing run loses its "*" but keeps aster="true".
    EXPECT_EQ(wrapped(0, "", kStartT + "(1)*<number-e />"), kStartT + "(1)<number-e />");
    EXPECT_EQ(wrapped(0, "*", kStartF + "(1)<number-e />"), kStartT + "(1)*<number-e />");
    // Mode 1 ignores the asterisk text and keeps the "*" of the stripped run.
    EXPECT_EQ(wrapped(1, "*", kStartT + "(1)*<number-e />"), "(1)*");
    EXPECT_EQ(wrapped(1, "", "(1)"), "(1)");
    EXPECT_EQ(wrapped(0, "*", ""), "");
}

TEST(NumberRuns, AddNumberTab) {
    const std::u16string font = u"ＭＳ 明朝";
    std::string n = kStartT + "(1)*<number-e />";
    AddNumberTab({}, 10.5f, font, n, 2);
    const std::string reset = "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />";
    // The reset and the tab go between the "*" and the end marker, and "major" becomes "minor" in
    // the same call.
    EXPECT_EQ(n, "<number-s type=\"minor\" aster=\"true\" />(1)*" + reset + "<tab /><number-e />");
    std::string again = n;
    // The tab is found the second time, and no "major" is left to change, so the text stays the
    // same.
    AddNumberTab({}, 10.5f, font, again, 2);
    EXPECT_EQ(again, n);
    std::string large = kStartF + "1<number-e />";
    // Mode 1 leaves a live run alone; the call with {1, 0} below has the right mode but numbers
    // that are not live.
    AddNumberTab({}, 10.5f, font, large, 1);
    EXPECT_EQ(large, kStartF + "1<number-e />");
    AddNumberTab({1, 0}, 10.5f, font, large, 2);
    EXPECT_EQ(large, kStartF + "1<number-e />");
}

TEST(NumberRuns, PutAsteriskIntoRun) {
    std::u16string run =
        u"<number-s type=\"minor\" aster=\"false\" />(1)<font size=\"1\" /><tab /><number-e />";
    PutAsteriskIntoRun({}, 1, run);
    // The "*" stands before the font tag, not between it and the tab.
    EXPECT_EQ(run, u"<number-s type=\"minor\" aster=\"true\" />(1)*<font size=\"1\" /><tab /><number-e />");
    std::u16string boxed =
        u"<number-s type=\"major\" aster=\"false\" /><kakomi frame=\"double\">1</kakomi> <number-e />";
    PutAsteriskIntoRun({}, 1, boxed);
    // The run has no tab, so the "*" first lands behind the space and is then swapped with it.
    EXPECT_EQ(boxed,
              u"<number-s type=\"major\" aster=\"true\" /><kakomi frame=\"double\">1</kakomi>* <number-e />");
    std::u16string untouched = u"<number-s type=\"major\" aster=\"false\" />1<number-e />";
    // Two separate reasons to do nothing: numbers that are plain text, and an asterisk that is not
    // wanted.
    PutAsteriskIntoRun({1, 0}, 1, untouched);
    PutAsteriskIntoRun({}, 0, untouched);
    EXPECT_EQ(untouched, u"<number-s type=\"major\" aster=\"false\" />1<number-e />");
}

TEST(NumberRuns, ReplaceAndInsertIntoAnswers) {
    std::u16string p = u"<p>a<number-s type=\"major\" aster=\"true\" />1*<number-e />b</p>";
    // fresh arrives with aster "false"; the argument 1 turns it to "true" and adds the "*" before
    // it replaces the old run between "a" and "b".
    ReplaceNumberRun({}, 1, p, u"<number-s type=\"major\" aster=\"false\" />2<number-e />");
    EXPECT_EQ(p, u"<p>a<number-s type=\"major\" aster=\"true\" />2*<number-e />b</p>");

    const std::u16string run = u"<number-s type=\"major\" aster=\"false\" />3<number-e />";
    std::u16string answer = u"<p indent=\"1\">x</p>";
    EXPECT_EQ(InsertNumberRunIntoAnswer({}, answer, u"<frame type=\"kotae\">", run, u"kotae"), 1);
    EXPECT_EQ(answer, u"<p indent=\"1\">" + run + u"x</p>");
    std::u16string question = u"<p indent=\"1\">x</p>";
    // The first two calls are refused for their frame type. The third has an accepted type and
    // fails only through the flags.
    EXPECT_EQ(InsertNumberRunIntoAnswer({}, question, u"<frame type=\"mondai\">", run, u"mondai"), 0);
    EXPECT_EQ(InsertNumberRunIntoAnswer({}, question, u"<frame type=\"text\">", run, u"text"), 0);
    EXPECT_EQ(InsertNumberRunIntoAnswer({1, 0}, question, u"<frame type=\"kaito\">", run, u"kaito"), 0);
    EXPECT_EQ(question, u"<p indent=\"1\">x</p>");
}

TEST(NumberRuns, ConvertPlainNumberToRun) {
    const std::u16string fb = u"<font size=\"10.5pt\" name=\"J\" color=\"0,0,0\" />";
    const std::u16string fd = u"<font size=\"10.5pt\" name=\"L\" color=\"0,0,0\" />";
    // The mark ends before the next tag behind its last font element.
    const std::u16string typed = fb + u"（" + fd + u"3" + fb + u"）*<tab />問題文";
    CMarkupCursor c;
    c.text = u"<p>" + typed + u"</p>";
    c.Rewind();
    std::u16string tag, content;
    ASSERT_EQ(c.FindElement("p", 0, tag, content), 1);
    // The typed asterisk carries over into the fresh run.
    const std::u16string fresh = u"<number-s type=\"major\" aster=\"false\" />(1)<number-e />";
    EXPECT_EQ(ConvertPlainNumberToRun({}, c, content, fresh, ""), 1);
    // fresh has no tab of its own, so the typed one stays in front of the text.
    EXPECT_EQ(c.text, u"<p><number-s type=\"major\" aster=\"true\" />(1)*<number-e /><tab />問題文</p>");

    // Directly followed by a source paragraph: the paragraphs are joined and
    // the break comes again behind the fresh run.
    const std::u16string brk(kSourceParagraphBreak);
    CMarkupCursor j;
    // The break starts with the paragraph's end tag, so the found content is the bare mark and
    // nothing is left behind it.
    j.text = u"<p>" + fb + u"（" + fd + u"3" + fb + u"）" + brk + u"本文</p>";
    j.Rewind();
    ASSERT_EQ(j.FindElement("p", 0, tag, content), 1);
    EXPECT_EQ(
        ConvertPlainNumberToRun({}, j, content, u"<number-s type=\"major\" aster=\"false\" />1<number-e />",
                                "<source-s />x<source-e />"),
        1);
    // Joining takes the old break away and the non-empty source text puts one back, so it appears
    // once. The source text itself is not inserted.
    EXPECT_EQ(j.text, u"<p><number-s type=\"major\" aster=\"false\" />1<number-e />" + brk + u"本文</p>");

    CMarkupCursor none;
    none.text = u"<p>text</p>";
    none.Rewind();
    ASSERT_EQ(none.FindElement("p", 0, tag, content), 1);
    // Text without a mark also returns 1; the unchanged text is what shows that nothing was
    // converted.
    EXPECT_EQ(ConvertPlainNumberToRun({}, none, content, fresh, ""), 1);
    EXPECT_EQ(none.text, u"<p>text</p>");
}

}  // namespace
