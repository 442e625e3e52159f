// The statements of the search window's own-problem page
// (`CMydbQuestSerchDBAccess`): key lists, the set of key numbers below a
// key, the search itself, and the search form of the search words. The
// search's condition is SQL the search window makes (joined conditions on
// the problems A and their key bindings B, with a "?" for each search word);
// the words themselves are always bound. Messages ("[M0079] ...") go back in
// msg.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "main/database/mydb_records.h"

// More matches than the search hands back: the window says so (M0413).
constexpr std::size_t kMaxOwnSearchResults = 2000;

class CMydbQuestSerchDBAccess {
public:
    // The categories (id, name). 0; -1 after M0079.
    int SelectKeyList(std::vector<mydbKeyInfo>& keys, std::string& msg);
    // The keys below the parent key (its number written "%08d"): id, name, and
    // the parent as the third text. 0; -1 after M0079.
    int SelectChildKeys(int parent_number, std::vector<mydbKeyInfo>& keys, std::string& msg);
    // The keys below the listed keys: id, name, parent. 0; -1 after M0079.
    int SelectKeyInfoList(const std::vector<std::string>& key_ids, std::vector<mydbKeyInfo>& keys, std::string& msg);
    // Every key number that a row of M_MYDBKEYINFO_S008 for the key names in
    // its first four columns (a NULL counts 0). 0; -1 after M0079.
    int SelectKeyNumberSet(int key_number, std::set<int32_t>& numbers, std::string& msg);
    // The own problems of the statement key (section "T_MYDBQUEST") with the
    // program's condition and the search words bound in order; NULL texts
    // read as a single space. 0; 1 when more than 2,000 match (the first
    // 2,000 come back); -1 after M0079, for a key of another section, or
    // when the statement cannot be filled, prepared or run (msg says why).
    int SearchQuests(const std::string& key, const std::string& condition, const std::vector<std::string>& words,
                     std::vector<tagFcminiMydbQuestInfo>& quests, std::string& msg);
    // The search form of a text through the database's conversion table
    // (title_conversion.h). 0; the result stays as it was when the database
    // cannot be opened (msg M0079).
    int ConvertSearchText(std::string& result, const std::string& text, std::string& msg);
};
