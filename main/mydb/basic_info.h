// What the basic-information page of an own problem does without its window
// (`CMydbQuestBasicInfo`'s helpers): its three work buffers (the problem
// list, the search-form conversion table, the key-row list), the search form
// of a text, the completion of the record from the page's controls, and the
// choice of a free problem id and of free key-row ids. The management screen
// and the registration use the same functions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/database/mydb_records.h"
#include "main/search/records/mydb_quest.h"

// The first id of the problems registered or duplicated here, and the most
// own problems the database holds.
constexpr int32_t kFirstOwnProblemId = 80100001;
constexpr int32_t kMaxOwnProblems = 99999;
// The program version written into every stored record.
constexpr const char* kMydbRegistrationVer = "VARNO 2.0.0";
// The most level entries of "level_code".
constexpr int kMaxLevelEntries = 6;

// The page's work buffers, each prepared by `PrepareIdBuffer` with its key.
struct mydb_basic_buffers {
    std::vector<tagMydbQuest> problems;   // "MydbQuestTemp": the list rows (QuestID read here)
    std::vector<ConvertTitle> conversion;  // "ConvertTitle"
    int conversion_rows = 0;
    std::vector<std::string> key_rows;    // "MydbKeyBsInfo": the binding ids in use
};

// Counts the rows of the key's table ("ConvertTitle", "MydbQuestTemp",
// "MydbKeyBsInfo") and sizes its buffer for them (empty, room reserved); any
// other key does nothing. 0 (a database that cannot be opened counts 0).
int PrepareIdBuffer(mydb_basic_buffers& buffers, std::string_view key);

// The search form of a UTF-8 text through the database's conversion table
// (`CTitleSearch::ConvertText`) into target. 0; the target stays as it was
// after M0079 when the database cannot be opened.
int ConvertForSearch(mydb_basic_buffers& buffers, std::u16string& target, std::string_view text);

// The lowest free own-problem id from 80100001 upwards over the first n rows
// of the problem list (ascending by id; ids below 80100001 and ids that are
// not eight digits are passed over), as eight digits. 0.
int NextQuestId(std::string& target, const std::vector<tagMydbQuest>& rows, int n);

// The first free key-row id over the first n ids of the key-row list
// (ascending): "00000001" when the list is empty or begins above 1, else
// the first number missing after the run from 1, or the last id plus 1, as
// plain decimal. 0.
int NextKeyRowId(std::string& target, const std::vector<std::string>& key_rows, int n);

// 0 with the next free key-row id above the candidate in result when the
// candidate is taken; -1 when it is free or the list is empty.
int NextFreeIdFrom(const std::vector<std::string>& key_rows, int n, int candidate, int& result);

// The five lowest free key-row ids from NextKeyRowId upwards, ascending.
std::array<int, 5> ChooseKeyRowIds(const std::vector<std::string>& key_rows);

// The page's controls as the registration reads them.
struct basic_info_input {
    std::string title, explanation, author;  // UTF-8
    std::string level_text;                  // the level list's text
    std::vector<std::u16string> level_entries;  // the "level_code" entries
    int year = 0, month = 0, day = 0;        // the date picker's date (0: not delivered)
};

// "%02d%02d%02d" of year (four digits), month and day.
std::string format_registration_date(int year, int month, int day);
// The date picker's date of a record's RegistrationDate: year from
// characters 1-4, month 5-6, day 7-8 (0 where missing or not a number).
void parse_registration_date(std::string_view date, int& year, int& month, int& day);
// The level list position of a record's LevelCode: 1 when it is empty.
int level_position(std::string_view level_code);

// `StoreBasicInfo`: completes the record from the page (the search forms of
// title, description and author and the sub-question count given); in mode
// 2 it assigns the lowest free id. 0, or -1 when the problem list cannot be
// read.
int StoreBasicInfo(mydb_basic_buffers& buffers, tagFcminiMydbQuestInfo& record, const basic_info_input& page,
                   const std::u16string& title_search, const std::u16string& explanation_search,
                   const std::u16string& name_search, int sub_count, int mode);
