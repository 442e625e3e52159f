/*
 * Runs the converters on small documents and compares the whole resulting text, so that an
 * unwanted change outside a run fails as surely as a missing one inside it. The cases cover number
 * and source runs, a run without an end marker, the attribute swap alone, and the freezing of tags
 * around live runs.
 */
#include "main/editengine/runs_to_text.h"

#include <gtest/gtest.h>

namespace {

// The walk edits only paragraphs inside a frame element, so test content needs this wrapping to be
// reached at all.
std::string frame(std::string_view content) {
    return "<frame type=\"mondai\" mondai-id=\"10000001\">" + std::string(content) + "</frame>\r\n";
}

// The same reset tag before and after the rewrite; only the order of name and size differs.
const std::string kReset = "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />";
const std::string kResetNameFirst = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />";

TEST(RunsToText, NumbersBecomeText) {
    const std::string number =
        "<number-s type=\"major\" aster=\"true\" />*（1）" + kReset + "<number-e />";
    // The second frame holds a number end marker without a start, which must survive.
    std::string doc = "<fctext>\r\n" + frame("<p>" + number + "本文" + kReset + "</p><p>続き</p>") +
                      frame("<p><source-s />出典<source-e />問" + std::string("<number-e />") + "</p>") +
                      "</fctext>\r\n";
    ASSERT_EQ(RewriteNumberOrSourceRuns(doc, 1), 1);
    // The number's characters and its asterisk stay; inside the run the
    // reset tag puts the name first, outside it stays as it was.
    EXPECT_EQ(doc, "<fctext>\r\n" + frame("<p>*（1）" + kResetNameFirst + "本文" + kReset + "</p><p>続き</p>") +
                       frame("<p><source-s />出典<source-e />問<number-e /></p>") + "</fctext>\r\n");

    // Source runs with mode 0; number runs stay.
    std::string sources = "<fctext>" + frame("<p>" + number + "<source-s />出典<source-e />問</p>") + "</fctext>";
    // The number's reset tag lies outside the source run, so it keeps its size first.
    RewriteNumberOrSourceRuns(sources, 0);
    EXPECT_EQ(sources, "<fctext>" + frame("<p>" + number + "出典問</p>") + "</fctext>");
}

TEST(RunsToText, RunWithoutEndTakesTheRestOfTheParagraph) {
    std::string doc = frame("<p>a<number-s type=\"major\" aster=\"false\" />（2）" + kReset + "</p>");
    // Without an end marker the run reaches to the end of the paragraph, so the reset tag there is
    // rewritten as well.
    RewriteNumberOrSourceRuns(doc, 1);
    EXPECT_EQ(doc, frame("<p>a（2）" + kResetNameFirst + "</p>"));
    // Text outside frames and paragraphs is not touched.
    std::string outside = "<p><number-s type=\"major\" /><number-e /></p>";
    // Complete markers in a paragraph, but with no frame around it, so the walk never reaches
    // them.
    RewriteNumberOrSourceRuns(outside, 1);
    EXPECT_EQ(outside, "<p><number-s type=\"major\" /><number-e /></p>");
}

TEST(RunsToText, SwapNameAndSize) {
    const struct {
        std::u16string_view in, out;
        int swapped;
    } cases[] = {
        {u"<font size=\"12pt\" name=\"X\" />", u"<font name=\"X\" size=\"12pt\" />", 1},
        {u"<font name=\"X\" size=\"12pt\" />", u"<font name=\"X\" size=\"12pt\" />", 0},
        {u"<font size=\"12pt\" />", u"<font size=\"12pt\" />", 0},
        {u"<font size=\"12pt\" name=\"X\"/>", u"<font size=\"12pt\" name=\"X\"/>", 0},
    };
    for (const auto& c : cases) {
        std::u16string tag(c.in);
        // The last case has both attributes in swapping order and still gives 0, because no blank
        // follows the name's closing quote.
        EXPECT_EQ(SwapFontNameAndSize(tag), c.swapped);
        // Compared for the refused cases too, since a 0 must leave the tag unchanged.
        EXPECT_EQ(tag, c.out);
    }
}

TEST(RunsToText, FreezeOutsideLiveRuns) {
    const std::string inside = "<font size=\"9pt\" name=\"A\" />";
    const std::string outside = "<font size=\"11pt\" name=\"B\" />";
    const std::string black = "<font color=\"0,0,0\" size=\"11pt\" name=\"C\" />";
    const std::string doc = frame("<p><source-s />" + inside + "出典<source-e />" + outside + black + "問</p>");
    // While numbers and sources are live nothing changes.
    std::string live = doc;
    FreezeFontTagsOutsideRuns(live, run_flags{});
    EXPECT_EQ(live, doc);
    // Numbers are text, sources live: the source run keeps its tags.
    std::string frozen = doc;
    FreezeFontTagsOutsideRuns(frozen, run_flags{1, 0});
    // Three tags show three outcomes: the one inside the live source run stays, the one right
    // behind the run is swapped, and the one that begins with the black colour stays although its
    // size comes before its name.
    EXPECT_EQ(frozen, frame("<p><source-s />" + inside + "出典<source-e /><font name=\"B\" size=\"11pt\" />" +
                            black + "問</p>"));
}

}  // namespace
