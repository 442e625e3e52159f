#include "main/builder/question_part.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "main/builder/number_marks.h"
#include "main/builder/worksheet_doc_check.h"
#include "tests/support/worksheet_sheet.h"

namespace {

using Blocks = std::vector<std::string>;

// The text of markup without its tags.
std::string plain(std::string_view markup) {
    std::string out;
    bool in_tag = false;
    for (char c : markup) {
        if (c == '<')
            in_tag = true;
        else if (c == '>')
            in_tag = false;
        else if (!in_tag)
            out += c;
    }
    return out;
}

struct source_case {
    std::string kind;
    int page, mno;
    std::string pref_or_univ, viewpoint;
    std::string expected;
};

// The items of a source line by the problem's source kind.
TEST(QuestionPart, SourceLineItemsByKind) {
    const source_case cases[] = {
        {"01", 12, 0, "", "", "（12ページ）"},
        {"02", 12, 0, "", "", ""},
        {"04", 12, 3, "東京大学", "", "（3：東京大学）"},
        {"02", 0, 3, "北海道", "関数", "（北海道）"},
        {"01", 5, 7, "", "関数", "（5ページ：7：関数）"},
    };
    for (const source_case& c : cases) {
        sheet w;
        w.style.src_page = w.style.src_mno = w.style.src_univ = w.style.src_pref = w.style.src_point = 1;
        Mondai& p = w.add("00000001");
        p.source_kind = c.kind;
        p.source_page = c.page;
        p.source_mno = c.mno;
        p.class_number = "-1";
        p.pref_or_univ = c.pref_or_univ;
        p.viewpoint_text = c.viewpoint;
        worksheet_build b{w.out, w.style, w.problems, w.ids, w.env};
        const std::string line = make_source_line(b, p);
        EXPECT_EQ(plain(line), c.expected) << c.kind;
        if (!c.expected.empty()) {
            EXPECT_TRUE(line.starts_with("<source-s />")) << line;
        }
        EXPECT_EQ(p.cached_page, c.page);
    }
}

// The book title, class text and names come from the problem databases and
// the teacher's own problems: they go into the document as text, not markup.
TEST(QuestionPart, SourceTextsAreEscaped) {
    sheet w;
    w.style.src_book = w.style.src_class = w.style.src_univ = 1;
    part_set large;
    large.problem = {para("問い")};
    Mondai& p = w.add("00000001");
    set_problem_text(p, large);
    p.source_kind = "04";
    p.book_title = "<frame type=\"text\">&x\"</frame>";
    p.pref_or_univ = "A&B<p>";
    ASSERT_EQ(w.build(), BUILD_DONE);

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(w.out.c_str(), w.out.size()), tinyxml2::XML_SUCCESS) << doc.ErrorStr();
    std::string msg;
    EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << msg;
    EXPECT_EQ(w.blocks(), (Blocks{"nombre", "ptheader", "mondai 01"}));
    EXPECT_NE(w.out.find("&lt;frame type=\"text\"&gt;&amp;x\"&lt;/frame&gt;"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("A&amp;B&lt;p&gt;"), std::string::npos);
    // The question text goes on in a paragraph of its own behind the source.
    EXPECT_NE(w.out.find("<source-e /></p><p margin-left=\"1em\" src=\"1\">問い</p>"), std::string::npos);
    EXPECT_EQ(p.source_written, 1);

    // With the sources turned into text nothing is generated.
    sheet as_text;
    as_text.style.src_book = 1;
    as_text.view.runs.sources_as_text = 1;
    Mondai& q = as_text.add("00000001");
    q.book_title = "教科書";
    worksheet_build b{as_text.out, as_text.style, as_text.problems, as_text.ids, as_text.env};
    EXPECT_EQ(make_source_line(b, q), "");
}

// The teacher's own problem (id 8…): its stored question with the current
// number put in and the new-frame marker gone; a text block (91…) as stored,
// numbered among the text blocks; a problem given by sub-problem (90…) with
// its stored sub-problem questions numbered and in sequence.
TEST(QuestionPart, StoredTextsOfOwnProblemsTextBlocksAndSubProblems) {
    sheet w;
    Mondai& own = w.add("80000001");
    own.own_question = 1;
    own.q_body_text =
        "<frame mondai-id=\"80000001\" type=\"mondai\" mode=\"new\" show=\"0\" space-before=\"9pt\">\r\n"
        "<p>自作の問題</p>\r\n</frame>";
    Mondai& block = w.add("91000001");
    block.text_block_text =
        "<frame type=\"text\" mondai-id=\"91000001\" show=\"0\" space-before=\"9pt\"><p>連絡</p></frame>";
    set_stored_subs(w.add("90000001"), 2);
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(),
              (Blocks{"nombre", "ptheader", "mondai 01", "text 01", "mondai 01/1", "mondai 01/2"}));
    EXPECT_EQ(w.out.find("mode=\"new\""), std::string::npos);

    std::string mark;
    make_problem_number_mark("", w.style.daimon_num, mark, 1, w.style.daimon_jfont, w.style.daimon_lfont,
                             10.5f, {});
    EXPECT_NE(w.out.find("<p>" + mark + "自作の問題</p>"), std::string::npos) << w.out;
    // The text block is shown now; the number of problem 90… is 2.
    EXPECT_NE(w.out.find("<frame type=\"text\" mondai-id=\"91000001\" show=\"1\""), std::string::npos);
    EXPECT_EQ(w.numbers(), (std::vector<int>{1, 1, 2}));
    EXPECT_NE(w.out.find("<frame mondai-id=\"90000001\" seq=\"2\""), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("<number-e />問2"), std::string::npos);
    EXPECT_EQ(w.out.find("(9)"), std::string::npos);
}

// Generated questions: an own problem keeps the look of its paragraphs, the
// first paragraph of a book problem gets the hanging indent of the number;
// the asterisk of a paragraph goes into the mark; a sub-problem without a
// question keeps its place with a placeholder, hidden when the sub-problem
// is not printed; a problem that is not printed
// writes every frame hidden, its headers and footers too.
TEST(QuestionPart, GeneratedFrames) {
    sheet w;
    part_set large;
    large.qheader = {para("見出し")};
    large.problem = {"<para text-indent=\"1em\" asterisk=\"true\">問い</para>", para("続き")};
    large.qfooter = {para("結び")};
    part_set first, second;
    first.problem = {"<para text-indent=\"3em\" margin-left=\"4em\">小問1</para>"};
    second.qheader = {para("小問2の見出し")};
    Mondai& book = w.add("00000001");
    set_problem_text(book, large, {first, second, part_set{}});
    book.subs[2].shown = 0;
    set_problem_text(w.add("80000001"), large, {first});
    set_problem_text(w.add("00000002", 0), large);
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.blocks(),
              (Blocks{"nombre", "ptheader", "b-qu-header 01", "mondai 01", "mondai 01/1", "s-qu-header 01/2",
                      "mondai 01/2 ph", "mondai 01/3 ph hidden", "b-qu-footer 01", "b-qu-header 01",
                      "mondai 01", "mondai 01/1", "b-qu-footer 01", "b-qu-header 02 hidden",
                      "mondai 02 hidden", "b-qu-footer 02 hidden"}));
    // Book problem: the fixed first paragraph, the asterisked mark.
    EXPECT_NE(w.out.find("<p id=\"6-0\" indent=\"-1.0em\" indent2=\"-1em\" margin-left=\"2em\"><number-s "
                         "type=\"major\" aster=\"true\" />"),
              std::string::npos)
        << w.out;
    EXPECT_NE(w.out.find("<p id=\"31-0\" indent=\"-1.0em\" indent2=\"-1em\" margin-left=\"2em\"><number-s "
                         "type=\"minor\""),
              std::string::npos);
    // Own problem: its paragraphs as they are.
    EXPECT_NE(w.out.find("<p id=\"800000006-0\" indent=\"1em\"><number-s"), std::string::npos);
    EXPECT_NE(w.out.find("<p id=\"800000031-0\" indent=\"3em\" margin-left=\"4em\"><number-s"),
              std::string::npos);
    std::string msg;
    EXPECT_EQ(check_worksheet_blocks(w.out, msg), 0) << msg;
}

// With the numbers turned into text, a sub-problem shows a hyphen.
TEST(QuestionPart, NumbersAsTextGiveHyphens) {
    sheet w;
    w.view.runs.numbers_as_text = 1;
    part_set large, first;
    large.problem = {para("問い")};
    first.problem = {para("小問")};
    Mondai& p = w.add("00000001");
    set_problem_text(p, large, {first});
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.out.find("<number-s"), std::string::npos);
    EXPECT_NE(w.out.find("（<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />-"),
              std::string::npos)
        << w.out;
    EXPECT_EQ(w.problems.entries[0].number_blank, 1);
}

// The displayed number of a large problem: a start number pending in the
// print settings counts, unless the problem's print restarts its numbers.
TEST(QuestionPart, DisplayNumberByPrint) {
    sheet w;
    w.pending = {1, 5};
    w.add_title(u"", u"<frame type=\"ptheader\"><p>A</p></frame>");
    w.add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"true\" />",
                u"<frame type=\"ptheader\"><p>B</p></frame>", 1);
    part_set large;
    large.problem = {para("問い")};
    for (int print = 0; print < 2; ++print) {
        Mondai& p = w.add("0000000" + std::to_string(print + 1));
        set_problem_text(p, large);
        p.print_header_index = print;
    }
    ASSERT_EQ(w.build(), BUILD_DONE);
    EXPECT_EQ(w.numbers(), (std::vector<int>{5, 1}));
}

// A question block that does not fit leaves the document as it was.
TEST(QuestionPart, FullDocument) {
    sheet w;
    part_set large;
    large.problem = {para(std::string(1000, 'x'))};
    Mondai& p = w.add("00000001");
    set_problem_text(p, large);
    std::string msg;
    w.out.assign(kDocumentCapacity - 600, ' ');
    worksheet_build b{w.out, w.style, w.problems, w.ids, w.env};
    EXPECT_EQ(output_question_part(b, 0, 1, -1, msg), 1);
    EXPECT_EQ(w.out.size(), kDocumentCapacity - 600);
}

}  // namespace
