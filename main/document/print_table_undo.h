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
// slot, push it onto the undo list, mark the current undo record. Only a
// snapshot that was pushed marks the record (an undo of a marked record
// would otherwise restore an older table); a snapshot that could not be
// taken shows "[M0008] メモリ不足で実行できません。". True when recorded.
bool RecordPrintTableForUndo(const PrintTable& table, const print_table_env& env);

// The print table's share of the editing commands' undo history. Each
// undo record carries a print-table flag; these run where the history
// commits, undoes, redoes and clears.
//
// At commit: the print redo list goes with the document redo list.
void PrintUndoOnCommit(print_undo_state& state);
// At undo, after the newest undo record became current: when its flag
// (entered) is set and a snapshot is there, the present table goes onto the
// print redo list and the newest undo snapshot comes back; the record just
// moved to the redo list (left) gets the flag and the current one loses it.
// True when the table was restored.
bool PrintUndoOnUndo(PrintTable& table, print_undo_state& state, bool& entered, bool& left,
                     const print_table_env& env);
// At redo: the mirror image, between the print redo and undo lists.
bool PrintUndoOnRedo(PrintTable& table, print_undo_state& state, bool& entered, bool& left,
                     const print_table_env& env);
// When the history starts again (the worksheet was rebuilt): both lists go.
void PrintUndoOnClear(print_undo_state& state);
