// dump-segments on worksheet files: the segment array as CSV, the
// composer's messages on the standard error.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/tool_paths.h"

#include "tests/support/run_tool.h"
#include "tests/support/sheet_files.h"
#include "tools/sheet_tool.h"

namespace {

// Splits at each comma and knows no quoting, so it suits only cells without commas or quotes.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(cell);
        // getline yields no cell after a final comma, so the last empty one is added here: "a,,"
        // gives "a" and "" from the loop and a third cell from this line.
        if (!line.empty() && line.back() == ',') row.emplace_back();
        rows.push_back(row);
    }
    return rows;
}

// Runs the tool as a separate process, composes the same files in this one, and compares the
// printed rows with the segment array.
TEST(DumpSegments, PrintsEverySegmentOfTheComposedWorksheet) {
    sheet_files files("dump_segments", two_column_blocks(), two_column_style_text());
    files.add_placement(3);
    tool_run run = run_tool(
        kDumpSegmentsTool,
        {"--style", files.style.string(), "--parts", files.parts.string(), files.doc.string()}, files.root);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The same files composed as the tool composes them.
    composed_sheet sheet;
    std::string msg;
    ASSERT_EQ(compose_sheet_file(sheet, {files.doc, files.style, files.parts}, msg), 0) << msg;
    // Holds one page number per segment, at the same index as in ctx.segs.
    const std::vector<int> pages = segment_pages(sheet.ctx);

    std::vector<std::vector<std::string>> rows = csv_rows(run.out);
    // One row more than there are segments, for the heading; segment i is therefore row i + 1.
    ASSERT_EQ(rows.size(), size_t(sheet.ctx.seg_count) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"index", "kind", "page", "x", "y", "width", "height", "code",
                                                 "advance"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "1", "0", "0", "0", "59541", "84207", "", ""}));
    int chars = 0, on_page_4 = 0;
    for (int i = 0; i < sheet.ctx.seg_count; ++i) {
        const fseg& s = sheet.ctx.segs[size_t(i)];
        const std::vector<std::string>& row = rows[size_t(i) + 1];
        // Must stop the test on failure, because the cells up to index 8 are read below.
        ASSERT_EQ(row.size(), 9u) << i;
        EXPECT_EQ(row[0], std::to_string(i));
        EXPECT_EQ(row[1], std::to_string(s.kind));
        EXPECT_EQ(row[2], std::to_string(pages[size_t(i)]));
        EXPECT_EQ(row[4], std::to_string(s.y));
        // Code and advance are compared for characters only; for other segments the code cell has
        // to be empty.
        if (fseg_base_kind(s.kind) == FSEG_CHAR) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", unsigned(s.chr.codes[0]));
            EXPECT_EQ(row[7], hex);
            EXPECT_EQ(row[8], std::to_string(s.chr.advance));
            ++chars;
        } else {
            EXPECT_EQ(row[7], "");
        }
        on_page_4 += row[2] == "4";
    }
    // These bounds make sure that the loop met plenty of characters and that the text really
    // reached page 4.
    EXPECT_GT(chars, 1000);
    EXPECT_GT(on_page_4, 10);
    // A frame's page is the page it begins on; the end marks belong to none.
    EXPECT_EQ(rows.back()[1], "13");
    EXPECT_EQ(rows.back()[2], "0");
}

TEST(DumpSegments, NestedLayoutsBelongToThePageOfTheirOwner) {
    // The table's cells lie in the array before their frame's first part;
    // when that frame's table lands on the second page, so do the cells.
    std::vector<std::string> paras;
    // Fourteen long paragraphs fill the first page, so that the table lands on the second.
    for (int k = 0; k < 14; ++k)
        paras.push_back(sample_text(200, k));
    paras.push_back(sample_table());
    composed_worksheet w;
    w.set_style(one_column_style_text());
    ASSERT_EQ(w.compose({nombre_frame(), title_frame(), sample_question(1, paras)}), FSEGS_DONE) << w.msg;
    const std::vector<int> pages = segment_pages(w.ctx);
    std::vector<int> tables = w.of_kind(FSEG_TABLE);
    ASSERT_EQ(tables.size(), 1u);
    // Taken from the table segment and used as the page expected for each cell in the chain below.
    const int table_page = pages[size_t(tables[0])];
    EXPECT_EQ(table_page, 2);
    // Cells are linked by index through next_cell, and a negative index ends the chain.
    for (int c = w.seg(tables[0]).table.first_cell; c >= 0; c = w.seg(c).cell.next_cell) {
        // A cell's index is lower than its table's, so its page cannot be carried over from the
        // segments before it; it has to come from the owner.
        EXPECT_LT(c, tables[0]);
        EXPECT_EQ(pages[size_t(c)], table_page);
        EXPECT_EQ(pages[size_t(c) + 1], table_page);  // the cell's frame
    }
}

// Status 1 goes with input that cannot be composed and status 2 with a wrong command line.
TEST(DumpSegments, ErrorsGoToTheStandardError) {
    sheet_files files("dump_segments_errors", {"<note />"}, one_column_style_text());
    tool_run run = run_tool(kDumpSegmentsTool, {files.doc.string()}, files.root);
    EXPECT_EQ(run.status, 1);
    // Nothing may reach the standard output on failure, or a reader could take it for a result.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "dump-segments: root直下にframe/nombre以外の要素が出現しました\n");

    run = run_tool(kDumpSegmentsTool,
                   {"--style", (files.root / "missing.vnsty").string(), files.doc.string()}, files.root);
    EXPECT_EQ(run.status, 1);
    // Only the end is compared, which leaves room for other output before this message.
    EXPECT_TRUE(run.err.ends_with("dump-segments: スタイルファイルの読み込みに失敗しました\n")) << run.err;

    run = run_tool(kDumpSegmentsTool, {"--colour", "red", files.doc.string()}, files.root);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: dump-segments"), std::string::npos);
}

TEST(DumpSegments, AWorksheetCutAtThePageLimitIsReported) {
    std::vector<std::string> blocks{nombre_frame(), title_frame()};
    // Puts a page break before each of 101 questions, which asks for more pages than the limit of
    // 100.
    for (int k = 1; k < 102; ++k) {
        blocks.push_back("<pgbreak />");
        blocks.push_back(sample_question(k, {"問"}));
    }
    sheet_files files("dump_segments_limit", blocks, one_column_style_text());
    tool_run run =
        run_tool(kDumpSegmentsTool, {"--style", files.style.string(), files.doc.string()}, files.root);
    // Reaching the limit is no failure: the status stays 0 and the message is only a notice.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "dump-segments: ページ数が100ページを超えたため、101ページ目以降は組版されていません。\n");
    // The last page's rows are page 100.
    std::vector<std::vector<std::string>> rows = csv_rows(run.out);
    int last_page = 0;
    // Row 0 is the heading, whose text std::stoi would reject with an exception.
    for (size_t i = 1; i < rows.size(); ++i)
        last_page = std::max(last_page, std::stoi(rows[i][2]));
    EXPECT_EQ(last_page, 100);
}

}  // namespace
