// The block menu's moves in the main window (QTest, offscreen) of a new
// user's program holding a built worksheet as an opening leaves it: the
// worksheet document rebuilt from the problems, the search window's tree
// and labels, the problem array, the caret, one undo step, the enablers and
// the text-block wording, the move across a print break with its question.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/block_move_commands.h"
#include "main/app/command_ids.h"
#include "main/app/ui/block_slots.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/blocks/blocks_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"

namespace {

// Problem 1 with two small problems, problems 2 and 3 in the first print
// (and a text block after them when asked), problem 4 alone in the second.
struct block_window {
    started s{kProgramFolder};
    sheet built;
    explicit block_window(int order, int alternate = 0, bool text_block = false) : built(order) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        std::string msg;
        EXPECT_EQ(copy_varno_style(built.style, view().document_style(), msg), 1) << msg;
        built.style.order = order;
        built.style.alternate_shomon = alternate;
        built.style.show_mondai = built.style.show_kotae = built.style.show_kaisetsu = 1;
        built.add_title(u"", u"<frame type=\"ptheader\" multicol=\"true\"><p>第1回</p></frame>");
        built.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                        u"<frame type=\"ptheader\" multicol=\"true\"><p>第2回</p></frame>");
        add_block_problem(built, "00000001", 2, "問01");
        add_block_problem(built, "00000002", 0, "問02");
        add_block_problem(built, "00000003", 0, "問03");
        if (text_block) add_text_block(built, "91000001", "連絡");
        add_block_problem(built, "00000004", 0, "問04");
        built.problems.entries.front().print_header_index = 0;
        built.problems.entries.back().print_header_index = 1;
        for (Mondai& m : built.problems.entries) m.folder_name = m.book_folder = "00000007";
        built.ctx.show_answers = built.ctx.show_explanation = 1;
        EXPECT_EQ(built.build(), 0) << built.msg;
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        frame().problems() = built.problems;
        // The view shows the answers and explanations.
        view().m_bAnswersHidden = view().m_bExplanationsHidden = 0;
        ClearPrintTable(*view().host().prints);
        AddPrint(u"第1回", *view().host().prints, false, false, false, {});
        AddPrint(u"第2回", *view().host().prints, false, false, false, {});
        EXPECT_EQ(view().ShowOpenedDocument(built.out, built.style), 0) << view().compose_message;
        EXPECT_EQ(view().host().enter_print_edit(), 1);
        EXPECT_EQ(view().display_state(), DISPLAY_PRINT);
        view().repaint();
        s.rec.clear();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return view().context(); }
    const std::string& text() { return *view().document_text(); }
    CPrintDoc& doc() { return frame().edit().document(); }
    int32_t block(int32_t type, int32_t mondai, int32_t seq = 0) {
        return block_of_frame(doc(), type, mondai, seq);
    }
    // The caret in a block, as a click there leaves it.
    void caret_in(int32_t type, int32_t mondai, int32_t seq = 0) {
        if (frame().edit().host().sync) frame().edit().host().sync();
        EXPECT_TRUE(PlaceCaretInBlock(ctx(), block(type, mondai, seq)));
    }
    // The frame the caret stands in.
    std::tuple<int32_t, int32_t, int32_t> caret_frame() {
        const fseg& g = ctx().segs[std::size_t(ctx().caret_rec.seg)];
        const fseg b = doc().GetBlockSegment(g.owner_frame);
        return {b.frame.frame_type, b.frame.mondai_id, b.frame.seq};
    }
    bool enabled(int id) { return frame().commands().query(id).enabled; }
    std::string item_text(int id) { return frame().action(id)->text().toStdString(); }
    // The problem items of the search window's tree, their labels, by print.
    std::vector<std::vector<std::string>> tree() {
        auto* pane = qobject_cast<CSearchMain*>(frame().search_window());
        const worksheet_tree& t = pane->quest_page()->problem_page()->model();
        std::vector<std::vector<std::string>> prints;
        for (tree_handle p = t.GetChildItem(t.GetRootItem()); p != kTreeNone; p = t.GetNextSiblingItem(p)) {
            prints.emplace_back();
            for (tree_handle q = t.GetChildItem(p); q != kTreeNone; q = t.GetNextSiblingItem(q)) {
                const int32_t data = t.GetItemData(q);
                prints.back().push_back(frame().problems().entries[std::size_t(data / 1000)].id.substr(6) + " " +
                                        ucs2_to_utf8(t.GetItemText(q)).substr(0, 3));
            }
        }
        return prints;
    }
    void undo() {
        frame().commands().execute(CMD_EDIT_UNDO);
        view().repaint();
    }
};

}  // namespace

// Problem 3 moves before problem 2 in every part; the search window's tree,
// its labels and the problem array follow; the caret stands in the moved
// frame, and the paints that follow build nothing again; one undo brings
// the worksheet back byte for byte, and redo moves it again.
TEST(BlockMoveCommands, AProblemMovesUpInEveryPartAndUndoesInOneStep) {
    block_window w(MONDAITHENKAITO);
    const std::string before = w.text();
    EXPECT_EQ(frames_layout(before), "P m1 m1.1 m1.2 m2 m3 z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3 | P m4 z o4 k4");
    w.caret_in(FRAME_MONDAI, 3);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_UP));
    EXPECT_EQ(w.item_text(CMD_BLOCK_UP), kMoveUpText);
    w.frame().commands().execute(CMD_BLOCK_UP);
    // The paints that follow keep the worksheet and the caret.
    w.view().repaint();
    QApplication::processEvents();
    EXPECT_EQ(frames_layout(w.text()),
              "P m1 m1.1 m1.2 m3 m2 z o1 o1.1 o1.2 o3 o2 k1 k1.1 k1.2 k3 k2 | P m4 z o4 k4");
    EXPECT_TRUE(w.s.rec.numbers().empty()) << (w.s.rec.messages.empty() ? "" : w.s.rec.messages[0].text);
    EXPECT_EQ(w.caret_frame(), std::make_tuple(FRAME_MONDAI, 3, 0));
    const mondai_array& a = w.frame().problems();
    EXPECT_LT(a.entries[2].print_position, a.entries[1].print_position);  // 3 before 2
    const auto tree = w.tree();
    ASSERT_FALSE(tree.empty());
    std::vector<std::string> first_print = tree.front();
    ASSERT_GE(first_print.size(), 3u);
    EXPECT_EQ(first_print[1].substr(0, 2), "03");
    EXPECT_EQ(first_print[2].substr(0, 2), "02");
    // The labels are numbered in the new order.
    EXPECT_EQ(first_print[1].substr(3), "[2]");
    EXPECT_EQ(first_print[2].substr(3), "[3]");
    w.undo();
    EXPECT_EQ(w.text(), before);
    // The step undone can be redone.
    ASSERT_TRUE(w.enabled(CMD_EDIT_REDO));
    w.frame().commands().execute(CMD_EDIT_REDO);
    w.view().repaint();
    EXPECT_EQ(frames_layout(w.text()),
              "P m1 m1.1 m1.2 m3 m2 z o1 o1.1 o1.2 o3 o2 k1 k1.1 k1.2 k3 k2 | P m4 z o4 k4");
}

// Problem 2 moving up opens the print; undone, problem 1 opens it again:
// a later rebuild writes the print head in front of problem 1.
TEST(BlockMoveCommands, AnUndoneMoveGivesThePrintItsFirstProblemBack) {
    block_window w(MONDAIONLY);
    const std::string layout = frames_layout(w.text());
    w.caret_in(FRAME_MONDAI, 2);
    w.frame().commands().execute(CMD_BLOCK_UP);
    EXPECT_EQ(frames_layout(w.text()).substr(0, 20), "P m2 m1 m1.1 m1.2 m3");
    w.undo();
    EXPECT_EQ(frames_layout(w.text()), layout);
    w.view().m_bRebuildNeeded = 1;
    w.view().repaint();
    EXPECT_EQ(frames_layout(w.text()), layout);
}

TEST(BlockMoveCommands, EnablersAndTheTextBlockWording) {
    block_window w(MONDAITHENKAITO, 0, true);
    w.caret_in(FRAME_MONDAI, 1);
    EXPECT_FALSE(w.enabled(CMD_BLOCK_UP));  // the first problem
    EXPECT_TRUE(w.enabled(CMD_BLOCK_DOWN));
    w.caret_in(FRAME_KAITO, 4);
    EXPECT_TRUE(w.enabled(CMD_BLOCK_UP));
    EXPECT_FALSE(w.enabled(CMD_BLOCK_DOWN));  // the last problem
    w.caret_in(FRAME_TEXT, 91000001);
    EXPECT_TRUE(w.enabled(CMD_BLOCK_UP));
    EXPECT_EQ(w.item_text(CMD_BLOCK_UP), kMoveTextBlockUpText);
    EXPECT_TRUE(w.enabled(CMD_BLOCK_DOWN));
    EXPECT_EQ(w.item_text(CMD_BLOCK_DOWN), kMoveTextBlockDownText);
    w.caret_in(FRAME_MONDAI, 2);
    EXPECT_TRUE(w.enabled(CMD_BLOCK_UP));
    EXPECT_EQ(w.item_text(CMD_BLOCK_UP), kMoveUpText);
    // The print head offers no block command.
    w.caret_in(FRAME_PTHEADER, 0);
    EXPECT_FALSE(w.enabled(CMD_BLOCK_UP));
    EXPECT_FALSE(w.enabled(CMD_BLOCK_DOWN));
}

// Right after the opening, before anything took the document level with
// the view (the main window's idle update of the bars does it a moment
// later), a click into problem 1 and the block menu: the moves are enabled
// as they are afterwards.
TEST(BlockMoveCommands, EnabledRightAfterTheOpeningAndAClick) {
    block_window w(MONDAITHENKAITO);
    const fcmini_ctx& c = w.ctx();
    int at = -1;
    for (int i = 1; i < c.seg_count && at < 0; ++i) {
        const fseg& f = c.segs[std::size_t(i)];
        if (f.kind != FSEG_FRAME || f.frame.frame_type != FRAME_MONDAI || f.frame.mondai_id != 1) continue;
        for (int k = i + 1; k < c.seg_count && c.segs[std::size_t(k)].kind != FSEG_FRAME && at < 0; ++k) {
            const fseg& g = c.segs[std::size_t(k)];
            if (g.kind == FSEG_CHAR && g.run_flag == 0 && g.no_caret == 0 && g.drawn_w > 0) at = k;
        }
    }
    ASSERT_GT(at, 0);
    const fseg& g = c.segs[std::size_t(at)];
    const page_area_geometry& a = w.view().area_geometry();
    const QPoint point(a.page_left - a.scroll_x + pt100_to_pixel(g.drawn_x + g.drawn_w / 2, w.view().zoom()),
                       a.page_top - a.scroll_y + pt100_to_pixel(g.drawn_y + g.drawn_h / 2, w.view().zoom()) +
                           page_display_shift(w.view().display_state(), w.view().zoom()));
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, point);
    EXPECT_FALSE(w.enabled(CMD_BLOCK_UP));  // the first problem
    EXPECT_TRUE(w.enabled(CMD_BLOCK_DOWN));
    EXPECT_TRUE(w.enabled(CMD_BLOCK_COPY));
}

TEST(BlockMoveCommands, AlternateSubQuestionsChangePlaces) {
    block_window w(ALTERNATE, 1);
    const std::string before = w.text();
    EXPECT_EQ(frames_layout(before).substr(0, 40), "P m1 m1.1 o1 o1.1 k1 k1.1 m1.2 o1.2 k1.2");
    w.caret_in(FRAME_MONDAI, 1, 2);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_UP));
    w.frame().commands().execute(CMD_BLOCK_UP);
    EXPECT_EQ(frames_layout(w.text()).substr(0, 40), "P m1 m1.2 o1 o1.2 k1 k1.2 m1.1 o1.1 k1.1");
    EXPECT_EQ(w.caret_frame(), std::make_tuple(FRAME_MONDAI, 1, 2));
    w.undo();
    EXPECT_EQ(w.text(), before);
}

// The only problem of the second print moving up asks M0267 with the
// print's name: Cancel changes nothing; OK moves it into the first print.
TEST(BlockMoveCommands, TheOnlyProblemOfAPrintAsksBeforeItLeaves) {
    block_window w(MONDAIONLY);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 4);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_UP));
    w.s.rec.script({ANSWER_CANCEL});
    w.frame().commands().execute(CMD_BLOCK_UP);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{267});
    EXPECT_NE(w.s.rec.messages.back().text.find("第2回"), std::string::npos) << w.s.rec.messages.back().text;
    EXPECT_EQ(w.text(), before);
    w.s.rec.clear();
    w.s.rec.script({ANSWER_OK});
    w.caret_in(FRAME_MONDAI, 4);
    w.frame().commands().execute(CMD_BLOCK_UP);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{267});
    const std::string after = frames_layout(w.text());
    EXPECT_EQ(after.substr(0, after.find(" |")), "P m1 m1.1 m1.2 m2 m3 m4");
    EXPECT_EQ(w.caret_frame(), std::make_tuple(FRAME_MONDAI, 4, 0));
    w.undo();
    EXPECT_EQ(w.text(), before);
}

// The last problem of a print moves down to the start of the next one
// without a question. (An answers-only worksheet opened in the window is
// not followed by the search window's tree, which reads question frames:
// its moves are the engine tests'.)
TEST(BlockMoveCommands, TheLastOfAPrintMovesIntoTheNextOne) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE}) {
        block_window w(order);
        const std::string before = w.text();
        const int32_t kind = order == KAITOONLY ? FRAME_KOTAE : FRAME_MONDAI;
        // Problem 3 down: the last of print 1 moves to the start of print 2.
        w.caret_in(kind, 3);
        ASSERT_TRUE(w.enabled(CMD_BLOCK_DOWN)) << order;
        w.frame().commands().execute(CMD_BLOCK_DOWN);
        const std::string after = frames_layout(w.text());
        const std::string second = after.substr(after.find("| ") + 2);
        EXPECT_EQ(second.substr(0, 2), "P ") << order << ": " << after;
        EXPECT_LT(second.find(order == KAITOONLY ? "o3" : "m3"), second.find(order == KAITOONLY ? "o4" : "m4"))
            << order << ": " << after;
        EXPECT_EQ(after.find(order == KAITOONLY ? "o3" : "m3"), after.rfind(order == KAITOONLY ? "o3" : "m3"));
        EXPECT_EQ(w.caret_frame(), std::make_tuple(kind, 3, 0)) << order;
        EXPECT_TRUE(w.s.rec.numbers().empty()) << order;
        w.undo();
        EXPECT_EQ(w.text(), before) << order;
    }
}

// Problem 3 moves before problem 2 in the other answer orders too, also
// from its explanation: the frames of every part the order shows follow,
// the caret stays on the moved frame, one undo restores the worksheet byte
// for byte. (An answers-only worksheet shown in the window loses its
// problems' places when it is stored, before any move: its moves are the
// engine tests'.)
TEST(BlockMoveCommands, AProblemMovesUpInEachOrder) {
    struct move_case {
        int order;
        int32_t kind;  // the frame the caret stands in
        const char* before;
        const char* after;
    } const cases[] = {
        {MONDAIONLY, FRAME_MONDAI, "P m1 m1.1 m1.2 m2 m3 | P m4", "P m1 m1.1 m1.2 m3 m2 | P m4"},
        {ALTERNATE, FRAME_MONDAI, "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4",
         "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m3 o3 k3 m2 o2 k2 | P m4 o4 k4"},
        {ALTERNATE, FRAME_KAITO, "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m2 o2 k2 m3 o3 k3 | P m4 o4 k4",
         "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 m3 o3 k3 m2 o2 k2 | P m4 o4 k4"},
    };
    for (const move_case& c : cases) {
        block_window w(c.order);
        const std::string before = w.text();
        EXPECT_EQ(frames_layout(before), c.before) << c.order;
        w.caret_in(c.kind, 3);
        ASSERT_TRUE(w.enabled(CMD_BLOCK_UP)) << c.order;
        w.frame().commands().execute(CMD_BLOCK_UP);
        w.view().repaint();
        EXPECT_EQ(frames_layout(w.text()), c.after) << c.order;
        EXPECT_TRUE(w.s.rec.numbers().empty()) << c.order;
        EXPECT_EQ(w.caret_frame(), std::make_tuple(c.kind, 3, 0)) << c.order;
        w.undo();
        EXPECT_EQ(w.text(), before) << c.order;
    }
}
