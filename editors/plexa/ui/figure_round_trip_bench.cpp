// The figure editor's round trip of a worksheet figure as its program runs an
// edit the worksheet starts ("/e:" on the part, /zoom:100): the window run's
// set-up and the part read (start), the main frame to its first paint, the
// close of VARNOに戻る writing the document, its picture and its text file
// (hand-off), the worksheet's reading of the picture for the figure's size
// (re-import) and its playing at that size (repaint). For a triangle, axes
// with two graphs, and a histogram with a box plot. Each stage's mean is a
// counter in milliseconds; the iteration's time is their sum.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/offscreen_bench_test_support.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/statistics/statistics_gallery_test_support.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/files_test_support.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

using round_trip_clock = std::chrono::steady_clock;

void add_triangle(ZmObjectDatabase& db) {
    auto* p = static_cast<ZmPolygon*>(zm_factory().CreateFigure(ZmPolygon::kTypeId));
    p->SetVertices({{1000, 1000}, {5000, 1000}, {3000, 4000}});
    p->Update();
    db.AddObject(p, 1);
}

void add_axes_with_two_graphs(ZmObjectDatabase& db) {
    ZmAxisRange r = graphs_range(5, 10);
    r.xTickStep = r.yTickStep = 1;
    r.showNumbers = r.showTicks = r.showArrows = r.showLetters = 1;
    ZmAxis* axis = graphs_axis(r);
    for (const graphs_formula& f : {graphs_formula([](CNfContainer* b) { graphs_power(b, "x", "2"); }),
                                    graphs_text("2x-1")}) {
        ZmFunctionGroup* g = graphs_group(axis, 1, f);
        g->UpdateFunction(axis);
        axis->AddFunctionGroup(g);
    }
    db.AddObject(axis, 1);
    axis->Update();
}

void add_histogram_with_box_plot(ZmObjectDatabase& db) {
    statistics_gallery::sheet s = statistics_gallery::make();
    for (ZmObject* kept : {static_cast<ZmObject*>(s.data), static_cast<ZmObject*>(s.histogram),
                           static_cast<ZmObject*>(s.lying)})
        db.AddObject(kept, 1);
    for (ZmObject* dropped : {static_cast<ZmObject*>(s.table), static_cast<ZmObject*>(s.standing),
                              static_cast<ZmObject*>(s.scatter)})
        delete dropped;
}

// The program's window run over the part, to the frame's first paint; the
// frame is handed the edit's document.
struct editor_run {
    editor_run(const scratch_folder& dir, const std::filesystem::path& part) {
        app.SetProfile(dir.root / "Plexa.ini");
        app.SetProgramFolder(dir.root);
        app.SetCommandLine(
            ParseKorrinCommandLine({"/e:" + part.string(), "/area:180.00mm", "/zoom:100", "/school:2"}));
        app.PrepareWindowRun();
        opened = app.OpenCommandLineDocument(doc) == kPlexaExitNormal;
    }
    ~editor_run() {
        frame.reset();
        app.StopManagers();
    }
    CKorrinApp app;
    ZmDocument doc;
    std::unique_ptr<CMainFrame> frame;
    bool opened = false;
};

double ms_between(round_trip_clock::time_point a, round_trip_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_FigureEditorRoundTrip(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    const std::vector<zv_figure_page_entry> pages = FigurePropertyPages();
    scratch_folder dir("figure_round_trip_bench");
    const std::filesystem::path part = dir.root / "frm001.zqd";
    {
        // The part as an earlier edit left it.
        editor_run first(dir, part);
        ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
        void (*const drawings[])(ZmObjectDatabase&) = {add_triangle, add_axes_with_two_graphs,
                                                       add_histogram_with_box_plot};
        drawings[state.range(0)](db);
        std::string msg;
        if (!first.opened || first.doc.OnSaveDocument(part, msg) != 1) {
            state.SkipWithError(("the part was not written: " + msg).c_str());
            FigurePropertyPages() = pages;
            return;
        }
    }
    FigurePropertyPages() = pages;
    double stages[5] = {};
    for (auto _ : state) {
        round_trip_clock::time_point t[6];
        {
            t[0] = round_trip_clock::now();
            editor_run run(dir, part);
            t[1] = round_trip_clock::now();
            run.frame = std::make_unique<CMainFrame>();
            run.frame->show();
            QImage shot = run.frame->View().viewport()->grab().toImage();
            benchmark::DoNotOptimize(shot.bits());
            t[2] = round_trip_clock::now();
            if (!run.opened || !run.frame->close()) {
                state.SkipWithError("the hand-off did not close the editor");
                break;
            }
            t[3] = round_trip_clock::now();
            emf_file picture;
            std::string msg;
            int32_t w = 0, h = 0;
            if (emf_read_file(dir.root / "frm001.emf", picture, msg) != 0 || !emf_picture_pixels(picture.header, w, h)) {
                state.SkipWithError(("the hand-off's picture did not read: " + msg).c_str());
                break;
            }
            t[4] = round_trip_clock::now();
            emf_file shown;
            gdi_bitmap page(w, h);
            {
                gdi_qt_dc dc(page);
                if (emf_read_file(dir.root / "frm001.emf", shown, msg) != 0 || emf_play(shown, dc, {0, 0, w, h}, msg) != 0) {
                    state.SkipWithError(("the hand-off's picture did not play: " + msg).c_str());
                    break;
                }
            }
            benchmark::DoNotOptimize(page.pixels.data());
            t[5] = round_trip_clock::now();
        }
        FigurePropertyPages() = pages;
        for (int i = 0; i < 5; ++i)
            stages[i] += ms_between(t[i], t[i + 1]);
        state.SetIterationTime(ms_between(t[0], t[5]) / 1000.0);
    }
    const char* names[] = {"start_ms", "first_paint_ms", "hand_off_ms", "reimport_ms", "repaint_ms"};
    for (int i = 0; i < 5; ++i)
        state.counters[names[i]] = benchmark::Counter(stages[i], benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FigureEditorRoundTrip)
    ->ArgName("drawing")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
