// The search pane as a new teacher uses it (offscreen): 中学, a textbook
// ticked, 問題の選択へ, a chapter picked, two problems ticked and issued.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/message_box.h"
#include "main/view/ui/view_test_support.h"
#include "main/search/search_test_support.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/history_page.h"
#include "main/search/ui/mydb_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/search_ui_test_support.h"

namespace {

// The root takes the running test's name. Members are destroyed in reverse order, so the pane goes
// first, while the answers, the root and the problem array it was given are still there.
struct SearchPane : ::testing::Test {
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    recording_answerer answers;
    std::unique_ptr<CSearchMain> pane;

    // Qt widgets need a running QApplication, so widgets_test_app comes before the pane is made.
    void SetUp() override {
        widgets_test_app();
        pane = std::make_unique<CSearchMain>(pane_env(r, r.process, r.problems));
        pane->resize(500, 800);
        pane->show();
    }
    // A failed ASSERT returns from this function alone; the test that called it goes on with its
    // next line.
    void choose_textbook() {
        ASSERT_TRUE(r.install(kSampleBookPackage));
        ::choose_textbook(*pane);
    }
    // Looked up anew on each call, because a tick or a changed condition can rebuild the tree and
    // leave an earlier item pointer stale.
    QTreeWidgetItem* result_root() { return pane->quest_page()->result_page()->tree()->topLevelItem(0); }
};

}  // namespace

TEST_F(SearchPane, AChapterFillsTheSectionsAndTheResultsAndTwoProblemsAreIssued) {
    choose_textbook();
    CQuestList* list = pane->quest_page()->list_page();
    ASSERT_EQ(list->list(0)->count(), 3);
    QListWidget* chapters = list->list(0);
    // visualItemRect gives viewport coordinates, so the click below goes to the viewport and not
    // to the list itself.
    const QRect at = chapters->visualItemRect(chapters->item(0));
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(list->list(1)->count(), 3);
    ASSERT_TRUE(result_root());
    EXPECT_EQ(result_root()->childCount(), 11);
    EXPECT_EQ(result_root()->text(0), QStringLiteral("全ての問題(11問)"));
    // Lower above upper: M0040.
    list->lower_combo()->setCurrentIndex(4);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself; the same holds for the other combo boxes below.
    emit list->lower_combo()->activated(4);
    list->upper_combo()->setCurrentIndex(2);
    emit list->upper_combo()->activated(2);
    EXPECT_TRUE(answers.shown(40));
    // Tick two and issue.
    result_root()->child(0)->setCheckState(0, Qt::Checked);
    // The root is asked for again, since the first tick may have replaced all items.
    result_root()->child(1)->setCheckState(0, Qt::Checked);
    QPushButton* issue = pane->quest_page()->result_page()->issue_button();
    ASSERT_TRUE(issue->isEnabled());
    QTest::mouseClick(issue, Qt::LeftButton);
    QTreeWidget* ws = pane->quest_page()->problem_page()->tree();
    ASSERT_EQ(ws->topLevelItemCount(), 1);
    // Of the 11 results only the two ticked ones reach the worksheet, so its root counts 2 and its
    // one print has two children.
    EXPECT_EQ(ws->topLevelItem(0)->text(0), QStringLiteral("全ての問題(2問)"));
    QTreeWidgetItem* print = ws->topLevelItem(0)->child(0);
    ASSERT_TRUE(print);
    EXPECT_EQ(print->text(0), QStringLiteral("プリントNo.1"));
    EXPECT_EQ(print->childCount(), 2);
}

// A tick rebuilds the tree from inside the ticked item's own change signal:
// the item stays alive until its code has returned, and every tick counts.
TEST_F(SearchPane, TheViewpointNarrowsAndTheListPageShowsTheTreesMatches) {
    choose_textbook();
    CQuestList* list = pane->quest_page()->list_page();
    QListWidget* chapters = list->list(0);
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
    ASSERT_TRUE(result_root());
    const int chapter = result_root()->childCount();
    // 知識・技能 (V1): only the chapter's problems of that viewpoint.
    QComboBox* viewpoint = list->viewpoint_combo();
    // findText gives -1 for a missing entry, and entry 0 is the one that lifts the restriction
    // further down, so a usable viewpoint has an index above 0.
    const int v1 = viewpoint->findText(QStringLiteral("知識・技能"));
    ASSERT_GT(v1, 0);
    EXPECT_EQ(viewpoint->itemData(v1).toString(), QStringLiteral("V1"));
    viewpoint->setCurrentIndex(v1);
    emit viewpoint->activated(v1);
    const int narrowed = result_root()->childCount();
    // Both bounds are needed: 0 would mean that the filter drops everything, the chapter's full
    // count that it does nothing.
    EXPECT_GT(narrowed, 0);
    EXPECT_LT(narrowed, chapter);
    viewpoint->setCurrentIndex(0);
    emit viewpoint->activated(0);
    // The chapter let go again (a click toggles it): nothing matches.
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
    ASSERT_TRUE(result_root());
    // The root item stays even when nothing matches; an empty result is a root without children,
    // not a missing root.
    ASSERT_EQ(result_root()->childCount(), 0);
    // The tree page: the first content of the first chapter ticked.
    QTabWidget* tabs = pane->quest_page()->condition_tabs();
    tabs->setCurrentIndex(1);
    QTreeWidget* tree = pane->quest_page()->tree_page()->tree();
    QTreeWidgetItem* content = tree->topLevelItem(0);
    // Three steps down from the top item, so content is on the fourth level, matching lists 0 to 3
    // checked below. child(0) gives null on a shorter branch, which ends the loop and fails the
    // assertion after it.
    for (int depth = 1; depth < 4 && content; ++depth) content = content->child(0);
    ASSERT_TRUE(content);
    // The name is copied before the tick, so the later comparison does not depend on the item
    // still being there.
    const QString content_name = content->text(0);
    content->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(result_root());
    const int ticked = result_root()->childCount();
    ASSERT_GT(ticked, 0);
    // Back on the list page the lists show that content's path.
    tabs->setCurrentIndex(0);
    // All selected texts are joined, so a second selected row would add a comma and fail the
    // comparison.
    auto selected = [&](int n) {
        QStringList out;
        for (QListWidgetItem* i : list->list(n)->selectedItems()) out << i->text();
        return out.join(",");
    };
    EXPECT_EQ(selected(0), QStringLiteral("正の数・負の数"));
    EXPECT_EQ(selected(1), QStringLiteral("正の数・負の数"));
    EXPECT_EQ(selected(2), QStringLiteral("符号のついた数"));
    EXPECT_EQ(selected(3), content_name);
    // Going back to the list page must keep the matches found through the tree, not search again
    // with the empty lists left from before.
    EXPECT_EQ(result_root()->childCount(), ticked);
}

TEST_F(SearchPane, TickingEveryResultInTurn) {
    choose_textbook();
    QListWidget* chapters = pane->quest_page()->list_page()->list(0);
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
    const int n = result_root()->childCount();
    ASSERT_EQ(n, 11);
    for (int i = 0; i < n; ++i) {
        // Fetched by index in each round, since the previous round's tick may have replaced the
        // items.
        QTreeWidgetItem* item = result_root()->child(i);
        item->setCheckState(0, Qt::Checked);
        // The item is read after its own tick has rebuilt the tree. That works because mirror_tree
        // hands replaced items to deleteLater instead of deleting them at once.
        EXPECT_EQ(item->checkState(0), Qt::Checked) << i;
    }
    QApplication::processEvents();
    // Read once more after the events have run: each of the eleven ticks must have survived the
    // rebuilds caused by the later ones. With all children ticked the root is ticked too.
    for (int i = 0; i < n; ++i) EXPECT_EQ(result_root()->child(i)->checkState(0), Qt::Checked) << i;
    EXPECT_EQ(result_root()->checkState(0), Qt::Checked);
    EXPECT_TRUE(pane->quest_page()->result_page()->issue_button()->isEnabled());
}

TEST_F(SearchPane, AFavouriteWithAnApostropheGetsOneRowAndTheStarAndOtherWritersShow) {
    choose_textbook();
    QListWidget* chapters = pane->quest_page()->list_page()->list(0);
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
    // An apostrophe ends a string literal in SQL, so this title shows whether the insert copes
    // with it. The count of 1 below shows that one row was written and the title kept whole.
    pane->state().records[0].title = "Tom's 数直線";
    pane->quest_page()->result_page()->AddToFavourites(result_root()->child(0));
    EXPECT_EQ(r.shell("SELECT QuestTitle, count(*) FROM FavoriteQuest"), "Tom's 数直線|1\n");
    // The star is drawn as the item's mark image.
    EXPECT_EQ(result_root()->child(0)->data(0, kTreeImageRole).toInt(), TREE_IMAGE_FAVOURITE);
    EXPECT_FALSE(result_root()->child(0)->icon(0).isNull());
    EXPECT_EQ(result_root()->child(1)->data(0, kTreeImageRole).toInt(), TREE_IMAGE_PLAIN);
    // A second running instance writes a favourite: the next refresh shows it.
    sql_close_idle_connections();
    // The row goes straight into the table, past the pane. It names the problem of records[1], so
    // the second result, plain until now, should get the star.
    r.shell("INSERT INTO FavoriteQuest VALUES ('" + pane->state().records[1].problem_id +
            "', '01000001', 'x', '', '20260101000000')");
    // The file's time is set two seconds ahead, so that it differs from the pane's own write even
    // where the file system keeps coarse times.
    std::filesystem::last_write_time(r.data / kSystemDatabase,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2));
    pane->quest_page()->result_page()->FillResultTree();
    EXPECT_EQ(result_root()->child(1)->data(0, kTreeImageRole).toInt(), TREE_IMAGE_FAVOURITE);
}

TEST_F(SearchPane, AFileThatIsNoDatabaseIsReported) {
    std::filesystem::create_directories(r.data);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Start opens the file.
    std::ofstream(r.data / kSystemDatabase) << "no database here, only text long enough to be read";
    pane->Start();
    // Either message counts as a report. The pane must also stay in mode 1, as mode 2 is reached
    // only with a textbook chosen.
    EXPECT_TRUE(answers.shown(79) || answers.shown(80));
    EXPECT_EQ(pane->mode(), 1);
}

TEST_F(SearchPane, SourcePagesAndNumbers) {
    choose_textbook();
    pane->quest_page()->condition_tabs()->setCurrentWidget(pane->quest_page()->source_page());
    CQuestSource* source = pane->quest_page()->source_page();
    source->source_combo()->setCurrentIndex(1);
    emit source->source_combo()->activated(1);
    // Full-width digits and dash, as Japanese input produces them, must be read like 10-12.
    // Together with the numbers 3 and 5 they leave one problem.
    source->page_edit()->setText(QStringLiteral("１０－１２"));
    source->number_edit()->setText(QStringLiteral("3,5"));
    // setText emits neither textEdited nor editingFinished, so the handler is called directly.
    source->OnConditionChange();
    EXPECT_EQ(result_root()->childCount(), 1);
    // A page that is no number brings message 37 and empties the field, so the bad text cannot
    // take part in the next search.
    source->page_edit()->setText(QStringLiteral("1a"));
    source->OnConditionChange();
    EXPECT_TRUE(answers.shown(37));
    EXPECT_TRUE(source->page_edit()->text().isEmpty());
}

// Nothing is installed under the root, so the database file is absent rather than damaged, and one
// particular message is expected.
TEST_F(SearchPane, NoDatabaseIsReportedAndThePaneStaysUsable) {
    pane->Start();
    EXPECT_TRUE(answers.shown(79));
    EXPECT_EQ(pane->mode(), 1);
    EXPECT_FALSE(pane->book_page()->go_button()->isEnabled());
}

// Not a test of the fixture: here the pane works with a real view and shares that view's problem
// array and work folder.
TEST(SearchHandOff, IssuedProblemsJoinTheViewsDocument) {
    search_root r("handoff");
    ASSERT_TRUE(r.install(kSampleBookPackage));
    standalone_view sv;
    sv.host.data_root = r.root;
    sv.host.program_style_folder = kSearchBin / "style";
    // Because of the shared array and folder, problems issued by the pane are the ones the view
    // lays out, and unpacked pictures lie where the view looks for them.
    search_pane_env env = pane_env(r, process_work_folder(sv.host.work_root), sv.problems);
    // Issuing builds the worksheet once on trial first, as the main window does.
    env.trial_build = [&] { return sv.view->TrialBuild(); };
    // The trial build holds sv by reference; sv is declared earlier and so outlives the pane.
    CSearchMain pane(env);
    pane.resize(500, 800);
    pane.show();
    choose_textbook(pane);
    pick_chapter_and_tick_two(pane);
    // What the view said before (its own styles) does not count.
    sv.answers.clear();
    QTest::mouseClick(pane.quest_page()->result_page()->issue_button(), Qt::LeftButton);
    // The document text is read only after this rebuild, so it includes the problems just issued.
    sv.view->RebuildPrint("", "", 2, sv.view->document_style());
    ASSERT_TRUE(sv.view->document_text());
    const std::string& doc = *sv.view->document_text();
    EXPECT_NE(doc.find("mondai-id=\"01000011\""), std::string::npos);
    EXPECT_NE(doc.find("mondai-id=\"01000012\""), std::string::npos);
    // The third problem was not ticked, so its absence shows that ticks alone decide what is
    // handed over.
    EXPECT_EQ(doc.find("mondai-id=\"01000013\""), std::string::npos);
    // The second problem was ticked before its small problems were known (the
    // result tree lists none until the problem is loaded): both join the
    // worksheet, shown.
    QTreeWidgetItem* print = pane.quest_page()->problem_page()->tree()->topLevelItem(0)->child(0);
    ASSERT_EQ(print->childCount(), 2);
    EXPECT_EQ(print->child(1)->childCount(), 2);
    // Both small problems carry the id of their problem and differ only in seq, so each is looked
    // for with its own number.
    for (const char* seq : {"1", "2"})
        EXPECT_NE(doc.find(std::string("mondai-id=\"01000012\" space-before=\"0pt\" type=\"mondai\" show=\"1\" seq=\"") + seq),
                  std::string::npos) << doc;
    // The messages were cleared just before issuing, so one found here came from issuing or from
    // the rebuild; it fails the test with its own text.
    for (const shown_message& m : sv.answers.messages) ADD_FAILURE() << m.text;

    // The number line under the first problem is drawn from the part the
    // issuing unpacked: without that picture page 1 has fewer dark pixels.
    auto dark_pixels = [&] {
        sv.view->RebuildPageBitmaps();
        const gdi_bitmap* page = sv.view->page_bitmap(1);
        if (!page) return -1;
        int n = 0;
        // A pixel is dark when all three colour bytes are below 0x80: 0x7F7F7F counts, while
        // 0x0000FF does not, because one byte is too high.
        for (uint32_t p : page->pixels)
            if ((p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80) ++n;
        return n;
    };
    const int with_figure = dark_pixels();
    ASSERT_GT(with_figure, 0);
    // remove returns true for a deleted file, so this counts the pictures taken away. With 0 the
    // second count would compare the page with itself.
    int removed = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(process_work_folder(sv.host.work_root)))
        if (e.path().parent_path().filename() == "01000011_D" && e.path().extension() == ".emf")
            removed += std::filesystem::remove(e.path());
    ASSERT_GT(removed, 0);
    // dark_pixels draws the pages anew on each call, so this count is taken without the figure.
    EXPECT_LT(dark_pixels(), with_figure);
}

// 類題検索 from the list page: the similar problems become the results and
// the lists show their paths again, after the teacher had let the chapter go.
TEST_F(SearchPane, SimilarProblemsFromTheListPageReselectTheirPaths) {
    choose_textbook();
    CQuestList* list = pane->quest_page()->list_page();
    QListWidget* chapters = list->list(0);
    // Kept for the second click at the same place, which toggles the chapter off.
    const QPoint first = chapters->visualItemRect(chapters->item(0)).center();
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, first);
    ASSERT_TRUE(result_root());
    result_root()->child(0)->setCheckState(0, Qt::Checked);
    // Issued while the chapter is still selected, because the similar search starts from a problem
    // of the worksheet.
    QTest::mouseClick(pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    // The chapter let go: no path selected, nothing found.
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, first);
    ASSERT_TRUE(chapters->selectedItems().isEmpty());
    ASSERT_EQ(result_root()->childCount(), 0);
    QTreeWidget* ws = pane->quest_page()->problem_page()->tree();
    // From the root through the print to its first problem.
    QTreeWidgetItem* problem = ws->topLevelItem(0)->child(0)->child(0);
    ASSERT_TRUE(problem);
    // The button is expected to be enabled only once a problem is the current item.
    ws->setCurrentItem(problem);
    QPushButton* similar = pane->quest_page()->problem_page()->similar_button();
    ASSERT_TRUE(similar->isEnabled());
    QTest::mouseClick(similar, Qt::LeftButton);
    EXPECT_FALSE(answers.shown(33));
    ASSERT_TRUE(result_root());
    EXPECT_GT(result_root()->childCount(), 1);
    QStringList selected;
    for (QListWidgetItem* i : chapters->selectedItems()) selected << i->text();
    EXPECT_EQ(selected.join(","), QStringLiteral("正の数・負の数"));
    EXPECT_FALSE(list->list(1)->selectedItems().isEmpty());
}

// Books of categories 2 and 4 search by list, history and own problems
// only: three condition tabs, each showing its own page; a book of another
// category has the five again.
TEST_F(SearchPane, CategoriesTwoAndFourHaveThreeConditionTabs) {
    choose_textbook();
    CQuestMain* quest = pane->quest_page();
    QTabWidget* tabs = quest->condition_tabs();
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
        return out.join(",");
    };
    const QString five = QStringLiteral("リスト検索,ツリー検索,出典検索,履歴検索,My D.B.検索");
    ASSERT_EQ(names(), five);
    // The book's real category is kept so that the last part can put it back and see the five tabs
    // return.
    const int32_t category = pane->state().CurrentBookCategory;
    for (int32_t c : {2, 4}) {
        pane->state().CurrentBookCategory = c;
        // Changing the category in the state does not alter the tabs by itself; SetupTabs builds
        // them from it.
        quest->SetupTabs({"指定なし", "1"});
        EXPECT_EQ(names(), QStringLiteral("リスト検索,履歴検索,My D.B.検索")) << c;
        EXPECT_EQ(tabs->currentWidget(), quest->list_page()) << c;
        // Index 1 is the history page here but the tree page when there are five tabs, so a tab
        // number has a meaning only together with the current layout.
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentWidget(), quest->history_page()) << c;
        // The state keeps the position among the tabs present: 1 for the history page, which would
        // be 3 among five.
        EXPECT_EQ(pane->state().current_tab, 1);
        tabs->setCurrentIndex(2);
        EXPECT_EQ(tabs->currentWidget(), quest->mydb_page()) << c;
        // The pages without a tab must be hidden, not merely out of reach.
        EXPECT_FALSE(quest->tree_page()->isVisible());
        EXPECT_FALSE(quest->source_page()->isVisible());
        tabs->setCurrentIndex(0);
        EXPECT_TRUE(quest->list_page()->isVisible());
    }
    pane->state().CurrentBookCategory = category;
    quest->SetupTabs({"指定なし", "1"});
    EXPECT_EQ(names(), five);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentWidget(), quest->tree_page());
    EXPECT_TRUE(quest->tree_page()->isVisible());
}
