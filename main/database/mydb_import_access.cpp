#include "main/database/mydb_import_access.h"

#include "main/database/catalogue.h"
#include "main/database/mydb_quest_access.h"
#include "main/database/runner.h"

namespace {

// Runs a query on the own database; -1 when it cannot be opened.
int own_rows(const char* section, const char* key, std::span<const sql_value> values, const sql_row_fn& each) {
    sql_db db;
    if (!open_own_database(db)) return -1;
    std::string msg;
    sql_query(db.get(), named_statement(section, key), values, each, msg);
    return 0;
}

int change_on(sqlite3* db, const char* section, const char* key, std::span<const sql_value> values) {
    const std::string sql = named_statement(section, key);
    std::string msg;
    return !sql.empty() && sql_change(db, sql, values, msg) == SQLITE_OK ? 0 : -1;
}

}  // namespace

bool CMydbQuestImportDBAccess::OpenUserDatabase(sql_db& db) {
    return open_own_database(db);
}

int CMydbQuestImportDBAccess::SelectQuestCount(int& count) {
    return own_rows("T_MYDBQUEST", "T_MYDBQUEST_S003", {}, [&](const sql_row& r) {
        count = r.integer(0);
        return SQL_NEXT_ROW;
    });
}

int CMydbQuestImportDBAccess::SelectQuestIdsOfFamily(std::vector<std::string>& ids, const std::string& family) {
    if (family.size() != 3 || family.find_first_not_of("0123456789") != std::string::npos) return -1;
    const std::string first = family + "%", second = family == "805" ? "806%" : "804%";
    const sql_value patterns[] = {sql_text(first), sql_text(second)};
    return own_rows("T_MYDBQUEST", "T_MYDBQUEST_S008", patterns, [&](const sql_row& r) {
        ids.emplace_back(r.text(0));
        return SQL_NEXT_ROW;
    });
}

int CMydbQuestImportDBAccess::SelectBindingIds(std::vector<std::string>& ids) {
    return own_rows("T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_S006", {}, [&](const sql_row& r) {
        if (!r.text(0).empty()) ids.emplace_back(r.text(0));
        return SQL_NEXT_ROW;
    });
}

int CMydbQuestImportDBAccess::SelectKeyConversions(sqlite3* db, std::vector<MydbKeyConvert>& list,
                                                   const std::string& key_text) {
    std::string msg;
    sql_query(db, named_statement("M_MYDBKEYCONVERT", "M_MYDBKEYCONVERT_S001"), {sql_text(key_text)},
              [&](const sql_row& r) {
                  list.push_back({std::string(r.text(0))});
                  return SQL_NEXT_ROW;
              },
              msg);
    return 0;
}

int CMydbQuestImportDBAccess::InsertQuestKeyRow(sqlite3* db, const tagMydbQuestKeyBSInfo& row) {
    const sql_value v[] = {sql_text(row.BindingID), sql_text(row.QuestID), sql_text(row.MydbKeyID)};
    return change_on(db, "T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_I001", v);
}

int CMydbQuestImportDBAccess::InsertImportedQuest(sqlite3* db, const tagMydbQuest& row) {
    return change_on(db, "T_MYDBQUEST", "T_MYDBQUEST_I002", mydb_quest_values(row, true));
}
