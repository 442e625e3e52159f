// The main window of a fresh user holding a builder worksheet as an
// opening leaves it (its problems, the school style it was saved with, print
// editing, the opened flag), shown offscreen, for the view's input tests and
// benchmarks: the two sample problems under a print head, and with
// kExtraProblems plain problems behind them a worksheet of more than 30
// pages.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/view/view_state.h"
#include "main/view/page_cache.h"
#include "platform/text/encoding.h"
#include "tests/support/edit_problems.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

// Plain problems behind the sample problems: 36 pages in the high school
// style.
constexpr int kExtraProblems = 70;

// The program folder the build fills (the built-in styles and options).
inline const std::filesystem::path kViewProgramFolder = std::filesystem::path(VARNO_BINARY_DIR) / "bin";

// The client point of a page-column point of the view, after scrolling it
// into view.
inline QPoint view_client_of(DummyView& view, int32_t x, int32_t y) {
    view.PlaceWaitingPages();
    const page_area_geometry& g = view.area_geometry();
    const int shift = page_display_shift(view.display_state(), view.zoom());
    const int py = pt100_to_pixel(y, view.zoom()) + shift;
    if (py < g.scroll_y + 40 || py > g.scroll_y + view.page_area().height() - 150) {
        view.set_scroll(QPoint(g.scroll_x, std::max(0, py - 200)));
        view.repaint();
    }
    return QPoint(g.page_left - g.scroll_x + pt100_to_pixel(x, view.zoom()), g.page_top - g.scroll_y + py);
}

// The middle of a segment's drawn rectangle in the view.
inline QPoint view_centre_of(DummyView& view, const fseg& g) {
    return view_client_of(view, g.drawn_x + g.drawn_w / 2, g.drawn_y + g.drawn_h / 2);
}

struct opened_sheet {
    started s{kViewProgramFolder};
    sheet built;
    // `add_problems`, when given, puts the worksheet's problems in place
    // of the sample problems and the extra ones.
    explicit opened_sheet(int extra = 0, const std::function<void(sheet&)>& add_problems = {}) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        // The worksheet was saved with the school style this fresh user's
        // program loads ("高校"), showing the problems and their sources.
        EXPECT_EQ(view().document_style().name, u"高校");
        std::string msg;
        EXPECT_EQ(copy_varno_style(built.style, view().document_style(), msg), 1) << msg;
        built.style.src_book = 1;
        built.style.src_page = 1;
        built.style.show_mondai = 1;
        // The questions alone, as the print of questions is set up.
        built.style.show_kotae = built.style.show_kaisetsu = 0;
        built.style.order = MONDAIONLY;
        built.add_title(u"", u"<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\"><p>第1回テスト</p></frame>");
        if (add_problems)
            add_problems(built);
        else
            add_edit_problems(built, extra);
        EXPECT_EQ(built.build(), 0) << built.msg;
        // Opened as the file command opens it in the shown window: the
        // worksheet's problems, the document shown in print editing with the
        // opened flag, then the print-editing mode.
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        frame().problems() = built.problems;
        EXPECT_EQ(view().ShowOpenedDocument(built.out, built.style), 0)
            << view().compose_message << testing::PrintToString(s.rec.numbers());
        EXPECT_EQ(view().host().enter_print_edit(), 1);
        // As the file command: the opening's composition is the one the
        // mode command asked for.
        ctx().full_recompose = 0;
        EXPECT_EQ(view().display_state(), DISPLAY_PRINT);
        view().setFocus();
        view().repaint();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    // A segment with its drawn places (as every reader of them, it has the
    // view place the pages that wait first).
    const fseg& seg(int i) {
        view().PlaceWaitingPages();
        return ctx().segs[std::size_t(i)];
    }
    const std::string& text() { return *view().document_text(); }
    std::vector<int> find_run(std::u16string_view what, int from = 0) {
        std::u16string chars;
        std::vector<int> at;
        for (int i = from; i < ctx().seg_count; ++i) {
            if (seg(i).kind != FSEG_CHAR) continue;
            chars.push_back(char16_t(seg(i).chr.codes[0]));
            at.push_back(i);
        }
        const std::size_t k = chars.find(what);
        if (k == std::u16string::npos) return {};
        return std::vector<int>(at.begin() + std::ptrdiff_t(k), at.begin() + std::ptrdiff_t(k + what.size()));
    }
    // The frame segment of the first part of a frame type placed on a page
    // (1-based), or -1.
    int part_on_page(int page, int32_t type = FRAME_MONDAI) {
        for (int i = 1; i < ctx().seg_count; ++i)
            if (seg(i).kind == FSEG_FRAME && seg(i).frame.frame_type == type && seg(i).frame.page_index == page) return i;
        return -1;
    }
    // The nth (0-based) character of a frame part the caret can stand
    // before, past the problem number, or -1.
    int char_of_part(int part, int nth) {
        for (int i = part + 1; i < ctx().seg_count && seg(i).kind != FSEG_FRAME; ++i)
            if (seg(i).kind == FSEG_CHAR && seg(i).run_flag == 0 && seg(i).no_caret == 0 && nth-- == 0) return i;
        return -1;
    }
    // The characters of n character segments from a segment on.
    std::u16string chars_from(int i, std::size_t n) {
        std::u16string out;
        for (; i < ctx().seg_count && out.size() < n; ++i)
            if (seg(i).kind == FSEG_CHAR) out.push_back(char16_t(seg(i).chr.codes[0]));
        return out;
    }
    // Puts the caret before a segment, with no selection.
    void caret_before(int i) {
        caret_place(ctx().caret_rec, ctx(), i, 1);
        ctx().anchor_rec = caret_pos{};
    }
    int find(std::u16string_view what, int from = 0) {
        const std::vector<int> run = find_run(what, from);
        return run.empty() ? -1 : run.front();
    }
    // The client point of a page-column point, after scrolling it into view.
    QPoint client_of(int32_t x, int32_t y) { return view_client_of(view(), x, y); }
    // The middle of a segment's drawn rectangle.
    QPoint centre_of(int i) { return view_centre_of(view(), seg(i)); }
    QImage shot() {
        view().repaint();
        return view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void type(const QString& keys) {
        QTest::keyClicks(&view(), keys);
        view().FlushTypedText();
    }
    void undo() { QTest::keyClick(&frame(), Qt::Key_Z, Qt::ControlModifier); }
};

// Milliseconds since a point of the steady clock.
inline double ms_since(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The editing commands' recompositions and redraws of a sheet timed (ms,
// summed since the last reset) and the pages the redraws drew counted, for
// the benchmarks' stages.
struct command_timers {
    double compose_ms = 0, redraw_ms = 0;
    int drawn = 0;
    explicit command_timers(opened_sheet& w) {
        edit_commands_env env = w.frame().edit().commands().env();
        // The commands with a message of their own compose through the
        // second entry; both are timed.
        const auto timed = [this](std::function<int()>& compose) {
            if (!compose) return;
            compose = [this, inner = compose] {
                const auto t = std::chrono::steady_clock::now();
                const int r = inner();
                compose_ms += ms_since(t);
                return r;
            };
        };
        timed(env.compose);
        timed(env.compose_for_command);
        const std::function<void()> redraw = env.redraw;
        env.redraw = [this, redraw, &w] {
            const int before = w.view().pages_drawn;
            const auto t = std::chrono::steady_clock::now();
            redraw();
            redraw_ms += ms_since(t);
            drawn += w.view().pages_drawn - before;
        };
        w.frame().edit().commands().attach(env);
    }
    void reset() { compose_ms = redraw_ms = 0; }
};
