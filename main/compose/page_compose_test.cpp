// Page composition through the whole driver: worksheets written as the
// builders write them, composed into pages and columns.
#include "main/compose/page_compose.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "main/compose/layout_access.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

namespace {

// The body of the samples' A4 page: 20 mm margins, two columns 2 em apart,
// the page number of 10.5 pt below the body.
constexpr int32_t kLeft = 5670, kTop = 5670;
constexpr int32_t kColumnWidth = 23050, kGap = 2100;
constexpr int32_t kBottomLimit = 84207 - 5670;

std::string pid_folder() {
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    return pid;
}

// The worksheet's frame parts of each page, walked as the view walks them.
std::vector<std::vector<int>> page_frames(composed_worksheet& w, int32_t kind = FSEG_FRAME) {
    FCAccess a(&w.ctx);
    std::vector<std::vector<int>> pages;
    for (int n = 1; n <= a.CountPages(); ++n) {
        pages.emplace_back();
        for (int i = a.GetPageStartIndex(n); i >= 0; i = a.NextSegment(i))
            if (w.seg(i).kind == kind) pages.back().push_back(i);
    }
    return pages;
}

// The paragraph-end mark of the last line of a frame part.
const fseg* last_mark(const composed_worksheet& w, int part) {
    const fseg* mark = nullptr;
    for (int i = part + 1; i < w.ctx.seg_count; ++i) {
        const fseg& s = w.seg(i);
        if (s.kind == FSEG_FRAME || s.kind >= FSEG_NOMBRE_BASE || s.kind == FSEG_END) break;
        if (s.kind == FSEG_LINE) mark = nullptr;
        if (s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark) mark = &s;
    }
    return mark;
}

std::u16string nombre_digits(const composed_worksheet& w, int nombre) {
    std::u16string text;
    for (int i = nombre + 1; i < w.ctx.seg_count && w.seg(i).kind != FSEG_FRAME; ++i)
        if (w.seg(i).kind == FSEG_CHAR + FSEG_NOMBRE_BASE && w.seg(i).chr.codes[0] != kParaEndMark)
            text += char16_t(w.seg(i).chr.codes[0]);
    return text;
}

TEST(ComposeFrames, AnEmptyWorksheetIsOneA4Paper) {
    composed_worksheet w;
    ASSERT_EQ(w.compose(std::vector<std::string>{}), FSEGS_DONE) << w.msg;
    ASSERT_EQ(w.ctx.seg_count, 3);
    EXPECT_EQ(w.seg(0).kind, FSEG_PAPER);
    EXPECT_EQ(w.seg(0).width, 59541);
    EXPECT_EQ(w.seg(0).height, 84207);
    EXPECT_EQ(w.seg(0).next, 1);
    EXPECT_EQ(w.seg(1).kind, FSEG_END);
    EXPECT_EQ(w.seg(2).kind, FSEG_ARRAY_END);
    EXPECT_EQ(w.check(), "");
    EXPECT_EQ(w.ctx.page_width, 59541);
    EXPECT_EQ(w.ctx.page_height, 84207);
    // The tables are copied, each ended by its terminator.
    ASSERT_FALSE(w.ctx.style_keys.empty());
    EXPECT_EQ(w.ctx.style_keys.back().count, 0);
    ASSERT_FALSE(w.ctx.fonts.empty());
    EXPECT_EQ(w.ctx.fonts.back().count, 0);
    EXPECT_EQ(w.ctx.last_error, 0);
    EXPECT_EQ(w.ctx.page_limit_cut, 0);
}

TEST(ComposeFrames, TheTitleAndPageNumberOfAnEmptyPrint) {
    composed_worksheet w;
    ASSERT_EQ(w.compose({nombre_frame(), title_frame()}), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    std::vector<std::vector<int>> pages = page_frames(w);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1u);
    const fseg& title = w.seg(pages[0][0]);
    EXPECT_EQ(title.frame.frame_type, FRAME_PTHEADER);
    EXPECT_EQ(title.frame.page_start, 1);
    EXPECT_EQ(title.frame.page_no, 1);
    EXPECT_EQ(title.frame.page_index, 1);
    EXPECT_EQ(title.frame.multicol, 1);
    EXPECT_EQ(title.frame.column_top, 0);  // a title does not fix the columns' top
    EXPECT_EQ(title.x, 5668);
    EXPECT_EQ(title.y, 5668);
    // The page number follows the title in reading order, 7.5 mm and its
    // size above the paper's edge, and shows page 1.
    std::vector<std::vector<int>> nombres = page_frames(w, FSEG_FRAME + FSEG_NOMBRE_BASE);
    ASSERT_EQ(nombres[0].size(), 1u);
    const fseg& nombre = w.seg(nombres[0][0]);
    EXPECT_EQ(nombre.frame.frame_type, FRAME_NOMBRE);
    EXPECT_EQ(nombre.x, 5668);
    EXPECT_EQ(nombre.y, 84207 - 2126);
    EXPECT_EQ(nombre_digits(w, nombres[0][0]), u"- 1 -");
}

// The two-column sample: tables, boxes, ruby, a formula part, long problems
// over columns and pages, and a second print whose page numbers start again.
TEST(ComposeFrames, ATwoColumnWorksheet) {
    test_folder work("two_column_sheet");
    write_sample_placement(work.root / pid_folder(), 3);
    composed_worksheet w;
    w.set_style(two_column_style_text());
    w.ctx.temp_root = work.root.string();
    ASSERT_EQ(w.compose(two_column_blocks()), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");

    std::vector<std::vector<int>> pages = page_frames(w);
    std::vector<std::vector<int>> nombres = page_frames(w, FSEG_FRAME + FSEG_NOMBRE_BASE);
    std::vector<std::vector<int>> rules = page_frames(w, FSEG_COLUMN_RULE);
    ASSERT_EQ(pages.size(), 4u);
    const int32_t page_numbers[] = {1, 2, 3, 1};
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        // One page number each, restarted by the print break.
        ASSERT_EQ(nombres[p].size(), 1u);
        EXPECT_EQ(w.seg(nombres[p][0]).frame.page_no, page_numbers[p]);
        EXPECT_EQ(nombre_digits(w, nombres[p][0]), u"- " + std::u16string(1, u'0' + page_numbers[p]) + u" -");
        // One rule in the middle of the gap, from the columns' top to the
        // bottom of the body, drawn relative to the part before it.
        ASSERT_EQ(rules[p].size(), 1u);
        const int rule = rules[p][0];
        int owner = rule;
        while (w.seg(owner).kind != FSEG_FRAME)
            --owner;
        EXPECT_EQ(w.seg(owner).x + w.seg(rule).x, kLeft + kColumnWidth + kGap / 2);
        EXPECT_EQ(w.seg(owner).y + w.seg(rule).height, kBottomLimit);
        EXPECT_EQ(w.seg(rule).width, 0);
        EXPECT_EQ(w.seg(rule).pen.pen_width, 34);
        EXPECT_EQ(w.ctx.style_keys[size_t(w.seg(rule).pen.pen_colour)].key, "1_0_0_0_0");
        // Every part in its column, inside the body.
        ASSERT_FALSE(pages[p].empty());
        EXPECT_EQ(w.seg(pages[p][0]).frame.page_start, 1);
        for (int f : pages[p]) {
            const fseg& s = w.seg(f);
            EXPECT_EQ(s.frame.page_index, int32_t(p + 1));
            EXPECT_EQ(s.frame.page_no, page_numbers[p]);
            EXPECT_EQ(s.x, s.frame.column_no == 1 ? kLeft : kLeft + kColumnWidth + kGap) << f;
            EXPECT_GE(s.y, kTop);
            EXPECT_LE(s.y + s.height, kBottomLimit) << f;
        }
    }
    // The second print begins with its title on a page of its own.
    EXPECT_EQ(w.seg(pages[3][0]).frame.frame_type, FRAME_PTHEADER);

    // Long problems run on in the next column or page, their later parts at
    // the columns' top, marked as continued.
    int split = 0;
    for (int32_t no = 1; no < 20; ++no) {
        std::vector<int> parts = w.parts_of(no);
        for (size_t k = 1; k < parts.size(); ++k) {
            const fseg& s = w.seg(parts[k]);
            EXPECT_EQ(s.frame.continued, 1);
            EXPECT_TRUE(s.frame.column_start || s.frame.page_start);
            EXPECT_EQ(s.y, s.frame.page_index == 1 ? w.seg(pages[0][1]).y : kTop) << no;
            ++split;
        }
    }
    EXPECT_GE(split, 3);
    // The columns of the first page start below the title.
    const fseg& first = w.seg(pages[0][1]);
    EXPECT_EQ(first.frame.column_top, 1);

    // The table: its header spans two columns, a cell two rows; borders,
    // paddings and background as the entries say.
    std::vector<int> tables = w.of_kind(FSEG_TABLE);
    ASSERT_EQ(tables.size(), 1u);
    const fseg& table = w.seg(tables[0]);
    EXPECT_EQ(table.table.row_count, 3);
    EXPECT_EQ(table.table.top_rule, 1);
    std::vector<const fseg*> cells;
    for (int c = table.table.first_cell; c >= 0; c = w.seg(c).cell.next_cell)
        cells.push_back(&w.seg(c));
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0]->cell.col_span, 2);
    EXPECT_EQ(cells[0]->cell.top_rule, 2);  // thick
    EXPECT_EQ(cells[1]->cell.top_rule, 3);  // double
    EXPECT_EQ(cells[1]->cell.has_bg, 1);
    EXPECT_EQ(w.ctx.style_keys[size_t(cells[1]->cell.bg_colour)].key, "1_255_255_204_0");
    EXPECT_EQ(cells[2]->cell.row_span, 2);
    EXPECT_EQ(cells[2]->cell.top_rule, 4);    // dotted
    EXPECT_EQ(cells[2]->cell.pad_left, 566);  // 2 mm
    EXPECT_EQ(cells[3]->cell.top_rule, 6);    // dashed
    for (const fseg* c : cells)
        EXPECT_EQ(c->cell.table_index, tables[0]);
    // The boxed text, the ruby over its base, the formula part.
    std::vector<int> boxes = w.of_kind(FSEG_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(w.seg(boxes[0]).box.top_rule, 1);
    EXPECT_GT(w.seg(boxes[0]).box.first_char, 0);
    std::vector<int> formulas = w.of_kind(FSEG_FORMULA);
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(w.seg(formulas[0]).formula.problem_no, 90000003);
    EXPECT_EQ(w.seg(formulas[0]).formula.part_index, 0);
    EXPECT_EQ(w.seg(formulas[0]).width, 3000);
    EXPECT_EQ(w.seg(formulas[0]).height, 1500);
    int ruby_annotations = 0;
    for (int i : w.of_kind(FSEG_CHAR))
        if (w.seg(i).chr.codes[0] == 0x3000 && w.seg(i).anchor > 0) {
            const int base = w.seg(i).anchor;
            EXPECT_EQ(w.seg(base).kind, FSEG_NEST);
            ruby_annotations += w.seg(base + 3).anchor > 0;
        }
    EXPECT_EQ(ruby_annotations, 1);
}

// Layout access over a composed worksheet: the pages and their walks, and
// the files of the parts its segments name.
TEST(ComposeFrames, LayoutAccessWalksTheComposedPages) {
    test_folder work("two_column_access");
    write_sample_placement(work.root / pid_folder(), 3);
    composed_worksheet w;
    w.set_style(two_column_style_text());
    w.ctx.temp_root = work.root.string();
    std::vector<std::string> blocks = two_column_blocks();
    blocks[2].insert(blocks[2].find("</p>"), "<figure src=\"pic.png\" width=\"20pt\" height=\"10pt\" />");
    ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
    FCAccess a(&w.ctx);
    ASSERT_EQ(a.CountPages(), 4);
    int32_t pw = 0, ph = 0;
    a.GetPageSize(pw, ph);
    EXPECT_EQ(pw, 59541);
    EXPECT_EQ(ph, 84207);
    // Every frame part of the worksheet is met once, on the page it names.
    std::vector<int> met;
    for (int n = 1; n <= 4; ++n)
        for (int i = a.GetPageStartIndex(n); i >= 0; i = a.NextSegment(i)) {
            const fseg* s = a.GetSegment(i);
            ASSERT_NE(s, nullptr);
            if (s->kind == FSEG_FRAME) {
                EXPECT_EQ(s->frame.page_index, n);
                met.push_back(i);
            }
            EXPECT_NE(fseg_base_kind(s->kind), FSEG_NEST) << "a nested layout in the page walk";
        }
    EXPECT_EQ(met, w.frame_parts());
    EXPECT_EQ(a.HasOverflowLine(), 0);

    // The formula part's picture and the image, in print editing and in
    // answer-sheet editing.
    const fseg& formula = w.seg(w.of_kind(FSEG_FORMULA).at(0));
    const fseg& image = w.seg(w.of_kind(FSEG_IMAGE).at(0));
    part_path_view print_edit;
    FCAccess edit(&w.ctx, &print_edit);
    const std::filesystem::path own = work.root / pid_folder() / "Original" / "Parts";
    EXPECT_EQ(edit.LoadPartMetafilePath(formula, 0, HEAD_KIND_BODY, 0), own / "90000003_D" / "frm001.emf");
    std::string name;
    std::filesystem::path path;
    ASSERT_EQ(edit.GetImagePathIn(image, "", 90000001, name, path, HEAD_KIND_BODY, 0), 0);
    EXPECT_EQ(name, "pic.png");
    EXPECT_EQ(path, own / "90000001_D" / "pic.png");
    part_path_view answer_sheet;
    answer_sheet.work_mode = WORK_MODE_ANSWER_SHEET;
    answer_sheet.prints = {{4, 1}, {7, 2}};
    answer_sheet.print_choice = 7;
    FCAccess sheet(&w.ctx, &answer_sheet);
    EXPECT_EQ(sheet.LoadPartMetafilePath(formula, 0, HEAD_KIND_BODY, 0),
              work.root / pid_folder() / "AnswerPrint" / "007" / "Parts" / "frm001.emf");
}

struct move_case {
    const char* name;
    int columns;
    std::vector<std::string> between;  // blocks between question 1 and question 2
    int32_t page, column;              // where question 2 goes
    int32_t mark;                      // the break mark on question 1's last paragraph end
};

TEST(ComposeFrames, RootBreaksMoveTheNextFrame) {
    const std::string hidden =
        sheet_frame("mondai-id=\"90000009\" type=\"mondai\" show=\"0\"", {"隠れた問題"});
    const move_case cases[] = {
        {"column break", 2, {"<cbreak />"}, 1, 2, 1},
        {"column break in the last column",
         2,
         {"<cbreak />", sample_question(8, {"二段目"}), "<cbreak />"},
         2,
         1,
         1},
        {"column break after a hidden frame", 2, {hidden, "<cbreak />"}, 1, 1, 0},
        {"page break", 1, {"<pgbreak />"}, 2, 1, 2},
        {"page break of the builder", 1, {"<pbreak />"}, 2, 1, 0},
        {"print break", 1, {"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />"}, 2, 1, 0},
        {"no break", 2, {}, 1, 1, 0},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.name);
        composed_worksheet w;
        w.set_style(c.columns == 2 ? two_column_style_text() : one_column_style_text());
        std::vector<std::string> blocks{nombre_frame(), title_frame(), sample_question(1, {"問題一"})};
        blocks.insert(blocks.end(), c.between.begin(), c.between.end());
        blocks.push_back(sample_question(2, {"問題二"}));
        ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        int32_t frames = 0;
        for (const std::string& b : blocks)
            frames += b.rfind("<frame", 0) == 0;
        std::vector<int> q1 = w.parts_of(3), q2 = w.parts_of(frames);
        ASSERT_EQ(q1.size(), 1u);
        ASSERT_EQ(q2.size(), 1u);
        const fseg& s = w.seg(q2[0]);
        EXPECT_EQ(s.frame.page_index, c.page);
        EXPECT_EQ(s.frame.column_no, c.column);
        if (c.page == 1 && c.column == 2) {
            EXPECT_EQ(s.frame.column_start, 1);
            EXPECT_EQ(s.y, w.seg(q1[0]).y);  // the columns' top
        }
        if (c.page == 2) {
            EXPECT_EQ(s.y, kTop);
        }
        const fseg* mark = last_mark(w, q1[0]);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->chr.codes[4], c.mark);
    }
}

TEST(ComposeFrames, BreakRequestsInsideAFrameSplitIt) {
    const struct {
        const char* request;
        int columns;
        int32_t page, column, continued, break_lines;
    } cases[] = {
        {"<pgbreak />", 1, 2, 1, 2, 2},
        {"<cbreak />", 2, 1, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        composed_worksheet w;
        w.set_style(c.columns == 2 ? two_column_style_text() : one_column_style_text());
        ASSERT_EQ(w.compose({nombre_frame(), title_frame(),
                             "<frame mondai-id=\"90000001\" type=\"mondai\">\r\n<p>前半</p>" +
                                 std::string(c.request) + "<p>後半</p>\r\n</frame>"}),
                  FSEGS_DONE)
            << w.msg;
        EXPECT_EQ(w.check(), "");
        std::vector<int> parts = w.parts_of(3);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(w.seg(parts[0]).frame.break_lines, c.break_lines);
        const fseg& second = w.seg(parts[1]);
        EXPECT_EQ(second.frame.page_index, c.page);
        EXPECT_EQ(second.frame.column_no, c.column);
        EXPECT_EQ(second.frame.continued, c.continued);
        // The split-off part begins with its first line at its top.
        ASSERT_EQ(w.seg(parts[1] + 1).kind, FSEG_LINE);
        EXPECT_EQ(w.seg(parts[1] + 1).y, 0);
        EXPECT_EQ(w.seg(parts[1] + 1).line.split_done, 1);
    }
}

TEST(ComposeFrames, AFrameTallerThanTheSpaceRunsOnToTheNextPage) {
    composed_worksheet w;
    w.set_style(one_column_style_text());
    std::vector<std::string> paras;
    for (int k = 0; k < 12; ++k)
        paras.push_back(sample_text(200, k));
    ASSERT_EQ(w.compose({nombre_frame(), title_frame(), sample_question(1, paras)}), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    std::vector<int> parts = w.parts_of(3);
    ASSERT_GE(parts.size(), 2u);
    const fseg& first = w.seg(parts[0]);
    const fseg& second = w.seg(parts[1]);
    EXPECT_EQ(first.frame.continued, 0);
    EXPECT_EQ(second.frame.continued, 1);
    EXPECT_EQ(second.frame.page_start, 1);
    EXPECT_EQ(second.frame.page_no, 2);
    EXPECT_EQ(second.y, kTop);
    EXPECT_EQ(second.frame.frame_no, first.frame.frame_no);
    EXPECT_LE(first.y + first.height, kBottomLimit);
    // Every line of the first part lies within it; the second part's lines
    // continue from 0.
    for (int i = parts[0] + 1; i < parts[1] && w.seg(i).kind != FSEG_COLUMN_RULE; ++i)
        if (w.seg(i).kind == FSEG_LINE) {
            EXPECT_LE(w.seg(i).y + w.seg(i).height, first.height);
        }
    EXPECT_EQ(w.seg(parts[1] + 1).y, 0);
    // The two parts are linked in reading order over the page number.
    FCAccess a(&w.ctx);
    int last = -1;
    for (int i = a.GetPageStartIndex(1); i >= 0; i = a.NextSegment(i))
        last = i;
    EXPECT_EQ(w.seg(last).next, parts[1]);
    EXPECT_EQ(a.GetPageStartIndex(2), parts[1]);
}

// A frame that runs over several pages and columns: every page's walk
// keeps to its own text and ends with its own page number, whatever the
// page and column layout and whether the frame part or a title opens the
// page.
TEST(ComposeFrames, EveryPageOfASplitFrameWalksItsOwnText) {
    const std::vector<std::string> paras(150, "あ");
    const struct {
        const char* name;
        std::string style;
        bool title;
    } cases[] = {
        {"one column", one_column_style_text(), false},
        {"one column after a title", one_column_style_text(), true},
        {"two columns without rules", two_column_style_text() + "dankan-kei:FALSE;", false},
        {"two columns with rules", two_column_style_text(), false},
        {"two columns with rules after a title", two_column_style_text(), true},
        {"three columns on landscape B4",
         one_column_style_text() + "paper-size:B4;orientation:LANDSCAPE;dansu:3;", false},
        {"three columns with rules on B5",
         two_column_style_text() + "paper-size:B5;dansu:3;margin-top:30;start-pagenum:7;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        composed_worksheet w;
        w.set_style(c.style);
        std::vector<std::string> blocks{nombre_frame()};
        if (c.title) blocks.push_back(title_frame());
        blocks.push_back(sample_question(1, paras));
        // Composed again, a worksheet with a title copies the long frame's
        // segments, its page numbers among them.
        for (bool again : {false, true}) {
            SCOPED_TRACE(again ? "composed again" : "composed");
            ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
            EXPECT_EQ(w.check(), "");
            if (c.title && again) {
                EXPECT_EQ(w.ctx.frames.back().state, 2) << "the long frame is copied";
            }
            FCAccess a(&w.ctx);
            const int pages = a.CountPages();
            ASSERT_GE(pages, 2);
            const int32_t first = w.style.start_pagenum;
            int text = 0;
            for (int p = 1; p <= pages; ++p) {
                SCOPED_TRACE(p);
                int on_page = 0, number = -1;
                for (int i = a.GetPageStartIndex(p); i >= 0; i = a.NextSegment(i)) {
                    on_page += w.seg(i).kind == FSEG_CHAR && w.seg(i).chr.codes[0] == u'あ';
                    if (w.seg(i).kind == FSEG_FRAME + FSEG_NOMBRE_BASE) number = i;
                }
                EXPECT_GT(on_page, 0);
                text += on_page;
                const std::string digits = std::to_string(first + p - 1);
                EXPECT_EQ(number > 0 ? nombre_digits(w, number) : u"",
                          u"- " + std::u16string(digits.begin(), digits.end()) + u" -");
            }
            EXPECT_EQ(text, 150);
        }
    }
}

// The nested layouts of a frame lie before its first part; when a table,
// a box or a justified run moves on with the second part, the links to it
// move too.
TEST(ComposeFrames, LinksIntoASplitOffPartMoveWithIt) {
    composed_worksheet w;
    w.set_style(one_column_style_text());
    std::vector<std::string> paras;
    for (int k = 0; k < 14; ++k)
        paras.push_back(sample_text(200, k));
    paras.push_back(sample_table());
    paras.push_back("<kakomi frame=\"thin\">枠</kakomi>と<jidori width=\"4\">均等</jidori>");
    ASSERT_EQ(w.compose({nombre_frame(), title_frame(), sample_question(1, paras)}), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    std::vector<int> parts = w.parts_of(3);
    ASSERT_EQ(parts.size(), 2u);
    const int second = parts[1];
    std::vector<int> tables = w.of_kind(FSEG_TABLE), boxes = w.of_kind(FSEG_BOX),
                     runs = w.of_kind(FSEG_JIDORI);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GT(tables[0], second);
    for (int c = w.seg(tables[0]).table.first_cell; c >= 0; c = w.seg(c).cell.next_cell)
        EXPECT_EQ(w.seg(c).cell.table_index, tables[0]);
    const fseg& box = w.seg(boxes[0]);
    EXPECT_GT(boxes[0], second);
    EXPECT_EQ(w.seg(box.anchor).nest.object_index, boxes[0]);
    const fseg& run = w.seg(runs[0]);
    EXPECT_EQ(w.seg(run.anchor).nest.object_index, runs[0]);
    int linked = 0;
    for (int i = run.jidori.first_char; i > 0 && i <= run.jidori.last_char; ++i)
        if (w.seg(i).kind == FSEG_CHAR) {
            EXPECT_EQ(w.seg(i).chr.object_link, runs[0]);
            ++linked;
        }
    EXPECT_EQ(linked, 2);
}

// Paragraphs of plain text ahead of what a test places, so that the end of
// the page falls elsewhere in it.
std::vector<std::string> lead_paragraphs(int lead) {
    std::vector<std::string> paras;
    for (int k = 0; k < lead; ++k)
        paras.push_back(sample_text(90, k));
    return paras;
}

// A floating picture and the lines beside it stay in one part, wherever
// the end of the page falls.
TEST(ComposeFrames, AFloatStaysWithTheLinesBesideIt) {
    for (int lead = 9; lead <= 27; lead += 3) {
        SCOPED_TRACE(lead);
        composed_worksheet w;
        w.set_style(one_column_style_text());
        std::vector<std::string> paras = lead_paragraphs(lead);
        paras.push_back("<figure src=\"f.png\" width=\"80pt\" height=\"120pt\" float=\"left\" />" +
                        sample_text(400, 3));
        paras.push_back(sample_text(300, 5));
        ASSERT_EQ(w.compose({nombre_frame(), title_frame(), sample_question(1, paras)}), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        std::vector<int> images = w.of_kind(FSEG_IMAGE);
        ASSERT_EQ(images.size(), 1u);
        int part = images[0];
        while (w.seg(part).kind != FSEG_FRAME)
            --part;
        const fseg& image = w.seg(images[0]);
        EXPECT_GT(image.line_obj_attr, 0);
        EXPECT_LE(image.y + image.height, w.seg(part).height);
        EXPECT_LE(w.seg(part).y + w.seg(part).height, kBottomLimit);
        // The lines of its float region are in the same part.
        const int32_t group = w.seg(images[0] - 1).line.float_group;
        ASSERT_GT(group, 0);
        for (int i : w.of_kind(FSEG_LINE)) {
            if (w.seg(i).line.float_group != group || w.seg(i).owner_frame != 3) continue;
            int owner = i;
            while (w.seg(owner).kind != FSEG_FRAME)
                --owner;
            EXPECT_EQ(owner, part) << i;
        }
    }
}

TEST(ComposeFrames, FailuresNameTheirCause) {
    std::vector<std::string> lines(80, "答");
    const struct {
        const char* name;
        std::string block;
        int code;
        const char* message;
    } cases[] = {
        {"other root element", "<note />", 9, "root直下にframe/nombre以外の要素が出現しました"},
        {"figure taller than the page",
         sample_question(1, {"<dobj id=\"90000001_frm001\" fw=\"3000\" fh=\"90000\" />"}), 15,
         "段落(行)内のオブジェクトが頁サイズを超えてしまいました。"},
        {"first line below an empty page",
         "<frame mondai-id=\"90000001\" type=\"mondai\">\r\n<p space-before=\"760pt\">あ</p>\r\n</frame>", 4,
         "ページに収まらないオブジェクトがありました。"},
        {"all-answers heading taller than the page",
         sheet_frame("type=\"zenkaito\" multicol=\"true\" show=\"1\"", lines), 18,
         "ページに収まらないオブジェクトがありました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        composed_worksheet w;
        w.set_style(one_column_style_text());
        EXPECT_EQ(w.compose({nombre_frame(), c.block}), FSEGS_FAILED);
        EXPECT_EQ(w.msg, c.message);
        EXPECT_EQ(w.ctx.last_error, c.code);
        // A failed composition is never reused.
        EXPECT_TRUE(w.ctx.prev_frames.empty());
    }
}

// Documents no builder writes compose or fail with a message, never
// leaving a broken array.
TEST(ComposeFrames, OddDocumentsComposeOrFailCleanly) {
    const std::vector<std::vector<std::string>> documents = {
        {sample_question(1, {"大きな空き"}, " space-before=\"99999999pt\" space-after=\"99999999pt\""),
         sample_question(2, {"次"})},
        {sample_question(1, {"巨大な文字"}, " font-size=\"100000pt\"")},
        {"<cbreak />", "<pgbreak />", "<cbreak />"},
        {sample_question(1, {"一"}), "<cbreak />", "<cbreak />", "<cbreak />", sample_question(2, {"二"})},
        {sheet_frame("type=\"ptheader\"", {"題"}), "<cbreak />", sample_question(1, {"一"})},
        {sample_question(1, {"<pgbreak />", "<pgbreak />", "<cbreak />"}), sample_question(2, {"二"})},
        {sheet_frame("type=\"nombre\"", {"1"}), sheet_frame("type=\"nombre\"", {"2"}),
         sample_question(1, {"一"})},
        {sample_question(1,
                         {"<table><tgroup cols=\"1\"><tbody><row><entry><pgbreak />あ</entry></row></tbody>"
                          "</tgroup></table>"})},
        {"<frame type=\"zenkaito\" show=\"1\">\r\n</frame>", sample_question(1, {""})},
        {sample_question(1, {"<table><tgroup cols=\"2\"><tbody><row><entry namest=\"-2147483648\" "
                             "nameend=\"2147483647\" morerows=\"2147483647\">あ</entry></row><row><entry "
                             "namest=\"2147483647\" nameend=\"-2147483648\">い</entry></row></tbody></tgroup>"
                             "</table>"})},
        {sample_question(
            1, {"<table><tgroup cols=\"2\"><tbody><row><entry namest=\"1\" "
                "nameend=\"2147483647\">あ</entry><entry>い</entry></row></tbody></tgroup></table>"})},
    };
    for (const std::string& style :
         {one_column_style_text(), two_column_style_text() + "daimon-pagebreak:TRUE;"})
        for (size_t k = 0; k < documents.size(); ++k) {
            SCOPED_TRACE(k);
            composed_worksheet w;
            w.set_style(style);
            std::vector<std::string> blocks{nombre_frame()};
            blocks.insert(blocks.end(), documents[k].begin(), documents[k].end());
            const int r = w.compose(blocks);
            if (r == FSEGS_FAILED) {
                EXPECT_FALSE(w.msg.empty());
                EXPECT_NE(w.ctx.last_error, 0);
                continue;
            }
            EXPECT_EQ(w.check(), "");
            for (int f : w.frame_parts())
                EXPECT_LE(w.seg(f).frame.page_index, 100);
        }
}

TEST(ComposeFrames, TheEndSegmentNeedsRoom) {
    composed_worksheet w;
    ASSERT_EQ(w.compose({nombre_frame(), title_frame()}), FSEGS_DONE);
    const int count = w.ctx.seg_count;
    // Room for everything but the end of the array.
    w.capacity = count - 1;
    w.ctx.full_recompose = 1;
    EXPECT_EQ(w.compose({nombre_frame(), title_frame()}), FSEGS_FAILED);
    EXPECT_EQ(w.msg, "Final segments capacity over(2)");
    // No room for the end of the document's list.
    w.capacity = count - 2;
    EXPECT_EQ(w.compose({nombre_frame(), title_frame()}), FSEGS_FAILED);
    EXPECT_EQ(w.msg, "FSEG_END作成処理でエラーが発生しました。");
    EXPECT_EQ(w.ctx.last_error, 10);
}

TEST(ComposeFrames, NewBigQuestionsStartNewColumns) {
    const struct {
        const char* name;
        std::vector<std::string> blocks;
        std::vector<std::pair<int32_t, int32_t>> places;  // page and column of each question
    } cases[] = {
        {"each question",
         {sample_question(1, {"一"}), sample_question(2, {"二"}), sample_question(3, {"三"})},
         {{1, 1}, {1, 2}, {2, 1}}},
        // A break and a new question move one column together.
        {"after a column break",
         {sample_question(1, {"一"}), "<cbreak />", sample_question(2, {"二"})},
         {{1, 1}, {1, 2}}},
        {"frames of one problem",
         {sample_question(1, {"一"}), sample_question(1, {"小問"}, " seq=\"1\"")},
         {{1, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        composed_worksheet w;
        w.set_style(two_column_style_text() + "daimon-pagebreak:TRUE;");
        std::vector<std::string> blocks{nombre_frame(), title_frame()};
        blocks.insert(blocks.end(), c.blocks.begin(), c.blocks.end());
        ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
        std::vector<std::pair<int32_t, int32_t>> places;
        for (int f : w.frame_parts())
            if (w.seg(f).frame.frame_type == FRAME_MONDAI)
                places.emplace_back(w.seg(f).frame.page_index, w.seg(f).frame.column_no);
        EXPECT_EQ(places, c.places);
    }
}

TEST(ComposeFrames, HiddenHeadersAfterTheTitleTakeNoRoom) {
    // The builder writes empty headers hidden; the question after them
    // still fixes the columns' top, and its second part goes there.
    composed_worksheet w;
    w.set_style(two_column_style_text());
    std::vector<std::string> paras;
    for (int k = 0; k < 10; ++k)
        paras.push_back(sample_text(200, k));
    ASSERT_EQ(w.compose({nombre_frame(), title_frame(),
                         sheet_frame("type=\"b-qu-header\" mondai-id=\"90000001\" show=\"0\"", {""}),
                         sample_question(1, paras)}),
              FSEGS_DONE)
        << w.msg;
    std::vector<int> parts = w.parts_of(4);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(w.seg(parts[0]).frame.column_top, 1);
    EXPECT_EQ(w.seg(parts[1]).frame.column_no, 2);
    EXPECT_EQ(w.seg(parts[1]).y, w.seg(parts[0]).y);
}

TEST(ComposeFrames, PageNumbersCountFromTheStyle) {
    composed_worksheet w;
    w.set_style(one_column_style_text() + "start-pagenum:3;");
    ASSERT_EQ(w.compose({nombre_frame(), title_frame(), "<pgbreak />", sample_question(1, {"次"})}),
              FSEGS_DONE);
    std::vector<std::vector<int>> nombres = page_frames(w, FSEG_FRAME + FSEG_NOMBRE_BASE);
    ASSERT_EQ(nombres.size(), 2u);
    EXPECT_EQ(nombre_digits(w, nombres[0][0]), u"- 3 -");
    EXPECT_EQ(nombre_digits(w, nombres[1][0]), u"- 4 -");

    // The count runs on past the 32-bit range.
    composed_worksheet big;
    big.set_style(one_column_style_text() + "start-pagenum:2147483647;");
    ASSERT_EQ(big.compose({nombre_frame(), title_frame(), "<pgbreak />", sample_question(1, {"次"})}),
              FSEGS_DONE);
    nombres = page_frames(big, FSEG_FRAME + FSEG_NOMBRE_BASE);
    ASSERT_EQ(nombres.size(), 2u);
    EXPECT_EQ(nombre_digits(big, nombres[1][0]), u"- 2147483648 -");
}

// A print style whose margins, gaps or sizes leave the page no body is not
// composed.
TEST(ComposeFrames, PrintStylesWithoutABodyFail) {
    for (const char* setting :
         {"margin-left:-1e30;", "margin-top:999999;", "margin-right:160;margin-left:60;",
          "mondai-gyokan:99999999;", "size:-1e9;", "dansu:2;dankan:1e9;"}) {
        SCOPED_TRACE(setting);
        composed_worksheet w;
        w.set_style(one_column_style_text() + setting);
        EXPECT_EQ(w.compose({nombre_frame(), sample_question(1, {"次"})}), FSEGS_FAILED);
        EXPECT_EQ(w.msg, "ページに収まらないオブジェクトがありました。");
    }
    // Numbers that are not numbers read as 0: a page-number size takes no
    // room of its own, a margin is no margin.
    for (const char* setting : {"nombre-size:nan;", "margin-left:nan;"}) {
        SCOPED_TRACE(setting);
        composed_worksheet w;
        w.set_style(one_column_style_text() + setting);
        ASSERT_EQ(w.compose({nombre_frame(), sample_question(1, {"次"})}), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
    }
}

TEST(ComposeFrames, AHiddenAllAnswersHeadingHidesTheAnswers) {
    composed_worksheet w;
    ASSERT_EQ(w.compose({nombre_frame(), title_frame(), sample_question(1, {"問"}), "<pbreak />",
                         sheet_frame("type=\"zenkaito\" multicol=\"true\" show=\"0\"", {"答・解説"}),
                         sheet_frame("type=\"kotae\" mondai-id=\"90000001\" show=\"1\"", {"答"}),
                         sheet_frame("type=\"kaito\" mondai-id=\"90000001\" show=\"1\"", {"解説"})}),
              FSEGS_DONE)
        << w.msg;
    EXPECT_EQ(w.check(), "");
    std::vector<int> parts = w.frame_parts();
    ASSERT_EQ(parts.size(), 5u);
    for (size_t k = 2; k < 5; ++k)
        EXPECT_EQ(w.seg(parts[k]).frame.hidden, 1) << k;
    // Nothing after the break is shown: one page.
    EXPECT_EQ(w.pages(), 1);
}

// Past 100 pages the worksheet is cut without an error, and the context
// says so; exactly 100 pages lose nothing.
TEST(ComposeFrames, ThePageLimit) {
    for (int frames : {100, 103}) {
        SCOPED_TRACE(frames);
        composed_worksheet w;
        w.set_style(one_column_style_text());
        std::vector<std::string> blocks{nombre_frame(), title_frame()};
        for (int k = 1; k < frames; ++k) {
            blocks.push_back("<pgbreak />");
            blocks.push_back(sample_question(k, {"問題"}));
        }
        ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        EXPECT_EQ(w.pages(), 100);
        EXPECT_EQ(w.ctx.page_limit_cut, frames > 100 ? 1 : 0);
        const std::vector<int> parts = w.frame_parts();
        EXPECT_EQ(w.seg(parts.back()).frame.page_index, 100);
        EXPECT_EQ(int(parts.size()), 100);
        FCAccess a(&w.ctx);
        EXPECT_EQ(a.CountPages(), 100);
    }
}

TEST(ComposeFrames, TheSingleProblemViewIsOnePage) {
    composed_worksheet w;
    w.ctx.doc_mode = 1;
    w.layout_mode = 1;
    std::vector<std::string> paras;
    for (int k = 0; k < 70; ++k)
        paras.push_back(sample_text(20, k));
    ASSERT_EQ(w.compose(std::vector<std::string>{sample_question(1, paras)}), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    std::vector<int> parts = w.frame_parts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(w.pages(), 1);
    EXPECT_GT(w.seg(parts[0]).height, 84207);
    EXPECT_GE(w.ctx.page_height, w.seg(parts[0]).y + w.seg(parts[0]).height + 8000);
    EXPECT_EQ(w.seg(0).height, w.ctx.page_height);
}


// Every line and picture of every part on every page ends within the
// page's body.
void expect_parts_within_the_body(composed_worksheet& w) {
    for (const std::vector<int>& page : page_frames(w))
        for (int part : page) {
            const fseg& p = w.seg(part);
            for (int i = part + 1; i < w.ctx.seg_count; ++i) {
                const fseg& s = w.seg(i);
                if (s.kind == FSEG_FRAME || s.kind >= FSEG_NOMBRE_BASE || s.kind == FSEG_END) break;
                if (s.kind == FSEG_LINE || s.kind == FSEG_IMAGE)
                    EXPECT_LE(p.y + s.y + s.height, kBottomLimit) << "part " << part << " segment " << i;
            }
        }
}

// Older worksheets carry print heads written without multicol: the columns
// below such a head start where it ends, so frames split and move on to
// the next column or page as below any head.
TEST(ComposeFrames, AHeadWithoutMulticolStillFixesTheColumnsTop) {
    const std::string old_head = "multicol=\"true\" ";
    for (int columns : {1, 2}) {
        SCOPED_TRACE(columns);
        std::vector<std::string> blocks = two_column_blocks(4, false);
        for (std::string& b : blocks)
            if (std::size_t at = b.find(old_head); at != std::string::npos && b.find("ptheader") != std::string::npos)
                b.erase(at, old_head.size());
        composed_worksheet w;
        w.set_style(columns == 1 ? one_column_style_text() : two_column_style_text());
        ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        EXPECT_GE(page_frames(w).size(), 2u);
        expect_parts_within_the_body(w);
    }
}

// A frame with many floating pictures: the lines beside the twentieth
// overflow the page like those beside any other, wherever the end of the
// page falls among them.
TEST(ComposeFrames, TheLinesBesideEveryFloatOverflowThePage) {
    for (int lead = 0; lead <= 24; lead += 2) {
        SCOPED_TRACE(lead);
        composed_worksheet w;
        w.set_style(one_column_style_text());
        std::vector<std::string> paras = lead_paragraphs(lead);
        for (int k = 0; k < 24; ++k)
            paras.push_back("<figure src=\"f.png\" width=\"40pt\" height=\"30pt\" float=\"left\" />" +
                            sample_text(k == 19 ? 600 : 120, k));
        ASSERT_EQ(w.compose({nombre_frame(), title_frame(), sample_question(1, paras)}), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        std::set<int32_t> groups;
        for (int i : w.of_kind(FSEG_LINE))
            groups.insert(w.seg(i).line.float_group);
        ASSERT_TRUE(groups.count(20));
        expect_parts_within_the_body(w);
    }
}

}  // namespace
