// The view follows the caret (QTest, offscreen, the main window of a new
// user's program with the sample book's problems issued into print
// editing, set in two columns, one problem's text long enough to fill the
// first page): with the bottom of the left column on the screen and the
// page's top scrolled away, an edit that takes the caret to the top of the
// right column (Enter, typed text, a formula put in with Enter, a figure
// put in from the figure editor, a paste)
// scrolls the caret into view; so does Enter at the end of the page, which
// takes it to the next page.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "main/app/command_ids.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/layout_access.h"
#include "main/view/page_cache.h"
#include "main/view/ui/dummy_view.h"
#include "platform/text/encoding.h"

namespace {

struct CaretFollow : issued_editing_test {
    CaretFollow() : issued_editing_test("caret_follow_") {}

    std::string long_sheet;
    varno_style style;
    int32_t page_width = 0, page_height = 0;

    void SetUp() override {
        issued_editing_test::SetUp();
        if (HasFatalFailure()) return;
        // The page area lower than a page: the bottom of the left column
        // and the top of the right one are not shown together.
        frame().resize(1100, 600);
        QApplication::processEvents();
        std::string msg;
        copy_varno_style(style, view().document_style(), msg);
        style.dansu = 2;
        long_sheet = text();
        const std::string end = "を解きなさい。";
        const std::size_t at = long_sheet.find(end);
        ASSERT_NE(at, std::string::npos);
        std::string words;
        for (int k = 0; k < 250; ++k) words += "方程式の解き方を順に確かめる。";
        long_sheet.insert(at, words);
        ASSERT_EQ(view().ShowOpenedDocument(long_sheet, style), 0) << view().compose_message;
        view().repaint();
        FCAccess(&ctx()).GetPageSize(page_width, page_height);
        ASSERT_GT(page_width, 0);
        // The figure editor of this program folder is the stand-in.
        const std::filesystem::path programs = out.root / "programs";
        std::filesystem::create_directories(programs / "Korrin");
        std::filesystem::create_symlink(std::filesystem::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in",
                                        programs / "Korrin" / "Plexa");
        frame().session().program_folder = programs;
    }
    // The column (0 the first page's left one) of a place of the page column.
    int column_of(int32_t x, int32_t y) const {
        return int(y / (page_height + kPageGap)) * 2 + (x >= page_width / 2 ? 1 : 0);
    }
    int caret_column() { return column_of(ctx().caret_rec.x, ctx().caret_rec.y); }
    // The last line of a column: the line after it opens the next one.
    int last_line_of_column(int column) {
        int previous = -1;
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = seg(i);
            if (g.kind != FSEG_LINE || g.nest_depth != 0) continue;
            if (previous >= 0 && column_of(seg(previous).drawn_x, seg(previous).drawn_y) == column &&
                column_of(g.drawn_x, g.drawn_y) == column + 1)
                return previous;
            previous = i;
        }
        return -1;
    }
    // The caret behind the last character of that line, the line shown
    // near the bottom of the page area.
    void caret_at_the_column_end(int column) {
        const int line = last_line_of_column(column);
        ASSERT_GT(line, 0);
        int last = -1;
        for (int i = line + 1; i < ctx().seg_count && seg(i).kind != FSEG_LINE; ++i)
            if (seg(i).kind == FSEG_CHAR && seg(i).no_caret == 0 && seg(i).chr.codes[0] != kParaEndMark) last = i;
        ASSERT_GT(last, 0);
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), last, 2);
        const int bottom = pt100_to_pixel(ctx().caret_rec.y + ctx().caret_rec.height, view().zoom()) +
                           page_display_shift(view().display_state(), view().zoom());
        const int x = pt100_to_pixel(ctx().caret_rec.x, view().zoom());
        view().set_scroll(QPoint(std::max(0, x - view().page_area().width() / 2),
                                 std::max(0, bottom + 80 - view().page_area().height())));
        view().repaint();
        view().setFocus();
    }
    void scroll_to_top() {
        view().set_scroll(QPoint(0, 0));
        view().repaint();
    }
    // The edit's posted steps, then its repaint.
    static void settle() {
        QTest::qWait(150);
        QApplication::processEvents();
    }
    bool caret_shown() {
        view().repaint();
        const QRect c = view().caret_rect();
        return c.height() > 0 && view().page_area().contains(c.topLeft()) && view().page_area().contains(c.bottomLeft());
    }
    // Keys typed at the widget that has the keyboard.
    static void keys(const char* typed) {
        for (const char* c = typed; *c; ++c) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), *c);
            QTest::qWait(20);
        }
    }
};

struct road {
    const char* name;
    std::function<void(CaretFollow&)> edit;
    int column;  // the column at whose end the caret stands: the edit takes it to the next
};

}  // namespace

TEST_F(CaretFollow, EditsAndCommandsThatMoveTheCaretAcrossTheColumnsScrollItIntoView) {
    const road roads[] = {
        {"Enter", [](CaretFollow& t) { QTest::keyClick(&t.view(), Qt::Key_Return); }, 0},
        {"Enter at the page's end", [](CaretFollow& t) { QTest::keyClick(&t.view(), Qt::Key_Return); }, 1},
        {"typed text", [](CaretFollow&) { keys("abcdefghij"); }, 0},
        {"a formula put in with Enter",
         [](CaretFollow& t) {
             ASSERT_TRUE(t.frame().commands().execute(CMD_FORMULA_EDIT_MODE));
             ASSERT_TRUE(t.view().formula_editing());
             // The teacher types into the worksheet's window, the control's
             // palette shown.
             ASSERT_TRUE(QTest::qWaitFor([] {
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (w->objectName() == "property_bar" && w->isVisible()) return true;
                 return false;
             }, 5000));
             t.frame().activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &t.frame(); }, 5000));
             keys("xyz");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !t.view().formula_editing(); }, 5000));
         },
         0},
        {"a figure put in with 関数・図形エディタを起動",
         [](CaretFollow& t) {
             ASSERT_TRUE(run_figure_command(t.frame(), CMD_START_FIGURE_EDITOR));
             if (t.frame().edit().host().sync) t.frame().edit().host().sync();
         },
         0},
        {"text pasted with Ctrl+V",
         [](CaretFollow& t) {
             QGuiApplication::clipboard()->setText(QStringLiteral("貼り付けた文字の列"));
             QTest::keyClick(&t.frame(), Qt::Key_V, Qt::ControlModifier);
         },
         0},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(view().ShowOpenedDocument(long_sheet, style), 0) << view().compose_message;
        view().repaint();
        ASSERT_NO_FATAL_FAILURE(caret_at_the_column_end(r.column));
        ASSERT_EQ(caret_column(), r.column) << ctx().caret_rec.x << "," << ctx().caret_rec.y << " line " << last_line_of_column(r.column) << " page " << page_width << "x" << page_height;
        ASSERT_TRUE(caret_shown());
        ASSERT_NO_FATAL_FAILURE(r.edit(*this));
        settle();
        EXPECT_EQ(caret_column(), r.column + 1) << ctx().caret_rec.x << "," << ctx().caret_rec.y;
        EXPECT_TRUE(caret_shown()) << "caret at " << view().caret_rect().y() << ", pages shown from "
                                   << view().page_area().y() << " to " << view().page_area().bottom();
        EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    }
}
