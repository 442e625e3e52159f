// Typing in the view of the long builder worksheet opened in the high school
// style (36 pages), at a paragraph of page 10 shown in the view: one
// keystroke from the key to the repainted view, and an input-method commit
// of 100 characters. Stages are counters in ms per iteration: the flush of
// the pending text up to the edit, the edit through the typing entry with
// its store and undo filing, the recomposition, the redraw of the page
// bitmaps (places and what to draw again), the paint of what the view asked
// to repaint (the events the input left, as the event loop delivers them);
// with the frames the recompositions composed, the share of them that kept
// the other frames where they stood, the pages placed and the paints made
// per input, and the slowest and the median input. The same keystroke among
// fifty formula parts, and right after the block commands' states were asked
// (as a shown menu asks them). The Insert menu's テキスト and 画像 are timed the
// same way, from the command over the chosen file to the repainted view.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QInputMethodEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/insert_wiring.h"
#include "main/commands/text_file_insert.h"
#include "main/compose/compose_driver.h"
#include "main/app/ui/view_input_test_support.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/worksheet_samples.h"

namespace {

using bench_clock = std::chrono::steady_clock;

// The stages of the passes timed so far, summed, with the frames the
// recompositions composed (the others were copied) and the pages placed.
struct stages {
    double flush = 0, edit = 0, compose = 0, redraw = 0, paint = 0;
    double frames_composed = 0, frames_replaced = 0, pages_placed = 0, paints = 0;
    double pages_drawn = 0, regions_drawn = 0;
    double kept_in_place = 0;  // recompositions that kept the other frames where they stood
    double slowest = 0;        // the slowest input, key to painted view
    std::vector<double> each;  // every input, key to painted view
};

// Plain problems behind the sample ones for about 9, 36 and 72 pages.
constexpr int kNinePages = 15, kSeventyTwoPages = 142;

// Fifty formula parts spread over the plain problems behind the sample
// ones, each part's placement written where the issuing puts it (the
// per-process work folder's "Parts" folder, the problems having no book
// folder of their own).
constexpr int kFormulaParts = 50;

// Settled: the placement files were written a while before (a worksheet
// opened again); otherwise just before the worksheet opens (its parts
// written by the issuing a moment ago).
void add_formula_problems(sheet& built, int extra, const std::filesystem::path& work_root, bool settled) {
    add_edit_problems(built, 0);
    const std::filesystem::path parts = process_work_folder(work_root) / "Parts";
    for (int k = 0; k < extra; ++k) {
        const std::string id = "0000" + std::to_string(1000 + k);
        const int first = k * kFormulaParts / extra, count = (k + 1) * kFormulaParts / extra - first;
        part_set p;
        for (int n = 0; n < 6; ++n) {
            std::string text = sample_text(160, k + n);
            if (n < count) {
                char name[16];
                std::snprintf(name, sizeof name, "frm%03d", n + 1);
                text += "方程式 <mobj id=\"" + id + "_" + name + "\" fw=\"3000\" fh=\"1500\" /> を解け。";
                const std::filesystem::path folder = parts / (id + "_D");
                std::filesystem::create_directories(folder);
                const std::filesystem::path file = folder / (std::string(name) + ".txt");
                std::ofstream(file, std::ios::binary) << sample_placement_text();
                if (settled)
                    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::minutes(5));
            }
            p.problem.push_back(para(text));
        }
        set_problem_text(built.add(id), p);
    }
}

struct timed_sheet {
    opened_sheet w;
    command_timers timers{w};
    double apply_ms = 0;
    stages total;
    int paints = 0;
    // formulas: 0 none, 1 fifty formula parts whose placement files were
    // just written, 2 the same written a while before.
    explicit timed_sheet(int extra = kExtraProblems, int formulas = 0)
        : w(extra, formulas ? std::function<void(sheet&)>([this, extra, formulas](sheet& b) {
                                  add_formula_problems(b, extra, w.view().host().work_root, formulas == 2);
                              })
                            : std::function<void(sheet&)>()) {
        QObject::connect(&w.view(), &DummyView::painted, [this] { ++paints; });
        const std::function<int(const std::string&)> apply = w.view().apply_typed_text;
        w.view().apply_typed_text = [this, apply](const std::string& text) {
            const auto t = bench_clock::now();
            const int r = apply(text);
            apply_ms += ms_since(t);
            return r;
        };
    }
    // The caret in the middle of a paragraph on page 10 (the middle page
    // of a shorter worksheet).
    bool place_caret() {
        const int page = std::min(10, (w.view().page_count() + 1) / 2);
        const int part = w.part_on_page(page);
        const int at = part < 0 ? -1 : w.char_of_part(part, 24);
        if (at < 0) return false;
        w.view().scroll_to_page(page);
        w.view().repaint();
        w.caret_before(at);
        QApplication::processEvents();
        return true;
    }
    // One input (a key or a commit) to the repainted view, its stages added.
    template <class Input>
    void pass(Input input) {
        apply_ms = 0;
        timers.reset();
        w.view().pages_placed = 0;
        auto t = bench_clock::now();
        input();
        const double through = ms_since(t);
        total.frames_composed += w.view().frames_composed();
        total.frames_replaced += w.view().frames_composed(3);
        total.kept_in_place += w.ctx().kept_in_place;
        total.pages_placed += w.view().pages_placed;
        t = bench_clock::now();
        const int painted = paints, drawn = w.view().pages_drawn, regions = w.view().regions_drawn;
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const double paint = ms_since(t);
        total.paint += paint;
        total.slowest = std::max(total.slowest, through + paint);
        total.each.push_back(through + paint);
        total.paints += paints - painted;
        total.pages_drawn += w.view().pages_drawn - drawn;
        total.regions_drawn += w.view().regions_drawn - regions;
        // A command that is no typed text (an insert) is edit throughout.
        const double applied = apply_ms > 0 ? apply_ms : through;
        total.flush += through - applied;
        total.edit += applied - timers.compose_ms - timers.redraw_ms;
        total.compose += timers.compose_ms;
        total.redraw += timers.redraw_ms;
        // Each input's stages, for a look at the slow ones.
        if (std::getenv("VARNO_BENCH_EACH"))
            std::fprintf(stderr, "input %zu: %.2f ms (compose %.2f, redraw %.2f, paint %.2f), frames %d+%d, kept %d, placed %d, drawn %d\n",
                         total.each.size(), through + paint, timers.compose_ms, timers.redraw_ms, paint,
                         w.view().frames_composed(), w.view().frames_composed(3), int(w.ctx().kept_in_place),
                         w.view().pages_placed, w.view().pages_drawn - drawn);
    }
    // The first input after the worksheet was shown, untimed in the
    // stages: it composes every frame once more (the print editing entered
    // after the opening composes with other switches) and makes the room
    // the recompositions after it write into.
    template <class Input>
    void warm_up(benchmark::State& state, Input input) {
        const auto t = bench_clock::now();
        input();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        state.counters["first_ms"] = ms_since(t);
    }
    void report(benchmark::State& state) {
        const double n = double(state.iterations());
        state.counters["pages"] = w.view().page_count();
        state.counters["flush_ms"] = total.flush / n;
        state.counters["edit_ms"] = total.edit / n;
        state.counters["recompose_ms"] = total.compose / n;
        state.counters["redraw_ms"] = total.redraw / n;
        state.counters["paint_ms"] = total.paint / n;
        state.counters["slowest_ms"] = total.slowest;
        // The middle input: on a busy machine one input held up by the
        // scheduler moves the mean far more than the median.
        std::vector<double> each = total.each;
        if (!each.empty()) {
            std::nth_element(each.begin(), each.begin() + std::ptrdiff_t(each.size() / 2), each.end());
            state.counters["median_ms"] = each[each.size() / 2];
        }
        state.counters["frames_composed"] = total.frames_composed / n;
        state.counters["frames_replaced"] = total.frames_replaced / n;
        state.counters["kept_in_place"] = total.kept_in_place / n;
        state.counters["frames"] = double(w.ctx().frames.size());
        state.counters["text_kb"] = double(w.view().document_text() ? w.view().document_text()->size() : 0) / 1024;
        state.counters["pages_placed"] = total.pages_placed / n;
        state.counters["paints"] = total.paints / n;
        state.counters["drawn_at_paint"] = total.pages_drawn / n;
        state.counters["regions_at_paint"] = total.regions_drawn / n;
    }
};

// The keystrokes timed: 40, or VARNO_BENCH_KEYS of them (a profile of
// the keystroke alone wants many more than the opening's cost).
int timed_keys() {
    const char* n = std::getenv("VARNO_BENCH_KEYS");
    const int keys = n ? std::atoi(n) : 0;
    return keys > 0 ? keys : 40;
}

// The worksheet's length by the plain problems behind the sample ones
// (range 0): 15 for 9 pages, 70 for 36, 142 for 72; the keystroke costs the
// same on each.
// Keystrokes in the paragraph on page 10 of the sheet (before each one,
// what `before` does, untimed), with the first one untimed in the stages.
void time_keystrokes(benchmark::State& state, timed_sheet& s, const std::function<void()>& before = {},
                     const std::function<void()>& after_warm_up = {}) {
    if (!s.place_caret()) {
        state.SkipWithError("no caret place");
        return;
    }
    const auto key = [&] {
        QTest::keyClick(&s.w.view(), Qt::Key_A);
        s.w.view().FlushTypedText();
    };
    s.warm_up(state, key);
    if (after_warm_up) after_warm_up();
    for (auto _ : state) {
        if (before) {
            state.PauseTiming();
            before();
            state.ResumeTiming();
        }
        s.pass(key);
    }
    s.report(state);
}

void BM_KeystrokeToRepaint(benchmark::State& state) {
    timed_sheet s(int(state.range(0)));
    time_keystrokes(state, s);
}
BENCHMARK(BM_KeystrokeToRepaint)
    ->ArgName("extra")
    ->Arg(kNinePages)
    ->Arg(kExtraProblems)
    ->Arg(kSeventyTwoPages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_keys());

// The keystroke of BM_KeystrokeToRepaint on a worksheet of the same
// lengths whose plain problems hold fifty formula parts between them, their
// placement files written just before the worksheet opened (settled 0) or
// a while before (settled 1); with the looks at those files per key (the
// state of one asked or one opened).
void BM_KeystrokeAmongFiftyFormulas(benchmark::State& state) {
    timed_sheet s(int(state.range(0)), state.range(1) ? 2 : 1);
    const auto looks = [&] { return s.w.ctx().parse_cache ? s.w.ctx().parse_cache->parts.files.looks : 0; };
    std::size_t before = 0;
    time_keystrokes(state, s, {}, [&] { before = looks(); });
    state.counters["formula_parts"] = kFormulaParts;
    state.counters["file_looks"] = double(looks() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_KeystrokeAmongFiftyFormulas)
    ->ArgNames({"extra", "settled"})
    ->Args({kNinePages, 0})
    ->Args({kNinePages, 1})
    ->Args({kSeventyTwoPages, 0})
    ->Args({kSeventyTwoPages, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_keys());

// The keystroke on page 10 right after the block commands' states were
// asked, as the block menu and the bars ask them when they are shown: each
// pass asks them, then times the key to the repainted view.
void BM_KeystrokeAfterTheBlockMenu(benchmark::State& state) {
    timed_sheet s(int(state.range(0)));
    time_keystrokes(state, s, [&] {
        for (int id : {CMD_BLOCK_COPY, CMD_BLOCK_PASTE, CMD_BLOCK_UP, CMD_BLOCK_DOWN, CMD_BLOCK_DELETE,
                       CMD_BLOCK_ADD_HEADER, CMD_BLOCK_ADD_FOOTER, CMD_JUMP_PROBLEM, CMD_JUMP_ANSWER,
                       CMD_JUMP_EXPLANATION, CMD_MERGE_BIG_PROBLEMS})
            benchmark::DoNotOptimize(s.w.frame().commands().query(id).enabled);
    });
}
BENCHMARK(BM_KeystrokeAfterTheBlockMenu)
    ->ArgName("extra")
    ->Arg(kNinePages)
    ->Arg(kSeventyTwoPages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_InputMethodCommitOfHundred(benchmark::State& state) {
    timed_sheet s;
    if (!s.place_caret()) {
        state.SkipWithError("no caret place");
        return;
    }
    std::u16string text;
    for (int k = 0; k < 100; ++k) text += char16_t(u'亜' + k % 50);
    const auto commit = [&] {
        QInputMethodEvent event;
        event.setCommitString(QString::fromStdU16String(text));
        QApplication::sendEvent(&s.w.view(), &event);
    };
    s.warm_up(state, commit);
    for (auto _ : state) s.pass(commit);
    s.report(state);
}
BENCHMARK(BM_InputMethodCommitOfHundred)->Unit(benchmark::kMillisecond)->Iterations(30);

// テキスト or 画像 at the caret on page 10: each pass inserts the file at a
// new caret place of the same paragraph; the worksheet grows by one insert a
// pass.
void insert_to_repaint(benchmark::State& state, bool picture) {
    timed_sheet s;
    const std::filesystem::path folder = s.w.s.user.data_root() / "bench_inserts";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (picture ? "photo.png" : "lines.txt");
    if (picture) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(QString::fromStdString(file.string()), "PNG");
    } else {
        std::ofstream(file, std::ios::binary) << "一行目の文です。\r\nSecond line\r\n三行目";
    }
    int failed = 0;
    const auto insert = [&] {
        const int r = picture ? InsertImageAt(s.w.frame(), file)
                              : InsertTextFileAt(s.w.frame(), file, TEXT_ENCODING_UTF8);
        if (r != 1) ++failed;
    };
    if (!s.place_caret()) {
        state.SkipWithError("no caret place");
        return;
    }
    s.warm_up(state, insert);
    for (auto _ : state) {
        state.PauseTiming();
        const bool placed = s.place_caret();
        state.ResumeTiming();
        if (!placed) {
            state.SkipWithError("no caret place");
            break;
        }
        s.pass(insert);
    }
    if (failed) state.SkipWithError("nothing inserted");
    s.report(state);
}

void BM_TextFileInsertToRepaint(benchmark::State& state) {
    insert_to_repaint(state, false);
}
BENCHMARK(BM_TextFileInsertToRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PictureInsertToRepaint(benchmark::State& state) {
    insert_to_repaint(state, true);
}
BENCHMARK(BM_PictureInsertToRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
