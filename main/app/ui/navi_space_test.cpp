// The work modes from the navigation buttons (QTest, offscreen) as a new
// user's program shows the two-problem builder worksheet: refusals,
// questions, the checked button and its image, the search column, the
// input-method preset; and a broken options file.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "main/app/command_ids.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/document/records/scrambler.h"
#include "tests/support/edit_problems.h"
#include "tests/support/worksheet_sheet.h"

namespace fs = std::filesystem;

namespace {

struct mode_sheet {
    started s;
    sheet built;
    bool books = true, problems = true;
    int instances = 1;
    mode_sheet() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        // A new user's start goes for print edit without a ticked book:
        // it stays in problem selection without a message.
        EXPECT_FALSE(s.rec.shown(178));
        EXPECT_EQ(view().work_mode, WORK_MODE_PROBLEM_SELECTION);
        set_problem_text(built.add("00000001"), edit_problem_one());
        EXPECT_EQ(built.build(), 0) << built.msg;
        EXPECT_EQ(view().StoreDocument(built.out), 0) << view().compose_message;
        view().RefreshView();
        settings().CurrentView = 2;
        view().m_bRebuildNeeded = 0;
        navi().env.textbook_selected = [this] { return books; };
        navi().env.problems_set = [this] { return problems; };
        navi().env.running_instances = [this] { return instances; };
        navi().env.shift_held = [] { return false; };
        s.rec.clear();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    CNaviSpace& navi() { return frame().navi(); }
    VarnoSettings& settings() { return frame().session().settings; }
    void press(int id) {
        frame().commands().execute(id);
        view().m_bRebuildNeeded = 0;
    }
    QAction* button(int id) {
        for (int bar : {515, 523})
            for (QAction* a : frame().bar(bar)->actions())
                if (a->data().toInt() == id) return a;
        return nullptr;
    }
    // The one checked mode button (0 none, -1 several), with each button
    // showing the image of its state.
    int checked() {
        int found = 0;
        for (int id : mode_buttons()) {
            QAction* a = button(id);
            if (!a) continue;
            EXPECT_EQ(a->property("image").toString().toStdString(), mode_button_image(id, a->isChecked())) << id;
            if (a->isChecked()) found = found ? -1 : id;
        }
        return found;
    }
    bool search_shown() { return frame().splitter()->column_count() > 1; }
    bool native_input() { return view().inputMethodHints() == Qt::ImhNone; }
};

}  // namespace

TEST(WorkModes, RefusalsKeepTheMode) {
    struct row {
        const char* name;
        int command;
        int32_t display;
        bool books, problems;
        int instances;
        std::vector<int> messages;
    };
    const row rows[] = {
        {"print edit without a book or worksheet", CMD_MODE_PRINT_EDIT, 2, false, true, 1, {178}},
        {"print edit from the problem view", CMD_MODE_PRINT_EDIT, 1, true, true, 1, {64}},
        {"answer sheet from the problem view", CMD_MODE_ANSWER_SHEET, 1, true, true, 1, {438}},
        {"answer sheet without problems", CMD_MODE_ANSWER_SHEET, 2, true, false, 1, {369}},
        {"own problems with a second instance", CMD_MODE_MYDB, 2, true, true, 2, {394}},
        {"own problems with problems set", CMD_MODE_MYDB, 2, true, true, 1, {393}},
        {"database with a second instance", CMD_MODE_DATABASE, 2, true, false, 2, {248}},
        {"database with a ticked book", CMD_MODE_DATABASE, 2, true, false, 1, {163}},
    };
    for (const row& r : rows) {
        mode_sheet m;
        m.settings().CurrentView = r.display;
        m.books = r.books;
        m.problems = r.problems;
        m.instances = r.instances;
        m.press(r.command);
        EXPECT_EQ(m.s.rec.numbers(), r.messages) << r.name;
        EXPECT_EQ(m.view().work_mode, WORK_MODE_PROBLEM_SELECTION) << r.name;
        EXPECT_EQ(m.checked(), CMD_MODE_PROBLEM_SELECTION) << r.name;
    }
    // A user problem open for editing: every mode button but help refuses.
    mode_sheet m;
    m.view().work_mode = WORK_MODE_MYDB;
    for (int id : mode_buttons()) {
        if (id == CMD_MODE_HELP) continue;
        m.s.rec.clear();
        m.press(id);
        EXPECT_EQ(m.s.rec.numbers(), std::vector<int>{423}) << id;
        EXPECT_EQ(m.view().work_mode, WORK_MODE_MYDB) << id;
    }
}

TEST(WorkModes, SwitchesQuestionsButtonsColumnAndInputMethod) {
    mode_sheet m;
    QTest::qWait(20);  // the search column shows once the pane started
    m.s.rec.clear();
    EXPECT_TRUE(m.search_shown());
    EXPECT_FALSE(m.native_input());

    m.press(CMD_MODE_PRINT_EDIT);
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(m.view().m_bEditEnabled, 1);
    EXPECT_EQ(m.checked(), CMD_MODE_PRINT_EDIT);
    EXPECT_FALSE(m.search_shown());
    EXPECT_TRUE(m.native_input());

    // Print settings: Cancel at M0076 keeps print edit.
    m.s.rec.script({ANSWER_CANCEL});
    m.press(CMD_MODE_PRINT_SETTINGS);
    EXPECT_EQ(m.s.rec.numbers(), std::vector<int>{76});
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(m.checked(), CMD_MODE_PRINT_EDIT);
    m.press(CMD_MODE_PRINT_SETTINGS);
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PRINT_SETTINGS);
    EXPECT_EQ(m.checked(), CMD_MODE_PRINT_SETTINGS);
    EXPECT_TRUE(m.search_shown());
    EXPECT_EQ(m.view().m_bEditEnabled, 0);

    // Printing is momentary: its button is checked while it prints, then
    // the print-settings button again.
    int during = 0;
    m.navi().env.print_worksheet = [&] {
        during = m.checked();
        return 1;
    };
    m.press(CMD_MODE_PRINT);
    EXPECT_EQ(during, CMD_MODE_PRINT);
    EXPECT_EQ(m.checked(), CMD_MODE_PRINT_SETTINGS);

    // A changed style: Cancel at M0018 keeps print settings, No leaves them.
    m.view().edited_style().dansu = m.view().document_style().dansu == 1 ? 2 : 1;
    m.s.rec.clear();
    m.s.rec.script({ANSWER_CANCEL});
    m.press(CMD_MODE_PRINT_EDIT);
    EXPECT_EQ(m.s.rec.numbers(), std::vector<int>{18});
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PRINT_SETTINGS);
    m.s.rec.script({ANSWER_NO});
    m.press(CMD_MODE_PRINT_EDIT);
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(m.view().edited_style().dansu, m.view().document_style().dansu);
    EXPECT_EQ(compare_varno_style(m.view().edited_style(), m.view().saved_style()), 0);

    // Answer-sheet editing, then print settings refused there.
    m.press(CMD_MODE_ANSWER_SHEET);
    EXPECT_EQ(m.view().work_mode, WORK_MODE_ANSWER_SHEET);
    EXPECT_EQ(m.settings().CurrentView, 3);
    EXPECT_EQ(m.checked(), CMD_MODE_ANSWER_SHEET);
    EXPECT_FALSE(m.native_input());
    m.s.rec.clear();
    m.press(CMD_MODE_PRINT_SETTINGS);
    EXPECT_EQ(m.s.rec.numbers(), std::vector<int>{283});
    EXPECT_EQ(m.checked(), CMD_MODE_ANSWER_SHEET);

    // Help is momentary; problem selection shows the column again.
    m.press(CMD_MODE_HELP);
    EXPECT_EQ(m.checked(), CMD_MODE_ANSWER_SHEET);
    m.press(CMD_MODE_PROBLEM_SELECTION);
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PROBLEM_SELECTION);
    EXPECT_EQ(m.settings().CurrentView, 2);
    EXPECT_EQ(m.checked(), CMD_MODE_PROBLEM_SELECTION);
    EXPECT_TRUE(m.search_shown());
    EXPECT_FALSE(m.native_input());
}

// An options file whose underline list is missing (its other lists there):
// M0074 once and the program closes.
TEST(WorkModes, OptionsWithoutUnderlinesCloseTheProgram) {
    const fs::path program = fs::temp_directory_path() / ("varno-options-" + std::to_string(::getpid()));
    fs::create_directories(program / "style");
    ASSERT_EQ(write_scrambled_text("font_color\t0\t#000000|黒,#FF0000|赤\r\n"
                                   "character_border_type\t0\t1|細線,2|太線\r\n"
                                   "border_line_style\t0\t1|下罫線,0|罫線なし\r\n",
                                   program / "style" / "options.lst"),
              0);
    started s(program);
    s.app.InitInstance();
    int m0074 = 0;
    for (int n : s.rec.numbers()) m0074 += n == 74;
    EXPECT_EQ(m0074, 1);
    if (s.app.frame()) {
        QTest::qWait(20);
        EXPECT_FALSE(s.frame().isVisible());
    }
    fs::remove_all(program);
}

// The switches count the live instances in the session's runtime folder:
// another listening instance makes two, and own problems and the database
// refuse.
TEST(WorkModes, AnotherLiveInstanceIsCounted) {
    mode_sheet m;
    CNaviSpace fresh(m.frame());
    const fs::path folder = m.frame().session().runtime_folder;
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(fresh.env.running_instances(), 1);
    const fs::path other = folder / (std::to_string(int(::getppid())) + ".sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, other.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    EXPECT_EQ(fresh.env.running_instances(), 2);
    m.navi().env.running_instances = fresh.env.running_instances;
    m.press(CMD_MODE_DATABASE);
    EXPECT_EQ(m.s.rec.numbers(), std::vector<int>{248});
    ::close(fd);
    fs::remove(other);
}

// Problems the search window loaded have entries in the problem array
// without a place on the worksheet: they do not count as problems set.
TEST(NaviSpace, ProblemsSetAreThosePlacedOnTheWorksheet) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    mondai_array& a = s.frame().problems();
    Mondai loaded;
    loaded.id = "00000001";
    loaded.print_position = -1;
    a.entries.push_back(loaded);
    a.count = int32_t(a.entries.size());
    EXPECT_FALSE(s.frame().navi().env.problems_set());
    a.entries.back().print_position = 0;
    EXPECT_TRUE(s.frame().navi().env.problems_set());
}

// While the teacher's own problems are managed the recent files are greyed;
// the next mode gives them back.
TEST(WorkModes, TheRecentFilesGreyWhileOwnProblemsAreManaged) {
    mode_sheet m;
    m.problems = false;
    m.frame().AddRecentFile("/tmp/varno-recent.vnus", "varno-recent.vnus");
    ASSERT_TRUE(m.frame().recent_files_menu());
    EXPECT_TRUE(m.frame().recent_files_menu()->menuAction()->isEnabled());
    m.press(CMD_MODE_MYDB);
    ASSERT_EQ(m.view().work_mode, WORK_MODE_MYDB) << testing::PrintToString(m.s.rec.numbers());
    EXPECT_FALSE(m.frame().recent_files_menu()->menuAction()->isEnabled());
    m.press(CMD_MODE_PROBLEM_SELECTION);
    EXPECT_EQ(m.view().work_mode, WORK_MODE_PROBLEM_SELECTION);
    EXPECT_TRUE(m.frame().recent_files_menu()->menuAction()->isEnabled());
}
