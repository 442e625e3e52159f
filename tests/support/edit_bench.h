// The stages of an edit as the edit engine's benchmarks time them on a
// 20-page built worksheet: the engine's call, the conversion of the new
// document into the internal form and its composition with the frames the
// edit did not touch copied from the previous composition (the print
// document's store and recompose, done directly). Each stage is reported as a
// counter in milliseconds per iteration; the benchmark's time is their sum.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "main/compose/compose_driver.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/typing_format.h"
#include "tests/support/edit_sheets.h"

namespace edit_bench {

using bench_clock = std::chrono::steady_clock;

inline double ms_since(bench_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(bench_clock::now() - t).count();
}

// Problems of plain text behind the sample problems, enough for 20 pages.
inline constexpr int kExtraProblems = 70;

// The pages the worksheet view shows, at 100 %, while the teacher edits on
// page 10: after a command it draws those again, not the whole worksheet.
inline constexpr int kShownFirstPage = 10, kShownLastPage = 11;

// A character in the middle of a paragraph on page 10.
inline int page_ten_character(const edit_sheet& s) {
    for (int i = 1; i < s.w.ctx.seg_count; ++i) {
        const fseg& f = s.w.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.page_index != 10 || f.frame.frame_type != 2) continue;
        int chars = 0;
        for (int k = i + 1; k < s.w.ctx.seg_count && s.w.seg(k).kind != FSEG_FRAME; ++k)
            if (s.w.seg(k).kind == FSEG_CHAR && s.w.seg(k).run_flag == 0 && ++chars == 60) return k;
    }
    return -1;
}

// The typing format the view takes from the character at the caret.
inline fcmini_edit_ctx typing_context(edit_sheet& s, int seg) {
    fcmini_edit_ctx ctx = caret_after(s, seg);
    std::string unused;
    fill_typing_format(unused, ctx, s.w.ctx, 0);
    ctx.lfont_name = ctx.lfont_name_after = "Kelda Roman";
    ctx.jfont_name_after = ctx.jfont_name;
    ctx.font_size_after = ctx.font_size;
    ctx.font_color_after = ctx.font_color;
    return ctx;
}

struct stage_times {
    double engine = 0, conversion = 0, composition = 0;
};

// Converts and composes an edited document into the sheet's context, reusing
// the frames of the last composition.
inline bool store_and_recompose(edit_sheet& s, const std::string& doc, stage_times& t, benchmark::State& state) {
    auto start = bench_clock::now();
    std::string internal, msg;
    if (fcmini_int_xml(doc, internal, doc.size() * 9 + 1, msg) != 0) {
        state.SkipWithError(msg.c_str());
        return false;
    }
    t.conversion = ms_since(start);
    start = bench_clock::now();
    const int r = fcmini_make_fsegs(s.w.ctx, &s.w.style, kSegmentCapacity, kKeyCopyCapacity, kFontCopyCapacity,
                                    internal, 2, 0, s.w.msg, s.w.problems, 0);
    t.composition = ms_since(start);
    if (r != FSEGS_DONE) {
        state.SkipWithError(s.w.msg.c_str());
        return false;
    }
    s.w.internal = std::move(internal);
    return true;
}

// One timed edit: the engine's call, then the store and recomposition; the
// stages are added to sum. False when any fails (the benchmark is skipped).
template <typename Edit>
bool timed_edit(benchmark::State& state, edit_sheet& s, stage_times& sum, Edit&& edit) {
    stage_times t;
    std::string out, msg;
    const auto start = bench_clock::now();
    const int r = edit(out, msg);
    t.engine = ms_since(start);
    if (r != 0) {
        state.SkipWithError(msg.c_str());
        return false;
    }
    if (!store_and_recompose(s, out, t, state)) return false;
    state.SetIterationTime((t.engine + t.conversion + t.composition) / 1000.0);
    sum.engine += t.engine;
    sum.conversion += t.conversion;
    sum.composition += t.composition;
    return true;
}

inline void report(benchmark::State& state, const stage_times& sum, const edit_sheet& s) {
    const double n = double(state.iterations());
    state.counters["engine_ms"] = sum.engine / n;
    state.counters["conversion_ms"] = sum.conversion / n;
    state.counters["composition_ms"] = sum.composition / n;
    int pages = 0, reused = 0;
    for (int f : s.w.frame_parts())
        pages += s.w.seg(f).frame.page_start;
    for (const frame_info_entry& e : s.w.ctx.frames)
        reused += e.state == 2;
    state.counters["pages"] = pages;
    state.counters["reused_frames"] = reused;
    state.counters["document_kb"] = double(s.document.size()) / 1024.0;
}

// Edits at the character of page 10, each from the same composed worksheet
// (edit(sheet, segment, out, msg) gives the engine's result), so that every
// iteration meets the same document.
template <typename Edit>
inline void edit_page_10_from_one_start(benchmark::State& state, Edit&& edit) {
    edit_sheet s(kExtraProblems);
    const int seg = page_ten_character(s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    const fcmini_ctx base = s.w.ctx;
    const std::string base_internal = s.w.internal;
    stage_times sum;
    for (auto _ : state) {
        s.w.ctx = base;
        s.w.internal = base_internal;
        if (!timed_edit(state, s, sum, [&](std::string& out, std::string& msg) { return edit(s, seg, out, msg); }))
            return;
    }
    report(state, sum, s);
}

}  // namespace edit_bench
