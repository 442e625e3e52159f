// The statements of importing own problems from a user-problem package
// (`CMydbQuestImportDBAccess`): the count and ids in use before the import,
// then, on one connection inside the import's one transaction, the key
// conversion and the inserts of each problem. Every value is bound; the
// methods show nothing and return -1 for the import to report and roll back,
// so a package is imported whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "main/database/mydb_records.h"
#include "main/database/openers.h"

class CMydbQuestImportDBAccess {
public:
    // The data folder's system database, read-write (never made).
    bool OpenUserDatabase(sql_db& db);
    // The number of own problems. 0; -1 when the database cannot be opened.
    int SelectQuestCount(int& count);
    // Appends the ids of a pair of id families in id order: "803" lists the
    // ids beginning 803 or 804, "805" those beginning 805 or 806 (the family
    // and the one after it). 0; -1 when the database cannot be opened or the
    // family is not three digits.
    int SelectQuestIdsOfFamily(std::vector<std::string>& ids, const std::string& family);
    // Appends the binding ids in use, empty ones left out. 0 or -1.
    int SelectBindingIds(std::vector<std::string>& ids);
    // Appends the keys of this database that the imported key ids (joined by
    // ",") convert to, on the import's connection. 0.
    int SelectKeyConversions(sqlite3* db, std::vector<MydbKeyConvert>& list, const std::string& key_text);
    // Inserts one key binding on the import's connection: 0, or -1 for any
    // other result (a binding already present included).
    int InsertQuestKeyRow(sqlite3* db, const tagMydbQuestKeyBSInfo& row);
    // Inserts one imported problem, empty texts as NULL and a negative
    // small-problem count as 0: 0, or -1 (an id already present included).
    int InsertImportedQuest(sqlite3* db, const tagMydbQuest& row);
};
