#include "main/builder/answer_blocks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <tinyxml2.h>

#include <algorithm>

#include "main/document/print_headers.h"
#include "main/builder/worksheet_doc_check.h"
#include "main/editengine/internal_form.h"
#include "tests/support/worksheet_sheet.h"

namespace {

using Blocks = std::vector<std::string>;

// Problem 1 has two sub-problems, the second without a short answer of its
// own; problem 2 has none; problem 3 is on the worksheet but not printed.
void three_problems(sheet& w) {
    add_sample_problems(w, false, true);
}

struct order_case {
    int order;
    int alternate_shomon;
    Blocks blocks;
};

// The frames of every answer order: questions with their sub-problems, the
// all-answers section with its heading, the short answers with mark A and
// the explanations with mark B in red, placeholders where a sub-problem has
// no short answer, and the parts of a problem that is not printed hidden.
TEST(AnswerBlocks, FramesOfEveryAnswerOrder) {
    const Blocks questions{"mondai 01", "mondai 01/1", "mondai 01/2", "mondai 02", "mondai 03 hidden"};
    const order_case cases[] = {
        {MONDAIONLY,
         0,
         {"nombre", "ptheader", "mondai 01", "mondai 01/1", "mondai 01/2", "mondai 02", "mondai 03 hidden"}},
        {MONDAITHENKAITO,
         0,
         {"nombre", "ptheader", "mondai 01", "mondai 01/1", "mondai 01/2", "mondai 02", "mondai 03 hidden",
          "pbreak", "zenkaito", "kotae 01 A", "kotae 01/1", "kotae 01/2 ph", "kotae 02", "kaito 01 B red",
          "kaito 01/1", "kaito 01/2", "kaito 02 red"}},
        {ALTERNATE,
         0,
         {"nombre", "ptheader", "mondai 01", "mondai 01/1", "mondai 01/2", "kotae 01 A", "kotae 01/1",
          "kotae 01/2 ph", "kaito 01 red", "kaito 01/1", "kaito 01/2", "mondai 02", "kotae 02 A",
          "kaito 02 red", "mondai 03 hidden", "kotae 03 hidden", "kaito 03 red hidden"}},
        {ALTERNATE,
         1,
         {"nombre", "ptheader", "mondai 01", "mondai 01/1", "kotae 01 A", "kotae 01/1", "kaito 01 red",
          "kaito 01/1", "mondai 01/2", "kotae 01/2 ph", "kaito 01/2", "mondai 02", "kotae 02 A",
          "kaito 02 red", "mondai 03 hidden", "kotae 03 hidden", "kaito 03 red hidden"}},
        {KAITOONLY,
         0,
         {"nombre", "ptheader", "zenkaito", "kotae 01 A", "kotae 01/1", "kotae 01/2 ph", "kotae 02",
          "kotae 03 hidden", "kaito 01 B red", "kaito 01/1", "kaito 01/2", "kaito 02 red",
          "kaito 03 red hidden"}},
    };
    for (const order_case& c : cases) {
        sheet w(c.order);
        w.style.alternate_shomon = c.alternate_shomon;
        w.ctx.show_answers = 1;
        three_problems(w);
        ASSERT_EQ(w.build(), BUILD_DONE) << c.order << ": " << w.msg;
        EXPECT_EQ(w.msg, "none");
        EXPECT_EQ(w.blocks(), c.blocks) << "order " << c.order << " by sub-problem " << c.alternate_shomon;
        std::string msg;
        EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << c.order << ": " << msg;
    }
}

// The numbers: problem 1 and 2 in the daimon style, the sub-problems in the
// shomon style, and a placeholder with its sub-problem's number.
TEST(AnswerBlocks, NumbersOfQuestionsAndAnswers) {
    sheet w(MONDAITHENKAITO);
    three_problems(w);
    ASSERT_EQ(w.build(), BUILD_DONE);
    // Questions 1 (1) (2) 2 -; short answers 1 (1) (2) 2; explanations the
    // same; the hidden problem 3 shows the number of the last counted one.
    EXPECT_EQ(w.numbers(), (std::vector<int>{1, 1, 2, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_NE(
        w.out.find("<frame type=\"kotae\" mondai-id=\"00000001\" seq=\"2\" original-flg=\"1\" show=\"1\" "
                   "space-before=\"17.50pt\"><p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\">"),
        std::string::npos);
}

// Every reader of the program takes the document of every order: the
// composer's reader and internal form, TinyXML (block operations) and
// tinyxml2 (package opening, print header harvest).
TEST(AnswerBlocks, EveryReaderTakesTheDocument) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        for (int by_sub : {0, 1}) {
            sheet w(order);
            w.style.alternate_shomon = by_sub;
            w.ctx.show_explanation = 1;
            w.doc.m_legacyFileOpened = 1;
            three_problems(w);
            w.add("91000001").text_block_text =
                "<frame type=\"mondai\" mondai-id=\"91000001\" show=\"1\" "
                "space-before=\"0pt\"><p>連絡</p></frame>";
            ASSERT_EQ(w.build(), BUILD_DONE) << order;
            std::string msg, internal;
            EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << order << ": " << msg;
            EXPECT_EQ(fcmini_int_xml(w.out, internal, 9 * w.out.size() + 1, msg), 0) << msg;

            TiXmlDocument tiny;
            tiny.Parse(w.out.c_str(), nullptr, TIXML_ENCODING_UTF8);
            EXPECT_FALSE(tiny.Error()) << tiny.ErrorDesc();

            tinyxml2::XMLDocument tiny2;
            ASSERT_EQ(tiny2.Parse(w.out.c_str(), w.out.size()), tinyxml2::XML_SUCCESS) << tiny2.ErrorStr();
            int frames = 0;
            for (auto* e = tiny2.RootElement()->FirstChildElement("frame"); e;
                 e = e->NextSiblingElement("frame"))
                ++frames;
            PrintHeaderSet collected;
            CollectDocumentFrames(collected, w.out);
            EXPECT_EQ(static_cast<std::size_t>(frames), collected.frames.size());
        }
    }
}

// The part mark goes to one call of a pass, the first made for a printed
// problem: with the first problem hidden, to the second one's frame. A
// problem without a number (not counted) has its answers in plain frames,
// without the explanation colour.
TEST(AnswerBlocks, PartMarkGoesToTheFirstPrintedProblem) {
    sheet w(KAITOONLY);
    part_set whole;
    whole.problem = {para("問い")};
    whole.conclusion = {para("答")};
    whole.process = {para("解説")};
    set_problem_text(w.add("00000001", 0), whole);
    set_problem_text(w.add("00000002"), whole);
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "zenkaito", "kotae 01 hidden", "kotae 02 A",
                                  "kaito 01 hidden", "kaito 02 B red"}));

    // Without explanations there is no mark to tell the passes apart.
    sheet answers(KAITOONLY);
    answers.style.show_kaisetsu = 0;
    set_problem_text(answers.add("00000001"), whole);
    ASSERT_EQ(answers.build(), BUILD_DONE);
    EXPECT_EQ(answers.blocks(), (Blocks{"nombre", "ptheader", "zenkaito", "kotae 01"}));
}

// A sub-problem that is not printed keeps its placeholder hidden, and the
// problem's own header and footer elements frame its answers.
TEST(AnswerBlocks, HeadersFootersAndHiddenPlaceholders) {
    sheet w(MONDAITHENKAITO);
    w.style.show_kaisetsu = 0;
    w.ctx.show_answers = 1;
    part_set large;
    large.problem = {para("問い")};
    large.cheader = {para("答の見出し")};
    large.cfooter = {para("答の結び")};
    part_set first, second;
    first.problem = {para("(1) の問い")};
    first.conclusion = {para("(1) の答")};
    second.problem = {para("(2) の問い")};
    Mondai& p = w.add("00000001");
    set_problem_text(p, large, {first, second});
    p.subs[1].shown = 0;
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01", "mondai 01/1", "mondai 01/2 hidden",
                                  "pbreak", "zenkaito", "b-ko-header 01", "kotae 01", "kotae 01/1",
                                  "kotae 01/2 ph hidden", "b-ko-footer 01"}));
}

// A problem taken off the worksheet without any text of its own writes no
// answers, and its own short-answer flag is cleared.
TEST(AnswerBlocks, SkippedProblemClearsItsOwnFlag) {
    sheet w(MONDAITHENKAITO);
    part_set whole;
    whole.problem = {para("問い")};
    whole.conclusion = {para("答")};
    Mondai& p = w.add("00000001", 0);
    set_problem_text(p, whole);
    p.own_conclusion = 1;
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.problems.entries[0].own_conclusion, 0);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01 hidden", "zenkaito hidden"}));
}

// A problem given by sub-problem (90…) holds its sub-problems' questions,
// short answers and explanations as stored frames: each is written once,
// in sequence, with its number.
TEST(AnswerBlocks, ProblemGivenBySubProblem) {
    sheet w(MONDAITHENKAITO);
    set_stored_subs(w.add("90000001"), 2);
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01/1", "mondai 01/2", "zenkaito hidden",
                                  "kotae 01/1 A", "kotae 01/2", "kaito 01/1 B", "kaito 01/2"}));
    EXPECT_EQ(w.out.find("(9)"), std::string::npos);
    EXPECT_EQ(w.numbers(), (std::vector<int>{1, 2, 1, 2, 1, 2}));
    std::string msg;
    EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << msg;
}

// The teacher's own short answer and explanation come back from the
// document after every edit: built again, they come out as they went in,
// with one part mark and one number each.
TEST(AnswerBlocks, OwnTextsComeBackUnchanged) {
    sheet w(MONDAITHENKAITO);
    Mondai& p = w.add("80000001");
    set_problem_text(p, {});
    p.own_conclusion = p.own_process = 1;
    p.c_body_text =
        "<frame type=\"kotae\" mondai-id=\"80000001\" mode=\"new\" show=\"1\" "
        "space-before=\"0pt\"><p>答え</p></frame>";
    p.p_body_text =
        "<frame type=\"kaito\" mondai-id=\"80000001\" mode=\"new\" show=\"1\" space-before=\"0pt\">"
        "<p>解説</p></frame>";
    ASSERT_EQ(w.build(), BUILD_DONE);
    const std::string first = w.out;
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "zenkaito hidden", "kotae 01 A", "kaito 01 B"}));
    // The frames as the next build finds them.
    auto frame_of = [&](std::string_view type) {
        const std::size_t at = first.find("<frame type=\"" + std::string(type) + "\"");
        return first.substr(at, first.find("</frame>", at) + 8 - at);
    };
    w.problems.entries[0].c_body_text = frame_of("kotae");
    w.problems.entries[0].p_body_text = frame_of("kaito");
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.out, first);
}

// A problem given by sub-problem without sub-problems has its header once.
TEST(AnswerBlocks, HeaderOfAProblemGivenBySubProblemOnce) {
    sheet w(MONDAITHENKAITO);
    w.style.show_kaisetsu = 0;
    part_set whole;
    whole.cheader = {para("答の見出し")};
    whole.conclusion = {para("答")};
    set_problem_text(w.add("90000001"), whole);
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "zenkaito hidden", "b-ko-header 01", "kotae 01"}));
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The frames of the document whose start tag holds the text, each whole.
std::string frames_with(const std::string& out, const std::string& in_start_tag) {
    std::string found;
    for (std::size_t at = out.find("<frame "); at != std::string::npos; at = out.find("<frame ", at + 1)) {
        const std::size_t end = out.find("</frame>", at) + 8;
        if (out.substr(at, out.find('>', at) - at).find(in_start_tag) != std::string::npos)
            found += out.substr(at, end - at) + "\n";
    }
    return found;
}

// By sub-problem the short-answer and explanation pieces of a sub-problem
// come in turn; the whole problem written in the short-answer pass (the
// teacher's own short answer) leaves the explanation pass its own frame
// with the number and the problem's explanation preface.
TEST(AnswerBlocks, BySubProblemEachPassHasItsWholeProblemFrame) {
    std::string explanations[2];
    for (int own : {0, 1}) {
        sheet w(ALTERNATE);
        w.style.alternate_shomon = 1;
        add_sample_problems(w, true, false);
        Mondai& p = w.problems.entries[0];
        p.own_conclusion = own;
        if (own)
            p.c_body_text =
                "<frame type=\"kotae\" mondai-id=\"00000001\" show=\"1\" "
                "space-before=\"0pt\"><p>先生の答</p></frame>";
        ASSERT_EQ(w.build(), BUILD_DONE);
        EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01", "mondai 01/1", "kotae 01 A",
                                      "kotae 01/1", "kaito 01 red", "kaito 01/1", "mondai 01/2", "kotae 01/2",
                                      "kaito 01/2", "mondai 02", "kotae 02 A", "kaito 02 red"}))
            << own;
        explanations[own] = frames_with(w.out, "type=\"kaito\"");
    }
    EXPECT_NE(explanations[1].find("解説の前書き"), std::string::npos);
    EXPECT_EQ(explanations[1], explanations[0]);
}

// By sub-problem the builder writes the question footer; a problem without
// sub-problems has it where its question ends, as in the other orders: made
// from its footer element, or the stored one of the teacher's own question.
TEST(AnswerBlocks, QuestionFooterOfAProblemWithoutSubProblems) {
    for (int stored : {0, 1}) {
        std::string footers[2];
        for (int by_sub : {0, 1}) {
            sheet w(ALTERNATE);
            w.style.alternate_shomon = by_sub;
            part_set whole;
            whole.problem = {para("問い")};
            whole.conclusion = {para("答")};
            whole.process = {para("解説")};
            if (!stored) whole.qfooter = {para("問いの結び")};
            Mondai& p = w.add("00000001");
            set_problem_text(p, whole);
            if (stored) {
                p.own_question = 1;
                p.q_footer_text =
                    "<frame type=\"b-qu-footer\" mondai-id=\"00000001\" show=\"1\" "
                    "space-before=\"0pt\"><p>先生の結び</p></frame>";
            }
            ASSERT_EQ(w.build(), BUILD_DONE);
            EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01", "b-qu-footer 01", "kotae 01 A",
                                          "kaito 01 red"}))
                << stored << by_sub;
            footers[by_sub] = frames_with(w.out, "b-qu-footer");
        }
        EXPECT_NE(footers[1].find(stored ? "先生の結び" : "問いの結び"), std::string::npos);
        EXPECT_EQ(footers[1], footers[0]);
    }
}

// A short-answer header and footer that the teacher edited are kept with a
// problem that is not the teacher's own, in every order, with and without
// sub-problems, in the place and with the part mark of the ones made from
// the problem's elements, which do not come back beside them.
TEST(AnswerBlocks, StoredHeaderAndFooterOfEveryOrder) {
    const std::string header =
        "<frame type=\"b-ko-header\" mondai-id=\"00000001\" show=\"1\" space-before=\"0pt\">"
        "<p>先生の見出し</p></frame>";
    const std::string footer =
        "<frame type=\"b-ko-footer\" mondai-id=\"00000001\" show=\"1\" space-before=\"0pt\">"
        "<p>先生の結び</p></frame>";
    auto build = [](sheet& w, bool with_subs, bool stored, const std::string& h, const std::string& f) {
        part_set large;
        large.problem = {para("問い")};
        large.cheader = {para("答の見出し")};
        large.conclusion = {para("答")};
        large.cfooter = {para("答の結び")};
        part_set sub;
        sub.problem = {para("小問")};
        sub.conclusion = {para("小問の答")};
        Mondai& p = w.add("00000001");
        set_problem_text(p, large, with_subs ? std::vector<part_set>{sub, sub} : std::vector<part_set>{});
        if (stored) p.c_header_text = h, p.c_footer_text = f;
        return w.build();
    };
    for (int order : {MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        for (int by_sub : {0, 1}) {
            if (by_sub && order != ALTERNATE) continue;
            for (int with_subs : {0, 1}) {
                for (int explanations : {0, 1}) {
                    const std::string where = std::to_string(order) + " " + std::to_string(by_sub) + " " +
                                              std::to_string(with_subs) + " " + std::to_string(explanations);
                    sheet made(order), w(order);
                    for (sheet* s : {&made, &w}) {
                        s->style.alternate_shomon = by_sub;
                        s->style.show_kaisetsu = explanations;
                    }
                    ASSERT_EQ(build(made, with_subs, false, header, footer), BUILD_DONE);
                    ASSERT_EQ(build(w, with_subs, true, header, footer), BUILD_DONE);
                    EXPECT_EQ(w.blocks(), made.blocks()) << where;
                    const std::string headers = frames_with(w.out, "b-ko-header");
                    const std::string footers = frames_with(w.out, "b-ko-footer");
                    EXPECT_NE(headers.find("<p>先生の見出し</p></frame>\n"), std::string::npos) << where;
                    EXPECT_EQ(headers.find("答の見出し"), std::string::npos) << where;
                    EXPECT_EQ(std::count(headers.begin(), headers.end(), '\n'), 1) << where;
                    EXPECT_NE(footers.find("<p>先生の結び</p></frame>\n"), std::string::npos) << where;
                    EXPECT_EQ(footers.find("答の結び"), std::string::npos) << where;
                    EXPECT_EQ(std::count(footers.begin(), footers.end(), '\n'), 1) << where;
                }
            }
        }
    }
}

// A problem given by sub-problem whose sub-problems are the teacher's own:
// each stored question, short answer and explanation once, numbered as its
// question, without placeholders, in every order.
TEST(AnswerBlocks, StoredSubProblemTextsOnceInEveryOrder) {
    const struct {
        int order, by_sub;
        Blocks blocks;
        std::vector<int> numbers;
    } cases[] = {
        {MONDAITHENKAITO,
         0,
         {"nombre", "ptheader", "mondai 01", "mondai 02/1", "mondai 02/2", "mondai 02/3", "zenkaito hidden",
          "kotae 01 A", "kotae 02/1", "kotae 02/2", "kotae 02/3", "kaito 02/1 B", "kaito 02/2", "kaito 02/3"},
         {1, 1, 2, 3, 1, 1, 2, 3, 1, 2, 3}},
        {ALTERNATE,
         0,
         {"nombre", "ptheader", "mondai 01", "kotae 01 A", "mondai 02/1", "mondai 02/2", "mondai 02/3",
          "kotae 02/1 A", "kotae 02/2", "kotae 02/3", "kaito 02/1", "kaito 02/2", "kaito 02/3"},
         {1, 1, 1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {ALTERNATE,
         1,
         {"nombre", "ptheader", "mondai 01", "kotae 01 A", "mondai 02/1", "kotae 02/1 A", "kaito 02/1",
          "mondai 02/2", "kotae 02/2", "kaito 02/2", "mondai 02/3", "kotae 02/3", "kaito 02/3"},
         {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {KAITOONLY,
         0,
         {"nombre", "ptheader", "zenkaito", "kotae 01 A", "kotae 02/1", "kotae 02/2", "kotae 02/3",
          "kaito 02/1 B", "kaito 02/2", "kaito 02/3"},
         {1, 1, 2, 3, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        sheet w(c.order);
        w.style.alternate_shomon = c.by_sub;
        part_set whole;
        whole.problem = {para("問い")};
        whole.conclusion = {para("答")};
        set_problem_text(w.add("00000001"), whole);
        set_stored_subs(w.add("90000002"), 3);
        ASSERT_EQ(w.build(), BUILD_DONE);
        EXPECT_EQ(w.blocks(), c.blocks) << c.order << " " << c.by_sub;
        EXPECT_EQ(w.numbers(), c.numbers) << c.order << " " << c.by_sub;
        for (const char* text : {"問", "答", "解説"}) {
            for (int n = 1; n <= 3; ++n) {
                const std::string stored = std::string(text) + std::to_string(n) + "</p></frame>";
                const bool shown = c.order != KAITOONLY || std::string(text) != "問";
                EXPECT_EQ(occurrences(w.out, stored), shown ? 1 : 0) << c.order << " " << stored;
            }
        }
    }
}

}  // namespace
