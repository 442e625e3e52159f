#include "main/document/print_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "main/document/print_table_undo.h"
#include "platform/text/encoding.h"
#include "tests/support/fixtures.h"

namespace {

struct prints {
    PrintTable table;
    print_undo_state undo;
    varno_style document;
    int32_t caret = 0;
    int marked = 0;
    print_table_env env;

    prints() {
        document.paper_size = u"B4";
        document.orientation = 2;
        document.margin_top = 15.9f, document.margin_right = 20.2f, document.margin_bottom = 10.5f,
        document.margin_left = 25.7f;
        document.dansu = 2;
        document.dankan = 1.5f;
        env.document_style = &document;
        env.undo = &undo;
        env.now = [] { return int64_t{1700000000}; };
        env.find_print_at_caret = [this](int32_t& index) {
            index = caret;
            return caret >= 0;
        };
        env.mark_undo_record = [this] { ++marked; };
    }
    void add(int n) {
        for (int i = 0; i < n; ++i)
            AddPrint(u"", table, true, true, false, env);
    }
    std::string name(int i) const {
        return sjis_to_utf8(table.records[static_cast<std::size_t>(i)].print_name);
    }
    void check() const {
        std::string msg;
        EXPECT_EQ(validate_print_table(table, msg), 0) << msg;
    }
};

TEST(PrintTable, AddTakesTheSmallestFreeIdAndName) {
    prints p;
    p.add(3);
    p.check();
    EXPECT_EQ(p.name(2), "プリントNo.3");
    EXPECT_EQ(p.table.records[0].question_create_date, 1700000000);
    EXPECT_EQ(p.table.records[0].answer_rebuild_flg, 1);
    // The first print takes the document's page settings, truncated.
    const varno_page_style& page = p.table.records[0].print_style;
    EXPECT_EQ(page.paper_size, u"B4");
    EXPECT_EQ(page.margin_top, 15);
    EXPECT_EQ(page.margin_right, 20);
    EXPECT_EQ(page.margin_bottom, 10);
    EXPECT_EQ(page.margin_left, 25);
    EXPECT_EQ(p.table.records[2].print_style.dansu, 2);

    // Removing the second print (the callers' sequence) frees id 2 and its
    // name, which the next print takes.
    p.table.records[1].answer_text = "second";
    p.table.records[2].answer_text = "third";
    ShiftPrintRecords(-1, 2, p.table);
    --p.table.count;
    p.check();
    EXPECT_EQ(p.table.records[1].answer_text, "third");
    p.add(1);
    EXPECT_EQ(p.table.records[2].print_id, 2);
    EXPECT_EQ(p.name(2), "プリントNo.2");
    p.check();
}

TEST(PrintTable, FullTable) {
    prints p;
    p.add(100);
    EXPECT_EQ(p.table.count, 100);
    p.add(1);
    EXPECT_EQ(p.table.count, 100);
    EXPECT_FALSE(InsertPrintAtCaret(u"", p.table, p.env));
    int32_t id = 0;
    EXPECT_FALSE(NextFreePrintId(p.table, id));
    p.check();
}

TEST(PrintTable, InsertAtTheCaret) {
    prints p;
    p.add(3);
    p.table.records[2].print_style.dansu = 3;
    p.caret = 1;
    EXPECT_TRUE(InsertPrintAtCaret(u"追加", p.table, p.env));
    EXPECT_EQ(p.table.count, 4);
    EXPECT_EQ(p.name(2), "追加");
    EXPECT_EQ(p.table.records[2].print_id, 4);
    EXPECT_EQ(p.table.records[2].print_style.dansu, 3);  // the print that follows it
    EXPECT_EQ(p.table.records[2].answer_create_date, 1700000000);
    EXPECT_EQ(p.undo.undo_list.size(), 1u);
    EXPECT_EQ(p.marked, 1);
    p.check();

    p.caret = 3;  // in the last print: as AddPrint with an undo snapshot
    EXPECT_TRUE(InsertPrintAtCaret(u"", p.table, p.env));
    EXPECT_EQ(p.table.count, 5);
    EXPECT_EQ(p.undo.undo_list.size(), 2u);
    p.caret = -1;
    EXPECT_FALSE(InsertPrintAtCaret(u"", p.table, p.env));
    EXPECT_EQ(p.table.count, 5);
}

TEST(PrintTable, NamesWithoutShiftJisAndRenaming) {
    prints p;
    p.add(1);
    EXPECT_TRUE(RenamePrint(0, p.table, u"一次関数é", p.env));
    EXPECT_EQ(p.name(0), "一次関数&#233;");
    EXPECT_FALSE(RenamePrint(1, p.table, u"x", p.env));
    EXPECT_EQ(SjisToWideString(p.table.records[0].print_name), u"一次関数&#233;");
    const std::u16string long_name(200, u'数');
    RenamePrint(0, p.table, long_name, p.env);
    EXPECT_EQ(p.table.records[0].print_name.size(), 256u);
    p.check();
}

TEST(PrintTable, ShiftAndReset) {
    prints p;
    p.add(3);
    p.table.records[0].print_style.dansu = 1;
    p.table.records[1].print_style.dansu = 2;
    p.table.records[2].print_style.dansu = 3;
    const PrintTable before = p.table;
    ShiftPrintRecords(0, 1, p.table);
    ShiftPrintRecords(-1, 5, p.table);
    EXPECT_EQ(p.table.records[1].print_id, before.records[1].print_id);
    // Opening two slots and closing them again, with the callers' count.
    ShiftPrintRecords(2, 1, p.table);
    p.table.count += 2;
    EXPECT_TRUE(print_record_is_clear(p.table.records[1]));
    EXPECT_EQ(p.table.records[3].print_style.dansu, 2);
    ShiftPrintRecords(-2, 3, p.table);
    p.table.count -= 2;
    EXPECT_EQ(p.table.records[1].print_style.dansu, 2);
    EXPECT_EQ(p.table.records[2].print_style.dansu, 3);
    p.check();

    ResetPrintRecord(p.table, 1, p.env);  // a middle print: the style of the next
    EXPECT_EQ(p.table.records[1].print_style.dansu, 3);
    EXPECT_EQ(p.table.records[1].question_create_date, 0);
    p.table.records[1].print_style.dansu = 7;
    ResetPrintRecord(p.table, 2, p.env);  // the last: the style of the previous
    EXPECT_EQ(p.table.records[2].print_style.dansu, 7);
    p.check();
    ClearPrintTable(p.table);
    p.add(1);
    p.table.records[0].print_style.dansu = 5;
    ResetPrintRecord(p.table, 0, p.env);  // the only print: the document's
    EXPECT_EQ(p.table.records[0].print_style.dansu, 2);
    p.check();
}

TEST(PrintTable, AnswerTextAndFolders) {
    test_folder folder("print_table");
    prints p;
    p.env.work_folder = folder.root;
    p.add(2);
    EXPECT_TRUE(std::filesystem::is_directory(folder.root / "AnswerPrint" / "002"));
    SetPrintAnswerText(1, p.table, "<fctext/>");
    EXPECT_EQ(p.table.records[1].answer_text, "<fctext/>");
    SetPrintAnswerText(2, p.table, "x");
    p.check();
}

// A print's page settings come from the worksheet's style, whose margins a
// style file may set to any number.
TEST(PrintTable, PageSettingsOfMarginsOutsideTheIntegers) {
    varno_style s;
    s.margin_top = 1e30f;
    s.margin_bottom = -1e30f;
    s.margin_left = std::numeric_limits<float>::quiet_NaN();
    s.margin_right = 12.9f;
    varno_page_style page;
    InitPrintStyle(page, &s);
    EXPECT_EQ(page.margin_top, INT32_MAX);
    EXPECT_EQ(page.margin_bottom, INT32_MIN);
    EXPECT_EQ(page.margin_left, 0);
    EXPECT_EQ(page.margin_right, 12);
}

TEST(PrintTableUndo, SnapshotsAndLimits) {
    prints p;
    p.add(2);
    for (int i = 0; i < 101; ++i)
        RenamePrint(0, p.table, u"名前" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), p.env);
    EXPECT_EQ(p.undo.undo_list.size(), 100u);
    EXPECT_FALSE(p.undo.pending.records);

    // Undo of a rename: the old name comes back, redo brings the new one.
    PrintTable& t = p.table;
    RenamePrint(1, t, u"新", p.env);
    std::string msg;
    SnapshotPrintTable(p.undo.pending, t, msg);
    PushPrintUndo(p.undo, p.undo.redo_list);
    RestorePrintTable(t, p.undo.undo_list.back());
    PopPrintUndo(p.undo.undo_list);
    EXPECT_EQ(p.name(1), "プリントNo.2");
    RestorePrintTable(t, p.undo.redo_list.back());
    EXPECT_EQ(p.name(1), "新");
    p.check();

    // An empty table restores to an empty table; a snapshot not taken
    // changes nothing.
    PrintTable empty;
    PrintSnapshot of_empty;
    SnapshotPrintTable(of_empty, empty, msg);
    RestorePrintTable(t, PrintSnapshot());
    EXPECT_EQ(t.count, 2);
    RestorePrintTable(t, of_empty);
    EXPECT_EQ(t.count, 0);
    p.check();

    FreePrintTable(t, &p.undo);
    EXPECT_TRUE(p.undo.undo_list.empty());
    EXPECT_TRUE(p.undo.redo_list.empty());
}

}  // namespace
