// A new high-school teacher's first day, through the main window as main
// builds it (offscreen): the first start with 高校 offers both sample books;
// the junior-high one installed then, she adds 数学I later through
// データベース管理; she finds its quadratic functions by the chapter list,
// the level range and the curriculum tree, and issues three problems whose
// formulas and graph land in the worksheet.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

#include "main/app/command_ids.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/compose/frame_types.h"
#include "main/database/ui/database_manage_dialog.h"
#include "main/database/ui/database_manage_page.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"

namespace fs = std::filesystem;

namespace {

const fs::path kJuniorHighBook = kProgramFolder / "data" / "01000001.vnpkg";
const fs::path kHighSchoolBook = kProgramFolder / "data" / "03000001.vnpkg";

struct HighSchoolTeacher : ::testing::Test {
    scratch_folder out{"high_school_teacher"};
    std::unique_ptr<started> s;

    void TearDown() override {
        if (s) s->app.ExitInstance();
    }
    CMainFrame& frame() { return s->frame(); }
    CSearchMain& pane() { return *qobject_cast<CSearchMain*>(frame().search_window()); }
    QTreeWidgetItem* results() { return pane().quest_page()->result_page()->tree()->topLevelItem(0); }
    // The results' titles, in order.
    QStringList result_titles() {
        QStringList out;
        for (int i = 0; results() && i < results()->childCount(); ++i) out << results()->child(i)->text(0);
        return out;
    }
    static void choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    static QTreeWidgetItem* find_item(QTreeWidgetItem* item, const QString& text) {
        if (!item) return nullptr;
        if (item->text(0) == text) return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* found = find_item(item->child(i), text)) return found;
        return nullptr;
    }
};

}  // namespace

TEST_F(HighSchoolTeacher, AddsTheHighSchoolBookAndFindsAndIssuesItsQuadraticFunctions) {
    // The first start: both books offered, 高校 chosen, its print style in use.
    start_program(s);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(s->offered, (std::vector<fs::path>{kJuniorHighBook, kHighSchoolBook}));
    EXPECT_EQ(s->view().document_style().name, u"高校");
    const tool_run t = install_book_into(kProgramFolder / "install-book", kJuniorHighBook, s->user.data_root(), out.root);
    ASSERT_EQ(t.status, 0) << t.out << t.err;

    // データベース管理 offers the book left out, and adds it.
    with_modal_dialog<CDatabaseManageDialog>(frame(), CMD_DATABASE_MANAGE_MENU, [&](CDatabaseManageDialog& d) {
        CDatabaseManage* page = d.manager();
        QTreeWidget* fresh = page->new_list();
        ASSERT_EQ(fresh->topLevelItemCount(), 1);
        EXPECT_EQ(fresh->topLevelItem(0)->text(1), "数学I サンプル問題集");
        EXPECT_EQ(fresh->topLevelItem(0)->text(2), " 2022 年 04 月版");
        EXPECT_EQ(page->installed_list()->topLevelItem(0)->text(1), "中学数学1年 サンプル問題集");
        fresh->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ASSERT_TRUE(page->install_button()->isEnabled());
        page->install_button()->click();
    });
    EXPECT_TRUE(s->rec.shown(164)) << testing::PrintToString(s->rec.numbers());

    // 高校 and its book ticked, 問題の選択へ.
    pane().Start();
    choose(pane().book_page()->category_combo(), "高校");
    QTreeWidget* books = pane().book_page()->book_tree();
    QTreeWidgetItem* book = nullptr;
    for (int i = 0; i < books->topLevelItemCount() && !book; ++i)
        book = find_item(books->topLevelItem(i), "数学I サンプル問題集");
    ASSERT_TRUE(book);
    book->setCheckState(0, Qt::Checked);
    QApplication::processEvents();
    pane().OnGoToProblems();
    ASSERT_EQ(pane().mode(), 2);

    // リスト検索: the four chapters; 2次関数 lists its sections and problems.
    CQuestList* list = pane().quest_page()->list_page();
    QStringList chapters;
    for (int i = 0; i < list->list(0)->count(); ++i) chapters << list->list(0)->item(i)->text();
    EXPECT_EQ(chapters, (QStringList{"数と式", "2次関数", "図形と計量", "データの分析"}));
    list->list(0)->setCurrentRow(1);
    QStringList sections;
    for (int i = 0; i < list->list(1)->count(); ++i) sections << list->list(1)->item(i)->text();
    EXPECT_EQ(sections, (QStringList{"2次関数のグラフ", "2次関数の最大・最小", "2次方程式と2次不等式"}));
    ASSERT_TRUE(results());
    EXPECT_EQ(results()->childCount(), 11) << result_titles().join(" / ").toStdString();
    // The level range ★★★ to ★★★★★ keeps the harder six.
    choose(list->lower_combo(), "★★★");
    choose(list->upper_combo(), "★★★★★");
    EXPECT_EQ(results()->childCount(), 6) << result_titles().join(" / ").toStdString();
    choose(list->lower_combo(), "指定なし");
    choose(list->upper_combo(), "指定なし");
    ASSERT_EQ(results()->childCount(), 11);

    // Three problems with formulas, one with its graph, issued.
    for (const QString& title : {QString("グラフの軸と頂点"), QString("グラフの頂点と座標軸との交点"), QString("2次方程式")}) {
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < results()->childCount() && !item; ++i)
            if (results()->child(i)->text(0).contains(title)) item = results()->child(i);
        ASSERT_TRUE(item) << title.toStdString() << ": " << result_titles().join(" / ").toStdString();
        item->setCheckState(0, Qt::Checked);
    }
    pane().OnIssue();
    DummyView& view = s->view();
    view.work_mode = WORK_MODE_PRINT_EDIT;
    view.RebuildPrint("", "", 2, view.document_style());
    ASSERT_TRUE(view.document_text());
    for (const char* id : {"03000018", "03000019", "03000025"})
        EXPECT_NE(view.document_text()->find(std::string("mondai-id=\"") + id + "\""), std::string::npos) << id;
    const fcmini_ctx& composed = frame().context();
    int formulas = 0, figures = 0, answer_formulas = 0;
    bool answers = false;  // behind the all-answers heading
    for (int i = 0; i < composed.seg_count; ++i) {
        const fseg& g = composed.segs[std::size_t(i)];
        if (g.kind == FSEG_FRAME && g.frame.frame_type == FRAME_ZENKAITO) answers = true;
        const int32_t kind = fseg_base_kind(g.kind);
        if (answers) answer_formulas += kind == FSEG_FORMULA;
        else formulas += kind == FSEG_FORMULA, figures += kind == FSEG_FIGURE;
    }
    // The question paper: the questions' five formulas and the graph; the
    // 高校 style prints the answers and explanations behind it.
    EXPECT_EQ(formulas, 5);
    EXPECT_EQ(figures, 1);
    EXPECT_TRUE(answers);
    EXPECT_GT(answer_formulas, 0);

    // ツリー検索: the chapter let go (a click toggles it), one content of the
    // curriculum tree ticked, its problem found.
    QListWidget* chapter_list = list->list(0);
    QTest::mouseClick(chapter_list->viewport(), Qt::LeftButton, {},
                      chapter_list->visualItemRect(chapter_list->item(1)).center());
    ASSERT_TRUE(results());
    ASSERT_EQ(results()->childCount(), 0);
    QTabWidget* tabs = pane().quest_page()->condition_tabs();
    tabs->setCurrentIndex(1);
    QTreeWidget* tree = pane().quest_page()->tree_page()->tree();
    QTreeWidgetItem* content = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !content; ++i)
        content = find_item(tree->topLevelItem(i), "グラフと2次不等式");
    ASSERT_TRUE(content);
    content->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(results());
    ASSERT_EQ(results()->childCount(), 1);
    EXPECT_TRUE(results()->child(0)->text(0).contains("グラフを用いて2次不等式を解く"))
        << results()->child(0)->text(0).toStdString();
}
