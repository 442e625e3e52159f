/*
 * Runs the marking path on a sample sheet and compares pieces of the marked text, then checks the
 * string and selection helpers on short literals. The sheet tests pick a place or range, and
 * marked() restores the internal form with markers and runs the normalising passes over it. The
 * sheet carries the page selection as well as the text, so a selection has to be set before
 * marking or before a selection helper is asked. The helper tests on literals need no sheet.
 */
#include "main/editengine/marker_normalise.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "tests/support/edit_sheets.h"

namespace {

// The sheet's own context is passed as the segments, so the passes see the page selection last set
// on it. A failed restore is reported without ending the test, and the text built so far is
// returned.
std::string marked(edit_sheet& s, const fcmini_edit_ctx& ctx) {
    std::string out, msg;
    EXPECT_EQ(mark_and_restore(&ctx, &s.w.ctx, s.w.internal, out, msg), 0) << msg;
    return out;
}

// A selection from the first character of one named place (side 1) to the
// last of another (side 2), or between any two segments and sides.
struct selection_case {
    const char* name;
    sheet_place from;
    // Side 1 puts the marker in front of the character, side 2 behind it.
    int from_side;
    sheet_place to;
    int to_side;
    // A fragment that has to occur somewhere in the marked document, not the whole text.
    const char* expected;
};

TEST(MarkerNormalisation, RangesAreWidenedOverUnitsTheyWouldSplit) {
    edit_sheet s;
    // In the first case え is the second character of the run うえ, so the start marker moves back
    // over う to the run's tag. Within one run the markers stay put, while a range within a source
    // run shrinks to an empty pair in front of it.
    const selection_case cases[] = {
        {"from inside a jidori run", {u"え"}, 1, {u"お"}, 2,
         "あい<rep-s /><jidori width=\"4em\">うえ</jidori>お<rep-e />"},
        {"within one jidori run", {u"う"}, 1, {u"え"}, 2, "<jidori width=\"4em\"><rep-s />うえ<rep-e /></jidori>"},
        {"reversed", {u"お"}, 2, {u"あい"}, 1, "<rep-s />あい<jidori width=\"4em\">うえ</jidori>お<rep-e />"},
        {"from an enclosed character", {u"○"}, 1, {u"た"}, 2,
         "そ<rep-s /><font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />○<enc>1</enc>た<rep-e />"},
        {"into an enclosed character", {u"そ"}, 1, {u"○"}, 2, "<rep-s />そ<font name=\"ＭＳ 明朝\" size=\"10.5pt\" "
                                                              "color=\"0,0,0\" />○<enc>1</enc><rep-e />たち"},
        {"to a table", {u"た"}, 1, {u"", 0, FSEG_TABLE}, 2, "</tgroup></table><rep-e /><p id=\"14-0\">"},
        {"from inside a number run", {u"1】"}, 1, {u"次"}, 2, "<rep-s /><number-s type=\"major\""},
        {"from inside a source run", {u"教"}, 1, {u"次"}, 2, "<source-e /><rep-s /><pend /></p>"},
        {"within a source run", {u"教"}, 1, {u"書"}, 2, "<rep-s /><rep-e /><source-s />"},
    };
    for (const selection_case& c : cases) {
        // Both results matter: the returned context places the markers, and the selection left on
        // the sheet is what the jidori and table passes consult.
        const fcmini_edit_ctx ctx = select_segments(s, s.at(c.from), c.from_side, s.at(c.to), c.to_side);
        const std::string doc = marked(s, ctx);
        EXPECT_NE(doc.find(c.expected), std::string::npos) << c.name << "\n" << doc;
        // The search above would still succeed if a move left the old marker behind, so each
        // marker is counted too.
        EXPECT_EQ(CountSubstring(doc, kMarkRepS), 1) << c.name;
        EXPECT_EQ(CountSubstring(doc, kMarkRepE), 1) << c.name;
    }
    // A caret inside a source run moves in front of it.
    fcmini_edit_ctx caret = caret_after(s, s.at({u"教"}));
    EXPECT_NE(marked(s, caret).find("<rep-s /><source-s />"), std::string::npos);
}

TEST(MarkerNormalisation, TouchedFramesAreFlaggedOnce) {
    edit_sheet s;
    // A range from the first problem into the second flags both frames.
    fcmini_edit_ctx range = select_places(s, {u"最後"}, {u"二番"});
    std::string doc = marked(s, range);
    EXPECT_EQ(CountSubstring(doc, "edit-flg=\"1\""), 2) << doc;
    EXPECT_NE(doc.find("type=\"mondai\" show=\"1\" edit-flg=\"1\" >"), std::string::npos);
    // Marking it again does not add the attribute a second time.
    flag_edited_frames(doc);
    // Counted by name without a value, so a second attribute would show whatever it holds.
    EXPECT_EQ(CountSubstring(doc, "edit-flg"), 2);
    // An insertion point flags nothing.
    range.end_frame = -1;
    // Without an end frame no end marker is written, so there is no marker pair to span frames.
    EXPECT_EQ(CountSubstring(marked(s, range), "edit-flg"), 0);
}

TEST(MarkerNormalisation, ChangedFrameFlagIsSetOnce) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<frame type=\"a\" space-before=\"0pt\"><p>x", "<frame type=\"a\" update-flg=\"1\" space-before=\"0pt\"><p>x"},
        {"<frame update-flg=\"0\" space-before=\"0pt\"><p>x", "<frame update-flg=\"1\" space-before=\"0pt\"><p>x"},
        {"<frame update-flg=\"1\" space-before=\"0pt\">", "<frame update-flg=\"1\" space-before=\"0pt\">"},
        {"<frame type=\"a\"><p>x", "<frame type=\"a\"><p>x"},
        {"<frame space-before=\"1pt\"></frame><frame space-before=\"2pt\">",
         "<frame space-before=\"1pt\"></frame><frame update-flg=\"1\" space-before=\"2pt\">"},
    };
    for (const auto& c : cases) {
        std::string out;
        MarkLastFrameUpdated(c.text, out);
        EXPECT_EQ(out, c.expected);
        // Source and destination are the same string here, so the input must be read before the
        // result overwrites it.
        MarkLastFrameUpdated(out, out);
        EXPECT_EQ(out, c.expected) << "a second time";
    }
    // The first tag has the attribute behind space-before, and it is left there rather than added
    // again in front.
    std::string both = "<frame space-before=\"1pt\" update-flg=\"1\"><frame space-before=\"2pt\">";
    flag_frames_updated(both);
    EXPECT_EQ(both, "<frame space-before=\"1pt\" update-flg=\"1\"><frame update-flg=\"1\" space-before=\"2pt\">");
}

TEST(MarkerNormalisation, SharedHelpers) {
    std::size_t s = 0, e = 0;
    // The result adds 1 for the start marker and 2 for the end marker.
    EXPECT_EQ(find_marker_pair("a<rep-e />b", kMarkRepS, kMarkRepE, s, e), 2);
    EXPECT_EQ(e, 1u);
    EXPECT_EQ(find_marker_pair("<rep-s />", kMarkRepS, kMarkRepE, s, e), 1);
    // Matches may overlap: "aa" starts at 0, 1 and 2.
    EXPECT_EQ(CountSubstring(std::string_view("aaaa"), "aa"), 3);
    EXPECT_EQ(CountSubstring(std::u16string_view(u"abab"), u"ab"), 2);
    // "bc" stands at 1 and 4; the one at the given position itself does not count.
    EXPECT_EQ(ReverseFindBefore(std::string_view("abcabc"), 4, "bc"), 1);
    EXPECT_EQ(ReverseFindBefore(std::string_view("abcabc"), 0, "bc"), -1);
    EXPECT_EQ(is_marker_inside("<table x>a<rep-s />b</table>", "<table ", "</table>", kMarkRepS), 1);
    // The table closes before the marker, so the last table start does not enclose it.
    EXPECT_EQ(is_marker_inside("<table x>a</table><rep-s />", "<table ", "</table>", kMarkRepS), 0);
    std::string out;
    EXPECT_EQ(remove_seq_attribute(out, "<frame type=\"s-qu-header\" seq=\"2\" show=\"1\">"), 0);
    EXPECT_EQ(out, "<frame type=\"s-qu-header\" show=\"1\">");
    EXPECT_EQ(remove_seq_attribute(out, "<frame>"), -1);
    // The formula position markers of the caret's paragraph, before and
    // behind the caret.
    DropCposMarkersNearCaret(out, "<frame ><p>a<cpos moji=\"1\" />b<pend /><cpos moji=\"2\" />", 1);
    EXPECT_EQ(out, "<frame ><p>ab");
    DropCposMarkersNearCaret(out, "<cpos moji=\"3\" />c</p><p>d<cpos moji=\"4\" /></frame>x", 0);
    // The caret's paragraph ends at the first closing tag, so marker 3 goes and marker 4 in the
    // next paragraph stays.
    EXPECT_EQ(out, "c</p><p>d<cpos moji=\"4\" /></frame>x");
}

TEST(MarkerNormalisation, PageSelectionOrderAndTableEnd) {
    edit_sheet s;
    int first = 0, last = 0;
    select_segments(s, 120, 2, 100, 1);
    ASSERT_EQ(selection_segment_range(s.w.ctx, first, last), 1);
    EXPECT_EQ(first, 100);
    // The anchor is behind segment 120, which gives 120 + 1; the caret in front of 100 stays 100
    // and comes first.
    EXPECT_EQ(last, 121);
    s.w.ctx.anchor_rec.side = 0;
    EXPECT_EQ(selection_segment_range(s.w.ctx, first, last), 0);
    EXPECT_EQ(first, -1);
    // A selection that ends behind the table box before any content.
    const int table = s.at({u"", 0, FSEG_TABLE});
    // The end lies in front of the segment after the table box, so going back meets the box first.
    select_segments(s, s.at({u"た"}), 1, table + 1, 1);
    EXPECT_EQ(selection_ends_in_table(s.w.ctx), 1);
    // Here the end is behind a character, so content is met before a table box.
    select_segments(s, s.at({u"た"}), 1, s.at({u"表"}), 2);
    EXPECT_EQ(selection_ends_in_table(s.w.ctx), 0);
}

}  // namespace
