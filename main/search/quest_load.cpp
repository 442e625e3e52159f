/*
 * Fills the search state with problem records from the system database and ties each one to an
 * entry of the problem array. GetQuestInfo loads the books one by one, registers their records and
 * then appends the own problems, which ends in a refresh of the marks. Records and entries refer
 * to each other by position, so a replaced array needs RelinkSearchRecords before those positions
 * are used again. The functions that read by id serve problems whose books no search has loaded.
 */
#include <chrono>
#include <cstdio>
#include <unordered_map>

#include "main/database/book_problems.h"
#include "main/database/mydb_search_access.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/document/files/data_root.h"
#include "main/search/quest_main.h"
#include "main/search/quest_marks.h"
#include "main/search/search_trace.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

fs::path quest_state::data_folder() const {
    return data_folder_of(env.data_root);
}

fs::path quest_state::database_path() const {
    return data_folder() / kSystemDatabase;
}

std::vector<std::string> split_book_list(std::string_view list) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < list.size()) {
        // The last token needs no comma after it. "10000001,10000001,123," gives one id: the
        // second is a repeat and the third is too short.
        std::size_t end = list.find(',', at);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view token = list.substr(at, end - at);
        at = end + 1;
        // Ids from a worksheet or the database count only as eight ASCII
        // digits; a book named twice is loaded once.
        if (token.empty() || token[0] == ' ' || !eight_digits(token)) continue;
        bool seen = false;
        for (const std::string& b : out) seen = seen || b == token;
        if (!seen) out.emplace_back(token);
    }
    return out;
}

int open_search_database(sql_db& db, const quest_state& q) {
    std::error_code ec;
    // Tested before the open, so a missing file gives -1 without SQLite being asked for it.
    if (!fs::is_regular_file(q.database_path(), ec)) return -1;
    if (OpenSystemDatabaseEx(db, q.data_folder(), SQL_OPEN_READWRITE) != SQLITE_OK || !db) return -1;
    // SQLite reads the file lazily: a file that is no database fails here.
    std::string msg;
    if (sql_query(db.get(), "SELECT count(*) FROM sqlite_master", {}, [](const sql_row&) { return SQL_NEXT_ROW; },
                  msg) < 0) {
        // The caller's handle is closed again on failure, so it never holds a database that did
        // not pass the test.
        db.close();
        return -1;
    }
    return 0;
}

namespace {

// The category code of a book (ME1020_006), 0 when unknown.
int32_t book_category(sqlite3* db, const std::string& book) {
    // A null column, a missing row and a failed query all leave 0, which GetQuestInfo takes as
    // "keep the current category".
    int32_t category = 0;
    std::string msg;
    const sql_value v[] = {sql_text(book)};
    sql_named_query(db, "ME1020", "ME1020_006", {}, v,
                    [&](const sql_row& r) {
                        if (!r.is_null(0)) category = r.integer(0);
                        return SQL_NEXT_ROW;
                    },
                    msg);
    return category;
}

}  // namespace

namespace {

// Ties each record from `from` on to the entry of its problem id, making an
// entry for a problem the array does not hold. An entry that was made
// without its record (a problem of an opened worksheet) takes the record's
// classification and title.
void link_search_records(quest_state& q, std::vector<QuestSelectStyType>& records, std::size_t from) {
    mondai_array& a = *q.env.problems;
    std::unordered_map<std::string, int32_t> index;
    index.reserve(a.entries.size() + records.size());
    // Walked from the back so that the first of several entries with one id wins: with the same id
    // at 3 and 7, 7 is stored first and then overwritten by 3.
    for (std::size_t i = a.entries.size(); i-- > 0;) index[a.entries[i].id] = int32_t(i);
    std::string msg;
    for (std::size_t r = from; r < records.size(); ++r) {
        QuestSelectStyType& rec = records[r];
        auto it = index.find(rec.problem_id);
        int32_t at = -1;
        if (it != index.end()) {
            at = it->second;
            Mondai& m = a.entries[std::size_t(at)];
            // An empty title is the sign that the entry has no record yet; an entry that has one
            // keeps it, even when the new record differs.
            if (m.search.title.empty()) {
                m.search = rec;
                // The copy was taken before the record got its own position, so the position is
                // set here separately.
                m.search.mondai_index = at;
            }
        } else {
            Mondai* m = GetNewMondai(a, at, msg);
            // When no entry can be made the record keeps the index it came with, and the loop goes
            // on with the next record.
            if (!m) continue;
            m->id = rec.problem_id;
            m->book_folder = rec.book_id;
            m->search = rec;
            m->search.mondai_index = at;
            // Lets a later record with the same id share this entry instead of getting a second
            // one.
            index[rec.problem_id] = at;
        }
        rec.mondai_index = at;
        // The entry is reached by its position again, since both branches above end with only that
        // in common.
        LinkMondaiLevels(a.entries[std::size_t(at)]);
    }
}

}  // namespace

void RegisterSearchRecords(quest_state& q, std::vector<QuestSelectStyType>& records, std::size_t from) {
    if (!q.env.problems) return;
    link_search_records(q, records, from);
    ResetUnplacedMondai(*q.env.problems);
}

void RelinkSearchRecords(quest_state& q) {
    if (!q.env.problems) return;
    // Cleared first, because the old positions belong to the replaced array; a record for which no
    // entry can be made then stays at -1 instead of pointing at another problem.
    for (QuestSelectStyType& r : q.records) r.mondai_index = -1;
    link_search_records(q, q.records, 0);
}

void ReadOpenedProblemRecords(quest_state& q) {
    if (!q.env.problems) return;
    mondai_array& a = *q.env.problems;
    std::vector<std::pair<std::string, std::string>> ids;
    std::unordered_map<std::string, int32_t> wanting;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        Mondai& m = a.entries[i];
        if (!m.search.title.empty() || m.id.starts_with("90") || m.id.starts_with("91")) continue;
        if (m.id.starts_with("8")) {
            // An own problem is named by the record the package carried.
            if (!m.mydb.QuestTitle.empty()) {
                m.search.problem_id = m.id;
                m.search.title = m.mydb.QuestTitle;
                m.search.book_id = kOwnBookId;
                m.search.mondai_index = int32_t(i);
            }
            continue;
        }
        // An id that occurs twice on the worksheet is asked for once, and the first entry with it
        // receives the record.
        if (wanting.emplace(m.id, int32_t(i)).second) ids.emplace_back(m.id, m.book_folder);
    }
    if (ids.empty()) return;
    // LoadRecordsByIds appends to this list, so its present content is put aside for the call and
    // given back at the end. Without that the caller's id-list records would be mixed with the
    // worksheet's.
    std::vector<QuestSelectStyType> kept = std::move(q.id_records);
    q.id_records.clear();
    LoadRecordsByIds(q, ids, 2);
    for (const QuestSelectStyType& r : q.id_records) {
        const auto at = wanting.find(r.problem_id);
        if (at == wanting.end()) continue;
        Mondai& m = a.entries[std::size_t(at->second)];
        // If several records come back for one problem, the first with a title stays.
        if (!m.search.title.empty()) continue;
        m.search = r;
        // The copied record carries no position in this array, so the entry's own is written in.
        m.search.mondai_index = at->second;
        LinkMondaiLevels(m);
    }
    q.id_records = std::move(kept);
}

// Counts before a load without keeping any record. The result is 1 or 0; the number itself goes
// into problems, which after message 182 holds the count at which the reading stopped, 8,001.
int CountBookProblems(quest_state& q, int32_t& problems) {
    problems = 0;
    q.records_valid = 1;
    sql_db db;
    if (open_search_database(db, q) < 0) {
        q.records_valid = 0;
        q.pending_message = 119;
        return 0;
    }
    int64_t rows = 0;
    std::string previous, msg;
    bool over = false;
    for (const std::string& book : split_book_list(q.SelectedBookList)) {
        const sql_value v[] = {sql_text(book)};
        sql_named_query(db.get(), "VN1020", "VN1020_002", {}, v,
                        [&](const sql_row& r) {
                            ++rows;
                            // A problem may span several rows, and a new one is counted when the
                            // id changes. Rows A, A, B give three rows and two problems, which
                            // relies on the rows of a problem standing together.
                            if (r.text(0) != previous) {
                                previous = std::string(r.text(0));
                                // Exactly 8,000 problems pass; the next one ends the query and,
                                // through the flag, the loop over the books.
                                if (++problems > kMaxLoadProblems) {
                                    over = true;
                                    return SQL_STOP;
                                }
                            }
                            return SQL_NEXT_ROW;
                        },
                        msg);
        if (over) {
            q.records_valid = 0;
            q.pending_message = 182;
            return 0;
        }
    }
    // The row limit is tested only once all books are read, so when both limits are exceeded the
    // problem limit is the one reported.
    if (rows > kMaxLoadRows) {
        q.records_valid = 0;
        q.pending_message = 189;
        return 0;
    }
    return 1;
}

int GetQuestInfo(quest_state& q) {
    const auto start = std::chrono::steady_clock::now();
    q.records_valid = 1;
    sql_db db;
    if (open_search_database(db, q) < 0) {
        q.records_valid = 0;
        q.pending_message = 119;
        return 0;
    }
    // Cleared only after the database has opened, so a failed open leaves the records of the last
    // load in the list.
    q.records.clear();
    q.records.reserve(2000);
    // A worksheet from a package brings its own books, one pass each; the
    // list is checked book by book as the ticked list is.
    if (q.env.package_source && !split_book_list(q.env.worksheet_book_list).empty())
        q.SelectedBookList = q.env.worksheet_book_list;
    for (const std::string& book : split_book_list(q.SelectedBookList)) {
        // The category must be settled before the records are read, as it is passed to the loader.
        // An unknown one (0) leaves the current category and the selector alone.
        const int32_t category = book_category(db.get(), book);
        if (category > 0 && category != q.CurrentBookCategory) {
            q.CurrentBookCategory = category;
            if (q.env.select_series) q.env.select_series(category);
        }
        // A large book loads in parts side by side; the bar advances as
        // each record is finished, as the parts are followed in order.
        load_book_records(db.get(), q.data_folder(), q.CurrentBookCategory, book,
                          split_book_load(db.get(), book, book_load_threads(), kBookLoadPartProblems), q.records,
                          [&](std::size_t finished) {
                              // Several records can finish at once, and each is reported as its
                              // own step of 7: three finished records make three calls.
                              if (q.env.step_progress)
                                  for (std::size_t i = 0; i < finished; ++i) q.env.step_progress(7);
                              return true;
                          });
    }
    q.record_count = int32_t(q.records.size());
    // Without any book record the load ends here, before registration and before the own problems
    // are appended.
    if (q.records.empty()) {
        q.records_valid = 0;
        return 0;
    }
    q.records.shrink_to_fit();
    RegisterSearchRecords(q, q.records);
    // Closed before the own problems are appended, since the refresh of the marks at their end
    // opens the database for itself.
    db.close();
    AppendOwnProblems(q);
    search_trace("GetQuestInfo in ", start);
    return 1;
}

void AppendOwnProblems(quest_state& q) {
    CMydbQuestSerchDBAccess access;
    std::string msg;
    if (access.SearchQuests("T_MYDBQUEST_S007", "", {}, q.own_problems, msg) >= 0) {
        std::unordered_map<std::string, bool> present;
        for (const QuestSelectStyType& r : q.records) present[r.problem_id] = true;
        // Start of the appended part; only records from here on are registered and given their
        // own-problem data.
        const std::size_t from = q.records.size();
        for (const tagFcminiMydbQuestInfo& own : q.own_problems) {
            // Ids already among the records are passed over, so calling this again does not add a
            // problem twice.
            if (!eight_digits(own.QuestID) || present.count(own.QuestID)) continue;
            present[own.QuestID] = true;
            QuestSelectStyType r;
            r.problem_id = own.QuestID;
            r.title = own.QuestTitle;
            // A level code that does not begin with a number gives level 0.
            r.level = int32_t(std::atoi(own.LevelCode.c_str()));
            r.book_id = kOwnBookId;
            q.records.push_back(std::move(r));
        }
        if (q.env.problems) {
            RegisterSearchRecords(q, q.records, from);
            mondai_array& a = *q.env.problems;
            for (std::size_t i = from; i < q.records.size(); ++i) {
                const int32_t at = q.records[i].mondai_index;
                // A record left without an entry has nowhere to put its own-problem data.
                if (at < 0) continue;
                Mondai& m = a.entries[std::size_t(at)];
                for (const tagFcminiMydbQuestInfo& own : q.own_problems)
                    if (own.QuestID == m.id) CopyMydbQuestInfo(m.mydb, own);
            }
        }
        q.record_count = int32_t(q.records.size());
    }
    // Forced, because the new records carry no marks even when the database file has not changed
    // since the last reading. It runs after a failed own-problem search as well.
    RefreshMarksIfDbChanged(q, true);
}

int LoadRecordsByIds(quest_state& q, const std::vector<std::pair<std::string, std::string>>& ids, int list) {
    if (ids.empty() || (list != 1 && list != 2)) return 0;
    std::vector<std::string> keys;
    // Each key is the two ids joined to sixteen digits, so problem and book are matched together.
    // Pairs with a malformed id are dropped; if none remains the result is 0.
    for (const auto& [id, book] : ids)
        if (eight_digits(id) && eight_digits(book)) keys.push_back(id + book);
    if (keys.empty()) return 0;
    sql_db db;
    if (open_search_database(db, q) < 0) return 0;
    std::vector<sql_value> values;
    for (const std::string& k : keys) values.push_back(sql_text(k));
    // Must have as many places as there are values, so both are made from the filtered keys and
    // not from the list passed in.
    const std::string slots = sql_placeholders(keys.size());
    std::vector<QuestSelectStyType>& out = list == 1 ? q.history_records : q.id_records;
    quest_record_builder builder(out, 1);
    std::string msg;
    const int r = sql_named_query(db.get(), "VN1020", "VN1020_003", {slots}, values,
                                  [&](const sql_row& row) {
                                      builder.add(row);
                                      return SQL_NEXT_ROW;
                                  },
                                  msg);
    // Called after the last row, and also when the query failed; the failure shows only in the
    // return value.
    builder.finish();
    return r < 0 ? 0 : 1;
}
