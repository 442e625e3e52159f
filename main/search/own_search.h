// The own-problem search (`CQuestMyDB::SearchOwnProblems`): the ticked
// conditions of the own-problem page turned into the condition of one
// statement over the own problems (A) and their key bindings (B), every
// value a bound placeholder, and the rows taken over as search records with
// their `Mondai` entries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/database/mydb_records.h"
#include "main/search/quest_main.h"

// The page's key lists K1 to K4 and the ids selected in each.
struct own_key_lists {
    std::array<std::vector<mydbKeyInfo>, 4> keys;
    std::array<std::vector<std::string>, 4> selected;
};

// A key of the key set with its level (1 to 4).
struct own_key {
    mydbKeyInfo key;
    int32_t level = 0;
};

// The children of a key (its id text); empty when they cannot be read.
using own_key_children = std::function<std::vector<mydbKeyInfo>(const std::string& id)>;

// The keys the selections stand for: each selected key with the selected
// keys below it, or all of them when none below is selected, down to the
// fourth level.
std::vector<own_key> BuildOwnKeySet(const own_key_lists& lists, const own_key_children& children);

struct own_search_conditions {
    bool level = false;
    int32_t level_low = -1, level_high = -1;  // -1 unset
    bool date = false;
    int32_t date_from = 0, date_to = 0;  // yyyymmdd
    bool category = false;
    std::vector<std::string> key_ids;  // the key set's ids, or the category's
    bool words = false;
    std::string text;  // UTF-8, words separated by spaces or ideographic spaces
    bool and_mode = true;
};

struct own_search_condition {
    std::string text;                 // follows the statement's fixed part
    std::vector<std::string> values;  // one per placeholder, in order
};

// The search form of a word (the database's conversion).
using own_word_convert = std::function<std::string(const std::string& word)>;

// The words of a search text: split at spaces and ideographic spaces, empty
// words dropped.
std::vector<std::string> split_search_words(const std::string& text);
// A word as a LIKE pattern with the escape character "\": "%", "_" and "\"
// match themselves.
std::string like_contains_pattern(const std::string& word);

own_search_condition BuildOwnSearchCondition(const own_search_conditions& c, const own_word_convert& convert);

// What the search hands back beside the records.
struct own_search_result {
    std::vector<tagFcminiMydbQuestInfo> rows;
    std::vector<tagFcminiMydbQuestInfo> managed;  // the search window's own records
    std::string access_message;                   // M0079 when the database could not be opened
};

// Runs the search and takes the rows over: 0 done; 395 when the statement
// failed (after the access object's M0079 in out.access_message when the
// database cannot be opened); 413 when more than 2,000 match (nothing
// changes then). msg: the message text to show. The found rows stay in
// q.own_results, from which the result tree lists them; the caller then
// walks the worksheet tree, clears the result marks and fills the tree.
int SearchOwnProblems(quest_state& q, const own_search_conditions& c, own_search_result& out, std::string& msg);
