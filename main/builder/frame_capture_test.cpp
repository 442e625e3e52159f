/*
 * Runs small generated worksheets through the harvest and checks what lands in the problem
 * entries. The fixture sets up two problems, a test writes their frames as text, and harvest_of
 * passes these as one document to BuildPrintHeaders; the test then reads texts, gaps and part
 * flags back from the entries. Changes to the problems or the style must therefore come before
 * harvest_of. The removal test differs: it calls RemoveSubEntry directly, with a worksheet tree
 * attached to the harvest environment.
 */
#include "main/builder/frame_capture.h"

#include <gtest/gtest.h>

#include "main/search/records/tree_rec.h"
#include "main/search/records/worksheet_tree.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// Two problems on a worksheet generated question-then-answer; the first
// with `subs` sub-problems.
struct capture_sheet : sheet {
    // env, problems and style come from the base sheet, which is constructed before this member.
    harvest_env harvest{env, problems, style};

    explicit capture_sheet(int subs = 2) : sheet(MONDAITHENKAITO) {
        Mondai& a = add("00000001");
        a.subs.resize(static_cast<std::size_t>(subs));
        for (int k = 0; k < subs; ++k) {
            // order counts from 1 and committed_order from 0: the second sub-problem (k = 1) has 2
            // and 1, and a frame with seq="2" is expected in subs[1].
            a.subs[static_cast<std::size_t>(k)].order = k + 1;
            a.subs[static_cast<std::size_t>(k)].committed_order = k;
        }
        a.sub_count = a.sub_count2 = subs;
        add("00000002");
        view.prev_order = MONDAITHENKAITO;
        // With page numbers on, a question-first harvest captures nothing
        // (QuestionFirstWithPageNumbersCapturesNothing), so the other tests need them off.
        style.show_nombre = 0;
    }
    Mondai& first() { return problems.entries[0]; }
    void harvest_of(const std::string& body) {
        BuildPrintHeaders("<?xml version=\"1.0\"?><fctext>" + body + "</fctext>", style, harvest, 0);
    }
};

// head goes into the start tag as given, so the caller decides the attribute order. That matters
// because frames are looked up by how their start tag begins: questions here open with mondai-id,
// explanations with type.
std::string frame(std::string_view head, std::string_view text) {
    return "<frame " + std::string(head) + "><p>" + std::string(text) + "</p></frame>\r\n";
}

// The expected gap comes from frame_spacing itself, so these checks cover which mode was chosen,
// not the formula. A spacing of 7.5 gives space-before="7.50pt".
std::string spaced(const varno_style& s, int mode) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "space-before=\"%.2fpt\"", static_cast<double>(frame_spacing(s, mode)));
    return buffer;
}

// A text that was never captured counts as not containing anything, so an entry without a frame
// gives a failed check instead of a bad dereference.
bool has(const frame_text& text, std::string_view what) {
    return text && text->find(what) != std::string::npos;
}

TEST(FrameCapture, QuestionsExplanationsHeadersAndFooters) {
    capture_sheet w;
    w.harvest_of(frame("mondai-id=\"00000001\" type=\"b-qu-header\" space-before=\"9pt\"", "BH") +
                 frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\"", "Q") +
                 frame("mondai-id=\"00000001\" type=\"s-qu-header\" seq=\"1\"", "SH1") +
                 frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\" seq=\"1\"", "Q1") +
                 frame("mondai-id=\"00000001\" type=\"s-qu-header\" seq=\"2\"", "SH2") +
                 frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\" seq=\"2\"", "Q2") +
                 frame("mondai-id=\"00000001\" type=\"s-qu-header\"", "no number") +
                 frame("mondai-id=\"00000001\" type=\"b-qu-footer\"", "BF") +
                 frame("mondai-id=\"00000002\" space-before=\"1pt\" type=\"mondai\"", "R") +
                 frame("mondai-id=\"00000002\" type=\"s-qu-header\" seq=\"1\"", "other SH1") +
                 frame("type=\"kaito\" mondai-id=\"00000001\" space-before=\"1pt\"", "E") +
                 frame("type=\"b-an-header\" mondai-id=\"00000001\"", "EH"));
    const Mondai& m = w.first();
    // The first problem's large header gets no gap; its question the gap
    // behind a header.
    EXPECT_TRUE(has(m.q_header_text, "BH") && has(m.q_header_text, "space-before=\"0.00pt\"")) << *m.q_header_text;
    EXPECT_TRUE(has(m.q_body_text, "<p>Q</p>") && has(m.q_body_text, spaced(w.style, SPACING_AFTER_HEADER)));
    EXPECT_TRUE(has(m.q_footer_text, "BF"));
    // The input also holds an s-qu-header without seq behind the two numbered ones; it must not
    // replace either of them.
    EXPECT_TRUE(has(m.subs[0].sub_q_header_text, "SH1"));
    EXPECT_TRUE(has(m.subs[1].sub_q_header_text, "SH2"));
    // Behind their headers the sub-questions take the gap after a header.
    EXPECT_TRUE(has(m.subs[0].sub_q_body_text, "Q1") &&
                has(m.subs[0].sub_q_body_text, spaced(w.style, SPACING_AFTER_HEADER)));
    EXPECT_TRUE(has(m.subs[1].sub_q_body_text, "Q2") && has(m.subs[1].sub_q_body_text, spaced(w.style, SPACING_AFTER_HEADER)));
    EXPECT_EQ(m.subs[0].sub_own, 1);
    // Explanations printed after other problems are still found.
    EXPECT_TRUE(has(m.p_body_text, "<p>E</p>"));
    // The b-an-header type belongs to the explanation group, hence p_header_text.
    EXPECT_TRUE(has(m.p_header_text, "EH"));
    // The input has no kotae frame, so the answer text stays unset and own_conclusion below is 0
    // while the other two part flags are 1.
    EXPECT_FALSE(m.c_body_text);
    EXPECT_EQ(m.own_question, 1);
    EXPECT_EQ(m.own_process, 1);
    EXPECT_EQ(m.own_conclusion, 0);
    const Mondai& n = w.problems.entries[1];
    EXPECT_TRUE(has(n.q_body_text, "<p>R</p>"));
    EXPECT_EQ(w.view.prev_order, MONDAITHENKAITO);
}

TEST(FrameCapture, SubQuestionGapsWithoutHeaders) {
    capture_sheet w;
    w.harvest_of(frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\"", "Q") +
                 frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\" seq=\"1\"", "Q1") +
                 frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\" seq=\"2\"", "Q2"));
    const Mondai& m = w.first();
    // Nothing is printed above the first problem's question, so its old 1pt becomes 0.00pt. The
    // first sub-question and the later ones then take different modes, which is why two
    // sub-problems are needed here.
    EXPECT_TRUE(has(m.q_body_text, spaced(w.style, SPACING_NONE)));
    EXPECT_TRUE(has(m.subs[0].sub_q_body_text, spaced(w.style, SPACING_FIRST_SUB_QUESTION)));
    EXPECT_TRUE(has(m.subs[1].sub_q_body_text, spaced(w.style, SPACING_AFTER_SUB)));
}

TEST(FrameCapture, SubFrameNumbersGoThroughTheMap) {
    for (bool mapped : {true, false}) {
        capture_sheet w(3);
        // -1 takes the third sub-problem out of the position map, so both seq="3" frames have no
        // entry to go to and must be dropped, not stored in a neighbour.
        if (!mapped) w.first().subs[2].committed_order = -1;
        w.harvest_of(frame("mondai-id=\"00000001\" type=\"mondai\"", "Q") +
                     frame("mondai-id=\"00000001\" type=\"mondai\" seq=\"3\"", "Q3") +
                     frame("mondai-id=\"00000001\" type=\"mondai\" seq=\"3\"", "again"));
        const Mondai& m = w.first();
        // Two frames carry the same seq; either text is accepted, so the test does not fix which
        // of them wins.
        EXPECT_EQ(has(m.subs[2].sub_q_body_text, "Q3") || has(m.subs[2].sub_q_body_text, "again"), mapped);
        EXPECT_FALSE(m.subs[0].sub_q_body_text);
    }
}

TEST(FrameCapture, TextBlockAndPlaceholder) {
    capture_sheet w;
    // The icon font run marks the placeholder paragraph. The kotae frame below is written by hand
    // because frame() makes one paragraph only, and this one needs a second behind the
    // placeholder.
    const std::string mark = "<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />";
    w.harvest_of(frame("mondai-id=\"00000002\" type=\"text\"", "T") + frame("mondai-id=\"00000001\" type=\"mondai\"", "Q") +
                 "<frame type=\"kotae\" mondai-id=\"00000001\" space-before=\"1pt\"><p>" + mark + "A</p><p>x</p></frame>");
    EXPECT_TRUE(has(w.problems.entries[1].text_block_text, "<p>T</p>"));
    ASSERT_TRUE(w.first().c_body_text);
    EXPECT_EQ(w.first().c_body_text->find("Kelda icon"), std::string::npos);
    // Losing its placeholder does not cost the problem its answer part: the flag stays 1.
    EXPECT_EQ(w.first().own_conclusion, 1);
}

TEST(FrameCapture, QuestionFirstWithPageNumbersCapturesNothing) {
    capture_sheet w;
    w.style.show_nombre = 1;
    w.harvest_of(frame("mondai-id=\"00000001\" type=\"mondai\"", "Q") + frame("mondai-id=\"00000002\" type=\"mondai\"", "R"));
    EXPECT_FALSE(w.first().q_body_text);
    EXPECT_FALSE(w.problems.entries[1].q_body_text);
}

TEST(FrameCapture, RemoveSubEntryShiftsTextsAndRenumbersTheTree) {
    capture_sheet w(3);
    worksheet_tree tree;
    // RemoveSubEntry renumbers through this pointer, so the tree has to be attached before the
    // call.
    w.harvest.tree = &tree;
    const tree_handle top = tree.InsertItem(kTreeNone, u"top", 0);
    const tree_handle print = tree.InsertItem(top, u"print", print_node_data(1));
    const tree_handle item = tree.InsertItem(print, u"1", problem_item_data(0, 0));
    for (int s = 1; s <= 3; ++s)
        tree.InsertItem(item, u"s", problem_item_data(0, s));
    Mondai& m = w.first();
    for (int k = 0; k < 3; ++k)
        m.subs[static_cast<std::size_t>(k)].sub_q_body_text = "S" + std::to_string(k);
    RemoveSubEntry(m, 1, w.harvest);
    ASSERT_EQ(m.subs.size(), 2u);
    // S2 moves down from index 2 to 1, into the place of the removed S1.
    EXPECT_EQ(m.subs[1].sub_q_body_text, "S2");
    std::vector<int32_t> codes;
    for (tree_handle s = tree.GetChildItem(item); s != kTreeNone; s = tree.GetNextSiblingItem(s))
        codes.push_back(tree.GetItemData(s));
    // All three items are still in the tree. The first keeps 1, and those from the removed entry
    // on count one less: 2 becomes 1 and 3 becomes 2.
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 1, 2}));
    // 99 is outside the accepted 0 to 98, and the call changes nothing.
    RemoveSubEntry(m, 99, w.harvest);
    EXPECT_EQ(m.subs.size(), 2u);
}

TEST(FrameCapture, UnusedAddedSubEntriesAreDropped) {
    capture_sheet w(3);
    // With a count of 1, subs[1] and subs[2] both lie past sub_count2. Only subs[1] has order -1,
    // so one entry goes and sub_count falls from 3 to 2.
    w.first().sub_count2 = 1;
    w.first().subs[1].order = -1;
    w.harvest_of(frame("mondai-id=\"00000001\" type=\"mondai\"", "Q"));
    EXPECT_EQ(w.first().sub_count, 2);
    EXPECT_EQ(w.first().subs.size(), 2u);
}

// Repeated and out-of-range order numbers are skipped, not written past
// the list.
TEST(FrameCapture, RepeatedOrderNumbers) {
    capture_sheet w;
    w.problems.entries[1].print_position = 0;
    // Position 7 is past a list of three problems, so this entry gets no frame, while the first
    // problem must still get its own.
    w.add("00000003").print_position = 7;
    w.harvest_of(frame("mondai-id=\"00000001\" type=\"mondai\"", "Q") + frame("mondai-id=\"00000003\" type=\"mondai\"", "Z"));
    EXPECT_TRUE(has(w.first().q_body_text, "<p>Q</p>"));
    EXPECT_FALSE(w.problems.entries[2].q_body_text);
}

}  // namespace

namespace {

TEST(FrameCapture, FramesOfAnySize) {
    capture_sheet w(0);
    // 3 << 20 is 3,145,728 characters; the whole run must come back unbroken, so no fixed buffer
    // may cut the frame.
    const std::string big(3 << 20, 'x');
    w.harvest_of(frame("mondai-id=\"00000001\" space-before=\"1pt\" type=\"mondai\"", big));
    ASSERT_TRUE(w.first().q_body_text);
    EXPECT_NE(w.first().q_body_text->find(big), std::string::npos);
}

}  // namespace
