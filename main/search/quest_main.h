// The search window's state without its windows (the arrays of `CQuestMain` and
// the search globals): the loaded problem records of the ticked textbooks
// and the teacher's own problems, the favourites and issue history read for
// them, the book list, the category, the level range and the result kind
// the pages publish, and the pending message the search pane shows after a
// load. The windows hold one `quest_state` and hand it to the functions of
// this folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/search/records/mondai.h"
#include "main/search/records/mydb_quest.h"

// One favourite of the selected books: the five texts of a FavoriteQuest row.
struct FavoriteData {
    std::string problem_id, book_id, title, label, time;  // time "%Y%m%d%H%M%S"
};

// One issue of a problem (print 1, save 2, PDF 3, docx 4).
struct tagHistQuestion {
    std::string problem_id, book_id;
    int32_t number = 0, kind = 0;
    std::string time;
};

// What the loaders reach of the program around them.
struct search_env {
    std::filesystem::path data_root;  // holds Data/ (the system database, the books)
    mondai_array* problems = nullptr;
    int32_t package_source = 0;  // the worksheet came from a package (view flag)
    // The current worksheet's book list ("%08d," each): with package_source
    // the load takes its books instead of the ticked ones.
    std::string worksheet_book_list;
    std::function<void(int delta)> step_progress;
    // The book selector's category switch (`book_selector::SelectSeries`), when a
    // window is there.
    std::function<void(int category)> select_series;
};

// Limits of a load.
constexpr int32_t kMaxLoadProblems = 8000;
constexpr int32_t kMaxLoadRows = 72000;
constexpr const char* kOwnBookId = "80000000";

class quest_state {
  public:
    search_env env;

    // Loaded records (the books' problems, then the own problems).
    std::vector<QuestSelectStyType> records;
    int32_t record_count = 0;
    int8_t records_valid = 1;
    int32_t pending_message = 0;  // message number (119, 182, 189), 0 none
    int32_t issuing = 0;

    std::vector<FavoriteData> favourites;
    std::vector<tagHistQuestion> history;
    std::vector<QuestSelectStyType> history_records, id_records;
    std::vector<tagFcminiMydbQuestInfo> id_own_records, own_problems;
    // What the last own-problem search found (the result tree lists these).
    std::vector<tagFcminiMydbQuestInfo> own_results;

    // Last-write time of the system database when the marks were read.
    std::filesystem::file_time_type db_time{};

    // The search globals.
    std::string SelectedBookList;     // "%08d," per ticked book
    int32_t CurrentBookCategory = 0;  // 1 to 5
    int32_t current_tab = 0;          // condition tab 0 to 4

    // What the condition pages publish for the result tree.
    int32_t result_kind = 1;  // 1 list, 2 tree, 3 source, 4 history, 5 own
    int32_t level_low = 0, level_high = 5;
    // The level names of the options list ("level_code", "指定なし" first).
    std::vector<std::string> level_names;

    // The database file of the data root.
    std::filesystem::path database_path() const;
    std::filesystem::path data_folder() const;
};

// The book ids of a book list ("%08d," each): eight-digit tokens in order,
// each once; a token beginning with a blank and anything that is not eight
// ASCII digits is passed over.
std::vector<std::string> split_book_list(std::string_view list);

// Opens the system database of the data root read-write (never created)
// and checks that it reads as a database. 0, or -1 when there is none, it
// cannot be opened or it is no database.
class sql_db;
int open_search_database(sql_db& db, const quest_state& q);

// --- Loading (the problems of the selected books and the own problems).

// The number of problems of the selected books, or 0 with the pending
// message (119 no database, 182 over 8,000 problems, 189 over 72,000 rows).
int CountBookProblems(quest_state& q, int32_t& problems);
// Loads the records of the selected books and appends the own problems;
// registers every record in the problem array. 1 when problems were loaded.
int GetQuestInfo(quest_state& q);

// Gives the records from `from` on their Mondai entries: found by id, else
// made with the record's copy and its book folder; each entry links its
// levels.
void RegisterSearchRecords(quest_state& q, std::vector<QuestSelectStyType>& records, std::size_t from = 0);
// After a worksheet opened has replaced the problem array: every loaded
// record is tied again to the entry of its problem id (made when missing),
// and the opened problems take their records' titles.
void RelinkSearchRecords(quest_state& q);
// After a worksheet opened: the problems on it that carry no record (no
// search has loaded their books) read theirs by id, so that the worksheet
// tree names them by their titles; own problems take the title of the
// record the package carried.
void ReadOpenedProblemRecords(quest_state& q);
// Appends the own problems not yet among the records.
void AppendOwnProblems(quest_state& q);
// The records of listed problems (eight-digit problem id, book id pairs)
// appended to the history records (list 1) or the id-list records (2).
// 1 on success, 0 for an empty list, another list number or no database.
int LoadRecordsByIds(quest_state& q, const std::vector<std::pair<std::string, std::string>>& ids, int list);

// Books of categories 2 and 4 have three condition tabs (list, history,
// own problems), the others five (list, tree, source, history, own
// problems).
inline bool has_five_condition_tabs(const quest_state& q) {
    return q.CurrentBookCategory != 2 && q.CurrentBookCategory != 4;
}
// The page of the current condition tab, numbered as in the five-tab
// layout: 0 list, 1 tree, 2 source, 3 history, 4 own problems.
inline int32_t condition_page(const quest_state& q) {
    constexpr int32_t three[] = {0, 3, 4};
    if (has_five_condition_tabs(q) || q.current_tab < 0 || q.current_tab > 2) return q.current_tab;
    return three[q.current_tab];
}

// The level range test of the result tree and the pages: an unset end (-1)
// counts as 0 below and 5 above.
inline int32_t effective_low(int32_t low) {
    return low < 0 ? 0 : low;
}
inline int32_t effective_high(int32_t high) {
    return high < 0 ? 5 : high;
}
