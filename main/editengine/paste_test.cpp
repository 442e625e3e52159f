/*
 * Pastes fragments into a sample sheet and checks both the returned document text and the
 * characters it composes to. A case finds its caret or selection by searching the composed text;
 * paste() then loads the fragment and the caret's font into the context and runs the entry on the
 * sheet's internal form. paste_and_check() also demands success and has the result checked against
 * the same sheet, so the frames and the caret segment read from the sheet afterwards are those of
 * the pasted document.
 */
#include "main/editengine/paste.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/text/messages.h"
#include "tests/support/edit_sheets.h"

namespace {

struct pasted {
    // Starts at -1 so that a result nobody set cannot pass for the 0 of a successful paste.
    int result = -1;
    std::string out, msg;
};

// Takes the context by reference so that a case can read show_message after the call. The font and
// colour are overwritten on each call, so a case that needs another caret colour has to call the
// entry itself.
pasted paste(edit_sheet& s, fcmini_edit_ctx& ctx, std::string_view fragment) {
    ctx.paste_text = fragment;
    ctx.caret_font_name = "ＭＳ 明朝";
    ctx.caret_font_size = 10.5f;
    ctx.caret_color = "0,0,0";
    pasted p;
    p.result = fcmini_update_text_paste({}, s.w.internal, p.out, ctx, {}, p.msg, s.env());
    return p;
}

// The context is a copy here: whatever the paste writes into it, show_message included, is lost to
// the caller.
std::string paste_and_check(edit_sheet& s, fcmini_edit_ctx ctx, std::string_view fragment, const std::string& name) {
    const pasted p = paste(s, ctx, fragment);
    EXPECT_EQ(p.result, 0) << name << ": " << p.msg;
    expect_sound_document(s, p.out, name);
    return p.out;
}

TEST(Paste, ParagraphsMidParagraph) {
    edit_sheet s;
    const std::string out = paste_and_check(s, caret_after(s, s.at({u"二つ"}) + 1),
                                            "<p id=\"1-0\" text-align=\"right\">甲段落</p><p id=\"2-0\">乙段落</p>",
                                            "whole paragraphs");
    // The split leaves 二つ and 目の段落です。 as paragraphs of their own around the two pasted ones, so
    // four paragraph ends (↲) are expected.
    EXPECT_NE(frame_chars(s, 4).find(u"二つ↲甲段落↲乙段落↲目の段落です。↲"), std::u16string::npos)
        << ucs2_to_utf8(frame_chars(s, 4));
    // The pasted paragraphs take the start tag of the paragraph they go into.
    EXPECT_EQ(CountSubstring(out, "text-align=\"right\""), 0) << out;
    EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'目');

    // Pieces of paragraphs: the first continues the caret's paragraph, the
    // caret stands behind the second, before the rest.
    edit_sheet t;
    paste_and_check(t, caret_after(t, t.at({u"二つ"}) + 1), "前半</p><p id=\"9-0\">後半", "pieces");
    EXPECT_NE(frame_chars(t, 4).find(u"二つ前半↲後半目の段落"), std::u16string::npos) << ucs2_to_utf8(frame_chars(t, 4));
    EXPECT_EQ(t.w.seg(caret_mark_segment(t)).chr.codes[0], u'目');
}

TEST(Paste, PlainTextReplacesTheSelection) {
    edit_sheet s;
    // Each place is the first character of its search text: 問 and 題. The selection is therefore
    // 問題, and 問題文 becomes 設問文.
    paste_and_check(s, select_places(s, {u"問題"}, {u"題文"}), "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />設問", "text");
    EXPECT_NE(frame_chars(s, 4).find(u"二番の設問文です。"), std::u16string::npos) << ucs2_to_utf8(frame_chars(s, 4));
    // An empty fragment deletes the selection and keeps its markup.
    edit_sheet t;
    const std::string out = paste_and_check(t, select_places(t, {u"の計"}, {u"計算"}), "", "empty");
    // の and 計 are gone, and the caret stands inside the bold run, directly before the 算 that is
    // left.
    EXPECT_NE(out.find("次<bold-s /><caret />算<bold-e />"), std::string::npos) << out;
}

TEST(Paste, TablesAndCells) {
    edit_sheet s;
    const std::string table = "<table frame=\"all\"><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"40pt\" />"
                              "<tbody><row><entry>新</entry></row></tbody></tgroup></table>";
    const std::string out = paste_and_check(s, caret_after(s, s.at({u"二つ"}) + 1), table, "a table");
    // A table cannot stand inside a paragraph: the one at the caret is closed before it, and a new
    // one opens behind it for the caret and the rest of the text.
    EXPECT_NE(out.find("二つ</p><table"), std::string::npos) << out;
    EXPECT_NE(out.find("</table><p><caret />目の段落"), std::string::npos) << out;
    EXPECT_EQ(s.w.of_kind(FSEG_TABLE).size(), 2u);

    edit_sheet t;
    t.view.caret_in_table_cell = 1;
    paste_and_check(t, caret_after(t, t.at({u"甲"})), "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />セル", "a cell");
    EXPECT_GE(t.at({u"甲セル"}), 0);
}

TEST(Paste, OneTextWrapSettingAParagraph) {
    edit_sheet s;
    std::string doc = s.document;
    const std::string plain = "<p id=\"6-0\">二つ目";
    ASSERT_NE(doc.find(plain), std::string::npos);
    doc.replace(doc.find(plain), plain.size(), "<p id=\"6-0\" text-wrap=\"true\">二つ目");
    // Composing the changed text gives the sheet's internal form the text-wrap attribute, and that
    // form is what the paste reads.
    ASSERT_EQ(s.compose(doc), 0) << s.w.msg;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"二つ"}) + 1);
    const std::string out = paste_and_check(s, ctx, "<p id=\"3-0\" float=\"right\">回</p>", "a second setting");
    EXPECT_EQ(CountSubstring(out, "float=\"right\""), 0) << out;
    // Goes through paste() and not paste_and_check(), because the message number has to come back
    // in ctx.
    const pasted again = paste(s, ctx, "<p id=\"3-0\" float=\"right\">回</p>");
    EXPECT_EQ(ctx.show_message, 243);
    EXPECT_EQ(message_text(ctx.show_message),
              "[M0243] 文字列の回り込み設定は各段落に１つまでです。片方の回り込み設定を解除しました。");
    // This paragraph has no setting of its own, so the pasted float is no second one and no
    // message is due.
    fcmini_edit_ctx plain_ctx = caret_after(s, s.at({u"中央"}));
    paste(s, plain_ctx, "<p id=\"3-0\" float=\"right\">回</p>");
    EXPECT_EQ(plain_ctx.show_message, 0);
}

TEST(Paste, FragmentsFromTheClipboardNameNoOutsideFiles) {
    // Pairs of a kept and a dropped object: fig1.emf is a bare name, the other src a path;
    // 90000001_frm001 has digits, "_" and a bare part, the other mobj a path behind its "_". The
    // dobj goes together with its content d, while mobjx stays because its name merely begins like
    // mobj.
    std::string fragment = "<figure src=\"../../etc/x.emf\" />A<figure src=\"fig1.emf\" />B"
                           "<mobj id=\"90000001_frm001\" fw=\"1\" /><mobj id=\"90000001_../x\" />C"
                           "<dobj id=\"/tmp/x\">d</dobj><mobjx />";
    drop_unsafe_objects(fragment);
    EXPECT_EQ(fragment, "A<figure src=\"fig1.emf\" />B<mobj id=\"90000001_frm001\" fw=\"1\" />C<mobjx />");
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"二つ"}) + 1);
    const std::string out = paste_and_check(s, ctx, "<figure src=\"C:\\\\x\\\\y.emf\" />外", "an outside figure");
    // The figure is dropped but the paste still succeeds, and the 外 behind it arrives between 二つ
    // and 目.
    EXPECT_EQ(CountSubstring(out, "<figure"), 0);
    EXPECT_NE(frame_chars(s, 4).find(u"二つ外目"), std::u16string::npos);
}

TEST(Paste, LimitsAndCaretColour) {
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"二つ"}));
    pasted p = paste(s, ctx, std::string(524288, 'a'));
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.msg, "M0365");
    // 13 characters, where 255,255,255 with its 11 is the longest colour the paste body takes. The
    // body's -1 comes out of the entry as 1, with the stale message cleared.
    ctx.caret_color = "255,255,255,1";
    ctx.paste_text = "x";
    std::string out, msg = "stale";
    EXPECT_EQ(fcmini_update_text_paste({}, s.w.internal, out, ctx, {}, msg, s.env()), 1);
    EXPECT_EQ(msg, "");
}

}  // namespace
