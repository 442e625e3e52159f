/*
 * Runs the builder of new small problems on test sheets and compares the frame sequence, the caret
 * place and the follow-up flags with expected values. One test covers the sorting of answer texts
 * into kinds, a table covers the placement for orders 1 to 4, and the last test covers an anchor
 * frame that is already flagged and the refusals. Each table row gets a sheet of its own, because
 * the answer texts are written into its problem records before the build reads them.
 */
#include "main/editengine/small_problem_blocks.h"

#include <gtest/gtest.h>

#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "tests/support/block_sheets.h"

namespace {

// The answer texts of problem 1's record.
void set_answer_texts(block_sheet& s, bool kaito, bool kotae) {
    for (Mondai& m : s.built.problems.entries) {
        if (m.id != "00000001") continue;
        m.p_body_text = kaito ? std::optional<std::string>("解説") : std::nullopt;
        m.c_body_text = kotae ? std::optional<std::string>("答") : std::nullopt;
    }
}

TEST(SmallProblemBlocks, AnswerKinds) {
    mondai_array problems;
    Mondai a;
    a.id = "00000007";
    a.p_body_text = "p";
    // The list receives a copy of a, so the later changes have to go through problems.entries[0].
    problems.entries = {a};
    EXPECT_EQ(ClassifyProblemAnswers(problems, "7", MONDAIONLY), 3);
    EXPECT_EQ(ClassifyProblemAnswers(problems, "00000007", KAITOONLY), 2);
    problems.entries[0].c_body_text = "c";
    EXPECT_EQ(ClassifyProblemAnswers(problems, "00000007", ALTERNATE), 2);
    // An empty text counts like an absent one: only c_body_text is left, and the result goes from
    // 2 to 4.
    problems.entries[0].p_body_text = "";
    EXPECT_EQ(ClassifyProblemAnswers(problems, "00000007", MONDAITHENKAITO), 4);
    EXPECT_EQ(ClassifyProblemAnswers(problems, "00000008", MONDAITHENKAITO), 1);
    EXPECT_EQ(ClassifyProblemAnswers(problems, "00000008", KAITOONLY), 1);
    EXPECT_EQ(ClassifyProblemAnswers(problems, "00000007", 5), 0);
}

TEST(SmallProblemBlocks, PlacedByOrderAndAnswers) {
    struct row {
        const char* name;
        int order;
        block_markers m;
        // An ins_k_frame of -1 means that no kaito frame was marked; in the other rows it repeats
        // the row's ins_k.
        int32_t absent, ins_k_frame;
        bool kaito, kotae;  // the record's answer texts
        // The frame type of the request decides where the caret is expected: 2 puts '^' right
        // behind an M, 3 behind a K and 14 behind an O.
        int32_t frame_type;
        std::string want;
        // No row expects more than one of the three flags, and a row that leaves them out expects
        // all three to be false.
        bool pair = false, kaito_only = false, kotae_only = false;
    };
    const std::vector<row> rows = {
        {"order 2 with answers", MONDAITHENKAITO, {.ins_m = 5, .ins_k = 14, .ins_ko = 10}, 0, 14, true, true, 2,
         "NPmmmM^mzoooOokkkKk"},
        {"order 2 no answers, neither text", MONDAITHENKAITO, {.ins_m = 5, .ins_k = 0}, 1, -1, false, false, 2,
         "NPmmmM^mzooookkkkOK"},
        {"order 2 no answers, both texts", MONDAITHENKAITO, {.ins_m = 5, .ins_k = 0}, 1, -1, true, true, 3,
         "NPmmmMmzooookkkkOOKK^", true},
        {"order 2 answers before a frame", MONDAITHENKAITO, {.ins_m = 5, .ins_k = 14, .ins_ko = 10}, 1, 14, true,
         true, 14, "NPmmmMmzooOO^ookkKKkk", true},
        {"order 2 only a kaito frame", MONDAITHENKAITO, {.ins_m = 5, .ins_k = 14}, 0, 14, true, false, 3,
         "NPmmmMmzooookkkOK^k", false, true},
        {"order 1", MONDAIONLY, {.ins_m = 5, .ins_k = 0}, 1, -1, false, false, 2, "NPmmmM^mOK", true},
        {"order 3 with answers", ALTERNATE, {.ins_m = 5, .ins_k = 11, .ins_ko = 8}, 0, 11, true, true, 2,
         "NPmmmM^oooOkkkKmok"},
        {"order 3 no answers", ALTERNATE, {.ins_m = 5}, 1, -1, false, true, 2, "NPmmmM^OKoookkkmok", false, false,
         true},
        {"order 4 both shown", KAITOONLY, {.ins_m = 0, .ins_k = 10, .ins_ko = 6}, 0, 10, true, true, 14,
         "NPzoooO^okkkKkM"},
    };
    for (const row& r : rows) {
        block_sheet s(r.order);
        // Order 4 is refused when neither answer kind is shown, so both switches have to be on for
        // the last row to build.
        s.w.style.show_kotae = s.w.style.show_kaisetsu = 1;
        set_answer_texts(s, r.kaito, r.kotae);
        fcmini_edit_ctx ctx;
        ctx.text = "17.50";
        ctx.answers_absent = r.absent;
        ctx.ins_k_frame = r.ins_k_frame;
        const block_request req{.mondai_id = "00000001", .current_frame_type = r.frame_type};
        std::string out;
        shomon_result made;
        // A failed build ends the test here, since out and made would hold nothing worth
        // comparing.
        ASSERT_EQ(MakeShomonBlock(block_marked(s, r.m), ctx, s.w.style, req, s.built.problems, out, made),
                  BLOCK_BUILT)
            << r.name;
        EXPECT_EQ(frame_letters(out), r.want) << r.name;
        EXPECT_TRUE(made.parts_stored) << r.name;
        EXPECT_EQ(made.pair_flag, r.pair) << r.name;
        EXPECT_EQ(made.kaito_only_flag, r.kaito_only) << r.name;
        EXPECT_EQ(made.kotae_only_flag, r.kotae_only) << r.name;
        // This search has to run before the marks are removed below, because the stored problem
        // text still contains its "<ins>".
        EXPECT_NE(out.find(made.parts[0]), std::string::npos) << r.name;
        EXPECT_NE(made.parts[0].find("<ins><p indent=\"-1.0em\" indent2=\"-1em\" margin-left=\"2em\"><tab />"),
                  std::string::npos);
        // The command deletes the marks; the document is then sound.
        remove_each(out, {kMarkNewShomon, kMarkInsK, kMarkInsKo, kMarkInsM});
        std::string why;
        // The number of carets the validation should accept is taken from the row itself, so a row
        // without '^' would demand a document without a caret.
        const int carets = int(std::count(r.want.begin(), r.want.end(), '^'));
        EXPECT_EQ(validate_edited_document(out, why, carets), 0) << r.name << ": " << why << "\n" << out;
        tinyxml2::XMLDocument parsed;
        EXPECT_EQ(parsed.Parse(out.c_str(), out.size()), tinyxml2::XML_SUCCESS) << r.name;
        EXPECT_EQ(s.compose(out), 0) << r.name << ": " << s.w.msg;
    }
}

TEST(SmallProblemBlocks, AnchorMarkedOnceAndNoChange) {
    block_sheet s(MONDAIONLY);
    std::string doc = block_marked(s, {.ins_m = 5, .ins_k = 0});
    const std::string tag = "<frame mondai-id=\"00000001\" space-before=\"17.5pt\"";
    // Puts the update flag on the anchor frame twice, so that the build has to reduce it to a
    // single one. The tag must occur in the sheet exactly as written, since replace throws when
    // find returns npos.
    doc.replace(doc.find(tag), tag.size(),
                "<frame mondai-id=\"00000001\" update-flg=\"1\" update-flg=\"1\" space-before=\"17.5pt\"");
    fcmini_edit_ctx ctx;
    ctx.answers_absent = 1;
    ctx.ins_k_frame = -1;
    const block_request req{.mondai_id = "00000001", .current_frame_type = 4};
    std::string out;
    shomon_result made;
    ASSERT_EQ(MakeShomonBlock(doc, ctx, s.w.style, req, s.built.problems, out, made), BLOCK_BUILT);
    EXPECT_EQ(CountSubstring(out, "update-flg=\"1\""), 1u) << out;
    EXPECT_NE(out.find("update-flg=\"1\" space-before=\"17.5pt\""), std::string::npos);
    EXPECT_EQ(CountSubstring(out, kMarkCaret), 0u);  // no caret from a zenkaito frame

    // No change: order 1 with answers, order 4 with neither kind shown, an
    // unknown order.
    std::string kept = "kept";
    // Only answers_absent changes against the build above; that alone turns order 1 from built to
    // refused.
    ctx.answers_absent = 0;
    EXPECT_EQ(MakeShomonBlock(doc, ctx, s.w.style, req, s.built.problems, kept, made), BLOCK_NO_CHANGE);
    // Works on a copy, so the sheet's own style keeps order 1.
    varno_style none = s.w.style;
    none.order = KAITOONLY;
    none.show_kotae = none.show_kaisetsu = 0;
    EXPECT_EQ(MakeShomonBlock(doc, ctx, none, req, s.built.problems, kept, made), BLOCK_NO_CHANGE);
    none.order = 7;
    EXPECT_EQ(MakeShomonBlock(doc, ctx, none, req, s.built.problems, kept, made), BLOCK_NO_CHANGE);
    // Three refusals in a row have left the result text as it was.
    EXPECT_EQ(kept, "kept");
}

}  // namespace
