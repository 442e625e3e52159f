// The statements of the teacher's own problems that the registration and
// classification pages use (`CMydbQuestDBAccess`): key lists, the problem
// list, and storing a problem with its key bindings. Every method looks its
// statement up, opens the system database of the data root's "Data" folder
// (read-write, never made), runs and closes it. Every value is bound.
// Messages ("[M0079] データベースにアクセスできません。") go back in msg for the
// caller to show; a statement that cannot be prepared gives an empty list.
#pragma once

#include <array>
#include <functional>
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

    // The search-form conversion table (M_CONVERTTITLE_S002) in its order,
    // NULL texts read as one blank. 0; -1 after M0079.
    int SelectConvertTitles(std::vector<ConvertTitle>& rows, std::string& msg);
    // Every classification key (M_MYDBKEYINFO_S002): id, name, level, code
    // and parent. 0; -1 after M0079.
    int SelectAllKeys(std::vector<mydbKeyInfo>& keys, std::string& msg);
    // The key ids bound to one problem in binding order
    // (T_MYDBQUESTKEYBSINFO_S005). 0; -1 after M0079.
    int SelectQuestKeyIds(const std::string& quest_id, std::vector<std::string>& key_ids, std::string& msg);
    // The number of rows a count statement gives (its last row's column 0);
    // 0 when the database cannot be opened or the statement gives no row.
    int CountRows(const char* key);

    // A registration's rows in one transaction on one connection: the
    // problem's row (inserted when new_problem, else rewritten by its id),
    // its old key bindings removed, and the bindings of its non-empty key
    // slots inserted with the binding ids that choose gives for the binding
    // ids in use (read inside the transaction; ascending); before_commit,
    // when given, runs last and must succeed (the files that go with the
    // rows). 1 committed; 0 when any step failed, and then nothing of it is
    // stored (M0079 when the database cannot be opened).
    using binding_chooser = std::function<std::array<int, 5>(const std::vector<std::string>& ids_in_use)>;
    int StoreQuestWithKeys(const tagFcminiMydbQuestInfo& quest, bool new_problem, const binding_chooser& choose,
                           std::string& msg, const std::function<bool()>& before_commit = {});

    // Removes the listed problems' favourites, key bindings and rows in one
    // transaction (the ids bound one placeholder each). 1 committed; 0 when
    // the database cannot be opened or any statement did not succeed (then
    // nothing is removed).
    int DeleteQuests(const std::vector<std::string>& ids);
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
