// The TrueType subset of the corpus's Japanese font (IPA Mincho with the
// corpus's Japanese characters and their vertical forms), made in process,
// against hb-subset --retain-gids --no-hinting with the layout and vertical
// tables dropped, given the same glyphs and characters. hb-subset's time of
// one subset is taken from its own repeat count (-n), so that neither side
// counts a process start or the reading of the font file. Counters: the
// glyphs kept, the font stream deflated as the PDF writes it, hb-subset's
// time and deflated size, and the two ratios (ours over hb-subset's); then
// the size of hb-subset's subset that keeps the hinting, as ours does, and
// our size over that.
#include <benchmark/benchmark.h>

#include <fstream>

#include "main/pdf/pdf_bench_test_support.h"
#include "main/pdf/pdf_writer.h"
#include "main/pdf/ttf_subset.h"
#include "platform/text/encoding.h"
#include "platform/text/text_encoding.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_corpus.h"

namespace {

// The corpus's characters the Japanese face shows: every code unit of its
// text (markup left out) beyond ASCII, ascending, as the file assembly
// collects them; with at_least above their count, further kanji of the
// first JIS level up to that count (a worksheet of more varied text).
pdf_font_use corpus_japanese_font(int at_least) {
    const std::string frames = corpus_frames();
    std::string text;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == '<') {
            i = frames.find('>', i);
            if (i == std::string::npos) break;
            continue;
        }
        text += frames[i];
    }
    std::string msg;
    std::vector<uint8_t> used(65536, 0);
    if (auto u = utf8_to_ucs2_strict(text, msg))
        for (char16_t c : *u)
            used[c] = c >= 0x80;
    int count = int(std::count(used.begin(), used.end(), uint8_t(1)));
    for (uint32_t sjis = 0x889F; sjis < 0x9873 && count < at_least; ++sjis)
        if (char16_t c = cp932_table[sjis]; c >= 0x4E00 && !used[c]) {
            used[c] = 1;
            ++count;
        }
    pdf_font_use f;
    f.font_name = "ＭＳ 明朝";
    f.language = 1041;
    f.chars.assign(1, used_char{});
    for (uint32_t c = 0; c < 65536; ++c)
        if (used[c]) f.chars.push_back({uint16_t(c)});
    return f;
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items)
        s += (s.empty() ? "" : ",") + i;
    return s;
}

// hb-subset's time of one subset: the difference of two repeat counts.
double hb_subset_seconds(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    constexpr int kRepeats = 200;
    std::vector<double> one, many;
    tool_run run;
    for (int k = 0; k < 3; ++k) {
        std::vector<std::string> a = args, b = args;
        a.push_back("-n");
        a.push_back("1");
        b.push_back("-n");
        b.push_back(std::to_string(kRepeats + 1));
        one.push_back(timed_run("/usr/bin/hb-subset", a, scratch, run));
        many.push_back(timed_run("/usr/bin/hb-subset", b, scratch, run));
    }
    return (*std::min_element(many.begin(), many.end()) - *std::min_element(one.begin(), one.end())) / kRepeats;
}

void BM_SubsetCorpusFontAgainstHbSubset(benchmark::State& state) {
    if (!installed("hb-subset")) {
        state.SkipWithError("hb-subset is missing: make bench installs it (scripts/setup-bench)");
        return;
    }
    bench_folder folder("font_subset");
    std::string msg;
    std::vector<uint8_t> font_bytes, subset, packed;
    if (read_binary_file(kIpaMinchoPath, font_bytes, msg) < 0) {
        state.SkipWithError(msg.c_str());
        return;
    }
    const pdf_font_use corpus = corpus_japanese_font(int(state.range(0)));
    pdf_font_use f;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        f = corpus;
        if (make_ttf_subset(font_bytes, kIpaMinchoPath, 0, f, subset, msg) < 0) {
            state.SkipWithError(msg.c_str());
            return;
        }
        benchmark::DoNotOptimize(subset.data());
    }
    const double ours =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(state.iterations());
    const long deflated = zlib_deflate(packed, subset, msg);

    // The same glyphs and characters for hb-subset.
    std::vector<std::string> gids, unicodes;
    for (const used_glyph& g : f.glyphs)
        gids.push_back(std::to_string(g.glyph));
    for (std::size_t i = 1; i < corpus.chars.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", corpus.chars[i].code);
        unicodes.push_back(hex);
    }
    const std::filesystem::path out = folder.root / "hb.ttf";
    std::ofstream(folder.root / "gids.txt") << joined(gids);
    std::ofstream(folder.root / "unicodes.txt") << joined(unicodes);
    const std::vector<std::string> args{"--font-file=" + std::string(kIpaMinchoPath),
                                        "--gids-file=" + (folder.root / "gids.txt").string(),
                                        "--unicodes-file=" + (folder.root / "unicodes.txt").string(),
                                        "--retain-gids",
                                        "--no-hinting",
                                        "--drop-tables+=GSUB,GPOS,GDEF,BASE,JSTF,MATH,vhea,vmtx,VORG",
                                        "-o",
                                        out.string()};
    const double hb_seconds = hb_subset_seconds(args, folder.root);
    std::vector<uint8_t> hb_font, hb_packed;
    const long hb_deflated =
        read_binary_file(out, hb_font, msg) > 0 ? zlib_deflate(hb_packed, hb_font, msg) : -1;
    if (hb_deflated <= 0 || hb_seconds <= 0) {
        state.SkipWithError("hb-subset failed");
        return;
    }
    // Like for like: hb-subset keeping the hinting, as our subset does (the
    // glyphs' instructions and cvt, fpgm, prep are most of the difference).
    std::vector<std::string> hinted;
    for (const std::string& a : args)
        if (a != "--no-hinting") hinted.push_back(a);
    tool_run run;
    std::vector<uint8_t> hinted_font, hinted_packed;
    const long hinted_deflated = timed_run("/usr/bin/hb-subset", hinted, folder.root, run) > 0 &&
                                         read_binary_file(out, hinted_font, msg) > 0
                                     ? zlib_deflate(hinted_packed, hinted_font, msg)
                                     : -1;
    if (hinted_deflated > 0) {
        state.counters["hb_hinted_deflated_bytes"] = double(hinted_deflated);
        state.counters["size_ratio_hinted"] = double(deflated) / double(hinted_deflated);
    }
    state.counters["glyphs"] = double(f.glyphs.size());
    state.counters["characters"] = double(corpus.count());
    state.counters["deflated_bytes"] = double(deflated);
    state.counters["hb_deflated_bytes"] = double(hb_deflated);
    state.counters["hb_us"] = hb_seconds * 1e6;
    state.counters["size_ratio"] = double(deflated) / double(hb_deflated);
    state.counters["time_ratio"] = ours / hb_seconds;
}
// The corpus as it is, and its characters made up to 370.
BENCHMARK(BM_SubsetCorpusFontAgainstHbSubset)->Arg(0)->Arg(370)->Unit(benchmark::kMicrosecond);

}  // namespace
