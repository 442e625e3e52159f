#include "main/editengine/marking.h"

#include <gtest/gtest.h>

#include "main/editengine/internal_form.h"
#include "main/editengine/marked_text.h"
#include "tests/support/edit_sheets.h"

namespace {

std::string internal_of(std::string_view doc) {
    std::string out, msg;
    EXPECT_EQ(fcmini_int_xml(doc, out, doc.size() * 10 + 64, msg), 0) << msg;
    return out;
}

std::string restored(std::string_view doc, const fcmini_edit_ctx* ctx = nullptr, const fcmini_ctx* segs = nullptr) {
    std::string out, msg;
    EXPECT_EQ(mark_and_restore(ctx, segs, internal_of(doc), out, msg), 0) << msg;
    return out;
}

constexpr std::string_view kOneFrame =
    "<fctext>\r\n<frame type=\"text\">\r\n<p>ab</p>\r\n<p>c<tab />d</p>\r\n</frame>\r\n</fctext>";

fcmini_edit_ctx character_context(int start_moji, int start_side, int end_frame, int end_moji, int end_side) {
    fcmini_edit_ctx ctx;
    ctx.start_frame = 1;
    ctx.start_moji = start_moji;
    ctx.start_side = start_side;
    ctx.end_frame = end_frame;
    ctx.end_moji = end_moji;
    ctx.end_side = end_side;
    return ctx;
}

TEST(MarkAndRestore, WithoutContextGivesTheDocumentBackAsRecorded) {
    // CR LF inside frames goes, paragraph ends carry <pend />, line breaks
    // between frames and text outside frames stay.
    EXPECT_EQ(restored(kOneFrame),
              "<fctext>\r\n<frame type=\"text\"><p>ab<pend /></p><p>c<tab />d<pend /></p></frame>\r\n</fctext>");
    // The characters of the text that are markup come back escaped, so that
    // a formula typed as "0<p かつ q>1" stays text through every edit.
    const std::string escaped = "<fctext><frame><p>0&lt;p かつ q&gt;1 &amp; 2</p></frame></fctext>";
    const std::string back = restored(escaped);
    EXPECT_EQ(back, "<fctext><frame><p>0&lt;p かつ q&gt;1 &amp; 2<pend /></p></frame></fctext>");
    std::string stripped = back;
    remove_every(stripped, kMarkPend);
    EXPECT_EQ(internal_of(stripped), internal_of(escaped));
}

TEST(MarkAndRestore, WritesTheCharacterMarkersTheContextNames) {
    // Frame 1: a=1 b=2 pend=3, c=4 tab=5 d=6 pend=7.
    const struct {
        const char* name;
        fcmini_edit_ctx ctx;
        const char* expected;
    } cases[] = {
        {"a caret behind the paragraph's last character", character_context(2, 2, -1, 0, 0),
         "<p>ab<ins /><pend /></p><p>c<tab />d<pend /></p>"},
        {"a range of one character", character_context(2, 1, 1, 2, 2),
         "<p>a<rep-s />b<rep-e /><pend /></p><p>c<tab />d<pend /></p>"},
        {"the same side on both ends leaves the end marker", character_context(2, 1, 1, 2, 1),
         "<p>a<rep-e />b<pend /></p><p>c<tab />d<pend /></p>"},
        {"an end left at 0 marks the start alone", character_context(4, 1, 0, 0, 0),
         "<p>ab<pend /></p><p><rep-s />c<tab />d<pend /></p>"},
        {"a paragraph end and an object's tag take markers", character_context(3, 1, 1, 5, 2),
         "<p>ab<rep-s /><pend /></p><p>c<tab /><rep-e />d<pend /></p>"},
        {"nothing for frame id 0", fcmini_edit_ctx{}, "<p>ab<pend /></p><p>c<tab />d<pend /></p>"},
    };
    for (const auto& c : cases) {
        const std::string out = restored(kOneFrame, &c.ctx);
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
    }
    fcmini_edit_ctx after = character_context(2, 1, 1, 2, 2);
    after.mark_after_char = 1;
    EXPECT_NE(restored(kOneFrame, &after).find("<p>ab<rep-s /><rep-e /><pend />"), std::string::npos);
}

TEST(MarkAndRestore, FailsOnADamagedInternalForm) {
    std::string internal = internal_of(kOneFrame);
    internal.erase(internal.find("00001") + 3, 2);
    std::string out, msg;
    EXPECT_EQ(mark_and_restore(nullptr, nullptr, internal, out, msg), -1);
    EXPECT_EQ(msg, "Incorrect length of #PCDATA string(mark_and_restore)");
    msg.clear();
    EXPECT_EQ(mark_and_restore_block(fcmini_edit_ctx{}, internal, out, msg), -1);
    EXPECT_EQ(msg, "Incorrect length of #PCDATA string(mark_and_restore)");
}

TEST(MarkAndRestore, BlockMarkersStandBeforeFrameStartTags) {
    const std::string doc = "<fctext><frame type=\"a\"><p>x</p></frame><frame type=\"b\"><p>y</p></frame>"
                            "<frame type=\"c\"><p>z</p></frame></fctext>";
    fcmini_edit_ctx ctx;
    ctx.start_frame = ctx.end_frame = 1;  // the end is ignored on the start's frame
    ctx.ins_frame = 2;
    ctx.del_s_frame = 2;  // a later rule replaces an earlier one
    ctx.rep_e_k_frame = 3;
    ctx.rep_s_k_frame = -1;
    std::string out, msg;
    ASSERT_EQ(mark_and_restore_block(ctx, internal_of(doc), out, msg), 0);
    EXPECT_EQ(out, "<fctext><rep-s /><frame type=\"a\"><p>x<pend /></p></frame><del-s /><frame type=\"b\"><p>y<pend />"
                   "</p></frame><rep-e-k /><frame type=\"c\"><p>z<pend /></p></frame></fctext>");
    ASSERT_EQ(mark_and_restore_target_frame(2, internal_of(doc), out, msg), 0);
    EXPECT_NE(out.find("<target-frame /><frame type=\"b\">"), std::string::npos);
    EXPECT_EQ(CountSubstring(out, "<target-frame />"), 1);
}

TEST(CutAttribute, TakesTheValueOutOfTheTag) {
    std::string rest;
    EXPECT_EQ(cut_attribute("tab moji-id=\"5\" /", "moji-id", rest), "5");
    EXPECT_EQ(rest, "tab /");
    EXPECT_EQ(cut_attribute("frame type=\"x\" id=\"f012\"", "id", rest), "f012");
    EXPECT_EQ(rest, "frame type=\"x\"");
    EXPECT_EQ(cut_attribute("frame mondai-id=\"1\"", "id", rest), "");
    EXPECT_EQ(rest, "frame mondai-id=\"1\"");
    EXPECT_EQ(cut_attribute("p id=\"unclosed", "id", rest), "");
    EXPECT_EQ(rest, "p id=\"unclosed");
}

TEST(MarkAndRestore, BuiltWorksheetComesBackWhole) {
    edit_sheet s;
    std::string back = restored(s.document);
    remove_every(back, kMarkPend);
    // The builder's documents have line breaks only between frames and
    // paragraphs; without them the restored text is the document.
    std::string doc = s.document;
    remove_every(doc, "\r\n");
    remove_every(back, "\r\n");
    EXPECT_EQ(back, doc);
}

}  // namespace
