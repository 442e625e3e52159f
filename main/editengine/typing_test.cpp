#include "main/editengine/typing.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/editengine/markup_tags.h"
#include "main/editengine/restored_frames.h"
#include "main/editengine/segment_fields.h"
#include "tests/support/edit_sheets.h"

namespace {

constexpr std::string_view kSampleFont = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />";

struct typed {
    int result = -1;
    std::string out, msg;
};

typed type_text(edit_sheet& s, fcmini_edit_ctx& ctx, std::string_view text) {
    ctx.text = text;
    typed t;
    t.result = fcmini_update_text({}, s.w.internal, t.out, ctx, {}, t.msg, s.env());
    return t;
}

// Types the text, checks the document and recomposes it.
std::string type_and_check(edit_sheet& s, fcmini_edit_ctx ctx, std::string_view text, const std::string& name) {
    typing_format_of_sample(ctx);
    const typed t = type_text(s, ctx, text);
    EXPECT_EQ(t.result, 0) << name << ": " << t.msg;
    expect_sound_document(s, t.out, name);
    return t.out;
}

// The text of the recomposed document around its caret mark: the
// characters before and behind it.
std::u16string around_caret(const edit_sheet& s, int before, int behind) {
    const int c = caret_mark_segment(s);
    std::u16string text;
    if (c < 0) return text;
    for (int i = c - before; i < c + behind; ++i) {
        if (i == c) text += u'|';
        if (i >= 0 && s.w.seg(i).kind == FSEG_CHAR) text += char16_t(s.w.seg(i).chr.codes[0]);
    }
    return text;
}

TEST(Typing, ALetterMidParagraphTakesTheTypingFormat) {
    edit_sheet s;
    const std::string once = type_and_check(s, caret_after(s, s.at({u"次の"})), "あ", "one letter");
    // The character before the caret has the typing format: no tag before
    // the letter, one that restores the next character's font behind it.
    EXPECT_NE(once.find("次あ" + std::string(kSampleFont) + "<caret />の"), std::string::npos) << once;
    EXPECT_EQ(around_caret(s, 2, 1), u"次あ|の");
    // The next letter takes the restoring tag over.
    const std::string twice = type_and_check(s, caret_after(s, s.at({u"次あ"}) + 1), "い", "a second letter");
    EXPECT_NE(twice.find("次あい<caret />" + std::string(kSampleFont) + "の"), std::string::npos) << twice;
    EXPECT_EQ(around_caret(s, 3, 1), u"次あい|の");

    // Another size: the typing format's tag before, the restoring one behind.
    edit_sheet t;
    fcmini_edit_ctx ctx = caret_after(t, t.at({u"次の"}));
    typing_format_of_sample(ctx);
    ctx.font_size = 12.0f;
    const typed big = type_text(t, ctx, "大");
    ASSERT_EQ(big.result, 0) << big.msg;
    EXPECT_NE(big.out.find("次<font name=\"ＭＳ 明朝\" size=\"12.0pt\" color=\"0,0,0\" />大" + std::string(kSampleFont) +
                           "<caret />の"),
              std::string::npos);
    expect_sound_document(t, big.out, "another size");
    EXPECT_EQ(t.w.seg(t.at({u"大"})).chr.font_size, 1200);
    // A typed angle bracket (the view types it escaped) takes a tag.
    edit_sheet u;
    const std::string bracket = type_and_check(u, caret_after(u, u.at({u"次の"})), "&lt;", "an angle bracket");
    EXPECT_NE(bracket.find("次<font name=\"Kelda Roman\" size=\"10.5pt\" color=\"0,0,0\" />&lt;"), std::string::npos)
        << bracket;
}

TEST(Typing, EnterSplitsAParagraphWithItsStartTag) {
    edit_sheet s;
    const std::string out = type_and_check(s, caret_after(s, s.at({u"中央"}) + 1), "\r\n", "enter");
    const std::size_t first = out.find("text-align=\"center\">中央</p>");
    ASSERT_NE(first, std::string::npos) << out;
    const std::size_t second = out.find("text-align=\"center\">" + std::string(kSampleFont) + "<caret />の段落");
    EXPECT_NE(second, std::string::npos) << out;
    EXPECT_EQ(s.w.seg(s.at({u"中央"}) + 2).chr.codes[0], kParaEndMark);
    EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'の');
    // A pending page break goes behind the closed paragraph.
    edit_sheet t;
    t.view.page_break_request = BREAK_REQUEST_PARAGRAPH;
    const std::string broken = type_and_check(t, caret_after(t, t.at({u"中央"}) + 1), "\n", "page break");
    EXPECT_NE(broken.find("中央</p><pgbreak /><p"), std::string::npos) << broken;
    // Enter inside a bold run closes it before the split and opens it again.
    edit_sheet u;
    const std::string bold = type_and_check(u, caret_after(u, u.at({u"計"})), "\n", "enter in a run");
    EXPECT_NE(bold.find("<bold-s />計<bold-e /></p>"), std::string::npos) << bold;
    EXPECT_NE(bold.find("<bold-s />" + std::string(kSampleFont) + "<caret />算<bold-e />"), std::string::npos) << bold;
}

TEST(Typing, TextOverARangeReplacesIt) {
    edit_sheet s;
    // Over two paragraphs: they join into the caret's paragraph.
    fcmini_edit_ctx ctx = select_places(s, {u"問題文", 0, 0, 2}, {u"二つ"});
    const std::string joined = type_and_check(s, ctx, "X", "over two paragraphs");
    EXPECT_NE(joined.find("二番の問題<font name=\"Kelda Roman\" size=\"10.5pt\" color=\"0,0,0\" />X"), std::string::npos)
        << joined;
    EXPECT_NE(joined.find("<caret />つ目の段落です。</p>"), std::string::npos) << joined;
    EXPECT_EQ(CountSubstring(joined, "二つ"), 0);
    EXPECT_EQ(CountSubstring(joined, "<p id=\"6-0\">"), 1) << "only problem 1's sixth paragraph";
    // Over part of a bold run: the run stays balanced.
    edit_sheet t;
    const std::string bold = type_and_check(t, select_places(t, {u"算"}, {u"を"}), "ん", "over a run's end");
    EXPECT_EQ(CountSubstring(bold, "<bold-s />"), CountSubstring(bold, "<bold-e />"));
    // An empty text removes the range and keeps a run start whose end lies
    // behind it.
    edit_sheet u;
    const std::string removed = type_and_check(u, select_places(u, {u"の計"}, {u"計算"}), "", "removing");
    EXPECT_NE(removed.find("次<bold-s /><caret />算<bold-e />"), std::string::npos) << removed;
}

TEST(Typing, BoldOnExtendsTheRunBeforeTheCaret) {
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"算"}));
    ctx.bold_state = 1;
    const std::string out = type_and_check(s, ctx, "中", "bold on");
    // The marker stood inside the run (in front of its end marker): the
    // run goes on through the text.
    EXPECT_NE(out.find("<bold-s />計算中"), std::string::npos) << out;
    EXPECT_EQ(CountSubstring(out, "<bold-s />"), 1);
    EXPECT_GT(s.w.seg(s.at({u"算中"}) + 1).chr.bold, 0);
    // Named before the character after the run, the caret stands behind
    // the run's end marker, which moves behind the text.
    edit_sheet after;
    fcmini_edit_ctx before_next = caret_at(after, after.at({u"をせ"}), 1);
    before_next.bold_state = 1;
    const std::string moved = type_and_check(after, before_next, "中", "bold on before the next character");
    EXPECT_NE(moved.find("<bold-s />計算中<bold-e />"), std::string::npos) << moved;
    EXPECT_EQ(CountSubstring(moved, "<bold-s />"), 1);
    // Inside the run the text needs no markers.
    edit_sheet t;
    fcmini_edit_ctx inside = caret_after(t, t.at({u"計"}));
    inside.bold_state = 1;
    const std::string in = type_and_check(t, inside, "中", "bold inside");
    EXPECT_NE(in.find("<bold-s />計中"), std::string::npos) << in;
    EXPECT_EQ(CountSubstring(in, "<bold-s />"), 1);
}

TEST(Typing, EmptyTextOverAWholeBorderBoxRemovesIt) {
    edit_sheet s;
    const int box = s.at({u"", 0, FSEG_BOX});
    fcmini_edit_ctx ctx = select_segments(s, box, 1, box, 2);
    ctx.box_selected = 1;
    const std::string out = type_and_check(s, ctx, "", "the box");
    EXPECT_EQ(CountSubstring(out, "<kakomi"), 0) << out;
    EXPECT_NE(out.find("<caret />け"), std::string::npos) << out;
}

TEST(Typing, LimitsAndNothingMarked) {
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"次の"}));
    typed t = type_text(s, ctx, std::string(512, 'a'));
    EXPECT_EQ(t.result, 1);
    EXPECT_EQ(t.msg, "M0365");
    t = type_text(s, ctx, std::string(511, 'a'));
    EXPECT_EQ(t.result, 0) << t.msg;
    // An insertion point (<ins />) marks no range: the document comes back
    // as it was, without the marks of the restoring.
    ctx.end_frame = -1;
    t = type_text(s, ctx, "ぬ");
    ASSERT_EQ(t.result, 0);
    std::string why;
    EXPECT_EQ(validate_edited_document(t.out, why, 0), 0) << why;
    EXPECT_EQ(CountSubstring(t.out, "ぬ"), 0);
}

// A keystroke that takes the frames it leaves from the restored frames gives
// the document the whole restore gives, on a worksheet with unknown tags,
// escapes and markup between its frames, keystroke after keystroke (each
// result composed before the next, so that the held frames are those of the
// document before).
TEST(Typing, AKeystrokeWithRestoredFramesGivesTheWholeRestoresDocument) {
    edit_sheet s(4);
    std::string doc = s.document;
    // Escaped brackets and ampersands in a paragraph, an unknown empty tag,
    // an escaped escape and a stray tag in the text.
    const std::size_t p = doc.find("次の");
    ASSERT_NE(p, std::string::npos);
    doc.insert(p, "1&lt;2&gt;0 &amp; <memo x=\"1\" />&amp;lt;b&amp;gt; <q>");
    // The unknown tags escaped as the worksheet document stores them.
    EXPECT_EQ(EscapeUnknownTags(doc), 2);
    ASSERT_EQ(s.compose(doc), 0) << s.w.msg;

    restored_frames cache;
    int plain = 0;  // keystrokes stored with the escape over their bytes alone
    const auto keystroke = [&](fcmini_edit_ctx ctx, std::string_view text, const std::string& name,
                               bool bold = false) {
        typing_format_of_sample(ctx);
        ctx.bold_state = bold ? 1 : 0;
        ctx.text = text;
        fcmini_edit_ctx again = ctx;
        std::string whole, cached, whole_msg, cached_msg;
        const int w = fcmini_update_text({}, s.w.internal, whole, ctx, {}, whole_msg, s.env());
        edit_env env = s.env();
        env.restored = &cache;
        const int c = fcmini_update_text({}, s.w.internal, cached, again, {}, cached_msg, env);
        ASSERT_EQ(w, 0) << name << ": " << whole_msg;
        ASSERT_EQ(c, w) << name << ": " << cached_msg;
        ASSERT_EQ(cached, whole) << name;
        // The text the edit command stores: the whole path strips every
        // range marker and escapes the whole text; a keystroke typed over
        // its frame alone with plain text around escapes its bytes alone.
        std::string stripped = whole;
        remove_each(stripped, {kMarkPend, kMarkRepS, kMarkRepE});
        std::string stored_whole = stripped;
        EscapeUnknownTags(stored_whole);
        const typed_span span = cache.last_typed;
        std::string stored = cached;
        if (span.plain) {
            ++plain;
            EXPECT_EQ(stored, stripped) << name << ": plain text held a range marker";
            EscapeUnknownTagsIn(stored, span.front, stored.size() - span.back);
        } else {
            stored = stored_whole;
        }
        ASSERT_EQ(stored, stored_whole) << name;
        ASSERT_EQ(s.compose(cached), 0) << name << ": " << s.w.msg;
    };
    // The character before the recomposed caret, where the next key goes.
    const auto at_caret = [&] {
        for (int k = caret_mark_segment(s) - 1; k > 0; --k)
            if (s.w.seg(k).kind == FSEG_CHAR && s.w.seg(k).moji_id > 0) return caret_after(s, k);
        ADD_FAILURE() << "no caret";
        return fcmini_edit_ctx{};
    };
    keystroke(caret_after(s, s.at({u"次の"})), "あ", "a letter behind the escapes");
    keystroke(at_caret(), "い", "the next letter");
    keystroke(at_caret(), "&lt;", "an escaped bracket");
    keystroke(at_caret(), "\r\n", "Enter");
    keystroke(at_caret(), "う", "a letter in the new paragraph");
    const int escaped = s.at({u"<q>"});
    ASSERT_GT(escaped, 0);
    keystroke(caret_after(s, escaped + 2), "え", "inside the escaped escape");
    keystroke(at_caret(), "お", "the next letter there");
    // The last frame's last character, a range, the first frame again.
    int last_char = -1;
    for (int i = s.w.ctx.seg_count - 1; i > 0 && last_char < 0; --i)
        if (s.w.seg(i).kind == FSEG_CHAR && s.w.seg(i).moji_id > 0 && !seg_is_para_end(s.w.seg(i))) last_char = i;
    ASSERT_GT(last_char, 0);
    keystroke(caret_at(s, last_char, 1), "か", "the last frame");
    const int c = at_caret().start_moji > 0 ? caret_mark_segment(s) : -1;
    ASSERT_GT(c, 2);
    keystroke(select_segments(s, c - 2, 1, c - 1, 2), "き", "over a range");
    keystroke(caret_after(s, s.at({u"次"})), "く", "the first frame again");
    keystroke(at_caret(), "け", "and the next letter");
    // Bold switched on merges the bold runs of the whole document: typed
    // over the whole, then over the frame again.
    keystroke(at_caret(), "こ", "bold on", true);
    keystroke(at_caret(), "さ", "bold off again");
    EXPECT_GT(cache.hits, cache.misses);
    // Most keystrokes typed over their frame alone.
    EXPECT_GT(cache.typed_in_frame, cache.typed_whole)
        << cache.typed_in_frame << " in the frame, " << cache.typed_whole << " over the whole";
    EXPECT_EQ(std::size_t(plain), cache.typed_in_frame);
}

}  // namespace
