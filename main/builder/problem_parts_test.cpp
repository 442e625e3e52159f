/*
 * Checks the shared problem questions on small records filled in by hand, with no worksheet built.
 * Several tests change one field at a time on the same records, so their expectations depend on
 * the order of the steps.
 */
#include "main/builder/problem_parts.h"

#include <gtest/gtest.h>

#include <limits>

#include "main/builder/builder_env.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace {

TEST(ProblemParts, DisplayedNumber) {
    worksheet_doc_fields doc;
    doc.start_number = 5;
    pending_start_number pending;
    EXPECT_EQ(get_mondai_number(doc, pending, 3, 0), 7);
    // One is pending and the start number is 100, so the third problem shows 102 until the flag of
    // 1 turns back to the document's 5.
    pending = {1, 100};
    EXPECT_EQ(get_mondai_number(doc, pending, 3, 0), 102);
    EXPECT_EQ(get_mondai_number(doc, pending, 3, 1), 7);
}

TEST(ProblemParts, ColumnWidthOfATwoColumnPrint) {
    varno_style s;
    s.paper_size = u"A4";
    s.orientation = 1;
    s.margin_left = s.margin_right = 20;
    s.margin_top = s.margin_bottom = 15;
    s.size = 10.5f;
    s.dansu = 2;
    s.dankan = 2;
    worksheet_doc_fields doc;
    EXPECT_EQ(get_column_width_pt(doc, s), 230);
    // The stored width is in 1/100 pt and the returned one drops the fraction, so 23050 gives 230.
    EXPECT_EQ(doc.column_width, 23050);
    // Zero columns must give the one-column width: 2 x 230.5 plus the gap of 21 is 482.
    s.dansu = 0;
    EXPECT_EQ(get_column_width_pt(doc, s), 482);
}

// A style file may hold any number: the width is still a width, never an
// overflow.
TEST(ProblemParts, ColumnWidthOfStylesOutsideThePaper) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        float margin_left, dankan;
        int dansu;
        bool positive;
    } cases[] = {
        {1e30f, 2, 1, false},  {-1e30f, 2, 1, true},  {-1e30f, 2, 2, true},
        {20, 1e30f, 2, false}, {20, -1e30f, 2, true}, {nan, nan, 2, true},
    };
    for (const auto& c : cases) {
        varno_style s;
        s.paper_size = u"A4";
        s.orientation = 1;
        s.margin_left = s.margin_right = c.margin_left;
        s.size = 10.5f;
        s.dansu = c.dansu;
        s.dankan = c.dankan;
        worksheet_doc_fields doc;
        const int pt = get_column_width_pt(doc, s);
        // Whatever the style holds, the result must still agree with the stored width; the sign
        // then tells whether room for text is left.
        EXPECT_EQ(pt, doc.column_width / 100);
        EXPECT_EQ(pt > 0, c.positive) << c.margin_left << " " << c.dankan << " " << pt;
    }
}

Mondai problem(const char* id, int shown, int position, int header) {
    Mondai p;
    p.id = id;
    p.shown = shown;
    p.print_position = position;
    p.print_header_index = header;
    return p;
}

TEST(ProblemParts, PrintedExplanationsAndAnswers) {
    mondai_array problems;
    problems.entries = {problem("00000001", 1, 0, 0), problem("00000002", 1, 1, -1),
                        problem("00000003", 1, 2, 1)};
    problems.count = 3;
    // The only explanation is in the third problem, which opens print 1. Print 0 must stop before
    // it, while print -1 looks through the whole list.
    problems.entries[2].lines = {"<mset>", "<process>", "<p>解</p>", "</process>", "</mset>"};
    problems.entries[2].first_line = 0, problems.entries[2].last_line = 4;
    PrintHeaderSet headers;
    headers.titles.resize(2);
    const std::vector<int> all = {0, 1, 2};
    EXPECT_EQ(has_printed_process(headers, all, problems, 3, 0), 0);
    EXPECT_EQ(has_printed_process(headers, all, problems, 3, 1), 1);
    EXPECT_EQ(has_printed_process(headers, all, problems, 3, -1), 1);
    // The second problem has header index -1 and so belongs to print 0, where its stored answer
    // counts until it is marked deleted.
    problems.entries[1].c_body_text = "<frame type=\"kotae\"><p>a</p></frame>";
    EXPECT_EQ(has_printed_conclusion(headers, all, problems, 3, 0), 1);
    problems.entries[1].c_body_text = "<frame type=\"kotae\" delete-flg=\"1\"><p>a</p></frame>";
    EXPECT_EQ(has_printed_conclusion(headers, all, problems, 3, 0), 0);
    problems.entries[0].answer_flag_a = 1;
    EXPECT_EQ(has_printed_conclusion(headers, all, problems, 3, 0), 1);
    // The flag is still 1 but counts only for a shown problem, and no kept text is left to print.
    problems.entries[0].shown = 0;  // a deleted problem
    EXPECT_EQ(has_printed_conclusion(headers, all, problems, 3, 0), 0);
}

TEST(ProblemParts, HiddenOwnBefore) {
    Mondai p;
    // A number below 1 is answered before the sub-problems are looked at, so an empty problem
    // gives 1 for 0 but 0 for 2.
    EXPECT_EQ(hidden_own_before(0, p, 1), 1);
    EXPECT_EQ(hidden_own_before(2, p, 1), 0);
    p.subs.resize(3);
    p.sub_count = 3;
    for (int i = 0; i < 3; ++i)
        p.subs[static_cast<std::size_t>(i)].sub_number = i, p.subs[static_cast<std::size_t>(i)].order = i + 1;
    // The own sub-problem has order 1 and is hidden, so walking back from 2 reaches it. Once the
    // one with order 2 is shown, the walk ends there with 0.
    p.subs[0].sub_own = 1;
    EXPECT_EQ(hidden_own_before(2, p, 1), 1);
    EXPECT_EQ(hidden_own_before(2, p, 3), 0);
    p.subs[1].shown = 1;
    EXPECT_EQ(hidden_own_before(2, p, 1), 0);
}

}  // namespace
