// The worksheet document's compose entry over a 20-page worksheet, against
// the composer alone on the same text (the share beyond the composer is the
// text preparation, the escapes, the internal form and the link pass), and
// the block index rebuilt over a full segment array.
#include <benchmark/benchmark.h>

#include "main/compose/compose_driver.h"
#include "main/document/print_doc.h"
#include "main/editengine/internal_form.h"
#include "main/document/document_test_support.h"

namespace {

// Problems of a one-column worksheet as the editing commands store them
// (escapes and degree signs already in their stored form): a numbered
// lead, three long paragraphs with a boxed word, and a small table.
std::string worksheet(int problems, int edited, std::string_view mark) {
    std::vector<std::string> blocks{nombre_frame(), title_frame()};
    for (int n = 1; n <= problems; ++n) {
        std::vector<std::string> ps{"【" + std::to_string(n) + "】 次の問いに答えなさい。"};
        for (int k = 0; k < 3; ++k)
            ps.push_back(sample_text(110, n + k) + " x &lt; 3 のとき 30゜ <kakomi frame=\"thin\">ア</kakomi>" +
                         (n == edited && k == 1 ? std::string(mark) : std::string()));
        ps.push_back(sample_table());
        blocks.push_back(sample_question(n, ps, n == edited ? " edit-flg=\"1\"" : ""));
    }
    return worksheet_text(blocks);
}

struct bench_doc : doc_fixture {
    bench_doc() : doc_fixture(one_column_style_text()) {}
    // The problem whose question begins on page 10.
    int problem_on_page_10() const {
        for (int i = 0; i < w.ctx.seg_count; ++i) {
            const fseg& f = w.seg(i);
            if (f.kind == FSEG_FRAME && f.frame.page_index == 10 && f.frame.frame_type == 2) return f.frame.mondai_id % 1000;
        }
        return 0;
    }
};

constexpr int kProblems = 70;  // twenty pages

void BM_RecomposeWorksheet(benchmark::State& state) {
    bench_doc b;
    const std::string text = worksheet(kProblems, 0, "");
    for (auto _ : state) {
        b.w.ctx.full_recompose = 1;
        b.doc.SetXmlText(text);
        if (b.doc.Recompose(2, b.style, 0) != 0) {
            state.SkipWithError(b.doc.m_composeMessage.c_str());
            return;
        }
        benchmark::DoNotOptimize(b.w.ctx.seg_count);
    }
    state.counters["pages"] = b.pages();
    state.counters["segments"] = b.w.ctx.seg_count;
}
BENCHMARK(BM_RecomposeWorksheet)->Unit(benchmark::kMillisecond);

// The composer alone: the internal form of the text as Recompose leaves it,
// composed in full.
void BM_ComposerAloneOnTheSameWorksheet(benchmark::State& state) {
    bench_doc b;
    b.doc.SetXmlText(worksheet(kProblems, 0, ""));
    b.doc.Recompose(2, b.style, 0);
    const std::string internal = b.doc.m_internalXml;
    std::string msg;
    for (auto _ : state) {
        b.w.ctx.full_recompose = 1;
        if (fcmini_make_fsegs(b.w.ctx, &b.style, kSegmentCapacity, kKeyCopyCapacity, kFontCopyCapacity, internal,
                              2, 0, msg, b.w.problems, 0) != FSEGS_DONE) {
            state.SkipWithError(msg.c_str());
            return;
        }
        benchmark::DoNotOptimize(b.w.ctx.seg_count);
    }
    state.counters["pages"] = b.pages();
}
BENCHMARK(BM_ComposerAloneOnTheSameWorksheet)->Unit(benchmark::kMillisecond);

// The keystroke path: an edit on page 10 stored and recomposed, the
// composer copying the frames the edit did not touch.
void BM_RecomposeAfterAnEdit(benchmark::State& state) {
    bench_doc b;
    b.doc.SetXmlText(worksheet(kProblems, 0, ""));
    b.doc.Recompose(2, b.style, 0);
    const int edited = b.problem_on_page_10();
    const std::string edits[2] = {worksheet(kProblems, edited, "は"), worksheet(kProblems, edited, "が")};
    int k = 0;
    for (auto _ : state) {
        b.doc.SetXmlText(edits[k++ & 1]);
        if (b.doc.Recompose(2, b.style, 0) != 0) {
            state.SkipWithError(b.doc.m_composeMessage.c_str());
            return;
        }
        benchmark::DoNotOptimize(b.w.ctx.seg_count);
    }
    state.counters["edited_problem"] = edited;
}
BENCHMARK(BM_RecomposeAfterAnEdit)->Unit(benchmark::kMillisecond);

void BM_ComposerAloneAfterAnEdit(benchmark::State& state) {
    bench_doc b;
    b.doc.SetXmlText(worksheet(kProblems, 0, ""));
    b.doc.Recompose(2, b.style, 0);
    const int edited = b.problem_on_page_10();
    std::string internal[2];
    for (int e = 0; e < 2; ++e) {
        b.doc.SetXmlText(worksheet(kProblems, edited, e ? "が" : "は"));
        b.doc.Recompose(2, b.style, 0);
        internal[e] = b.doc.m_internalXml;
    }
    std::string msg;
    int k = 0;
    for (auto _ : state) {
        if (fcmini_make_fsegs(b.w.ctx, &b.style, kSegmentCapacity, kKeyCopyCapacity, kFontCopyCapacity,
                              internal[k++ & 1], 2, 0, msg, b.w.problems, 0) != FSEGS_DONE) {
            state.SkipWithError(msg.c_str());
            return;
        }
        benchmark::DoNotOptimize(b.w.ctx.seg_count);
    }
}
BENCHMARK(BM_ComposerAloneAfterAnEdit)->Unit(benchmark::kMillisecond);

// The internal form alone, the edit engine's share of a composition.
void BM_InternalFormOfTheSameWorksheet(benchmark::State& state) {
    const std::string text = worksheet(kProblems, 0, "");
    std::string out, msg;
    for (auto _ : state) {
        out.clear();
        fcmini_int_xml(text, out, 9 * text.size() + 1, msg);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_InternalFormOfTheSameWorksheet)->Unit(benchmark::kMillisecond);

// The internal form after an edit on page 10 through the document's frame
// cache (two versions of the edit alternate, so one frame is converted each
// time): the conversion's share of Recompose after an edit.
void BM_InternalFormAfterAnEditWithTheFrameCache(benchmark::State& state) {
    bench_doc b;
    b.doc.SetXmlText(worksheet(kProblems, 0, ""));
    b.doc.Recompose(2, b.style, 0);
    const int edited = b.problem_on_page_10();
    const std::string edits[2] = {worksheet(kProblems, edited, "は"), worksheet(kProblems, edited, "が")};
    int_xml_frame_cache cache;
    std::string out, msg;
    fcmini_int_xml(edits[1], out, 9 * edits[1].size() + 1, msg, &cache);
    const std::size_t first = cache.misses;
    int k = 0;
    for (auto _ : state) {
        const std::string& text = edits[k++ & 1];
        fcmini_int_xml(text, out, 9 * text.size() + 1, msg, &cache);
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["frames_converted"] = double(cache.misses - first) / double(state.iterations());
}
BENCHMARK(BM_InternalFormAfterAnEditWithTheFrameCache)->Unit(benchmark::kMillisecond);

// A full array: 200,000 segments, a frame part every 25, frames continued
// over page breaks now and then.
void BM_RebuildBlockIndex200k(benchmark::State& state) {
    fcmini_ctx ctx;
    ctx.segs.resize(kSegmentCapacity);
    int32_t frame = 0;
    for (int i = 0; i < kSegmentCapacity; ++i) {
        fseg& s = ctx.segs[size_t(i)];
        if (i % 25 == 0) {
            s.kind = FSEG_FRAME;
            if (i % 100 != 0) ++frame;  // every fourth part continues the frame before
            s.frame.frame_no = frame;
            s.frame.frame_type = 2;
        } else {
            s.kind = FSEG_CHAR;
        }
    }
    ctx.seg_count = kSegmentCapacity;
    CPrintDoc doc;
    doc.env.ctx = &ctx;
    for (auto _ : state) {
        doc.m_blockIndexDirty = 1;
        benchmark::DoNotOptimize(doc.RebuildBlockIndex());
    }
    state.counters["blocks"] = doc.GetBlockCount();
}
BENCHMARK(BM_RebuildBlockIndex200k)->Unit(benchmark::kMillisecond);

}  // namespace
