/*
 * Runs the print-break insertion and removal on composed sheets in the different page orders.
 * Markers are put into a restored document, either by hand in break_marked() or by the marking
 * code from block numbers. The insertion's result has to pass validation, parse as XML and compose
 * again before its heads, headings and caret are counted. Where a new print head came in, the
 * table-driven test takes it out again and checks what is left. The last test covers calls that
 * must change nothing.
 */
#include "main/editengine/print_breaks.h"

#include <gtest/gtest.h>

#include "main/compose/caret_stops.h"
#include "main/editengine/block_builders.h"
#include "main/editengine/block_lookup.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "tests/support/block_sheets.h"

namespace {

// The restored document with the print-break markers the insert command
// writes: at problem 2's first problem frame and its first answer frame (or
// at the end where the order has none).
std::string break_marked(block_sheet& s) {
    std::string out, msg;
    fcmini_edit_ctx ctx;
    EXPECT_EQ(mark_and_restore_block(ctx, s.w.internal, out, msg), 0) << msg;
    // The attribute order tells the frames apart: a problem frame has mondai-id first, an answer
    // frame has its type before it. An order that shows no problems has no match and gets no
    // problem marker.
    const std::size_t problem = out.find("<frame mondai-id=\"00000002\"");
    if (problem != std::string::npos) out.insert(problem, kMarkPtbreakMondai);
    // Searched after the first insertion, so the position already allows for the problem marker
    // put in before it.
    const std::size_t answer = out.find("<frame type=\"kotae\" mondai-id=\"00000002\"");
    // Without an answer frame the marker goes in front of the document's end tag and stays inside
    // the root element.
    out.insert(answer != std::string::npos ? answer : out.rfind("</fctext>"), kMarkPtbreakKaito);
    // The old caret, at the end of problem 1's first frame.
    out.insert(out.find("</p></frame>", out.find("mondai-id=\"00000001\"")), kMarkCaret);
    return out;
}

// Composes the text into s, so the sheet holds the edited document afterwards and block lookups
// that follow refer to it.
void expect_document(block_sheet& s, const std::string& out, const std::string& name, int carets) {
    std::string why;
    EXPECT_EQ(validate_edited_document(out, why, carets), 0) << name << ": " << why << "\n" << out;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(out.c_str(), out.size()), tinyxml2::XML_SUCCESS) << name << ": " << parsed.ErrorStr();
    EXPECT_EQ(s.compose(out), 0) << name << ": " << s.w.msg;
    // A marker left behind would be an unknown element in the stored document, including those
    // that the order in question does not read.
    for (std::string_view m : {kMarkPtbreakMondai, kMarkPtbreakKaito, kMarkPend})
        EXPECT_EQ(CountSubstring(out, m), 0u) << name << ": " << m;
}

TEST(PrintBreaks, InsertedInEachOrderAndRemovedAtTheHead) {
    struct row {
        const char* name;
        int order, override_, kaito, kotae;
        std::size_t heads, headings;  // ptheader and zenkaito frames afterwards
        // Stands directly after the caret mark in the output; empty means that the result has no
        // caret at all.
        std::string caret_before;     // the text behind the new caret
    };
    // The counts include what the sheet has from the start, which is one print head and, in the
    // answers only and problems then answers orders, one heading. Answers only therefore goes from
    // 1 heading to 2, alternate from 0 to 1, and the problems then answers override adds one of
    // each.
    const std::vector<row> rows = {
        {"problems only", MONDAIONLY, 0, 1, 1, 2, 0, "</p></frame>"},
        {"answers only", KAITOONLY, 0, 1, 1, 1, 2, ""},
        {"alternate", ALTERNATE, 0, 1, 1, 1, 1, ""},
        {"alternate, override", ALTERNATE, 1, 1, 1, 2, 0, "</p></frame>"},
        {"problems then answers", MONDAITHENKAITO, 0, 1, 1, 1, 2, "</p></frame>"},
        {"problems then answers, override", MONDAITHENKAITO, 1, 1, 1, 2, 2, "</p></frame>"},
        {"override, one toggle", MONDAITHENKAITO, 1, 1, 0, 2, 2, "</p></frame>"},
    };
    for (const row& r : rows) {
        // A fresh sheet for each row, since expect_document() composes the edited text into it.
        block_sheet s(r.order);
        print_break_request req{.order = r.order, .answer_override = r.override_, .kaito_shown = r.kaito,
                                .kotae_shown = r.kotae, .head_font_name = "ＭＳ 明朝", .head_font_size = 10.5f,
                                .reset_page = 1};
        const std::string marked = break_marked(s);
        std::string out;
        ASSERT_EQ(InsertPrintBreak(marked, req, out), BLOCK_BUILT) << r.name;
        // break_marked() has put an old caret in, so 0 also proves that the insertion removed it.
        const int carets = r.caret_before.empty() ? 0 : 1;
        expect_document(s, out, r.name, carets);
        EXPECT_EQ(CountSubstring(out, "<ptbreak reset-page = \"true\" reset-daimon = \"false\"/>"), 1u) << r.name;
        EXPECT_EQ(CountSubstring(out, "type=\"ptheader\""), r.heads) << r.name;
        EXPECT_EQ(CountSubstring(out, "type=\"zenkaito\""), r.headings) << r.name;
        if (carets == 1) EXPECT_NE(out.find("<caret />" + r.caret_before), std::string::npos) << r.name;
        // Without a new print head there is nothing for the removal to aim at.
        if (r.heads < 2) continue;

        // Removed again at the new print head: head and break gone.
        std::string del = out;
        // The insertion's caret is taken out so that the document after the removal can be checked
        // for exactly 0 carets.
        remove_every(del, kMarkCaret);
        // The last print head in the text is the inserted one; the first print's head has to
        // survive.
        del.insert(del.rfind("<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">"),
                   kMarkDelBreak);
        std::string removed;
        ASSERT_EQ(RemovePrintBreak(del, removed), BLOCK_BUILT) << r.name;
        expect_document(s, removed, std::string(r.name) + " removed", 0);
        // In the override rows of problems then answers the break element is not next to the head,
        // so this also covers the search further back.
        EXPECT_EQ(CountSubstring(removed, "<ptbreak"), 0u) << r.name << "\n" << removed;
        EXPECT_EQ(CountSubstring(removed, "type=\"ptheader\""), 1u) << r.name;
        EXPECT_EQ(CountSubstring(removed, kMarkDelBreak), 0u) << r.name;
        // One CR LF behind each frame end before the removed head.
        EXPECT_EQ(removed.find("\r\n"), removed.find("</frame>") + 8) << r.name;
    }
}

// The blocks as the composed frames give them: a block's first segment is
// its frame segment.
block_segment_fn composed_blocks(const fcmini_ctx& segs) {
    // Holds the composed segments by reference, so they must outlive the function. A block number
    // of 0 or less, such as the -1 for no answer block, gives the empty segment.
    return [&segs](int32_t block) {
        const int i = block > 0 ? owner_frame_segment(segs, block) : -1;
        return i < 0 ? empty_block_segment() : segs.segs[std::size_t(i)];
    };
}

TEST(PrintBreaks, MarkedFromTheComposedBlocks) {
    // Problems then answers: the break before problem 2's frame (block 6)
    // and before its first kotae frame (block 11), once each.
    block_sheet s(MONDAITHENKAITO);
    fcmini_edit_ctx ctx;
    ctx.pbreak_insert = 1;
    ctx.pbreak_problem_block = 6;
    // With no answer block given, the answer marker is expected at the first kotae frame of the
    // problem that the print starts with.
    ctx.pbreak_answer_block = -1;
    std::string marked, msg;
    ASSERT_EQ(mark_and_restore_pbreak(ctx, composed_blocks(s.w.ctx), s.w.internal, marked, msg), 0) << msg;
    EXPECT_EQ(CountSubstring(marked, kMarkPtbreakMondai), 1u);
    EXPECT_NE(marked.find("<ptbreak-mondai /><frame mondai-id=\"00000002\""), std::string::npos);
    EXPECT_NE(marked.find("<ptbreak-kaito /><frame type=\"kotae\" mondai-id=\"00000002\""), std::string::npos);
    EXPECT_EQ(CountSubstring(marked, kMarkPtbreakKaito), 1u);
    // An answer block of problem 1: the break before its first answer frame.
    ctx.pbreak_answer_block = 12;
    // With this flag the marking works through a temporary marker; the checks want it gone and the
    // ordinary one at problem 1, although the print starts at problem 2.
    ctx.pbreak_temp_flag = 1;
    ASSERT_EQ(mark_and_restore_pbreak(ctx, composed_blocks(s.w.ctx), s.w.internal, marked, msg), 0) << msg;
    EXPECT_EQ(CountSubstring(marked, "<ptbreak-kaito-temp />"), 0u);
    EXPECT_NE(marked.find("<ptbreak-kaito /><frame type=\"kotae\" mondai-id=\"00000001\""), std::string::npos);
    EXPECT_EQ(CountSubstring(marked, kMarkPtbreakKaito), 1u);

    print_break_request req{.order = MONDAITHENKAITO, .head_font_name = "ＭＳ 明朝"};
    // Back to the first setup, because the context is reused and the insertion is to run on a
    // break at problem 2's own answers.
    ctx.pbreak_answer_block = -1;
    ctx.pbreak_temp_flag = 0;
    ASSERT_EQ(mark_and_restore_pbreak(ctx, composed_blocks(s.w.ctx), s.w.internal, marked, msg), 0) << msg;
    std::string out;
    ASSERT_EQ(InsertPrintBreak(marked, req, out), BLOCK_BUILT);
    // Besides checking the text, this composes the broken document into s, and the block numbers
    // used for the removal below are looked up in it.
    expect_document(s, out, "marked break", 1);
    // Removal marks the print head: block 2 is the first print's head.
    fcmini_edit_ctx del;
    del.pbreak_remove = 1;
    del.pbreak_remove_block = 2;
    ASSERT_EQ(mark_and_restore_pbreak(del, composed_blocks(s.w.ctx), s.w.internal, marked, msg), 0) << msg;
    EXPECT_NE(marked.find("<del/><frame space-before=\"5pt\""), std::string::npos);
    // Block 3 gets no delete mark, yet the call still returns 0: a block that does not qualify is
    // no error.
    del.pbreak_remove_block = 3;
    ASSERT_EQ(mark_and_restore_pbreak(del, composed_blocks(s.w.ctx), s.w.internal, marked, msg), 0) << msg;
    EXPECT_EQ(CountSubstring(marked, kMarkDelBreak), 0u);
}

TEST(PrintBreaks, NoChangeKeepsTheDocument) {
    block_sheet s(MONDAIONLY);
    std::string out, msg;
    fcmini_edit_ctx ctx;
    // An empty context restores the document without print-break markers, which is the input that
    // all the calls below should refuse.
    ASSERT_EQ(mark_and_restore_block(ctx, s.w.internal, out, msg), 0) << msg;
    std::string kept = "kept";
    // Orders 1 to 4 fail for want of their marker, 0 and 7 because the switch has no case for
    // them. The override is set for order 2 alone, to reach the path that cuts the document into
    // pieces.
    for (int order : {1, 2, 3, 4, 0, 7}) {
        const print_break_request req{.order = order, .answer_override = order == 2 ? 1 : 0};
        EXPECT_EQ(InsertPrintBreak(out, req, kept), BLOCK_NO_CHANGE) << order;
    }
    EXPECT_EQ(RemovePrintBreak(out, kept), BLOCK_NO_CHANGE);
    // The same string went through all the calls, so one that wrote to its result would show here.
    EXPECT_EQ(kept, "kept");
    // The opposite of the flags used in the order test, so both values of each attribute are
    // covered.
    EXPECT_EQ(print_break_element(0, 1), "<ptbreak reset-page = \"false\" reset-daimon = \"true\"/>");
    // The quote is dropped from the font name, and a whole size is written without decimals, 12pt
    // and not 12.0pt.
    EXPECT_NE(print_head_frame("a\"b", 12.0f).find("<font name=\"ab\" size=\"12pt\" /><caret />"),
              std::string::npos);
}

}  // namespace
