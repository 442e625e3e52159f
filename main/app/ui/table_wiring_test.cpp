// The table commands in the main window (QTest, offscreen): a worksheet
// with a merged table shown in the view, the commands run through the
// command table as the menus run them, and Undo from the Edit menu.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/table/model/table_shape_test_support.h"
#include "main/table/ui/table_property_dialog.h"
#include "main/table/ui/table_page_windows.h"
#include "main/table/ui/table_wiring.h"
#include "main/app/ui/common/num_controls.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/worksheet_sheet.h"

namespace {

struct table_window {
    started s;
    sheet built;
    explicit table_window(const std::string& table) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        part_set p;
        p.problem.push_back(para("表の前の段落"));
        p.problem.push_back(table);
        p.problem.push_back(para("表の後の段落"));
        set_problem_text(built.add("00000001"), p);
        EXPECT_EQ(built.build(), 0) << built.msg;
        frame().problems() = built.problems;
        for (Mondai& m : frame().problems().entries) m.doc_value_a = m.print_position;
        view().work_mode = WORK_MODE_PRINT_EDIT;
        view().m_bEditEnabled = 1;
        EXPECT_EQ(view().StoreDocument(built.out), 0) << view().compose_message;
        view().RefreshView();
        QApplication::setActiveWindow(&frame());
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const std::string& text() { return *view().document_text(); }
    int in_cell(int row, int column) {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind != FSEG_CELL || g.cell.row_no != row || g.cell.col_no != column) continue;
            for (int k = i + 1; k < ctx().seg_count; ++k)
                if (ctx().segs[std::size_t(k)].kind == FSEG_CHAR) return k;
        }
        return -1;
    }
    void caret_in(int row, int column) {
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), in_cell(row, column), 1);
        select_table_cells(ctx());
    }
    std::string shape() {
        std::string t = text().substr(text().find("<table"));
        t = t.substr(0, t.find("</table>") + 8);
        t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
        TableModel m;
        if (m.Load(to_wide(t)) != 0) return "(unreadable)";
        return table_shape(m);
    }
};

TEST(TableWindow, RowBelowAMergeFromTheMenuAndUndo) {
    table_window w(merged_table());
    const std::string before = w.text();
    w.caret_in(1, 1);
    EXPECT_TRUE(w.frame().commands().query(CMD_TABLE_ROW_BELOW).enabled);
    ASSERT_TRUE(w.frame().commands().execute(CMD_TABLE_ROW_BELOW));
    EXPECT_EQ(w.shape(), "A B C|^ . .|^ E F|G < I");
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);
}

TEST(TableWindow, OutsideATableTheCommandsAreOff) {
    table_window w(letters_table("ab|cd"));
    w.ctx().anchor_rec = caret_pos{};
    for (int i = 0; i < w.ctx().seg_count; ++i)
        if (w.ctx().segs[std::size_t(i)].kind == FSEG_CHAR) {
            caret_place(w.ctx().caret_rec, w.ctx(), i, 1);
            break;
        }
    for (int id : {CMD_TABLE_ROW_ABOVE, CMD_TABLE_COLUMN_RIGHT, CMD_TABLE_DELETE_ROW, CMD_TABLE_PROPERTIES})
        EXPECT_FALSE(w.frame().commands().query(id).enabled) << id;
    w.caret_in(2, 2);
    for (int id : {CMD_TABLE_ROW_ABOVE, CMD_TABLE_COLUMN_RIGHT, CMD_TABLE_DELETE_ROW, CMD_TABLE_PROPERTIES})
        EXPECT_TRUE(w.frame().commands().query(id).enabled) << id;
}

TEST(TableWindow, ThePropertiesDialogAppliesFromTheWindow) {
    table_window w(letters_table("ab|cd"));
    w.caret_in(1, 1);
    int runs = 0;
    w.frame().tables().run_properties = [&](CTablePropertyDialog& d) {
        ++runs;
        d.table_page()->right->click();
        d.table_page()->apply_button()->click();
    };
    ASSERT_TRUE(w.frame().commands().execute(CMD_TABLE_PROPERTIES));
    EXPECT_EQ(runs, 1);
    EXPECT_NE(w.text().find("table-align=\"right\""), std::string::npos);
    // The bar's preset: no dialog.
    w.caret_in(1, 1);
    ASSERT_TRUE(w.frame().commands().execute(CMD_BAR_CELL_BORDER));
    EXPECT_EQ(runs, 1);
}

}  // namespace
