// Playing a formula picture into an image: a picture of a few hundred
// records, as the formula editor writes them (characters one by one in two
// faces and three sizes, fraction bars, root signs), drawn into a page-sized
// bitmap region at 100 % zoom. Reading a figure picture that holds a
// photograph (a 1,000 x 1,000 pixel bitmap), as the page drawing reads every
// picture before it plays it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/emf/emf_player.h"
#include "platform/emf/emf_recorder.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

emf_file formula_picture(gdi_dc& attribute) {
    emf_recorder rec(nullptr, &attribute);
    rec.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size e = rec.window_ext();
    rec.set_map_mode(GDI_MM_ANISOTROPIC);
    rec.set_window_ext(e.cx, -e.cy);
    rec.set_bk_mode(GDI_TRANSPARENT);
    const char16_t* text = u"x=-b±√b²-4ac2a(αβγ)sin∫dx";
    const char* faces[] = {"IPAMincho", "IPAGothic"};
    const int32_t sizes[] = {-370, -222, -130};
    int32_t x = 0;
    for (int line = 0; line < 6; ++line) {
        int32_t y = 600 + line * 700;
        x = 0;
        for (int i = 0; text[i]; ++i) {
            gdi_font f;
            f.face = faces[(i / 5) % 2];
            f.height = sizes[(i / 3) % 3];
            f.italic = i % 4 == 0;
            rec.select_font(f);
            rec.text_out(x, y - 300, std::u16string_view(text + i, 1));
            x += 200;
        }
        rec.select_pen({GDI_PS_SOLID, 12, 0});
        rec.move_to(0, y + 100);
        rec.line_to(x, y + 100);
        gdi_point root[] = {{0, y + 50}, {60, y}, {140, y + 200}, {240, y - 350}, {x, y - 350}};
        rec.polyline(root);
    }
    emf_file f;
    std::string msg;
    emf_read(rec.finish(), f, msg);
    return f;
}

void BM_PlayFormula(benchmark::State& state) {
    // Fonts need an application object; it lives until the program ends.
    static int argc = 1;
    static char name[] = "emf_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    gdi_bitmap page(800, 600);
    gdi_qt_dc dc(page);
    emf_file f = formula_picture(dc);
    gdi_rect frame = f.header.frame;
    // 100 % zoom: 35.278 metafile units to the pixel.
    gdi_rect dest{20, 20, 20 + int32_t(frame.width() / EMF_UNITS_PER_PIXEL),
                  20 + int32_t(frame.height() / EMF_UNITS_PER_PIXEL)};
    std::string msg;
    for (auto _ : state)
        emf_play(f, dc, dest, msg);
    state.counters["records"] = double(f.records.size());
    state.counters["records/s"] =
        benchmark::Counter(double(f.records.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlayFormula)->Unit(benchmark::kMicrosecond);

void BM_ReadBitmapPicture(benchmark::State& state) {
    gdi_bitmap photo(1000, 1000);
    for (int32_t y = 0; y < photo.height; ++y)
        for (int32_t x = 0; x < photo.width; ++x)
            photo.at(x, y) =
                0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(x ^ y);
    emf_recorder rec;
    rec.stretch_blt(0, 0, 500, 500, photo, 0, 0, photo.width, photo.height, GDI_SRCCOPY);
    const std::vector<uint8_t> bytes = rec.finish();
    emf_file f;
    std::string msg;
    for (auto _ : state) {
        if (emf_read(bytes, f, msg) < 0) {
            state.SkipWithError(msg.c_str());
            return;
        }
        benchmark::DoNotOptimize(f.records.data());
    }
    state.counters["MB/s"] =
        benchmark::Counter(double(bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadBitmapPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
