/*
 * Runs the property dialog on a small worksheet table and checks both the controls and the table
 * text that results. with_dialog opens the dialog through the properties command, hands it to the
 * test body and destroys it before the body's caller checks the text. The tests cover applying,
 * stepping, leaving a changed tab and padding a whole table. The split dialog is tested separately
 * by calling OnOK on given texts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "main/app/message_box.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/table/table_commands_test_support.h"
#include "main/table/ui/split_cell.h"
#include "main/table/ui/table_page_windows.h"
#include "main/table/ui/table_property_dialog.h"

namespace {

// The number before the bar is not simply the row plus one: row 4 carries 6.
const std::vector<std::string> kStyles = {"1|細線", "2|太線", "3|二重線", "4|点線", "6|破線"};

// The dialog run by the properties command on the worksheet's table, as
// the main window runs it; what to do while it is open is the test's.
void with_dialog(table_sheet& s, const std::function<void(CTablePropertyDialog&)>& run) {
    table_page_env env;
    env.commands = &s.commands;
    env.segments = &s.ctx();
    env.base_char_size = 10.5;
    // The handler borrows env and run from this call, so the command has to open the dialog before
    // with_dialog returns.
    s.on_properties = [&](const table_property_request& r, int) {
        CTablePropertyDialog d(env, kStyles, 0);
        d.Prepare(r);
        d.show();
        run(d);
    };
    s.tables.ShowTableProperties(-1);
}

// Selecting the text first makes the keys replace it. Real key presses send textEdited, which
// setText would not, so the page becomes modified as it does for a user.
void type_into(CNumEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

TEST(TablePropertyDialog, RightPlacementAndMarginsAppliedFromTheTablePage) {
    widgets_test_app();  // the widgets' application before the worksheet draws
    table_sheet s({letters_table("ab|cd")});
    const std::string before = s.text();
    s.caret_in(0, 1, 1);
    with_dialog(s, [&](CTablePropertyDialog& d) {
        CTableProperty* t = d.table_page();
        EXPECT_TRUE(t->left->isChecked());
        t->right->click();
        // The indent is open to left-aligned tables only, so the click on right must disable it at
        // once.
        EXPECT_FALSE(t->indent->isEnabled());
        type_into(t->leftMargin, "2");
        type_into(t->rightMargin, "2");
        t->apply_button()->click();
        EXPECT_EQ(t->page().modified, 0);
    });
    EXPECT_NE(s.table_text().find("table-align=\"right\""), std::string::npos) << s.table_text();
    // The left and right margins fill the second and fourth places; top and bottom keep 0.
    EXPECT_NE(s.table_text().find("margin=\"0.00mm,2.00mm,0.00mm,2.00mm\""), std::string::npos);
    // One undo brings back the whole text, so placement and margins were written as a single step.
    EXPECT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
}

// The spin of an edit on a page.
CNumSpinCtrl* spin_of(QWidget* page, CNumEdit* edit) {
    // findChildren searches all levels, which is needed because the spins sit inside group boxes.
    for (CNumSpinCtrl* s : page->findChildren<CNumSpinCtrl*>())
        if (s->buddy() == edit) return s;
    return nullptr;
}

// The up-down controls step the margins (0 to 30 by 1) and mark the page
// modified; the wrap pictures are one choice of two.
TEST(TablePropertyDialog, TheSpinsStepTheMarginsAndTheWrapPicturesChooseOne) {
    widgets_test_app();
    table_sheet s({letters_table("ab|cd")});
    s.caret_in(0, 1, 1);
    with_dialog(s, [&](CTablePropertyDialog& d) {
        CTableProperty* t = d.table_page();
        CNumSpinCtrl* top = spin_of(t, t->top);
        // A failed ASSERT leaves only this lambda; the check after with_dialog still runs.
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(t->page().modified, 0);
        top->step(1);
        top->step(1);
        EXPECT_EQ(t->top->text(), QString("2.0"));
        EXPECT_EQ(t->page().modified, 1);
        // From 2.0, forty steps would reach 42, so the text shows that the limit of 30 holds. One
        // step back gives the 29 expected in the table text.
        for (int k = 0; k < 40; ++k) top->step(1);
        EXPECT_EQ(t->top->text(), QString("30.0"));
        top->step(-1);
        EXPECT_TRUE(t->noWrap->isChecked());
        t->wrap->click();
        EXPECT_TRUE(t->wrap->isChecked());
        EXPECT_FALSE(t->noWrap->isChecked());
        // Back to no wrapping before the apply, so that the top margin is the only setting
        // changed.
        t->noWrap->click();
        t->apply_button()->click();
    });
    EXPECT_NE(s.table_text().find("margin=\"29.00mm,0.00mm,0.00mm,0.00mm\""), std::string::npos) << s.table_text();
}

TEST(TablePropertyDialog, AChangedTabAsksBeforeItIsLeft) {
    widgets_test_app();  // the widgets' application before the worksheet draws
    table_sheet s({letters_table("ab|cd")});
    s.caret_in(0, 1, 1);
    const std::string before = s.text();
    recording_answerer answers;
    // One answer for each attempt to leave the page, used in this order.
    answers.script({ANSWER_CANCEL, ANSWER_NO});
    with_dialog(s, [&](CTablePropertyDialog& d) {
        CTableProperty* t = d.table_page();
        type_into(t->leftMargin, "3");
        EXPECT_EQ(t->page().modified, 1);
        d.tabs()->setCurrentIndex(3);  // Cancel: the table page stays
        EXPECT_EQ(d.tabs()->currentIndex(), 0);
        EXPECT_EQ(t->leftMargin->text(), "3");
        d.tabs()->setCurrentIndex(3);  // No: its stored values come back
        EXPECT_EQ(d.tabs()->currentIndex(), 3);
        // The record is checked and not the edit: the typed 3 is gone from it and the stored 0 is
        // back.
        EXPECT_DOUBLE_EQ(d.pages().table.leftMargin, 0.0);
    });
    // The same question came up twice, so the cancelled attempt left the page modified.
    EXPECT_EQ(answers.numbers(), (std::vector<int>{227, 227}));
    EXPECT_EQ(s.text(), before);
}

TEST(TablePropertyDialog, TheCellPageSetsAPaddingForEveryCell) {
    widgets_test_app();  // the widgets' application before the worksheet draws
    table_sheet s({letters_table("ab|cd")});
    // The caret is in one cell only, yet the padding is expected in four, because the whole-table
    // box is checked.
    s.caret_in(0, 2, 2);
    with_dialog(s, [&](CTablePropertyDialog& d) {
        d.tabs()->setCurrentIndex(3);
        CTableCellProperty* c = d.cell_page();
        EXPECT_TRUE(c->wholeTable->isChecked());
        type_into(c->topPad, "1.5");
        // A line style is selected before the diagonal button is pressed, as the button itself
        // names only the direction.
        c->line_list()->setCurrentRow(0);
        c->falling->click();
        c->apply_button()->click();
    });
    const std::string t = s.table_text();
    std::size_t n = 0;
    // Each search starts one character past the last hit, so every cell of the two by two table is
    // counted once.
    for (std::size_t at = t.find("padding=\"1.5mm"); at != std::string::npos; at = t.find("padding=\"1.5mm", at + 1))
        ++n;
    EXPECT_EQ(n, 4u) << t;
    EXPECT_NE(t.find("<diag-d />"), std::string::npos);
}

TEST(SplitCellDialog, TheCountsItAccepts) {
    widgets_test_app();
    struct row {
        const char *columns, *rows;
        int message;
        bool accepted;
    };
    // Message 0 stands for none. The empty column count is refused silently, and "5" by "3" is the
    // one accepted pair.
    const row rows[] = {
        {"31", "1", 169, false}, {"2", "0", 140, false}, {"", "1", 0, false}, {"5", "3", 0, true},
    };
    for (const row& r : rows) {
        // A new recorder for each row keeps the messages of earlier rows out of the comparison.
        recording_answerer answers;
        CSplitCell d;
        d.columns_edit()->setText(r.columns);
        d.rows_edit()->setText(r.rows);
        d.OnOK();
        // A new dialog's result is not Accepted, so a refused OK can be told from the result
        // alone.
        EXPECT_EQ(d.result() == QDialog::Accepted, r.accepted) << r.columns;
        EXPECT_EQ(answers.numbers(), r.message ? std::vector<int>{r.message} : std::vector<int>{}) << r.columns;
        if (r.accepted) {
            EXPECT_EQ(d.columns(), 5);
            EXPECT_EQ(d.rows(), 3);
        }
    }
}

}  // namespace
