#include "main/builder/answer_sheet.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/document/print_headers.h"
#include "main/builder/problem_parts.h"
#include "main/commands/core/undo_recorder.h"
#include "main/compose/segments.h"
#include "main/document/print_table.h"
#include "main/editengine/wide_text.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_fixture.h"

namespace {

// The editing commands' history as the builder sees it, recorded.
struct recording_undo : UndoRecorder {
    std::vector<std::string> pushed;
    int PushUndo(std::string& text, std::string&) override {
        pushed.push_back(text);
        return 0;
    }
    void ClearUndo() override { pushed.clear(); }
};

struct answer_sheet {
    recording_undo undo;
    worksheet_view_state view;
    PrintHeaderSet headers;
    worksheet_doc_fields doc;
    answer_sheet_env env{view, headers, doc, 10.5f, &undo};
    PrintTable table;
    varno_style style = sheet_style(MONDAIONLY);
    std::string out, msg;

    // A print whose column is `column_width` points wide (300 or 90).
    explicit answer_sheet(int column_width = 300) {
        style.paper_size = u"A4";
        style.orientation = 1;
        style.margin_top = style.margin_bottom = 15;
        style.margin_left = style.margin_right = column_width == 300 ? 52.0f : 89.0f;
        style.dansu = 1;
        worksheet_doc_fields probe;
        EXPECT_EQ(get_column_width_pt(probe, style), column_width);
        PrintRecord& p = table.records[0];
        p.print_id = 3;
        p.answer_rebuild_flg = 1;
        p.print_style.show_nombre = 1;
        table.count = 1;
    }
    PrintRecord& print() { return table.records[0]; }
    void add_block(const std::string& label, int answers, int per_row) {
        PrintRecord& p = print();
        p.answer_rows[static_cast<std::size_t>(p.answer_row_count++)] = {label, answers, per_row};
    }
    int build() { return make_answer_sheet_xml(out, table, style, 3, env, msg); }
};

// Each row of each table: per cell its vertical alignment ("M" middle, "T"
// top), its frame by name, its paragraphs and the number it shows.
using Grid = std::vector<std::vector<std::string>>;

std::string frame_name(const std::string& value) {
    const std::pair<const char*, const char*> names[] = {
        {"thin,thin,thin,thin,none,none,none", "FULL"}, {"none,none,none,none,none,none,none", "NONE"},
        {"thin,none,none,none,none,none,none", "T"},    {"thin,none,thin,none,none,none,none", "TB"},
        {"thin,none,none,thin,none,none,none", "TL"},   {"none,none,none,thin,none,none,none", "L"},
        {"thin,none,thin,thin,none,none,none", "TBL"},  {"thin,thin,thin,none,none,none,none", "TRB"},
    };
    for (const auto& [v, n] : names)
        if (value == v) return n;
    return "?" + value;
}

std::vector<Grid> grids_of(const std::string& text, std::vector<std::vector<std::string>>* widths = nullptr) {
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    std::vector<Grid> grids;
    const TiXmlElement* root = doc.FirstChildElement("fctext");
    for (const TiXmlElement* f = root ? root->FirstChildElement("frame") : nullptr; f;
         f = f->NextSiblingElement("frame")) {
        for (const TiXmlElement* t = f->FirstChildElement("table"); t; t = t->NextSiblingElement("table")) {
            const TiXmlElement* group = t->FirstChildElement("tgroup");
            if (widths) {
                widths->emplace_back();
                for (const TiXmlElement* c = group->FirstChildElement("colspec"); c;
                     c = c->NextSiblingElement("colspec"))
                    widths->back().push_back(c->Attribute("colwidth"));
            }
            Grid grid;
            for (const TiXmlElement* r = group->FirstChildElement("tbody")->FirstChildElement("row"); r;
                 r = r->NextSiblingElement("row")) {
                grid.emplace_back();
                for (const TiXmlElement* e = r->FirstChildElement("entry"); e;
                     e = e->NextSiblingElement("entry")) {
                    std::string cell = std::string(e->Attribute("valign")) == "middle" ? "M " : "T ";
                    cell += frame_name(e->Attribute("frame"));
                    int paragraphs = 0;
                    std::string digits;
                    for (const TiXmlElement* p = e->FirstChildElement("para"); p;
                         p = p->NextSiblingElement("para")) {
                        ++paragraphs;
                        for (const TiXmlNode* n = p->FirstChild(); n; n = n->NextSibling())
                            if (n->ToText() && std::isdigit(static_cast<unsigned char>(n->Value()[0])))
                                digits += n->Value();
                    }
                    cell += " " + std::to_string(paragraphs);
                    if (!digits.empty()) cell += " #" + digits;
                    grid.back().push_back(cell);
                }
            }
            grids.push_back(grid);
        }
    }
    return grids;
}

// The grid frame of a built sheet.
std::string grid_frame(const std::string& sheet) {
    const std::size_t begin = sheet.find("<frame mondai-id=\"90000001\"");
    const std::size_t end = sheet.find("</frame>", begin) + 8;
    return sheet.substr(begin, end - begin);
}

// A composed cell's count of lines and the characters it holds, the line
// ends left out.
struct cell_content {
    int lines = 0;
    std::u16string chars;
};

cell_content content_of(const composed_frame& f, int cell) {
    cell_content c;
    for (int i = cell + 1; i < f.end && f.seg(i).kind != FSEG_END; ++i) {
        if (f.seg(i).kind == FSEG_LINE) ++c.lines;
        if (f.seg(i).kind == FSEG_CHAR && f.seg(i).chr.codes[0] != 0x21B2)
            c.chars += static_cast<char16_t>(f.seg(i).chr.codes[0]);
    }
    return c;
}

}  // namespace

TEST(AnswerSheet, FiveAnswersTwoPerRowMakeThreeRowsOfNumberedBoxes) {
    answer_sheet s;
    s.add_block("1", 5, 2);
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    std::vector<std::vector<std::string>> widths;
    const std::vector<Grid> grids = grids_of(s.out, &widths);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0], (Grid{{"M FULL 1 #1", "T FULL 2", "M FULL 1 #2", "T FULL 2"},
                              {"M FULL 1 #3", "T FULL 2", "M FULL 1 #4", "T FULL 2"},
                              {"M FULL 1 #5", "T FULL 2", "M TL 1", "M T 2"}}));
    // Number cells as wide as the mark "（5）" needs (two and a half ems of
    // 10.5 points, the padding and a point), answer cells share the rest.
    EXPECT_EQ(widths[0], (std::vector<std::string>{"30.08pt", "119.92pt", "30.08pt", "119.92pt"}));
    EXPECT_NE(
        s.out.find(
            "<row><entry colname=\"1\" align=\"center\" valign=\"middle\" colsep-l=\"1\" rowsep-t=\"1\" "
            "colsep=\"1\" rowsep=\"1\" padding=\"0.0mm,0.5mm,0.0mm,0.5mm\" "
            "frame=\"thin,thin,thin,thin,none,none,none\"><para margin-left=\"0.0em\" "
            "text-align=\"center\"><font "),
        std::string::npos);
    EXPECT_NE(s.out.find("<colspec colname=\"3\" colnum=\"3\" colwidth=\"30.08pt\"/>"), std::string::npos);
    EXPECT_EQ(s.print().answer_rebuild_flg, 0);
}

TEST(AnswerSheet, TailCellsAndBlocksWithoutAnswers) {
    answer_sheet s;
    s.add_block("2", 3, 4);
    s.add_block("3", 0, 3);
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    std::vector<std::vector<std::string>> widths;
    const std::vector<Grid> grids = grids_of(s.out, &widths);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0], (Grid{{"M FULL 1 #1", "T FULL 2", "M FULL 1 #2", "T FULL 2", "M FULL 1 #3",
                               "T FULL 2", "M L 1", "M NONE 2"}}));
    EXPECT_EQ(grids[1], (Grid{{"T TBL 2", "T TB 2", "T TRB 2"}}));
    EXPECT_EQ(widths[1], (std::vector<std::string>{"100.00pt", "100.00pt", "100.00pt"}));

    answer_sheet one;
    one.add_block("4", 0, 1);
    ASSERT_EQ(one.build(), ANSWER_SHEET_DONE);
    EXPECT_EQ(grids_of(one.out)[0], (Grid{{"T FULL 2"}}));
}

TEST(AnswerSheet, CellWidthsFromTheColumnWidth) {
    answer_sheet wide;
    wide.add_block("1", 4, 4);
    ASSERT_EQ(wide.build(), ANSWER_SHEET_DONE);
    std::vector<std::vector<std::string>> widths;
    grids_of(wide.out, &widths);
    EXPECT_EQ(widths[0], (std::vector<std::string>{"30.08pt", "44.92pt", "30.08pt", "44.92pt", "30.08pt",
                                                   "44.92pt", "30.08pt", "44.92pt"}));
    // A mark that fits 2.4 times the size keeps that width: "(1)" in
    // half-width brackets.
    answer_sheet half;
    half.style.shomon_num = u"6";
    half.add_block("1", 4, 4);
    ASSERT_EQ(half.build(), ANSWER_SHEET_DONE);
    widths.clear();
    grids_of(half.out, &widths);
    EXPECT_EQ(widths[0], (std::vector<std::string>{"25.20pt", "49.80pt", "25.20pt", "49.80pt", "25.20pt",
                                                   "49.80pt", "25.20pt", "49.80pt"}));

    // Four numbers no longer fit 90 points: answer cells of 1 point, number
    // cells of (90 - 4) / 4 = 21 points; the next block's one number a row
    // widens its cell again to hold "（2）".
    answer_sheet narrow(90);
    narrow.add_block("1", 4, 4);
    narrow.add_block("2", 2, 1);
    ASSERT_EQ(narrow.build(), ANSWER_SHEET_DONE);
    widths.clear();
    grids_of(narrow.out, &widths);
    EXPECT_EQ(widths[0], (std::vector<std::string>{"21.00pt", "1.00pt", "21.00pt", "1.00pt", "21.00pt",
                                                   "1.00pt", "21.00pt", "1.00pt"}));
    EXPECT_EQ(widths[1], (std::vector<std::string>{"30.08pt", "59.92pt"}));
}

TEST(AnswerSheet, LabelsAndTheSheetAroundTheGrid) {
    answer_sheet s;
    s.add_block("\x82\x50", 1, 1);  // the teacher's label "１" in Shift-JIS
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    EXPECT_TRUE(s.out.starts_with(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n<frame type=\"nombre\">"));
    EXPECT_NE(
        s.out.find("</frame>\r\n<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" "
                   "type=\"ptheader\" edit-flg=\"1\" show=\"1\">\r\n<p><font name=\"Kelda Roman\" "
                   "size=\"10.50pt\"/></p>\r\n</frame>\r\n<frame mondai-id=\"90000001\" space-before=\"0pt\" "
                   "type=\"mondai\" edit-flg=\"1\" show=\"1\">\r\n<p text-align=\"justify\">\r\n"),
        std::string::npos)
        << s.out;
    EXPECT_NE(s.out.find("１"), std::string::npos);
    EXPECT_TRUE(
        s.out.ends_with("</table><p text-align=\"justify\"></p>\r\n<p text-align=\"justify\"></p>\r\n"
                        "</frame>\r\n</fctext>\r\n"));

    // A print without blocks: the title frame and the caret frame; without
    // page numbers no page-number frame.
    answer_sheet empty;
    empty.print().print_style.show_nombre = 0;
    ASSERT_EQ(empty.build(), ANSWER_SHEET_DONE);
    EXPECT_EQ(empty.out.find("nombre"), std::string::npos);
    EXPECT_TRUE(
        empty.out.ends_with("type=\"mondai\" edit-flg=\"1\" show=\"1\">\r\n<p text-align=\"justify\">"
                            "<caret /></p>\r\n</frame>\r\n</fctext>\r\n"));

    // No print with the id.
    EXPECT_EQ(make_answer_sheet_xml(s.out, s.table, s.style, 4, s.env, s.msg), ANSWER_SHEET_NO_PRINT);
    EXPECT_EQ(s.out, "");
}

// A sheet built anew starts with its print's question-sheet head, marked as
// the sheet's own; a head with parts (formulas, figures or pictures, whose
// files are the question head's), a missing or a malformed one leave the
// empty head.
TEST(AnswerSheet, ASheetBuiltAnewCarriesItsPrintsQuestionHead) {
    const std::string empty_head =
        "<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\" edit-flg=\"1\" "
        "show=\"1\">\r\n<p><font name=\"Kelda Roman\" size=\"10.50pt\"/></p>\r\n</frame>\r\n";
    struct row {
        const char16_t* question_head;  // nullptr: no entry for the print
        std::string head;               // the sheet's head frame, up to the grid frame
    };
    const row rows[] = {
        {u"<frame space-after=\"20pt\" type=\"ptheader\"><p>小テスト<caret /></p><p>名前<pend /></p></frame>",
         "<frame space-after=\"20pt\" type=\"ptheader\" edit-flg=\"1\" show=\"1\"><p>小テスト</p><p>名前</p>"
         "</frame>\r\n"},
        {u"<frame type=\"ptheader\" show=\"1\"><p>第1回</p></frame>",
         "<frame type=\"ptheader\" edit-flg=\"1\" show=\"1\"><p>第1回</p></frame>\r\n"},
        {u"<frame type=\"ptheader\" edit-flg=\"1\" show=\"1\"><p>第2回</p></frame>",
         "<frame type=\"ptheader\" edit-flg=\"1\" show=\"1\"><p>第2回</p></frame>\r\n"},
        {u"<frame type=\"ptheader\"><p><mobj id=\"92100003_frm001\" fw=\"100\" fh=\"100\" /></p></frame>",
         empty_head},
        {u"<frame type=\"ptheader\"><p><dobj id=\"92100001_frm002\" fw=\"100\" fh=\"100\" /></p></frame>",
         empty_head},
        {u"<frame type=\"ptheader\"><p>第1回<figure src=\"mark.png\" width=\"90pt\" height=\"30pt\"/></p></frame>",
         empty_head},
        {u"<frame type=\"ptheader\"><p>第2回 <mobj id=\"00000000_frm001\" fw=\"3000\" fh=\"1500\" /></p></frame>",
         empty_head},
        {u"", empty_head},
        {u"<p>no frame</p>", empty_head},
        {nullptr, empty_head},
    };
    for (const row& r : rows) {
        answer_sheet s;
        s.add_block("1", 2, 2);
        std::vector<PrintHeader> heads;
        if (r.question_head) heads.push_back({u"", r.question_head});
        s.env.question_heads = &heads;
        ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
        const std::size_t head = s.out.find("</frame>\r\n") + 10;
        EXPECT_EQ(s.out.substr(head, s.out.find("<frame mondai-id") - head), r.head) << s.out;
        EXPECT_EQ(s.out.find("<caret />"), std::string::npos);
        EXPECT_EQ(s.print().answer_rebuild_flg, 0);
    }
}

TEST(AnswerSheet, StoredSheetIsEmittedAsEdited) {
    answer_sheet s;
    s.add_block("1", 5, 2);
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    // The teacher edits the sheet; the print keeps it.
    std::string edited = s.out;
    const std::string box = "text-align=\"left\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" />";
    edited.replace(edited.find(box), box.size(), box + "x = 3");
    s.print().answer_text = edited;
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    EXPECT_EQ(s.out, edited);

    // Two frames without edit-flg and page numbers shown: the page-number
    // frame first, then both frames, each on its line, marked as edited.
    s.print().answer_text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n"
        "<frame type=\"ptheader\" show=\"1\"><p>題</p></frame>\r\n"
        "<frame type=\"mondai\" show=\"1\"><p>a</p></frame><cbreak />\r\n</fctext>\r\n";
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    const std::size_t title =
        s.out.find("<frame type=\"ptheader\" show=\"1\" edit-flg=\"1\"><p>題</p></frame>\r\n");
    EXPECT_LT(s.out.find("<frame type=\"nombre\">"), title);
    EXPECT_TRUE(
        s.out.ends_with("</frame>\r\n<frame type=\"mondai\" show=\"1\" edit-flg=\"1\"><p>a</p></frame>"
                        "<cbreak />\r\n</fctext>\r\n"));

    // Three or more frames: a stored page-number frame is made anew from the
    // style, or left out when page numbers are not shown.
    s.print().answer_text = edited;
    s.print().print_style.show_nombre = 0;
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    EXPECT_EQ(s.out.find("nombre"), std::string::npos);
    EXPECT_EQ(s.print().answer_rebuild_flg, 0);
}

TEST(AnswerSheet, UndoSnapshotAfterTheFirstBuildAndFullDocuments) {
    answer_sheet s;
    s.add_block("1", 2, 2);
    s.view.undo_after_build = 1;
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    ASSERT_EQ(s.undo.pushed.size(), 1u);
    EXPECT_EQ(s.undo.pushed[0], s.out);
    EXPECT_EQ(s.view.undo_after_build, 0);
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    EXPECT_EQ(s.undo.pushed.size(), 1u);

    // A block that would pass the document's capacity: the text so far
    // stays, the print still wants a rebuild, nothing is recorded.
    answer_sheet full;
    full.add_block("1", 100000000, 1);
    full.view.undo_after_build = 1;
    EXPECT_EQ(full.build(), ANSWER_SHEET_FULL);
    EXPECT_TRUE(full.out.ends_with("</p>\r\n")) << full.out.substr(full.out.size() - 40);
    EXPECT_LT(full.out.size(), 8388608u);
    EXPECT_EQ(full.print().answer_rebuild_flg, 1);
    EXPECT_TRUE(full.undo.pushed.empty());
    EXPECT_EQ(full.view.undo_after_build, 1);

    // A stored sheet that no longer fits.
    full.print().answer_rebuild_flg = 0;
    full.print().answer_text =
        "<fctext><frame type=\"mondai\" show=\"1\">" + std::string(8388608, 'a') + "</frame>";
    EXPECT_EQ(full.build(), ANSWER_SHEET_FULL);
}

// The grid frame composes, through the composer's per-frame step, into
// three rows of number cells and two-line answer boxes with the block's
// label above them.
TEST(AnswerSheet, GridComposesIntoRowsOfNumberedBoxes) {
    answer_sheet s;
    s.add_block("1", 5, 2);
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    composed_frame f;
    f.style.column_width = 30000;
    ASSERT_GT(f.compose(grid_frame(s.out)), 0) << f.msg;

    // Per cell: row, column, x, width, its lines and the characters it
    // holds; the cells of the table come before the frame's own segments.
    std::vector<std::string> cells;
    const std::vector<int> list = f.of_kind(FSEG_CELL);
    for (std::size_t k = 0; k < list.size(); ++k) {
        const fseg& c = f.seg(list[k]);
        const cell_content content = content_of(f, list[k]);
        std::string cell = std::to_string(c.cell.row_no) + "," + std::to_string(c.cell.col_no) + " x" +
                           std::to_string(c.x) + " w" + std::to_string(c.width) + " " +
                           std::to_string(content.lines);
        if (!content.chars.empty()) cell += " " + to_utf8(content.chars);
        cells.push_back(cell);
    }
    EXPECT_EQ(cells, (std::vector<std::string>{
                         "1,1 x0 w3008 1 （1）", "1,2 x3008 w11992 2", "1,3 x15000 w3008 1 （2）",
                         "1,4 x18008 w11992 2", "2,1 x0 w3008 1 （3）", "2,2 x3008 w11992 2",
                         "2,3 x15000 w3008 1 （4）", "2,4 x18008 w11992 2", "3,1 x0 w3008 1 （5）",
                         "3,2 x3008 w11992 2", "3,3 x15000 w3008 1", "3,4 x18008 w11992 2"}));
    // Rows one under the other, each as high as a two-line box.
    EXPECT_EQ(f.seg(list[0]).y, 0);
    EXPECT_EQ(f.seg(list[4]).y, f.seg(list[0]).height);
    EXPECT_EQ(f.seg(list[8]).y, 2 * f.seg(list[0]).height);
    // The number and answer cells are framed on all four sides.
    for (std::size_t k = 0; k < 10; ++k) {
        const fseg_cell& c = f.seg(list[k]).cell;
        EXPECT_TRUE(c.top_rule && c.right_rule && c.bottom_rule && c.left_rule) << k;
    }
    // The label 【1】 stands on the frame's first line.
    const std::vector<std::u16string> lines = f.line_texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], u"【1】\u21B2");
}

// The whole answer sheet composes into one page: the page number, the title
// block and the block's grid of three rows.
TEST(AnswerSheet, SheetComposesIntoAPage) {
    answer_sheet s;
    s.add_block("1", 5, 2);
    s.add_block("2", 0, 3);
    ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
    composed_worksheet w;
    w.style = s.style;
    w.styled = true;
    ASSERT_EQ(w.compose_text(s.out), 0) << w.msg;
    EXPECT_EQ(w.check(), "");
    EXPECT_EQ(w.pages(), 1);
    std::vector<int> rows;
    for (int i : w.of_kind(FSEG_CELL))
        if (w.seg(w.seg(i).cell.table_index).table.row_count == 3) rows.push_back(w.seg(i).cell.row_no);
    EXPECT_EQ(rows, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(w.of_kind(FSEG_TABLE).size(), 2u);
}

// On a sheet of two or three columns every number cell holds its mark on
// one line: the composed cell of each number has one line with the whole
// mark in it, two-digit numbers too.
TEST(AnswerSheet, NumberMarksStayOnOneLineInNarrowColumns) {
    const struct {
        int columns, per_row;
    } cases[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}, {3, 2}, {3, 3}};
    for (const auto& k : cases) {
        answer_sheet s;
        s.style.dansu = k.columns;
        s.style.dankan = 5;
        s.style.margin_left = s.style.margin_right = 15;
        s.add_block("1", 12, k.per_row);
        ASSERT_EQ(s.build(), ANSWER_SHEET_DONE);
        worksheet_doc_fields probe;
        const int column_width = get_column_width_pt(probe, s.style);
        const std::string what = std::to_string(k.columns) + " columns of " + std::to_string(column_width) +
                                 " pt, " + std::to_string(k.per_row) + " a row";
        composed_frame f;
        f.style.column_width = column_width * 100;
        ASSERT_GT(f.compose(grid_frame(s.out)), 0) << f.msg << " " << what;
        int numbers = 0;
        for (const int c : f.of_kind(FSEG_CELL)) {
            const cell_content content = content_of(f, c);
            if (f.seg(c).cell.col_no % 2 == 0 || content.chars.empty()) continue;
            ++numbers;
            EXPECT_EQ(content.lines, 1) << what << ": " << to_utf8(content.chars) << " w" << f.seg(c).width;
        }
        EXPECT_EQ(numbers, 12) << what;
    }
}
