// Composition of a whole 20-page worksheet, and the recomposition after a
// keystroke in a frame on page 10, which copies the frames the edit did not
// touch from the previous composition, and the same recomposition as the
// worksheet view makes it (the frames behind the edited one kept where they
// stand).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "main/compose/common_bytes.h"
#include "main/compose/compose_driver.h"
#include "main/compose/frame_changes.h"
#include "main/document/records/print_style.h"
#include "main/editengine/internal_form.h"
#include "main/search/records/mondai.h"

namespace {

// One problem: a question with its number, text, a boxed word, underlines
// and a small table.
std::string problem(int n, const char* extra = "") {
    const std::string id = std::to_string(90000000 + n);
    std::string q = "<frame mondai-id=\"" + id + "\" type=\"mondai\" show=\"1\"" + extra +
                    " space-before=\"7.75pt\">\r\n<p>【" + std::to_string(n) +
                    "】 次の文章を読んで、あとの問いに答えなさい。</p>\r\n";
    for (int k = 0; k < 3; ++k)
        q += "<p>"
             "「吾輩は猫である。」名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
             "所で"
             "ニャーニャー泣いていた事だけは記憶している。(1) 2x+3=7 を解け。<ul-s />答えは x=2 である<ul-e "
             "/>。"
             "<kakomi frame=\"thin\">ア</kakomi>に当てはまる語を答えなさい。</p>\r\n";
    q += "<p><table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"60pt\" /><colspec "
         "colnum=\"2\" "
         "colwidth=\"60pt\" /><tbody><row><entry>x</entry><entry>y</entry></row><row><entry>1</entry><entry>3"
         "</entry></row></tbody></tgroup></table></p>\r\n</frame>\r\n";
    return q;
}

std::string worksheet(int problems, int edited, const char* mark) {
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n<frame type=\"nombre\">\r\n<p "
        "text-align=\"center\">- "
        "1 -</p>\r\n</frame>\r\n<frame space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">\r\n<p>数学 "
        "確認テスト"
        "</p>\r\n</frame>\r\n";
    for (int n = 1; n <= problems; ++n) {
        std::string p = problem(n, n == edited ? " edit-flg=\"1\"" : "");
        if (n == edited) p.replace(p.find("名前"), 6, mark);
        doc += p;
    }
    return doc + "</fctext>\r\n";
}

std::string internal_form(const std::string& doc) {
    std::string out, msg;
    fcmini_int_xml(doc, out, doc.size() * 10 + 4096, msg);
    return out;
}

struct bench_sheet {
    fcmini_ctx ctx;
    mondai_array problems;
    varno_style style;
    std::string msg;

    bench_sheet() {
        ctx.jfont_list = {{"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "ＭＳ 明朝", 0, 0}};
        ctx.jfont_count = 1;
        ctx.doc_mode = 2;
        init_mondai_array(problems);
        reda_varno_style_from_str(
            style,
            "paper-size:A4;orientation:PORTRAIT;margin-top:20;margin-right:20;margin-bottom:20;"
            "margin-left:20;show-nombre:TRUE;size:10.5;gyokan:5;dansu:1;order:MONDAIONLY;"
            "nombre-size:10.5;start-pagenum:1;",
            msg);
    }
    int compose(const std::string& internal) {
        return fcmini_make_fsegs(ctx, &style, kSegmentCapacity, kKeyCopyCapacity, kFontCopyCapacity, internal,
                                 2, 0, msg, problems, 0);
    }
    // A keystroke's composition, apart from the setting up (a profiler
    // collects this alone).
    [[gnu::noinline]] int compose_key(const std::string& internal) { return compose(internal); }
    int pages() const {
        int n = 0;
        for (int i = 0; i < ctx.seg_count; ++i)
            n += ctx.segs[size_t(i)].kind == FSEG_FRAME && ctx.segs[size_t(i)].frame.page_start;
        return n;
    }
};

constexpr int kProblems = 92;  // twenty pages of the style above

// The problem that begins on page 10 (its number behind 90000000), or 0.
int problem_on_page10(const bench_sheet& s) {
    for (int i = 0; i < s.ctx.seg_count; ++i) {
        const fseg& f = s.ctx.segs[size_t(i)];
        if (f.kind == FSEG_FRAME && f.frame.page_index == 10 && f.frame.frame_type == 2 && f.frame.continued == 0)
            return f.frame.mondai_id - 90000000;
    }
    return 0;
}

void BM_ComposeWorksheet20Pages(benchmark::State& state) {
    bench_sheet s;
    const std::string internal = internal_form(worksheet(kProblems, 0, ""));
    for (auto _ : state) {
        s.ctx.full_recompose = 1;
        if (s.compose(internal) != FSEGS_DONE) {
            state.SkipWithError(s.msg.c_str());
            return;
        }
        benchmark::DoNotOptimize(s.ctx.seg_count);
    }
    state.counters["pages"] = s.pages();
    state.counters["segments"] = s.ctx.seg_count;
}
BENCHMARK(BM_ComposeWorksheet20Pages)->Unit(benchmark::kMillisecond);

// Range 0 the problems: 92 for twenty pages, 368 for eighty. The composer
// told neither the frames the edit changed nor the view's places copies
// every frame the edit did not touch into a new array, so this grows with
// the worksheet. No edit of the program composes so: the editing
// commands, the undo, the re-import of a part and typing all compose through
// the worksheet view, which marks the frames the edit changed (the path of
// BM_RecomposeAfterOneCharacterOnPage10InTheView); the view composes unmarked
// only where every frame is composed anyway (an opening, a rebuild from the
// problems, another width or style, the text after a failed composition).
void BM_RecomposeAfterOneCharacterOnPage10(benchmark::State& state) {
    bench_sheet s;
    const int problems = int(state.range(0));
    const std::string base = internal_form(worksheet(problems, 0, ""));
    if (s.compose(base) != FSEGS_DONE) {
        state.SkipWithError(s.msg.c_str());
        return;
    }
    // The problem that begins on page 10, edited in turn with one character
    // and another, each time marked by the edit.
    const int edited = problem_on_page10(s);
    const std::string edits[2] = {internal_form(worksheet(problems, edited, "名前は")),
                                  internal_form(worksheet(problems, edited, "名前が"))};
    int k = 0;
    for (auto _ : state) {
        if (s.compose(edits[k++ & 1]) != FSEGS_DONE) {
            state.SkipWithError(s.msg.c_str());
            return;
        }
        benchmark::DoNotOptimize(s.ctx.seg_count);
    }
    int reused = 0;
    for (const frame_info_entry& e : s.ctx.frames)
        reused += e.state == 2;
    state.counters["pages"] = s.pages();
    state.counters["reused_frames"] = reused;
    state.counters["edited_problem"] = edited;
    state.counters["segments"] = s.ctx.seg_count;
}
BENCHMARK(BM_RecomposeAfterOneCharacterOnPage10)->ArgName("problems")->Arg(kProblems)->Arg(4 * kProblems)->Unit(benchmark::kMillisecond);

// The same keystroke composed as the worksheet view composes it: the view's
// places kept in the segments, the frame the edit changed named (as the
// store marks it against the text composed before), so that the frames
// behind it keep their segments where they stand.
void recompose_in_the_view(benchmark::State& state, const std::string& one, const std::string& other) {
    bench_sheet s;
    s.ctx.keep_view_places = 1;
    const int problems = int(state.range(0));
    const std::string base_text = worksheet(problems, 0, "");
    if (s.compose(internal_form(base_text)) != FSEGS_DONE) {
        state.SkipWithError(s.msg.c_str());
        return;
    }
    const int edited = problem_on_page10(s);
    const std::string texts[2] = {worksheet(problems, edited, one.c_str()), worksheet(problems, edited, other.c_str())};
    const std::string edits[2] = {internal_form(texts[0]), internal_form(texts[1])};
    std::vector<uint8_t> marks[2];
    mark_changed_frames(base_text, texts[0], marks[0]);
    // Each text named by a serial, with the bytes it begins and ends with
    // alike the text before, as the view's conversion tells its composer.
    uint64_t serial = 1;
    s.ctx.document_change.serial = serial;
    if (s.compose(edits[0]) != FSEGS_DONE) {
        state.SkipWithError(s.msg.c_str());
        return;
    }
    mark_changed_frames(texts[0], texts[1], marks[1]);
    mark_changed_frames(texts[1], texts[0], marks[0]);
    const std::size_t limit = std::min(edits[0].size(), edits[1].size());
    const std::size_t head = common_head(edits[0], edits[1], limit);
    const std::size_t tail = common_tail(edits[0], edits[1], limit - head);
    int k = 1, in_place = 0, placed_again = 0;
    for (auto _ : state) {
        s.ctx.edited_frames = marks[k & 1];
        s.ctx.document_change = {serial, serial + 1, edits[(k + 1) & 1].size(), head, tail};
        ++serial;
        if (s.compose_key(edits[k++ & 1]) != FSEGS_DONE) {
            state.SkipWithError(s.msg.c_str());
            return;
        }
        in_place += s.ctx.kept_in_place;
        placed_again += s.ctx.placed_from_place;
        benchmark::DoNotOptimize(s.ctx.seg_count);
    }
    state.counters["pages"] = s.pages();
    state.counters["kept_in_place"] = double(in_place) / double(state.iterations());
    state.counters["placed_again"] = double(placed_again) / double(state.iterations());
    state.counters["segments"] = s.ctx.seg_count;
    state.counters["frame_segments"] = double(s.ctx.frame_segs.size());
}

void BM_RecomposeAfterOneCharacterOnPage10InTheView(benchmark::State& state) {
    recompose_in_the_view(state, "名前は", "名前が");
}
BENCHMARK(BM_RecomposeAfterOneCharacterOnPage10InTheView)
    ->ArgName("problems")
    ->Arg(kProblems)
    ->Arg(4 * kProblems)
    ->Unit(benchmark::kMillisecond);

// The keystroke that pushes a line of the frame on page 10 onto the next
// page and the one that takes it back, in turn: every frame behind it is
// placed again one line further down or up (the slowest key of a long
// worksheet).
void BM_RecomposeAfterALineMoreOnPage10InTheView(benchmark::State& state) {
    std::string more = "名前は";
    for (int k = 0; k < 16; ++k) more += "まだ無いのである。";
    recompose_in_the_view(state, "名前は", more);
}
BENCHMARK(BM_RecomposeAfterALineMoreOnPage10InTheView)
    ->ArgName("problems")
    ->Arg(kProblems)
    ->Arg(4 * kProblems)
    ->Unit(benchmark::kMillisecond);

}  // namespace
