// Print breaks over a built worksheet: where a new print may start, the
// text with a break before a problem in each order, the refusal when the
// answers have nowhere to go, the problem list and header arrays of the new
// print, and a break released.
#include "main/blocks/print_breaks.h"

#include <gtest/gtest.h>

#include "main/blocks/blocks_test_support.h"
#include "main/document/print_headers.h"

namespace {

std::string eight_digit_id(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "%08d", n);
    return id;
}

std::vector<int32_t> starts(const mondai_array& a) {
    std::vector<int32_t> out;
    for (const Mondai& m : a.entries) out.push_back(m.print_header_index);
    return out;
}

struct break_sheet : block_fixture {
    explicit break_sheet(int order,
                         std::vector<block_problem> problems = {{eight_digit_id(1), 0},
                                                                {eight_digit_id(2), 1},
                                                                {eight_digit_id(3), 0}},
                         std::vector<std::u16string> titles = {u"第1回"})
        : block_fixture(order, problems, titles) {
        build();
        view.order = order;
    }
    std::string broken_before(int32_t block) {
        caret_in(block);
        print_break_marks marks;
        if (FindPrintBreakBlocks(ops, block, marks) != 0) return "refused";
        std::string out;
        if (WritePrintBreak(ops, marks, 1, 0, out) != 0) return "-";
        EXPECT_NE(out.find("reset-page = \"false\" reset-daimon = \"true\""), std::string::npos);
        return frames_layout(out);
    }
};

}  // namespace

// Never at a print's first problem (its question, answer or explanation
// part), a print head or an all-answers heading; at any later problem.
TEST(PrintBreaks, WhereANewPrintMayStart) {
    struct row {
        int order;
        int32_t type, mondai, seq;
        int expect;
    };
    const row rows[] = {
        {MONDAITHENKAITO, FRAME_MONDAI, 1, 0, 0},   {MONDAITHENKAITO, FRAME_MONDAI, 2, 0, 1},
        {MONDAITHENKAITO, FRAME_MONDAI, 3, 0, 1},   {MONDAITHENKAITO, FRAME_KOTAE, 1, 0, 0},
        {MONDAITHENKAITO, FRAME_KOTAE, 3, 0, 1},    {MONDAITHENKAITO, FRAME_KAITO, 2, 0, 1},
        {MONDAITHENKAITO, FRAME_PTHEADER, 0, 0, 0}, {MONDAITHENKAITO, FRAME_ZENKAITO, 0, 0, 0},
        {ALTERNATE, FRAME_MONDAI, 1, 0, 0},         {ALTERNATE, FRAME_KOTAE, 1, 0, 0},
        {ALTERNATE, FRAME_KAITO, 3, 0, 1},          {MONDAIONLY, FRAME_MONDAI, 2, 0, 1},
    };
    for (const row& r : rows) {
        break_sheet s(r.order);
        s.caret_in(s.block(r.type, r.mondai, r.seq));
        EXPECT_EQ(CanInsertPrintBreak(s.ops), r.expect) << r.order << " " << r.type << " " << r.mondai;
    }
    // The first problem of a second print opens it.
    break_sheet two(MONDAIONLY, {{eight_digit_id(1), 0}, {eight_digit_id(2), 0}, {eight_digit_id(3), 0, 1}},
                    {u"第1回", u"第2回"});
    two.caret_in(two.block(FRAME_MONDAI, 3));
    EXPECT_EQ(CanInsertPrintBreak(two.ops), 0);
    two.caret_in(two.block(FRAME_MONDAI, 2));
    EXPECT_EQ(CanInsertPrintBreak(two.ops), 1);
}

// A break before problem 3: a new print head in front of its question;
// with the answers after the questions the break opens its answers with
// their own heading (the rebuild from the problem list lays out the rest).
TEST(PrintBreaks, TheTextOfABreakBeforeAProblem) {
    break_sheet first(MONDAIONLY);
    EXPECT_EQ(first.broken_before(first.block(FRAME_MONDAI, 3)), "P m1 m2 m2.1 | P m3");
    break_sheet second(MONDAITHENKAITO);
    // With answers shown the new print's questions get their own head, which
    // the rebuild reads as the new print's title with its break.
    EXPECT_EQ(second.broken_before(second.block(FRAME_MONDAI, 3)), "P m1 m2 m2.1 | z o1 o2 o2.1 P m3 z o3 k1 k2 k2.1 k3");
}

// In the problems-then-answers order, a break in a print whose later
// problems have no answers and whose answer part is empty: M0436 when a
// print follows, nothing written.
TEST(PrintBreaks, NoAnswerPartToSplit) {
    break_sheet s(MONDAITHENKAITO,
                  {{eight_digit_id(91000001), -1}, {eight_digit_id(91000002), -1}, {eight_digit_id(3), 0, 1}},
                  {u"第1回", u"第2回"});
    EXPECT_EQ(s.broken_before(s.block(FRAME_TEXT, 91000002)), "refused") << layout(s.text());
    EXPECT_EQ(s.shown, std::vector<int>{436});
}

// The new print's number from the problem list, the starts moved behind
// it, and the header arrays by what the style shows.
TEST(PrintBreaks, TheProblemListAndHeaders) {
    break_sheet s(
        MONDAITHENKAITO,
        {{eight_digit_id(1), 0}, {eight_digit_id(2), 0}, {eight_digit_id(3), 0}, {eight_digit_id(4), 0, 1}},
        {u"第1回", u"第2回"});
    mondai_array& a = s.w.problems;
    ASSERT_EQ(starts(a), (std::vector<int32_t>{0, -1, -1, 1}));
    EXPECT_EQ(NewPrintNumber(nullptr, a, 3), 1);
    EXPECT_EQ(NewPrintNumber(nullptr, a, 9), -1);
    OpenPrintAtProblem(a, 3, 1);
    EXPECT_EQ(starts(a), (std::vector<int32_t>{0, -1, 1, 2}));

    struct row {
        int32_t show_mondai, show_kotae, order;
        std::size_t titles, headings;
    };
    const row rows[] = {
        {0, 1, MONDAITHENKAITO, 3, 0},  // an empty title
        {1, 1, MONDAITHENKAITO, 2, 0},  // nothing
        {1, 1, ALTERNATE, 3, 2},        // a heading for each print up to the new one
        {1, 0, MONDAIONLY, 3, 2},
    };
    for (const row& r : rows) {
        PrintHeaderSet h;
        h.titles.resize(2);
        varno_style st;
        st.show_mondai = r.show_mondai;
        st.show_kotae = r.show_kotae;
        st.order = r.order;
        AddPrintHeaders(h, st, 1);
        EXPECT_EQ(h.titles.size(), r.titles) << r.show_mondai << r.order;
        EXPECT_EQ(h.answerHeadings.size(), r.headings) << r.show_mondai << r.order;
    }
}

// Releasing print 2 of three whose print 1 holds problems: its head and
// break go, its first problem opens nothing, print 3's start moves down.
TEST(PrintBreaks, ABreakReleased) {
    break_sheet s(MONDAIONLY,
                  {{eight_digit_id(1), 0},
                   {eight_digit_id(2), 0, 1},
                   {eight_digit_id(3), 0},
                   {eight_digit_id(4), 0, 2}},
                  {u"第1回", u"第2回", u"第3回"});
    ASSERT_EQ(frames_layout(s.text()), "P m1 | P m2 m3 | P m4");
    std::string out;
    EXPECT_EQ(RemovePrintBreakText(s.ops, s.block(FRAME_MONDAI, 2), out), -1);
    const int32_t head = s.block(FRAME_PTHEADER, 0, 0, 1);
    ASSERT_EQ(RemovePrintBreakText(s.ops, head, out), 0);
    EXPECT_EQ(frames_layout(out), "P m1 m2 m3 | P m4");
    PrintHeaderSet h;
    h.titles.resize(3);
    ClosePrint(s.w.problems, h, 1);
    EXPECT_EQ(starts(s.w.problems), (std::vector<int32_t>{0, -1, -1, 1}));
    EXPECT_EQ(h.titles.size(), 2u);
    // When the print before holds no problems, the first problem opens it.
    mondai_array a;
    a.entries.resize(2);
    a.entries[0].print_header_index = 1;
    a.entries[1].print_header_index = 2;
    ClosePrint(a, h, 1);
    EXPECT_EQ(starts(a), (std::vector<int32_t>{0, 1}));
}
