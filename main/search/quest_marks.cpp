/*
 * Reads and writes the favourites and the issue history, and mirrors both as flag bits on the
 * loaded records and their entries. Writes go through one transaction helper, while the readers
 * fill the lists of the state and turn bits on through set_mark. As the two mark loaders never
 * turn a bit off, RefreshMarksIfDbChanged clears both bits before it runs them. Functions that
 * touch the database open their own connection, and a database that does not open gives 0 or
 * leaves the lists empty.
 */
#include "main/search/quest_marks.h"

#include <ctime>

#include "main/database/book_problems.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/text/text_helpers.h"

namespace {

// The books of the selection as bound values: with_own puts the own
// problems' "80000000" first.
std::vector<std::string> selected_books(const quest_state& q, bool with_own) {
    // Books are returned in the order of the selection. With the own id in front the list is never
    // empty, so a query made from it has at least one place to fill.
    std::vector<std::string> books = split_book_list(q.SelectedBookList);
    if (with_own) books.insert(books.begin(), kOwnBookId);
    return books;
}

std::vector<sql_value> bound(const std::vector<std::string>& texts) {
    std::vector<sql_value> v;
    for (const std::string& t : texts) v.push_back(sql_text(t));
    return v;
}

int favourite_write(quest_state& q, const char* key, std::initializer_list<sql_value> values) {
    sql_db db;
    if (open_search_database(db, q) < 0) return 0;
    std::string msg;
    sql_begin(db.get());
    const int r = sql_named_change(db.get(), "T_FAVORITEQUEST", key, {},
                                   std::span<const sql_value>(values.begin(), values.size()), msg);
    // A refusal by a constraint, such as a row whose key is already there, is not treated as a
    // failure: the transaction is committed and the result is 1. Other errors are rolled back.
    if (r != 0 && r != SQLITE_CONSTRAINT) {
        sql_rollback(db.get());
        return 0;
    }
    return sql_commit(db.get()) == SQLITE_OK ? 1 : 0;
}

void set_mark(quest_state& q, const std::string& id, uint32_t bit, bool on) {
    for (QuestSelectStyType& r : q.records) {
        if (r.problem_id != id) continue;
        // Only the given bit changes. With flags 5 and bit 4, switching off gives 1 and switching
        // on leaves 5.
        r.flags = on ? (r.flags | bit) : (r.flags & ~bit);
        // The entry holds its own copy of the record, so the bit is changed there too or the two
        // would disagree. The range test covers records not tied to an entry, whose index is -1.
        if (q.env.problems && r.mondai_index >= 0 && r.mondai_index < int32_t(q.env.problems->entries.size())) {
            uint32_t& f = q.env.problems->entries[std::size_t(r.mondai_index)].search.flags;
            f = on ? (f | bit) : (f & ~bit);
        }
        // Stops at the first record with the id; this relies on a problem being listed once.
        return;
    }
}

int count_of(quest_state& q, const char* section, const char* key, const std::string& id, const std::string& book) {
    sql_db db;
    if (open_search_database(db, q) < 0) return 0;
    int n = 0;
    std::string msg;
    const sql_value v[] = {sql_text(id), sql_text(book)};
    if (sql_named_query(db.get(), section, key, {}, v,
                        [&](const sql_row& r) {
                            n = r.integer(0);
                            return SQL_NEXT_ROW;
                        },
                        msg) < 0)
        return 0;
    return n;
}

tagHistQuestion history_row(const sql_row& r) {
    tagHistQuestion h;
    // The three history queries that use this function must all return their columns in this
    // order: problem, book, number, kind, time.
    h.problem_id = fixed_field(r.text(0), 9);
    h.book_id = fixed_field(r.text(1), 9);
    h.number = r.integer(2);
    h.kind = r.integer(3);
    h.time = fixed_field(r.text(4), 15);
    return h;
}

}  // namespace

int AddFavourite(quest_state& q, const std::string& title, const std::string& problem_id, const std::string& book_id) {
    // Refused before the database is opened: an empty title or an id that is not eight digits
    // gives 0.
    if (title.empty() || !eight_digits(problem_id) || !eight_digits(book_id)) return 0;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Local time as fourteen digits, largest unit first, so that stamps compared as text fall in
    // time order.
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
    // Only the row is written here; the mark on the record is set when LoadFavourites next reads
    // the table.
    return favourite_write(q, "T_FAVORITEQUEST_I001",
                           {sql_text(problem_id), sql_text(book_id), sql_text(title), sql_text(stamp)});
}

int DeleteFavourite(quest_state& q, const std::string& problem_id, const std::string& book_id) {
    if (!favourite_write(q, "T_FAVORITEQUEST_D001", {sql_text(problem_id), sql_text(book_id)})) return 0;
    // The mark is taken off only once the deletion is committed, so a failed one leaves the
    // display as it was.
    set_mark(q, problem_id, QUEST_FAVOURITE, false);
    return 1;
}

int UpdateFavouriteLabel(quest_state& q, const std::string& problem_id, const std::string& book_id,
                         const std::string& label) {
    // The label comes before the two ids here, while the insert begins with the ids; the values
    // have to follow the order of each statement's parameters.
    return favourite_write(q, "T_FAVORITEQUEST_U001", {sql_text(label), sql_text(problem_id), sql_text(book_id)});
}

int AddCurrentToFavourites(quest_state& q, int32_t current_code, const std::string& title) {
    if (!q.env.problems || current_code < 0) return 0;
    // The code holds the entry's position times 1000 plus the small problem's number, so 12003
    // means entry 12.
    const int32_t index = problem_code_entry(current_code);
    if (index >= int32_t(q.env.problems->entries.size())) return 0;
    const Mondai& m = q.env.problems->entries[std::size_t(index)];
    // An entry without a record is refused, since for a book's problem the book id is taken from
    // that record.
    if (m.search.problem_id.empty()) return 0;
    const std::string book = m.id.starts_with("8") ? std::string(kOwnBookId) : m.search.book_id;
    return AddFavourite(q, title, m.id, book);
}

void LoadFavourites(quest_state& q) {
    q.favourites.clear();
    sql_db db;
    if (open_search_database(db, q) < 0) return;
    const std::vector<std::string> books = selected_books(q, true);
    const std::vector<sql_value> v = bound(books);
    std::string msg;
    sql_named_query(db.get(), "T_FAVORITEQUEST", "T_FAVORITEQUEST_S004", {sql_placeholders(books.size())}, v,
                    [&](const sql_row& r) {
                        q.favourites.push_back({std::string(r.text(0)), std::string(r.text(1)),
                                                std::string(r.text(2)), std::string(r.text(3)),
                                                std::string(r.text(4))});
                        return SQL_NEXT_ROW;
                    },
                    msg);
    db.close();
    // Favourites whose problem is not loaded stay in the list; set_mark simply finds no record for
    // them.
    for (const FavoriteData& f : q.favourites) set_mark(q, f.problem_id, QUEST_FAVOURITE, true);
}

void LoadIssueMarks(quest_state& q) {
    // The history list is emptied although this function only sets marks; LoadIssueHistory is what
    // fills it.
    q.history.clear();
    const std::vector<std::string> books = selected_books(q, false);
    // Own problems are not added to the books here, so the selection can be empty, and then there
    // is nothing to ask for.
    if (books.empty()) return;
    sql_db db;
    if (open_search_database(db, q) < 0) return;
    const std::vector<sql_value> v = bound(books);
    std::vector<std::string> issued;
    std::string msg;
    sql_named_query(db.get(), "T_MAKEQUESTHISTORY", "T_MAKEQUESTHISTORY_S005", {sql_placeholders(books.size())}, v,
                    [&](const sql_row& r) {
                        issued.push_back(fixed_field(r.text(0), 9));
                        return SQL_NEXT_ROW;
                    },
                    msg);
    db.close();
    // An id that comes back several times only sets the same bit again.
    for (const std::string& id : issued) set_mark(q, id, QUEST_ISSUED, true);
}

int LoadIssueHistory(quest_state& q, const std::string& start, const std::string& end, int32_t kind) {
    q.history.clear();
    const std::vector<std::string> books = selected_books(q, false);
    sql_db db;
    if (books.empty() || open_search_database(db, q) < 0) return 0;
    // The values follow the statement: start, end, the kind if one is asked for, then the books.
    // Kind 3 with two books binds five values; kind 0 takes the other statement and binds four.
    // The test here and the choice of key below must agree.
    std::vector<sql_value> v{sql_text(start), sql_text(end)};
    if (kind >= 1) v.push_back(sql_int(kind));
    for (const std::string& b : books) v.push_back(sql_text(b));
    std::string msg;
    sql_named_query(db.get(), "T_MAKEQUESTHISTORY", kind < 1 ? "T_MAKEQUESTHISTORY_S002" : "T_MAKEQUESTHISTORY_S001",
                    {sql_placeholders(books.size())}, v,
                    [&](const sql_row& r) {
                        q.history.push_back(history_row(r));
                        return SQL_NEXT_ROW;
                    },
                    msg);
    return q.history.empty() ? 0 : 1;
}

int GetIssueHistory(quest_state& q, const std::string& problem_id, const std::string& book_id,
                    std::vector<tagHistQuestion>& out) {
    out.clear();
    sql_db db;
    if (open_search_database(db, q) < 0) return 0;
    const sql_value v[] = {sql_text(problem_id), sql_text(book_id)};
    std::string msg;
    sql_named_query(db.get(), "T_MAKEQUESTHISTORY", "T_MAKEQUESTHISTORY_S003", {}, v,
                    [&](const sql_row& r) {
                        out.push_back(history_row(r));
                        // The row is added before the test, so reading stops with exactly 50 rows
                        // in the list.
                        return out.size() < 50 ? SQL_NEXT_ROW : SQL_STOP;
                    },
                    msg);
    return out.empty() ? 0 : 1;
}

int CountIssues(quest_state& q, const std::string& problem_id, const std::string& book_id) {
    return count_of(q, "T_MAKEQUESTHISTORY", "T_MAKEQUESTHISTORY_S004", problem_id, book_id);
}

int CountFavourites(quest_state& q, const std::string& problem_id, const std::string& book_id) {
    return count_of(q, "T_FAVORITEQUEST", "T_FAVORITEQUEST_S002", problem_id, book_id);
}

void RefreshMarksIfDbChanged(quest_state& q, bool force) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(q.database_path(), ec);
    // If the time cannot be read the present marks are left alone, even when forced.
    if (ec) return;
    if (time == q.db_time && !force) return;
    // Noted before the tables are read, so a write that arrives during the reading can still show
    // up as a change at the next call.
    q.db_time = time;
    // Cleared on records and entries alike, entries without a loaded record included; otherwise a
    // favourite deleted elsewhere would keep its mark.
    for (QuestSelectStyType& r : q.records) r.flags &= ~uint32_t(QUEST_FAVOURITE | QUEST_ISSUED);
    if (q.env.problems)
        for (Mondai& m : q.env.problems->entries) m.search.flags &= ~uint32_t(QUEST_FAVOURITE | QUEST_ISSUED);
    LoadFavourites(q);
    LoadIssueMarks(q);
}
