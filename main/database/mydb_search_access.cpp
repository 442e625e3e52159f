/*
 * Reads the key lists and problems for the search window and converts search words to their search
 * form. The plain key lists reuse mydb_key_list, while the other methods open the database
 * themselves and run their own statement. The key methods and ConvertSearchText return 0 even when
 * their statement fails, so there an empty result may also mean a failure; SearchQuests alone
 * reports it as -1. Nothing here changes the database.
 */
#include "main/database/mydb_search_access.h"

#include <cstdio>

#include "main/database/catalogue.h"
#include "main/database/mydb_quest_access.h"
#include "main/database/title_conversion.h"
#include "main/text/messages.h"

namespace {

// Writes a key number in the form the key ids have in the tables: 7 gives "00000007".
std::string mydb_search_access_eight(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", v);
    return buf;
}

}  // namespace

int CMydbQuestSerchDBAccess::SelectKeyList(std::vector<mydbKeyInfo>& keys, std::string& msg) {
    return mydb_key_list("M_MYDBKEYINFO_S004", {}, {}, keys, false, msg);
}

int CMydbQuestSerchDBAccess::SelectChildKeys(int parent_number, std::vector<mydbKeyInfo>& keys, std::string& msg) {
    const std::string parent = mydb_search_access_eight(parent_number);
    const int r = mydb_key_list("M_MYDBKEYINFO_S006", {sql_text(parent)}, {}, keys, false, msg);
    // The list was read without its parent column, and all its rows share the parent asked for, so
    // it is filled in here.
    for (mydbKeyInfo& k : keys)
        k.ParentKeyID = parent;
    return r;
}

int CMydbQuestSerchDBAccess::SelectKeyInfoList(const std::vector<std::string>& key_ids, std::vector<mydbKeyInfo>& keys,
                                               std::string& msg) {
    keys.clear();
    sql_db db;
    if (!open_own_database(db)) {
        msg = std::string(message_text(79));
        return -1;
    }
    std::string sql, why;
    // An empty list ends here with 0 and no keys, before a statement with no placeholders would be
    // built. The database is opened earlier, so even an empty list gives -1 when that fails.
    if (key_ids.empty() ||
        sql_fill(sql, named_statement("M_MYDBKEYINFO", "M_MYDBKEYINFO_S007"), {sql_placeholders(key_ids.size())}, why) !=
            0)
        return 0;
    std::vector<sql_value> values;
    for (const std::string& id : key_ids)
        values.push_back(sql_text(id));
    sql_query(db.get(), sql, values,
              [&](const sql_row& r) {
                  // The third column is the parent, which is the fifth member; level and convert
                  // key stay empty.
                  keys.push_back({r.text_or(0, " "), r.text_or(1, " "), {}, {}, r.text_or(2, " ")});
                  return SQL_NEXT_ROW;
              },
              why);
    return 0;
}

int CMydbQuestSerchDBAccess::SelectKeyNumberSet(int key_number, std::set<int32_t>& numbers, std::string& msg) {
    sql_db db;
    if (!open_own_database(db)) {
        msg = std::string(message_text(79));
        return -1;
    }
    const std::string key = mydb_search_access_eight(key_number);
    std::string why;
    // Numbers are added to the set, which is not emptied first, so the caller must pass an empty
    // one to get this key alone. A row of 1, 12, NULL, NULL adds 0, 1 and 12.
    sql_query(db.get(), named_statement("M_MYDBKEYINFO", "M_MYDBKEYINFO_S008"), {sql_text(key)},
              [&](const sql_row& r) {
                  for (int c = 0; c < 4; ++c)
                      numbers.insert(r.integer(c));
                  return SQL_NEXT_ROW;
              },
              why);
    return 0;
}

int CMydbQuestSerchDBAccess::SearchQuests(const std::string& key, const std::string& condition,
                                          const std::vector<std::string>& words,
                                          std::vector<tagFcminiMydbQuestInfo>& quests, std::string& msg) {
    quests.clear();
    // Refuses a key of another section before anything is opened; msg stays unchanged in this
    // case.
    if (!key.starts_with("T_MYDBQUEST_")) return -1;
    sql_db db;
    if (!open_own_database(db)) {
        msg = std::string(message_text(79));
        return -1;
    }
    // A statement that cannot be had, prepared or run is a failure the
    // window reports (M0395), not an empty result.
    std::string sql;
    // The condition becomes part of the statement's text, while the words are bound as values.
    // There must be one word for each "?" and in the same order.
    if (sql_fill(sql, named_statement("T_MYDBQUEST", key), {condition}, msg) != 0) return -1;
    std::vector<sql_value> values;
    values.reserve(words.size());
    for (const std::string& w : words)
        values.push_back(sql_text(w));
    bool more = false;
    quests.reserve(256);
    const int rows = sql_query(db.get(), sql, values,
                               [&](const sql_row& row) {
                                   // Tested before storing: exactly 2000 matches all fit and give
                                   // 0, and only a 2001st row sets more and stops the query.
                                   if (quests.size() == kMaxOwnSearchResults) {
                                       more = true;
                                       return SQL_STOP;
                                   }
                                   quests.emplace_back();
                                   mydb_quest_from_row(row, quests.back(), " ");
                                   return SQL_NEXT_ROW;
                               },
                               msg);
    if (rows < 0) {
        // Rows that arrived before the failure are dropped, so -1 never comes with a partial list.
        quests.clear();
        return -1;
    }
    return more ? 1 : 0;
}

int CMydbQuestSerchDBAccess::ConvertSearchText(std::string& result, const std::string& text, std::string& msg) {
    sql_db db;
    if (!open_own_database(db)) {
        msg = std::string(message_text(79));
        return 0;
    }
    std::vector<ConvertTitle> entries;
    std::string why;
    sql_query(db.get(), named_statement("M_CONVERTTITLE", "M_CONVERTTITLE_S002"), {},
              [&](const sql_row& r) {
                  entries.push_back({r.text_or(0, " "), r.text_or(1, " "), r.text_or(2, " "), r.integer(3)});
                  return SQL_NEXT_ROW;
              },
              why);
    // Reached even when the table gave no entries; the text is then converted with an empty list.
    // Both outcomes return 0, so only msg shows that the opening failed.
    result = ConvertTitleText(text, entries);
    return 0;
}
