// Composition of a 40-problem worksheet's frames (about 40,000 characters)
// through the per-frame step, as one recomposition after a keystroke does:
// a fresh composer state, every frame broken into justified lines and
// written as segments.
#include <benchmark/benchmark.h>

#include <memory>

#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"
#include "main/editengine/internal_form.h"
#include "tests/support/worksheet_corpus.h"

namespace {

struct worksheet {
    std::string internal;
    element_pool epool;
    attribute_pool apool;
    xml_document doc;
    std::vector<const xml_element*> frames;
    int64_t chars = 0;

    worksheet() {
        std::string text = "<fctext>";
        for (int i = 1; i <= kCorpusProblems; ++i)
            text += corpus_problem_frames(i);
        text += "</fctext>";
        std::string msg;
        fcmini_int_xml(text, internal, text.size() * 9 + 64, msg);
        wf_initEbt(epool, kElementPoolSize);
        wf_initAbt(apool, kAttributePoolSize);
        int encoding = 0;
        loadDocument(doc, epool, apool, internal, encoding, msg);
        for (const xml_element* f = doc.root->first_child; f; f = f->next_sibling) {
            frames.push_back(f);
            count_chars(f);
        }
    }
    ~worksheet() {
        free_document(doc, epool, apool);
        free_element_pool(epool);
        free_attribute_pool(apool);
    }
    void count_chars(const xml_element* e) {
        for (const xml_element* c = e->first_child; c; c = c->next_sibling) {
            if (c->name == "#PCDATA") chars += static_cast<int64_t>(c->text.size() / 9);
            count_chars(c);
        }
    }
};

void BM_ComposeWorksheetFrames(benchmark::State& state) {
    static const auto sheet = std::make_unique<worksheet>();
    fcmini_ctx ctx;
    ctx.jfont_list = {{"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "ＭＳ 明朝", 0, 0}};
    ctx.doc_mode = 2;
    ctx.page_width = 59541;
    ctx.page_height = 84207;
    para_style style;
    style.wdir = 2;
    style.font.jfont = "ＭＳ 明朝";
    style.font.lfont = "Kelda Roman";
    style.font.size = 1050;
    style.line_gap = 500;
    style.design_space = 2100;
    style.formula_spacing = 100;
    style.column_width = 48205;
    std::vector<placement_rec> placements;
    std::string msg;
    for (auto _ : state) {
        compose_state cs;
        ctx.segs.clear();
        ctx.segs.resize(1);
        int index = 1;
        for (const xml_element* frame : sheet->frames) {
            cs.cur_frame_type = frame_type_code(frame->first_attr ? frame->first_attr->value : "");
            index = fcmini_compose(ctx.segs, index, kSegmentCapacity, frame, style, cs, placements, 0, ctx,
                                   "", nullptr, 1, "", 0, 0, msg, 0);
            if (index < 0) {
                state.SkipWithError(msg.c_str());
                return;
            }
            cs.cur_y += cs.cur_frame_height;
        }
        benchmark::DoNotOptimize(index);
    }
    state.counters["chars"] = static_cast<double>(sheet->chars);
    state.SetItemsProcessed(state.iterations() * sheet->chars);
}
BENCHMARK(BM_ComposeWorksheetFrames)->Unit(benchmark::kMillisecond);

}  // namespace
