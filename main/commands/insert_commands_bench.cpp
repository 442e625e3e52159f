// A text file and a picture inserted on page 10 of the 20-page builder
// worksheet through the insert commands over the real document, history
// and composer: each command from its call to the pages drawn again. The
// file's reading and the picture's decoding are timed apart (decode_ms).
// The redraw is of the pages the view shows at the edit (pages 10 and 11,
// as the view draws only the pages on screen), reported apart (redraw_ms).
// The worksheet goes back between iterations (not timed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>

// The commands' own headers first: a test helper shares a name with one of
// their types.
#include "main/commands/answer_field.h"
#include "main/commands/image_insert.h"
#include "main/commands/text_file_insert.h"
#include "main/commands/commands_test_support.h"
#include "tests/support/edit_bench.h"
#include "tests/support/png_chunks.h"

namespace fs = std::filesystem;

namespace {

using bench_clock = std::chrono::steady_clock;

double ms(bench_clock::time_point from, bench_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void run_insert(benchmark::State& state, bool picture) {
    command_sheet s(edit_bench::kExtraProblems);
    const fs::path root = fs::temp_directory_path() / ("insert_bench_" + std::to_string(getpid()));
    fs::create_directories(root / "Temp");
    s.d.ctx.temp_root = (root / "Temp").string();
    const int seg = page_ten_character(s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    fs::path file = root / "lines.txt";
    if (picture) {
        std::string rows;
        for (int y = 0; y < 120; ++y) rows += std::string(1, '\0') + std::string(160, '\x40');
        file = root / "photo.png";
        std::ofstream(file, std::ios::binary) << png_file(160, 120, 8, 0, "", "", rows);
    } else {
        std::ofstream(file, std::ios::binary) << "一行目の文です。\r\nSecond line\r\n三行目";
    }
    insert_command_env env;
    env.commands = &s.commands;
    env.parts.segs = &s.ctx();
    env.parts.paths.problems = &s.d.problems;
    // The redraw of the pages the view shows at the edit is timed apart.
    double draw_ms = 0, draws = 0, decode = 0;
    edit_commands_env ce = s.commands.env();
    ce.redraw = [&] {
        const auto t = bench_clock::now();
        s.d.draw_pages(edit_bench::kShownFirstPage, edit_bench::kShownLastPage);
        draw_ms += ms(t, bench_clock::now());
    };
    s.commands.attach(ce);
    for (auto _ : state) {
        draw_ms = 0;
        s.caret(seg, 1);
        // The decoding alone, as the command does it first.
        const auto d = bench_clock::now();
        if (picture) {
            int32_t w = 0, h = 0;
            ReadImageBitmapInfo(file, w, h);
        } else {
            std::string text;
            ReadTextFileForInsert(file, TEXT_ENCODING_UTF8, {}, text);
        }
        const double decoded = ms(d, bench_clock::now());
        const auto t = bench_clock::now();
        const int r = picture ? InsertImage(env, file) : InsertTextFile(env, file, TEXT_ENCODING_UTF8);
        const double all = ms(t, bench_clock::now());
        if (r != 1) {
            state.SkipWithError("nothing inserted");
            break;
        }
        decode += decoded;
        draws += draw_ms;
        state.SetIterationTime(all / 1000.0);
        state.PauseTiming();
        s.commands.Undo();
        state.ResumeTiming();
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["decode_ms"] = decode / n;
    state.counters["redraw_ms"] = draws / n;
    fs::remove_all(root);
}

void BM_InsertTextFilePageTen(benchmark::State& state) {
    run_insert(state, false);
}
void BM_InsertImagePageTen(benchmark::State& state) {
    run_insert(state, true);
}

// A vertical answer field of ten rows of 30 boxes (numbered to 100: the
// rows after the fourth are not written) on page 10, from the command's
// call to the composed worksheet.
void BM_VerticalAnswerFieldPageTen(benchmark::State& state) {
    command_sheet s(edit_bench::kExtraProblems);
    const int seg = page_ten_character(s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    answer_field_env env;
    env.doc = &s.doc;
    env.commands = &s.commands;
    env.style = &s.style;
    env.show = [](int) {};
    answer_field_request request;
    request.rows = std::vector<int32_t>(10, 30);
    request.layout = ANSWER_VERTICAL;
    for (auto _ : state) {
        s.caret(seg, 1);
        if (AddLargeProblemAnswerField(env, request) != 1) {
            state.SkipWithError("nothing inserted");
            break;
        }
        state.PauseTiming();
        s.commands.Undo();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_VerticalAnswerFieldPageTen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InsertTextFilePageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InsertImagePageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
