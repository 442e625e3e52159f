// Worksheets for the tests and the benchmark of the caret: problems with
// their number runs, a jidori run, a boxed text and a table, the frames the
// view's switches hide (explanation, answer, hidden), the print title and
// the all-answers heading; and a way to name a segment of them by its text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "main/compose/caret_stops.h"
#include "platform/text/encoding.h"
#include "tests/support/drawn_sheet.h"
#include "tests/support/worksheet_samples.h"

// The number run of a problem as the worksheet builder writes it for an
// answer frame: the bracketed number and the TAB inside the run.
inline std::string caret_number_run(int n) {
    const std::string bracket = "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />";
    const std::string digits = "<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />";
    return "<number-s type=\"major\" aster=\"false\" />" + bracket + "【" + digits + std::to_string(n) +
           bracket + "】" + bracket + "<tab /><number-e />";
}

// A table of two rows and two columns, "甲 乙 / 丙 丁".
inline std::string caret_table() {
    return "<table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"30pt\" />"
           "<colspec colnum=\"2\" colwidth=\"30pt\" /><tbody>"
           "<row><entry>甲</entry><entry>乙</entry></row>"
           "<row><entry>丙</entry><entry>丁</entry></row></tbody></tgroup></table>";
}

inline std::string caret_sheet_frame(std::string_view type, int problem,
                                     const std::vector<std::string>& paragraphs,
                                     std::string_view show = "1") {
    return sheet_frame("type=\"" + std::string(type) + "\" mondai-id=\"" + sample_problem_id(problem) +
                           "\" show=\"" + std::string(show) + "\"",
                       paragraphs);
}

// One page: the page number, a header frame, the print title, problem 1 (its number, a
// jidori run, a boxed text, a table), its explanation and answer, a hidden
// problem, problem 2 and the all-answers heading.
inline std::vector<std::string> caret_sample_blocks() {
    return {nombre_frame(),
            sheet_frame("type=\"header\"", {"見出しの枠"}),
            title_frame("数学 確認テスト"),
            caret_sheet_frame(
                "mondai", 1,
                {caret_number_run(1) + "次の計算をせよ。", "あい<jidori width=\"4em\">うえ</jidori>お",
                 "<kakomi frame=\"thin\">かき</kakomi>く", caret_table(), "そたち"}),
            caret_sheet_frame("kaito", 1, {"解説の文"}),
            caret_sheet_frame("kotae", 1, {"答の文"}),
            caret_sheet_frame("mondai", 3, {"隠れた問題"}, "0"),
            caret_sheet_frame("mondai", 2, {caret_number_run(2) + "二番の問題", "最後の行"}),
            sheet_frame("type=\"zenkaito\"", {"全解答の見出し"})};
}

// A segment named by a text: the first segment of the nth occurrence of the
// text (or the nth segment of a kind), moved by shift.
struct sheet_place {
    std::u16string text;
    int nth = 0;
    int32_t kind = 0;
    int shift = 0;
};

inline int place_index(const composed_worksheet& s, const sheet_place& p) {
    const int i = p.kind ? s.find_kind(p.kind, p.nth) : s.find(p.text, p.nth);
    return i < 0 ? -1 : i + p.shift;
}

// The caret record before a segment named by its text, as a move leaves
// it: the position after the stop before it where there is one, drawn at
// the segment's left edge.
inline caret_pos caret_before_place(const drawn_sheet& s, const sheet_place& p) {
    caret_pos r;
    caret_before_segment(s.ctx, r, place_index(s, p));
    caret_refresh_position(r, s.ctx);
    return r;
}

// A readable name of a caret position for failure messages: the text
// around it.
inline std::string caret_describe(const drawn_sheet& s, const caret_pos& r) {
    const int order = caret_order(r);
    std::u16string around;
    for (int i = order - 2; i <= order + 1; ++i) {
        if (i == order) around += u'|';
        const fseg* g = caret_seg(s.ctx, i);
        if (!g) continue;
        const int32_t code = caret_code(*g);
        around += code == kParaEndMark ? u'↲' : code ? char16_t(code) : u'#';
    }
    return "seg " + std::to_string(r.seg) + " side " + std::to_string(r.side) + " \"" + ucs2_to_utf8(around) +
           "\"";
}

// Expects the caret record to stand before the segment named: its position
// order, its x at that stop's left edge, and a height.
inline void expect_caret_before(const drawn_sheet& s, const caret_pos& r, const sheet_place& p,
                                const std::string& name) {
    const int want = place_index(s, p);
    ASSERT_GT(want, 0) << name;
    EXPECT_EQ(caret_order(r), want) << name << ": " << caret_describe(s, r);
    const fseg& at = s.seg(want);
    if (is_caret_stop_kind(at.kind) && at.no_caret != 1) {
        EXPECT_EQ(r.x, at.drawn_x) << name;
    }
    EXPECT_GT(r.height, 0) << name;
}
