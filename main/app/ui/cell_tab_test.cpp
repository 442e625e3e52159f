// Tab and Shift+Tab in a table cell (QTest, offscreen, the main window of a
// new user's program with the sample book's problems issued into print
// editing, a 3 x 3 table put in with 挿入 → 表): a teacher filling the table
// types a cell's text and Tab, row by row; the caret stands at the end of
// the next cell's text, behind the table after the last cell; Shift+Tab
// goes back a cell and stays in the first one; outside a table Tab does
// nothing. The keys move the caret only: no tab goes into a cell, and the
// worksheet is not marked.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/app/command_ids.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/view/ui/dummy_view.h"

namespace {

struct CellTab : issued_editing_test {
    CellTab() : issued_editing_test("cell_tab_") {}

    void SetUp() override {
        issued_editing_test::SetUp();
        if (HasFatalFailure()) return;
        // A 3 x 3 table behind the problem's last sentence.
        const int stop = last_char(u'。');
        ASSERT_GT(stop, 0);
        click(stop);
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), stop, 2);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CSpinDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = true;
            d->columns_edit()->setText("3");
            d->rows_edit()->setText("3");
            d->accept();
        });
        frame().commands().execute(CMD_INSERT_TABLE);
        view().repaint();
        ASSERT_TRUE(seen);
        ASSERT_GT(table(), 0);
        ASSERT_EQ(cells().size(), 9u);
        s->rec.clear();
    }
    int last_char(char16_t code) {
        int at = -1;
        for (int i = 0; i < ctx().seg_count; ++i)
            if (seg(i).kind == FSEG_CHAR && seg(i).chr.codes[0] == code) at = i;
        return at;
    }
    void click(int i) {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, view_centre_of(view(), seg(i)));
        QTest::qWait(20);
    }
    int table() {
        for (int i = 0; i < ctx().seg_count; ++i)
            if (seg(i).kind == FSEG_TABLE) return i;
        return -1;
    }
    std::vector<int> cells() {
        std::vector<int> out;
        for_each_table_cell(ctx(), seg(table()), [&](int k, const fseg&) {
            out.push_back(k);
            return false;
        });
        return out;
    }
    // The cell that holds the caret (0 the first), -1 outside the table.
    int caret_cell() {
        const std::vector<int> all = cells();
        for (std::size_t k = 0; k < all.size(); ++k) {
            const int next = k + 1 < all.size() ? all[k + 1] : table();
            if (ctx().caret_rec.seg > all[k] && ctx().caret_rec.seg < next) return int(k);
        }
        return -1;
    }
    // Each cell's text, its paragraph marks left out.
    std::vector<std::u16string> cell_texts() {
        std::vector<std::u16string> out;
        for (int cell : cells()) {
            std::u16string t;
            for (int j = cell + 1; j < ctx().seg_count && seg(j).kind != FSEG_END; ++j)
                if (seg(j).kind == FSEG_CHAR && seg(j).chr.codes[0] != kParaEndMark) t.push_back(char16_t(seg(j).chr.codes[0]));
            out.push_back(t);
        }
        return out;
    }
    // A key at the widget that has the keyboard, as the teacher presses it.
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QTest::qWait(20);
    }
    static void type(char c) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), c);
        QTest::qWait(20);
    }
    // Past the typing timer's next tick.
    static void settle() { QTest::qWait(250); }
    // The caret at the end of a cell's text, as Tab leaves it: the next
    // key typed goes behind it.
    bool caret_at_end_of(int cell) {
        if (caret_cell() != cell || caret_has_selection(ctx())) return false;
        const int c = cells()[std::size_t(cell)];
        for (int j = c + 1; j < ctx().seg_count && seg(j).kind != FSEG_END; ++j) {
            const bool mark = seg(j).kind == FSEG_CHAR && seg(j).chr.codes[0] == kParaEndMark;
            if (!mark) continue;
            const caret_pos& r = ctx().caret_rec;
            return (r.seg == j && r.side == 1) || (r.seg == j - 1 && r.side == 2);
        }
        return false;
    }
};

}  // namespace

TEST_F(CellTab, TabAndShiftTabMoveTheCaretFromCellToCell) {
    click(cells()[0] + 3);
    ASSERT_EQ(caret_cell(), 0);
    // Saved: the keys alone leave the worksheet unmarked.
    save_to = (out.root / "table.vnus").string();
    ASSERT_EQ(frame().files().SaveWorksheetAs(), 1);
    ASSERT_FALSE(frame().files().worksheet_modified());
    const std::string saved = text();
    for (int k = 1; k <= 4; ++k) {
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
        EXPECT_TRUE(caret_at_end_of(k)) << k;
    }
    for (int k = 3; k >= 0; --k) {
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab, Qt::ShiftModifier));
        EXPECT_TRUE(caret_at_end_of(k)) << k;
    }
    // Shift+Tab in the first cell: the caret stays there.
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_TRUE(caret_at_end_of(0));
    settle();
    EXPECT_EQ(text(), saved);
    EXPECT_FALSE(frame().files().worksheet_modified());
    frame().update_bar_states();
    EXPECT_FALSE(frame().isWindowModified());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view()));
}

TEST_F(CellTab, ATableIsFilledRowByRowWithTab) {
    click(cells()[0] + 3);
    ASSERT_EQ(caret_cell(), 0);
    for (char c : std::string("abcdefghi")) {
        ASSERT_NO_FATAL_FAILURE(type(c));
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    }
    settle();
    EXPECT_EQ(cell_texts(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"}));
    const std::string stored = text();
    const std::string table_text = stored.substr(stored.find("<table"), stored.find("</table>") - stored.find("<table"));
    EXPECT_EQ(table_text.find('\t'), std::string::npos) << table_text;
    EXPECT_EQ(table_text.find("<tab/>"), std::string::npos) << table_text;
    EXPECT_EQ(table_text.find("<tab />"), std::string::npos) << table_text;
    // From the last cell behind the table; there Tab does nothing.
    EXPECT_EQ(ctx().caret_rec.seg, table());
    EXPECT_EQ(ctx().caret_rec.side, 2);
    const caret_pos behind = ctx().caret_rec;
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    settle();
    EXPECT_EQ(ctx().caret_rec.seg, behind.seg);
    EXPECT_EQ(ctx().caret_rec.side, behind.side);
    EXPECT_EQ(text(), stored);

    // Back a cell from the fifth: what is typed goes behind the fourth's text.
    click(last_char(u'e'));
    ASSERT_EQ(caret_cell(), 4);
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab, Qt::ShiftModifier));
    EXPECT_TRUE(caret_at_end_of(3));
    ASSERT_NO_FATAL_FAILURE(type('x'));
    settle();
    EXPECT_EQ(cell_texts()[3], u"dx");
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
}
