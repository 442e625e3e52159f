#include "main/commands/answer_field.h"

#include <gtest/gtest.h>

#include "main/commands/commands_test_support.h"
#include "main/compose/frame_types.h"

namespace {

// The caret at the start of the second paragraph of the first question.
void caret_in_question(command_sheet& s) {
    int frame_chars = 0;
    for (int i = 0; i < s.ctx().seg_count; ++i) {
        const fseg& f = s.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.frame_type != FRAME_MONDAI) continue;
        for (int k = i + 1; k < s.ctx().seg_count; ++k)
            if (s.seg(k).kind == FSEG_CHAR && s.seg(k).owner_frame == f.owner_frame && ++frame_chars == 3) {
                s.caret(k, 1);
                return;
            }
    }
    ADD_FAILURE() << "no question frame";
}

// The entries of each row of the first answer table of the text, and the
// number boxes (centred paragraphs) that carry a mark.
struct table_shape {
    std::vector<int> entries;
    int marked_boxes = 0, empty_boxes = 0;
};
table_shape shape_of(const std::string& text) {
    table_shape t;
    const std::size_t start = text.find("<table");
    const std::size_t end = text.find("</table>", start);
    if (start == std::string::npos || end == std::string::npos) return t;
    const std::string table = text.substr(start, end - start);
    for (std::size_t r = table.find("<row"); r != std::string::npos; r = table.find("<row", r + 1)) {
        const std::size_t close = table.find("</row>", r);
        int n = 0;
        for (std::size_t e = table.find("<entry", r); e != std::string::npos && e < close; e = table.find("<entry", e + 1))
            ++n;
        t.entries.push_back(n);
    }
    const std::string box = "text-align=\"center\">";
    for (std::size_t b = table.find(box); b != std::string::npos; b = table.find(box, b + 1)) {
        // The box's characters: its paragraph without its tags.
        const std::size_t close = table.find("</para>", b);
        std::string chars;
        bool in_tag = false;
        for (std::size_t i = b + box.size(); i < close; ++i) {
            if (table[i] == '<') in_tag = true;
            if (!in_tag) chars += table[i];
            if (table[i] == '>') in_tag = false;
        }
        (chars.empty() ? t.empty_boxes : t.marked_boxes)++;
    }
    return t;
}

answer_field_env env_of(command_sheet& s) {
    answer_field_env e;
    e.doc = &s.doc;
    e.commands = &s.commands;
    e.style = &s.style;
    e.show = [&s](int n) { s.shown.push_back(std::to_string(n)); };
    return e;
}

}  // namespace

// Rows 3, 0, 2: three table rows (six, one and four cells) in the
// horizontal layout, five (number and answer rows, a full-width row) in
// the vertical one; numbers 1 to 5 in the number boxes; the caret behind
// the field.
TEST(AnswerField, RowsInBothLayouts) {
    struct row {
        int32_t layout;
        std::vector<int> entries;
    };
    const row rows[] = {
        {ANSWER_HORIZONTAL, {6, 1, 4}},
        {ANSWER_VERTICAL, {3, 3, 1, 2, 2}},
    };
    for (const row& r : rows) {
        command_sheet s;
        caret_in_question(s);
        answer_field_env env = env_of(s);
        answer_field_request req;
        req.rows = {3, 0, 2};
        req.layout = r.layout;
        ASSERT_EQ(AddLargeProblemAnswerField(env, req), 1) << r.layout << " " << ::testing::PrintToString(s.shown);
        const table_shape t = shape_of(s.text());
        EXPECT_EQ(t.entries, r.entries) << r.layout;
        EXPECT_EQ(t.marked_boxes, 5) << r.layout;
        EXPECT_EQ(t.empty_boxes, 0) << r.layout;
        EXPECT_NE(s.text().find("</table><caret />"), std::string::npos) << r.layout;
        EXPECT_EQ(s.commands.history().undo_count(), 1u) << r.layout;
    }
}

// Fifteen sub-questions in each of seven rows: numbered to 100, the rest
// (101 to 105) without numbers.
TEST(AnswerField, NumberedToAHundred) {
    command_sheet s;
    caret_in_question(s);
    answer_field_env env = env_of(s);
    answer_field_request req;
    req.rows = {15, 15, 15, 15, 15, 15, 15, 15};
    ASSERT_EQ(AddLargeProblemAnswerField(env, req), 1);
    const table_shape t = shape_of(s.text());
    EXPECT_EQ(t.entries, std::vector<int>(7, 30));
    EXPECT_EQ(t.marked_boxes, 100);
    EXPECT_EQ(t.empty_boxes, 5);
}

// Rows whose boxes fall on more than 50 column boundaries are refused with
// M0381 and nothing changes.
TEST(AnswerField, MoreThanFiftyColumnsChangeNothing) {
    command_sheet s;
    caret_in_question(s);
    const std::string before = s.text();
    answer_field_env env = env_of(s);
    answer_field_request req;
    req.rows = {14, 13, 11, 9, 7, 5, 4, 3, 2};
    EXPECT_EQ(AddLargeProblemAnswerField(env, req), 0);
    EXPECT_EQ(s.shown, std::vector<std::string>{"381"});
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.commands.history().undo_count(), 0u);
}
