// The list of the management screen of the teacher's own problems
// (`CMydbQuestManage` without its window): the rows read from the problem
// database, the rows that meet the search words (matched against the search
// forms), their order by a column, the ticks, the preview of a row in the
// worksheet view and a row copied into the record the property sheet edits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main/mydb/basic_info.h"
#include "main/search/records/mondai.h"

// One own problem as the list holds it (the thirteen columns, the key ids
// filled on demand).
using MydbQuestListRow = tagMydbQuest;

// The sort code of the list, kept for the whole run: 10/11 by title, 20/21
// by author, 30/31 by registration date; even ascending, odd descending; 0
// not yet chosen.
int32_t& MydbListSortCode();

struct mydb_manage_state {
    std::vector<MydbQuestListRow> rows;  // the row buffer
    // The listed rows in list order: their buffer indexes and ticks.
    std::vector<int32_t> listed;
    std::vector<bool> ticked;
    std::u16string search_text;
    int32_t title_order = 0, author_order = 0, date_order = 0;  // 0 never, 1 up, 2 down
    int32_t sorted_column = 0;
    int32_t context_row = -1;
    mydb_basic_buffers buffers;
};

// The date as the list shows it: "yyyy/mm/dd" of its digits, empty for an
// empty date.
std::u16string format_list_date(const std::string& date);
// The text of a listed row's column (1 title, 2 author, 3 date).
std::u16string column_text(const MydbQuestListRow& row, int column);

// Reads every row and lists those whose search forms hold every word of the
// search text (words split at blanks and ideographic blanks, each in its
// search form); the ticks are cleared. 0; -1 when the rows cannot be
// counted (the list keeps what it had).
int RefillMydbList(mydb_manage_state& s, const std::u16string& search_text);
// Orders the listed rows by the code's column (UTF-16 code units; ties keep
// their order) and records it. Another code changes nothing.
void SortMydbList(mydb_manage_state& s, int32_t code);
// The sort code of a click on the header of column c (0 sorts by the
// current code again).
int32_t HeaderClickCode(const mydb_manage_state& s, int column);
// Delete and Export are enabled exactly while a row is ticked.
bool AnyTicked(const mydb_manage_state& s);

// The five key ids of a row from its bindings. 0; -1 when the database
// cannot be opened.
int LoadMydbProblemKeys(MydbQuestListRow& row);
// The row's fields into the record (its keys loaded first); the record's
// CategoryMydb stays.
void ListRowToRecord(MydbQuestListRow& row, tagFcminiMydbQuestInfo& record);

// The worksheet entry that shows a row in the problem view: the entry that
// holds its id (content kept), else the first free entry ("00000000") or a
// new one filled as an own problem; its frames read when not yet loaded.
// The entry's index, or -1.
int32_t PreviewMydbQuest(mondai_array& problems, MydbQuestListRow& row, const std::filesystem::path& data_root);
// The own problem of the entry read again from its problem file (after an
// edit rewrote it), into that entry alone.
void ReloadMydbQuestFrames(mondai_array& problems, int32_t index, const std::filesystem::path& data_root);
