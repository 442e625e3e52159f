// The search window's worksheet tree wired into the main window (QTest,
// offscreen, a fresh user with the sample book installed): issuing is one
// undo step, and an edit of the worksheet brings the tree back in step.
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/ui/edit_wiring.h"
#include "main/database/openers.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/search_ui_test_support.h"
#include "tests/support/run_tool.h"

namespace {

struct issued_worksheet {
    started s{kSearchBin};
    CSearchMain* pane = nullptr;

    issued_worksheet() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        EXPECT_EQ(install_book_package(kSearchBin, kSampleBookPackage, s.app.session.data_root, s.user.root()), "");
        pane = qobject_cast<CSearchMain*>(s.frame().search_window());
    }
    worksheet_tree& model() { return pane->quest_page()->problem_page()->model(); }
    int32_t problems_on_tree() {
        int32_t n = 0;
        model().Walk(kTreeNone, [&](tree_handle, int depth) { n += depth == 3 ? 1 : 0; });
        return n;
    }
    const std::string& document() { return *s.view().document_text(); }
};

}  // namespace

TEST(WorksheetTreeWiring, IssuingIsOneUndoStepAndEditsBringTheTreeBack) {
    issued_worksheet w;
    ASSERT_TRUE(w.pane);
    // The pane's column shows once the window's first events ran.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.pane->isVisible());
    choose_textbook(*w.pane);
    pick_chapter_and_tick_two(*w.pane);
    // The empty worksheet the teacher starts from.
    w.s.view().RebuildPrint("", "", 2, w.s.view().document_style());
    ASSERT_TRUE(w.s.view().document_text());
    QTest::mouseClick(w.pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    ASSERT_EQ(w.problems_on_tree(), 2);
    EXPECT_NE(w.document().find("mondai-id=\"01000011\""), std::string::npos);
    EXPECT_NE(w.document().find("mondai-id=\"01000012\""), std::string::npos);

    // Undo takes the issue back in one step: the empty worksheet and tree.
    CEditCommands& c = w.s.frame().edit().commands();
    ASSERT_EQ(c.Undo(), 1) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(w.problems_on_tree(), 0);
    EXPECT_EQ(w.document().find("mondai-id=\"01000011\""), std::string::npos);
    for (const QuestSelectStyType& r : w.pane->state().records) EXPECT_EQ(r.mark, 0);
    // Issued again, then an edit that marks the first problem's frames
    // deleted: the tree follows the document at once, and back with undo.
    for (int i = 0; i < 2; ++i)
        w.pane->quest_page()->result_page()->tree()->topLevelItem(0)->child(i)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(w.pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    ASSERT_EQ(w.problems_on_tree(), 2);
    std::string edited = w.document();
    const std::string id = "mondai-id=\"01000011\"", mark = "delete-flg=\"1\" ";
    for (std::size_t at = edited.find(id); at != std::string::npos; at = edited.find(id, at + mark.size() + id.size()))
        edited.insert(at, mark);
    ASSERT_EQ(c.ApplyEdit(edited, 0), 1);
    EXPECT_EQ(w.problems_on_tree(), 1);
    ASSERT_EQ(c.Undo(), 1);
    EXPECT_EQ(w.problems_on_tree(), 2);
}

// The first issue on the view as the program starts: Undo gives the empty
// worksheet back, the view rebuilds it from the emptied problems, and Redo
// (and Undo again) still go on from there.
TEST(WorksheetTreeWiring, RedoAfterUndoingTheFirstIssue) {
    issued_worksheet w;
    ASSERT_TRUE(w.pane);
    QCoreApplication::processEvents();
    choose_textbook(*w.pane);
    pick_chapter_and_tick_two(*w.pane);
    QTest::mouseClick(w.pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    ASSERT_EQ(w.problems_on_tree(), 2);
    const std::string issued = w.document();
    edit_menu_host& host = w.s.frame().edit().host();
    ASSERT_TRUE(OnUpdateEditUndo(host));

    QTest::keyClick(&w.s.frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.problems_on_tree(), 0);
    EXPECT_EQ(w.document().find("mondai-id=\"01000011\""), std::string::npos);
    // The view paints: it rebuilds the worksheet of the emptied problems.
    w.s.view().repaint();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(w.document().find("mondai-id=\"01000011\""), std::string::npos);
    ASSERT_TRUE(OnUpdateEditRedo(host));

    QTest::keyClick(&w.s.frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.problems_on_tree(), 2);
    EXPECT_TRUE(w.document() == issued);
    EXPECT_TRUE(OnUpdateEditUndo(host));
    EXPECT_FALSE(OnUpdateEditRedo(host));
    QTest::keyClick(&w.s.frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.problems_on_tree(), 0);
}
