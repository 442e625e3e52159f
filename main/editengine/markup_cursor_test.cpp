/*
 * Runs short markup texts through a find, an edit and often a second find, then compares the text,
 * the out strings and the positions. Each test creates its own cursors, so nothing carries over
 * between tests. Within a test the order of calls matters, because the replace and remove calls
 * act on the element found last.
 */
#include "main/editengine/markup_cursor.h"

#include <gtest/gtest.h>

namespace {

CMarkupCursor cursor_on(std::u16string_view text) {
    CMarkupCursor c;
    c.text = text;
    c.Rewind();
    return c;
}

TEST(MarkupCursor, DeclarationSkippedOnlyInItsExactForm) {
    CMarkupCursor c;
    c.SetText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fctext/>");
    // The declaration is 38 units long, so the search resumes exactly on the opening bracket of
    // fctext.
    EXPECT_EQ(c.Resume(), 38);
    c.SetText("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><fctext/>");
    EXPECT_EQ(c.Resume(), 0);
}

TEST(MarkupCursor, FindsByNameSkippingLongerNames) {
    auto c = cursor_on(u"<pend /><para x=\"1\">a</para><p>b</p><p class=\"z\">cd</p>");
    std::u16string tag, content;
    ASSERT_EQ(c.FindElement("p", 0, tag, content), 1);
    EXPECT_EQ(tag, u"<p>");
    EXPECT_EQ(content, u"b");
    ASSERT_EQ(c.FindElement("p", 0, tag, content), 1);
    EXPECT_EQ(tag, u"<p class=\"z\">");
    EXPECT_EQ(content, u"cd");
    const int resume = c.Resume();
    EXPECT_EQ(c.FindElement("p", 0, tag, content), 0);
    EXPECT_EQ(tag, u"");
    EXPECT_EQ(c.Resume(), resume);

    // pend starts at 0 and para at 8; passing the two units of the pattern at 8 gives 10.
    auto d = cursor_on(u"<pend /><para>x</para>");
    EXPECT_EQ(d.FindElement("p", 0, tag, content), 0);
    EXPECT_EQ(d.Resume(), 10);  // behind the last near-match "<p" of "<para"
}

TEST(MarkupCursor, ContentReplacementKeepsPositions) {
    auto c = cursor_on(u"<p></p><q/>");
    std::u16string tag, content;
    ASSERT_EQ(c.FindElement("p", 0, tag, content), 1);
    EXPECT_EQ(c.ContentBegin(), -1);
    // There is no old content to overwrite, so the text goes in between the two tags; the next
    // replacement must then cover exactly those three units.
    c.ReplaceContent(u"abc");
    EXPECT_EQ(c.text, u"<p>abc</p><q/>");
    c.ReplaceContent(u"Z");
    EXPECT_EQ(c.text, u"<p>Z</p><q/>");
    EXPECT_EQ(c.Modified(), 1);
    ASSERT_EQ(c.FindElement("q", 1, tag, content), 1);
    EXPECT_EQ(tag, u"<q/>");

    auto d = cursor_on(u"<p a=\"1\">x</p>tail");
    ASSERT_EQ(d.FindElement("p", 0, tag, content), 1);
    d.ReplaceStartTag(u"<p a=\"1\" b=\"22\">");
    d.ReplaceContent(u"yy");
    EXPECT_EQ(d.text, u"<p a=\"1\" b=\"22\">yy</p>tail");
    EXPECT_EQ(d.text.substr(d.Resume()), u"tail");
}

// The first end tag behind the start tag closes the element, so the outer b ends at the inner
// one's end tag and the search resumes at "out".
TEST(MarkupCursor, NestingIsNotTracked) {
    auto c = cursor_on(u"<b><b>in</b>out</b>");
    std::u16string tag, content;
    ASSERT_EQ(c.FindElement("b", 0, tag, content), 1);
    EXPECT_EQ(content, u"<b>in");
    EXPECT_EQ(c.text.substr(c.Resume()), u"out</b>");
}

TEST(MarkupCursor, RemoveElementAndFontTags) {
    auto c = cursor_on(u"<kakomi><font size=\"1\" />x<enc><font a=\"1\" /></enc><font b=\"2\" />");
    std::u16string tag, content;
    int boxed = -1;
    ASSERT_EQ(c.FindFontTag(boxed, tag, content), 1);
    EXPECT_EQ(boxed, 1);
    ASSERT_EQ(c.FindFontTag(boxed, tag, content), 1);
    EXPECT_EQ(boxed, 1);
    // The third font stands behind the end tag of enc, which does not count as boxed.
    ASSERT_EQ(c.FindFontTag(boxed, tag, content), 1);
    EXPECT_EQ(boxed, 0);
    c.RemoveElement();
    EXPECT_EQ(c.text, u"<kakomi><font size=\"1\" />x<enc><font a=\"1\" /></enc>");
    EXPECT_EQ(c.Resume(), static_cast<int>(c.text.size()));
}

TEST(MarkupCursor, AnyElementJoinLineBreakAndPlainText) {
    auto c = cursor_on(u"<p x=\"1\">ab</p>\r\n<p>cd</p>");
    std::u16string tag, content;
    ASSERT_EQ(c.FindAnyElement(tag, content), 1);
    EXPECT_EQ(c.TagName(), u"p");
    c.JoinNextParagraph(tag, content);
    EXPECT_EQ(c.text, u"<p x=\"1\">abcd</p>");
    EXPECT_EQ(tag, u"<p x=\"1\">");
    // The out content is what the first paragraph held before the join, not the joined "abcd".
    EXPECT_EQ(content, u"ab");

    auto d = cursor_on(u"<a>x</a>\r\n<b/>");
    ASSERT_EQ(d.FindElement("a", 0, tag, content), 1);
    d.RemoveElement();
    EXPECT_EQ(d.Resume(), 0);
    CMarkupCursor f = cursor_on(u"x\r\n<b/>");
    ASSERT_EQ(f.FindElement("b", 1, tag, content), 1);
    // Removing b leaves the resume position at 3, directly behind the CR LF that the next call
    // takes away.
    f.RemoveElement();
    f.RemoveLineBreakBeforeResume();
    EXPECT_EQ(f.text, u"x");

    auto g = cursor_on(u"<p>ab<font x=\"1\" />c</p>");
    std::u16string plain;
    EXPECT_EQ(g.GetPlainText(plain), u"abc");
    auto h = cursor_on(u"text <unclosed");
    EXPECT_EQ(h.FindAnyElement(tag, content), 0);
}

}  // namespace
