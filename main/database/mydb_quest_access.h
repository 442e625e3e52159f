// The statements of the teacher's own problems that the registration and
// classification pages use (`CMydbQuestDBAccess`): key lists, the problem
// list, and storing a problem with its key bindings. Every method looks its
// statement up, opens the system database of the data root's "Data" folder
// (read-write, never made), runs and closes it. Every value is bound.
// Messages ("[M0079] データベースにアクセスできません。") go back in msg for the
// caller to show; a statement that cannot be prepared gives an empty list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "main/database/mydb_records.h"
#include "main/database/openers.h"
#include "main/database/runner.h"

class CMydbQuestDBAccess {
public:
    // The categories (id, name). 0; -1 (no message) when the database
    // cannot be opened.
    int SelectCategoryList(std::vector<mydbKeyInfo>& keys, int& count, std::string& msg);
    // One row per level of the key, top level first: id, name, parent. 0; -1
    // after M0079.
    int SelectKeyInfoUnder(const std::string& key_id, std::vector<mydbKeyInfo>& keys, int& count, std::string& msg);
    // The keys below a category or key (id, name). 0; -1 (no message).
    int SelectDeptList(const std::string& parent_id, std::vector<mydbKeyInfo>& keys, int& count, std::string& msg);
    // The number of own problems. 0; -1 after M0079.
    int CountQuests(int& count, std::string& msg);
    // All own problems by id, NULL columns left empty or 0. 0; -1 after M0079.
    int SelectAllQuests(std::vector<tagMydbQuest>& quests, int& count, std::string& msg);
    // The binding ids in use (BindingID of each record). 0; -1 after M0079.
    int SelectQuestKeys(std::vector<tagMydbQuestKeyBSInfo>& bindings, int& count, std::string& msg);

    // Stores a new problem (thirteen columns). 1 when stored; 0 when the
    // insert failed (an id already present included: rolled back) or the
    // database cannot be opened (M0079).
    int InsertQuest(const tagMydbQuest& quest, std::string& msg);
    // Rewrites the current problem's columns by its id. 1, or 0.
    int UpdateQuest(const tagFcminiMydbQuestInfo& current, std::string& msg);
    // Removes the current problem's key bindings. 0 when done; -1 when the
    // delete fails or the database cannot be opened (M0079).
    int DeleteQuestKeys(const tagFcminiMydbQuestInfo& current, std::string& msg);
    // Binds the problem to the keys of its non-empty key slots, slot i with
    // the binding id binding_ids[i] ("%08d"), in one statement. 1 when stored
    // (also when no slot holds a key); 0 when it failed (a binding id already
    // in use included: nothing stored) or the database cannot be opened.
    int InsertQuestKeys(const std::array<int, 5>& binding_ids, const tagFcminiMydbQuestInfo& quest,
                        std::string& msg);
};

// The thirteen values of a problem's row as the inserts bind them: id, the
// nine texts, KindCode, SubjectCode, the small-problem count.
std::vector<sql_value> mydb_quest_values(const tagFcminiMydbQuestInfo& q, bool empty_as_null);
// Fills a problem from a row of the thirteen columns; NULL texts read as
// null_text, NULL numbers as 0.
void mydb_quest_from_row(const sql_row& row, tagFcminiMydbQuestInfo& q, std::string_view null_text);

// Runs a key list statement of the own-problem keys on the data folder's
// system database: id, name and (with_parent) column 2 of each row, NULL
// read as a single space, into keys (emptied first). 0; -1 with "[M0079]
// ..." when the database cannot be opened. A statement that cannot be
// prepared gives no keys.
int mydb_key_list(const char* key, std::initializer_list<sql_value> values, std::string_view fragment,
                  std::vector<mydbKeyInfo>& keys, bool with_parent, std::string& msg);
// Opens the data folder's system database read-write (never made).
bool open_own_database(sql_db& db);
