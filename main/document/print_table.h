// The print table: the prints of the open worksheet in worksheet order, each
// printed as its own question sheet with its own answer sheet, with its
// identity, name, time stamps, answer-sheet rows, page settings and the text
// of its answer print. The application keeps one table for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/document/records/print_style.h"

struct print_undo_state;

constexpr int32_t kPrintCapacity = 100;
constexpr int32_t kAnswerRowCapacity = 100;
constexpr std::size_t kPrintNameBytes = 256;

// One row of a print's answer sheet.
struct answer_row {
    std::string major_issue;  // Shift-JIS label, at most 8 bytes
    int32_t minor_number = 0;
    int32_t row_number = 0;
};

struct PrintRecord {
    int32_t print_id = 0;                                    // 1 .. capacity, unique in the table
    std::string print_name;                                  // Shift-JIS, at most 256 bytes
    int64_t answer_create_date = 0, answer_update_date = 0;  // seconds since 1970, 0 never set
    int32_t chk_hidden_issue = 0;
    std::array<answer_row, kAnswerRowCapacity> answer_rows{};
    int32_t answer_row_count = 0;
    int64_t question_create_date = 0, question_update_date = 0;
    varno_page_style print_style;
    std::optional<std::string> answer_text;  // the answer print (UTF-8 worksheet document), owned
    int32_t answer_rebuild_flg = 0;          // 1: build the answer print again from the print
};

// Slots 0 .. count-1 are in use; every slot from count on is a cleared record.
struct PrintTable {
    std::vector<PrintRecord> records = std::vector<PrintRecord>(kPrintCapacity);
    int32_t count = 0;
    int32_t capacity = kPrintCapacity;
};

// What the table's operations need of the rest of the program.
struct print_table_env {
    std::filesystem::path work_folder;  // the process's work folder, holding "AnswerPrint"
    // The print that holds the caret: true with its index.
    std::function<bool(int32_t& index)> find_print_at_caret;
    // Marks the editing commands' current undo record as having changed the
    // print table.
    std::function<void()> mark_undo_record;
    const varno_style* document_style = nullptr;  // the current worksheet's style
    print_undo_state* undo = nullptr;
    std::function<int64_t()> now;  // seconds since 1970; the system clock when unset
    // Shows a message (an OK message box).
    std::function<void(const std::string& text)> show_message;
};

// 1 when the record equals a cleared one.
bool print_record_is_clear(const PrintRecord& record);
// 0 when the table keeps its invariants, else -1 with the first fault.
int validate_print_table(const PrintTable& table, std::string& msg);

// The smallest id in 1 .. capacity that no print uses; false when the table
// is full.
bool NextFreePrintId(const PrintTable& table, int32_t& id);
// "プリントNo.%d" with the smallest n whose Shift-JIS form names no print.
std::u16string MakeDefaultPrintName(const PrintTable& table);
// Appends a print (nothing when the table is full): the default name for an
// empty one, the page settings of the last print (of the document for the
// first), the date pairs asked for, an answer-print folder; the table is
// recorded for undo first when asked.
void AddPrint(std::u16string_view name, PrintTable& table, bool set_question_dates, bool set_answer_dates,
              bool take_undo_snapshot, const print_table_env& env);
// Inserts a print directly after the print that holds the caret, with the
// page settings of the print that follows it. False when the table is full
// or no print holds the caret.
bool InsertPrintAtCaret(std::u16string_view name, PrintTable& table, const print_table_env& env);
// False when the index is not in use.
bool RenamePrint(int32_t index, PrintTable& table, std::u16string_view name, const print_table_env& env);
// Clears the record and gives it a new id, the default name and new answer
// dates, with the page settings of the document (only print), of the next or
// of the previous print.
void ResetPrintRecord(PrintTable& table, int32_t index, const print_table_env& env);
// Moves the records from position on by n slots (count unchanged): n < 0
// releases the n records before position; n > 0 opens n cleared slots.
void ShiftPrintRecords(int32_t n, int32_t position, PrintTable& table);
void ClearPrintTable(PrintTable& table);
// At exit: the table, both snapshot slots and both undo lists.
void FreePrintTable(PrintTable& table, print_undo_state* undo);
// Replaces the answer print's text by a copy; nothing for an index not in use.
void SetPrintAnswerText(int32_t index, PrintTable& table, std::string_view text);
// Creates <work folder>/AnswerPrint/<id "%03d">; failures are ignored.
void MakeAnswerPrintFolder(const print_table_env& env, int32_t print_id);
// The page settings of the current worksheet's style (cleared without one).
void InitPrintStyle(varno_page_style& page, const varno_style* document_style);
std::u16string SjisToWideString(std::string_view sjis);
