// A problem chosen in the search window is shown on its own in the
// worksheet view (offscreen, the real main window with the sample book): a
// click or a double click on a result, a move by key, and a click on a
// favourite; a problem already on the worksheet takes no click, and the
// manual view switch leaves the print view as it is.
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "main/app/ui/file_commands_test_support.h"
#include "main/database/catalogue.h"
#include "platform/files/user_folders.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/search/favourite_list.h"
#include "main/search/ui/fav_page.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

struct SearchPreview : ::testing::Test {
    scratch_folder out{"search_preview_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::unique_ptr<started> s;

    void SetUp() override {
        s = std::make_unique<started>(fs::path(VARNO_BINARY_DIR) / "bin");
        set_program_folder(fs::path(VARNO_BINARY_DIR) / "bin");
        set_sql_settings({});
        ASSERT_EQ(s->app.InitInstance(), 1);
        const std::string why = show_sample_results(frame(), s->user.data_root(), out.root);
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override {
        if (s) s->app.ExitInstance();
        s.reset();
    }
    CMainFrame& frame() { return s->frame(); }
    DummyView& view() { return s->view(); }
    CSearchMain& pane() { return *qobject_cast<CSearchMain*>(frame().search_window()); }
    QTreeWidget* results() { return pane().quest_page()->result_page()->tree(); }

    // Clicks (or double-clicks) the item where a teacher would, then lets
    // the view paint.
    void click(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false) {
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        view().repaint();
    }
    // The problems of the worksheet the view shows.
    std::string shown() const {
        const auto& text = s->view().document_text();
        if (!text) return {};
        std::string ids;
        for (std::size_t at = text->find("mondai-id=\""); at != std::string::npos; at = text->find("mondai-id=\"", at + 1)) {
            const std::string id = text->substr(at + 11, 8);
            if (ids.find(id) == std::string::npos) ids += (ids.empty() ? "" : ",") + id;
        }
        return ids;
    }
};

}  // namespace

TEST_F(SearchPreview, AResultClickedShowsItsProblemAlone) {
    QTreeWidgetItem* root = results()->topLevelItem(0);
    ASSERT_GE(root->childCount(), 3);
    struct step {
        int row;
        bool twice;
        const char* id;
    };
    for (const step& c : {step{1, false, "01000012"}, step{2, true, "01000013"}}) {
        SCOPED_TRACE(c.id);
        click(results(), results()->topLevelItem(0)->child(c.row), c.twice);
        EXPECT_EQ(view().current_problem_item % 1000, 0);
        EXPECT_EQ(view().display_state(), 1);
        EXPECT_EQ(shown(), c.id);
    }
    // Down moves to the next result and shows it.
    results()->setFocus();
    QTest::keyClick(results(), Qt::Key_Down);
    view().repaint();
    EXPECT_EQ(shown(), "01000014");
}

TEST_F(SearchPreview, AProblemOnTheWorksheetAndTheManualSwitch) {
    QTreeWidgetItem* root = results()->topLevelItem(0);
    root->child(0)->setCheckState(0, Qt::Checked);
    pane().OnIssue();
    view().repaint();
    ASSERT_EQ(view().display_state(), 2);
    const std::string worksheet = shown();
    ASSERT_EQ(worksheet, "01000011");
    // The issued problem's row is grey and takes no click.
    root = results()->topLevelItem(0);
    click(results(), root->child(0));
    EXPECT_EQ(view().display_state(), 2);
    EXPECT_EQ(shown(), worksheet);
    // With the manual view switch the print view stays; the problem view
    // then shows the problem chosen last.
    frame().session().settings.ViewSwitchModeFlg = 1;
    click(results(), results()->topLevelItem(0)->child(2));
    EXPECT_EQ(view().display_state(), 2);
    EXPECT_EQ(shown(), worksheet);
    view().OnShowProblemView();
    view().repaint();
    EXPECT_EQ(shown(), "01000013");
}

TEST_F(SearchPreview, AFavouriteClickedShowsItsProblemAlone) {
    QTreeWidgetItem* root = results()->topLevelItem(0);
    pane().quest_page()->result_page()->AddToFavourites(root->child(3));
    CQuestFav* fav = pane().quest_page()->fav_page();
    fav->FillList();
    ASSERT_EQ(fav->list()->topLevelItemCount(), 1);
    pane().quest_page()->lower_tabs()->setCurrentWidget(fav);
    click(fav->list(), fav->list()->topLevelItem(0));
    EXPECT_EQ(view().display_state(), 1);
    EXPECT_EQ(shown(), "01000014");
}
