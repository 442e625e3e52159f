// The problem property dialog's contents without its window
// (`CQuestPropertyDialog`): the opener's three data blocks for a problem of
// the search trees (its search record, its own-problem record, its issue
// history), the rows of the page 問題情報 by the problem's series (a book
// problem) or for an own problem with its classification keys' levels, and
// the rows of the page 履歴情報.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/search/quest_main.h"

// At most this many issues are shown.
constexpr std::size_t kPropertyHistoryRows = 50;
constexpr const char* kOwnNoHistoryLine = "Ｍｙ　Ｄ.Ｂ.の問題には出題履歴はありません";

// What the opener hands to the dialog.
struct quest_property_data {
    QuestSelectStyType record;
    tagFcminiMydbQuestInfo own;  // own problems only
    std::vector<tagHistQuestion> history;
    std::string problem_id, book_id;  // whose history the history page counts
    bool show_history = true;         // no history for problems made in the worksheet
};

struct property_row {
    std::string label, value;
};

// The dialog's data for a problem code (Mondai index × 1000 + small-problem
// number) of the search trees. 0; -1 when the code names no entry.
int GatherQuestProperty(quest_state& q, int32_t code, quest_property_data& out);

// True for an own problem (id beginning "8").
bool is_own_problem(std::string_view problem_id);
// The row layout: '1' to '4' by the record's series, '5' for an own
// problem, 0 for none (the page stays empty).
char property_layout(const QuestSelectStyType& r);
// The rows of a book problem by its layout; the level as its entry of the
// level names.
std::vector<property_row> FillStandardProperties(const QuestSelectStyType& r,
                                                 const std::vector<std::string>& level_names);
// The level names of each of an own problem's five key slots (top first).
using own_slot_levels = std::array<std::vector<std::string>, 5>;
std::vector<property_row> FillOwnProperties(const tagFcminiMydbQuestInfo& own, const own_slot_levels& slots,
                                            const std::vector<std::string>& level_names);
// The slots' levels read from the database: the stored key of each slot, or
// the record's when none is stored.
own_slot_levels LoadOwnSlotLevels(const quest_state& q, const tagFcminiMydbQuestInfo& own);
// The rows for the data: the one above that fits the problem.
std::vector<property_row> QuestPropertyRows(quest_state& q, const quest_property_data& d);

// "yyyy/mm/dd hh:mm:ss" of a 14-character time; anything else empty.
std::string FormatIssueTime(std::string_view time);
// The history page's rows (time, operation): the own problems' line, then
// at most 50 issues of the count the database gives.
std::vector<property_row> QuestHistoryRows(quest_state& q, const quest_property_data& d);
