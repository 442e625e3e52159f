// The table commands in the main window (QTest, offscreen): a worksheet
// with a merged table shown in the view, the commands run through the
// command table as the menus run them, and Undo from the Edit menu.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/format/ui/format_wiring.h"
#include "main/format/format_bars.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/editengine/internal_form.h"
#include "main/view/caret_format.h"
#include "main/table/model/table_shape_test_support.h"
#include "main/table/ui/table_property_dialog.h"
#include "main/table/ui/table_page_windows.h"
#include "main/table/ui/split_cell.h"
#include "main/table/ui/table_wiring.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/document/files/option_lists.h"
#include "platform/files/user_folders.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/page_cache.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/worksheet_sheet.h"

namespace {

struct table_window {
    started s;
    sheet built;
    // With a program folder, the program's styles, option lists and
    // pictures come from it, as they do for the teacher.
    explicit table_window(const std::string& table, const std::filesystem::path& program = {}) : s(program) {
        if (!program.empty()) set_program_folder(program);
        EXPECT_EQ(s.app.InitInstance(), 1);
        // What the start left queued (the first worksheet) runs before the
        // test's worksheet is shown.
        if (!program.empty()) QApplication::processEvents();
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
    // The shown table loaded into a model: its shape or its widths.
    std::string loaded(std::string (*show)(const TableModel&)) {
        std::string t = text().substr(text().find("<table"));
        t = t.substr(0, t.find("</table>") + 8);
        t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
        TableModel m;
        if (m.Load(to_wide(t)) != 0) return "(unreadable)";
        return show(m);
    }
    std::string widths() { return loaded(table_widths); }
    // The client point on the right border of a cell, half way down, where
    // the view shows the column cursor (as the teacher finds it).
    QPoint right_border(int row, int column) {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind != FSEG_CELL || g.cell.row_no != row || g.cell.col_no != column) continue;
            const seg_rect r = view().SegmentRect(i);
            const page_area_geometry& a = view().area_geometry();
            const int x = a.page_left - a.scroll_x + pt100_to_pixel(r.x + r.w, ctx().zoom);
            const int y = a.page_top - a.scroll_y + pt100_to_pixel(r.y + r.h / 2, ctx().zoom) +
                          page_display_shift(view().display_state(), view().zoom());
            for (int dy = 0; dy < 60; ++dy)
                for (int sign : {1, -1})
                    for (int dx = -3; dx <= 3; ++dx) {
                        const QPoint at(x + dx, y + sign * dy);
                        if (view().CursorAt(at) == VIEW_CURSOR_COLUMN) return at;
                    }
        }
        return {-1, -1};
    }
    // A border drag with the left button, as the mouse makes it.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&view(), Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int k = 1; k <= steps; ++k) {
            const QPoint at = from + (to - from) * k / steps;
            QMouseEvent move(QEvent::MouseMove, QPointF(at), view().mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(&view(), &move);
        }
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, to);
    }
    std::string shape() { return loaded(table_shape); }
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

TEST(TableWindow, ARefusedCommandKeepsTheStepsBeforeIt) {
    table_window w(letters_table("abc|def", 6));
    const std::string before = w.text();
    w.ctx().anchor_rec = caret_pos{};
    caret_place(w.ctx().anchor_rec, w.ctx(), w.in_cell(1, 1), 1);
    caret_place(w.ctx().caret_rec, w.ctx(), w.in_cell(1, 2), 1);
    select_table_cells(w.ctx());
    ASSERT_TRUE(w.frame().commands().execute(CMD_TABLE_MERGE));
    const std::string merged = w.text();
    ASSERT_NE(merged, before);
    // Three parts of a 6 mm cell cannot hold its paragraph: the composer
    // refuses, the worksheet goes back to the merge.
    w.frame().tables().run_split = [](CSplitCell& d) {
        d.columns_edit()->setText("3");
        d.rows_edit()->setText("1");
        d.OnOK();
        return d.result() == QDialog::Accepted;
    };
    w.caret_in(1, 3);
    // What the document holds as its internal form, and the text the view
    // shows, when the refusal is told.
    struct form_at_message : recording_answerer {
        const CPrintDoc* doc = nullptr;
        const DummyView* view = nullptr;
        std::string form, shown;
        int answer(const shown_message& m) override {
            if (doc) form = doc->m_internalXml;
            if (view && view->document_text()) shown = *view->document_text();
            return recording_answerer::answer(m);
        }
    } told;
    told.doc = &w.frame().edit().document();
    told.view = &w.view();
    ASSERT_TRUE(w.frame().commands().execute(CMD_TABLE_SPLIT));
    // The command's own message alone, without the view's M0115 before it.
    EXPECT_EQ(told.numbers(), std::vector<int>{348});
    EXPECT_EQ(w.text(), merged);
    // The document's internal form is the merged table's still (the
    // refused text's conversion wrote into it before the composer refused).
    std::string form, msg;
    ASSERT_EQ(fcmini_int_xml(merged, form, merged.size() * 10 + kDocumentTextLimit, msg), 0) << msg;
    EXPECT_TRUE(told.form == form);
    EXPECT_TRUE(told.shown == merged);
    EXPECT_TRUE(w.frame().edit().document().m_internalXml == form);
    EXPECT_TRUE(w.frame().commands().query(CMD_EDIT_UNDO).enabled);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);
}

TEST(TableWindow, TheEditMenuCutsAndDeletesWholeCells) {
    table_window w(letters_table("ab|cd"));
    const std::string before = w.text();
    const auto select_all_cells = [&] {
        caret_place(w.ctx().anchor_rec, w.ctx(), w.in_cell(1, 1), 1);
        caret_place(w.ctx().caret_rec, w.ctx(), w.in_cell(2, 2), 1);
        select_table_cells(w.ctx());
    };
    select_all_cells();
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_DELETE));
    EXPECT_EQ(w.shape(), ". .|. .");
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);
    QApplication::clipboard()->clear();
    select_all_cells();
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_CUT));
    EXPECT_EQ(w.shape(), ". .|. .");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("application/x-varno-text-block")) << data->formats().join(",").toStdString();
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);
}

TEST(TableWindow, TheParagraphBarFormatsWholeCells) {
    table_window w(letters_table("ab|cd"));
    // The caret in a cell: the bar's vertical alignment is the cell's.
    w.caret_in(2, 2);
    // What the view's paint reads at the caret, and the bars following the
    // selection, as after the mouse selected it.
    GetCaretInfo(w.ctx(), w.ctx().caret_rec, w.ctx().anchor_rec, w.view().caret_info, w.view().caret_flags);
    w.frame().format().SyncFormatToolbar();
    const std::string before = w.text();
    ASSERT_TRUE(w.frame().commands().execute(CMD_VALIGN_BOTTOM));
    // Only the cells' vertical alignment changed in the table.
    const auto table_of = [](const std::string& t) {
        const std::size_t at = t.find("<table");
        return t.substr(at, t.find("</table>", at) + 8 - at);
    };
    std::string expected = table_of(before), got = table_of(w.text());
    for (std::string* t : {&expected, &got}) {
        for (std::size_t at = t->find("valign=\""); at != std::string::npos; at = t->find("valign=\"", at + 1))
            t->replace(at, t->find('"', at + 8) - at + 1, "valign=\"?\"");
        for (const std::string marker : {"<caret />", "<pend />"})
            for (std::size_t at = t->find(marker); at != std::string::npos; at = t->find(marker))
                t->erase(at, marker.size());
    }
    EXPECT_EQ(got, expected);
    const std::string table = w.text().substr(w.text().find("<table"));
    std::size_t bottoms = 0;
    for (std::size_t at = table.find("valign=\"bottom\""); at != std::string::npos; at = table.find("valign=\"bottom\"", at + 1))
        ++bottoms;
    EXPECT_EQ(bottoms, 1u);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);
}

// The table menu's 挿入 and 削除 popups: enabled with the caret in a cell,
// greyed with a range of cells, and as they were outside a table.
TEST(TableWindow, TheTableMenusPopupsGreyWithARangeOfCells) {
    table_window w(letters_table("abc|def"));
    const auto popup = [&](int first_item) {
        QAction* item = w.frame().action(first_item);
        auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
        return menu ? menu->menuAction() : nullptr;
    };
    QAction* insert = popup(CMD_TABLE_ROW_ABOVE);
    QAction* remove = popup(CMD_TABLE_DELETE_ROW);
    ASSERT_TRUE(insert && remove);
    ASSERT_NE(insert, remove);
    w.caret_in(1, 2);
    w.frame().update_command_states();
    EXPECT_TRUE(insert->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    caret_place(w.ctx().anchor_rec, w.ctx(), w.in_cell(1, 1), 1);
    caret_place(w.ctx().caret_rec, w.ctx(), w.in_cell(2, 2), 1);
    select_table_cells(w.ctx());
    w.frame().update_command_states();
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // Outside the table the popups keep their state.
    w.ctx().anchor_rec = caret_pos{};
    for (int i = 0; i < w.ctx().seg_count; ++i)
        if (w.ctx().segs[std::size_t(i)].kind == FSEG_CHAR) {
            caret_place(w.ctx().caret_rec, w.ctx(), i, 1);
            break;
        }
    w.frame().update_command_states();
    EXPECT_FALSE(insert->isEnabled());
    w.caret_in(2, 3);
    w.frame().update_command_states();
    EXPECT_TRUE(insert->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
}

// Across cells the character bar formats whole cells: bold on in all four
// cells of a 2×2 table, then off, one undo step each; the bar's size goes
// into every cell's font.
TEST(TableWindow, TheCharacterBarFormatsWholeCells) {
    table_window w(letters_table("ab|cd"));
    const std::string before = w.text();
    const auto select_all_cells = [&] {
        caret_place(w.ctx().anchor_rec, w.ctx(), w.in_cell(1, 1), 1);
        caret_place(w.ctx().caret_rec, w.ctx(), w.in_cell(2, 2), 1);
        select_table_cells(w.ctx());
        GetCaretInfo(w.ctx(), w.ctx().caret_rec, w.ctx().anchor_rec, w.view().caret_info, w.view().caret_flags);
    };
    const auto count = [&](const std::string& what) {
        const std::string t = w.text().substr(w.text().find("<table"));
        int n = 0;
        for (std::size_t at = t.find(what); at != std::string::npos && at < t.find("</table>"); at = t.find(what, at + 1))
            ++n;
        return n;
    };
    select_all_cells();
    ASSERT_TRUE(w.frame().commands().execute(CMD_FORMAT_BOLD));
    EXPECT_EQ(count("<bold-s />"), 4);
    EXPECT_EQ(w.shape(), "a b|c d");
    const std::string bold = w.text();
    select_all_cells();
    ASSERT_TRUE(w.frame().commands().execute(CMD_FORMAT_BOLD));
    EXPECT_EQ(count("<bold-s />"), 0);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), bold);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(w.text(), before);
    select_all_cells();
    QComboBox* sizes = w.frame().character_bar()->size_list();
    ASSERT_NE(sizes, nullptr);
    sizes->setCurrentIndex(sizes->findText("12"));
    ASSERT_EQ(sizes->currentText(), QString("12"));
    ASSERT_TRUE(w.frame().commands().execute(CMD_FORMAT_SIZE));
    EXPECT_EQ(count("size=\"12.0"), 4) << w.text();
    EXPECT_EQ(count("size=\"10.50pt\""), 0);
}

// Dragged with the mouse on the worksheet, a border follows the mouse: the
// column left of it grows by the dragged distance on the screen, the next
// one gives it up, also in a table the composer shows narrower than its
// widths (60 mm in a narrower frame). A drag far past a neighbour stops
// where the neighbour keeps its narrowest shown width (10.5 pt), with no
// refusal from the composer.
TEST(TableWindow, ABorderDraggedWithTheMouseFollowsIt) {
    struct drag_case {
        const char* what;
        double column_mm;
        int pixels;  // to the right
        int column;  // whose right border is dragged
        bool far;    // stops at the neighbour's narrowest width
    };
    const drag_case cases[] = {
        {"right, a table shown at its widths", 8, 10, 1, false},
        {"left, a table shown at its widths", 8, -8, 1, false},
        {"far right, a table shown at its widths", 8, 100, 1, true},
        {"far right, a middle border", 8, 100, 2, true},
        {"right, a shrunk table", 20, 12, 1, false},
        {"left, a shrunk table", 20, -10, 2, false},
        {"far right, a shrunk table", 20, 200, 1, true},
    };
    for (const drag_case& c : cases) {
        SCOPED_TRACE(c.what);
        table_window w(letters_table("abc|def", c.column_mm));
        w.frame().resize(1400, 1000);
        w.frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.frame()));
        // The shown window's first paint has built its own worksheet: the
        // worksheet with the table goes in again.
        w.view().repaint();
        ASSERT_EQ(w.view().StoreDocument(w.built.out), 0) << w.view().compose_message;
        w.view().RefreshView();
        w.view().repaint();
        const auto shown = [&](int column) {
            for (int i = 0; i < w.ctx().seg_count; ++i) {
                const fseg& g = w.ctx().segs[std::size_t(i)];
                if (g.kind == FSEG_CELL && g.cell.row_no == 1 && g.cell.col_no == column) return g.width;
            }
            return -1;
        };
        const int32_t before = shown(c.column);
        const QPoint from = w.right_border(1, c.column);
        ASSERT_GE(from.x(), 0);
        const std::string text = w.text();
        w.s.rec.clear();
        w.drag(from, from + QPoint(c.pixels, 0));
        for (const shown_message& m : w.s.rec.messages) ADD_FAILURE() << m.text;
        EXPECT_TRUE(w.text() != text) << "the drag stored nothing";
        w.view().repaint();
        // One pixel is 75 (1/100 pt) at 100 %; a pixel either way for the
        // rounding of the screen and the composer.
        if (c.far)
            EXPECT_NEAR(shown(c.column + 1), 1050, 150) << w.widths();
        else
            EXPECT_NEAR(shown(c.column) - before, c.pixels * 75, 100) << w.widths();
        if (w.text() == text) continue;
        ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
        EXPECT_TRUE(w.text() == text) << "Undo gave another text back";
    }
}

// The frame attribute of the nth cell (from 0) of the worksheet's table:
// its sides top, right, bottom, left and the diagonals.
std::string cell_frame(const std::string& text, int nth) {
    std::size_t at = text.find("<entry ");
    for (int k = 0; k < nth && at != std::string::npos; ++k) at = text.find("<entry ", at + 1);
    if (at == std::string::npos) return {};
    const std::size_t from = text.find("frame=\"", at) + 7;
    return text.substr(from, text.find('"', from) - from);
}

// The table bar's cell-border button as the program builds it: its drop-down
// menu lists the option list's entries, each with the icon of its position
// drawn by the program (the same icon each time the menu opens); a chosen
// entry marks itself, applies its preset to the cell at the caret without a
// dialog and gives the button its icon, and the button's own click applies
// the marked entry again. Undo takes each back.
TEST(TableWindow, TheCellBorderMenuShowsItsIconsAndAppliesTheChosenPreset) {
    table_window w(letters_table("ab|cd"), kProgramFolder);
    QToolBar* bar = w.frame().bar(649);
    ASSERT_NE(bar, nullptr);
    QToolButton* button = nullptr;
    for (QAction* a : bar->actions())
        if (a->data().toInt() == CMD_BAR_CELL_BORDER) button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    ASSERT_NE(button, nullptr);
    auto* menu = qobject_cast<CBorderlineListMenu*>(button->menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);

    // The entries of the shipped list, in order, with their icons.
    std::vector<option_entry> entries;
    int default_index = -1;
    std::string msg;
    ASSERT_EQ(read_option_list(entries, 15, default_index, kProgramFolder / "style" / "options.lst",
                               "border_line_style", msg),
              11)
        << msg;
    ASSERT_EQ(menu->actions().size(), 11);
    const int icons[] = {652, 664, 665, 666, 667, 668, 669, 670, 671, 672, 673};
    std::vector<QImage> pictures;
    for (int i = 0; i < 11; ++i) {
        const std::string entry = ucs2_to_utf8(entries[std::size_t(i)].text);
        EXPECT_EQ(menu->actions()[i]->text().toStdString(), entry.substr(entry.find('|') + 1)) << i;
        EXPECT_EQ(menu->actions()[i]->data().toInt(), icons[i]) << i;
        const QImage picture(QString::fromStdString(
            (kProgramFolder / "image" / "ui" / ("icon_" + std::to_string(icons[i]) + ".png")).string()));
        ASSERT_FALSE(picture.isNull()) << icons[i];
        EXPECT_EQ(picture.size(), QSize(32, 32));
        for (const QImage& other : pictures) EXPECT_NE(picture, other) << "icon " << icons[i] << " repeats one";
        pictures.push_back(picture.convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_EQ(menu->selected_position(), default_index);

    // Shown twice, each item draws its icon at its left edge.
    for (int pass = 0; pass < 2; ++pass) {
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        for (int i = 0; i < 11; ++i) {
            auto* item = qobject_cast<QWidgetAction*>(menu->actions()[i]);
            ASSERT_TRUE(item && item->defaultWidget());
            const QImage drawn = item->defaultWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // The icon at (0, 1); the marked item's frame runs over its edge.
            EXPECT_EQ(drawn.copy(1, 2, 30, 29), pictures[std::size_t(i)].copy(1, 1, 30, 29))
                << "pass " << pass << " item " << i;
        }
        menu->close();
        QApplication::processEvents();
    }

    // 下二重罫線 (position 7) chosen for the first cell: its bottom double.
    const std::string before = w.text();
    ASSERT_EQ(cell_frame(before, 0), "thin,thin,thin,thin,none,none,none");
    w.caret_in(1, 1);
    w.frame().update_command_states();
    ASSERT_TRUE(button->isEnabled());
    menu->actions()[7]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(menu->selected_position(), 7);
    EXPECT_EQ(cell_frame(w.text(), 0), "thin,thin,double,thin,none,none,none");
    EXPECT_EQ(cell_frame(w.text(), 3), "thin,thin,thin,thin,none,none,none");
    EXPECT_EQ(button->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), pictures[7]);
    const std::string chosen = w.text();

    // The button's own part applies the marked entry again, to the last cell.
    w.caret_in(2, 2);
    w.frame().update_command_states();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(cell_frame(w.text(), 3), "thin,thin,double,thin,none,none,none");
    // 罫線なし (position 4) clears the four sides.
    w.caret_in(1, 2);
    menu->actions()[4]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cell_frame(w.text(), 1), "none,none,none,none,none,none,none");
    EXPECT_EQ(button->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), pictures[4]);

    for (int k = 0; k < 2; ++k) ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_TRUE(w.text() == chosen);
    ASSERT_TRUE(w.frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_TRUE(w.text() == before);
}

}  // namespace
