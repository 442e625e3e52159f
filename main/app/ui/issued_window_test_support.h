// The main window's tests that start the program as main does and work on
// what it shows: the start with the build's program folder and statement
// catalogue, a fixture with problems of the sample book issued into print
// editing, and the blocks of the worksheet found by their frame.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "main/app/command_ids.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/settings/ui/setting_tab.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/segments.h"
#include "main/database/catalogue.h"
#include "main/document/print_doc.h"
#include "main/database/openers.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "tests/support/installed_book.h"
#include "tests/support/run_tool.h"

// The program of a fresh user started from a program folder (the build's by
// default), its statements read from that folder's catalogue.
inline void start_program(std::unique_ptr<started>& s, const std::filesystem::path& program = kProgramFolder) {
    s = std::make_unique<started>(program);
    set_program_folder(program);
    set_sql_settings({});
    ASSERT_EQ(s->app.InitInstance(), 1) << testing::PrintToString(s->rec.numbers());
}

// The questions alone printed, as the teacher sets it: 答 and 解説 unticked
// as output targets in プリント設定, 適用, back to print editing.
inline void print_questions_only(CMainFrame& frame) {
    ASSERT_TRUE(frame.commands().execute(CMD_MODE_PRINT_SETTINGS));
    SettingTab* tab = frame.print_settings().tab();
    ASSERT_TRUE(tab);
    for (const int target : {1584, 1585}) {
        auto* box = qobject_cast<QAbstractButton*>(tab->basic()->item(target));
        ASSERT_TRUE(box);
        if (box->isChecked()) box->click();
    }
    auto* apply = qobject_cast<QPushButton*>(tab->findChild<QWidget*>("1266"));
    ASSERT_TRUE(apply);
    apply->click();
    ASSERT_TRUE(frame.commands().execute(CMD_MODE_PRINT_EDIT));
    ASSERT_EQ(frame.view()->work_mode, WORK_MODE_PRINT_EDIT);
    ASSERT_EQ(frame.view()->document_style().order, MONDAIONLY);
}

// A started program with the second and third problems of the sample book's
// third chapter issued and the view in print editing; the program ends with
// the test. `name` prefixes the test's scratch folder.
struct issued_window_test : ::testing::Test {
    scratch_folder out;
    std::unique_ptr<started> s;

    explicit issued_window_test(const std::string& name)
        : out{name + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())} {}
    // Call first in SetUp; stop there when it failed (HasFatalFailure).
    void start_issued() {
        start_program(s);
        if (HasFatalFailure()) return;
        const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 2, true, 2);
        ASSERT_TRUE(why.empty()) << why;
    }
    // start_issued with editing allowed and the window shown at a size that
    // holds two columns, active, its first events handled.
    void start_issued_active() {
        start_issued();
        if (HasFatalFailure()) return;
        view().m_bEditEnabled = 1;
        frame().resize(1100, 800);
        frame().show();
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (s) s->app.ExitInstance();
        s.reset();
    }
    CMainFrame& frame() { return s->frame(); }
    DummyView& view() { return s->view(); }
};

// The worksheet rebuilt with each problem first and then the answers and
// explanations behind the all-answers heading, everything shown.
inline void rebuild_problems_then_answers(DummyView& view) {
    varno_style& style = view.document_style();
    style.show_mondai = style.show_kotae = style.show_kaisetsu = 1;
    style.order = MONDAITHENKAITO;
    view.RebuildPrint("", "", 2, style);
}

// The issued window shown and active for editing, a save asked through the
// file dialog going to `save_to`; the view's segments with the pages still
// waiting placed first.
struct issued_editing_test : issued_window_test {
    std::string save_to;
    using issued_window_test::issued_window_test;

    void SetUp() override {
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return save_to; };
        start_issued_active();
    }
    void TearDown() override {
        FileDialogHooks() = {};
        issued_window_test::TearDown();
    }
    fcmini_ctx& ctx() { return view().context(); }
    const std::string& text() { return *view().document_text(); }
    const fseg& seg(int i) {
        view().PlaceWaitingPages();
        return ctx().segs[std::size_t(i)];
    }
};

// The sample's equation problems issued into print editing in the high
// school style as the program chose it (two columns with a rule), the
// window active.
struct issued_two_columns_test : issued_editing_test {
    using issued_editing_test::issued_editing_test;

    void SetUp() override {
        issued_editing_test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(view().document_style().dansu, 2);
        s->rec.clear();
    }
    // The caret behind the last problem's sentence, as a click there leaves it.
    void caret_at_the_end() {
        // The last question's sentence: the last 。 before the all-answers heading.
        int stop = -1;
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind == FSEG_FRAME && g.frame.frame_type == FRAME_ZENKAITO) break;
            if (g.kind == FSEG_CHAR && g.chr.codes[0] == u'。') stop = i;
        }
        ASSERT_GT(stop, 0);
        const fseg& g = seg(stop);
        QTest::mouseClick(&view(), Qt::LeftButton, {}, view_client_of(view(), g.drawn_x + g.drawn_w / 2, g.drawn_y + g.drawn_h / 2));
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), stop, 2);
    }
};

// A problem-database package installed into a data root with the install
// tool of a program folder, run in `cwd`, the program's statements read from
// that folder. Empty on success, else the tool's output.
inline std::string install_book_package(const std::filesystem::path& program, const std::filesystem::path& package,
                                        const std::filesystem::path& data_root, const std::filesystem::path& cwd) {
    set_program_folder(program);
    set_sql_settings({});
    sql_close_idle_connections();
    const tool_run t = install_book_into(program / "install-book", package, data_root, cwd);
    sql_close_idle_connections();
    return t.status == 0 ? std::string() : t.out + t.err;
}

// The block of the worksheet with a frame type, problem id and small
// problem number; -1 when there is none.
inline int32_t block_of_frame(CPrintDoc& d, int32_t type, int32_t mondai, int32_t seq = 0) {
    d.m_blockIndexDirty = 1;
    for (int k = 0; k < d.GetBlockCount(); ++k) {
        const fseg g = d.GetBlockSegment(d.GetBlockIdAt(k));
        if (g.frame.frame_type == type && g.frame.mondai_id == mondai && g.frame.seq == seq) return g.frame.frame_no;
    }
    return -1;
}
