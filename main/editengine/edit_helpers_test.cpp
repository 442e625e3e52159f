// The small helpers of the edit engine: tag attribute edits, formula object
// sizes, the visible length of a frame text, the range extenders, the style
// context and the entry frame's dumps and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/editengine/edit_entry.h"
#include "main/editengine/formula_sizes.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/editengine/tag_edit.h"
#include "main/editengine/typing.h"
#include "main/editengine/visible_text.h"
#include "platform/files/files_test_support.h"
#include "tests/support/edit_sheets.h"

namespace {

TEST(TagEdit, RemovesAndSetsOneAttribute) {
    std::u16string value, tag;
    // The blank that separated the removed attribute goes with it, so the remaining attributes
    // stay one blank apart.
    EXPECT_EQ(RemoveTagAttribute(value, tag, u"<mobj id=\"a\" float=\"left\" fw=\"1\" />", u"float"), 0);
    EXPECT_EQ(value, u"left");
    EXPECT_EQ(tag, u"<mobj id=\"a\" fw=\"1\" />");
    // With the attribute absent, the value is emptied and the tag becomes a copy of the input, so
    // nothing of the previous call stays in either.
    EXPECT_EQ(RemoveTagAttribute(value, tag, u"<mobj id=\"a\" />", u"float"), -1);
    EXPECT_EQ(value, u"");
    EXPECT_EQ(tag, u"<mobj id=\"a\" />");
    // Blanks around the equals sign keep the attribute from being found.
    EXPECT_EQ(RemoveTagAttribute(value, tag, u"<p a = \"1\">", u"a"), -1);
    // An attribute with an empty value counts as found: the value is empty as in the absent case,
    // and only the result, 0 against -1, tells them apart.
    EXPECT_EQ(RemoveTagAttribute(value, tag, u"<p a=\"\" b=\"2\">", u"a"), 0);
    EXPECT_EQ(tag, u"<p b=\"2\">");
    const struct {
        const char16_t* tag;
        const char16_t* expected;
        int result;
    } sets[] = {
        {u"<p a=\"1\" b=\"2\">", u"<p a=\"9\" b=\"2\">", 0},
        {u"<p a=\"\">", u"<p a=\"9\">", 0},
        {u"<table colsep=\"1\" >", u"<table colsep=\"1\" a=\"9\" >", -1},
        {u"<mobj id=\"x\" />", u"<mobj id=\"x\"  a=\"9\"/>", -1},
        {u"<mobj id=\"x\"/>", u"<mobj id=\"x\" a=\"9\"/>", -1},
        {u"<p", u"<p a=\"9\"", -1},
    };
    // The -1 here means that the attribute was not there and has been added, not that the call
    // failed: the tag is written in each case. Before "/>" the addition brings its own blank, so a
    // tag that already had one ends up with two, and an unclosed "<p" gets the attribute at its
    // end.
    for (const auto& c : sets) {
        EXPECT_EQ(SetTagAttribute(u"9", tag, c.tag, u"a"), c.result) << ucs2_to_utf8(c.tag);
        EXPECT_EQ(tag, c.expected);
    }
}

TEST(FormulaSizes, ObjectsOfTheTableGetTheirNewSizes) {
    formula_size_table table;
    // The entries are matched by object and part number, not by position: frm002 stands first
    // here, yet frm001 gets 10 by 20 from the second entry.
    table.entries = {{2000, 1000, 5, 90000001, 2}, {10, 20, 6, 90000001, 1}};
    table.new_size = 12.0f;
    std::string text = "<p><mobj id=\"90000001_frm001\" fw=\"1\" fh=\"2\" bef-size=\"\" cr-size=\"10.5\" />a"
                       "<mobj id=\"90000001_frm002\" fw=\"3\" fh=\"4\" />b<mobj id=\"90000001_frm003\" fw=\"5\" /></p>";
    // For frm001 the old cr-size 10.5 moves into bef-size before 12.0 takes its place. Object
    // frm002 has neither attribute and gets none added, only its fw and fh change; frm003 has no
    // entry and stays as it is.
    UpdateFormulaObjectSizes(text, table);
    EXPECT_EQ(text, "<p><mobj id=\"90000001_frm001\" fw=\"10\" fh=\"20\" bef-size=\"10.5\" cr-size=\"12.0\" />a"
                    "<mobj id=\"90000001_frm002\" fw=\"2000\" fh=\"1000\" />b<mobj id=\"90000001_frm003\" fw=\"5\" /></p>");
    std::string plain = "<p>x</p>";
    UpdateFormulaObjectSizes(plain, table);
    EXPECT_EQ(plain, "<p>x</p>");
    // The number is counted from zero, so frm003 gives 2; a single digit or letters give -1.
    EXPECT_EQ(ParsePartFileNumber(u"frm003.zqe"), 2);
    EXPECT_EQ(ParsePartFileNumber(u"frm3.zqe"), -1);
    EXPECT_EQ(ParsePartFileNumber(u"frmabc.zqe"), -1);
}

TEST(VisibleText, CountsWhatIsLeftOfTheMarkup) {
    const struct {
        const char16_t* text;
        int length;
    } cases[] = {
        {u"<frame type=\"s-qu-header\">\n<p text-align=\"left\"><font name=\"a\" size=\"1pt\" /></p></frame>\n", 1},
        {u"<frame a=\"1\"><p x=\"1\"><bold-s />字<bold-e /></p></frame>?", 1},
        {u"<p x=\"1\"><bold-s />字</p>", 1},
        {u"<p x=\"1\"><caret /><pend />字</p>", 1},
        // A tag that never ends: its removal stops, the rest counts.
        {u"<p x=\"1\">字<font name=\"a\"", 15},
        {u"<frame a=\"1\"", 12},
    };
    // The first text has two line breaks outside its tags and counts 1; the second has 字 and a
    // question mark there and also counts 1. In the unfinished font tag the 14 characters of the
    // tag are added to 字, which makes 15.
    for (const auto& c : cases)
        EXPECT_EQ(VisibleTextLength(c.text), c.length) << ucs2_to_utf8(c.text);
}

TEST(RangeExtenders, MarkersMoveWhereTheRangeCanBeCut) {
    std::string t = "<p a>x<rep-s />y</p><table b><rep-e /><tgroup c>t</tgroup></table><p d>z</p>";
    // The end marker stands inside the table and moves behind </table>. At the start marker the
    // paragraph is closed, so that the range begins between paragraphs.
    EXPECT_EQ(ExtendRepRangeOverTable(t, nullptr), 0);
    EXPECT_EQ(t, "<p a>x</p><rep-s />y</p><table b><tgroup c>t</tgroup></table><rep-e /><p d>z</p>");
    t = "<p a>x<rep-s />y</p><table b>t</table><p d>z<rep-e />w</p>";
    // The -1 comes with a changed text: the end lies in a plain paragraph, which is cut there by
    // repeating its start tag <p d> behind the marker.
    EXPECT_EQ(ExtendRepRangeOverTable(t, nullptr), -1);
    EXPECT_EQ(t, "<p a>x</p><rep-s />y</p><table b>t</table><p d>z<rep-e /><p d>w</p>");

    std::string k = "a<kakomi frame=\"thin\"><rep-e />b</kakomi>c";
    // The end marker directly behind the kakomi start tag moves over the whole element; with a
    // font tag between them, as in the next case, the answer is -1.
    EXPECT_EQ(ExtendRepRangeOverKakomi(k), 0);
    EXPECT_EQ(k, "a<kakomi frame=\"thin\">b</kakomi><rep-e />c");
    k = "a<kakomi frame=\"thin\"><font name=\"x\" /><rep-e />b</kakomi>";
    EXPECT_EQ(ExtendRepRangeOverKakomi(k), -1);

    std::string a = "<font size=\"9pt\" /><rep-e />*<font size=\"10pt\" /><tab />x";
    // The end marker passes the asterisk and the font tag behind it, and also a tab if that
    // follows at once. In the second text x stands before the tab, so the marker stops behind the
    // font tag.
    EXPECT_EQ(ExtendRepRangeOverAsterisk(a), 0);
    EXPECT_EQ(a, "<font size=\"9pt\" />*<font size=\"10pt\" /><tab /><rep-e />x");
    a = "<font size=\"9pt\" /><rep-e />*<font size=\"10pt\" />x<tab />";
    EXPECT_EQ(ExtendRepRangeOverAsterisk(a), 0);
    EXPECT_EQ(a, "<font size=\"9pt\" />*<font size=\"10pt\" /><rep-e />x<tab />");

    std::string j = "a<rep-s />b<jidori w>c<rep-e />d</jidori>e";
    // Here 1 reports a moved marker, unlike the table and kakomi extenders, whose 0 goes with a
    // move. The element begins inside the range, so the end is carried behind its </jidori>.
    EXPECT_EQ(ExtendRepRangeOverJidori(j), 1);
    EXPECT_EQ(j, "a<rep-s />b<jidori w>cd</jidori><rep-e />e");
    j = "<jidori w>a<rep-s />b</jidori>c<jidori w>d<rep-e /></jidori>";
    EXPECT_EQ(ExtendRepRangeOverJidori(j), 0);
    const std::string none = "a<rep-s />b<rep-e />";
    j = none;
    EXPECT_EQ(ExtendRepRangeOverJidori(j), 0);
    EXPECT_EQ(j, none);
}

TEST(RangeExtenders, ARangeTouchingAnEnclosingGlyphCoversTheCharacter) {
    const struct {
        const char* in;
        const char* out;
        int moved;
    } cases[] = {
        // The start before the glyph, the end inside the character.
        {"a<rep-s />○<enc>1<rep-e /></enc>b", "a<rep-s />○<enc>1</enc><rep-e />b", 1},
        // The end right behind the glyph.
        {"<rep-s />x■<rep-e /><enc>2</enc>y", "<rep-s />x■<enc>2</enc><rep-e />y", 1},
        // The start between glyph and character, no end.
        {"a□<rep-s /><enc>3</enc>", "a<rep-s />□<enc>3</enc>", 1},
        // Already whole, or not touching a glyph: unchanged.
        {"<rep-s />●<enc>4</enc><rep-e />", "<rep-s />●<enc>4</enc><rep-e />", 0},
        {"●<enc>4</enc>a<rep-s />b<rep-e />", "●<enc>4</enc>a<rep-s />b<rep-e />", 0},
        {"a<rep-s />b<rep-e />", "a<rep-s />b<rep-e />", 0},
    };
    // The glyph and the enc element behind it count as one character, so a marker between or
    // inside them moves to its outer edge. In the third case the start goes back over the whole
    // glyph, which is several bytes in UTF-8.
    for (const auto& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(NormalizeEncMarkerRange(t), c.moved) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
}

TEST(StyleContext, OpenRunsAndTheirCarrying) {
    EXPECT_EQ(CollectOpenStyleTagsUtf8("a<bold-s />b<bold-e />c<italic-s />d"), "<italic-s />");
    // The result does not follow the order of opening: bold was opened first but comes after
    // italic, with the font tag last.
    EXPECT_EQ(CollectOpenStyleTagsUtf8("<bold-s /><italic-s />x<font name=\"f\" size=\"9pt\" />y"),
              "<italic-s /><bold-s /><font name=\"f\" size=\"9pt\" />");
    // A frame start tag drops the runs opened before it, so bold does not reach into the new
    // frame.
    EXPECT_EQ(CollectOpenStyleTagsUtf8("<bold-s />x<frame a>y"), "");
    EXPECT_EQ(CollectOpenStyleTagsUtf8("<ul-s frame=\"dashed\" />x</table>y<ul-s frame=\"thin\" />"),
              "<ul-s frame=\"thin\" />");
    EXPECT_EQ(CollectOpenStyleTags(u"<bold-s />x"), u"<bold-s />");

    // A run open at the insertion point is closed before it and reopened.
    std::string before, tail = "x<bold-e />y";
    // Text put between the two parts is then outside the bold run, while x stays bold up to the
    // end marker it already had.
    CarryStyleRun("<bold-s />", before, tail, "<bold-s />", "<bold-e />");
    EXPECT_EQ(before, "<bold-e />");
    EXPECT_EQ(tail, "<bold-s />x<bold-e />y");
    fcmini_edit_ctx ctx;
    ctx.caret_font_name = "明朝";
    ctx.caret_font_size = 9.0f;
    std::string text = "a<caret />b";
    // An empty tag argument has the font built from the context, and the caret marker is taken out
    // of the text. No caret colour is set, so the tag has none.
    PrefixFontTag("", text, ctx);
    EXPECT_EQ(text, "<font name=\"明朝\" size=\"9.0pt\" />ab");
    text = "c";
    // A given tag wins over the context's font and has its missing colour filled in with black.
    PrefixFontTag("<font name=\"x\" size=\"1pt\" />", text, ctx);
    EXPECT_EQ(text, "<font name=\"x\" size=\"1pt\" color=\"0,0,0\" />c");

    // The seam lies between the two texts. The bold end in the second belongs to a start in the
    // first, so it is reported as closed; the italic run starts behind the seam and is still open
    // at the end.
    const style_seam_markers seam = style_seam("<p><bold-s />a", "b<bold-e />c<italic-s />d");
    EXPECT_EQ(seam.closed, "<bold-e />");
    EXPECT_EQ(seam.opened, "<italic-s />");
    // What remains are the runs open before the seam that the second text does not end: bold is
    // ended there, ul-s is not.
    EXPECT_EQ(seam_context("<p><bold-s /><ul-s />a", "b<bold-e />"), "<ul-s />");
}

// The run markers of worksheets of earlier versions, without the blank
// before "/>", in the engine's own form; other tags, and markers of that
// form already, stay as they are.
TEST(StyleContext, RunMarkersOfEarlierVersionsInTheEnginesForm) {
    const struct {
        const char* text;
        const char* normalised;
        int rewritten;
    } cases[] = {
        {"<font/><ul-s/>答・解説<ul-e/>", "<font/><ul-s />答・解説<ul-e />", 2},
        {"<font name=\"x\"/><ul-s frame=\"thin\"/>答<ul-e/>", "<font name=\"x\"/><ul-s frame=\"thin\" />答<ul-e />", 2},
        {"<bold-s/>a<bold-e/><italic-s/>b<italic-e/>", "<bold-s />a<bold-e /><italic-s />b<italic-e />", 4},
        {"x<superscript-s/>2<superscript-e/><subscript-s/>n<subscript-e/>",
         "x<superscript-s />2<superscript-e /><subscript-s />n<subscript-e />", 4},
        {"<bold-s />a<bold-e /><ul-s frame=\"thin\" />b<ul-e />", "<bold-s />a<bold-e /><ul-s frame=\"thin\" />b<ul-e />", 0},
        {"<ul-sx/><bolder-s/><tab/><p/>", "<ul-sx/><bolder-s/><tab/><p/>", 0},
        {"a < b <ul-e/", "a < b <ul-e/", 0},
    };
    // The blank goes in behind the attributes where there are some, and the count is of markers
    // changed. Names that merely begin like a marker, such as ul-sx, and a marker without its
    // closing bracket are left alone.
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(NormaliseStyleMarkers(text), c.rewritten) << c.text;
        EXPECT_EQ(text, c.normalised);
    }
    // Only within the part asked for.
    std::string text = "<ul-e/>|<ul-e/>|<ul-e/>";
    // The first marker starts at byte 0, before the part, and the third at byte 16, so only the
    // one in bytes 8 to 14 is rewritten.
    EXPECT_EQ(NormaliseStyleMarkers(text, 1, 16), 1);
    EXPECT_EQ(text, "<ul-e/>|<ul-e />|<ul-e/>");
}

TEST(StyleContext, FontTagOfAComposedCharacter) {
    edit_sheet s;
    std::string tag;
    ASSERT_EQ(BuildFontTagOfSegment(s.w.ctx, s.at({u"計"}), tag), 1);
    EXPECT_EQ(tag, "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />");
    tag.clear();
    // The search gives the segment of the first character of the text, so one further is what
    // follows お. A segment without a font of its own gives 0 and leaves the tag untouched, which
    // is why it is cleared first.
    EXPECT_EQ(BuildFontTagOfSegment(s.w.ctx, s.at({u"お"}) + 1, tag), 0) << "a paragraph mark";
    EXPECT_EQ(BuildFontTagOfSegment(s.w.ctx, 0, tag), 0);
    EXPECT_TRUE(tag.empty());
    // Called for its effect on the sheet: it places the caret that the next call looks up in the
    // composition context.
    caret_after(s, s.at({u"次"}));
    ASSERT_EQ(GetCaretFontTag(s.w.ctx, tag), 1);
    EXPECT_EQ(tag, "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />");
    std::string name;
    int japanese = 0;
    EXPECT_EQ(GetSegmentFontName(s.at({u"【1"}) + 1, s.w.ctx, name, japanese), 1);
    EXPECT_EQ(name, "Kelda Roman");
    EXPECT_EQ(japanese, 0);
}

TEST(EditEntry, DumpsOnlyWithTheDebugFlag) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varno_edit_dumps";
    // The dumps are opened with fopen, which makes no folders, so the folder must exist first.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(edit_dump_paths(folder, 0).mid.empty());
    const edit_dumps dumps = edit_dump_paths(folder, 1);
    EXPECT_EQ(dumps.mid.filename(), "mid.xml");
    EXPECT_EQ(dumps.fin.filename(), "fin.xml");
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"次の"}));
    typing_format_of_sample(ctx);
    ctx.text = "あ";
    std::string out, msg;
    ASSERT_EQ(fcmini_update_text(dumps.mid, s.w.internal, out, ctx, dumps.fin, msg, s.env()), 0) << msg;
    // The middle dump shows the marking: the start marker stands right behind 次, where the caret
    // was put.
    EXPECT_NE(file_bytes(dumps.mid).find("次<rep-s />の"), std::string::npos);
    EXPECT_EQ(file_bytes(dumps.fin), out);
    // An unwritable dump fails the edit before the body runs; the caller
    // keeps its document.
    const std::filesystem::path bad = folder / "missing" / "mid.xml";
    // A recognisable text in the output shows that a failed edit does not even clear it.
    std::string kept = "document";
    ASSERT_EQ(fcmini_update_text(bad, s.w.internal, kept, ctx, {}, msg, s.env()), 1);
    EXPECT_EQ(msg, "Can't open \"" + bad.string() + "\" as output");
    EXPECT_EQ(kept, "document");
    // A damaged internal form fails with the marking's text.
    std::string damaged = s.w.internal;
    // Two bytes fewer make a length in the internal form disagree, so the marking fails and its
    // own message reaches the caller.
    damaged.erase(damaged.find("00001"), 2);
    ASSERT_EQ(fcmini_update_text({}, damaged, kept, ctx, {}, msg, s.env()), 1);
    EXPECT_EQ(msg, "Incorrect length of #PCDATA string(mark_and_restore)");
    EXPECT_EQ(kept, "document");
    std::filesystem::remove_all(folder);
}

TEST(EditEntry, LongMessagesAreCutAtACharacter) {
    // The first あ fills bytes 508 to 510 and the second starts at byte 511, so the cut falls
    // exactly between them and the full 511 bytes are kept.
    std::string msg(508, 'a');
    msg += "ああ";
    fit_edit_message(msg);
    EXPECT_EQ(msg.size(), 511u);
    EXPECT_TRUE(msg.ends_with("あ"));
}

}  // namespace
