/*
 * Loads table markup into a TableModel, inspects the grid, widths and merge pointers it yields,
 * and compares the text written by Store with the expected markup. Most cases go through
 * load_table first, while a few set a field or call a parser directly. Store can change the model
 * as well as write it, because it folds covered columns, so a shape or width read before stored()
 * may differ from one read after it. Tables are given and shown in a compact notation in which "|"
 * separates rows.
 */
#include "main/table/model/table_model.h"

#include <gtest/gtest.h>

#include "main/table/model/table_shape_test_support.h"

namespace {

// The model keeps a pointer to this font, not a copy, so it has to outlive the models built on it.
const table_cell_font kFont{"ＭＳ 明朝", "Kelda Roman", 10.5f, "0,0,0"};

// Takes the model by non-const reference since Store may fold columns in it. A failing Store is
// reported without ending the test, and the text produced so far is still returned.
std::string stored(TableModel& m) {
    std::u16string out;
    EXPECT_EQ(m.Store(out), 0);
    return to_utf8(out);
}

// A frame text as Store gives it back: the frame's start tag flagged as
// changed, the caret in front of a table that holds none.
std::string flagged(const std::string& frame) {
    std::string f = frame;
    // Both searches have to succeed: inserting at npos throws std::out_of_range, so the frame
    // needs a space-before attribute and a table.
    f.insert(f.find(" space-before"), " update-flg=\"1\"");
    f.insert(f.find("<table"), "<caret />");
    return f;
}

TEST(TableMarkup, ATableTheModelWroteComesBackAsItWas) {
    for (const std::string& table : {merged_table(), letters_table("ab|cd"), letters_table("abc")}) {
        TableModel m(&kFont);
        ASSERT_TRUE(load_table(m, table, 1));
        EXPECT_TRUE(valid(m));
        // The cell number 1 has to match the one given to load_table, because the marker is part
        // of the text compared.
        EXPECT_EQ(stored(m), flagged(mark_cell(table_frame(table), 1)));
    }
}

TEST(TableMarkup, TheInsertedTemplateIsWrittenInTheModelsForm) {
    TableModel m(&kFont);
    ASSERT_TRUE(load_table(m, template_table(3, 2)));
    EXPECT_EQ(table_shape(m), ". . .|. . .");
    EXPECT_EQ(table_widths(m), "10.00,10.00,10.00");
    // The template's cells are centred at the top and padded left and right.
    expect_table_golden(stored(m), "template_3x2.txt");
}

TEST(TableMarkup, MergesAreReadIntoCoveredCells) {
    TableModel m(&kFont);
    ASSERT_TRUE(load_table(m, merged_table()));
    // "^" is a cell covered from above and "<" one covered from the left, so A spans two rows and
    // G two columns.
    EXPECT_EQ(table_shape(m), "A B C|^ E F|G < I");
    EXPECT_EQ(m.cell(1, 0)->verticalMaster, m.cell(0, 0));
    EXPECT_EQ(m.cell(2, 1)->horizontalMaster, m.cell(2, 0));
    // Master and covered cell both report the width of the whole merge, 10 + 10 = 20, while the
    // total below counts a column once and stays 30.
    EXPECT_EQ(m.GetCellWidth(2, 0), 20.0);
    EXPECT_EQ(m.GetCellWidth(2, 1), 20.0);
    EXPECT_EQ(m.GetTotalWidth(), 30.0);

    // A master over two columns and two rows covers three cells.
    const std::string block = model_head(3) + "<row>" + model_entry("namest=\"1\" nameend=\"2\" morerows=\"1\" ", "X") +
                              model_entry("colname=\"3\" ", "C") + "</row><row>" + model_entry("colname=\"3\" ", "F") +
                              "</row>" + kModelTail;
    TableModel b(&kFont);
    ASSERT_TRUE(load_table(b, block));
    EXPECT_EQ(table_shape(b), "X < C|^ ^ F");
    // The lower right cell hangs on the covered cell above it, not on X: a first-row cell masters
    // its own column downwards.
    EXPECT_EQ(b.cell(1, 1)->verticalMaster, b.cell(0, 1));
    // Its second column is covered in every row: it is folded into the
    // first.
    const std::string out = stored(b);
    // Read after Store, so the three columns have become two.
    EXPECT_EQ(table_shape(b), "X C|^ F");
    // The folded column carries both widths: 10 + 10 = 20 mm, and 20 * 2.835 = 56.70 pt.
    EXPECT_NE(out.find("<colspec colname=\"1\" colnum=\"1\" colwidth=\"56.70pt\" /><colspec colname=\"2\""),
              std::string::npos);
    // X now covers one column, so it is written with a plain colname and keeps just its row span.
    EXPECT_NE(out.find("<row><entry colname=\"1\" morerows=\"1\" align="), std::string::npos);
}

TEST(TableMarkup, LenientReading) {
    // Widths in points, attributes in any order, an entry without a
    // paragraph, the table's alignment only in a column spec.
    const std::string table =
        "<table frame=\"all\"><tgroup cols=\"2\"><colspec align=\"right\" colwidth=\"28.35pt\" colnum=\"1\"/>"
        "<colspec colwidth=\"56.70pt\"/><tbody><row><entry>甲</entry>"
        "<entry valign=\"bottom\" align=\"center\"><para><font name=\"x\" />乙<pend /></para></entry></row></tbody>"
        "</tgroup></table>";
    TableModel m(&kFont);
    ASSERT_TRUE(load_table(m, table));
    // Points become millimetres by dividing by 2.835: 28.35 gives 10 and 56.70 gives 20.
    EXPECT_EQ(table_widths(m), "10.00,20.00");
    EXPECT_EQ(m.GetAlignText(), u"right");
    EXPECT_EQ(m.frameFlag, 1);
    // Text outside a paragraph is not kept: the first cell gets the default text of the font
    // instead.
    EXPECT_EQ(m.cell(0, 0)->text, MakeDefaultCellText(kFont));
    EXPECT_EQ(shown_text(m.cell(0, 1)->text), "乙");
    EXPECT_EQ(m.cell(0, 1)->GetVAlignText(), u"bottom");
    const std::string out = stored(m);
    // The second column spec came without a number and is numbered by its position.
    EXPECT_NE(out.find("colwidth=\"28.35pt\" /><colspec colname=\"2\" colnum=\"2\" colwidth=\"56.70pt\" />"),
              std::string::npos);
    // The table's frame is read, never written.
    EXPECT_EQ(out.find("frame=\"all\""), std::string::npos);
}

TEST(TableMarkup, PlacementIndentAndMargins) {
    struct row {
        std::string attributes;
        int32_t align, placement;
        std::string written;
    };
    // The first row fixes the defaults: left text (2) and centred placement (4). Placement 4
    // writes no table-align, and the margin text goes back verbatim, odd pieces included.
    const row rows[] = {
        {"", 2, 4, "align=\"left\" text-wrap=\"false\" indent=\"0.00mm\" indent-left=\"0.00mm\" >"},
        {" align=\"center\"", 4, 4, "align=\"center\" text-wrap=\"false\" indent=\"0.00mm\" indent-left=\"0.00mm\" >"},
        {" align=\"justify\" table-align=\"right\" text-wrap=\"true\" indent=\"3.5mm\" margin=\"1mm,,2mm,x,5\"", 1, 3,
         "align=\"justify\" text-wrap=\"true\" table-align=\"right\" indent=\"3.50mm\" indent-left=\"0.00mm\" "
         "margin=\"1mm,,2mm,x,5\" >"},
    };
    for (const row& r : rows) {
        const std::string table = "<table colsep=\"1\"" + r.attributes +
                                  "><tgroup cols=\"1\"><colspec colwidth=\"10pt\"/><tbody><row><entry>" +
                                  cell_para("x") + "</entry></row></tbody></tgroup></table>";
        TableModel m(&kFont);
        ASSERT_TRUE(load_table(m, table));
        EXPECT_EQ(m.textAlign, r.align) << r.attributes;
        EXPECT_EQ(m.tableAlign, r.placement) << r.attributes;
        // The expected piece runs from the start of the tag to its closing bracket, so an extra or
        // missing attribute fails too.
        EXPECT_NE(stored(m).find("<table colsep=\"1\" rowsep=\"1\" " + r.written), std::string::npos) << r.attributes;
    }
    TableModel m;
    m.SetMarginFromText(u"1mm,,2.5mm,x,5");
    // The empty piece is skipped without using up a slot, while "x" takes one as 0, which puts 5
    // in the fourth place.
    EXPECT_EQ(std::vector<double>(std::begin(m.margin), std::end(m.margin)), (std::vector<double>{1, 2.5, 0, 5}));
}

TEST(TableMarkup, WhatFollowsTheTable) {
    struct row {
        std::string after;
        int paragraph, last;
    };
    const row rows[] = {{"<p>x</p></frame>", 1, 0}, {"<p text-align=\"left\">x</p>", 1, 0},
                        {"</frame>", 0, 1},         {"<font />x</p><p>y</p>", 0, 1},
                        {"</p>", 0, 0},             {"x<p>y</p>", 0, 0}};
    for (const row& r : rows) {
        TableModel m;
        // Both queries are answered from the text behind the table, so no table is loaded here.
        m.textAfter = to_wide(r.after);
        EXPECT_EQ(m.IsFollowedByParagraph(), r.paragraph) << r.after;
        EXPECT_EQ(m.IsTableLastInParagraph(), r.last) << r.after;
    }
}

TEST(TableMarkup, ATableWithoutRowsOrColumnsIsRemoved) {
    TableModel m(&kFont);
    ASSERT_TRUE(load_table(m, letters_table("ab|cd")));
    m.DeleteRow(0);
    // The second row moved up to index 0 when the first was deleted.
    m.DeleteRow(0);
    const std::string frame = table_frame("<caret />");
    // Compared without flagged(): with the table gone, the frame is not marked as changed and the
    // caret stands in the table's place.
    EXPECT_EQ(stored(m), frame);

    TableModel c(&kFont);
    ASSERT_TRUE(load_table(c, letters_table("a|b")));
    c.DeleteColumn(0);
    EXPECT_EQ(stored(c), frame);
}

TEST(TableMarkup, TheCaretStandsBeforeATableWithoutOne) {
    TableModel m(&kFont);
    ASSERT_TRUE(load_table(m, letters_table("ab")));
    const std::string out = stored(m);
    EXPECT_NE(out.find("<caret /><table colsep"), std::string::npos);
    m.EnsureCaretInCell(0, 1);
    const std::string in_cell = stored(m);
    // A caret inside a cell replaces the one in front of the table.
    EXPECT_EQ(in_cell.find("<caret /><table"), std::string::npos);
    EXPECT_NE(in_cell.find("b<pend /><caret /></para>"), std::string::npos);
}

// Tables from other teachers' worksheets and pastes: a table the model
// cannot hold is refused whole.
TEST(TableMarkup, MarkupThatBreaksTheModelIsRefused) {
    const auto entry = [](const std::string& head) { return model_entry(head, "x"); };
    const std::string two = model_head(2);
    // One broken rule per table. A row span of 3 from row 0 would end at row 3 where the last is
    // 1, and 2147483647 is the largest 32-bit int, so adding one to it would overflow.
    const std::string rows[] = {
        // Rows of unequal width.
        two + "<row>" + entry("colname=\"1\" ") + entry("colname=\"2\" ") + "</row><row>" + entry("colname=\"1\" ") +
            "</row>" + kModelTail,
        // A row span past the last row.
        two + "<row>" + entry("colname=\"1\" morerows=\"3\" ") + entry("colname=\"2\" ") + "</row><row>" +
            entry("colname=\"2\" ") + "</row>" + kModelTail,
        // A column span past the last column, also a huge one.
        two + "<row>" + entry("namest=\"1\" nameend=\"3\" ") + "</row>" + kModelTail,
        two + "<row>" + entry("namest=\"1\" nameend=\"2147483647\" ") + "</row>" + kModelTail,
        // No columns.
        model_head(0) + "<row>" + entry("colname=\"1\" ") + "</row>" + kModelTail,
        // Fewer column widths than columns.
        model_head(1) + "<row>" + entry("colname=\"1\" ") + entry("colname=\"2\" ") + "</row>" + kModelTail,
        // No rows.
        two + kModelTail,
    };
    for (const std::string& table : rows) {
        TableModel m(&kFont);
        EXPECT_FALSE(load_table(m, table)) << table;
    }
    // No marker, or a marker outside any table.
    TableModel m(&kFont);
    EXPECT_EQ(m.Load(to_wide(table_frame(merged_table()))), -1);
    // The marker sits in a paragraph before the table, so no table surrounds it.
    EXPECT_EQ(m.Load(u"<frame><p><rep-s />x</p>" + to_wide(merged_table()) + u"</frame>"), -1);
}

TEST(TableMarkup, ColumnsCoveredWholeAreFoldedIntoTheirLeftNeighbour) {
    // "X" spans all three columns of both rows; "Y" two columns.
    const std::string table = model_head(3) + "<row>" + model_entry("namest=\"1\" nameend=\"3\" ", "X") + "</row><row>" +
                              model_entry("namest=\"1\" nameend=\"2\" ", "Y") + model_entry("colname=\"3\" ", "Z") +
                              "</row>" + kModelTail;
    TableModel m(&kFont);
    ASSERT_TRUE(load_table(m, table));
    const std::string out = stored(m);
    // The second column is covered in both rows and folds away. The third stays because Z begins
    // there, although X covers it in the first row.
    EXPECT_EQ(table_shape(m), "X <|Y Z");
    EXPECT_EQ(table_widths(m), "20.00,10.00");
    EXPECT_TRUE(valid(m));
    EXPECT_NE(out.find("cols=\"2\""), std::string::npos);
}

}  // namespace
