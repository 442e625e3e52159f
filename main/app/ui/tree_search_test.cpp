// ツリー検索 as a teacher uses it (offscreen, the real main window with the
// sample book): she opens a node of the curriculum tree by its arrow, closes
// another, and ticks contents one after another with the space bar; every
// node stays as she left it, and each tick finds its problems.
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

struct TreeSearch : ::testing::Test {
    scratch_folder out{"tree_search"};
    std::unique_ptr<started> s;

    void SetUp() override {
        s = std::make_unique<started>(fs::path(VARNO_BINARY_DIR) / "bin");
        set_program_folder(fs::path(VARNO_BINARY_DIR) / "bin");
        set_sql_settings({});
        ASSERT_EQ(s->app.InitInstance(), 1);
        // The list page on the second chapter: the first chapter's nodes
        // start unticked.
        const std::string why = show_sample_results(s->frame(), s->user.data_root(), out.root, 1);
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override {
        if (s) s->app.ExitInstance();
        s.reset();
    }
    CSearchMain& pane() { return *qobject_cast<CSearchMain*>(s->frame().search_window()); }
    QTreeWidget* tree() { return pane().quest_page()->tree_page()->tree(); }
    // The problems the result tree lists.
    int results() {
        QTreeWidgetItem* root = pane().quest_page()->result_page()->tree()->topLevelItem(0);
        return root ? root->childCount() : 0;
    }
    // The node of a text (the one after `skip` others of that text), in
    // the order the tree shows them.
    QTreeWidgetItem* find(const QString& text, int skip = 0) {
        std::function<QTreeWidgetItem*(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
            if (item->text(0) == text && skip-- == 0) return item;
            for (int i = 0; i < item->childCount(); ++i)
                if (QTreeWidgetItem* found = walk(item->child(i))) return found;
            return nullptr;
        };
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* found = walk(tree()->topLevelItem(i))) return found;
        return nullptr;
    }
    // A click on the node's arrow, where the teacher opens or closes it.
    void click_arrow(QTreeWidgetItem* node) {
        tree()->scrollToItem(node);
        const QRect r = tree()->visualItemRect(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() - tree()->indentation() / 2, r.center().y()));
    }
    // The item made current with a click on its text, then ticked (or let
    // go) with the space bar.
    void toggle_by_space(QTreeWidgetItem* item) {
        tree()->scrollToItem(item);
        tree()->setCurrentItem(item);
        QTest::keyClick(tree(), Qt::Key_Space);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(TreeSearch, TickingContentsKeepsOpenEveryNodeThatWasOpenAndClosedWhatWasClosed) {
    QTabWidget* tabs = pane().quest_page()->condition_tabs();
    ASSERT_EQ(tabs->tabText(1), QStringLiteral("ツリー検索"));
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(tree()->isVisible());

    // 符号のついた数 opened by its arrow (its two contents come into view),
    // 乗法と除法 closed by its arrow.
    QTreeWidgetItem* signs = find("符号のついた数");
    ASSERT_TRUE(signs);
    ASSERT_FALSE(signs->isExpanded());
    ASSERT_EQ(signs->childCount(), 2);
    click_arrow(signs);
    ASSERT_TRUE(signs->isExpanded()) << "the arrow did not open 符号のついた数";
    QTreeWidgetItem* products = find("乗法と除法");
    ASSERT_TRUE(products && products->isExpanded());
    click_arrow(products);
    ASSERT_FALSE(products->isExpanded());

    // Three contents ticked one after another: the two of 符号のついた数,
    // reached without opening it again, and 加法.
    const std::vector<QString> leaves = {"数直線", "絶対値と大小", "加法"};
    for (const QString& name : leaves) {
        SCOPED_TRACE(name.toStdString());
        QTreeWidgetItem* leaf = find(name);
        ASSERT_TRUE(leaf);
        ASSERT_EQ(leaf->childCount(), 0);
        ASSERT_EQ(leaf->checkState(0), Qt::Unchecked);
        toggle_by_space(leaf);
        // The tree as it shows now (a rebuild would make new items).
        leaf = find(name);
        ASSERT_TRUE(leaf);
        EXPECT_EQ(leaf->checkState(0), Qt::Checked);
        // The ancestors show ticked: their own problems are searched too.
        for (QTreeWidgetItem* up = leaf->parent(); up; up = up->parent()) EXPECT_EQ(up->checkState(0), Qt::Checked);
        signs = find("符号のついた数");
        ASSERT_TRUE(signs);
        EXPECT_TRUE(signs->isExpanded()) << "符号のついた数 closed by the tick";
        products = find("乗法と除法");
        ASSERT_TRUE(products);
        EXPECT_FALSE(products->isExpanded()) << "乗法と除法 opened by the tick";
        EXPECT_GT(results(), 0);
    }
}
