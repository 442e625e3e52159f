// Right clicks over the builder worksheet in the view (QTest, offscreen):
// the menu of what lies under the pointer with its items' states.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/view_menus.h"
#include "main/compose/caret_stops.h"
#include "tests/support/edit_problems.h"
#include "tests/support/worksheet_sheet.h"

namespace {

struct menu_sheet {
    started s;
    sheet built;
    menu_sheet() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        built.style.src_book = 1;
        built.style.src_page = 1;
        Mondai& one = built.add("00000001");
        set_problem_text(one, edit_problem_one());
        one.source_kind = "01";
        one.book_title = "教科書";
        one.source_page = 12;
        EXPECT_EQ(built.build(), 0) << built.msg;
        std::string msg;
        copy_varno_style(s.view().document_style(), built.style, msg);
        EXPECT_EQ(s.view().StoreDocument(built.out), 0) << s.view().compose_message;
        s.view().RefreshView();
        s.view().work_mode = WORK_MODE_PRINT_EDIT;
        s.view().m_bEditEnabled = 1;
        s.frame().session().settings.CurrentView = 2;
    }
    fcmini_ctx& ctx() { return s.frame().context(); }
    // The first segment that the test picks.
    template <class F>
    int first(F pick) {
        for (int i = 0; i < ctx().seg_count; ++i)
            if (pick(ctx().segs[std::size_t(i)])) return i;
        return -1;
    }
    std::unique_ptr<QMenu> open(view_hit hit) {
        return std::unique_ptr<QMenu>(OnViewContextMenu(s.frame(), hit, QPoint(10, 10), false));
    }
};

QAction* find(QMenu* m, int id) {
    for (QAction* a : m->actions()) {
        if (a->menu())
            if (QAction* in = find(a->menu(), id)) return in;
        if (a->data().toInt() == id && !a->menu()) return a;
    }
    return nullptr;
}

}  // namespace

TEST(ViewMenus, RightClicksOpenTheMenuOfWhatLiesUnderThePointer) {
    menu_sheet m;
    // A character of the text: menu 267, the caret moved onto it.
    const int text = m.first([](const fseg& g) { return g.kind == FSEG_CHAR && g.chr.codes[0] == u'次'; });
    ASSERT_GT(text, 0);
    auto menu = m.open({text, 0, true});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "267");
    EXPECT_EQ(m.ctx().caret_rec.seg, text);
    EXPECT_FALSE(find(menu.get(), 57634)->isEnabled());
    EXPECT_TRUE(find(menu.get(), 32870)->isEnabled());

    // A cell of the table: 541.
    const int cell = m.first([](const fseg& g) { return g.kind == FSEG_CHAR && g.chr.codes[0] == u'甲'; });
    ASSERT_GT(cell, 0);
    menu = m.open({cell, 0, true});
    EXPECT_EQ(menu->objectName(), "541");

    // The problem number run: 1670; the source line: 1674 with the display
    // items checked as the style shows them.
    const int number = m.first([](const fseg& g) { return g.kind == FSEG_CHAR && g.run_flag == 1; });
    ASSERT_GT(number, 0);
    EXPECT_EQ(m.open({number, 0, true})->objectName(), "1670");
    const int source = m.first([](const fseg& g) { return g.kind == FSEG_CHAR && g.run_flag == 2; });
    ASSERT_GT(source, 0);
    menu = m.open({source, 0, true});
    EXPECT_EQ(menu->objectName(), "1674");
    EXPECT_FALSE(find(menu.get(), 33326)->isEnabled());
    EXPECT_TRUE(find(menu.get(), 33327)->isChecked());
    EXPECT_TRUE(find(menu.get(), 33330)->isChecked());
    EXPECT_FALSE(find(menu.get(), 33328)->isChecked());

    // A selection kept under the pointer offers cut and copy.
    caret_place(m.ctx().anchor_rec, m.ctx(), text, 1);
    caret_place(m.ctx().caret_rec, m.ctx(), text + 1, 2);
    menu = m.open({text, 0, true});
    EXPECT_EQ(m.ctx().anchor_rec.seg, text);
    EXPECT_TRUE(find(menu.get(), 57634)->isEnabled());
    EXPECT_TRUE(find(menu.get(), 57635)->isEnabled());

    // A block's border: 265, its block commands as their enablers allow
    // (none registered yet: greyed); a print head's border in answer-sheet
    // editing: 542 with 33192 and 33189 greyed.
    menu = m.open({-1, 2, false});
    EXPECT_EQ(menu->objectName(), "265");
    EXPECT_FALSE(find(menu.get(), 32881)->isEnabled());
    m.s.view().work_mode = WORK_MODE_ANSWER_SHEET;
    menu = m.open({-1, 20, false});
    EXPECT_EQ(menu->objectName(), "542");
    EXPECT_FALSE(find(menu.get(), 33192)->isEnabled());
    EXPECT_FALSE(find(menu.get(), 33189)->isEnabled());
    EXPECT_TRUE(find(menu.get(), 33340)->isEnabled());

    // Problem selection: the view-switch menu 306.
    m.s.view().work_mode = WORK_MODE_PROBLEM_SELECTION;
    menu = m.open({text, 0, true});
    EXPECT_EQ(menu->objectName(), "306");
    EXPECT_FALSE(find(menu.get(), 33018)->isEnabled());
    EXPECT_TRUE(find(menu.get(), 33016)->isEnabled());
}
