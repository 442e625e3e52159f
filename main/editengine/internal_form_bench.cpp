// The input side of a composition on a 2 MB worksheet: the document turned
// into its internal per-character form, and the worksheet document (and its
// internal form, which is what the composer reads) parsed into a tree.
#include <benchmark/benchmark.h>

#include "main/compose/xml_parser.h"
#include "main/editengine/internal_form.h"

namespace {

// A worksheet of question, answer and header frames with Japanese text,
// font runs, formulas, tabs and tables, about 2 MB long.
const std::string& worksheet() {
    static const std::string doc = [] {
        std::string d =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n<frame "
            "type=\"nombre\"><p></p></frame>\r\n";
        for (int n = 0; d.size() < 2 * 1024 * 1024; ++n) {
            char id[16];
            std::snprintf(id, sizeof id, "%08d", 10000000 + n);
            d += "<frame type=\"b-qu-header\" mondai-id=\"" + std::string(id) +
                 "\" show=\"0\">\r\n<p></p>\r\n</frame>\r\n";
            d += "<frame mondai-id=\"" + std::string(id) +
                 "\" space-before=\"7.75pt\" type=\"mondai\" show=\"1\" seq=\"1\">\r\n";
            d += "<p id=\"100000001-0\" indent=\"-1em\" margin-left=\"1em\"><number-s type=\"major\" "
                 "aster=\"false\" />（1）<number-e />"
                 "<tab />次の方程式を解きなさい。<font name=\"Kelda Roman\" size=\"10.5pt\" />x<font "
                 "name=\"ＭＳ 明朝\" />の値を"
                 "求め、<mobj id=\"" +
                 std::string(id) + "_frm001\" />を用いて答えよ。&lt;条件&gt; a &amp; b</p>\r\n";
            d += "<p><table "
                 "frame=\"all\"><tr><td><p>1</p></td><td><p>２</p></td></tr></table></p>\r\n</frame>\r\n";
            d += "<frame type=\"kotae\" mondai-id=\"" + std::string(id) +
                 "\" seq=\"1\" show=\"1\">\r\n"
                 "<p>x = 3, <kakomi border=\"thin\">答</kakomi> y = −2</p>\r\n</frame>\r\n";
            if (n % 10 == 9) d += "<pgbreak />\r\n";
        }
        return d + "</fctext>\r\n";
    }();
    return doc;
}

const std::string& internal_form() {
    static const std::string form = [] {
        std::string out, msg;
        fcmini_int_xml(worksheet(), out, worksheet().size() * 9 + 1, msg);
        return out;
    }();
    return form;
}

void BM_InternalForm(benchmark::State& state) {
    const std::string& doc = worksheet();
    std::string out, msg;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(fcmini_int_xml(doc, out, doc.size() * 9 + 1, msg));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
    state.counters["document_bytes"] = double(doc.size());
    state.counters["form_bytes"] = double(out.size());
}

// The same document after an edit of one frame in its middle, converted
// through a frame cache that holds the frames of the document before it:
// two versions of the edit alternate, so one frame is converted each time.
void BM_InternalFormAfterAnEditWithTheFrameCache(benchmark::State& state) {
    const std::string& doc = worksheet();
    const std::size_t middle = doc.find("を用いて答えよ。", doc.size() / 2);
    std::string edited[2] = {doc, doc};
    edited[0].insert(middle, "は");
    edited[1].insert(middle, "が");
    int_xml_frame_cache cache;
    std::string out, msg;
    fcmini_int_xml(doc, out, doc.size() * 9 + 1, msg, &cache);
    const std::size_t first = cache.misses;
    int k = 0;
    for (auto _ : state) {
        const std::string& text = edited[k++ & 1];
        out.clear();
        benchmark::DoNotOptimize(fcmini_int_xml(text, out, text.size() * 9 + 1, msg, &cache));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
    state.counters["frames_converted"] = double(cache.misses - first) / double(state.iterations());
}

void parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        element_pool epool;
        attribute_pool apool;
        wf_initEbt(epool, kElementPoolSize);
        wf_initAbt(apool, kAttributePoolSize);
        xml_document doc;
        int enc = 0;
        std::string msg;
        if (loadDocument(doc, epool, apool, text, enc, msg) != 0) state.SkipWithError(msg.c_str());
        state.counters["elements"] = double(epool.issued);
        free_document(doc, epool, apool);
        free_element_pool(epool);
        free_attribute_pool(apool);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseDocument(benchmark::State& state) {
    parse(state, worksheet());
}
void BM_ParseInternalForm(benchmark::State& state) {
    parse(state, internal_form());
}

}  // namespace

BENCHMARK(BM_InternalForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternalFormAfterAnEditWithTheFrameCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseInternalForm)->Unit(benchmark::kMillisecond);
