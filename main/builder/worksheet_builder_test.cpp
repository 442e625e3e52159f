#include "main/builder/worksheet_builder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <tinyxml2.h>

#include "main/builder/number_marks.h"
#include "main/document/print_headers.h"
#include "main/builder/worksheet_doc_check.h"
#include "main/compose/id_set.h"
#include "main/compose/segments.h"
#include "main/editengine/internal_form.h"
#include "tests/support/builder_writers.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// The builder with the stand-in part writers, which log their calls.
struct logged_sheet : sheet {
    sample_writers::call_log log;
    explicit logged_sheet(int order = MONDAIONLY) : sheet(order) { env.writers = sample_writers::make(&log); }
};

using Blocks = std::vector<std::string>;

TEST(WorksheetBuilder, ThreeQuestionsWithTitleFrameNameBoxAndPageNumbers) {
    for (std::u16string code : {u"1", u"3"}) {
        logged_sheet w;
        w.style.daimon_num = code;
        // With no titles and this mark at 1, first_title_block writes the default title frame, the
        // one that holds the name box looked for below.
        w.doc.m_legacyFileOpened = 1;
        w.add("00000001"), w.add("00000002"), w.add("00000003");
        ASSERT_EQ(w.build(), BUILD_DONE);
        EXPECT_EQ(w.msg, "none");
        EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01", "mondai 02", "mondai 03"}));
        EXPECT_NE(w.out.find("名前"), std::string::npos);
        std::size_t at = 0;
        for (int n = 1; n <= 3; ++n) {
            std::string mark;
            make_problem_number_mark("", code, mark, n, w.style.daimon_jfont, w.style.daimon_lfont, 10.5f,
                                     {});
            // Each search starts where the previous mark was found, so the marks must stand in the
            // order 1, 2, 3.
            at = w.out.find(mark, at);
            EXPECT_NE(at, std::string::npos) << n;
        }
        std::string msg;
        EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << msg;
    }
}

TEST(WorksheetBuilder, ResetDaimonRestartsTheNumbers) {
    for (int reset : {1, 0}) {
        logged_sheet w;
        w.add_title(u"", u"<frame type=\"ptheader\"><p>第1回</p></frame>");
        // The break text is the same in both rounds and only the last argument differs, so that
        // argument alone accounts for 1, 2, 1, 2 against 1, 2, 3, 4. The blank and the line end
        // around the second frame must not disturb the blocks.
        w.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"true\" />",
                    u" <frame type=\"ptheader\"><p>第2回</p></frame>\r\n", reset);
        w.add("00000001").print_header_index = 0;
        w.add("00000002");
        w.add("00000003").print_header_index = 1;
        w.add("00000004");
        ASSERT_EQ(w.build(), BUILD_DONE);
        EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01", "mondai 02", "ptbreak", "ptheader",
                                      "mondai 03", "mondai 04"}));
        EXPECT_EQ(w.numbers(), reset ? (std::vector<int>{1, 2, 1, 2}) : (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST(WorksheetBuilder, EmptyWorksheets) {
    logged_sheet with_questions;
    ASSERT_EQ(with_questions.build(), BUILD_DONE);
    EXPECT_EQ(with_questions.blocks(), (Blocks{"nombre", "ptheader", "mondai hidden"}));
    EXPECT_TRUE(with_questions.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n"));
    EXPECT_TRUE(with_questions.out.ends_with("</frame>\r\n</fctext>\r\n"));

    logged_sheet answers_only;
    // Questions off and no titles: the title block writes the heading itself and notes it, so the
    // step for empty worksheets adds no second one.
    answers_only.style.show_mondai = 0;
    answers_only.style.show_nombre = 0;
    ASSERT_EQ(answers_only.build(), BUILD_DONE);
    EXPECT_EQ(answers_only.blocks(), (Blocks{"zenkaito"}));

    logged_sheet no_order;
    // 5 is none of the four orders. The title block is written before the order is looked at, so
    // it appears while the problem does not.
    no_order.style.order = 5;
    no_order.add("00000001");
    ASSERT_EQ(no_order.build(), BUILD_DONE);
    EXPECT_EQ(no_order.blocks(), (Blocks{"nombre", "ptheader"}));
}

TEST(WorksheetBuilder, TextBlocksAreNumberedAmongThemselves) {
    logged_sheet w;
    // The two ids beginning with 91 have a count of their own, from 1. The last problem, added
    // with 0, gets 2 and not 3, because it does not move the count.
    w.add("00000001"), w.add("91000001"), w.add("00000002"), w.add("91000002"), w.add("00000003", 0);
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.log.calls, (std::vector<std::string>{"Q 00000001 1 -1", "Q 91000001 1 -1", "Q 00000002 2 -1",
                                                     "Q 91000002 2 -1", "Q 00000003 2 -1"}));
}

TEST(WorksheetBuilder, PrintWithoutProblemsBetweenTwoPrints) {
    logged_sheet w;
    w.style.show_nombre = 0;
    w.add_title(u"", u"<frame type=\"ptheader\"><p>A</p></frame>");
    w.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                u"<frame type=\"ptheader\"><p>B</p></frame>");
    w.add_title(u"<ptbreak reset-page=\"true\" reset-daimon=\"false\" />",
                u"<frame type=\"ptheader\"><p>C</p></frame>");
    w.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                u"<frame type=\"ptheader\"><p>D</p></frame>");
    w.add("00000001").print_header_index = 0;
    // This problem jumps from title 0 to title 2, so title 1 must be written on the way. Title 3
    // lies beyond the last problem and falls to trailing_prints.
    w.add("00000002").print_header_index = 2;
    ASSERT_EQ(w.build(), BUILD_DONE);
    // Print B between the two and print D after the last problem keep their
    // break and title with an empty hidden question frame.
    EXPECT_EQ(w.blocks(), (Blocks{"ptheader", "mondai 01", "ptbreak", "ptheader", "mondai hidden", "ptbreak",
                                  "ptheader", "mondai 02", "ptbreak", "ptheader", "mondai hidden"}));
    std::string msg;
    EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << msg;
}

TEST(WorksheetBuilder, QuestionsThenAnswers) {
    for (int toggles : {0, 1}) {
        logged_sheet w(MONDAITHENKAITO);
        // The toggle affects only the heading: at 1 it is visible and follows a page break, at 0
        // it is hidden and has no break. The answer and explanation frames are present both times.
        w.ctx.show_answers = toggles;
        w.add("00000001"), w.add("00000002");
        ASSERT_EQ(w.build(), BUILD_DONE);
        Blocks expected{"nombre", "ptheader", "mondai 01", "mondai 02"};
        if (toggles) expected.push_back("pbreak");
        expected.push_back(toggles ? "zenkaito" : "zenkaito hidden");
        for (const char* b : {"kotae 01", "kotae 02", "kaito 01", "kaito 02"})
            expected.push_back(b);
        EXPECT_EQ(w.blocks(), expected);
        // Questions, short answers and explanations are three passes over the same problems, each
        // numbered from 1.
        EXPECT_EQ(w.numbers(), (std::vector<int>{1, 2, 1, 2, 1, 2}));
    }

    logged_sheet two_prints(MONDAITHENKAITO);
    two_prints.style.show_kaisetsu = 0;
    two_prints.add_title(u"", u"<frame type=\"ptheader\"><p>A</p></frame>");
    two_prints.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                         u"<frame type=\"ptheader\"><p>B</p></frame>");
    two_prints.add("00000001").print_header_index = 0;
    two_prints.add("00000002").print_header_index = 1;
    ASSERT_EQ(two_prints.build(), BUILD_DONE);
    EXPECT_EQ(two_prints.blocks(),
              (Blocks{"nombre", "ptheader", "mondai 01", "zenkaito hidden", "kotae 01", "ptbreak", "ptheader",
                      "mondai 02", "zenkaito hidden", "kotae 02"}));
    // A print's answers come before the next print's break, and the count runs on across it: 1 for
    // the question and answer of the first problem, 2 for those of the second.
    EXPECT_EQ(two_prints.numbers(), (std::vector<int>{1, 1, 2, 2}));
}

TEST(WorksheetBuilder, AnswersOnly) {
    logged_sheet w(KAITOONLY);
    // With questions off and no titles, the title block writes nothing for a worksheet that has
    // problems, so the single heading expected here comes from the answers-only arranger.
    w.style.show_mondai = 0;
    w.add("00000001"), w.add("00000002");
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "zenkaito", "kotae 01", "kotae 02", "kaito 01", "kaito 02"}));
}

TEST(WorksheetBuilder, AlternateAddsTheFirstTitle) {
    logged_sheet w(ALTERNATE);
    w.add("00000001"), w.add("00000002");
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01", "kotae 01", "kaito 01", "mondai 02",
                                  "kotae 02", "kaito 02"}));
    // The build changes its caller's data: it adds a title to the empty set and makes the first
    // problem open it. Building the same sheet again would start with one title.
    ASSERT_EQ(w.headers.titles.size(), 1u);
    EXPECT_EQ(w.problems.entries[0].print_header_index, 0);
    EXPECT_NE(w.headers.titles[0].frameXml.find(u"text-align=\"left\""), std::u16string::npos);
}

TEST(WorksheetBuilder, AlternateBySubProblem) {
    logged_sheet w(ALTERNATE);
    w.style.alternate_shomon = 1;
    Mondai& p = w.add("00000001");
    p.lines = {"<mset>", "</mset>", "<mset>", "<problem>", "<p>小問2</p>", "</problem>", "</mset>"};
    p.subs.resize(3);
    p.sub_count = 3;
    for (int i = 0; i < 3; ++i) {
        // Entries 0, 1 and 2 get the sub-numbers 2, 1 and 0, so the builder has to go by
        // sub_number, not by the place in the array.
        p.subs[static_cast<std::size_t>(i)].sub_number = 2 - i;  // stored in reverse order
        p.subs[static_cast<std::size_t>(i)].shown = 1;
    }
    p.subs[1].first_line = 2, p.subs[1].last_line = 6;
    w.add("00000002");
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.log.calls, (std::vector<std::string>{
                               "Q 00000001 1 2", "A 00000001 1 1", "A 00000001 1 2", "E 00000001 1 1",
                               "E 00000001 1 2", "M 00000001 mondai 2", "A 00000001 1 2", "E 00000001 1 2",
                               "A 00000001 1 2", "E 00000001 1 2", "M 00000001 mondai 4", "A 00000001 1 3",
                               "E 00000001 1 3", "Q 00000002 2 -1", "A 00000002 2 0", "E 00000002 2 0"}));
    // The third sub-problem has no question of its own: a placeholder frame
    // with its seq and the sub-question mark of the visible count.
    EXPECT_NE(w.out.find("original-flg=\"1\" type=\"mondai\" show=\"1\" seq=\"1\""), std::string::npos);
    // An ASSERT, because the next line reads the first title. That title holds a right-aligned
    // paragraph, where alternation by whole problems gives a left-aligned one.
    ASSERT_NE(w.headers.titles.size(), 0u);
    EXPECT_NE(w.headers.titles[0].frameXml.find(u"text-align=\"right\""), std::u16string::npos);
}

TEST(WorksheetBuilder, MainTitleLabelAndEscapes) {
    logged_sheet w;
    w.doc.m_legacyFileOpened = 1;
    // Four characters give four font tags: 数 takes the Japanese font, the two brackets and the A
    // take the Latin one, and the brackets come out as entities.
    w.style.maintitle_text = u"数<A>";
    w.add("00000001");
    ASSERT_EQ(w.build(), BUILD_DONE);
    const std::string j = "<font name=\"ＭＳ ゴシック\" size=\"16pt\" />";
    const std::string l = "<font name=\"Arial\" size=\"16pt\" />";
    EXPECT_NE(w.out.find("<p text-align=\"center\" space-after=\"20pt\">" + j + "数" + l + "&lt;" + l + "A" +
                         l + "&gt;</p>"),
              std::string::npos);

    logged_sheet labelled;
    labelled.add("00000001");
    ASSERT_EQ(labelled.build("問1", "一次関数"), BUILD_DONE);
    EXPECT_EQ(labelled.blocks(), (Blocks{"nombre", "ptheader", "mondai 01"}));
    EXPECT_NE(labelled.out.find("［問1］一次関数"), std::string::npos);
    EXPECT_EQ(labelled.out.find("名前"), std::string::npos);
}

TEST(WorksheetBuilder, DocumentLimitIsAFailureThatKeepsThePreviousDocument) {
    logged_sheet w;
    // Nine problems of a million characters each exceed the document capacity during the build.
    // What is left in out must still be at least one byte below the capacity.
    for (int i = 1; i <= 9; ++i)
        w.add("0000000" + std::to_string(i)).lines = {std::string(1000000, 'x')};
    EXPECT_EQ(w.build(), BUILD_FULL);
    EXPECT_LE(w.out.size(), kDocumentCapacity - 1);

    std::string document = "previous";
    std::string msg;
    EXPECT_EQ(rebuild_worksheet_document(document, w.style, w.problems, w.ids, w.ctx, w.env, msg),
              BUILD_FULL);
    EXPECT_EQ(document, "previous");
    EXPECT_EQ(
        msg, "[M0179] 1プリントに追加可能なデータ数を超過しました。データ数を減らして再度実行してください。");

    // A heading of the first title block that no longer fits is the same
    // failure, not a success.
    logged_sheet heading;
    heading.style.show_mondai = 0;
    heading.add_title(u"", u"<frame type=\"ptheader\"><p>A</p></frame>");
    // The heading alone is as long as the whole capacity, so it cannot fit behind the declaration
    // and root. Questions are off and the problem opens no print, which leads first_title_block to
    // put_heading.
    heading.headers.answerHeadings.push_back({std::u16string(kDocumentCapacity, u'x'), 0});
    heading.add("00000001");
    EXPECT_EQ(heading.build(), BUILD_FULL);
    EXPECT_EQ(heading.msg, "output_zenkaito_midashi");
    EXPECT_EQ(rebuild_worksheet_document(document, heading.style, heading.problems, heading.ids, heading.ctx,
                                         heading.env, msg),
              BUILD_FULL);
    EXPECT_EQ(document, "previous");
}

TEST(WorksheetBuilder, WriterFailuresStopWithTheirTag) {
    logged_sheet w(MONDAITHENKAITO);
    w.add("00000001");
    // The replaced writer fails with a message of its own. The builder reports its own tag,
    // output_single(1), instead, while the result 2 reaches the caller unchanged.
    w.env.writers.answer_block = [](worksheet_build&, const answer_block_request&, answer_pass_state&,
                                    std::string& msg) {
        msg = "Insufficient memory to process(output_mondai)";
        return 2;
    };
    EXPECT_EQ(w.build(), BUILD_NO_MEMORY);
    EXPECT_EQ(w.msg, "output_single(1)");
    std::string document = "previous", msg;
    EXPECT_EQ(rebuild_worksheet_document(document, w.style, w.problems, w.ids, w.ctx, w.env, msg), 2);
    EXPECT_EQ(document, "previous");
    EXPECT_EQ(msg, "[M0008] メモリ不足で実行できません。");

    logged_sheet ok;
    ok.add("00000001");
    EXPECT_EQ(rebuild_worksheet_document(document, ok.style, ok.problems, ok.ids, ok.ctx, ok.env, msg), 0);
    EXPECT_TRUE(document.starts_with("<?xml"));
}

// The whole document as the other readers of the program take it: the
// composer's reader and internal form, TinyXML (block operations) and
// tinyxml2 (package opening, print header harvest).
TEST(WorksheetBuilder, EveryReaderTakesTheDocument) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        logged_sheet w(order);
        w.ctx.show_explanation = 1;
        // Type 2 is the name box made as a table, so the readers also meet nested table markup in
        // the orders that have a name box.
        w.style.namebox_type = 2;
        w.doc.m_legacyFileOpened = 1;
        w.add("00000001"), w.add("91000001"), w.add("00000002", 0);
        ASSERT_EQ(w.build(), BUILD_DONE) << order;
        std::string msg;
        EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << order << ": " << msg;
        std::string internal;
        EXPECT_EQ(fcmini_int_xml(w.out, internal, 9 * w.out.size() + 1, msg), 0) << msg;

        TiXmlDocument tiny;
        tiny.Parse(w.out.c_str(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_FALSE(tiny.Error()) << tiny.ErrorDesc();
        ASSERT_NE(tiny.RootElement(), nullptr);
        EXPECT_STREQ(tiny.RootElement()->Value(), "fctext");

        tinyxml2::XMLDocument tiny2;
        EXPECT_EQ(tiny2.Parse(w.out.c_str(), w.out.size()), tinyxml2::XML_SUCCESS) << tiny2.ErrorStr();
        int frames = 0;
        for (auto* e = tiny2.RootElement()->FirstChildElement("frame"); e; e = e->NextSiblingElement("frame"))
            ++frames;
        PrintHeaderSet collected;
        CollectDocumentFrames(collected, w.out);
        // Only frames directly under the root are counted. The harvest has to find the same
        // number, so a skipped or split frame would show here.
        EXPECT_EQ(static_cast<std::size_t>(frames), collected.frames.size());
    }
}

}  // namespace

// The worksheet handed to the view carries no edit flags: the numbers the
// builder rewrote are composed with the whole worksheet, and a flagged
// frame would be composed again after every later edit and saved flagged.
TEST(WorksheetBuilder, TheBuiltWorksheetCarriesNoEditFlags) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        sheet w(order);
        add_sample_problems(w, false, true);
        set_stored_subs(w.add("90000004"), 3);
        ASSERT_EQ(w.build(), BUILD_DONE) << order;
        EXPECT_EQ(w.out.find("edit-flg"), std::string::npos) << order;
        // Without number marks in the text, the missing flag would prove nothing about the
        // rewriting of numbers.
        EXPECT_NE(w.out.find("<number-s "), std::string::npos) << order;
        std::string msg;
        EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << msg;
    }
}
