// The Edit menu's Undo, Redo and Delete and the view's keys in the main
// window (QTest, offscreen), on the edit engine's two-problem builder
// worksheet shown in the view.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_stops.h"
#include "tests/support/edit_problems.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// The view shows the builder's worksheet of the edit engine's sample
// problems, drawn.
struct shown_sheet {
    started s;
    sheet built;
    shown_sheet() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        built.style.src_book = 1;
        built.style.src_page = 1;
        add_edit_problems(built);
        EXPECT_EQ(built.build(), 0) << built.msg;
        // As after an opening: the worksheet's problems, print editing.
        frame().problems() = built.problems;
        for (Mondai& m : frame().problems().entries) m.doc_value_a = m.print_position;
        view().document_style().show_mondai = 1;
        view().work_mode = WORK_MODE_PRINT_EDIT;
        view().m_bEditEnabled = 1;
        EXPECT_EQ(view().StoreDocument(built.out), 0) << view().compose_message;
        view().RefreshView();
        QApplication::setActiveWindow(&frame());
        frame().update_command_states();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const std::string& text() { return *view().document_text(); }
    int find(std::u16string_view what) {
        for (int i = 0; i + int(what.size()) <= ctx().seg_count; ++i) {
            bool match = true;
            for (std::size_t k = 0; k < what.size() && match; ++k) {
                const fseg& g = ctx().segs[std::size_t(i) + k];
                match = g.kind == FSEG_CHAR && g.chr.codes[0] == what[k];
            }
            if (match) return i;
        }
        return -1;
    }
    bool undo_enabled() { return frame().action(CMD_EDIT_UNDO)->isEnabled(); }
    bool redo_enabled() { return frame().action(CMD_EDIT_REDO)->isEnabled(); }
};

}  // namespace

TEST(EditWiring, DeleteAcrossProblemsThenUndoAndRedoByKeys) {
    shown_sheet w;
    const std::string before = w.text();
    EXPECT_FALSE(w.undo_enabled());
    EXPECT_FALSE(w.redo_enabled());

    const int first = w.find(u"下の文"), last = w.find(u"二番") + 1;
    ASSERT_GT(last, first);
    ASSERT_GT(first, 0);
    caret_place(w.ctx().anchor_rec, w.ctx(), first, 1);
    caret_place(w.ctx().caret_rec, w.ctx(), last, 2);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_DELETE));
    const std::string after = w.text();
    ASSERT_NE(after, before) << testing::PrintToString(w.s.rec.numbers()) << w.view().compose_message;
    EXPECT_EQ(after.find("最後の"), std::string::npos);
    EXPECT_NE(after.find("<number-e />の問題"), std::string::npos);
    // The standard bar's 元に戻す follows by itself while idle.
    QAction* bar_undo = nullptr;
    for (QAction* a : w.frame().bar(703)->actions())
        if (a->data().toInt() == CMD_BAR_UNDO) bar_undo = a;
    ASSERT_TRUE(bar_undo);
    // The paints while waiting show the worksheet as it stands.
    w.view().m_bFirstPaint = 0;
    w.view().m_bRebuildNeeded = 0;
    for (int i = 0; i < 40 && !bar_undo->isEnabled(); ++i) QTest::qWait(50);
    EXPECT_TRUE(bar_undo->isEnabled());
    w.frame().update_command_states();
    EXPECT_TRUE(w.undo_enabled());
    EXPECT_FALSE(w.redo_enabled());

    QTest::keyClick(&w.frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.text(), before);
    w.frame().update_command_states();
    EXPECT_FALSE(w.undo_enabled());
    EXPECT_TRUE(w.redo_enabled());

    QTest::keyClick(&w.frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.text(), after);
    w.frame().update_command_states();
    EXPECT_TRUE(w.undo_enabled());
    EXPECT_FALSE(w.redo_enabled());
}

TEST(EditWiring, SelectAllDeleteAndBackspaceBehindATable) {
    shown_sheet w;
    const std::string before = w.text();
    // Backspace with the caret before the text: the text after one Backspace
    // and then one Ctrl+Z.
    const auto backspace_before = [&](std::u16string_view text) {
        w.ctx().anchor_rec = caret_pos{};
        caret_place(w.ctx().caret_rec, w.ctx(), w.find(text), 1);
        QTest::keyClick(&w.view(), Qt::Key_Backspace);
        const std::string deleted = w.text();
        QTest::keyClick(&w.frame(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.text(), before);
        return deleted;
    };
    // Right behind the table it takes the whole table; behind an ordinary
    // character that character alone.
    const std::string table_gone = backspace_before(u"表の下");
    EXPECT_EQ(table_gone.find("<table"), std::string::npos);
    EXPECT_NE(table_gone.find("表の下の文です。"), std::string::npos);
    const std::string char_gone = backspace_before(u"下の文");
    EXPECT_NE(char_gone.find("表<caret />下の文です。"), std::string::npos);
    EXPECT_NE(char_gone.find("<table"), std::string::npos);

    // Select All and Delete empty the print and keep its numbered frames.
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"二つ目"), 1);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_SELECT_ALL));
    EXPECT_EQ(w.frame().edit().flags().select_all, 1);
    EXPECT_EQ(w.frame().edit().commands().selectFirstFrameId, 3);
    EXPECT_EQ(w.frame().edit().commands().selectLastFrameId, 4);
    QTest::keyClick(&w.view(), Qt::Key_Delete);
    EXPECT_EQ(w.text().find("二つ目"), std::string::npos);
    EXPECT_EQ(w.text().find("<table"), std::string::npos);
    EXPECT_NE(w.text().find("<number-e /></p></frame>"), std::string::npos);
    w.frame().update_command_states();
    EXPECT_TRUE(w.undo_enabled());
}
