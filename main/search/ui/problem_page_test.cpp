// The worksheet page 出題する問題 as a teacher uses it (offscreen): two
// problems of the sample book issued, then reordered by a drop, by the menu
// and by keys, a print break released, everything deleted; the trial build
// before issuing.
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/search_ui_test_support.h"
#include "platform/text/encoding.h"

namespace {

struct WorksheetPage : ::testing::Test {
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    recording_answerer answers;
    PrintTable prints;
    std::unique_ptr<CSearchMain> pane;
    int rebuilds = 0;

    void start(std::function<int()> trial = {}) {
        widgets_test_app();
        // The table's second print joins the tree where a test asks for it.
        prints.count = 1;
        for (int i = 0; i < 2; ++i) {
            prints.records[std::size_t(i)].print_id = i + 1;
            prints.records[std::size_t(i)].print_name = utf8_to_sjis("プリントNo." + std::to_string(i + 1)).value_or("");
        }
        search_pane_env env = pane_env(r, r.process, r.problems);
        env.trial_build = std::move(trial);
        env.prints = [this] {
            return std::vector<std::pair<int32_t, std::u16string>>{{1, u"プリントNo.1"}};
        };
        env.worksheet.process_folder = r.process;
        env.worksheet.prints = &prints;
        env.worksheet.rebuild_view = [this] { ++rebuilds; };
        pane = std::make_unique<CSearchMain>(env);
        pane->resize(500, 800);
        pane->show();
        ASSERT_TRUE(r.install(kSampleBookPackage));
        choose_textbook(*pane);
        pick_chapter_and_tick_two(*pane);
        QTest::mouseClick(pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    }
    CQuestProblem* page() { return pane->quest_page()->problem_page(); }
    CMyTreeCtrl* tree() { return page()->tree(); }
    worksheet_tree& model() { return page()->model(); }
    tree_handle print(int n) {
        tree_handle p = model().GetChildItem(model().GetRootItem());
        while (n-- > 0 && p != kTreeNone) p = model().GetNextSiblingItem(p);
        return p;
    }
    // The problem ids under each print, and the labels of the first print.
    std::vector<std::vector<std::string>> layout() {
        std::vector<std::vector<std::string>> out;
        for (tree_handle p = print(0); p != kTreeNone; p = model().GetNextSiblingItem(p)) {
            out.emplace_back();
            for (tree_handle c = model().GetChildItem(p); c != kTreeNone; c = model().GetNextSiblingItem(c))
                out.back().push_back(r.problems.entries[std::size_t(model().GetItemData(c) / 1000)].id);
        }
        return out;
    }
    QString widget_label(int print_at, int child) {
        return tree()->topLevelItem(0)->child(print_at)->child(child)->text(0);
    }
    // A drag of the source item released over the target item.
    void drop(tree_handle source, tree_handle target) {
        QTreeWidgetItem* over = tree()->item_of(target);
        ASSERT_TRUE(over);
        QMimeData mime;
        mime.setData(kTreeItemMime, QByteArray::number(source));
        const QPoint at = tree()->visualItemRect(over).center();
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree()->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree()->viewport(), &move);
        QDropEvent event(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree()->viewport(), &event);
    }
};

using layout_t = std::vector<std::vector<std::string>>;

}  // namespace

TEST_F(WorksheetPage, ADropTheMenuAndKeysReorderAndTheLabelsFollow) {
    start();
    const layout_t issued{{"01000011", "01000012"}};
    ASSERT_EQ(layout(), issued);
    EXPECT_TRUE(widget_label(0, 0).startsWith(QStringLiteral("[1]")));
    const tree_handle first = model().GetChildItem(print(0));
    const tree_handle second = model().GetNextSiblingItem(first);
    // The first dropped on the second goes behind it; the labels renumber.
    drop(first, second);
    EXPECT_EQ(layout(), (layout_t{{"01000012", "01000011"}}));
    EXPECT_TRUE(widget_label(0, 0).startsWith(QStringLiteral("[1]")));
    EXPECT_TRUE(widget_label(0, 1).startsWith(QStringLiteral("[2]")));
    EXPECT_GT(rebuilds, 0);
    // A drop on empty space or a dragged root moves nothing.
    drop(model().GetRootItem(), model().GetChildItem(print(0)));
    EXPECT_EQ(layout(), (layout_t{{"01000012", "01000011"}}));
    // 出題順序を繰り上げる on the second, as the menu offers it.
    const tree_handle last = model().GetNextSiblingItem(model().GetChildItem(print(0)));
    std::unique_ptr<QMenu> menu(tree()->BuildContextMenu(last, nullptr));
    ASSERT_EQ(menu->actions().value(0)->text(), QStringLiteral("出題順序を繰り上げる"));
    EXPECT_TRUE(menu->actions().value(0)->isEnabled());
    page()->RunCommand(menu->actions().value(0)->data().toInt(), last);
    EXPECT_EQ(layout(), issued);
    // Space on a print item changes nothing; on a problem it unticks it and
    // its number goes.
    tree()->setFocus();
    tree()->select_handle(print(0));
    QTest::keyClick(tree(), Qt::Key_Space);
    EXPECT_EQ(model().GetCheck(print(0)), 1);
    const tree_handle top = model().GetChildItem(print(0));
    tree()->select_handle(top);
    QTest::keyClick(tree(), Qt::Key_Space);
    EXPECT_EQ(model().GetCheck(top), 0);
    EXPECT_EQ(r.problems.entries[std::size_t(model().GetItemData(top) / 1000)].worksheet_ticked, 0);
    EXPECT_FALSE(widget_label(0, 0).startsWith(QStringLiteral("[")));
    EXPECT_TRUE(widget_label(0, 1).startsWith(QStringLiteral("[1]")));
}

TEST_F(WorksheetPage, APrintItemsCheckBoxIsInert) {
    start();
    QTreeWidgetItem* p = tree()->item_of(print(0));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->flags() & Qt::ItemIsUserCheckable);
    const QRect at = tree()->visualItemRect(p);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, QPoint(at.left() + 8, at.center().y()));
    EXPECT_EQ(model().GetCheck(print(0)), 1);
    EXPECT_NE(tree()->currentItem(), p);
}

TEST_F(WorksheetPage, ReleasingPrintBreaksAsksAndDeletingAllAsksM0031) {
    start();
    // A second print in the table: the view's rebuild gives it its node.
    prints.count = 2;
    page()->RebuildWorksheetTree();
    ASSERT_EQ(layout().size(), 2u);
    // A problem dropped on the second print becomes its first.
    drop(model().GetNextSiblingItem(model().GetChildItem(print(0))), print(1));
    page()->RebuildWorksheetTree();
    EXPECT_EQ(layout(), (layout_t{{"01000011"}, {"01000012"}}));
    // Released with a problem: M0279, and Cancel changes nothing.
    answers.script({ANSWER_CANCEL});
    page()->RunCommand(CMD_TREE_RELEASE_BREAK, print(1));
    EXPECT_EQ(answers.numbers().back(), 279);
    EXPECT_EQ(prints.count, 2);
    page()->RunCommand(CMD_TREE_RELEASE_BREAK, print(1));
    EXPECT_EQ(prints.count, 1);
    EXPECT_EQ(layout(), (layout_t{{"01000011", "01000012"}}));
    EXPECT_NE(answers.messages.back().text.find("プリントNo.1"), std::string::npos);
    // 全て削除: M0031; after OK one empty print and the root of 0 problems.
    answers.script({ANSWER_CANCEL});
    QTest::mouseClick(page()->delete_all_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers().back(), 31);
    EXPECT_EQ(layout().front().size(), 2u);
    QTest::mouseClick(page()->delete_all_button(), Qt::LeftButton);
    EXPECT_EQ(layout(), (layout_t{{}}));
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("全ての問題(0問)"));
    // The results lose their worksheet marks.
    for (const QuestSelectStyType& q : pane->state().records) EXPECT_EQ(q.mark, 0);
}

TEST_F(WorksheetPage, DeletingAProblemByTheMenuUnticksItsResult) {
    start();
    const tree_handle first = model().GetChildItem(print(0));
    const std::string id = r.problems.entries[std::size_t(model().GetItemData(first) / 1000)].id;
    page()->RunCommand(CMD_TREE_DELETE, first);
    EXPECT_EQ(layout(), (layout_t{{"01000012"}}));
    EXPECT_TRUE(widget_label(0, 0).startsWith(QStringLiteral("[1]")));
    // The deleted problem's result is no longer grey; the other still is.
    for (const QuestSelectStyType& q : pane->state().records) {
        if (q.problem_id == id) EXPECT_EQ(q.mark, 0);
        if (q.problem_id == "01000012") EXPECT_EQ(q.mark, 1);
    }
}

TEST_F(WorksheetPage, AFailingTrialBuildShowsM0008AndIssuesNothing) {
    int trials = 0;
    start([&trials] {
        ++trials;
        return -1;
    });
    EXPECT_EQ(trials, 1);
    EXPECT_TRUE(answers.shown(8));
    EXPECT_EQ(model().GetRootItem(), kTreeNone);
}

TEST_F(WorksheetPage, IssuedProblemsCarryTheirMarkImages) {
    start();
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* item = tree()->topLevelItem(0)->child(0)->child(i);
        EXPECT_FALSE(item->icon(0).isNull());
        EXPECT_EQ(item->data(0, kTreeImageRole).toInt(), TREE_IMAGE_PLAIN);
    }
    EXPECT_TRUE(tree()->topLevelItem(0)->icon(0).isNull());  // the root: no mark
    EXPECT_EQ(CMyTreeCtrl::mark_icon(TREE_IMAGE_BOTH).pixmap(36, 16).size(), QSize(36, 16));
}
