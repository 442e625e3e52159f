/*
 * Brings the problems of a staging database into the system database, one problem at a time.
 * apply_problem_updates loads the staging QuestInfo rows, checks every id and folder, then runs
 * apply_problem for each row. The steps share the arrays in database_rows: a reader fills the
 * array of its table, and the next writer or lookup works from it, so the order of calls matters.
 * The SQL comes from the catalogue by key. Removed problems are only collected here, and their
 * files are deleted by a separate call.
 */
#include "main/database/problem_update.h"

#include "main/database/book_paths.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/table_copy.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

namespace {

// QuestInfo columns the update reads.
enum : std::size_t { QUEST_ID = 0, QUEST_FOLDER = 1, QUEST_BOOK = 4, QUEST_CATEGORY = 6, QUEST_REMOVED = 9,
                     QUEST_DATE = 15 };

std::string sy1010(const char* key) {
    return named_statement("SY1010", key);
}

// Reads the rows of one problem into the array of the table. The named statement takes the id as
// its only value.
int read_for_problem(sqlite3* db, database_rows& r, db_table table, const char* key, std::string_view id,
                     std::string& msg) {
    const sql_value values[] = {sql_text(id)};
    table_read how;
    how.key = key;
    how.values = values;
    how.counted = false;
    return read_table_on(db, r, table, msg, how);
}

// One problem of the update, steps 2 to 10 of its application.
int apply_problem(sqlite3* sys, sqlite3* staging, database_rows& r, std::size_t i, bool& removed_now,
                  std::string& msg) {
    // This array drives the loop of apply_problem_updates and must stay as loaded. The steps below
    // fill the arrays of the other tables, and the new row goes into that of QuestInfoNew.
    const table_rows& quests = r[TABLE_QUEST_INFO];
    const std::string id(quests.text(i, QUEST_ID));
    const std::string date_text(quests.text(i, QUEST_DATE));
    const bool removed = quests.integer(i, QUEST_REMOVED) == 1;
    removed_now = false;

    // An installed problem whose row is not older than the package's stays.
    const int installed = CheckInstalledProblem(sys, id, "99999999", msg);
    if (installed < 0) return -1;
    // The first lookup used "99999999", which sorts after any date text such as "2013/04/01", so
    // it only asks whether the problem is installed. The second uses the package's own date and
    // gives 0 when the installed row is not older.
    if (installed != 0) {
        const int older = CheckInstalledProblem(sys, id, date_text, msg);
        if (older < 0) return -1;
        // Nothing is changed, even if the package marks the problem removed, and removed_now stays
        // false so that its files are kept.
        if (older == 0) return 0;
    }
    // The installed classification paths and the keys only they used.
    int n = ReadProblemQuestKeyBSInfo(sys, r, id, msg);
    if (n < 0) return -1;
    // The paths were read into memory before SY1010_021 runs. ReadProblemKeyInfo works from that
    // array, so it can still look up the keys afterwards.
    if (n > 0) {
        if (!ExecForProblem(sys, "SY1010_021", id, msg)) return -1;
        const int m = ReadProblemKeyInfo(sys, r, i, msg);
        if (m < 0) return -1;
        if (m > 0 && !ExecForProblem(sys, "SY1010_023", id, msg)) return -1;
    }
    // The package's paths and keys.
    n = ReadProblemQuestKeyBSInfo(staging, r, id, msg);
    if (n < 0) return -1;
    // The array now holds the package's paths in place of the installed ones. For a removed
    // problem nothing is written back, here or in the steps below, so what the statements took out
    // stays out.
    if (n > 0 && !removed) {
        if (write_table_on(sys, r, TABLE_QUEST_KEY, std::size_t(n), msg) != SQLITE_OK) return -1;
        // The keys are looked up in the staging database, through the package's paths that were
        // just read. Reading them before those paths would use the installed ones.
        const int m = ReadProblemKeyInfo(staging, r, i, msg);
        if (m < 0) return -1;
        if (m > 0 && write_table_on(sys, r, TABLE_KEY_INFO, std::size_t(m), msg) != SQLITE_OK) return -1;
    }
    // Small problems, then the problem's row.
    if (!ExecForProblem(sys, "SY1010_025", id, msg)) return -1;
    n = ReadProblemItemInfo(staging, r, id, msg);
    if (n < 0) return -1;
    if (n > 0 && !removed && write_table_on(sys, r, TABLE_ITEM_INFO, std::size_t(n), msg) != SQLITE_OK) return -1;
    if (!ExecForProblem(sys, "SY1010_027", id, msg)) return -1;
    n = ReadProblemQuestInfoNew(staging, r, id, msg);
    if (n < 0) return -1;
    if (n > 0 && !removed && !WriteQuestInfoNew(sys, r, std::size_t(n), msg)) return -1;
    // Favourites and issues of a problem no longer installed, and the book's
    // edition and problem count.
    if (!ExecForProblem(sys, "SY1010_034", id, msg) || !ExecForProblem(sys, "SY1010_035", id, msg)) return -1;
    // This runs for removed problems as well. The date loses its separators first: "2013/04/01" is
    // passed as "20130401".
    if (!ExecProblemDate(sys, problem_date(date_text), quests.text(i, QUEST_FOLDER), msg)) return -1;
    // Set only after every step has succeeded, so a problem that failed halfway is not reported as
    // removed.
    removed_now = removed;
    return 0;
}

}  // namespace

// Positions 4 and 7 are skipped without a look at what stands there. A short text gives what it
// has: "2013/04" becomes "201304", and an empty one stays empty.
std::string problem_date(std::string_view date) {
    std::string out;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (i < date.size()) out += date[i];
    return out;
}

int ReadInstalledBook(database_rows& r, const fs::path& folder, const std::string& book_id, std::string& msg) {
    const table_spec& spec = table_spec_of(TABLE_BOOK_INFO);
    // Emptied before the first return, so a folder without a system database leaves no rows of an
    // earlier read behind.
    r[TABLE_BOOK_INFO].reset(std::string_view(spec.columns).size());
    std::error_code ec;
    // With the error code given, a path that cannot be examined does not throw; it counts as
    // missing, and the result is 0.
    if (!fs::exists(folder / kSystemDatabase, ec)) return 0;
    sql_db db;
    if (OpenSystemDatabaseEx(db, folder, SQL_OPEN_READONLY) != SQLITE_OK) {
        msg = std::string(message_text(79));
        return -1;
    }
    if (count_table_rows_on(db.get(), r, TABLE_BOOK_INFO, nullptr, msg) != 0) return -1;
    table_rows& books = r[TABLE_BOOK_INFO];
    const int n = sql_query(db.get(), sy1010("SY1010_029"), {sql_text(book_id)},
                            [&](const sql_row& row) {
                                // The statement returns three columns, which go to positions 0, 11
                                // and 1 of a full-width row. The other positions stay empty, and a
                                // NULL becomes one space.
                                std::vector<std::string> texts(books.columns());
                                texts[0] = row.text_or(0, " ");
                                texts[11] = row.text_or(1, " ");
                                texts[1] = row.text_or(2, " ");
                                books.add_texts(texts);
                                return SQL_NEXT_ROW;
                            },
                            msg);
    if (n < 0) msg = "SY1010_029: " + msg;
    return n;
}

int CheckInstalledProblem(sqlite3* db, std::string_view problem_id, std::string_view text, std::string& msg) {
    int value = 0;
    const int n = sql_query(db, sy1010("SY1010_019"), {sql_text(problem_id), sql_text(text)},
                            [&](const sql_row& row) {
                                value = row.integer(0);
                                return SQL_NEXT_ROW;
                            },
                            msg);
    if (n < 0) {
        msg = "SY1010_019: " + msg;
        return -1;
    }
    return value;
}

int ReadProblemQuestKeyBSInfo(sqlite3* db, database_rows& r, std::string_view problem_id, std::string& msg) {
    return read_for_problem(db, r, TABLE_QUEST_KEY, "SY1010_020", problem_id, msg);
}

// ReadProblemQuestKeyBSInfo must have filled the path array for this problem first. The key array
// is emptied once and then grows with each path: two paths that name three keys and one key give
// 4. Without paths no query runs and the result is 0.
int ReadProblemKeyInfo(sqlite3* db, database_rows& r, std::size_t problem, std::string& msg) {
    const table_rows& paths = r[TABLE_QUEST_KEY];
    const table_rows& quests = r[TABLE_QUEST_INFO];
    table_rows& keys = r[TABLE_KEY_INFO];
    keys.reset(std::string_view(table_spec_of(TABLE_KEY_INFO).columns).size());
    const std::string sql = sy1010("SY1010_024");
    int total = 0;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        // The order of the values is that of the statement's parameters: columns 1 to 6 of the
        // path, with column 0 left out, then the problem's book and category.
        sql_value values[8];
        for (std::size_t c = 0; c < 6; ++c)
            values[c] = sql_text(paths.text(p, c + 1));
        values[6] = sql_text(quests.text(problem, QUEST_BOOK));
        values[7] = sql_text(quests.text(problem, QUEST_CATEGORY));
        const int n = sql_query(db, sql, values,
                                [&](const sql_row& row) {
                                    keys.add_row(row, "NTTTIT");
                                    return SQL_NEXT_ROW;
                                },
                                msg);
        if (n < 0) {
            msg = "SY1010_024: " + msg;
            return -1;
        }
        total += n;
    }
    return total;
}

int ReadProblemItemInfo(sqlite3* staging, database_rows& r, std::string_view problem_id, std::string& msg) {
    return read_for_problem(staging, r, TABLE_ITEM_INFO, "SY1010_026", problem_id, msg);
}

int ReadProblemQuestInfoNew(sqlite3* staging, database_rows& r, std::string_view problem_id, std::string& msg) {
    return read_for_problem(staging, r, TABLE_QUEST_INFO_NEW, "SY1010_028", problem_id, msg);
}

bool ExecForProblem(sqlite3* db, const char* key, std::string_view problem_id, std::string& msg) {
    const std::string sql = sy1010(key);
    // Caught before anything is run, so the message names the missing key.
    if (sql.empty()) {
        msg = std::string("The statement ") + key + " is missing from the catalogue";
        return false;
    }
    if (sql_change(db, sql, {sql_text(problem_id)}, msg) != SQLITE_OK) {
        msg = std::string(key) + ": " + msg;
        return false;
    }
    return true;
}

bool ExecProblemDate(sqlite3* db, std::string_view date, std::string_view folder, std::string& msg) {
    const std::string sql = sy1010("SY1010_036");
    // An empty statement ends the condition before sql_change, so msg has no error from the
    // database then and the message is chosen to match.
    if (sql.empty() || sql_change(db, sql, {sql_text(date), sql_text(folder)}, msg) != SQLITE_OK) {
        msg = "SY1010_036: " + (sql.empty() ? std::string("missing from the catalogue") : msg);
        return false;
    }
    return true;
}

bool WriteQuestInfoNew(sqlite3* db, const database_rows& r, std::size_t n, std::string& msg) {
    // QuestInfoNew's writer is QuestInfo's insert.
    return write_table_on(db, r, TABLE_QUEST_INFO_NEW, n, msg) == SQLITE_OK;
}

int apply_problem_updates(sqlite3* system, sqlite3* staging, database_rows& r, std::vector<removed_problem>& removed,
                          const std::function<void(std::size_t, std::size_t)>& each, std::string& msg) {
    removed.clear();
    const int count = read_table_on(staging, r, TABLE_QUEST_INFO, msg);
    if (count < 0) return -1;
    // The first pass reads every row before the second changes anything, so a bad id in the last
    // row stops the update before its first statement.
    const table_rows& quests = r[TABLE_QUEST_INFO];
    // Ids and folders name files below the data folder: nothing else may pass.
    for (std::size_t i = 0; i < quests.size(); ++i)
        if (!eight_digits(quests.text(i, QUEST_ID)) || !eight_digits(quests.text(i, QUEST_FOLDER))) {
            msg = "The update's problem \"" + std::string(quests.text(i, QUEST_ID)) + "\" in the folder \"" +
                  std::string(quests.text(i, QUEST_FOLDER)) + "\" is not eight digits";
            return -1;
        }
    for (std::size_t i = 0; i < quests.size(); ++i) {
        bool gone = false;
        if (apply_problem(system, staging, r, i, gone, msg) != 0) {
            msg = "Problem " + std::string(quests.text(i, QUEST_ID)) + ": " + msg;
            // The changes of the problems before this one are still in the caller's transaction,
            // and only a rollback undoes them. The removed list may already hold some of them, so
            // it is of use only after a return of 0.
            return -1;
        }
        if (gone) removed.push_back({std::string(quests.text(i, QUEST_ID)), std::string(quests.text(i, QUEST_FOLDER))});
        // Called for skipped and removed problems too, so the count runs from 1 to the total
        // without gaps.
        if (each) each(i + 1, quests.size());
    }
    return 0;
}

// Deleted files do not come back with a rollback, so this belongs after the commit.
void delete_removed_problem_files(const std::vector<removed_problem>& removed, const std::vector<fs::path>& folders) {
    std::error_code ec;
    for (const fs::path& folder : folders)
        for (const removed_problem& p : removed) {
            const fs::path book = book_folder_in(folder, p.folder);
            // An entry is passed over when its book folder comes back empty or its id is not eight
            // digits, because the id becomes part of the file names below.
            if (book.empty() || !eight_digits(p.id)) continue;
            // A file that does not exist is no error, and a failed removal is ignored, so the
            // remaining files are still tried. For the id 00000012 the names are
            // Parts/00000012_D.vncab and 00000012.vndat.
            fs::remove(book / "Parts" / (p.id + "_D.vncab"), ec);
            fs::remove(book / (p.id + ".vndat"), ec);
        }
}
