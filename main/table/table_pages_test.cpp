/*
 * Drives the property pages against a real worksheet table and checks the stored table text, the
 * message numbers and the rollback. A page_run puts the caret in a cell and runs the properties
 * command, whose callback loads a model, prepares the pages and fills their line styles. A test
 * then changes page fields directly, where a window would copy its controls, and calls the apply
 * or leave operation. Pages, model and worksheet share state by pointer, so the sheet must outlive
 * the page_run.
 */
#include <gtest/gtest.h>

#include "main/table/table_commands_test_support.h"
#include "main/table/table_pages.h"

namespace {

// The property pages over a worksheet's table, prepared as the properties
// command prepares them, with the pages' messages recorded.
struct page_run {
    table_sheet& s;
    table_page_set pages;
    table_page_env env;
    std::vector<std::pair<int, std::vector<std::string>>> messages;
    std::unique_ptr<TableModel> model;

    // The message callback captures this, so a page_run must stay where it was built and not be
    // copied or moved. The environment has to be complete before reopen, because preparing the
    // pages already uses it.
    page_run(table_sheet& sheet, int row, int column) : s(sheet) {
        env.commands = &s.commands;
        env.segments = &s.ctx();
        env.base_char_size = 10.5;
        env.message = [this](int n, const std::vector<std::string>& args) { messages.push_back({n, args}); };
        s.caret_in(0, row, column);
        reopen(-1);
    }
    // The properties command once more (the dialog opened again, or a
    // preset of the table bar).
    void reopen(int preset) {
        // The callback stays installed in the sheet after this call and refers to this page_run. A
        // later page_run on the same sheet replaces it in its own constructor before running the
        // command.
        s.on_properties = [this, preset](const table_property_request& r, int p) {
            // The command's model lives for the command only: the test keeps
            // a copy of the worksheet's table loaded the same way.
            (void)p;
            // The pages are cleared first because they still point at the previous model, which
            // the next statement destroys.
            pages = table_page_set{};
            model = std::make_unique<TableModel>();
            // A failed assertion leaves only this callback; the pages then stay blank with no
            // table attached.
            ASSERT_EQ(s.tables.LoadTableAtSelection(*model), 0);
            PreparePages(pages, r.caret_cell, r.top_left, r.frame_width, model.get(), env);
            for (int i = 0; i < 4; ++i)
                FillLineStyles(*PageAt(pages, i), {"1|細線", "2|太線", "3|二重線", "4|点線", "6|破線"}, 0);
            // Runs last, since a preset needs the attached table. A preset of -1 only opens the
            // pages.
            if (preset >= 0) ApplyBorderPreset(pages.cell, preset, env);
        };
        s.tables.ShowTableProperties(preset);
    }
    // 0 stands for no message, which lets the case tables use 0 for an apply that must succeed.
    int last_message() const { return messages.empty() ? 0 : messages.back().first; }
};

// Gives the opening tag of an entry, attributes only, counting from 0 in text order: in a 3 by 3
// table, the cell in row 2, column 2 is entry 4. The result is empty when there are too few
// entries. Testing for npos in the loop matters, as npos + 1 would wrap to 0 and restart the
// search.
std::string stored_entry(const table_sheet& s, int nth) {
    const std::string t = s.table_text();
    std::size_t at = t.find("<entry");
    for (; at != std::string::npos && nth > 0; --nth)
        at = t.find("<entry", at + 1);
    return at == std::string::npos ? std::string() : t.substr(at, t.find('>', at) - at + 1);
}

TEST(TablePages, TheTablePagePlacesTheTableAndSetsItsMargins) {
    table_sheet s({letters_table("ab|cd")});
    const std::string before = s.text();
    page_run p(s, 1, 1);
    OpenTablePage(p.pages.table);
    EXPECT_EQ(p.pages.table.placement, PLACE_LEFT);
    p.pages.table.placement = PLACE_RIGHT;
    p.pages.table.leftMargin = p.pages.table.rightMargin = 2;
    EXPECT_EQ(ApplyTablePage(p.pages.table, p.env), 1) << s.last_shown();
    const std::string t = s.table_text();
    EXPECT_NE(t.find("align=\"right\""), std::string::npos) << t;
    EXPECT_NE(t.find("table-align=\"right\""), std::string::npos) << t;
    EXPECT_NE(t.find("margin=\"0.00mm,2.00mm,0.00mm,2.00mm\""), std::string::npos) << t;
    // A single undo must bring back the whole text, so placement and margins have to be stored as
    // one step.
    EXPECT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
}

TEST(TablePages, TheTablePageRefusesWhatDoesNotFit) {
    table_sheet s({letters_table("ab")});
    page_run p(s, 1, 1);
    table_page_state& t = p.pages.table;
    OpenTablePage(t);
    // The frame width goes from points to millimetres, less 20 for two columns of 10, and is cut
    // to a whole number: 200 points give 70.5, then 50.5, then 50.
    const int free = int(double(t.frame_width) * 100.0 / 283.5 - 20.0);
    ASSERT_GT(free, 10);
    struct row {
        const char* name;
        int placement;
        double indent, left, right, bottom;
        int message;
        std::vector<std::string> args;
    };
    // With 50 free, the first case asks for 49 + 1 + 1 = 51 and is refused with 50 as the
    // message's argument. Centred, only the margins' 2 count, so the same numbers pass.
    const row rows[] = {
        {"indent and margins one above the free width", PLACE_LEFT, double(free - 1), 1, 1, 0, 240, {std::to_string(free)}},
        // A centred table does not count its indent.
        {"centred, the same indent", PLACE_CENTER, double(free - 1), 1, 1, 0, 0, {}},
        {"a bottom margin of 30.5", PLACE_CENTER, 0, 0, 0, 30.5, 226, {"下マージン", "0以上30以下"}},
    };
    // The cases share one page and one sheet, and the centred case really changes the table. Each
    // round therefore sets all the fields it varies and takes its own text to compare with.
    for (const row& r : rows) {
        p.messages.clear();
        const std::string before = s.text();
        t.placement = r.placement;
        t.indent = r.indent;
        t.leftMargin = r.left;
        t.rightMargin = r.right;
        t.bottomMargin = r.bottom;
        const int applied = ApplyTablePage(t, p.env);
        EXPECT_EQ(applied, r.message ? 0 : 1) << r.name;
        EXPECT_EQ(p.last_message(), r.message) << r.name;
        // The arguments are read only after a refusal, because back() on an empty list is
        // undefined.
        if (r.message) {
            EXPECT_EQ(p.messages.back().second, r.args) << r.name;
            EXPECT_EQ(s.text(), before) << r.name;
        }
    }
}

TEST(TablePages, TextFlowNeedsAParagraphBehindTheTable) {
    for (const bool paragraph_after : {false, true}) {
        // A worksheet paragraph ("<p>") behind the table, or the frame's end.
        table_sheet s({letters_table("ab") + (paragraph_after ? "<p>表の後の段落</p>" : "")}, false);
        page_run p(s, 1, 1);
        table_page_state& t = p.pages.table;
        OpenTablePage(t);
        // Placement is the same in both rounds, so only the paragraph behind the table can decide
        // the result.
        t.placement = PLACE_LEFT;
        t.wrap = true;
        EXPECT_EQ(ApplyTablePage(t, p.env), paragraph_after ? 1 : 0) << paragraph_after;
        EXPECT_EQ(p.last_message(), paragraph_after ? 0 : 244);
        EXPECT_EQ(s.table_text().find("text-wrap=\"true\"") != std::string::npos, paragraph_after) << s.table_text();
    }
}

TEST(TablePages, TheCellPageSetsPaddingsForEveryCellAndAFallingDiagonal) {
    table_sheet s({letters_table("ab|cd")});
    page_run p(s, 1, 2);
    cell_page_state& c = p.pages.cell;
    OpenCellPage(c, p.env);
    EXPECT_EQ(c.wholeTable, 1);
    LoadCellPage(c);
    // Only the top padding is changed after the load; the expected 0.5, 0.0 and 0.5 for right,
    // bottom and left are what the page already held.
    c.topPadding = 1.5;
    c.selection = 0;  // 細線
    PickDiagonalLine(c, LINE_FALLING);
    EXPECT_EQ(c.working.lines[LINE_FALLING], 1);
    // The radios are separate fields, so choosing one means clearing the other by hand.
    c.bottom = 1;
    c.middle = 0;
    EXPECT_EQ(ApplyCellPage(c, p.env), 1) << s.last_shown();
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(stored_entry(s, i).find("padding=\"1.5mm,0.5mm,0.0mm,0.5mm\""), std::string::npos) << stored_entry(s, i);
    const std::string t = s.table_text();
    EXPECT_NE(t.find("<diag-d />"), std::string::npos) << t;
    // The first and last match coincide, so exactly one cell has the diagonal, although the
    // paddings went to all four.
    EXPECT_EQ(t.find("<diag-d />"), t.rfind("<diag-d />"));
    EXPECT_NE(stored_entry(s, 1).find("valign=\"bottom\""), std::string::npos) << stored_entry(s, 1);
    EXPECT_EQ(stored_entry(s, 0).find("valign=\"bottom\""), std::string::npos) << stored_entry(s, 0);
    // Opened again, the paddings are uniform.
    p.reopen(-1);
    OpenCellPage(p.pages.cell, p.env);
    EXPECT_EQ(p.pages.cell.wholeTable, 1);
    EXPECT_DOUBLE_EQ(p.pages.cell.topPadding, 1.5);
}

TEST(TablePages, PickingALineForASide) {
    table_page_base page;
    // The entry without a separator still takes a place in the list, so the item after it keeps
    // index 3. Default index 1 selects type 2.
    FillLineStyles(page, {"1|細線", "2|太線", "bad", "6|破線"}, 1);
    EXPECT_EQ(page.selection, 1);
    ASSERT_EQ(page.styles.size(), 4u);
    EXPECT_EQ(page.styles[3].type, 6);
    page.mixed[SIDE_KEY_TOP] = 1;
    PickSideLine(page, LINE_TOP);
    EXPECT_EQ(page.working.lines[LINE_TOP], 2);
    EXPECT_EQ(IsSideMixed(page, SIDE_KEY_TOP), 0);
    PickSideLine(page, LINE_TOP);  // the same style again: none
    EXPECT_EQ(page.working.lines[LINE_TOP], 0);
    page.selection = 0;  // the first item is a style of its own
    PickSideLine(page, LINE_LEFT);
    EXPECT_EQ(page.working.lines[LINE_LEFT], 1);
    page.selection = -1;  // nothing chosen: none
    // A line is put here first so that the pick has something to clear.
    page.working.lines[LINE_RIGHT] = 3;
    PickSideLine(page, LINE_RIGHT);
    EXPECT_EQ(page.working.lines[LINE_RIGHT], 0);
    EXPECT_EQ(page.modified, 1);
}

TEST(TablePages, TheBarsPresetFourClearsTheCaretCellsSidesWithoutTheDialog) {
    table_sheet s({letters_table("abc|def|ghi")});
    page_run p(s, 2, 2);
    p.reopen(4);
    EXPECT_EQ(s.last_preset, 4);
    TableModel m;
    // The model is loaded anew from the stored text, so the checks see what reached the worksheet
    // and not the page's own model.
    std::string t = s.table_text();
    t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
    ASSERT_EQ(m.Load(to_wide(t)), 0);
    // Model cells count from 0 while the caret was placed counting from 1, so cell (1, 1) is the
    // caret cell in row 2, column 2.
    for (int side = BORDER_TOP; side <= BORDER_LEFT; ++side)
        EXPECT_EQ(m.cell(1, 1)->borders[side], 0) << side;
    // The neighbours facing it open too; the corners keep theirs.
    EXPECT_EQ(m.cell(0, 1)->borders[BORDER_BOTTOM], 0);
    EXPECT_EQ(m.cell(0, 0)->borders[BORDER_BOTTOM], 1);
    // A preset touches neither alignment nor paddings.
    EXPECT_EQ(stored_entry(s, 4).find("padding"), stored_entry(s, 0).find("padding"));
}

TEST(TablePages, LeavingAModifiedPageAsks) {
    table_sheet s({letters_table("ab")});
    page_run p(s, 1, 1);
    table_page_state& t = p.pages.table;
    OpenTablePage(t);
    const std::string before = s.text();
    t.leftMargin = 3;
    t.modified = 1;
    int asked = 0;
    // Cancel: the page stays with its entries.
    EXPECT_EQ(LeavePage(p.pages, 0, [&] { ++asked; return int(PAGE_ANSWER_CANCEL); }, p.env), 0);
    EXPECT_EQ(t.leftMargin, 3);
    EXPECT_EQ(t.modified, 1);
    // No: the stored values come back, nothing is applied.
    EXPECT_EQ(LeavePage(p.pages, 0, [&] { ++asked; return int(PAGE_ANSWER_NO); }, p.env), 1);
    EXPECT_EQ(t.leftMargin, 0);
    EXPECT_EQ(t.modified, 0);
    EXPECT_EQ(s.text(), before);
    // Unmodified: no question.
    EXPECT_EQ(LeavePage(p.pages, 0, [&] { ++asked; return int(PAGE_ANSWER_YES); }, p.env), 1);
    // Only the Cancel and No rounds count; leaving the unmodified page must not call ask, even
    // though its answer would be Yes.
    EXPECT_EQ(asked, 2);
    // Yes applies.
    t.leftMargin = 1;
    t.modified = 1;
    EXPECT_EQ(LeavePage(p.pages, 0, [&] { return int(PAGE_ANSWER_YES); }, p.env), 1);
    // The closing quote ties the value to the end of the attribute, where the left margin stands
    // as the last of the four.
    EXPECT_NE(s.table_text().find("1.00mm\""), std::string::npos) << s.table_text();
}

TEST(TablePages, TheColumnPageChecksTheWidth) {
    struct row {
        const char* name;
        double width;
        int message;
        std::string widths;
    };
    const row rows[] = {
        {"zero", 0, 140, "10.00,10.00"},
        {"negative", -2, 152, "10.00,10.00"},
        {"below the base character", 3.5, 152, "10.00,10.00"},
        {"wider than the frame", 900, 149, "10.00,10.00"},
        {"fifteen", 15, 0, "15.00,10.00"},
    };
    for (const row& r : rows) {
        // A new sheet for each case keeps the starting widths at 10, whatever the case before
        // stored.
        table_sheet s({letters_table("ab|cd")});
        page_run p(s, 1, 1);
        column_page_state& c = p.pages.column;
        EXPECT_DOUBLE_EQ(c.width, 10.0) << r.name;
        LoadColumnPage(c, p.env);
        // The base character of 10.5 points is about 3.70 mm at 283.5 points to 100 mm, which is
        // why a width of 3.5 is refused below.
        EXPECT_DOUBLE_EQ(c.low, 3.7) << r.name;
        c.width = r.width;
        EXPECT_EQ(ApplyColumnPage(c, p.env), r.message ? 0 : 1) << r.name;
        EXPECT_EQ(p.last_message(), r.message) << r.name;
        TableModel m;
        std::string t = s.table_text();
        t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
        ASSERT_EQ(m.Load(to_wide(t)), 0);
        // Widening the first column to 15 leaves the second at 10, so the table grows instead of
        // taking room from its neighbour.
        EXPECT_EQ(table_widths(m), r.widths) << r.name;
    }
}

TEST(TablePages, TheRowPageSetsTheRowsBordersUnlessItCrossesAVerticalMerge) {
    table_sheet s({merged_table()});
    {
        page_run p(s, 1, 2);
        EXPECT_FALSE(RowPageSidesEnabled(p.pages.row));
    }
    page_run p(s, 3, 1);
    row_page_state& r = p.pages.row;
    EXPECT_TRUE(RowPageSidesEnabled(r));
    LoadRowPage(r);
    r.selection = 1;  // 太線
    r.side_used = 1;
    PickSideLine(r, LINE_BOTTOM);
    EXPECT_EQ(ApplyRowPage(r, p.env), 1) << s.last_shown();
    TableModel m;
    std::string t = s.table_text();
    t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
    ASSERT_EQ(m.Load(to_wide(t)), 0);
    // Both ends of the caret row must get type 2, the list's second item, while the row above
    // keeps its bottom line of 1.
    EXPECT_EQ(m.cell(2, 0)->borders[BORDER_BOTTOM], 2);
    EXPECT_EQ(m.cell(2, 2)->borders[BORDER_BOTTOM], 2);
    EXPECT_EQ(m.cell(1, 2)->borders[BORDER_BOTTOM], 1);
}

TEST(TablePages, APaddingTheComposerRefusesRollsBackWithThePagesMessage) {
    table_sheet s({letters_table("ab", 6)});
    // Taken before the pages are opened, so the final comparison also covers the opening itself.
    const std::string before = s.text();
    page_run p(s, 1, 1);
    cell_page_state& c = p.pages.cell;
    OpenCellPage(c, p.env);
    // With the flag off, the paddings are meant for the caret cell alone; left and right together
    // ask for 20 mm there.
    c.wholeTable = 0;
    c.leftPadding = c.rightPadding = 10;
    EXPECT_EQ(ApplyCellPage(c, p.env), 0);
    EXPECT_TRUE(s.last_shown() == "[M0339] 表のプロパティのセル設定適用処理後の組版処理に失敗しました。" ||
                s.last_shown() == "[M0118] 表挿入の処理に失敗しました。")
        << s.last_shown();
    EXPECT_EQ(s.text(), before);
}

}  // namespace
