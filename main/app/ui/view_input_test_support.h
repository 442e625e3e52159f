// The main window of a fresh user holding a 20-page builder worksheet as
// an opening leaves it (its problems and style, print editing, the opened
// flag), shown offscreen, for the view's input tests and benchmarks.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/ui/main_frame_test_support.h"
#include "main/view/page_cache.h"
#include "platform/text/encoding.h"
#include "tests/support/edit_problems.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

// Plain problems behind the sample problems: 20 pages and more (release
// builds; the sanitizer build composes them too slowly for a test).
constexpr int kExtraProblems = 70;

struct opened_sheet {
    started s;
    sheet built;
    explicit opened_sheet(int extra = 0) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        built.style.src_book = 1;
        built.style.src_page = 1;
        if (extra == 0) built.add_title(u"", u"<frame type=\"ptheader\" space-after=\"20pt\"><p>第1回テスト</p></frame>");
        Mondai& one = built.add("00000001");
        set_problem_text(one, edit_problem_one());
        one.source_kind = "01";
        one.book_title = "教科書";
        one.source_page = 12;
        set_problem_text(built.add("00000002"), edit_problem_two());
        for (int k = 0; k < extra; ++k) {
            part_set p;
            for (int n = 0; n < 6; ++n) p.problem.push_back(para(sample_text(160, k + n)));
            set_problem_text(built.add("0000" + std::to_string(1000 + k)), p);
        }
        EXPECT_EQ(built.build(), 0) << built.msg;
        // As the opening leaves it: the worksheet's problems,
        // print editing, the opened flag.
        frame().problems() = built.problems;
        if (extra > 0) {
            // The builder's own style on A4 paper (the school style's
            // composition of this many plain problems does not finish).
            varno_style& v = view().document_style();
            v = built.style;
            v.paper_size = u"A4";
            v.orientation = 1;
            v.margin_top = v.margin_right = v.margin_bottom = v.margin_left = 20;
        }
        for (Mondai& m : frame().problems().entries) m.doc_value_a = m.print_position;
        view().document_style().show_mondai = 1;
        view().work_mode = WORK_MODE_PRINT_EDIT;
        view().m_bEditEnabled = 1;
        view().m_bDocumentOpened = 1;
        view().m_bRebuildNeeded = 0;
        view().m_bFirstPaint = 0;
        EXPECT_EQ(view().StoreDocument(built.out), 0) << view().compose_message << testing::PrintToString(s.rec.numbers());
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        view().RefreshView();
        view().setFocus();
        view().repaint();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const fseg& seg(int i) { return ctx().segs[std::size_t(i)]; }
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
    int find(std::u16string_view what, int from = 0) {
        const std::vector<int> run = find_run(what, from);
        return run.empty() ? -1 : run.front();
    }
    // The client point of a page-column point, after scrolling it into view.
    QPoint client_of(int32_t x, int32_t y) {
        const page_area_geometry& g = view().area_geometry();
        const int shift = page_display_shift(view().display_state(), view().zoom());
        const int py = pt100_to_pixel(y, view().zoom()) + shift;
        if (py < g.scroll_y + 40 || py > g.scroll_y + view().page_area().height() - 150) {
            view().set_scroll(QPoint(g.scroll_x, std::max(0, py - 200)));
            view().repaint();
        }
        return QPoint(g.page_left - g.scroll_x + pt100_to_pixel(x, view().zoom()),
                      g.page_top - g.scroll_y + py);
    }
    // The middle of a segment's drawn rectangle.
    QPoint centre_of(int i) {
        const fseg& g = seg(i);
        return client_of(g.drawn_x + g.drawn_w / 2, g.drawn_y + g.drawn_h / 2);
    }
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

