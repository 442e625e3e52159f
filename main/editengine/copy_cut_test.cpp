/*
 * Runs the copy, cut and paste entries on sample worksheets and checks the fragment of markup they
 * leave in the edit context. Most tests select a range by its text, call the entry, then look for
 * tags that must or must not be in copied_fragment. One test feeds hand-written marked text
 * straight to the copy body, one takes a cut fragment through a paste, and the last checks two
 * string helpers against small tables.
 */
#include "main/editengine/copy_cut.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/editengine/paste.h"
#include "tests/support/edit_sheets.h"

namespace {

// Sets the caret font before the call, because the expected fragments open with a font tag of that
// name and size. The output text and the message are dropped; a test sees the return code and what
// the entry wrote to ctx.
int copy(edit_sheet& s, fcmini_edit_ctx& ctx) {
    std::string out, msg;
    ctx.caret_font_name = "ＭＳ 明朝";
    ctx.caret_font_size = 10.5f;
    return fcmini_update_text_copy(s.w.internal, ctx, out, msg, s.env());
}

TEST(Copy, ARangeInOneParagraphCarriesItsStyleAndFont) {
    edit_sheet s;
    fcmini_edit_ctx ctx = select_places(s, {u"算"}, {u"をせ"});
    ASSERT_EQ(copy(s, ctx), 0);
    const std::string& f = ctx.copied_fragment;
    EXPECT_TRUE(f.starts_with("<font name=\"ＭＳ 明朝\" size=\"10.5pt\"")) << f;
    // The range begins inside a bold run, so the fragment must open that run itself, repeat the
    // font behind it, and close the bold before を, where the document closes it.
    EXPECT_NE(f.find("<bold-s /><font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />算<bold-e />を"),
              std::string::npos)
        << f;
    // A range inside a run gets the run around it.
    ctx = select_places(s, {u"計"}, {u"計"});
    // The single character has neither bold marker next to it in the range, so the one start and
    // one end counted below must both have been added by the copy.
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_EQ(CountSubstring(ctx.copied_fragment, "<bold-s />"), 1) << ctx.copied_fragment;
    EXPECT_EQ(CountSubstring(ctx.copied_fragment, "<bold-e />"), 1);
    // The runs of a problem are not copied unless they were made text.
    ctx = select_places(s, {u"【1"}, {u"次の"});
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_EQ(CountSubstring(ctx.copied_fragment, "number-s"), 0) << ctx.copied_fragment;
    EXPECT_EQ(CountSubstring(ctx.copied_fragment, "source-s"), 0);
    // Without a range nothing is copied.
    ctx = caret_after(s, s.at({u"次の"}));
    ctx.end_frame = -1;
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_TRUE(ctx.copied_fragment.empty());
    EXPECT_EQ(ctx.markers_reversed, 0);
    ctx = caret_after(s, s.at({u"次の"}));
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_EQ(ctx.markers_reversed, 1);
}

TEST(Copy, RangesOverFramesAndTables) {
    edit_sheet s;
    fcmini_edit_ctx ctx = select_places(s, {u"最後"}, {u"二番"});
    ASSERT_EQ(copy(s, ctx), 0);
    const std::string& f = ctx.copied_fragment;
    EXPECT_EQ(CountSubstring(f, "frame"), 0) << f;
    EXPECT_EQ(CountSubstring(f, "\n"), 0);
    EXPECT_EQ(CountSubstring(f, "number-s"), 0);
    EXPECT_NE(f.find("最後の<italic-s />文<italic-e />です。"), std::string::npos) << f;
    EXPECT_NE(f.find("二"), std::string::npos);
    // A later frame's number stays when the numbers were made text.
    s.view.runs.numbers_as_text = 1;
    // The same range as above, so the one number-s now found comes from numbers_as_text alone. The
    // flag is set back afterwards because the sheet is shared by the cases below.
    ctx = select_places(s, {u"最後"}, {u"二番"});
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_EQ(CountSubstring(ctx.copied_fragment, "<number-s "), 1) << ctx.copied_fragment;
    s.view.runs.numbers_as_text = 0;
    // A whole table, selected from its box.
    const int table = s.at({u"", 0, FSEG_TABLE});
    ctx = select_segments(s, table, 1, table, 2);
    // Set by hand because the selection is made from segment indices; the fragment must then be
    // the complete table, from its opening tag to its closing one.
    ctx.range_at_table = 1;
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_TRUE(ctx.copied_fragment.starts_with("<table frame=\"all\">")) << ctx.copied_fragment;
    EXPECT_TRUE(ctx.copied_fragment.ends_with("</tbody></tgroup></table>"));
    // Inside table cells: their contents run together.
    ctx = select_places(s, {u"甲"}, {u"乙"});
    ASSERT_EQ(copy(s, ctx), 0);
    EXPECT_EQ(CountSubstring(ctx.copied_fragment, "entry"), 0) << ctx.copied_fragment;
}

TEST(Copy, FragmentsOverFramesHaveALimit) {
    edit_sheet s(20);
    // The larger sheet lets the range run from the second problem nearly to the last segment,
    // enough for the copy to return 1. No cut-off fragment may be left behind.
    fcmini_edit_ctx ctx = select_segments(s, s.at({u"二番"}), 1, s.w.ctx.seg_count - 3, 2);
    EXPECT_EQ(copy(s, ctx), 1);
    EXPECT_TRUE(ctx.copied_fragment.empty());
}

TEST(Copy, AFrameThatCannotBeTrimmedIsCopiedWhole) {
    edit_sheet s;
    // The marked text below is written by hand and does not match this sheet's segments, so the
    // caret records are set to their defaults instead of pointing at a place in it.
    s.w.ctx.caret_rec = s.w.ctx.anchor_rec = caret_pos{};
    fcmini_edit_ctx ctx;
    // The middle frame has a table and no paragraph start, the case in which TrimCopiedFrameStart
    // gives -1. Its 表 must reach the fragment all the same, together with the z of the last frame.
    std::string marked = "<fctext><frame type=\"a\"><p>x<rep-s />y</p></frame>\r\n<frame type=\"b\"><table>表</table>"
                         "</frame>\r\n<frame type=\"c\"><p>z<rep-e />w</p></frame></fctext>";
    std::string msg;
    ASSERT_EQ(CopyMarkedRange(ctx, s.env(), marked, msg), 0);
    EXPECT_NE(ctx.copied_fragment.find("表"), std::string::npos) << ctx.copied_fragment;
    EXPECT_NE(ctx.copied_fragment.find("z"), std::string::npos);
    std::string out;
    EXPECT_EQ(TrimCopiedFrameStart("<frame type=\"b\"><table>表</table></frame>", out), -1);
    // Two things go here: the empty first paragraph, and the mark 【1】 with the font tag before
    // each of its three characters. The tab and the text behind the mark stay.
    EXPECT_EQ(TrimCopiedFrameStart("<frame type=\"a\"><p></p><p id=\"1\"><font size=\"1pt\" />【<font size=\"1pt\" "
                                   "/>1<font size=\"1pt\" />】<tab />本文</p></frame>",
                                   out),
              0);
    EXPECT_EQ(out, "<frame type=\"a\"><p id=\"1\"><tab />本文</p></frame>");
}

TEST(CutAndPaste, TwoSentencesAcrossAParagraphEndMoveIntact) {
    edit_sheet s;
    fcmini_edit_ctx cut = select_places(s, {u"表の下"}, {u"です。", 1, 0, 2});
    cut.caret_font_name = "ＭＳ 明朝";
    cut.caret_font_size = 10.5f;
    std::string out, msg;
    ASSERT_EQ(fcmini_update_text_cut_range({}, s.w.internal, out, cut, {}, msg, s.env()), 0) << msg;
    const std::string fragment = cut.copied_fragment;
    ASSERT_FALSE(fragment.empty());
    // Has to come before the two look-ups below: they read the sheet, not out, and expect it to
    // show the document after the cut. The paste further down starts from the sheet's text too.
    expect_sound_document(s, out, "after the cut");
    EXPECT_EQ(frame_chars(s, 3).find(u"表の下"), std::u16string::npos);
    EXPECT_EQ(frame_chars(s, 3).find(u"最後"), std::u16string::npos);

    // The index of 二 plus 2 is 目, so the pasted text must follow 二つ目 directly, as the string
    // checked below shows.
    fcmini_edit_ctx paste = caret_after(s, s.at({u"二つ目"}) + 2);
    paste.paste_text = fragment;
    paste.caret_font_name = "ＭＳ 明朝";
    paste.caret_font_size = 10.5f;
    paste.caret_color = "0,0,0";
    std::string pasted;
    ASSERT_EQ(fcmini_update_text_paste({}, s.w.internal, pasted, paste, {}, msg, s.env()), 0) << msg;
    expect_sound_document(s, pasted, "after the paste");
    const std::u16string moved = frame_chars(s, 4);
    EXPECT_NE(moved.find(u"二つ目表の下の文です。↲最後の文です。"), std::u16string::npos) << ucs2_to_utf8(moved);
    EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'の');
    // Offset 2 in 後の文 is 文, the character that was italic before the cut; its style has to survive
    // both the cut and the paste.
    EXPECT_GT(s.w.seg(s.at({u"後の文", 0, 0, 2})).chr.italic, 0);
}

}  // namespace

// Where the run of tags that ends a fragment begins, and the closing of an
// enclosed character the copied range ended inside.
TEST(Copy, TrailingTagsAndAnOpenEnclosure) {
    // The expected start counts UTF-16 units: in the first row the three of the opening tag and
    // one for あ put the closing tag at 4.
    const struct {
        std::u16string_view text;
        std::ptrdiff_t start;
    } tags[] = {
        {u"<p>あ</p><pend />", 4},    // the tags behind the last text
        {u"<p>あ", -1},               // the text ends in text
        {u"あいう", -1},              // no tag at all
        {u"<p><font a=\"1\" />", -1},  // tags only: no text between them
        {u"<p>あ<b", 4},             // a '<' that is never closed
    };
    for (const auto& c : tags) EXPECT_EQ(FindTrailingTagsStart(c.text), c.start) << std::string(c.text.begin(), c.text.end()).size();
    const struct {
        const char* in;
        const char* out;
    } enclosures[] = {
        {"○<enc>1</p><pend />", "○<enc>1</enc></p><pend />"},
        {"○<enc>1", "○<enc>1</enc>"},
        {"<enc>1</enc>○<enc>2", "<enc>1</enc>○<enc>2</enc>"},
        {"○<enc>1</enc>あ", "○<enc>1</enc>あ"},
        {"あいう</p>", "あいう</p>"},
    };
    for (const auto& c : enclosures) EXPECT_EQ(CloseOpenEnc(c.in), c.out) << c.in;
}
