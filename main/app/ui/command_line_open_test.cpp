// The worksheet named on the command line, as a file manager or the
// desktop entry starts the program with it (QTest, offscreen): it opens as
// the File menu's opening opens it, in print editing with the search column
// hidden and in the print style it was saved with.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/view/ui/dummy_view.h"

namespace fs = std::filesystem;

TEST(CommandLineOpen, AWorksheetOfTheCommandLineOpensInItsOwnColumns) {
    scratch_folder out{"command_line_open"};
    const fs::path package = out.root / "columns.vnus";
    std::unique_ptr<started> first;
    start_program(first);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string why = issue_sample_problems(first->frame(), first->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    first->view().document_style().dansu = 2;
    first->view().RebuildPrint("", "", DISPLAY_PRINT, first->view().document_style());
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    ASSERT_EQ(first->frame().files().SaveWorksheetAs(), 1);
    FileDialogHooks() = {};
    first->app.ExitInstance();

    // The same teacher starts the program with the worksheet's path.
    fresh_user user;
    user.set("VNdb", (first->user.root() / ".local" / "share").string());
    recording_answerer rec;
    CmarloApp app{{package.string()}};
    app.session.program_folder = kProgramFolder;
    app.hooks.choose_school_level = [] { return std::string("高校"); };
    app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
    set_program_folder(kProgramFolder);
    set_sql_settings({});
    ASSERT_EQ(app.InitInstance(), 1) << testing::PrintToString(rec.numbers());
    CMainFrame& frame = *app.frame();
    DummyView& view = *frame.view();
    QCoreApplication::processEvents();
    view.repaint();
    EXPECT_EQ(view.work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(view.document_style().dansu, 2);
    EXPECT_EQ(frame.splitter()->column_count(), 1) << "no search column";
    ASSERT_TRUE(view.document_text());
    EXPECT_NE(view.document_text()->find("mondai-id=\"01000011\""), std::string::npos);
    app.ExitInstance();
}
