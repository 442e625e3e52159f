// The edit path of one keystroke on a 20-page built worksheet: the edit
// context filled from the composed segments, the typing entry, the new
// document converted into the internal form and composed again with the
// frames the edit did not touch copied from the previous composition (the
// print document's store and recompose, done directly). And a paste of 10 KB
// of plain text and of paragraphs into the same place; bold switched on and
// off over a paragraph there; and the bulk format conversion of the
// worksheet's problem size with formula rescaling and the size refresh from
// the part pictures.
//
// Each stage is timed on its own and reported as a counter in milliseconds
// per iteration (engine, conversion, composition); the benchmark's time is
// their sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "main/compose/compose_driver.h"
#include "main/compose/part_paths.h"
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

using namespace edit_bench;

void BM_TypeOneCharacterOnPage10(benchmark::State& state) {
    edit_sheet s(kExtraProblems);
    int seg = page_ten_character(s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    stage_times sum;
    for (auto _ : state) {
        const bool ok = timed_edit(state, s, sum, [&](std::string& out, std::string& msg) {
            fcmini_edit_ctx ctx = typing_context(s, seg);
            ctx.text = "あ";
            return fcmini_update_text({}, s.w.internal, out, ctx, {}, msg, s.env());
        });
        if (!ok) return;
        // The next character goes behind this one, where the caret now is.
        seg = caret_mark_segment(s) - 1;
        if (seg < 1) {
            state.SkipWithError("no caret after the edit");
            return;
        }
    }
    report(state, sum, s);
}
BENCHMARK(BM_TypeOneCharacterOnPage10)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Bold over 40 characters of a paragraph on page 10, switched on and off in
// turn so that the worksheet stays the same size.
void BM_BoldOneParagraphOnPage10(benchmark::State& state) {
    edit_sheet s(kExtraProblems);
    const int seg = page_ten_character(s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    stage_times sum;
    int on = 1;
    for (auto _ : state) {
        const bool ok = timed_edit(state, s, sum, [&](std::string& out, std::string& msg) {
            fcmini_edit_ctx ctx = select_segments(s, seg, 1, seg + 40, 2);
            ctx.font_request = 0;
            ctx.format_request = 0;
            ctx.bold_state = on;
            return fcmini_update_font({}, s.w.internal, out, ctx, {}, msg, s.env());
        });
        if (!ok) return;
        on = 1 - on;
    }
    report(state, sum, s);
}
BENCHMARK(BM_BoldOneParagraphOnPage10)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The bulk conversion of the problem size (10.5 to 12 and back in turn) of
// the 20-page worksheet, each extra problem holding an older formula object
// whose picture lies in its parts folder.
void BM_BulkSizeConversion(benchmark::State& state) {
    test_folder work("bulk_conversion_bench");
    const std::filesystem::path original = work.root / part_number_text(part_process_id({}), 4) / "Original" / "Parts";
    edit_sheet s(kExtraProblems);
    s.w.ctx.temp_root = work.root.string();
    std::string doc = s.document;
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
        doc.insert(doc.find("</p>", f), "<mobj id=\"" + id + "_frm001\" pw=\"6000\" ph=\"3000\" fw=\"6000\" fh=\"3000\" />");
        ++objects;
    }
    if (s.compose(doc) != 0) {
        state.SkipWithError(s.w.msg.c_str());
        return;
    }
    s.document = doc;
    format_services fx;
    edit_env env = s.env();
    env.format = &fx;
    stage_times sum;
    bool up = true;
    for (auto _ : state) {
        const bool ok = timed_edit(state, s, sum, [&](std::string& out, std::string& msg) {
            StyleChangeRecord records[kStyleChangeRecords];
            records[2].new_value = up ? 12.0f : 10.5f;
            records[2].enabled = 1;
            fcmini_edit_ctx ctx = caret_after(s, page_ten_character(s));
            return fcmini_update_style(records, s.w.internal, out, ctx, msg, env, s.w.style);
        });
        if (!ok) return;
        up = !up;
    }
    report(state, sum, s);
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
    const std::string fragment = paste_fragment(paragraphs);
    edit_page_10_from_one_start(state, [&](edit_sheet& s, int seg, std::string& out, std::string& msg) {
        fcmini_edit_ctx ctx = caret_after(s, seg);
        ctx.paste_text = fragment;
        ctx.caret_font_name = "ＭＳ 明朝";
        ctx.caret_font_size = 10.5f;
        ctx.caret_color = "0,0,0";
        return fcmini_update_text_paste({}, s.w.internal, out, ctx, {}, msg, s.env());
    });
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
