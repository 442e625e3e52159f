#include "main/document/print_table_undo.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::string_view kNoMemory = "[M0008] メモリ不足で実行できません。";

}  // namespace

int SnapshotPrintTable(PrintSnapshot& slot, const PrintTable& table, std::string& msg) {
    slot = PrintSnapshot();
    try {
        const auto first = table.records.begin();
        slot.records.emplace(first, first + table.count);
        slot.count = table.count;
    } catch (const std::bad_alloc&) {
        slot = PrintSnapshot();
        msg = kNoMemory;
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
    list.push_back(std::move(state.pending));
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

void RecordPrintTableForUndo(const PrintTable& table, const print_table_env& env) {
    if (env.undo) {
        std::string msg;
        SnapshotPrintTable(env.undo->pending, table, msg);
        PushPrintUndo(*env.undo, env.undo->undo_list);
    }
    if (env.mark_undo_record) env.mark_undo_record();
}
