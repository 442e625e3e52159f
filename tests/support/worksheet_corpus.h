// The composition corpus shared by the benchmarks: a worksheet of 40
// problems (about 40,000 characters), each a question frame with its
// number, a tab, Japanese text with a bold run, an underline and a boxed
// word, Latin text and digits, and an answer frame. The composition
// benchmark composes its frames; the PDF benchmark exports the whole
// worksheet and sets the same text with an outside typesetter.
#pragma once

#include <string>

constexpr int kCorpusProblems = 40;

// The frames of problem n: its question and its answer.
inline std::string corpus_problem_frames(int n) {
    const std::string num = std::to_string(n);
    std::string q = "<frame type=\"mondai\" seq=\"0\"><p><number-s type=\"major\" />【" + num +
                    "】<number-e /><tab />次の文章を読んで、あとの問いに答えなさい。</p>";
    for (int k = 0; k < 4; ++k)
        q += "<p indent=\"1em\">「吾輩は猫である。」名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
             "何でも薄暗いじめじめした所で<bold-s />ニャーニャー<bold-e />泣いていた事だけは記憶している。"
             "吾輩はここで始めて人間というものを見た。しかもあとで聞くとそれは書生という人間中で一番"
             "獰悪な種族であったそうだ。(1) 2x+3=7 を解け。<ul-s />答えは x=2 である<ul-e />。"
             "<kakomi>ア</kakomi>に当てはまる語を、次の中から選び、記号で答えなさい。"
             "The quick brown fox jumps over the lazy dog, 1234567890 times.</p>";
    q += "</frame>";
    std::string a =
        "<frame type=\"kaito\" seq=\"0\"><p>(1) x=2　(2) ア</p><p>解説：両辺から3を引いて2で割る。"
        "よって、x=2 となる。このような方程式を一次方程式という。</p></frame>";
    return q + a;
}

// The corpus's frames one after the other, each ended by CR LF as the
// worksheet documents write their blocks.
inline std::string corpus_frames() {
    std::string text;
    for (int i = 1; i <= kCorpusProblems; ++i)
        text += corpus_problem_frames(i) + "\r\n";
    return text;
}
