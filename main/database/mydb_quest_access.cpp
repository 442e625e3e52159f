/*
 * Runs named statements of the catalogue on the own-problem database and turns their rows into
 * records. Reads go through own_query, which hands each row to a lambda that fills the caller's
 * output; the single insert and update calls go through own_change, which wraps them in a
 * transaction. StoreQuestWithKeys and DeleteQuests need several statements to succeed or fail
 * together, so they hold one connection and one transaction themselves. mydb_quest_values and
 * mydb_quest_from_row list a problem's thirteen columns in the same order for writing and reading,
 * so a change to one needs the same change in the other.
 */
#include "main/database/mydb_quest_access.h"

#include <algorithm>
#include <cstdio>

#include "main/database/catalogue.h"
#include "main/text/messages.h"

namespace {

std::string m0079() {
    return std::string(message_text(79));
}

// Runs a query of the catalogue on the own database. 0 (rows or a statement
// that cannot be prepared), -1 with M0079 when the database cannot be opened.
int own_query(const char* key, std::initializer_list<sql_value> values, std::string_view fragment,
              const sql_row_fn& each, std::string& msg) {
    sql_db db;
    if (!open_own_database(db)) {
        msg = m0079();
        return -1;
    }
    std::string sql, why;
    const std::string text = named_statement(key);
    // The test is for a null view, not an empty one: a caller's {} has no data and fills the text
    // without a fragment, while a view of an empty string still counts as one fragment. Returning
    // here means the row function never runs, so the output keeps the empty state the caller gave
    // it.
    if (fragment.data() ? sql_fill(sql, text, {fragment}, why) != 0 : sql_fill(sql, text, {}, why) != 0) return 0;
    sql_query(db.get(), sql, values, each, why);
    return 0;
}

// Runs a change of the catalogue in a transaction: 1 when it returned 0 and
// was committed, 0 otherwise (rolled back; M0079 when the database cannot be
// opened).
int own_change(const char* key, std::span<const sql_value> values, std::string& msg) {
    sql_db db;
    if (!open_own_database(db)) {
        msg = m0079();
        return 0;
    }
    // From here on a failure returns 0 with msg untouched; only the failed opening above sets a
    // text.
    if (sql_begin(db.get()) != SQLITE_OK) return 0;
    const std::string sql = named_statement(key);
    std::string why;
    // The order matters: an empty text is never run, and the commit is tried only after the change
    // succeeded. A commit that fails can leave the transaction open in SQLite, so it takes the
    // same rollback path as a failed change.
    if (sql.empty() || sql_change(db.get(), sql, values, why) != SQLITE_OK || sql_commit(db.get()) != SQLITE_OK) {
        sql_rollback(db.get());
        return 0;
    }
    return 1;
}

// Pads a number to the eight-digit form of the ids: 42 gives "00000042". Eight is a minimum width,
// so 123456789 keeps its nine digits; 16 bytes hold any 32-bit int with its sign.
std::string eight(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", v);
    return buf;
}

}  // namespace

bool open_own_database(sql_db& db) {
    // False covers both a data folder that cannot be found and a database that SQLite cannot open,
    // since the opener reports the first as SQLITE_CANTOPEN.
    return open_data_folder_database(db, SQL_OPEN_READWRITE) == SQLITE_OK;
}

int mydb_key_list(const char* key, std::initializer_list<sql_value> values, std::string_view fragment,
                  std::vector<mydbKeyInfo>& keys, bool with_parent, std::string& msg) {
    // Emptied before the query, so a failed opening leaves no keys of an earlier call and callers
    // can take keys.size() as the count in every case.
    keys.clear();
    // Column 2 is read only with with_parent; otherwise ParentKeyID stays empty, and the caller
    // may fill it in, as SelectChildKeys does.
    return own_query(key, values, fragment,
                     [&](const sql_row& r) {
                         mydbKeyInfo k;
                         k.MydbKeyID = r.text_or(0, " ");
                         k.MydbKeyName = r.text_or(1, " ");
                         if (with_parent) k.ParentKeyID = r.text_or(2, " ");
                         keys.push_back(std::move(k));
                         return SQL_NEXT_ROW;
                     },
                     msg);
}

// The id must stay first: UpdateQuest and StoreQuestWithKeys rotate the list by one place to move
// it to the end. The id is also the one text that empty_as_null does not touch.
std::vector<sql_value> mydb_quest_values(const tagFcminiMydbQuestInfo& q, bool empty_as_null) {
    auto t = [&](const std::string& s) { return empty_as_null ? sql_text_or_null(s) : sql_text(s); };
    return {sql_text(q.QuestID),      t(q.QuestTitle),        t(q.QuestTitleSearch),       t(q.LevelCode),
            t(q.QuestExplanation),    t(q.QuestExplanationSearch), t(q.RegistrationName),   t(q.RegistrationNameSearch),
            t(q.RegistrationDate),    t(q.RegistrationVer),   sql_int(q.KindCode),         sql_int(q.SubjectCode),
            sql_int(q.MinorQuestNum < 0 && empty_as_null ? 0 : q.MinorQuestNum)};
}

void mydb_quest_from_row(const sql_row& row, tagFcminiMydbQuestInfo& q, std::string_view null_text) {
    // Resets the whole record first, because the row sets only thirteen fields; the key slots in
    // MydbKeyID would otherwise keep values of a problem read earlier into the same object.
    q = tagFcminiMydbQuestInfo();
    // The position in this table is the column number, 0 to 9. A text column added here also
    // changes the loop bound below and shifts the three number columns that follow.
    std::string* texts[] = {&q.QuestID,          &q.QuestTitle,           &q.QuestTitleSearch,
                            &q.LevelCode,        &q.QuestExplanation,     &q.QuestExplanationSearch,
                            &q.RegistrationName, &q.RegistrationNameSearch, &q.RegistrationDate,
                            &q.RegistrationVer};
    for (int i = 0; i < 10; ++i)
        *texts[i] = row.text_or(i, null_text);
    q.KindCode = row.integer(10);
    q.SubjectCode = row.integer(11);
    q.MinorQuestNum = row.integer(12);
}

int CMydbQuestDBAccess::SelectCategoryList(std::vector<mydbKeyInfo>& keys, int& count, std::string& msg) {
    // The message goes into a string that is dropped, so a caller sees a failed opening only by
    // the -1; count is then 0.
    std::string ignored;
    const int r = mydb_key_list("M_MYDBKEYINFO_S004", {}, {}, keys, false, ignored);
    count = int(keys.size());
    (void)msg;
    return r;
}

int CMydbQuestDBAccess::SelectKeyInfoUnder(const std::string& key_id, std::vector<mydbKeyInfo>& keys, int& count,
                                           std::string& msg) {
    const sql_value id = sql_text(key_id);
    // The same id is passed four times because values are bound by position, one for each place
    // where the statement uses it.
    const int r = mydb_key_list("M_MYDBKEYINFO_S005", {id, id, id, id}, {}, keys, true, msg);
    count = int(keys.size());
    return r;
}

int CMydbQuestDBAccess::SelectDeptList(const std::string& parent_id, std::vector<mydbKeyInfo>& keys, int& count,
                                       std::string& msg) {
    std::string ignored;
    const int r = mydb_key_list("M_MYDBKEYINFO_S006", {sql_text(parent_id)}, {}, keys, false, ignored);
    count = int(keys.size());
    (void)msg;
    return r;
}

int CMydbQuestDBAccess::CountQuests(int& count, std::string& msg) {
    // Set before the query, so the count is 0 and not an old value when the opening fails or no
    // row comes.
    count = 0;
    return own_query("T_MYDBQUEST_S003", {}, {},
                     [&](const sql_row& r) {
                         count = r.integer(0);
                         return SQL_NEXT_ROW;
                     },
                     msg);
}

int CMydbQuestDBAccess::SelectAllQuests(std::vector<tagMydbQuest>& quests, int& count, std::string& msg) {
    quests.clear();
    const int r = own_query("T_MYDBQUEST_S005", {}, {},
                            [&](const sql_row& row) {
                                quests.emplace_back();
                                // Fills the new element in place. NULL texts become empty here,
                                // whereas the own-problem search reads them as a single space.
                                mydb_quest_from_row(row, quests.back(), "");
                                return SQL_NEXT_ROW;
                            },
                            msg);
    count = int(quests.size());
    return r;
}

int CMydbQuestDBAccess::SelectQuestKeys(std::vector<tagMydbQuestKeyBSInfo>& bindings, int& count, std::string& msg) {
    bindings.clear();
    const int r = own_query("T_MYDBQUESTKEYBSINFO_S004", {}, {},
                            [&](const sql_row& row) {
                                // Only BindingID is filled; the problem id and key id of each
                                // record stay empty.
                                bindings.push_back({row.text_or(0, " "), {}, {}});
                                return SQL_NEXT_ROW;
                            },
                            msg);
    count = int(bindings.size());
    return r;
}

int CMydbQuestDBAccess::InsertQuest(const tagMydbQuest& quest, std::string& msg) {
    return own_change("T_MYDBQUEST_I001", mydb_quest_values(quest, false), msg);
}

int CMydbQuestDBAccess::UpdateQuest(const tagFcminiMydbQuestInfo& current, std::string& msg) {
    // The columns after the id, then the id that selects the row.
    std::vector<sql_value> v = mydb_quest_values(current, false);
    // Moves the id from the front to the back: {id, title, ..., count} becomes {title, ..., count,
    // id}, which matches an update that names its columns first and its id condition last.
    std::rotate(v.begin(), v.begin() + 1, v.end());
    return own_change("T_MYDBQUEST_U001", v, msg);
}

// Answers 0 for success and -1 for failure, unlike the 1 and 0 of the insert and update methods.
// It opens no transaction, as SQLite commits a single statement by itself.
int CMydbQuestDBAccess::DeleteQuestKeys(const tagFcminiMydbQuestInfo& current, std::string& msg) {
    const sql_value id[] = {sql_text(current.QuestID)};
    sql_db db;
    if (!open_own_database(db)) {
        msg = m0079();
        return -1;
    }
    const std::string sql = named_statement("T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_D001");
    std::string why;
    return !sql.empty() && sql_change(db.get(), sql, id, why) == SQLITE_OK ? 0 : -1;
}

int CMydbQuestDBAccess::InsertQuestKeys(const std::array<int, 5>& binding_ids, const tagFcminiMydbQuestInfo& quest,
                                        std::string& msg) {
    // Five groups of (binding id, problem id, key id); the statement leaves
    // out the groups whose key is empty.
    std::array<std::string, 5> ids;
    // Always fifteen values, three per slot, so that the positions fit whatever slots are used.
    // With binding id 7 and a key in slot 0, and 8 and no key in slot 1, the list starts
    // "00000007", problem id, key, "00000008", problem id, NULL.
    std::vector<sql_value> values;
    bool any = false;
    for (std::size_t i = 0; i < 5; ++i) {
        ids[i] = eight(binding_ids[i]);
        const bool used = !quest.MydbKeyID[i].empty();
        any = any || used;
        values.push_back(sql_text(ids[i]));
        values.push_back(sql_text(quest.QuestID));
        values.push_back(used ? sql_text(quest.MydbKeyID[i]) : sql_value(sql_null{}));
    }
    // A problem without keys has nothing to insert and counts as success, without the database
    // being opened.
    if (!any) return 1;
    return own_change("T_MYDBQUESTKEYBSINFO_I002", values, msg);
}

int CMydbQuestDBAccess::SelectConvertTitles(std::vector<ConvertTitle>& rows, std::string& msg) {
    rows.clear();
    return own_query("M_CONVERTTITLE_S002", {}, {},
                     [&](const sql_row& r) {
                         rows.push_back({r.text_or(0, " "), r.text_or(1, " "), r.text_or(2, " "), r.integer(3)});
                         return SQL_NEXT_ROW;
                     },
                     msg);
}

int CMydbQuestDBAccess::SelectAllKeys(std::vector<mydbKeyInfo>& keys, std::string& msg) {
    keys.clear();
    return own_query("M_MYDBKEYINFO_S002", {}, {},
                     [&](const sql_row& r) {
                         // Takes the five columns in the member order of mydbKeyInfo, so
                         // reordering that struct would mix up the fields. NULL reads as empty,
                         // not as the space of mydb_key_list.
                         keys.push_back({r.text_or(0, ""), r.text_or(1, ""), r.text_or(2, ""), r.text_or(3, ""),
                                         r.text_or(4, "")});
                         return SQL_NEXT_ROW;
                     },
                     msg);
}

int CMydbQuestDBAccess::SelectQuestKeyIds(const std::string& quest_id, std::vector<std::string>& key_ids,
                                          std::string& msg) {
    key_ids.clear();
    return own_query("T_MYDBQUESTKEYBSINFO_S005", {sql_text(quest_id)}, {},
                     [&](const sql_row& r) {
                         key_ids.emplace_back(r.text(0));
                         return SQL_NEXT_ROW;
                     },
                     msg);
}

// The key must name a statement without placeholders, since no values are passed. The message is
// dropped, so 0 does not tell an empty table from a failed opening.
int CMydbQuestDBAccess::CountRows(const char* key) {
    int count = 0;
    std::string msg;
    own_query(key, {}, {},
              [&](const sql_row& r) {
                  count = r.integer(0);
                  return SQL_NEXT_ROW;
              },
              msg);
    return count;
}

int CMydbQuestDBAccess::StoreQuestWithKeys(const tagFcminiMydbQuestInfo& quest, bool new_problem,
                                           const binding_chooser& choose, std::string& msg,
                                           const std::function<bool()>& before_commit) {
    sql_db db;
    if (!open_own_database(db)) {
        msg = m0079();
        return 0;
    }
    if (sql_begin(db.get()) != SQLITE_OK) return 0;
    // Every exit after the begin and before the successful commit goes through this, so no
    // half-stored problem remains.
    auto fail = [&] {
        sql_rollback(db.get());
        return 0;
    };
    std::string why;
    // The problem's row.
    std::vector<sql_value> row = mydb_quest_values(quest, false);
    // An update takes the id last, an insert takes it first.
    if (!new_problem) std::rotate(row.begin(), row.begin() + 1, row.end());
    const std::string row_sql = named_statement(new_problem ? "T_MYDBQUEST_I001" : "T_MYDBQUEST_U001");
    if (row_sql.empty() || sql_change(db.get(), row_sql, row, why) != SQLITE_OK) return fail();
    // An update that matches no row is still a success for SQLite. Without this check the bindings
    // would be stored for a problem that has no row.
    if (!new_problem && sqlite3_changes(db.get()) != 1) return fail();
    // Its old bindings, then the binding ids in use.
    const sql_value id[] = {sql_text(quest.QuestID)};
    const std::string remove = named_statement("T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_D001");
    if (remove.empty() || sql_change(db.get(), remove, id, why) != SQLITE_OK) return fail();
    std::vector<std::string> in_use;
    // Read after the delete on the same connection, so the problem's former binding ids are
    // already free and may be chosen again. A failed read must stop here, because a short list
    // could make choose return an id that is taken.
    if (sql_query(db.get(), named_statement("T_MYDBQUESTKEYBSINFO_S004"), {},
                  [&](const sql_row& r) {
                      in_use.emplace_back(r.text(0));
                      return SQL_NEXT_ROW;
                  },
                  why) < 0)
        return fail();
    // Without a chooser the ids are 1 to 5, whatever ids are in use; a clash then makes the insert
    // fail if the table requires unique ids.
    const std::array<int, 5> binding_ids = choose ? choose(in_use) : std::array<int, 5>{1, 2, 3, 4, 5};
    std::array<std::string, 5> ids;
    std::vector<sql_value> values;
    bool any = false;
    for (std::size_t i = 0; i < 5; ++i) {
        ids[i] = eight(binding_ids[i]);
        const bool used = !quest.MydbKeyID[i].empty();
        any = any || used;
        values.push_back(sql_text(ids[i]));
        values.push_back(sql_text(quest.QuestID));
        values.push_back(used ? sql_text(quest.MydbKeyID[i]) : sql_value(sql_null{}));
    }
    if (any) {
        const std::string keys = named_statement("T_MYDBQUESTKEYBSINFO_I002");
        if (keys.empty() || sql_change(db.get(), keys, values, why) != SQLITE_OK) return fail();
    }
    // Runs when all rows are written but not yet committed, so a false answer still takes every
    // row back.
    if (before_commit && !before_commit()) return fail();
    if (sql_commit(db.get()) != SQLITE_OK) return fail();
    return 1;
}

int CMydbQuestDBAccess::DeleteQuests(const std::vector<std::string>& ids) {
    // Nothing to remove counts as success, and the statements are never built with an empty
    // placeholder list.
    if (ids.empty()) return 1;
    sql_db db;
    if (!open_own_database(db)) return 0;
    if (sql_begin(db.get()) != SQLITE_OK) return 0;
    std::vector<sql_value> values;
    for (const std::string& id : ids) values.push_back(sql_text(id));
    // The three deletes share this list and the same values, three ids giving three placeholders.
    // Favourites and bindings go before the problems they refer to, so a problem is not deleted
    // while rows still point at it.
    const std::string list = sql_placeholders(ids.size());
    std::string why;
    // Only success counts: a constraint answer (19) leaves its rows, so the
    // whole batch is rolled back with it.
    for (const auto& [section, key] : {std::pair{"T_FAVORITEQUEST", "T_FAVORITEQUEST_D002"},
                                       std::pair{"T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_D002"},
                                       std::pair{"T_MYDBQUEST", "T_MYDBQUEST_D001"}})
        if (sql_named_change(db.get(), section, key, {list}, values, why) != SQLITE_OK) {
            sql_rollback(db.get());
            return 0;
        }
    // The rollback ends a transaction that a failed commit may have left open.
    if (sql_commit(db.get()) != SQLITE_OK) {
        sql_rollback(db.get());
        return 0;
    }
    return 1;
}
