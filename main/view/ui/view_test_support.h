// A worksheet view on its own for the QTest runs and the benchmarks: the
// view with a host of its own (settings, print table, command table), the
// composition context with the test fonts, and a worksheet stored in it.
#pragma once

#include <QApplication>
#include <unistd.h>

#include <cstdio>

#include <memory>

#include "main/app/app_folders.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/view/ui/dummy_view.h"
#include "platform/emf/emf_recorder.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_samples.h"

struct standalone_view {
    recording_answerer answers;
    VarnoSettings settings;
    PrintTable prints;
    command_table commands;
    view_host host;
    fcmini_ctx ctx;
    mondai_array problems;
    std::unique_ptr<DummyView> view;
    std::filesystem::path temp_;

    standalone_view() {
        widgets_test_app();
        settings.CurrentView = 2;
        settings.RulerViewFlg = 1;
        settings.AnswerViewFlg = settings.KotaeViewFlg = 1;
        settings.ViewScale = 100;
        host.settings = &settings;
        host.prints = &prints;
        host.commands = &commands;
        char t[] = "/tmp/varno-view-XXXXXX";
        temp_ = ::mkdtemp(t);
        char pid[24];
        std::snprintf(pid, sizeof pid, "%04d", int(::getpid()));
        host.work_root = temp_ / pid;
        // The formula part of the sample's problem 3: its placement and its
        // picture (a root sign over an x, 40 x 20 pixels).
        write_formula_picture(write_sample_placement(process_work_folder(host.work_root), 3) / "frm001.emf");
        ctx.jfont_list = {{kIpaMinchoPath, "ＭＳ 明朝", 0, 0}, {kSheetGothicPath, "ＭＳ ゴシック", 0, 0}};
        ctx.jfont_count = int32_t(ctx.jfont_list.size());
        init_mondai_array(problems);
        view = std::make_unique<DummyView>(host, ctx, problems);
        view->document_style() = print_style_of(two_column_style_text());
        view->work_mode = WORK_MODE_PRINT_EDIT;
        view->m_bEditEnabled = 1;
        view->m_bFirstPaint = 0;
        view->m_bRebuildNeeded = 0;
        view->resize(1000, 800);
    }
    static void write_formula_picture(const std::filesystem::path& file) {
        const gdi_rect frame{0, 0, int32_t(40 * EMF_UNITS_PER_PIXEL), int32_t(20 * EMF_UNITS_PER_PIXEL)};
        emf_recorder rec(&frame);
        rec.select_pen({GDI_PS_SOLID, 2, gdi_rgb(0, 0, 0)});
        const gdi_point root[] = {{2, 12}, {5, 10}, {9, 18}, {14, 2}, {38, 2}};
        rec.polyline(root);
        rec.move_to(19, 6);
        rec.line_to(31, 17);
        rec.move_to(31, 6);
        rec.line_to(19, 17);
        std::string msg;
        rec.save(file, msg);
    }
    ~standalone_view() {
        view.reset();
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
    }
    // Stores the worksheet of the two-column sample with that many long
    // problems and shows it with RefreshView.
    int show_sample(int long_problems) {
        if (view->StoreDocument(worksheet_text(two_column_blocks(long_problems))) != 0) return -1;
        view->RefreshView();
        return view->page_count();
    }
    // Long problems for a worksheet of at least that many pages.
    int problems_for_pages(int pages) {
        const int sample = std::max(1, show_sample(8));
        int n = 8 * pages / sample + 2;
        while (n < 400 && show_sample(n) < pages) n += 4;
        return n;
    }
};
