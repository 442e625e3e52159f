// Drawing one A4 page of about 2,000 characters into a page bitmap at 100 %
// zoom, as the page cache does after every edit: 50 lines of 40 characters
// (kanji, kana and Latin letters in two faces) in two frames, with a table of
// twelve cells and a few underlines.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "main/compose/frame_types.h"
#include "main/view/page_test_support.h"
#include "tests/support/segment_builder.h"

namespace {

void build_page(fcmini_ctx& ctx) {
    segment_builder b(ctx);
    int mincho = b.font("ＭＳ 明朝");
    int latin = b.font("ＭＳ 明朝");
    // The table's cells come before the frame that holds them.
    std::vector<int> cells;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            int cell = b.add(FSEG_CELL, 6000 * c, 1800 * r, 6000, 1800);
            fseg_cell& s = b.at(cell).cell;
            s.top_rule = s.right_rule = s.bottom_rule = s.left_rule = 1 + (r + c) % 4;
            s.bg_colour = -1;
            cells.push_back(cell);
            b.frame(0, 0, 6000, 1800, 0);
            b.line(0, 375, 6000, 1050);
            b.text(u"答え", 300, 375, 1050, mincho);
            b.end();
        }
    const char16_t* text = u"次の方程式を解きなさい。x+2y=10のとき、連立方程式の解は何か。abcdefgh";
    const size_t n = std::char_traits<char16_t>::length(text);
    for (int f = 0; f < 2; ++f) {
        b.frame(4252, 4252 + f * 40000, 51037, 38000, FRAME_MONDAI, f == 0 ? 1 : 0);
        for (int l = 0; l < 25; ++l) {
            int32_t y = l * 1500;
            b.line(0, y, 51037, 1500);
            for (int k = 0; k < 40; ++k) {
                char16_t ch = text[(size_t(l) * 40 + size_t(k)) % n];
                bool wide = ch >= 0x3000;
                int c = b.chr(ch, k * 1260, y + 225, 1050, wide ? mincho : latin);
                b.at(c).chr.advance = wide ? 1050 : 525;
            }
            if (l % 5 == 0) {
                int ul = b.add(FSEG_PEN, 0, y + 1350, 20000, 0);
                b.at(ul).pen.pen_style = l % 3;
            }
        }
        if (f == 0) {
            int t = b.add(FSEG_TABLE, 0, 31500, 24000, 5400);
            b.at(t).table.first_cell = cells[0];
            for (size_t k = 0; k < cells.size(); ++k) {
                b.at(cells[k]).cell.table_index = t;
                b.at(cells[k]).cell.next_cell = k + 1 < cells.size() ? cells[k + 1] : -1;
            }
        }
    }
    b.end();
    b.finish();
}

void BM_DrawA4Page(benchmark::State& state) {
    // Fonts need an application object; it lives until the program ends.
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    fcmini_ctx ctx;
    add_mincho_alias(ctx);
    build_page(ctx);
    page_canvas canvas(ctx);
    int chars = 0;
    for (int i = 0; i < ctx.seg_count; ++i)
        chars += ctx.segs[size_t(i)].kind == FSEG_CHAR;
    for (auto _ : state)
        canvas.draw();
    state.counters["characters"] = chars;
    state.counters["pages/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawA4Page)->Unit(benchmark::kMillisecond);

}  // namespace
