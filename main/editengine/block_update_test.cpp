/*
 * Drives the block update through its entry, from a composed sample sheet to the edited document.
 * A block_row holds one request and the texts its result must show; run_block turns it into a
 * context, runs it and checks that the result validates, parses and composes. The deletion test
 * runs twice on the same sheet, first adding a frame and then removing it, so it depends on the
 * sheet having been recomposed in between. Failing requests are checked separately, because
 * run_block expects success.
 */
#include "main/editengine/block_update.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/editengine/view_answers.h"
#include "tests/support/block_sheets.h"

namespace {

// frame is the number of the frame the command works on, counted from 1; 0 names none. problem and
// big are the flags that choose the side and the size of the new frame.
struct block_row {
    const char* name;
    int32_t op, problem, big, frame_type, frame;
    std::vector<std::string> want;  // texts of the result, in this order
};

fcmini_edit_ctx block_ctx(const block_row& r) {
    fcmini_edit_ctx ctx;
    ctx.block_op = r.op;
    ctx.block_is_problem = r.problem;
    ctx.block_is_big = r.big;
    ctx.block_frame_type = r.frame_type;
    ctx.ins_frame = r.frame;
    // The three spacings differ, so the value found in a result tells which of them was used.
    ctx.space_text_1 = "1.00pt";
    ctx.space_text_2 = "2.00pt";
    ctx.space_text_3 = "3.00pt";
    return ctx;
}

void expect_in_order(const std::string& out, const std::vector<std::string>& want, const std::string& name) {
    // The search goes on behind each hit, so a text listed twice must occur twice, and the right
    // texts in the wrong order fail.
    std::size_t at = 0;
    for (const std::string& w : want) {
        const std::size_t found = out.find(w, at);
        ASSERT_NE(found, std::string::npos) << name << ": no " << w << " after " << at << "\n" << out;
        at = found + w.size();
    }
}

std::string run_block(block_sheet& s, const block_row& r, int carets) {
    fcmini_edit_ctx ctx = block_ctx(r);
    std::string out, msg;
    EXPECT_EQ(fcmini_update_text_block({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << r.name << ": " << msg;
    std::string why;
    // carets is 1 after an added frame, whose empty paragraph holds it, and 0 after a deletion.
    EXPECT_EQ(validate_edited_document(out, why, carets), 0) << r.name << ": " << why << "\n" << out;
    EXPECT_EQ(CountSubstring(out, kMarkPend), 0u) << r.name;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(out.c_str(), out.size()), tinyxml2::XML_SUCCESS) << r.name << ": " << parsed.ErrorStr();
    // This is more than a check: the deletion test needs the sheet to hold the new document and
    // its segments for its second run.
    EXPECT_EQ(s.compose(out), 0) << r.name << ": " << s.w.msg;
    return out;
}

TEST(BlockUpdate, HeadersAndFootersAdded) {
    // The new frame's paragraph in the print style's font of its side.
    const std::string body = "<p indent=\"1.0em\" indent2=\"0em\" margin-left=\"0em\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" "
                             "/><caret /></p></frame>";
    // The rows show where the spacing goes. Behind a big problem header the block takes 3.00pt and
    // the header keeps 0pt, while a small problem header leaves 35pt on both. A big problem footer
    // takes 3.00pt itself and loses the seq="2" of frame 5, from which it was copied.
    const std::vector<block_row> rows = {
        {"big problem header", BLOCK_ADD_HEADER, 1, 1, 0, 3,
         {"<frame mondai-id=\"00000001\" space-before=\"0pt\" type=\"b-qu-header\" show=\"1\">", body, "\r\n",
          "<frame mondai-id=\"00000001\" space-before=\"3.00pt\" type=\"mondai\" show=\"1\">", "次の問いに"}},
        {"small problem header", BLOCK_ADD_HEADER, 1, 0, 0, 4,
         {"<frame mondai-id=\"00000001\" space-before=\"35pt\" type=\"s-qu-header\" show=\"1\" seq=\"1\">", body,
          "<frame mondai-id=\"00000001\" space-before=\"35pt\" type=\"mondai\" show=\"1\" seq=\"1\">"}},
        {"big answer header", BLOCK_ADD_HEADER, 0, 1, 3, 12,
         {"type=\"b-an-header\"",
          "<p indent=\"0.0em\" indent2=\"0em\" margin-left=\"0em\"><font name=\"ＭＳ ゴシック\" size=\"9pt\" /><caret />", "<frame type=\"kaito\" mondai-id=\"00000001\" fore-color=\"255,0,0\" "
                                              "space-before=\"3.00pt\""}},
        {"small kotae header", BLOCK_ADD_HEADER, 0, 0, 14, 9,
         {"<frame type=\"s-ko-header\" mondai-id=\"00000001\" space-before=\"35pt\" show=\"1\" seq=\"1\">",
          "<caret />", "<frame type=\"kotae\" mondai-id=\"00000001\" space-before=\"2.00pt\" show=\"1\" seq=\"1\">"}},
        {"big problem footer", BLOCK_ADD_FOOTER, 1, 1, 0, 5,
         {"type=\"mondai\" show=\"1\" seq=\"2\">", "</frame>\r\n<frame mondai-id=\"00000001\" space-before=\"3.00pt\" "
                                                  "type=\"b-qu-footer\" show=\"1\">",
          body, "00000002"}},
        {"small answer footer", BLOCK_ADD_FOOTER, 0, 0, 3, 13,
         {"seq=\"1\">", "</frame>\r\n<frame type=\"s-an-footer\" mondai-id=\"00000001\" space-before=\"2.00pt\" "
                        "show=\"1\" seq=\"1\">",
          "<caret />"}},
        {"big kotae footer", BLOCK_ADD_FOOTER, 0, 1, 14, 11,
         {"</frame>\r\n<frame type=\"b-ko-footer\" mondai-id=\"00000002\" space-before=\"17.5pt\" show=\"1\">",
          "<caret />"}},
    };
    for (const block_row& r : rows) {
        // Each row starts from a fresh sheet, so the frame numbers are those of the unedited
        // sample.
        block_sheet s;
        const std::string out = run_block(s, r, 1);
        expect_in_order(out, r.want, r.name);
    }
}

TEST(BlockUpdate, HeadersAndFootersDeletedWithTheirSpacing) {
    // The type here is that of the added frame, not of the block it was added to. A header takes
    // over the number of the block it stands before, 6 for block 6; a footer gets the next one, 14
    // behind block 13.
    struct row {
        const char* name;
        block_row add;
        int32_t type, frame;  // the new frame's type code and number
        std::string next;     // the following frame's start tag after the deletion
    };
    // "big header" differs from the other rows: its 3.00pt was already set on the following frame
    // by the addition, and the deletion leaves it there.
    const std::vector<row> rows = {
        // Problem 2 has no small problems: its small header is the first
        // frame of its group, the frame behind takes space_text_1.
        {"first small header", {"", BLOCK_ADD_HEADER, 1, 0, 0, 6, {}}, 8, 6,
         "<frame mondai-id=\"00000002\" space-before=\"1.00pt\" type=\"mondai\""},
        // The large problem's own frame (no small-problem number) does not
        // count in problem 1: the header before its small questions is the
        // first of them, the small question behind takes space_text_1.
        {"small header before the small questions", {"", BLOCK_ADD_HEADER, 1, 0, 0, 4, {}}, 8, 4,
         "<frame mondai-id=\"00000001\" space-before=\"1.00pt\" type=\"mondai\" show=\"1\" seq=\"1\""},
        {"big header", {"", BLOCK_ADD_HEADER, 1, 1, 0, 3, {}}, 6, 3,
         "<frame mondai-id=\"00000001\" space-before=\"3.00pt\" type=\"mondai\" show=\"1\">"},
        {"big footer", {"", BLOCK_ADD_FOOTER, 1, 1, 0, 5, {}}, 7, 6,
         "<frame mondai-id=\"00000002\" space-before=\"3.00pt\" type=\"mondai\""},
        {"small answer footer", {"", BLOCK_ADD_FOOTER, 0, 0, 3, 13, {}}, 13, 14,
         "<frame type=\"kaito\" mondai-id=\"00000001\" space-before=\"2.00pt\" show=\"1\" seq=\"2\""},
    };
    for (const row& r : rows) {
        block_sheet s;
        const std::string added = run_block(s, r.add, 1);
        // The problem and big flags stay 0, since a deletion goes by the frame type alone.
        block_row del{r.name, BLOCK_DELETE_FRAME, 0, 0, r.type, r.frame, {}};
        // The test for the first frame of a group looks up the caret's block, so the caret has to
        // be in the frame that is to be deleted.
        s.answers.caret_block = r.frame;
        const std::string out = run_block(s, del, 0);
        // The sample has no such frames of its own, so a count of 0 shows that the added one is
        // gone.
        EXPECT_EQ(CountSubstring(out, "-header"), 0u) << r.name;
        EXPECT_EQ(CountSubstring(out, "-footer"), 0u) << r.name;
        // The whole start of the tag is compared, so that the spacing is known to have reached the
        // right problem and small question.
        EXPECT_NE(out.find(r.next), std::string::npos) << r.name << "\n" << out;
    }
}

TEST(BlockUpdate, RestoreAndFailuresKeepTheDocument) {
    block_sheet s;
    std::string out, msg;
    fcmini_edit_ctx ctx;
    // A context with nothing set asks for the plain restore, which needs no frame and must
    // succeed.
    ASSERT_EQ(fcmini_update_text_block({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << msg;
    // The documents are compared by their number of frames, not character by character.
    EXPECT_EQ(CountSubstring(out, "<frame "), CountSubstring(s.built.out, "<frame "));
    EXPECT_EQ(CountSubstring(out, kMarkPend), 0u);
    // No frame named, a big header of a frame of no listed type, an unknown
    // operation: 1 without a message, the output untouched.
    const std::vector<block_row> fails = {
        {"no frame", BLOCK_ADD_HEADER, 1, 1, 0, 0, {}},
        {"no frame to delete", BLOCK_DELETE_FRAME, 0, 0, 7, 0, {}},
        {"zenkaito big header", BLOCK_ADD_HEADER, 1, 1, 0, 7, {}},
        {"unknown", 9, 0, 0, 0, 3, {}},
    };
    for (const block_row& r : fails) {
        fcmini_edit_ctx c = block_ctx(r);
        std::string kept = "kept";
        // The message is emptied before the call, so an empty one afterwards cannot hide text from
        // an earlier row, and any text found comes from this call.
        msg.clear();
        // The body's -1 reaches the caller as 1.
        EXPECT_EQ(fcmini_update_text_block({}, s.w.internal, kept, c, {}, msg, s.env()), 1) << r.name;
        EXPECT_EQ(kept, "kept") << r.name;
        EXPECT_EQ(msg, "") << r.name;
    }
}

}  // namespace
