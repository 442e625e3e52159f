// The issue-history page's search (`CQuestHistory::OnSearch`): the date
// range checked (no day after today; swapped ends put in order), the
// problems of the selected books issued in the range of the kind read, and
// their records loaded and registered in the problem array.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/search/quest_main.h"

// Kinds of the kind combo: 0 全て, 1 印刷, 2 保存, 3 PDF書き出し, 4 docX書き出し.
constexpr const char* kHistoryKindNames[] = {"全て", "印刷", "保存", "PDF書き出し", "docX書き出し"};

// A calendar date as yyyymmdd (2024/03/01: 20240301).
struct history_range {
    int32_t start = 0, end = 0;
    int32_t kind = 0;
};

// Checks the range against today (yyyymmdd): 0, or the message number (201
// kind outside 0 to 4, 200 a day after today). Swaps start and end when
// start is the later.
int CheckHistoryRange(history_range& range, int32_t today);
// "yyyymmdd000000" and "yyyymmdd235959" of the range.
std::string history_start_text(int32_t date);
std::string history_end_text(int32_t date);

// Validates and searches: 0 with the history records filled (the result
// kind becomes 4), or the message number of the check with msg its text.
// Ids of history rows that are not eight digits are passed over.
int SearchIssueHistory(quest_state& q, history_range& range, int32_t today, std::string& msg);
