// The edit path of one keystroke on a 20-page built worksheet held by the
// worksheet document: the edit context filled from the composed segments,
// the typing entry over the document's internal form, and the result stored
// with `CPrintDoc::SetXmlText` and composed again with `CPrintDoc::Recompose`
// (the frames the edit did not touch copied from the previous composition,
// their internal form taken from the document's frame cache, their restored
// text from its restored frames: the keystroke types over its frame). And a
// paste of 10 KB of plain text and of paragraphs into the same place; bold
// switched on and off over a paragraph there; and the bulk format conversion
// of the worksheet's problem size with formula rescaling and the size refresh
// from the part pictures.
//
// Each stage is timed on its own and reported as a counter in milliseconds
// per iteration (engine, store and recompose); the benchmark's time is their
// sum. The internal-form conversion inside Recompose is timed apart, on a
// copy of the document's frame cache as it stood before the store.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "main/compose/compose_driver.h"
#include "main/compose/part_paths.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/editengine/document_style.h"
#include "main/editengine/font_update.h"
#include "main/editengine/format_env.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/paste.h"
#include "main/editengine/typing.h"
#include "main/editengine/typing_format.h"
#include "platform/emf/emf_recorder.h"
#include "tests/support/edit_bench.h"
#include "tests/support/edit_sheets.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

namespace {

using edit_bench::bench_clock;
using edit_bench::kExtraProblems;
using edit_bench::ms_since;
using edit_bench::page_ten_character;
using edit_bench::typing_context;

// The character segment before the recomposed caret (the one just typed;
// a line wrap may stand between them), -1 when none.
int typed_character(const edit_sheet& s) {
    for (int k = caret_mark_segment(s) - 1; k > 0; --k)
        if (s.w.seg(k).kind == FSEG_CHAR) return k;
    return -1;
}

struct stage_times {
    double engine = 0, recompose = 0, conversion = 0;
    double frames_converted = 0;
};

// The built worksheet held by a document wired to the sheet's composition
// context, view and problems, stored and composed once.
struct held_sheet {
    edit_sheet s;
    CPrintDoc doc;
    std::string shown;

    explicit held_sheet(int extra_problems) : s(extra_problems) {
        doc.env.ctx = &s.w.ctx;
        doc.env.problems = &s.w.problems;
        doc.env.view = &s.view;
        doc.env.show_message = [this](const std::string& t) { shown = t; };
    }
    bool store(const std::string& text) {
        return doc.SetXmlText(text) == 1 && doc.Recompose(2, s.w.style, 0) == 0;
    }
    // The edit environment as the typing path fills it: the document's
    // restored frames taken again by the typing entry.
    edit_env env() {
        edit_env e = DocumentEditEnv(doc, s.view, &s.w.style);
        e.restored = &doc.m_internalFrames.restored;
        return e;
    }
};

// The conversion Recompose will run on the stored text, timed on a copy of
// the frame cache as it stands (the text as Recompose prepares it differs
// from the edited one only where a stray "<" or a degree sign is escaped).
double conversion_time(const held_sheet& h, const std::string& doc) {
    int_xml_frame_cache cache = h.doc.m_internalFrames;
    std::string internal, msg;
    const auto start = bench_clock::now();
    fcmini_int_xml(doc, internal, doc.size() * 9 + 1, msg, &cache);
    return ms_since(start);
}

// One timed edit: the engine's call over the document's internal form, then
// the store and recomposition; the stages are added to sum. False when any
// fails (the benchmark is skipped).
template <typename Edit>
bool timed_edit(benchmark::State& state, held_sheet& h, stage_times& sum, Edit&& edit) {
    stage_times t;
    std::string out, msg;
    auto start = bench_clock::now();
    const int r = edit(out, msg);
    t.engine = ms_since(start);
    if (r != 0) {
        state.SkipWithError(msg.c_str());
        return false;
    }
    t.conversion = conversion_time(h, out);
    const std::size_t misses = h.doc.m_internalFrames.misses;
    start = bench_clock::now();
    const bool stored = h.store(out);
    t.recompose = ms_since(start);
    sum.frames_converted += double(h.doc.m_internalFrames.misses - misses);
    if (!stored) {
        state.SkipWithError(h.shown.empty() ? h.doc.m_composeMessage.c_str() : h.shown.c_str());
        return false;
    }
    state.SetIterationTime((t.engine + t.recompose) / 1000.0);
    sum.engine += t.engine;
    sum.recompose += t.recompose;
    sum.conversion += t.conversion;
    return true;
}

// A first edit (a character typed at the segment), untimed: the worksheet
// as an edit leaves it, its frames restored from the internal form, so that
// the frame cache holds what the next edit gives back for the frames it
// does not touch (the built text also has line breaks inside its frames).
bool settle(held_sheet& h, int seg) {
    fcmini_edit_ctx ctx = typing_context(h.s, seg);
    ctx.text = "あ";
    std::string out, msg;
    return fcmini_update_text({}, h.doc.m_internalXml, out, ctx, {}, msg, h.env()) == 0 && h.store(out);
}

void report(benchmark::State& state, const stage_times& sum, const held_sheet& h) {
    const double n = double(state.iterations());
    state.counters["engine_ms"] = sum.engine / n;
    state.counters["recompose_ms"] = sum.recompose / n;
    state.counters["conversion_ms"] = sum.conversion / n;
    state.counters["frames_converted"] = sum.frames_converted / n;
    int pages = 0, reused = 0;
    for (int f : h.s.w.frame_parts())
        pages += h.s.w.seg(f).frame.page_start;
    for (const frame_info_entry& e : h.s.w.ctx.frames)
        reused += e.state == 2;
    state.counters["pages"] = pages;
    state.counters["reused_frames"] = reused;
    state.counters["document_kb"] = double(h.doc.m_xmlText->size()) / 1024.0;
    const restored_frames& r = h.doc.m_internalFrames.restored;
    state.counters["typed_in_frame"] = double(r.typed_in_frame);
    state.counters["typed_whole"] = double(r.typed_whole);
}

void BM_TypeOneCharacterOnPage10(benchmark::State& state) {
    held_sheet h(kExtraProblems);
    if (!h.store(h.s.document)) {
        state.SkipWithError("the worksheet does not compose");
        return;
    }
    int seg = page_ten_character(h.s);
    if (seg < 0 || !settle(h, seg) || (seg = typed_character(h.s)) < 1) {
        state.SkipWithError("no page 10");
        return;
    }
    stage_times sum;
    for (auto _ : state) {
        const bool ok = timed_edit(state, h, sum, [&](std::string& out, std::string& msg) {
            fcmini_edit_ctx ctx = typing_context(h.s, seg);
            ctx.text = "あ";
            return fcmini_update_text({}, h.doc.m_internalXml, out, ctx, {}, msg, h.env());
        });
        if (!ok) return;
        // The next character goes behind this one, where the caret now is.
        seg = typed_character(h.s);
        if (seg < 1) {
            state.SkipWithError("no caret after the edit");
            return;
        }
    }
    report(state, sum, h);
}
BENCHMARK(BM_TypeOneCharacterOnPage10)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Bold over 40 characters of a paragraph on page 10, switched on and off in
// turn so that the worksheet stays the same size.
void BM_BoldOneParagraphOnPage10(benchmark::State& state) {
    held_sheet h(kExtraProblems);
    const int seg = h.store(h.s.document) ? page_ten_character(h.s) : -1;
    if (seg < 0 || !settle(h, seg)) {
        state.SkipWithError("no page 10");
        return;
    }
    stage_times sum;
    int on = 1;
    for (auto _ : state) {
        const bool ok = timed_edit(state, h, sum, [&](std::string& out, std::string& msg) {
            fcmini_edit_ctx ctx = select_segments(h.s, seg, 1, seg + 40, 2);
            ctx.font_request = 0;
            ctx.format_request = 0;
            ctx.bold_state = on;
            return fcmini_update_font({}, h.doc.m_internalXml, out, ctx, {}, msg, h.env());
        });
        if (!ok) return;
        on = 1 - on;
    }
    report(state, sum, h);
}
BENCHMARK(BM_BoldOneParagraphOnPage10)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The bulk conversion of the problem size (10.5 to 12 and back in turn) of
// the 20-page worksheet, each extra problem holding an older formula object
// whose picture lies in its parts folder.
void BM_BulkSizeConversion(benchmark::State& state) {
    test_folder work("bulk_conversion_bench");
    const std::filesystem::path original =
        work.root / part_number_text(part_process_id({}), 4) / "Original" / "Parts";
    held_sheet h(kExtraProblems);
    h.s.w.ctx.temp_root = work.root.string();
    std::string doc = h.s.document;
    int objects = 0;
    for (std::size_t f = doc.find("<frame mondai-id=\"0000"); f != std::string::npos;
         f = doc.find("<frame mondai-id=\"0000", f + 1)) {
        const std::string id = doc.substr(f + 18, 8);
        if (id < "00001000") continue;
        const std::filesystem::path parts = original / (id + "_D");
        std::filesystem::create_directories(parts);
        std::ofstream(parts / "frm001.txt", std::ios::binary) << sample_placement_text();
        const gdi_rect frame{0, 0, int32_t(80 * EMF_UNITS_PER_PIXEL), int32_t(40 * EMF_UNITS_PER_PIXEL)};
        emf_recorder rec(&frame);
        rec.move_to(0, 0);
        rec.line_to(80, 40);
        std::string msg;
        rec.save(parts / "frm001.emf", msg);
        doc.insert(doc.find("</p>", f),
                   "<mobj id=\"" + id + "_frm001\" pw=\"6000\" ph=\"3000\" fw=\"6000\" fh=\"3000\" />");
        ++objects;
    }
    if (!h.store(doc)) {
        state.SkipWithError(h.shown.empty() ? h.doc.m_composeMessage.c_str() : h.shown.c_str());
        return;
    }
    format_services fx;
    stage_times sum;
    bool up = true;
    for (auto _ : state) {
        const bool ok = timed_edit(state, h, sum, [&](std::string& out, std::string& msg) {
            StyleChangeRecord records[kStyleChangeRecords];
            records[2].new_value = up ? 12.0f : 10.5f;
            records[2].enabled = 1;
            fcmini_edit_ctx ctx = caret_after(h.s, page_ten_character(h.s));
            edit_env env = h.env();
            env.format = &fx;
            return fcmini_update_style(records, h.doc.m_internalXml, out, ctx, msg, env, h.s.w.style);
        });
        if (!ok) return;
        up = !up;
    }
    report(state, sum, h);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_BulkSizeConversion)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// 10 KB of fragment: plain text, or paragraphs of it.
std::string paste_fragment(bool paragraphs) {
    std::string text;
    for (int k = 0; text.size() < 10 * 1024; ++k) {
        const std::string piece = sample_text(60, k);
        text += paragraphs ? "<p id=\"" + std::to_string(k) + "-0\">" + piece + "</p>" : piece;
    }
    return text;
}

void paste_into_page_10(benchmark::State& state, bool paragraphs) {
    held_sheet h(kExtraProblems);
    if (!h.store(h.s.document)) {
        state.SkipWithError("the worksheet does not compose");
        return;
    }
    const int seg = page_ten_character(h.s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    const std::string fragment = paste_fragment(paragraphs);
    // Every paste goes into the same worksheet: its text, composition and
    // frame cache put back before each.
    if (!settle(h, seg)) {
        state.SkipWithError("the first edit fails");
        return;
    }
    const fcmini_ctx base = h.s.w.ctx;
    const std::string base_text = *h.doc.m_xmlText, base_internal = h.doc.m_internalXml;
    const int_xml_frame_cache base_cache = h.doc.m_internalFrames;
    stage_times sum;
    for (auto _ : state) {
        h.s.w.ctx = base;
        h.doc.m_xmlText = base_text;
        h.doc.m_internalXml = base_internal;
        h.doc.m_internalFrames = base_cache;
        h.doc.m_blockIndexDirty = 1;
        const bool ok = timed_edit(state, h, sum, [&](std::string& out, std::string& msg) {
            fcmini_edit_ctx ctx = caret_after(h.s, seg);
            ctx.paste_text = fragment;
            ctx.caret_font_name = "ＭＳ 明朝";
            ctx.caret_font_size = 10.5f;
            ctx.caret_color = "0,0,0";
            return fcmini_update_text_paste({}, h.doc.m_internalXml, out, ctx, {}, msg, h.env());
        });
        if (!ok) return;
    }
    report(state, sum, h);
    state.counters["fragment_kb"] = double(fragment.size()) / 1024.0;
}

void BM_Paste10KBPlainTextOnPage10(benchmark::State& state) {
    paste_into_page_10(state, false);
}
BENCHMARK(BM_Paste10KBPlainTextOnPage10)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Paste10KBParagraphsOnPage10(benchmark::State& state) {
    paste_into_page_10(state, true);
}
BENCHMARK(BM_Paste10KBParagraphsOnPage10)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
