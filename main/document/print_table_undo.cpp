#include "main/document/print_table_undo.h"

#include <algorithm>
#include <new>

#include "main/document/answer_merge.h"
#include "main/text/messages.h"

int SnapshotPrintTable(PrintSnapshot& slot, const PrintTable& table, std::string& msg) {
    slot = PrintSnapshot();
    try {
        const auto first = table.records.begin();
        slot.records.emplace(first, first + table.count);
        slot.count = table.count;
    } catch (const std::bad_alloc&) {
        slot = PrintSnapshot();
        msg = message_text(8);
        return -1;
    }
    return 0;
}

void RestorePrintTable(PrintTable& table, const PrintSnapshot& snapshot) {
    if (!snapshot.records) return;
    std::vector<PrintRecord> records(static_cast<std::size_t>(table.capacity));
    const int32_t count = std::min<int32_t>(snapshot.count, table.capacity);
    for (int32_t i = 0; i < count && static_cast<std::size_t>(i) < snapshot.records->size(); ++i)
        records[static_cast<std::size_t>(i)] = (*snapshot.records)[static_cast<std::size_t>(i)];
    table.records = std::move(records);
    table.count = count;
}

void PushPrintUndo(print_undo_state& state, std::deque<PrintSnapshot>& list) {
    try {
        list.push_back(std::move(state.pending));
    } catch (const std::bad_alloc&) {
        return;  // the pending snapshot stays; the next snapshot frees it
    }
    state.pending = PrintSnapshot();
    while (list.size() > kPrintUndoLimit)
        list.pop_front();
}

void PopPrintUndo(std::deque<PrintSnapshot>& list) {
    if (!list.empty()) list.pop_back();
}

void ClearPrintUndo(std::deque<PrintSnapshot>& list) {
    list.clear();
}

namespace {

void show(const print_table_env& env, const std::string& msg) {
    if (env.show_message && !msg.empty()) env.show_message(msg);
}

// Snapshot of the table onto the list; false (with M0008 shown when the
// snapshot could not be taken) when nothing was pushed.
bool push_table(const PrintTable& table, print_undo_state& state, std::deque<PrintSnapshot>& list,
                const print_table_env& env) {
    std::string msg;
    if (SnapshotPrintTable(state.pending, table, msg) < 0) {
        show(env, msg);
        return false;
    }
    PushPrintUndo(state, list);
    return !state.pending.records;
}

// One step between the lists: the present table onto `to`, the newest
// snapshot of `from` into the table.
bool step(PrintTable& table, print_undo_state& state, std::deque<PrintSnapshot>& from,
          std::deque<PrintSnapshot>& to, bool& entered, bool& left, const print_table_env& env) {
    if (!entered || from.empty()) return false;
    const bool pushed = push_table(table, state, to, env);
    RestorePrintTable(table, from.back());
    // A print that comes back finds the parts its merge kept aside.
    BringBackReleasedParts(table, env.work_folder);
    PopPrintUndo(from);
    // The record just left carries the table back only when its snapshot
    // is there.
    left = pushed;
    entered = false;
    return true;
}

}  // namespace

bool RecordPrintTableForUndo(const PrintTable& table, const print_table_env& env) {
    if (env.undo && !push_table(table, *env.undo, env.undo->undo_list, env)) return false;
    if (env.mark_undo_record) env.mark_undo_record();
    return true;
}

void PrintUndoOnCommit(print_undo_state& state) {
    ClearPrintUndo(state.redo_list);
}

bool PrintUndoOnUndo(PrintTable& table, print_undo_state& state, bool& entered, bool& left,
                     const print_table_env& env) {
    return step(table, state, state.undo_list, state.redo_list, entered, left, env);
}

bool PrintUndoOnRedo(PrintTable& table, print_undo_state& state, bool& entered, bool& left,
                     const print_table_env& env) {
    return step(table, state, state.redo_list, state.undo_list, entered, left, env);
}

void PrintUndoOnClear(print_undo_state& state) {
    ClearPrintUndo(state.undo_list);
    ClearPrintUndo(state.redo_list);
}
