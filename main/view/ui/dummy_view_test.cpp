// The worksheet view in QTest (offscreen): a worksheet of 20 and more pages
// from the builder's fixtures stored and shown with RefreshView, its page
// column, the page cache by zoom and on demand, hit-testing on a page drawn
// on demand, the selection highlight, the block frames and a named style
// that cannot be read; the answer and explanation toggles; after an edit
// only the shown pages drawn, the others placed as a full redraw places
// them and drawn right when asked for; a printed page that leaves the
// screen's places.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "main/app/command_ids.h"
#include "main/compose/caret_nav.h"
#include "main/compose/hit_testing.h"
#include "main/compose/segment_fields_test_support.h"
#include "main/view/doc_area_draw.h"
#include "main/view/page_cache.h"
#include "main/view/recompose_utils.h"
#include "main/view/ui/view_test_support.h"
#include "platform/text/encoding.h"
#include "platform/gdi/gdi_types.h"

namespace {

// Pixels near the colour (the highlight is combined with the page's pixels).
int count_colour(const QImage& img, QRgb c, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += std::abs(qRed(p) - qRed(c)) <= 4 && std::abs(qGreen(p) - qGreen(c)) <= 4 &&
                 std::abs(qBlue(p) - qBlue(c)) <= 4;
        }
    return n;
}

QImage shot(DummyView& v) {
    v.repaint();
    return v.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the page drawing leaves in every segment for the hit tests, the
// caret and the selection; the spare slots a recomposition leaves behind
// the frames it composed are no part of the layout (the indices count
// without them).
std::vector<std::array<int32_t, 7>> places(const fcmini_ctx& ctx) {
    const std::vector<int32_t> index = index_without_spares(ctx.segs, ctx.seg_count);
    std::vector<std::array<int32_t, 7>> out;
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& f = ctx.segs[size_t(i)];
        if (f.kind == FSEG_SPARE) continue;
        const int32_t line = f.line_index > 0 && f.line_index < ctx.seg_count ? index[size_t(f.line_index)] : f.line_index;
        out.push_back({f.drawn_x, f.drawn_y, f.drawn_w, f.drawn_h, f.nest_depth, line, f.view_mark});
    }
    return out;
}

// The first place of a segment that differs, for the failure's message.
std::string first_difference(const std::vector<std::array<int32_t, 7>>& a,
                             const std::vector<std::array<int32_t, 7>>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "segment " + std::to_string(i) + ": " + testing::PrintToString(a[i]) + " vs " +
                                 testing::PrintToString(b[i]);
    return a.size() == b.size() ? "" : "sizes differ";
}

// The middle of the first character drawn on page n.
bool char_middle_on(const fcmini_ctx& ctx, int n, int32_t& x, int32_t& y) {
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& f = ctx.segs[size_t(i)];
        if (f.kind != FSEG_CHAR || f.view_mark != n || f.drawn_w <= 0 || f.chr.codes[0] == kParaEndMark) continue;
        x = f.drawn_x + f.drawn_w / 2;
        y = f.drawn_y + f.drawn_h / 2;
        return true;
    }
    return false;
}

}  // namespace

TEST(DummyView, PagesStackedOnGreyCentredWithTheRuler) {
    standalone_view s;
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    const int n = s.problems_for_pages(20);
    ASSERT_GE(s.view->page_count(), 20) << n;
    const QImage img = shot(*s.view);
    const page_area_geometry& g = s.view->area_geometry();
    // Grey on both sides of the centred page column.
    EXPECT_GT(g.page_left, g.area_left + 50);
    EXPECT_NEAR((g.page_left - g.area_left), (g.area_right - (g.page_left + g.column_width)), 2);
    EXPECT_EQ(img.pixel(g.area_left + 5, g.area_top + 20) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(g.page_left + 10, g.area_top + 10) & 0xFFFFFF, 0xFFFFFFu);
    // The gap of 300 (1/100 pt) between pages 1 and 2 is grey: 4 pixels at 100 %.
    s.view->set_scroll(QPoint(0, 1000));
    const QImage lower = shot(*s.view);
    const int gap_y = g.area_top + pt100_to_pixel(s.ctx.page_height, 1.0f) + 1 - 1000;
    EXPECT_EQ(lower.pixel(g.page_left + 10, gap_y) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(pt100_to_pixel(page_column_top(2, s.ctx.page_height), 1.0f) -
                  pt100_to_pixel(s.ctx.page_height, 1.0f),
              4);
    // The ruler's first long tick at the page's left edge.
    EXPECT_EQ(img.pixel(g.page_left, g.area_top - 2) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(img.pixel(g.page_left - 1, g.area_top - 2) & 0xFFFFFF, 0xF0F0F0u);
    // For a person to look at: VARNO_VIEW_SHOTS names a folder for the
    // view at 50, 100 and 300 %.
    if (const char* dir = std::getenv("VARNO_VIEW_SHOTS")) {
        s.view->set_scroll(QPoint(0, 0));
        for (int percent : {50, 100, 300}) {
            s.view->SetZoom(float(percent) / 100.0f);
            shot(*s.view).save(QString(dir) + "/view-" + QString::number(percent) + ".png");
        }
    }
}

TEST(DummyView, CacheAtTwoHundredPercentAndPagesOnDemand) {
    standalone_view s;
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    s.problems_for_pages(40);
    ASSERT_GE(s.view->page_count(), 40);
    s.view->SetZoom(2.0f);
    EXPECT_EQ(s.view->cache().cached_count(), 25);
    EXPECT_TRUE(s.view->cache().cached(25));
    EXPECT_FALSE(s.view->cache().cached(26));
    // Page 30 in view: pages 26 to 30 are drawn, 1 to 5 dropped.
    s.view->scroll_to_page(30);
    s.view->pages_drawn = 0;
    s.view->repaint();
    EXPECT_EQ(s.view->pages_drawn, 5);
    EXPECT_EQ(s.view->cache().min_cached(), 6);
    EXPECT_EQ(s.view->cache().max_cached(), 30);
    EXPECT_EQ(s.view->cache().cached_count(), 25);
    // A click on page 30 drawn on demand hits the segment it hits after a
    // full render.
    const QRect area = s.view->page_area();
    const QPoint p(s.view->area_geometry().page_left + 120, area.top() + 140);
    const int on_demand = s.view->hit_at(p);
    ASSERT_GT(on_demand, 0);
    EXPECT_EQ(s.ctx.segs[size_t(on_demand)].view_mark, 30);
    s.view->RebuildPageBitmapsNoRedraw();
    EXPECT_FALSE(s.view->cache().cached(30));
    EXPECT_EQ(s.view->hit_at(p), on_demand);
}

TEST(DummyView, SelectionHighlightsAndBlockFrames) {
    standalone_view s;
    s.settings.BlockViewFlg = 1;
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    ASSERT_GE(s.show_sample(1), 1) << s.view->compose_message << testing::PrintToString(s.answers.numbers());
    QImage img = shot(*s.view);
    const QRect area = s.view->page_area();
    // Block display: the light frame colour of question blocks.
    EXPECT_GT(count_colour(img, qRgb(153, 204, 255), area), 50);
    // A text selection: the paper takes the highlight colour.
    auto find_text = [&](char16_t c, int nth = 0) {
        for (int i = 0; i < s.ctx.seg_count; ++i)
            if (s.ctx.segs[size_t(i)].kind == FSEG_CHAR && s.ctx.segs[size_t(i)].chr.codes[0] == c && nth-- == 0)
                return i;
        return -1;
    };
    const int from = find_text(u'次'), to = find_text(u'答');
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    put_caret_on(s.ctx.anchor_rec, s.ctx, from, 1);
    put_caret_on(s.ctx.caret_rec, s.ctx, to, 2);
    img = shot(*s.view);
    EXPECT_GT(count_colour(img, qRgb(167, 176, 201), area), 200);
    // A selection across two cells of the table: whole cells, the caret's lighter.
    int cells[2] = {-1, -1}, found = 0;
    for (int i = 0; i < s.ctx.seg_count && found < 2; ++i)
        if (s.ctx.segs[size_t(i)].kind == FSEG_CELL) cells[found++] = i;
    ASSERT_EQ(found, 2);
    put_caret_on(s.ctx.anchor_rec, s.ctx, cells[0] + 3, 1);
    put_caret_on(s.ctx.caret_rec, s.ctx, cells[1] + 3, 1);
    select_table_cells(s.ctx);
    const auto rects = SelectionHighlightRects(s.ctx, 1);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].colour, gdi_rgb(211, 216, 228));  // the caret's cell
    img = shot(*s.view);
    // Each cell's paper takes its colour: the page's pixel AND the colour.
    const page_area_geometry& g = s.view->area_geometry();
    const gdi_bitmap* page = s.view->page_bitmap(1);
    ASSERT_NE(page, nullptr);
    for (const area_rect& r : rects) {
        const int px = pt100_to_pixel((r.left + r.right) / 2, 1.0f), py = pt100_to_pixel(r.top + 40, 1.0f);
        const uint32_t paper = page->at(px, py) & 0xFFFFFF;
        const QRgb want = qRgb(gdi_red(r.colour) & int((paper >> 16) & 0xFF), gdi_green(r.colour) & int((paper >> 8) & 0xFF),
                               gdi_blue(r.colour) & int(paper & 0xFF));
        EXPECT_EQ(img.pixel(g.page_left - g.scroll_x + px, g.page_top - g.scroll_y + py) & 0xFFFFFF, want & 0xFFFFFF);
    }
}


TEST(DummyView, UnreadableNamedStyleStartsWithTheSchoolDefault) {
    standalone_view s;
    s.host.program_style_folder = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "style";
    s.host.user_style_folder = s.host.work_root.parent_path() / "style";
    std::filesystem::create_directories(s.host.user_style_folder);
    // A named style that cannot be read (a folder in its place) and one that is not there.
    std::filesystem::create_directories(s.host.user_style_folder / "自作.vnsty");
    for (const char* name : {"自作", "ない設定"}) {
        s.answers.clear();
        s.settings.SetName = name;
        s.settings.SetMode = 2;
        DummyView view(s.host, s.ctx, s.problems);
        ASSERT_EQ(s.answers.numbers(), std::vector<int>{377}) << name;
        EXPECT_EQ(s.answers.messages[0].text, "[M0377] ｢" + std::string(name) + "｣プリント設定の取得に失敗したため，default設定で起動します。");
        EXPECT_EQ(s.settings.SetName, "高校");
    }
}

TEST(DummyView, AnswersAndExplanationsShownOnlyWhenTheStylePrintsThem) {
    standalone_view s;
    std::map<int, bool> marks;
    s.host.check_menu = [&](int id, bool on) { marks[id] = on; };
    s.view->m_bCreated = 1;
    struct toggle {
        void (DummyView::*flip)();
        int32_t DummyView::*hidden;
        int32_t VarnoSettings::*setting;
        int32_t varno_style::*printed;
        int command, refused;
    };
    for (const toggle& t : {toggle{&DummyView::OnToggleExplanation, &DummyView::m_bExplanationsHidden,
                                   &VarnoSettings::AnswerViewFlg, &varno_style::show_kaisetsu, CMD_VIEW_EXPLANATIONS, 258},
                            toggle{&DummyView::OnToggleAnswer, &DummyView::m_bAnswersHidden, &VarnoSettings::KotaeViewFlg,
                                   &varno_style::show_kotae, CMD_VIEW_ANSWERS, 235}}) {
        DummyView& v = *s.view;
        (v.*t.flip)();  // hiding needs nothing of the style
        EXPECT_EQ(v.*t.hidden, 1);
        EXPECT_EQ(s.settings.*t.setting, 0);
        EXPECT_FALSE(marks[t.command]);
        v.document_style().*t.printed = 0;  // the style does not print them: its message, still hidden
        s.answers.clear();
        (v.*t.flip)();
        EXPECT_EQ(s.answers.numbers(), std::vector<int>{t.refused});
        EXPECT_EQ(v.*t.hidden, 1);
        v.document_style().*t.printed = 1;
        (v.*t.flip)();
        EXPECT_EQ(v.*t.hidden, 0);
        EXPECT_EQ(s.settings.*t.setting, 1);
        EXPECT_TRUE(marks[t.command]);
    }
}

TEST(DummyView, AnEditDrawsAndPlacesTheShownPagesAndTheOthersAsAFullRedrawWhenRead) {
    standalone_view s;
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    s.problems_for_pages(20);
    ASSERT_GE(s.view->page_count(), 20);
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        s.view->SetZoom(zoom);
        const int held_pages = std::min(s.view->page_count(), page_cache_limit(zoom));
        const int far = held_pages - 2;
        // Page far down drawn once before the edit: its held bitmap shows
        // the old composition.
        const gdi_bitmap* held = s.view->page_bitmap(far);
        ASSERT_NE(held, nullptr);
        const std::vector<uint32_t> before_edit = held->pixels;

        // An edit on page 1: a sentence more, so that every later page moves.
        std::string text = *s.view->document_text();
        const std::string at = "表の値を求めよ。";
        const size_t k = text.find(at);
        ASSERT_NE(k, std::string::npos);
        text.insert(k + at.size(), sample_text(120, 3));
        ASSERT_EQ(s.view->StoreDocument(text), 0) << s.view->compose_message;
        s.view->set_scroll(QPoint(0, 0));
        s.view->pages_drawn = s.view->pages_placed = s.view->regions_drawn = 0;
        s.view->RefreshView();
        s.view->repaint();
        // Drawn and placed: at most the pages shown and the edited one; the
        // places of the pages behind it (every line of them moved) wait.
        const size_t shown = ListVisiblePages(s.view->area_geometry()).size();
        EXPECT_GE(shown, 1u);
        EXPECT_LE(s.view->pages_drawn, int(shown));
        EXPECT_LE(s.view->pages_placed, int(shown) + 1);
        EXPECT_GE(s.view->places_waiting(), s.view->page_count() - int(shown) - 1);
        // The far page's bitmap is held out of date: stale, or current with
        // the part the edit changed still to be drawn again.
        EXPECT_TRUE(s.view->cache().cached(far));
        EXPECT_TRUE(!s.view->cache().current(far) || !s.view->pending_redraw(far).empty());

        // The places, and a click on the far page, before any drawing of
        // it, once the view placed the pages that waited (as every reader
        // of places beyond the pages shown has it do) ...
        s.view->PlaceWaitingPages();
        EXPECT_EQ(s.view->places_waiting(), 0);
        EXPECT_GE(s.view->pages_placed, s.view->page_count() - int(shown) - 1);
        const auto lazy = places(s.ctx);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(char_middle_on(s.ctx, far, x, y));
        caret_pos hit;
        const int lazy_hit = hit_test_caret(hit, x, y, s.ctx);
        ASSERT_GT(lazy_hit, 0);
        EXPECT_EQ(s.ctx.segs[size_t(hit.seg)].view_mark, far);
        // ... are those of the full redraw: every held page drawn, whole or
        // (a page held current through the edit) its changed part.
        const int now_held = std::min(s.view->page_count(), page_cache_limit(zoom));
        for (int n = 1; n <= now_held; ++n) ASSERT_NE(s.view->page_bitmap(n), nullptr) << n;
        EXPECT_EQ(s.view->pages_drawn + s.view->regions_drawn, now_held);
        const auto full = places(s.ctx);
        EXPECT_TRUE(lazy == full) << first_difference(lazy, full);
        caret_pos again;
        EXPECT_EQ(hit_test_caret(again, x, y, s.ctx), lazy_hit);
        EXPECT_EQ(again.seg, hit.seg);

        // The far page drawn late shows the edit: the pixels of a view that
        // only ever held the edited worksheet, not the old ones.
        const std::vector<uint32_t> late = s.view->page_bitmap(far)->pixels;
        EXPECT_NE(late, before_edit);
        standalone_view fresh;
        fresh.view->show();
        fresh.view->SetZoom(zoom);
        ASSERT_EQ(fresh.view->StoreDocument(text), 0);
        fresh.view->RefreshView();
        const gdi_bitmap* reference = fresh.view->page_bitmap(far);
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(reference->pixels == late);
        EXPECT_TRUE(places(fresh.ctx) == full) << first_difference(places(fresh.ctx), full);
    }
}

// At 200 % the held pages the teacher has not scrolled to are drawn while
// the view is idle, after the render of a whole composition and after an
// edit that changed part of them: scrolling to one then draws nothing, and
// it shows what a fresh view draws.
TEST(DummyView, HeldPagesAreDrawnWhileIdle) {
    standalone_view s;
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    s.problems_for_pages(20);
    s.view->SetZoom(2.0f);
    s.view->set_scroll(QPoint(0, 0));
    s.view->repaint();
    const int held = std::min(s.view->page_count(), page_cache_limit(2.0f));
    const int far = held - 1;
    ASSERT_GT(far, 3);
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited);
        std::string text = *s.view->document_text();
        if (edited) {
            // A sentence more on page 1: every later held page changes.
            const std::string at = "表の値を求めよ。";
            const size_t k = text.find(at);
            ASSERT_NE(k, std::string::npos);
            text.insert(k + at.size(), sample_text(120, 3));
            ASSERT_EQ(s.view->StoreDocument(text), 0) << s.view->compose_message;
            s.view->RefreshView();
            s.view->repaint();
        }
        EXPECT_GT(s.view->held_pages_to_draw(), 0);
        s.view->pages_drawn_idle = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->held_pages_to_draw() == 0; }, 120000));
        EXPECT_GT(s.view->pages_drawn_idle, 0);
        s.view->pages_drawn = s.view->regions_drawn = 0;
        s.view->scroll_to_page(far);
        s.view->repaint();
        EXPECT_EQ(s.view->pages_drawn + s.view->regions_drawn, 0);
        standalone_view fresh;
        fresh.view->show();
        fresh.view->SetZoom(2.0f);
        ASSERT_EQ(fresh.view->StoreDocument(text), 0);
        fresh.view->RefreshView();
        const gdi_bitmap* reference = fresh.view->page_bitmap(far);
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(reference->pixels == s.view->page_bitmap(far)->pixels);
        s.view->set_scroll(QPoint(0, 0));
        s.view->repaint();
    }
}

// Storing the text the view itself holds (document_text(), as the answer
// sheet's store after its rebuild does) keeps it: the same text composed
// again, no message.
TEST(DummyView, StoringItsOwnTextKeepsIt) {
    standalone_view s;
    ASSERT_GT(s.show_sample(3), 0);
    const std::string before = *s.view->document_text();
    const int segments = s.ctx.seg_count;
    s.answers.clear();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(s.view->StoreDocument(*s.view->document_text()), 0) << round << s.view->compose_message;
        EXPECT_EQ(*s.view->document_text(), before) << round;
        EXPECT_EQ(s.ctx.seg_count, segments) << round;
    }
    EXPECT_TRUE(s.answers.numbers().empty()) << testing::PrintToString(s.answers.numbers());
}

TEST(DummyView, APrintedPageKeepsTheScreensPlaces) {
    standalone_view s;
    ASSERT_GE(s.show_sample(8), 3);
    const auto screen = places(s.ctx);
    QImage paper(1000, 1400, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    ASSERT_EQ(s.view->DrawPrinterPage(painter, 3, 1.5f, 2, -500, -500), 0);
    painter.end();
    EXPECT_TRUE(places(s.ctx) == screen) << first_difference(places(s.ctx), screen);
    int dark = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x) dark += qGray(paper.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

// The rulers measure the paper: no tick beyond the page's edges or in the
// grey between pages, ticks never closer than three pixels at small zooms
// (no black comb), and the pages drawn below the rulers however far they
// are scrolled.
TEST(DummyView, TheRulersMeasureThePaperAtEveryZoom) {
    standalone_view s;
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    s.problems_for_pages(3);
    for (const float zoom : {0.1f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        s.view->SetZoom(zoom);
        s.view->set_scroll(QPoint(0, 0));
        const QImage img = shot(*s.view);
        const page_area_geometry& g = s.view->area_geometry();
        const int page_w = pt100_to_pixel(s.ctx.page_width, zoom);
        // Along the horizontal ruler's inner row: ticks only over the page,
        // at least three pixels apart.
        const int row = g.area_top - 1;
        std::vector<int> ticks;
        for (int x = g.area_left; x < g.area_right; ++x)
            if ((img.pixel(x, row) & 0xFFFFFF) == 0) ticks.push_back(x);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front(), g.page_left);
        EXPECT_LT(ticks.back(), g.page_left + page_w);
        for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 3) << ticks[i];
        // Down the vertical ruler: no tick in the gap below the first page.
        const int column = g.area_left - 1;
        const int gap = g.area_top + pt100_to_pixel(s.ctx.page_height, zoom);
        if (gap + 1 < g.area_bottom) EXPECT_NE(img.pixel(column, gap + 1) & 0xFFFFFF, 0u);
    }
    // Scrolled down the column: the ruler row keeps the ruler's colours.
    s.view->SetZoom(1.0f);
    s.view->set_scroll(QPoint(0, 700));
    const QImage img = shot(*s.view);
    const page_area_geometry& g = s.view->area_geometry();
    for (int y = g.area_top - 12; y < g.area_top; ++y)
        for (int x = g.page_left + 1; x < g.page_left + 30; ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            EXPECT_TRUE(p == 0xF0F0F0u || p == 0u) << x << "," << y;
        }
}
