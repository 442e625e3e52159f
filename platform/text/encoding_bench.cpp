// Converts about 1 MB of Japanese UTF-8 text to Shift-JIS and back.
#include <benchmark/benchmark.h>

#include "platform/text/encoding.h"

namespace {

// Repeats whole lines until the size is reached, so the result may run past bytes by part of a
// line but never ends inside a character.
std::string japanese_text(std::size_t bytes) {
    const std::string line =
        "\xE6\xAC\xA1\xE3\x81\xAE\xE6\x96\xB9\xE7\xA8\x8B\xE5\xBC\x8F\xE3\x82\x92\xE8\xA7\xA3\xE3\x81\x8D"
        "\xE3\x81\xAA\xE3\x81\x95\xE3\x81\x84\xE3\x80\x82 x^2 - 5x + 6 = 0 "
        "\xEF\xBC\x88\xEF\xBC\x91\xEF\xBC\x89"
        "\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A\xE3\x80\x81\xE6\xBC\xA2\xE5\xAD\x97\r\n";
    std::string s;
    while (s.size() < bytes)
        s += line;
    return s;
}

void BM_Utf8ToSjis(benchmark::State& state) {
    const std::string text = japanese_text(1 << 20);
    for (auto _ : state) {
        auto sjis = utf8_to_sjis(text);
        benchmark::DoNotOptimize(sjis);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Utf8ToSjis)->Unit(benchmark::kMillisecond);

void BM_SjisToUtf8(benchmark::State& state) {
    const std::string text = japanese_text(1 << 20);
    // Converted before the timed loop. The dereference relies on the sample having no sequence
    // longer than three bytes, which would give none.
    const std::string sjis = *utf8_to_sjis(text);
    for (auto _ : state) {
        auto utf8 = sjis_to_utf8(sjis);
        benchmark::DoNotOptimize(utf8);
    }
    // Counts the UTF-8 size although the input is Shift-JIS, so that both benchmarks report their
    // throughput in the same measure.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SjisToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
