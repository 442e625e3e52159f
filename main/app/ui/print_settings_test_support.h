// The main window of a fresh user holding a builder worksheet of about 20
// pages in print editing, for the print settings' window tests and
// benchmarks: the two sample problems, a problem with two sub-questions and
// plain problems behind them, in one print or split into two prints (the
// second behind a print break), with the print table's records.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "main/app/app_folders.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/app/command_ids.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/layout_access.h"
#include "main/settings/ui/setting_tab.h"
#include "tests/support/edit_problems.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

// Plain problems behind the sample ones: about 20 pages in the high school style.
constexpr int kSettingsExtraProblems = 38;

inline const std::filesystem::path kSettingsProgramFolder = std::filesystem::path(VARNO_BINARY_DIR) / "bin";

struct settings_sheet {
    started s{kSettingsProgramFolder};
    sheet built;
    int sub_problem = -1;  // the entry of the problem with two sub-questions
    explicit settings_sheet(int extra = kSettingsExtraProblems, int prints = 1) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        std::string msg;
        EXPECT_EQ(copy_varno_style(built.style, view().document_style(), msg), 1) << msg;
        built.style.show_mondai = 1;
        built.add_title(u"", u"<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\"><p>第1回テスト</p></frame>");
        add_edit_problems(built);
        // A problem with two sub-questions.
        part_set large, first, second;
        large.problem = {para("次の方程式を解け。")};
        first.problem = {para("x + 3 = 5")};
        second.problem = {para("2x = 8")};
        set_problem_text(built.add("00000003"), large, {first, second});
        sub_problem = built.problems.count - 1;
        add_edit_problems_tail(extra);
        if (prints == 2) {
            const std::size_t second_print = built.problems.entries.size() / 2;
            built.problems.entries[second_print].print_header_index = 1;
            built.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                            u"<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\"><p>第2回テスト</p></frame>");
        }
        built.problems.entries[0].print_header_index = 0;
        EXPECT_EQ(built.build(), 0) << built.msg;
        // The print table's records of the worksheet.
        print_table_env env;
        env.document_style = &view().document_style();
        env.work_folder = process_work_folder(s.app.session.work_root);
        ClearPrintTable(s.app.session.m_PrintTable);
        for (int p = 0; p < prints; ++p)
            AddPrint(p == 0 ? u"第1回" : u"第2回", s.app.session.m_PrintTable, true, true, false, env);
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        frame().problems() = built.problems;
        // Problems written in the worksheet: no folder of an installed book.
        for (Mondai& m : frame().problems().entries)
            if (m.folder_name.empty()) m.folder_name = "00000000";
        EXPECT_EQ(view().ShowOpenedDocument(built.out, built.style), 0) << view().compose_message;
        EXPECT_EQ(view().host().enter_print_edit(), 1);
        // The worksheet rebuilt from its problems and print headers, and the
        // search window's tree of its prints.
        view().RebuildPrint("", "", 2, view().document_style());
        view().m_bRebuildNeeded = 0;
        view().RebuildWorksheetTree();
        view().setFocus();
        view().repaint();
        s.rec.clear();
    }
    void add_edit_problems_tail(int extra) {
        for (int k = 0; k < extra; ++k) {
            part_set p;
            for (int n = 0; n < 6; ++n) p.problem.push_back(para(sample_text(160, k + n)));
            set_problem_text(built.add("0000" + std::to_string(1000 + k)), p);
        }
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    print_settings_wiring& settings() { return frame().print_settings(); }
    SettingTab* tab() { return settings().tab(); }
    PrintTable& prints() { return s.app.session.m_PrintTable; }
    std::filesystem::path user_styles() { return s.app.session.data_root / "style"; }

    // The print-settings mode, M0076 answered OK.
    void enter_settings() {
        s.rec.script({ANSWER_OK});
        frame().navi().OnModeCommand(CMD_MODE_PRINT_SETTINGS);
        view().repaint();
    }
    void enter_answer_sheet() {
        frame().navi().OnModeCommand(CMD_MODE_ANSWER_SHEET);
        view().repaint();
        QApplication::processEvents();
    }
    // The teacher types on the sheet shown, behind the frame's character
    // in front of `before` (the first character of the sheet when empty).
    void type_on_sheet(std::u16string_view text, std::u16string_view before = {}) {
        std::u16string chars;
        std::vector<int> where;
        for (int i = 1; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind != FSEG_CHAR) continue;
            chars.push_back(char16_t(g.chr.codes[0]));
            where.push_back(i);
        }
        const std::size_t k = before.empty() ? 0 : chars.find(before);
        ASSERT_TRUE(k != std::u16string::npos && k < where.size());
        caret_place(ctx().caret_rec, ctx(), where[k], 1);
        ctx().anchor_rec = caret_pos();
        for (char16_t c : text) view().OnChar(c);
        view().FlushTypedText();
    }
    template <class T>
    T* basic(int id) {
        return qobject_cast<T*>(tab()->basic()->item(id));
    }
    template <class T>
    T* advanced(int id) {
        return qobject_cast<T*>(tab()->advanced()->item(id));
    }
    // The top of the first frame on page 1 (1/100 pt).
    int32_t first_frame_top() {
        for (int i = 1; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind == FSEG_FRAME && g.frame.page_index == 1) return g.y;
        }
        return -1;
    }
    std::size_t undo_count() { return frame().edit().commands().history().undo_count(); }
    // Runs f when the next modal dialog is up.
    static void when_modal(std::function<void(QWidget*)> f) {
        QTimer::singleShot(0, [f] {
            for (int i = 0; i < 200 && !QApplication::activeModalWidget(); ++i) QTest::qWait(10);
            if (QWidget* w = QApplication::activeModalWidget()) f(w);
        });
    }
};
