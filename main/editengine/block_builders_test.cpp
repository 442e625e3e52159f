/*
 * Runs the two block builders on sample sheets and checks the whole documents they give back. A
 * row or test places the block markers with block_marked, calls MakeDaimonBlock or MakeTextBlock
 * on the marked text, and hands the result to expect_built, which validates, parses and composes
 * it. The frame order is then compared as a string of letters, one per frame, with "^" behind a
 * frame that holds a caret. Requests the builders refuse must leave the result string as it was.
 */
#include "main/editengine/block_builders.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "tests/support/block_sheets.h"

namespace {

// carets is the exact number the validator is told to expect. The ASSERT leaves only this helper,
// so a caller goes on with its own checks after a failed build.
void expect_built(block_sheet& s, int result, const std::string& out, const std::string& name, int carets) {
    ASSERT_EQ(result, BLOCK_BUILT) << name;
    std::string why;
    EXPECT_EQ(validate_edited_document(out, why, carets), 0) << name << ": " << why << "\n" << out;
    for (std::string_view m : {kMarkIns, kMarkInsM, kMarkPend})
        EXPECT_EQ(CountSubstring(out, m), 0u) << name << ": " << m;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(out.c_str(), out.size()), tinyxml2::XML_SUCCESS) << name << ": " << parsed.ErrorStr();
    // Text that parses can still be one the composer does not take, so the result is composed as
    // well.
    EXPECT_EQ(s.compose(out), 0) << name << ": " << s.w.msg;
}

TEST(BlockBuilders, NewLargeProblemInEachOrder) {
    // The marker fields take frame numbers counted from 1: the new frame lands behind the frame of
    // that number, and 0 puts it before the end of the text. In "order 1 in the problems", ins = 5
    // puts M behind the fifth letter of NPmmmm, and ins_k = 0 sends OK to the end.
    struct row {
        const char* name;
        int order;
        block_markers m;
        block_request req;
        int kotae = 1, kaisetsu = 1;
        std::string want;
    };
    // In "order 2" the sheet is NPmmmm, z, oooo, kkkk: M goes behind frame 6, O behind 11 and K
    // behind 15. Frame type 14 puts the caret into O, type 3 into K and type 2 into M. With the
    // short answers switched off in order 4, the O frame is still made, at the very end.
    const std::vector<row> rows = {
        {"order 1 in the problems", MONDAIONLY, {.ins = 5, .ins_k = 0}, {.current_frame_type = 2}, 1, 1,
         "NPmmmM^mOK"},
        {"order 1 answers at the end", MONDAIONLY, {.ins = 6, .ins_m = 0}, {.current_frame_type = 2,
                                                                            .answers_at_end = 1},
         1, 1, "NPmmmmM^OK"},
        {"order 2", MONDAITHENKAITO, {.ins_m = 6, .ins_k = 15, .ins_ko = 11}, {.current_frame_type = 14}, 1, 1,
         "NPmmmmMzooooO^kkkkK"},
        {"order 2 answers at the end", MONDAITHENKAITO, {.ins = 15, .ins_m = 6}, {.current_frame_type = 3,
                                                                                   .answers_at_end = 1},
         1, 1, "NPmmmmMzooookkkkOK^"},
        {"order 2 at the answers heading", MONDAITHENKAITO, {.ins_m = 6, .ins_ko = 7},
         {.current_frame_type = 2, .at_answers_heading = 1}, 1, 1, "NPmmmmzOKM^ooookkkk"},
        {"order 3", ALTERNATE, {.ins = 14}, {.current_frame_type = 3}, 1, 1, "NPmmmoookkkmokMOK^"},
        {"order 4 both shown", KAITOONLY, {.ins_m = 0, .ins_k = 11, .ins_ko = 7}, {.current_frame_type = 14}, 1, 1,
         "NPzooooO^kkkkK^M"},
        {"order 4 explanations only", KAITOONLY, {.ins_m = 0, .ins_k = 11}, {.current_frame_type = 3}, 0, 1,
         "NPzooookkkkK^MO"},
        {"order 4 at the heading", KAITOONLY, {.ins_m = 0, .ins_ko = 3}, {.current_frame_type = 4,
                                                                         .at_answers_heading = 1},
         1, 1, "NPzOKMooookkkk"},
        {"at the print head", MONDAITHENKAITO, {.ins_m = 2}, {.current_frame_type = 20, .at_print_head = 1}, 1, 1,
         "NPM^KOmmmmzooookkkk"},
    };
    for (const row& r : rows) {
        block_sheet s(r.order);
        // The two switches go into the style that is used both for building and for composing the
        // result.
        s.w.style.show_kotae = r.kotae;
        s.w.style.show_kaisetsu = r.kaisetsu;
        s.w.style.mondai_findent = 2.5f;
        fcmini_edit_ctx ctx;
        ctx.text = "17.50";
        block_request req = r.req;
        req.mondai_id = "90000001";
        const std::string marked = block_marked(s, r.m);
        std::string out;
        const int result = MakeDaimonBlock(marked, ctx, s.w.style, req, out);
        // The expected caret count comes from the wanted letters. It can be more than one: "order
        // 4 both shown" wants a caret in O and in K, so 2.
        const int carets = int(std::count(r.want.begin(), r.want.end(), '^'));
        expect_built(s, result, out, r.name, carets == 0 ? 0 : carets);
        EXPECT_EQ(frame_letters(out), r.want) << r.name;
        // The problem frame's indent is the style's indent less 2 em: 2.5 gives "0.5em". The
        // spacing text is taken over as it stands, with "pt" behind it.
        EXPECT_NE(out.find("<frame mondai-id=\"90000001\" original-flg=\"1\" mode=\"new\" show=\"1\" "
                           "space-before=\"17.50pt\" type=\"mondai\"><p indent=\"0.5em\" indent2=\"-1em\""),
                  std::string::npos)
            << r.name;
    }
}

TEST(BlockBuilders, FixedIndentsCaretsAndNoChange) {
    // Order 2 with the answers at the end behind a frame: the answer frames'
    // indent is fixed; a zenkaito caret puts the caret nowhere.
    block_sheet s(MONDAITHENKAITO);
    // With a style indent of 0 the problem frame gets -2.0em, while the answer frames stay at
    // -1.0em, so the two rules can be told apart below.
    s.w.style.mondai_findent = 0.0f;
    fcmini_edit_ctx ctx;
    ctx.text = "0.00";
    block_request req{.mondai_id = "90000002", .current_frame_type = 4, .answers_at_end = 1};
    std::string out;
    std::string marked = block_marked(s, {.ins = 15, .ins_m = 6});
    expect_built(s, MakeDaimonBlock(marked, ctx, s.w.style, req, out), out, "fixed", 0);
    // The pattern has the tag end right behind the spacing. In the problem frame the type stands
    // there, so only the two answer frames can match.
    EXPECT_EQ(CountSubstring(out, "mode=\"new\" show=\"1\" space-before=\"0.00pt\"><p indent=\"-1.0em\""), 2u) << out;
    EXPECT_EQ(CountSubstring(out, "indent=\"-2.0em\" indent2=\"-1em\""), 1u) << out;

    // A selection's start stays when the document holds a caret.
    std::string both = marked;
    // The insertion needs the searched words in the sample text; insert throws on the npos of a
    // failed find.
    both.insert(both.find("次の問い"), "<rep-s />");
    both.insert(both.find("原点"), "<caret />");
    // Type 2 gives the new problem frame a caret. A count of one caret below therefore also shows
    // that the old caret was removed.
    req.current_frame_type = 2;
    ASSERT_EQ(MakeDaimonBlock(both, ctx, s.w.style, req, out), BLOCK_BUILT);
    EXPECT_EQ(CountSubstring(out, kMarkRepS), 1u);
    EXPECT_EQ(CountSubstring(out, kMarkCaret), 1u);

    // No change: a missing marker, an order outside 1 .. 4.
    for (int order : {2, 9}) {
        // The style is copied so that the order tried here does not reach the sheet.
        varno_style style = s.w.style;
        style.order = order;
        std::string kept = "kept";
        // An ins of -1 writes no such marker. Order 2 thus fails for want of a marker, and order 9
        // fails although its marker is there.
        const std::string plain = block_marked(s, {.ins = order == 2 ? -1 : 15});
        EXPECT_EQ(MakeDaimonBlock(plain, ctx, style, req, kept), BLOCK_NO_CHANGE) << order;
        EXPECT_EQ(kept, "kept");
    }
}

TEST(BlockBuilders, TextBlock) {
    block_sheet s(MONDAIONLY);
    s.w.style.mondai_findent = 1.0f;
    fcmini_edit_ctx ctx;
    ctx.text = "5.00";
    const block_request req{.mondai_id = "90000003", .current_frame_type = 2};
    const std::string marked = block_marked(s, {.ins = 4});
    std::string out = "kept";
    // The marker is in place here, so the refusal comes from the block flags alone.
    EXPECT_EQ(MakeTextBlock(marked, ctx, s.w.style, req, out), BLOCK_NO_CHANGE);
    EXPECT_EQ(out, "kept");
    ctx.block_is_problem = ctx.block_is_big = 1;
    expect_built(s, MakeTextBlock(marked, ctx, s.w.style, req, out), out, "text", 1);
    // The marker stands at frame 4, so T follows the fourth letter and the last two questions move
    // behind it.
    EXPECT_EQ(frame_letters(out), "NPmmT^mm");
    EXPECT_NE(out.find("</frame>\r\n<frame mondai-id=\"90000003\" original-flg=\"1\" mode=\"new\" show=\"1\" "
                       "space-before=\"5.00pt\" type=\"text\"><p indent=\"-1.0em\" indent2=\"-2em\" "
                       "margin-left=\"2em\"><caret /></p></frame>"),
              std::string::npos)
        << out;
}

}  // namespace
