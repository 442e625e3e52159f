// The search window's favourites, own-problem and property pages and the
// selection area, as a new teacher uses them (offscreen), on the sample
// book installed into a data root of the test's own.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "main/app/message_box.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/app/ui/common/vn_list_ctrl.h"
#include "main/database/mydb_search_access.h"
#include "main/view/ui/view_test_support.h"
#include "main/search/search_test_support.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/fav_page.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/mydb_page.h"
#include "main/search/ui/property_dialog.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"

namespace {

// Runs `act` on the next modal dialog once it shows.
template <class Dialog>
void on_next_dialog(std::function<void(Dialog&)> act) {
    // The timer fires in the first event loop that runs, which is the modal dialog's own, so this
    // has to be called before the blocking call that opens the dialog. `act` is captured by copy
    // because this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failed assertion here leaves just the lambda and the test body runs on, which is why
        // some tests also keep a `shown` flag.
        ASSERT_TRUE(d);
        act(*d);
    });
}

// `r` is declared before `pane` and so destroyed after it, since the pane's environment points
// into `r.problems`.
struct SearchPages : ::testing::Test {
    // The root takes the running test's name, so the tests of this fixture do not share data.
    // gtest sets the current test before it constructs the fixture, so the pointer is valid here.
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    recording_answerer answers;
    std::unique_ptr<CSearchMain> pane;
    PrintTable prints;
    int snapshots = 0, undo_cleared = 0;
    QString status;

    void SetUp() override {
        widgets_test_app();
        // The own-problem search settings outlive a page and would otherwise carry over from an
        // earlier test in the same process.
        ResetOwnSearchSettings();
        search_pane_env env;
        env.data_root = r.root;
        env.process_folder = r.process;
        env.options_file = kSearchBin / "style" / "options.lst";
        env.problems = &r.problems;
        env.print_table = &prints;
        // These lambdas record what the pane reports. Callbacks such as `before_issue`,
        // `progress_range` and `preview_problem` stay empty, and the pane tests those before it
        // calls them.
        env.push_tree_snapshot = [this] { ++snapshots; };
        env.clear_undo = [this] { ++undo_cleared; };
        env.status_text = [this](const QString& t) { status = t; };
        pane = std::make_unique<CSearchMain>(env);
        pane->resize(500, 800);
        // Shown for real, because `isVisible()` of a child is false while its parent is hidden.
        pane->show();
    }
    // The sample book ticked and its problems loaded.
    void load_sample() {
        ASSERT_TRUE(r.install(kSampleBookPackage));
        pane->Start();
        // Goes down the first branch to its leaf, which is the book. An empty tree gives null and
        // stops at the assertion below.
        QTreeWidgetItem* book = pane->book_page()->book_tree()->topLevelItem(0);
        while (book && book->childCount()) book = book->child(0);
        ASSERT_TRUE(book);
        book->setCheckState(0, Qt::Checked);
        // The click runs the whole load before it returns, so the mode can be read directly after
        // it. It stays 1 when the load fails.
        QTest::mouseClick(pane->book_page()->go_button(), Qt::LeftButton);
        ASSERT_EQ(pane->mode(), 2);
    }
    CQuestFav* fav() { return pane->quest_page()->fav_page(); }
    QTreeWidget* worksheet() { return pane->quest_page()->problem_page()->tree(); }
    // `n` counts the loaded records, so this works only after `load_sample()`.
    std::string id(int n) { return pane->state().records[std::size_t(n)].problem_id; }
    // Writes past the page straight into the database, so a list already on screen needs
    // `FillList()` to show the row. The label goes into the SQL as it is and must not hold an
    // apostrophe.
    void favourite(int n, const std::string& label, const std::string& time) {
        r.shell("INSERT INTO FavoriteQuest VALUES ('" + id(n) + "', '01000001', 'title " + std::to_string(n) +
                "', '" + label + "', '" + time + "')");
    }
    // The texts of one column from top to bottom, so comparing them checks the sort order as well.
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < fav()->list()->topLevelItemCount(); ++i) out << fav()->list()->topLevelItem(i)->text(c);
        return out;
    }
    // `row` is the place in the list as now sorted, not the record number that `favourite()`
    // takes.
    void tick(int row) { fav()->list()->topLevelItem(row)->setCheckState(0, Qt::Checked); }
};

TEST_F(SearchPages, TheSelectionAreaSwitchesAndPlacesItsWindows) {
    EXPECT_EQ(selected_books_status_text({}), u"　【選択されている書目】");
    EXPECT_EQ(selected_books_status_text({u"A", u"B"}), u"　【選択されている書目】　A　B");
    // The pane is made narrower than the book window's least width, which must stay at 299 and not
    // follow down to 200.
    pane->resize(200, 400);
    QApplication::processEvents();
    EXPECT_EQ(pane->book_page()->width(), 299);
    load_sample();
    EXPECT_FALSE(pane->book_page()->isVisible());
    EXPECT_TRUE(pane->quest_page()->isVisible());
    EXPECT_TRUE(status.startsWith(QStringLiteral("　【選択されている書目】　")));
    // The heading with the space after it is 13 characters long, so a longer text means that a
    // book name follows.
    EXPECT_GT(status.size(), 13);
    pane->BeginInsertion(id(0), 0);
    EXPECT_EQ(pane->mode(), 5);
    // The page just announces the end of the insertion. The pane's own handler for that signal
    // sets the mode back from 5 to 2.
    fav()->OnCloseInsertion();
    EXPECT_EQ(pane->mode(), 2);
    // The button is found by its object name, so renaming it in the page breaks this line.
    QTest::mouseClick(pane->quest_page()->findChild<QPushButton*>("back"), Qt::LeftButton);
    EXPECT_EQ(pane->mode(), 1);
    EXPECT_TRUE(pane->book_page()->isVisible());
    EXPECT_FALSE(pane->quest_page()->isVisible());
}

TEST_F(SearchPages, FavouritesAreSortedLabelledDeletedAndIssued) {
    load_sample();
    // Label order and time order disagree on purpose: by time the records run 2, 0, 1 from the
    // newest, by label 1, 2, 0.
    favourite(0, "B", "20240302000000");
    favourite(1, "A", "20240301000000");
    favourite(2, "A", "20240303000000");
    r.shell("INSERT INTO MakeQuestHistory VALUES ('" + id(1) + "', '01000001', 1, 1, '20240301090000')");
    QTabWidget* lower = pane->quest_page()->lower_tabs();
    EXPECT_EQ(lower->tabText(0), QStringLiteral("★ お気に入り問題"));
    EXPECT_EQ(lower->currentWidget(), pane->quest_page()->result_page());
    // Opening the tab is what brings in the three rows, as no `FillList()` is called here.
    lower->setCurrentWidget(fav());
    ASSERT_EQ(fav()->list()->topLevelItemCount(), 3);
    EXPECT_EQ(column(3), (QStringList{"2024/03/03", "2024/03/02", "2024/03/01"}));
    // With nothing ticked there is nothing to delete or issue.
    for (QPushButton* b : {fav()->delete_button(), fav()->issue_button()}) EXPECT_FALSE(b->isEnabled());
    // By label: equal labels by time in the same direction.
    fav()->OnHeaderItemClick(1);
    EXPECT_EQ(column(1), (QStringList{"A", "A", "B"}));
    EXPECT_EQ(column(3), (QStringList{"2024/03/01", "2024/03/03", "2024/03/02"}));
    // The arrow moves to the sorted column and the date heading is left bare.
    EXPECT_EQ(fav()->list()->headerItem()->text(1), QStringLiteral("ラベル▲"));
    EXPECT_EQ(fav()->list()->headerItem()->text(3), QStringLiteral("登録日"));
    // The issued icon differs from the never-issued one.
    EXPECT_NE(fav()->list()->topLevelItem(0)->icon(2).pixmap(16).toImage(),
              fav()->list()->topLevelItem(1)->icon(2).pixmap(16).toImage());

    // A label with an apostrophe is stored once, as typed.
    ASSERT_TRUE(fav()->SelectRow(2));
    on_next_dialog<CLabelingDialog>([](CLabelingDialog& d) {
        d.edit()->setText(QStringLiteral("O'Brien"));
        d.accept();
    });
    fav()->OnAddLabel();
    EXPECT_TRUE(answers.shown(205));
    // The doubled apostrophe is SQL's way to write one inside a literal. A count of 1 shows that
    // the other two favourites kept their labels.
    EXPECT_EQ(r.shell("SELECT QuestID, count(*) FROM FavoriteQuest WHERE Label = 'O''Brien'"), id(0) + "|1\n");
    EXPECT_EQ(column(1).last(), QStringLiteral("O'Brien"));

    // Another writer holds the database: M0204 and the list stays.
    sql_close_idle_connections();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((r.data / kSystemDatabase).c_str(), &other), SQLITE_OK);
    // `BEGIN EXCLUSIVE` takes the lock at once and not at the first write, so the page's delete
    // meets a busy database until the `ROLLBACK` below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    tick(0);
    EXPECT_TRUE(fav()->delete_button()->isEnabled());
    // The delete asks for confirmation, so an answer is scripted before each call.
    answers.script({ANSWER_YES});
    fav()->OnDeleteChecked();
    EXPECT_TRUE(answers.shown(204));
    EXPECT_EQ(fav()->list()->topLevelItemCount(), 3);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    answers.script({ANSWER_YES});
    // Nothing is ticked again here: the tick set before the failed attempt must have survived it
    // for this delete to find its row.
    fav()->OnDeleteChecked();
    EXPECT_TRUE(answers.shown(203));
    EXPECT_EQ(fav()->list()->topLevelItemCount(), 2);
    EXPECT_EQ(r.shell("SELECT count(*) FROM FavoriteQuest"), "2\n");

    // Both issued to an empty worksheet; issuing again adds nothing.
    tick(0);
    tick(1);
    // The two rows left are records 2 and 0, because the delete took row 0, which was record 1.
    QTest::mouseClick(fav()->issue_button(), Qt::LeftButton);
    ASSERT_EQ(worksheet()->topLevelItemCount(), 1);
    EXPECT_EQ(worksheet()->topLevelItem(0)->text(0), QStringLiteral("全ての問題(2問)"));
    ASSERT_EQ(worksheet()->topLevelItem(0)->childCount(), 1);
    // The root's text counts the problems, and below it one print holds both.
    EXPECT_EQ(worksheet()->topLevelItem(0)->child(0)->childCount(), 2);
    EXPECT_EQ(snapshots, 1);
    // Their parts in the work folder, where the view looks for them.
    for (int n : {0, 2}) {
        const Mondai& m = r.problems.entries[std::size_t(find_mondai(r.problems, id(n)))];
        EXPECT_EQ(m.folder_name, "01000001");
        EXPECT_TRUE(std::filesystem::exists(r.process / "01000001" / "Parts" / (id(n) + "_D"))) << id(n);
    }
    QTest::mouseClick(fav()->issue_button(), Qt::LeftButton);
    EXPECT_EQ(worksheet()->topLevelItem(0)->child(0)->childCount(), 2);
}

TEST_F(SearchPages, InsertingAndReplacingAtTheWorksheetProblem) {
    load_sample();
    // Record n gets day n + 1, and the list runs from the newest, so row r shows record 3 - r.
    // Ticking rows 0 and 1 therefore picks records 3 and 2.
    for (int n = 0; n < 4; ++n) favourite(n, "", "2024030" + std::to_string(n + 1) + "000000");
    fav()->FillList();
    // Favourite 0 (the oldest, listed last) on the worksheet first.
    tick(3);
    fav()->OnIssueChecked();
    ASSERT_EQ(worksheet()->topLevelItem(0)->child(0)->childCount(), 1);
    pane->BeginInsertion(id(0), 0);
    QTabWidget* lower = pane->quest_page()->lower_tabs();
    // Beginning the insertion takes the worksheet page out of the lower tabs and leaves the
    // results and the favourites.
    EXPECT_EQ(lower->count(), 2);
    // Filled again so that the rows are built in the insertion state, where record 0 is barred.
    fav()->FillList();
    // `isVisibleTo` asks whether the button would show if its page did. Plain `isVisible()` would
    // be false for both buttons while another tab is in front.
    EXPECT_FALSE(fav()->issue_button()->isVisibleTo(fav()));
    EXPECT_TRUE(fav()->insert_button()->isVisibleTo(fav()));
    // The problem already on the worksheet cannot be picked.
    EXPECT_FALSE(fav()->SelectRow(3));
    EXPECT_TRUE(fav()->SelectRow(0));
    tick(0);
    tick(1);
    QTest::mouseClick(fav()->insert_button(), Qt::LeftButton);
    // Taken from the tree again after the click, since issuing updates the worksheet tree and an
    // older item pointer may not outlive that.
    QTreeWidgetItem* print = worksheet()->topLevelItem(0)->child(0);
    ASSERT_EQ(print->childCount(), 3);
    // The node's text may hold more than the title, so the checks below look for the title inside
    // it.
    const auto title = [&](int n) { return QString::fromStdString(pane->state().records[std::size_t(n)].title); };
    // Favourites 3 and 2 (listed newest first) after the target, in list order.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(print->child(i)->text(0).indexOf(title(std::vector<int>{0, 3, 2}[std::size_t(i)])), -1) << i;
    // The count is 1 after one plain issue and one insertion; the replacement further down takes
    // it to 2.
    EXPECT_EQ(undo_cleared, 1);
    // The insertion ends its own state: the mode, the third tab and the page's flag return without
    // a call to `OnCloseInsertion()`.
    EXPECT_EQ(pane->mode(), 2);
    ASSERT_EQ(lower->count(), 3);
    EXPECT_EQ(lower->tabText(2), QStringLiteral("出題する問題"));
    EXPECT_FALSE(fav()->insertion());
    // Replacing the first problem puts the new one at the top of the print.
    pane->BeginInsertion(id(0), 0);
    fav()->FillList();
    // Row 2 is record 1. It takes the place of record 0, so the print goes from 0, 3, 2 to 1, 3, 2
    // and keeps its three problems.
    tick(2);
    QTest::mouseClick(fav()->replace_button(), Qt::LeftButton);
    print = worksheet()->topLevelItem(0)->child(0);
    ASSERT_EQ(print->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(print->child(i)->text(0).indexOf(title(std::vector<int>{1, 3, 2}[std::size_t(i)])), -1) << i;
    EXPECT_EQ(undo_cleared, 2);
}

TEST_F(SearchPages, OwnProblemsAreFoundByLevelsAndWords) {
    load_sample();
    // The search forms stored as the registration stores them.
    CMydbQuestSerchDBAccess access;
    // One title passes the first search below, for both words at levels 1 to 3. The second lacks
    // グラフ, the third has both words but level 4, and the fourth has neither word.
    for (const auto& [id, title, level] : std::vector<std::tuple<std::string, std::string, int>>{
             {"80100001", "関数のグラフ", 1}, {"80100002", "関数の値", 2}, {"80100003", "グラフと関数", 4},
             {"80100004", "100%の問題", 2}}) {
        std::string search = title, msg;
        // `search` goes in as the title and comes back in the form the search compares with, so
        // the raw title alone would not do for `QuestTitleSearch`.
        access.ConvertSearchText(search, title, msg);
        r.shell("INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode, RegistrationDate) VALUES ('" +
                id + "', '" + title + "', '" + search + "', " + std::to_string(level) + ", '20240305')");
    }
    pane->quest_page()->condition_tabs()->setCurrentWidget(pane->quest_page()->mydb_page());
    CQuestMyDB* page = pane->quest_page()->mydb_page();
    // First opening: every condition on, AND.
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(page->check(n)->isChecked()) << n;
    EXPECT_TRUE(page->and_button()->isChecked());
    EXPECT_EQ(page->category_combo()->currentText(), QStringLiteral("中学"));
    EXPECT_EQ(page->heading(0)->text(), QStringLiteral("章"));
    // Two keys of list 1 fill list 2 with the children of both.
    ASSERT_GE(page->key_list(0)->count(), 2);
    // In a narrow search column every key shows whole, wrapped within its
    // list, with no scroll bar across.
    pane->resize(300, pane->height());
    // Lets the layouts take up the new width before the rows are measured.
    QCoreApplication::processEvents();
    for (int n = 0; n < 4; ++n) {
        CVNListCtrl* list = page->key_list(n);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << n;
        for (int i = 0; i < list->count(); ++i) {
            const QRect at = list->visualItemRect(list->item(i));
            EXPECT_LE(at.right(), list->viewport()->width()) << n << " " << i;
            const int text = list->fontMetrics().horizontalAdvance(list->item(i)->text());
            // A text wider than the list must take at least two lines of height; shorter texts are
            // not held to this.
            if (text > list->viewport()->width()) EXPECT_GE(at.height(), 2 * list->fontMetrics().height()) << i;
        }
    }
    page->key_list(0)->item(0)->setSelected(true);
    const int children_of_first = page->key_list(1)->count();
    EXPECT_GT(children_of_first, 0);
    // The first key stays selected, so the second list must grow beyond the children of the first
    // key alone.
    page->key_list(0)->item(1)->setSelected(true);
    EXPECT_GT(page->key_list(1)->count(), children_of_first);
    page->key_list(0)->clearSelection();
    EXPECT_EQ(page->key_list(1)->count(), 0);
    // With conditions 0 and 3 off, the search rests on the level range and the words.
    QTest::mouseClick(page->check(0), Qt::LeftButton);
    QTest::mouseClick(page->check(3), Qt::LeftButton);
    EXPECT_FALSE(page->key_list(0)->isEnabled());
    page->lower_combo()->setCurrentIndex(1);
    // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice by the user, so the
    // signal is sent by hand for the page to take the value.
    emit page->lower_combo()->activated(1);
    page->upper_combo()->setCurrentIndex(3);
    emit page->upper_combo()->activated(3);
    page->text_edit()->setText(QStringLiteral("関数 グラフ"));
    QTest::mouseClick(page->search_button(), Qt::LeftButton);
    // The root is looked up after each search because the results are filled anew.
    QTreeWidgetItem* root = pane->quest_page()->result_page()->tree()->topLevelItem(0);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_NE(root->child(0)->text(0).indexOf(QStringLiteral("関数のグラフ")), -1);
    // A later search lists its own matches only; "%" matches itself.
    page->text_edit()->setText(QStringLiteral("%"));
    QTest::mouseClick(page->search_button(), Qt::LeftButton);
    root = pane->quest_page()->result_page()->tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_NE(root->child(0)->text(0).indexOf(QStringLiteral("100%の問題")), -1);
    // The settings stay for the program's run; all off disables the search.
    QTest::mouseClick(page->check(1), Qt::LeftButton);
    QTest::mouseClick(page->check(2), Qt::LeftButton);
    EXPECT_FALSE(page->search_button()->isEnabled());
    // The sum is 0 only when both switches are off, so one check covers the two.
    EXPECT_EQ(OwnSearchSettings().category + OwnSearchSettings().words, 0);
    // The dates keep from ≤ to.
    page->from_picker()->setDate(QDate(2024, 3, 10));
    // An end before the start swaps the two dates and does not pull one to the other: 10 and 1
    // March become 1 and 10 March.
    page->to_picker()->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(page->from_picker()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(page->to_picker()->date(), QDate(2024, 3, 10));
}

TEST_F(SearchPages, TheHeadingsFollowTheCategory) {
    ASSERT_TRUE(r.install(kSampleBookPackage));
    // Two more categories are added by hand to reach the other sets of headings. The code is
    // stored as text and comes back below as the number 50000000.
    r.shell("INSERT INTO MydbKeyInfo VALUES ('50000000', '高校受験', '0', '', ''), ('60000000', '大学受験', '0', '', '')");
    sql_close_idle_connections();
    quest_state& q = pane->state();
    // The page is built alone on the pane's state, so its level names have to be handed to `Start`
    // here.
    CQuestMyDB page(q);
    page.Start({"指定なし", "1"});
    const int at = page.category_combo()->findText(QStringLiteral("高校受験"));
    ASSERT_GE(at, 0);
    page.category_combo()->setCurrentIndex(at);
    emit page.category_combo()->activated(at);
    EXPECT_EQ(OwnSearchSettings().category_code, 50000000);
    EXPECT_FALSE(page.key_list(2)->isEnabled());
    // The three headings are joined so that one check also shows that nothing is left over beyond
    // 学年内容.
    EXPECT_EQ(page.heading(0)->text() + page.heading(1)->text() + page.heading(2)->text(), QStringLiteral("学年内容"));
    const int univ = page.category_combo()->findText(QStringLiteral("大学受験"));
    page.category_combo()->setCurrentIndex(univ);
    emit page.category_combo()->activated(univ);
    // The third list was disabled for the category before, so this shows that a change of category
    // also turns it back on.
    EXPECT_TRUE(page.key_list(2)->isEnabled());
    EXPECT_EQ(page.heading(1)->text(), QStringLiteral("領域"));
}

TEST_F(SearchPages, NoDatabaseOnTheOwnProblemPage) {
    CQuestMyDB page(pane->state());
    // No book has been installed in this root. The two messages must come in this order with no
    // further one, and the category box stays empty.
    page.Start({});
    EXPECT_EQ(answers.numbers(), (std::vector<int>{79, 395}));
    EXPECT_EQ(page.category_combo()->count(), 0);
}

TEST_F(SearchPages, ThePropertyDialogOfARealProblem) {
    load_sample();
    QListWidget* chapters = pane->quest_page()->list_page()->list(0);
    // A list draws its items on the viewport, so the click goes there, at the centre of the first
    // chapter's row.
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
    QTreeWidgetItem* root = pane->quest_page()->result_page()->tree()->topLevelItem(0);
    ASSERT_TRUE(root && root->childCount() > 0);
    // The first result is taken to be record 0, so the history row is written under that record's
    // ids.
    const QuestSelectStyType& rec = pane->state().records[0];
    r.shell("INSERT INTO MakeQuestHistory VALUES ('" + rec.problem_id + "', '" + rec.book_id +
            "', 1, 2, '20240301093005')");
    bool shown = false;
    // Capturing by reference is sound because the call that opens the dialog does not return until
    // the dialog has closed.
    on_next_dialog<CQuestPropertyDialog>([&](CQuestPropertyDialog& d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("問題プロパティ"));
        EXPECT_EQ(d.tabs()->tabText(0), QStringLiteral("問題情報"));
        EXPECT_EQ(d.info_page()->list()->rowCount(), 14);
        EXPECT_EQ(d.info_page()->list()->item(0, 0)->text(), QStringLiteral("カテゴリ"));
        EXPECT_EQ(d.info_page()->list()->item(0, 1)->text(), QStringLiteral("中学"));
        EXPECT_FALSE(d.info_page()->name_label()->text().isEmpty());
        ASSERT_EQ(d.history_page()->list()->rowCount(), 1);
        EXPECT_EQ(d.history_page()->list()->item(0, 0)->text(), QStringLiteral("2024/03/01 09:30:05"));
        EXPECT_EQ(d.history_page()->list()->item(0, 1)->text(), QStringLiteral("保存"));
        // On its tab the history shows its two headings and the whole time.
        d.tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QTableWidget* h = d.history_page()->list();
        EXPECT_TRUE(h->horizontalHeader()->isVisible());
        const QFontMetrics fm = h->horizontalHeader()->fontMetrics();
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(h->columnWidth(c), fm.horizontalAdvance(h->horizontalHeaderItem(c)->text())) << c;
        // The time needs its text width and 8 pixels more, while the two columns together may pass
        // the viewport by one pixel at most.
        EXPECT_GE(h->columnWidth(0), h->fontMetrics().horizontalAdvance(h->item(0, 0)->text()) + 8);
        EXPECT_LE(h->columnWidth(0) + h->columnWidth(1), h->viewport()->width() + 1);
        // Ends the dialog's loop; without it `OnProperties` below would not return.
        QTest::mouseClick(d.findChild<QPushButton*>("close"), Qt::LeftButton);
    });
    pane->quest_page()->result_page()->OnProperties(root->child(0));
    EXPECT_TRUE(shown);
    // From the favourites page too.
    favourite(0, "", "20240301000000");
    fav()->FillList();
    ASSERT_TRUE(fav()->SelectRow(0));
    shown = false;
    on_next_dialog<CQuestPropertyDialog>([&](CQuestPropertyDialog& d) {
        shown = true;
        d.done(0);
    });
    fav()->OnProblemProperty();
    EXPECT_TRUE(shown);
    // And from the worksheet tree, on an issued problem.
    root = pane->quest_page()->result_page()->tree()->topLevelItem(0);
    root->child(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    CQuestProblem* page = pane->quest_page()->problem_page();
    tree_handle problem = kTreeNone;
    // Looks through the prints in order and stops at the first that has a problem, so an empty
    // print is passed over.
    for (tree_handle print = page->model().GetChildItem(page->model().GetRootItem()); print != kTreeNone && problem == kTreeNone;
         print = page->model().GetNextSiblingItem(print))
        problem = page->model().GetChildItem(print);
    ASSERT_NE(problem, kTreeNone);
    shown = false;
    on_next_dialog<CQuestPropertyDialog>([&](CQuestPropertyDialog& d) {
        shown = true;
        EXPECT_EQ(d.info_page()->list()->rowCount(), 14);
        d.done(0);
    });
    // The command takes a handle of the page's model, not an item of the tree widget.
    page->RunCommand(CMD_TREE_PROBLEM_PROPERTIES, problem);
    EXPECT_TRUE(shown);
}

}  // namespace
