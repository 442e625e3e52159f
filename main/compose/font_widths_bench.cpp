// Width lookups over a Japanese worksheet text of 10,000 characters: kana,
// kanji, punctuation and Latin letters and digits, each measured in the
// Japanese or the Latin font of the style as the composer does.
#include <benchmark/benchmark.h>

#include "main/compose/fonts.h"
#include "platform/text/encoding.h"

namespace {

std::u16string worksheet_text() {
    const std::u16string sample =
        u"次の方程式を解きなさい。（１）2x+3=7　（２）x²−5x+6=0 ただし、xは実数とする。"
        u"関数y=ax²のグラフが点(2, 8)を通るとき、定数aの値を求めよ。三角形ABCにおいて∠A=60°である。";
    std::u16string text;
    while (text.size() < 10000)
        text += sample;
    text.resize(10000);
    return text;
}

void BM_CharWidths(benchmark::State& state) {
    std::vector<installed_font> list = {
        {"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "ＭＳ 明朝", 0, 0}};
    std::vector<used_font> table;
    int jfont = register_font(list, "ＭＳ 明朝", table);
    int lfont = register_font(list, "Kelda Roman", table);
    const std::u16string text = worksheet_text();
    std::string msg;
    int glyph = 0;
    for (auto _ : state) {
        int64_t total = 0;
        for (char16_t c : text) {
            int font = is_jfont_char(c, 0, 0, 0, 0) ? jfont : lfont;
            total += get_char_width(table, c, kWritingHorizontal, 0, font, 1050, glyph, msg);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CharWidths);

}  // namespace
