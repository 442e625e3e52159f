// The answer sheet's grid as 解答用紙編集 shows it in the main window
// (offscreen): on a sheet of two or three columns under a worksheet of two,
// every number cell of the grid holds its mark "（n）" on one line.
#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <string>

#include "main/app/ui/print_settings_test_support.h"
#include "main/compose/segments.h"
#include "main/settings/ui/answer_column_grid.h"
#include "main/settings/ui/answer_print_pages.h"
#include "platform/text/encoding.h"

namespace {

// A number cell of the shown sheet: its mark and how many lines it took.
struct answer_grid_mark {
    std::u16string mark;
    int lines = 0;
};

// The marks of the number cells (the odd columns) of every grid on screen.
std::vector<answer_grid_mark> answer_grid_marks(const fcmini_ctx& ctx) {
    std::vector<answer_grid_mark> out;
    for (int c = 0; c < ctx.seg_count; ++c) {
        const fseg& cell = ctx.segs[std::size_t(c)];
        if (cell.kind != FSEG_CELL || cell.cell.col_no % 2 == 0) continue;
        answer_grid_mark m;
        for (int i = c + 1; i < ctx.seg_count && ctx.segs[std::size_t(i)].kind != FSEG_END; ++i) {
            const fseg& g = ctx.segs[std::size_t(i)];
            if (g.kind == FSEG_LINE) ++m.lines;
            if (g.kind == FSEG_CHAR && g.chr.codes[0] != 0x21B2) m.mark += static_cast<char16_t>(g.chr.codes[0]);
        }
        if (!m.mark.empty() && m.mark.front() == u'（') out.push_back(m);
    }
    return out;
}

}  // namespace

// The first large problem with twelve sub-questions, one, two or three a
// row, on an answer sheet of two and of three columns: each of the twelve
// marks on one line, "（10）" to "（12）" too.
TEST(AnswerGridWindow, NumberMarksStayOnOneLineInTwoAndThreeColumns) {
    settings_sheet w;
    w.view().document_style().dansu = 2;
    w.view().RebuildPrint("", "", DISPLAY_PRINT, w.view().document_style());
    w.enter_answer_sheet();
    ASSERT_EQ(w.view().work_mode, WORK_MODE_ANSWER_SHEET);
    CSolutionBar* bar = w.settings().bar();
    const struct {
        int columns, per_row;
    } cases[] = {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (const auto& k : cases) {
        const std::string what = std::to_string(k.columns) + " columns, " + std::to_string(k.per_row) + " a row";
        SCOPED_TRACE(what);
        // 用紙設定: the sheet's columns, 適用.
        bar->tabs()->setCurrentIndex(1);
        CSolutionPrintStyle* page = bar->print_style();
        auto* columns = qobject_cast<QComboBox*>(page->item(1634));
        ASSERT_TRUE(columns);
        columns->setCurrentIndex(columns->findText(QString::number(k.columns)));
        qobject_cast<QPushButton*>(page->item(1258))->click();
        ASSERT_EQ(w.prints().records[0].print_style.dansu, k.columns);
        // 解答欄設定: 読込, the first large problem's twelve, 作成・更新.
        bar->tabs()->setCurrentIndex(0);
        CSolutionPrintSet* set = bar->print_set();
        qobject_cast<QAbstractButton*>(set->item(1644))->click();
        answer_column_grid& grid = set->grid()->grid();
        ASSERT_FALSE(grid.rows.empty());
        grid.rows[0].count = u"12";
        grid.rows[0].per_row = std::u16string(1, char16_t(u'0' + k.per_row));
        w.s.rec.clear();
        qobject_cast<QAbstractButton*>(set->item(1633))->click();
        w.view().repaint();
        ASSERT_EQ(w.view().shown_kind(), 3);
        const std::vector<answer_grid_mark> marks = answer_grid_marks(w.ctx());
        int first_problems = 0;
        for (const answer_grid_mark& m : marks) {
            EXPECT_EQ(m.lines, 1) << ucs2_to_utf8(m.mark);
            if (m.mark == u"（12）") ++first_problems;
        }
        EXPECT_GE(first_problems, 1);
        EXPECT_GE(marks.size(), 12u);
    }
}

// A sheet built by 作成・更新 at one column, then
// 用紙設定 three columns and 適用: the grid the teacher has not touched is
// built again for the narrower column, each mark on one line; a sheet she
// edited stays as she made it.
TEST(AnswerGridWindow, ApplyingNarrowerColumnsBuildsAnUntouchedGridAgain) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited by the teacher" : "as built");
        settings_sheet w;
        w.enter_answer_sheet();
        ASSERT_EQ(w.view().work_mode, WORK_MODE_ANSWER_SHEET);
        ASSERT_EQ(w.view().shown_kind(), 3);
        CSolutionBar* bar = w.settings().bar();
        // 解答欄設定: 読込, twelve sub-questions two a row, 作成・更新 at one
        // column.
        bar->tabs()->setCurrentIndex(0);
        CSolutionPrintSet* set = bar->print_set();
        qobject_cast<QAbstractButton*>(set->item(1644))->click();
        answer_column_grid& grid = set->grid()->grid();
        ASSERT_FALSE(grid.rows.empty());
        grid.rows[0].count = u"12";
        grid.rows[0].per_row = u"2";
        qobject_cast<QAbstractButton*>(set->item(1633))->click();
        w.view().repaint();
        ASSERT_FALSE(answer_grid_marks(w.ctx()).empty());
        if (edited) {
            w.type_on_sheet(u"先生のメモ");
            ASSERT_NE(w.view().document_text()->find("先生のメモ"), std::string::npos);
            w.view().repaint();
        }
        bar->tabs()->setCurrentIndex(1);
        CSolutionPrintStyle* page = bar->print_style();
        auto* columns = qobject_cast<QComboBox*>(page->item(1634));
        ASSERT_TRUE(columns);
        columns->setCurrentIndex(columns->findText("3"));
        w.s.rec.clear();
        qobject_cast<QPushButton*>(page->item(1258))->click();
        ASSERT_EQ(w.prints().records[0].print_style.dansu, 3);
        w.view().repaint();
        ASSERT_EQ(w.view().shown_kind(), 3);
        if (edited) {
            EXPECT_NE(w.view().document_text()->find("先生のメモ"), std::string::npos);
            continue;
        }
        const std::vector<answer_grid_mark> marks = answer_grid_marks(w.ctx());
        ASSERT_FALSE(marks.empty());
        for (const answer_grid_mark& m : marks) EXPECT_EQ(m.lines, 1) << ucs2_to_utf8(m.mark);
    }
}
