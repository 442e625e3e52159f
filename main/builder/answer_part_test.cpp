#include "main/builder/answer_part.h"

#include <gtest/gtest.h>

#include "main/builder/number_marks.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// A problem with a question, a short answer and an explanation with header
// and footer, and one sub-problem; calls output_mondai on it.
struct piece_sheet : sheet {
    piece_sheet() {
        part_set large, sub;
        large.problem = {para("問い")};
        large.conclusion = {para("答の前書き")};
        large.pheader = {para("解説の見出し")};
        large.process = {para("解説")};
        large.pfooter = {"<para space-before=\"3pt\">解説の結び</para>"};
        sub.conclusion = {"<para space-before=\"4pt\">x = 2</para>",
                          "<para space-before=\"4pt\">続き</para>"};
        set_problem_text(add("00000001"), large, {sub});
    }
    Mondai& p() { return problems.entries[0]; }
    line_range range(std::string_view tag, bool in_sub = false) {
        const int32_t first = in_sub ? p().subs[0].first_line : p().first_line;
        const int32_t last = in_sub ? p().subs[0].last_line : p().last_line;
        line_range found;
        EXPECT_EQ(find_tag_lines(tag, {first, last}, found, p().lines), 1) << tag;
        return found;
    }
    int call(output_mondai_request q) {
        q.problem_id = p().id;
        q.problem = 0;
        if (q.number_format.empty())
            q.number_format = q.mode == PART_ONE_SUB ? style.shomon_num : style.daimon_num;
        worksheet_build b{out, style, problems, ids, env};
        return output_mondai(b, q, msg);
    }
    std::string mark(int32_t number) {
        std::string m;
        make_problem_number_mark("", style.daimon_num, m, number, style.daimon_jfont, style.daimon_lfont,
                                 10.5f, {});
        return m;
    }
};

const std::string kMarkA = "<p>" + part_mark_font("kotae") + "</p>";
const std::string kMarkB = "<p>" + part_mark_font("kaito") + "</p>";

// A stored header loses the part mark in both of its forms and gets one
// again, right behind its start tag, when the call asks for it.
TEST(AnswerPart, StoredHeaderGetsOnePartMark) {
    piece_sheet w;
    w.p().c_header_text =
        "<frame type=\"b-ko-header\" mondai-id=\"00000001\" show=\"0\" space-before=\"9pt\">\r\n<p >" +
        part_mark_font("kotae") + "</p>" + kMarkA + "<p>見出し</p></frame>";
    output_mondai_request q;
    q.part_kind = "kotae";
    q.mode = PART_LARGE_HEADER;
    q.mark = 1;
    q.number = 1;
    ASSERT_EQ(w.call(q), 0);
    EXPECT_EQ(w.out,
              "<frame type=\"b-ko-header\" mondai-id=\"00000001\" show=\"1\" space-before=\"0.00pt\">" +
                  kMarkA + "<p>見出し</p></frame>\r\n");
    EXPECT_EQ(w.style.spacing_state, 3);

    // Without a number the stored header of a printed problem waits.
    w.out.clear();
    q.number = 0;
    ASSERT_EQ(w.call(q), 0);
    EXPECT_EQ(w.out, "");
}

// A mark paragraph the teacher typed into keeps her text and stays the only
// mark, in the stored header and in a stored answer text, in both forms.
TEST(AnswerPart, AMarkParagraphTypedIntoStaysTheOnlyMark) {
    for (const std::string open : {"<p>", "<p >"}) {
        piece_sheet w;
        w.p().c_header_text = "<frame type=\"b-ko-header\" mondai-id=\"00000001\" show=\"0\" space-before=\"9pt\">\r\n" +
                              open + part_mark_font("kotae") + "z</p><p>見出し</p></frame>";
        output_mondai_request q;
        q.part_kind = "kotae";
        q.mode = PART_LARGE_HEADER;
        q.mark = 1;
        q.number = 1;
        ASSERT_EQ(w.call(q), 0);
        EXPECT_EQ(w.out,
                  "<frame type=\"b-ko-header\" mondai-id=\"00000001\" show=\"1\" space-before=\"0.00pt\">" + open +
                      part_mark_font("kotae") + "z</p><p>見出し</p></frame>\r\n")
            << open;
    }
}

// The pieces made from the problem's lines.
TEST(AnswerPart, GeneratedPieces) {
    piece_sheet w;
    const line_range header = w.range("pheader"), footer = w.range("pfooter"), part = w.range("conclusion");
    const line_range sub = w.range("conclusion", true);

    // A generated header opens with the part mark; a footer never takes one
    // and, in the explanation, drops the space of its paragraphs.
    output_mondai_request q;
    q.part_kind = "kaito";
    q.mode = PART_LARGE_HEADER;
    q.mark = 1;
    q.lines = &header;
    ASSERT_EQ(w.call(q), 0);
    q.mode = PART_LARGE_FOOTER;
    q.lines = &footer;
    ASSERT_EQ(w.call(q), 0);
    EXPECT_EQ(w.out,
              "<frame type=\"b-an-header\" mondai-id=\"00000001\" space-before=\"0pt\" show=\"1\">\r\n" +
                  kMarkB + "\r\n<p id=\"10-0\">解説の見出し</p>\r\n</frame>\r\n" +
                  "<frame type=\"b-an-footer\" mondai-id=\"00000001\" space-before=\"8.75pt\" show=\"1\">\r\n"
                  "<p id=\"16-0\">解説の結び</p>\r\n</frame>\r\n");

    // The text of the whole problem with a number and no lines: the number
    // alone; without a number nothing at all.
    w.out.clear();
    w.style.spacing_state = 0;
    q = {};
    q.part_kind = "kotae";
    q.mode = PART_LARGE_TEXT;
    q.mark = 1;
    q.number = 1;
    ASSERT_EQ(w.call(q), 0);
    EXPECT_EQ(w.out, "<frame type=\"kotae\" mondai-id=\"00000001\" space-before=\"0pt\" show=\"1\">\r\n" +
                         kMarkA + "\r\n<p indent=\"-1.0em\" margin-left=\"2em\">" + w.mark(1) +
                         "</p>\r\n</frame>\r\n");
    w.out.clear();
    q.number = 0;
    ASSERT_EQ(w.call(q), 0);
    EXPECT_EQ(w.out, "");

    // The first sub-problem with the large problem's part: the whole-problem
    // frame with the number and the part's lines, then the sub-problem's
    // frame with its seq and number; the paragraphs after the first drop
    // their space.
    w.style.spacing_state = 1;
    q = {};
    q.part_kind = "kaito";
    q.mode = PART_ONE_SUB;
    q.sub_number = 1;
    q.part_range = &part;
    q.lines = &sub;
    q.large_number = 1;
    ASSERT_EQ(w.call(q), 0);
    std::string sub_mark;
    make_problem_number_mark("", w.style.shomon_num, sub_mark, 1, w.style.shomon_jfont, w.style.shomon_lfont,
                             10.5f, {});
    sub_mark.replace(sub_mark.find("major"), 5, "minor");
    EXPECT_EQ(
        w.out,
        "<frame type=\"kaito\" mondai-id=\"00000001\" fore-color=\"255,0,0\" space-before=\"35pt\" "
        "show=\"1\">\r\n<p indent=\"-1.0em\" margin-left=\"2em\">" +
            w.mark(1) +
            "</p>\r\n<p id=\"21-0\">答の前書き</p>\r\n</frame>\r\n"
            "<frame type=\"kaito\" mondai-id=\"00000001\" space-before=\"5pt\" show=\"1\" seq=\"1\">\r\n"
            "<p id=\"44-0\" space-before=\"4pt\" indent=\"-1.0em\" indent2=\"-1em\" margin-left=\"2em\">" +
            sub_mark.substr(0, sub_mark.find("<number-e />")) +
            "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" /><tab /><number-e />x = 2</p>\r\n"
            "<p id=\"45-0\">続き</p>\r\n</frame>\r\n");
    EXPECT_EQ(w.style.spacing_state, 2);
}

// The block commands rebuild a problem's frames: colour flag 1, no number,
// the part's lines; the frames carry no explanation colour.
TEST(AnswerPart, BlockCommandFrames) {
    piece_sheet w;
    const line_range question = w.range("problem"), explanation = w.range("process");
    for (const auto& [kind, range] :
         {std::pair<std::string_view, line_range>{"mondai", question}, {"kaito", explanation}}) {
        output_mondai_request q;
        q.part_kind = kind;
        q.mode = PART_LARGE_TEXT;
        q.lines = &range;
        q.colour = 1;
        ASSERT_EQ(w.call(q), 0);
    }
    EXPECT_EQ(w.out,
              "<frame mondai-id=\"00000001\" type=\"mondai\"  space-before=\"0pt\" show=\"1\">\r\n"
              "<p id=\"5-0\">問い</p>\r\n</frame>\r\n"
              "<frame type=\"kaito\" mondai-id=\"00000001\" space-before=\"17.5pt\" show=\"1\">\r\n"
              "<p id=\"13-0\">解説</p>\r\n</frame>\r\n");
}

// A piece that does not fit leaves the document as it was.
TEST(AnswerPart, FullDocument) {
    piece_sheet w;
    w.out.assign(kDocumentCapacity - 40, ' ');
    output_mondai_request q;
    q.part_kind = "kotae";
    q.mode = PART_LARGE_TEXT;
    q.number = 1;
    EXPECT_EQ(w.call(q), 1);
    EXPECT_EQ(w.out.size(), kDocumentCapacity - 40);
}

}  // namespace
