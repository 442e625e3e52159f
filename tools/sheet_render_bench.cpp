// Drawing one composed A4 page of about 2,000 characters into an image at
// 100 % zoom, as render-pages and the view's page cache draw it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "main/compose/layout_access.h"
#include "tests/support/worksheet_corpus.h"
#include "tools/sheet_render.h"

namespace {

std::string full_page() {
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n<frame type=\"nombre\">\r\n<p "
        "text-align=\"center\">- 1 -</p>\r\n</frame>\r\n<frame space-after=\"20pt\" multicol=\"true\" "
        "type=\"ptheader\">\r\n<p>数学 確認テスト</p>\r\n</frame>\r\n<frame mondai-id=\"90000001\" "
        "type=\"mondai\">\r\n";
    for (int p = 0; p < 11; ++p)
        doc +=
            "<p>【" + std::to_string(p + 1) +
            "】 "
            "次の文章を読んで、あとの問いに答えなさい。吾輩は猫である。名前はまだ無い。どこで生れたかとんと"
            "見当がつかぬ。何でも薄暗いじめじめした所で<ul-s />ニャーニャー泣いていた<ul-e "
            "/>事だけは記憶している。"
            "The quick brown fox jumps over 2x+3=7 the lazy dog. "
            "吾輩はここで始めて人間というものを見た。しかも"
            "あとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。</p>\r\n";
    return doc + "</frame>\r\n</fctext>\r\n";
}

void ensure_application() {
    static int argc = 1;
    static char name[] = "tools_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

void BM_DrawComposedA4Page(benchmark::State& state) {
    ensure_application();
    composed_sheet sheet;
    std::string msg;
    if (load_sheet_fonts(sheet, msg) < 0 || compose_sheet_text(sheet, full_page(), msg) < 0) {
        state.SkipWithError(msg.c_str());
        return;
    }
    int chars = 0, pages = 0;
    for (int i = 0; i < sheet.ctx.seg_count; ++i) {
        const fseg& s = sheet.ctx.segs[size_t(i)];
        chars += s.kind == FSEG_CHAR && s.chr.codes[0] != kParaEndMark;
        pages += s.kind == FSEG_FRAME && s.frame.page_start;
    }
    sheet_renderer renderer(sheet);
    gdi_bitmap bitmap;
    for (auto _ : state) {
        renderer.page(1, 100, bitmap);
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    state.counters["characters"] = chars;
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawComposedA4Page)->Unit(benchmark::kMillisecond);

// Every page of the composition corpus (40 problems with their answers) as
// render-pages draws them, without the PNG encoding.
void BM_DrawEveryPageOfTheCorpus(benchmark::State& state) {
    ensure_application();
    composed_sheet sheet;
    std::string msg;
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n" + corpus_frames() +
                            "</fctext>\r\n";
    if (load_sheet_fonts(sheet, msg) < 0 || compose_sheet_text(sheet, doc, msg) < 0) {
        state.SkipWithError(msg.c_str());
        return;
    }
    const int pages = FCAccess(&sheet.ctx).CountPages();
    sheet_renderer renderer(sheet);
    gdi_bitmap bitmap;
    for (auto _ : state)
        for (int n = 1; n <= pages; ++n) {
            renderer.page(n, 100, bitmap);
            benchmark::DoNotOptimize(bitmap.pixels.data());
        }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DrawEveryPageOfTheCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
