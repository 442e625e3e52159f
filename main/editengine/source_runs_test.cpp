/*
 * Checks the source run from both ends: how a plain text is split into font stretches, with the
 * default fonts and the cases that stay plain, and how a finished run is inserted, kept, replaced
 * and removed in a paragraph. The steps of the update test build on each other through the same
 * paragraph string, so their order matters.
 */
#include "main/editengine/source_runs.h"

#include <gtest/gtest.h>

#include "main/document/records/print_style.h"

namespace {

varno_style source_style() {
    varno_style s;
    s.source_jfont = u"ＭＳ 明朝";
    // Differs from the built-in half-width font, so the test can tell the style's font from the
    // default.
    s.source_lfont = u"Century";
    s.source_size = 9;
    return s;
}

TEST(SourceRuns, FontStretchesByWidthClass) {
    const varno_style style = source_style();
    std::string out;
    EXPECT_EQ(BuildSourceRun({}, out, "東京書籍ひ12<font name=\"x\" />", style), 1);
    const std::string j = "<font size=\"9.0pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />";
    const std::string l = "<font size=\"9.0pt\" name=\"Century\" color=\"0,0,0\" />";
    // A kanji followed by a hiragana character starts a new tag too.
    EXPECT_EQ(out, "<source-s />" + j + "東京書籍" + j + "ひ" + l + "12<source-e />");
}

TEST(SourceRuns, DefaultsAndRefusals) {
    varno_style style;
    std::string out;
    EXPECT_EQ(BuildSourceRun({}, out, "p", style), 1);
    EXPECT_EQ(out, "<source-s /><font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />p<source-e />");
    EXPECT_EQ(BuildSourceRun({}, out, "<source-s />a<source-e />", style), 1);
    EXPECT_EQ(out, "<source-s />a<source-e />");
    // With the second flag set sources are plain text: the result is 0, yet out still receives the
    // text.
    EXPECT_EQ(BuildSourceRun({0, 1}, out, "abc", style), 0);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(BuildSourceRun({}, out, "", style), 0);
}

TEST(SourceRuns, UpdateSourceRun) {
    const std::u16string brk(kSourceParagraphBreak);
    const std::u16string num = u"<number-s type=\"major\" aster=\"false\" />1<number-e />";
    std::u16string p = u"<p>" + num + u"問</p>";
    EXPECT_EQ(UpdateSourceRun({}, p, "<source-s />A<source-e />"), 1);
    const std::u16string with_a = u"<p>" + num + u"<source-s />A<source-e />" + brk + u"問</p>";
    EXPECT_EQ(p, with_a);
    EXPECT_EQ(UpdateSourceRun({}, p, "<source-s />A<source-e />"), 1);
    EXPECT_EQ(p, with_a);
    EXPECT_EQ(UpdateSourceRun({}, p, "<source-s />B<source-e />"), 1);
    EXPECT_EQ(p, u"<p>" + num + u"<source-s />B<source-e />" + brk + u"問</p>");
    // An empty run takes the old one out together with its paragraph break, and the repeated call
    // below still returns 1 with nothing left to remove.
    EXPECT_EQ(UpdateSourceRun({}, p, ""), 1);
    EXPECT_EQ(p, u"<p>" + num + u"問</p>");
    EXPECT_EQ(UpdateSourceRun({}, p, ""), 1);
    EXPECT_EQ(p, u"<p>" + num + u"問</p>");

    // Numbers as text: the run goes behind the paragraph's start tag.
    std::u16string plain = u"<p indent=\"1\">1 問</p>";
    EXPECT_EQ(UpdateSourceRun({1, 0}, plain, "<source-s />A<source-e />"), 1);
    EXPECT_EQ(plain, u"<p indent=\"1\"><source-s />A<source-e />" + brk + u"1 問</p>");
    // The default flags look for a number run, and this paragraph has none, so there is no place
    // and the text stays as it was.
    std::u16string nowhere = u"<p>1 問</p>";
    EXPECT_EQ(UpdateSourceRun({}, nowhere, "<source-s />A<source-e />"), 0);
    EXPECT_EQ(nowhere, u"<p>1 問</p>");

    // The break stands behind the x and not behind the run, which still counts as present.
    std::u16string twice = u"<source-s />A<source-e />x" + brk;
    EnsureSourceParagraphBreak(twice);
    EXPECT_EQ(twice, u"<source-s />A<source-e />x" + brk);
}

}  // namespace
