// The large-problem answer field over the editing commands' menu sheet (a
// real worksheet, composer and history): the field's table read back by the
// table editor's model, both layouts, the hundred-number limit, the refusal
// of a too wide table and the single undo step.
#include <gtest/gtest.h>

#include <cmath>

#include "main/app/menu_edit_test_support.h"
#include "main/commands/answer_field.h"
#include "main/commands/commands_test_support.h"
#include "main/editengine/wide_text.h"
#include "main/table/model/table_model.h"

namespace {

constexpr std::size_t npos = std::string::npos;

struct field_sheet {
    menu_sheet s;
    std::vector<int> messages;
    insert_command_env env;

    field_sheet() {
        env.commands = &s.commands;
        env.ui.message = [this](int n, const std::vector<std::string>&, int) {
            messages.push_back(n);
            return SETTINGS_ANSWER_OK;
        };
        s.caret(s.at({u"二つ目"}) + 2, 1);
    }
    int add(int layout, std::vector<int32_t> rows) {
        return AddLargeProblemAnswerField(env, answer_field_request{layout, std::move(rows)}, 1);
    }
};

// The answer field's table, loaded into a model.
struct field_table {
    TableModel model;
    std::string markup;
    explicit field_table(const std::string& text) {
        const std::size_t start = text.find("<table colsep=\"1\" rowsep=\"1\" align=\"justify\"");
        const std::size_t end = text.find("</table>", start);
        if (start == npos || end == npos) return;
        markup = text.substr(start, end + 8 - start);
        std::u16string t = to_wide(markup);
        t.insert(t.find(u"</tbody>"), u"<rep-s />");
        EXPECT_EQ(model.Load(t), 0);
    }
    int visible(int row) const {
        int n = 0;
        for (const CCellEdit* c : model.rows[std::size_t(row)])
            if (!c->horizontallyMerged || !c->horizontalMaster || c->horizontalMaster == c) ++n;
        return n;
    }
    double width(int row, int k) const { return model.GetCellWidth(row, NthVisibleCellColumn(row, model, k)); }
    const std::u16string& text(int row, int k) const {
        return model.cell(row, NthVisibleCellColumn(row, model, k))->text;
    }
    bool numbered(int row, int k, int n) const {
        const std::u16string t = text(row, k);
        return t.find(u"text-align=\"center\"") != std::u16string::npos &&
               t.find(to_wide(std::to_string(n))) != std::u16string::npos;
    }
};

}  // namespace

TEST(AnswerField, SplitAndVisibleCells) {
    std::u16string b, s, a;
    EXPECT_TRUE(SplitAtReplaceRange(u"x<rep-s />y<rep-e />z", b, s, a));
    EXPECT_EQ(b + u"|" + s + u"|" + a, u"x|y|z");
    EXPECT_TRUE(SplitAtReplaceRange(u"x<rep-s />yz", b, s, a));
    EXPECT_EQ(b + u"|" + s + u"|" + a, u"x||yz");
    EXPECT_FALSE(SplitAtReplaceRange(u"xyz", b, s, a));

    TableModel m;
    std::u16string row = u"<row>";
    for (int i = 1; i <= 4; ++i) row += u"<entry colname=\"" + to_wide(std::to_string(i)) + u"\"><para>a</para></entry>";
    row += u"</row>";
    ASSERT_EQ(m.Load(u"<table><tgroup cols=\"4\"><colspec colwidth=\"10pt\"/><colspec colwidth=\"10pt\"/>"
                     u"<colspec colwidth=\"10pt\"/><colspec colwidth=\"10pt\"/><tbody>" +
                     row + u"<rep-s /></tbody></tgroup></table>"),
              0);
    m.MergeCells(1, 0, 2, 0);
    EXPECT_EQ(NthVisibleCellColumn(0, m, 0), 0);
    EXPECT_EQ(NthVisibleCellColumn(0, m, 1), 1);
    EXPECT_EQ(NthVisibleCellColumn(0, m, 2), 3);
    EXPECT_EQ(NthVisibleCellColumn(0, m, 3), 0);  // no fourth visible cell
    EXPECT_EQ(NthVisibleCellColumn(5, m, 0), 0);  // no such row
}

TEST(AnswerField, BothLayoutsOfThreeNoneAndTwo) {
    for (const int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        field_sheet f;
        const std::string before = f.s.text();
        ASSERT_EQ(f.add(layout, {3, 0, 2}), 1) << f.s.failed_text;
        EXPECT_TRUE(f.messages.empty());
        const std::string& text = f.s.text();
        // The caret in the middle of a line: the paragraph is closed and a
        // justified one holds the number mark.
        EXPECT_NE(text.find("</p><p text-align=\"justify\">\r\n"), npos);
        field_table t(text);
        ASSERT_FALSE(t.markup.empty());
        const double total = t.model.GetTotalWidth();
        if (layout == 1) {
            ASSERT_EQ(t.model.GetRowCount(), 3);
            EXPECT_EQ(t.visible(0), 6);
            EXPECT_EQ(t.visible(1), 1);
            EXPECT_EQ(t.visible(2), 4);
            const double w_num = std::trunc(double(f.s.style.shomon_size) * 10.0) * 24.0 / 283.5;
            for (int k : {0, 2, 4}) EXPECT_NEAR(t.width(0, k), w_num, 0.02) << k;
            for (int k : {0, 2}) EXPECT_NEAR(t.width(2, k), w_num, 0.02) << k;
            EXPECT_NEAR(t.width(0, 1), (total - 3 * w_num) / 3, 0.02);
            EXPECT_NEAR(t.width(2, 3), (total - 2 * w_num) / 2, 0.02);
            EXPECT_TRUE(t.numbered(0, 0, 1) && t.numbered(0, 2, 2) && t.numbered(0, 4, 3));
            EXPECT_TRUE(t.numbered(2, 0, 4) && t.numbered(2, 2, 5));
            EXPECT_NE(t.markup.find("valign=\"middle\""), npos);
            EXPECT_NE(text.find("</table><caret /><p margin-left=\"0em\">"), npos);
        } else {
            ASSERT_EQ(t.model.GetRowCount(), 5);
            const int expect[5] = {3, 3, 1, 2, 2};
            for (int r = 0; r < 5; ++r) EXPECT_EQ(t.visible(r), expect[r]) << r;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(t.width(0, k), total / 3, 0.02) << k;
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(t.width(4, k), total / 2, 0.02) << k;
            EXPECT_TRUE(t.numbered(0, 0, 1) && t.numbered(0, 1, 2) && t.numbered(0, 2, 3));
            EXPECT_TRUE(t.numbered(3, 0, 4) && t.numbered(3, 1, 5));
            EXPECT_NE(text.find("</table><caret /><p margin-left=\"1em\">"), npos);
        }
        // One undo step gives the worksheet back byte for byte.
        ASSERT_EQ(f.s.commands.Undo(), 1);
        EXPECT_EQ(f.s.text(), before);
    }
}

TEST(AnswerField, NumbersStopAtAHundred) {
    field_sheet f;
    ASSERT_EQ(f.add(1, {15, 15, 15, 15, 15, 15, 15, 15}), 1) << f.s.failed_text;
    field_table t(f.s.text());
    // The row at which the count reaches 100 is the last one written.
    ASSERT_EQ(t.model.GetRowCount(), 7);
    EXPECT_EQ(t.visible(6), 30);
    EXPECT_TRUE(t.numbered(6, 18, 100));
    // Sub-questions 101 to 105: no number, open borders.
    for (int k = 20; k < 30; ++k) {
        const CCellEdit* c = t.model.cell(6, k);
        EXPECT_EQ(c->borders[BORDER_TOP], 1) << k;
        EXPECT_EQ(c->borders[BORDER_RIGHT] + c->borders[BORDER_BOTTOM] + c->borders[BORDER_LEFT], 0) << k;
    }
    EXPECT_EQ(t.text(6, 20).find(u"101"), std::u16string::npos);
}

TEST(AnswerField, ATooWideTableIsRefusedAndNothingChanges) {
    field_sheet f;
    const std::string before = f.s.text();
    // Rows whose box edges all fall at different places need more than 50 columns.
    EXPECT_EQ(f.add(1, {14, 13, 11, 9, 7}), 0);
    EXPECT_EQ(f.messages, std::vector<int>{381});
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.s.commands.Undo(), 0) << "no step was recorded";

    // A field the composer refuses is rolled back without a message of its own.
    f.messages.clear();
    refuse_next_composition(f.s.commands, f.s.doc, f.s.style);
    EXPECT_EQ(f.add(2, {3, 0, 2}), 0);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.s.text(), before);
}
