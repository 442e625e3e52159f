// The sub-question frame commands in the main window (QTest, offscreen): a
// worksheet table shown in the view, 小問枠を分割 and 小問枠を下に追加 run
// through the command table with 小問枠数指定 answered, Undo, a refused
// count, and a failed composition that leaves the worksheet as it was.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/view/caret_format.h"
#include "main/settings/ui/shomon_frame_number.h"
#include "main/table/model/table_shape_test_support.h"
#include "main/table/model/table_test_support.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/worksheet_sheet.h"

namespace {

struct sub_frame_window {
    started s;
    sheet built;
    explicit sub_frame_window(const std::string& table) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        part_set p;
        p.problem.push_back(para("表の前の段落"));
        p.problem.push_back(table);
        set_problem_text(built.add("00000001"), p);
        EXPECT_EQ(built.build(), 0) << built.msg;
        frame().problems() = built.problems;
        view().work_mode = WORK_MODE_PRINT_EDIT;
        view().m_bEditEnabled = 1;
        frame().resize(1000, 800);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        EXPECT_EQ(view().ShowOpenedDocument(built.out, built.style), 0) << view().compose_message;
        EXPECT_EQ(view().host().enter_print_edit(), 1);
        view().repaint();
        s.rec.clear();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const std::string& text() { return *view().document_text(); }
    void caret_in(int row, int column) {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind != FSEG_CELL || g.cell.row_no != row || g.cell.col_no != column) continue;
            for (int k = i + 1; k < ctx().seg_count; ++k)
                if (ctx().segs[std::size_t(k)].kind == FSEG_CHAR) {
                    ctx().anchor_rec = caret_pos{};
                    caret_place(ctx().caret_rec, ctx(), k, 1);
                    select_table_cells(ctx());
                    // What the view reads at the caret when it paints.
                    GetCaretInfo(ctx(), ctx().caret_rec, ctx().anchor_rec, view().caret_info, view().caret_flags);
                    return;
                }
        }
        ADD_FAILURE() << "no cell " << row << "," << column;
    }
    std::string shape() {
        std::string t = text().substr(text().find("<table"));
        t = t.substr(0, t.find("</table>") + 8);
        t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
        TableModel m;
        if (m.Load(to_wide(t)) != 0) return "(unreadable)";
        return table_shape(m);
    }
    // Runs the command with the count typed into 小問枠数指定 and 作成
    // pressed (once more after a refusal: キャンセル).
    void run(int id, const char* count) {
        QTimer::singleShot(0, [count] {
            for (int i = 0; i < 200 && !QApplication::activeModalWidget(); ++i) QTest::qWait(10);
            auto* d = qobject_cast<CShomonFrameNumber*>(QApplication::activeModalWidget());
            if (!d) return;
            d->count_edit()->setText(count);
            d->button(1)->click();
            if (d->isVisible()) d->button(2)->click();
        });
        frame().commands().execute(id);
    }
};

}  // namespace

// 小問枠を分割 into 3 from the menu, and Undo; 小問枠を下に追加 with 2 frames
// adds a row of 4 cells under the caret's row.
TEST(SubFrameCommands, SplitAndAddFromTheMenuAndUndo) {
    sub_frame_window w(letters_table("AB|CD", 40));
    const std::string before = w.text();
    w.caret_in(1, 2);
    ASSERT_TRUE(w.frame().commands().query(CMD_ANSWER_SPLIT).enabled);
    w.run(CMD_ANSWER_SPLIT, "3");
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_EQ(w.shape(), "A B . .|C D < <");
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);

    w.caret_in(1, 1);
    w.run(CMD_ANSWER_ADD_BELOW, "2");
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_EQ(w.shape(), "A < B <|. . . .|C < D <");
}

// A count the row cannot take is refused (M0359, nothing changes); twenty
// pieces of a 20 mm cell do not compose: M0337 after the composition's own
// message, and the worksheet is as it was.
TEST(SubFrameCommands, RefusedCountsAndAFailedComposition) {
    sub_frame_window w(letters_table("AB|CD", 20));
    const std::string before = w.text();
    w.caret_in(1, 1);
    w.run(CMD_ANSWER_SPLIT, "30");
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{359});
    EXPECT_EQ(w.text(), before);

    w.s.rec.clear();
    w.caret_in(1, 1);
    w.run(CMD_ANSWER_SPLIT, "20");
    ASSERT_FALSE(w.s.rec.messages.empty());
    EXPECT_EQ(w.s.rec.messages.back().text.rfind("[M0337]", 0), 0u) << w.s.rec.messages.back().text;
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(w.shape(), "A B|C D");
}
