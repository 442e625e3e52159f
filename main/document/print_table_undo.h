// Undo of the print table: deep copies of the table kept beside the editing
// commands' document snapshots, a pending slot, an undo and a redo list of
// at most 100 copies each, and a slot of the view's own for rolling back a
// failed answer-sheet rebuild.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "main/document/print_table.h"

constexpr std::size_t kPrintUndoLimit = 100;

// A copy of the records in use; none when the copy could not be taken.
struct PrintSnapshot {
    std::optional<std::vector<PrintRecord>> records;
    int32_t count = 0;
};

struct print_undo_state {
    PrintSnapshot pending;
    PrintSnapshot rebuild;                           // the view's answer-sheet rebuild slot
    std::deque<PrintSnapshot> undo_list, redo_list;  // oldest first
};

// The slot receives a copy of the records in use. 0, or -1 with
// "[M0008] メモリ不足で実行できません。" and the slot not taken.
int SnapshotPrintTable(PrintSnapshot& slot, const PrintTable& table, std::string& msg);
// The table's content becomes a copy of the snapshot; a snapshot not taken
// changes nothing.
void RestorePrintTable(PrintTable& table, const PrintSnapshot& snapshot);
// Moves the pending snapshot to the back of the list, dropping the oldest
// beyond 100.
void PushPrintUndo(print_undo_state& state, std::deque<PrintSnapshot>& list);
void PopPrintUndo(std::deque<PrintSnapshot>& list);
void ClearPrintUndo(std::deque<PrintSnapshot>& list);

// Records the table for undo before a change: snapshot into the pending
// slot, push it onto the undo list, mark the current undo record.
void RecordPrintTableForUndo(const PrintTable& table, const print_table_env& env);
