// The block commands on a built worksheet of about 20 pages in the order
// questions then all answers, every part shown: a problem moved up in the
// middle (its question, answer and explanation frames: three frame range
// moves), a problem deleted with its counterparts, and three problems
// merged into one, a print break inserted. Each is timed in stages: the engine's body, the
// conversion of the new text into the internal form and its composition
// with the frames the change did not touch taken from the previous one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "main/blocks/block_xml.h"
#include "main/blocks/blocks_test_support.h"
#include "main/blocks/print_breaks.h"
#include "main/commands/core/clipboard_block.h"
#include "main/compose/compose_driver.h"
#include "tests/support/worksheet_samples.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double ms_since(bench_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(bench_clock::now() - t).count();
}

constexpr int kProblems = 34;

// Problems of plain text (every third with two small problems), enough for
// 20 pages of questions before the all-answers part.
struct bench_sheet : block_fixture {
    std::filesystem::path work = std::filesystem::temp_directory_path() / "blocks_bench_work";
    bench_sheet() : block_fixture(MONDAITHENKAITO, {}) {
        env.work_folder = work;
        for (int k = 0; k < kProblems; ++k) {
            part_set large;
            for (int n = 0; n < 3; ++n) large.problem.push_back(para(sample_text(150, k + n)));
            large.conclusion = {para(sample_text(60, k))};
            large.process = {para(sample_text(120, k + 1))};
            std::vector<part_set> subs;
            if (k % 3 == 0)
                for (int s = 0; s < 2; ++s) {
                    part_set p;
                    p.problem = {para(sample_text(80, k + s))};
                    p.conclusion = {para(sample_text(30, k + s))};
                    p.process = {para(sample_text(60, k + s))};
                    subs.push_back(p);
                }
            char id[16];
            std::snprintf(id, sizeof id, "%08d", 1000 + k);
            set_problem_text(built.add(id), large, subs);
        }
        built.add_title(u"", u"<frame type=\"ptheader\" multicol=\"true\"><p>第1回</p></frame>");
        built.problems.entries.front().print_header_index = 0;
        build();
    }
};

struct stages {
    double engine = 0, conversion = 0, composition = 0;
};

// Stores the body's text as the command does: converted and composed over
// the previous composition.
bool store(bench_sheet& s, const std::string& text, stages& t, benchmark::State& state) {
    auto start = bench_clock::now();
    std::string internal, msg;
    if (fcmini_int_xml(text, internal, text.size() * 10 + 4096, msg) != 0) {
        state.SkipWithError(msg.c_str());
        return false;
    }
    t.conversion += ms_since(start);
    start = bench_clock::now();
    const int r = fcmini_make_fsegs(s.w.ctx, &s.w.style, kSegmentCapacity, kKeyCopyCapacity, kFontCopyCapacity,
                                    internal, 2, 0, s.w.msg, s.w.problems, 0);
    t.composition += ms_since(start);
    if (r != FSEGS_DONE) {
        state.SkipWithError(s.w.msg.c_str());
        return false;
    }
    return true;
}

void report(benchmark::State& state, const stages& sum, bench_sheet& s) {
    std::error_code ec;
    std::filesystem::remove_all(s.work, ec);
    const double n = double(state.iterations());
    state.counters["engine_ms"] = sum.engine / n;
    state.counters["conversion_ms"] = sum.conversion / n;
    state.counters["composition_ms"] = sum.composition / n;
    int pages = 0;
    for (int i = 0; i < s.w.ctx.seg_count; ++i) pages += s.w.seg(i).kind == FSEG_FRAME && s.w.seg(i).frame.page_start;
    state.counters["pages"] = pages;
    state.counters["blocks"] = s.doc.GetBlockCount();
}

// Runs the body from the same composed worksheet in every iteration.
template <typename Body>
void run(benchmark::State& state, Body&& body) {
    bench_sheet s;
    const fcmini_ctx base = s.w.ctx;
    stages sum;
    for (auto _ : state) {
        s.w.ctx = base;
        s.doc.m_blockIndexDirty = 1;
        const auto start = bench_clock::now();
        const int32_t r = body(s);
        const double engine = ms_since(start);
        if (r < 0) {
            state.SkipWithError("the body changed nothing");
            return;
        }
        stages t;
        t.engine = engine;
        if (!store(s, s.ops.blockText, t, state)) return;
        state.SetIterationTime((t.engine + t.conversion + t.composition) / 1000.0);
        sum.engine += t.engine;
        sum.conversion += t.conversion;
        sum.composition += t.composition;
    }
    report(state, sum, s);
}

void BM_MoveProblemUp(benchmark::State& state) {
    run(state, [](bench_sheet& s) { return s.ops.MoveProblemUp(s.block(FRAME_MONDAI, 1000 + kProblems / 2 + 1)); });
}
BENCHMARK(BM_MoveProblemUp)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DeleteProblem(benchmark::State& state) {
    run(state, [](bench_sheet& s) {
        s.ops.SetWorkText(s.doc.m_internalXml);
        return s.ops.DeleteBlockAt(s.block(FRAME_MONDAI, 1000 + kProblems / 2 + 1));
    });
}
BENCHMARK(BM_DeleteProblem)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MergeThreeProblems(benchmark::State& state) {
    run(state, [](bench_sheet& s) {
        BlockRange r;
        if (s.ops.GetSelectedBlockRange(s.block(FRAME_MONDAI, 1000 + 30), s.block(FRAME_MONDAI, 1000 + 32), r) != 1)
            return -1;
        return s.ops.MergeLargeProblems(r.first, r.last);
    });
}
BENCHMARK(BM_MergeThreeProblems)->UseManualTime()->Unit(benchmark::kMillisecond);

// A print break before the middle problem: the marking of its problem and
// answer blocks, the break written with the answers split (the rebuild
// from the problem list that follows it is the view's and not timed here).
void BM_InsertPrintBreak(benchmark::State& state) {
    run(state, [](bench_sheet& s) {
        s.view.order = MONDAITHENKAITO;
        const int32_t at = s.block(FRAME_MONDAI, 1000 + kProblems / 2 + 1);
        s.caret_in(at);
        print_break_marks marks;
        if (FindPrintBreakBlocks(s.ops, at, marks) != 0) return -1;
        return WritePrintBreak(s.ops, marks, 1, 0, s.ops.blockText);
    });
}
BENCHMARK(BM_InsertPrintBreak)->UseManualTime()->Unit(benchmark::kMillisecond);

// The block clipboard: copy of one problem (its frames gathered from the
// parsed worksheet, printed and scrambled; nothing composed), and its paste
// at another problem (unscrambled and parsed, the ids decided, inserted
// into the parsed worksheet and printed, then composed). The stages:
// parsing the worksheet, scrambling the fragment, and the composition.
void BM_CopyBlock(benchmark::State& state) {
    bench_sheet s;
    s.env.work_root = s.work.parent_path();
    const int32_t at = s.block(FRAME_MONDAI, 1000 + kProblems / 2);
    double engine = 0, scramble = 0, parse = 0;
    for (auto _ : state) {
        s.doc.m_blockIndexDirty = 1;
        auto start = bench_clock::now();
        if (s.ops.CopyBlock(at, at) != 0) {
            state.SkipWithError("nothing copied");
            return;
        }
        const double t = ms_since(start);
        engine += t;
        state.SetIterationTime(t / 1000.0);
        // The stages again, apart.
        text_clipboard_block b;
        std::string fragment, block, msg;
        ReadClipboardBlock(s.ops.clipboardBlock, b);
        UnscrambleBlockText(b.scrambled, fragment, msg);
        start = bench_clock::now();
        BuildBlockClipboardText(fragment, s.work.string(), block, msg);
        scramble += ms_since(start);
        std::string text = *s.doc.m_xmlText;
        TiXmlDocument doc;
        start = bench_clock::now();
        parse_worksheet(text, doc, msg);
        parse += ms_since(start);
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["scrambling_ms"] = scramble / n;
    state.counters["parsing_ms"] = parse / n;
    state.counters["block_bytes"] = double(s.ops.clipboardBlock.size());
}
BENCHMARK(BM_CopyBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PasteBlock(benchmark::State& state) {
    bench_sheet s;
    // The copying program's work folder is this one, below the work root.
    s.work = std::filesystem::temp_directory_path() / "blocks_bench_root" / "4242";
    std::filesystem::create_directories(s.work);
    s.env.work_folder = s.work;
    s.env.work_root = s.work.parent_path();
    s.env.copy_info = [](int, int32_t) { return -1; };
    s.env.problem_number = [](int32_t) { return 0; };
    const int32_t from = s.block(FRAME_MONDAI, 1000 + kProblems / 2);
    if (s.ops.CopyBlock(from, from) != 0) {
        state.SkipWithError("nothing copied");
        return;
    }
    const std::string block = s.ops.clipboardBlock;
    const fcmini_ctx base = s.w.ctx;
    const int32_t at = s.block(FRAME_MONDAI, 1000 + kProblems / 2 + 3);
    stages sum;
    for (auto _ : state) {
        s.w.ctx = base;
        s.doc.m_blockIndexDirty = 1;
        const auto start = bench_clock::now();
        if (s.ops.PasteBlock(at, block) < 0) {
            state.SkipWithError("nothing pasted");
            return;
        }
        stages t;
        t.engine = ms_since(start);
        if (!store(s, s.ops.blockText, t, state)) return;
        state.SetIterationTime((t.engine + t.conversion + t.composition) / 1000.0);
        sum.engine += t.engine;
        sum.conversion += t.conversion;
        sum.composition += t.composition;
    }
    report(state, sum, s);
    std::error_code ec;
    std::filesystem::remove_all(s.work.parent_path(), ec);
}
BENCHMARK(BM_PasteBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
