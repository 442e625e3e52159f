// The print table's share of the undo history, and the update stamps of
// the prints. The history of the editing commands is played here by a
// small model of its records (a document text and a print-table flag each)
// that calls the pairing functions where the commands' history does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "main/document/print_stamps.h"
#include "main/document/print_table.h"
#include "main/document/print_table_undo.h"
#include "main/text/messages.h"
#include "platform/text/encoding.h"

// Allocation failures on demand: the next fail_allocations allocations
// throw as they do when memory runs out.
namespace {
int fail_allocations = 0;
}  // namespace

// The replacements pair malloc with free throughout; the compiler's check
// of new against free does not see that they are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (fail_allocations > 0) {
        --fail_allocations;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (fail_allocations > 0) {
        --fail_allocations;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct record {
    std::string text;
    bool print_table_changed = false;
};

// The editing commands' history as far as the print table takes part.
struct history {
    PrintTable table;
    print_undo_state undo;
    print_table_env env;
    record current{"doc0"};
    std::vector<record> undo_list, redo_list;
    std::vector<std::string> shown;

    history() {
        env.undo = &undo;
        env.now = [] { return int64_t{1700000000}; };
        env.mark_undo_record = [this] { current.print_table_changed = true; };
        env.show_message = [this](const std::string& t) { shown.push_back(t); };
        AddPrint(u"", table, true, true, false, env);
    }
    void commit(const std::string& text) {
        redo_list.clear();
        PrintUndoOnCommit(undo);
        undo_list.push_back(current);
        current = {text};
    }
    bool step_undo() {
        if (undo_list.empty()) return false;
        redo_list.push_back(current);
        current = undo_list.back();
        undo_list.pop_back();
        PrintUndoOnUndo(table, undo, current.print_table_changed, redo_list.back().print_table_changed, env);
        return true;
    }
    bool step_redo() {
        if (redo_list.empty()) return false;
        undo_list.push_back(current);
        current = redo_list.back();
        redo_list.pop_back();
        PrintUndoOnRedo(table, undo, current.print_table_changed, undo_list.back().print_table_changed, env);
        return true;
    }
    std::string name() const { return sjis_to_utf8(table.records[0].print_name); }
};

TEST(PrintUndo, RenameUndoRedoEdit) {
    history h;
    // The rename records the table before the change, then the edit commits.
    ASSERT_TRUE(RenamePrint(0, h.table, u"小テスト", h.env));
    h.commit("doc1");
    EXPECT_EQ(h.name(), "小テスト");
    ASSERT_EQ(h.undo.undo_list.size(), 1u);

    ASSERT_TRUE(h.step_undo());
    EXPECT_EQ(h.current.text, "doc0");
    EXPECT_EQ(h.name(), "プリントNo.1");
    EXPECT_FALSE(h.current.print_table_changed);
    EXPECT_TRUE(h.redo_list.back().print_table_changed);
    EXPECT_EQ(h.undo.redo_list.size(), 1u);

    ASSERT_TRUE(h.step_redo());
    EXPECT_EQ(h.current.text, "doc1");
    EXPECT_EQ(h.name(), "小テスト");

    // An edit that does not touch the table: the redo side goes, the table
    // stays, and its undo leaves the table alone.
    ASSERT_TRUE(h.step_undo());
    h.commit("doc2");
    EXPECT_TRUE(h.undo.redo_list.empty());
    EXPECT_EQ(h.name(), "プリントNo.1");
    h.commit("doc3");
    ASSERT_TRUE(h.step_undo());
    EXPECT_EQ(h.name(), "プリントNo.1");

    // Cleared lists: undo of a flagged record brings the text back only.
    ASSERT_TRUE(RenamePrint(0, h.table, u"期末", h.env));
    h.commit("doc4");
    PrintUndoOnClear(h.undo);
    ASSERT_TRUE(h.step_undo());
    EXPECT_EQ(h.name(), "期末");
    std::string msg;
    EXPECT_EQ(validate_print_table(h.table, msg), 0) << msg;
}

TEST(PrintUndo, TheUndoListKeepsTheNewest100) {
    history h;
    for (int i = 0; i < 101; ++i)
        RecordPrintTableForUndo(h.table, h.env);
    EXPECT_EQ(h.undo.undo_list.size(), 100u);
}

TEST(PrintUndo, ASnapshotThatFailsMarksNothing) {
    history h;
    h.current.print_table_changed = false;
    fail_allocations = 1;
    const bool recorded = RecordPrintTableForUndo(h.table, h.env);
    fail_allocations = 0;
    EXPECT_FALSE(recorded);
    EXPECT_FALSE(h.current.print_table_changed);
    EXPECT_TRUE(h.undo.undo_list.empty());
    ASSERT_EQ(h.shown.size(), 1u);
    EXPECT_EQ(h.shown[0], message_text(8));
}

struct stamps {
    PrintTable table;
    worksheet_view_state view;
    print_stamp_env env;
    print_table_env table_env;
    int64_t clock = 1000;
    int32_t caret = 0;
    std::vector<std::string> shown, asked;
    bool answer = true;

    stamps() {
        table_env.now = [this] { return clock; };
        for (int i = 0; i < 3; ++i)
            AddPrint(u"", table, true, true, false, table_env);
        env.table = &table;
        env.view = &view;
        env.now = [this] { return clock; };
        env.find_print_at_caret = [this](int32_t& index) {
            index = caret;
            return caret >= 0;
        };
        env.show_message = [this](const std::string& t) { shown.push_back(t); };
        env.confirm = [this](const std::string& q) {
            asked.push_back(q);
            return answer;
        };
    }
    const PrintRecord& print(int i) const { return table.records[size_t(i)]; }
};

TEST(PrintStamps, QuestionSheetsInPrintEditingAnswerSheetsInAnswerEditing) {
    stamps s;
    s.clock = 2000;
    s.caret = 1;
    StampCurrentPrint(s.env);
    EXPECT_EQ(s.print(1).question_update_date, 2000);
    EXPECT_EQ(s.print(1).answer_update_date, 1000);
    EXPECT_EQ(s.print(0).question_update_date, 1000);
    EXPECT_EQ(s.view.worksheet_modified, 1);
    EXPECT_TRUE(s.env.PrintStampList.empty());

    // Answer-sheet editing stamps the selected print's answer sheet.
    s.view.work_mode = WORK_MODE_ANSWER_SHEET;
    s.view.current_print = 3;
    s.clock = 3000;
    StampCurrentPrint(s.env);
    EXPECT_EQ(s.print(2).answer_update_date, 3000);
    EXPECT_EQ(s.print(2).question_update_date, 1000);
    StampQuestionSheetTimes(s.env);  // nothing listed, and not in this mode
    MarkPrintForStamp(s.env, 1);
    StampQuestionSheetTimes(s.env);
    EXPECT_EQ(s.print(0).question_update_date, 1000);

    // Marks: no ids of 0 or below, none twice; a missing print is told once.
    s.view.work_mode = WORK_MODE_PRINT_EDIT;
    s.env.PrintStampList.clear();
    for (int32_t id : {0, -2, 2, 2, 7, 8})
        MarkPrintForStamp(s.env, id);
    EXPECT_EQ(s.env.PrintStampList, (std::vector<int32_t>{2, 7, 8}));
    s.clock = 4000;
    StampMarkedPrints(s.env);
    EXPECT_EQ(s.print(1).question_update_date, 4000);
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.shown[0], message_text(286));
    StampMarkedPrints(s.env);  // an empty list: nothing
    EXPECT_EQ(s.shown.size(), 1u);

    s.clock = 5000;
    StampLastPrint(s.env);
    EXPECT_EQ(s.print(2).question_update_date, 5000);
    s.clock = 6000;
    StampAllPrints(s.env);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.print(i).question_update_date, 6000);
}

TEST(PrintStamps, AnswerSheetConsistencyAsksAndOkStamps) {
    stamps s;
    // Outside the answer-sheet display nothing is asked.
    EXPECT_EQ(CheckAnswerSheetConsistency(s.env), 1);
    s.view.display_state = 3;
    s.view.current_print = 2;
    EXPECT_EQ(CheckAnswerSheetConsistency(s.env), 1);  // equal times
    EXPECT_TRUE(s.asked.empty());

    // A later edit of the print: Cancel stops, OK stamps the answer sheet.
    s.clock = 1500;
    StampPrintTime(s.env, 2, 0);
    s.answer = false;
    EXPECT_EQ(CheckAnswerSheetConsistency(s.env), 0);
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_EQ(s.asked[0], message_text(285));
    EXPECT_EQ(s.print(1).answer_update_date, 1000);
    s.answer = true;
    s.clock = 1600;
    EXPECT_EQ(CheckAnswerSheetConsistency(s.env), 1);
    EXPECT_EQ(s.print(1).answer_update_date, 1600);
    EXPECT_EQ(CheckAnswerSheetConsistency(s.env), 1);
    EXPECT_EQ(s.asked.size(), 2u);
    EXPECT_EQ(StampPrintTime(s.env, 9, 1), 0);
}

}  // namespace
