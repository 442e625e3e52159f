// The edit path of one keystroke on a 20-page built worksheet: the edit
// context filled from the composed segments, the typing entry, the new
// document converted into the internal form and composed again with the
// frames the edit did not touch copied from the previous composition (the
// print document's store and recompose, done directly). And a paste of 10 KB
// of plain text and of paragraphs into the same place.
//
// Each stage is timed on its own and reported as a counter in milliseconds
// per iteration (engine, conversion, composition); the benchmark's time is
// their sum.
#include "main/editengine/paste.h"
#include "main/editengine/typing.h"
#include "main/editengine/typing_format.h"
#include "tests/support/edit_bench.h"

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
