/*
 * Searches the issue history in three dependent steps: the range is checked and put in order, the
 * history rows of that span and kind are read, and the rows' ids then select the records to load
 * and register. A failed check returns before q is touched.
 */
#include "main/search/history_search.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

#include "main/search/quest_marks.h"
#include "main/text/messages.h"
#include "main/text/text_helpers.h"

namespace {

std::string date_text(int32_t date, const char* time) {
    char buf[32];
    // 20240301 splits into 2024, 3 and 1; with "235959" the text is "20240301235959".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%s", date / 10000 % 10000, date / 100 % 100, date % 100, time);
    return buf;
}

}  // namespace

int CheckHistoryRange(history_range& range, int32_t today) {
    if (range.kind < 0 || range.kind > 4) return 201;
    // Both ends are tested before the swap, so a later day is refused whichever end holds it.
    if (range.start > today || range.end > today) return 200;
    if (range.start > range.end) std::swap(range.start, range.end);
    return 0;
}

std::string history_start_text(int32_t date) {
    return date_text(date, "000000");
}

std::string history_end_text(int32_t date) {
    return date_text(date, "235959");
}

int SearchIssueHistory(quest_state& q, history_range& range, int32_t today, std::string& msg) {
    if (const int m = CheckHistoryRange(range, today); m != 0) {
        msg = std::string(message_text(m));
        return m;
    }
    LoadIssueHistory(q, history_start_text(range.start), history_end_text(range.end), range.kind);
    q.history_records.clear();
    // Ids of the history rows are bound as values, and only eight-digit ones.
    std::vector<std::pair<std::string, std::string>> ids;
    for (const tagHistQuestion& h : q.history)
        if (eight_digits(h.problem_id) && eight_digits(h.book_id)) ids.emplace_back(h.problem_id, h.book_id);
    // Without a usable id nothing is loaded, yet the search still succeeds with result kind 4.
    if (!ids.empty()) LoadRecordsByIds(q, ids, 1);
    RegisterSearchRecords(q, q.history_records);
    q.result_kind = 4;
    return 0;
}
