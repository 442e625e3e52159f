// What the classification page of an own problem does without its window
// (`CMydbQuestClassInfo`): the categories, the four level lists of the key
// tree below the chosen category, the current key, and the chosen keys (up
// to five) written straight into the record's MydbKeyID slots and its
// CategoryMydb as the teacher works. The window shows this state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main/database/mydb_records.h"
#include "main/search/records/mydb_quest.h"

// The category the page opens with when the record names none.
constexpr const char* kDefaultMydbCategory = "00210000";
constexpr std::size_t kMaxChosenKeys = 5;

// One row of the chosen-keys list: the names of up to four levels of the
// key and its number (the item data).
struct chosen_key_row {
    std::array<std::string, 4> names;
    int32_t key = 0;
};

struct class_info_state {
    std::vector<mydbKeyInfo> categories;
    int selected_category = -1;
    // What each level list shows (id, name).
    std::array<std::vector<mydbKeyInfo>, 4> levels;
    std::string current_key;
    std::vector<chosen_key_row> chosen;
    int chosen_row = 0;  // the chosen row clicked last, -1 none
    std::array<std::u16string, 4> headings;
    bool deep_levels = true;  // level lists 3 and 4 enabled
    int school_kind = 0;
};

// Reads the categories and selects the record's (CategoryMydb as "%08d",
// "00210000" when below 1; the first when none matches). The number of
// categories; 0 after M0395 when they cannot be read.
int FillCategoryList(class_info_state& s, const tagFcminiMydbQuestInfo& record);
// The selected category becomes the record's: headings, level lists 3 and 4,
// the first level filled, the current key cleared, the school kind.
void OnCategoryChange(class_info_state& s, tagFcminiMydbQuestInfo& record, int index);
// The keys below the category (level list 1) or below the key (level list
// n, 1 to 3 for lists 2 to 4); when there are none no list changes. -1
// after M0395 when they cannot be read.
int FillFirstLevel(class_info_state& s);
int FillNextLevel(class_info_state& s, int level, const std::string& key_id);
// A click on row `row` of level list `level` (0 to 3): its key becomes the
// current key and the next list shows its children.
void OnClickLevel(class_info_state& s, int level, int row);
// "追加" is enabled exactly when fewer than five keys are chosen and a key is
// current.
bool AddEnabled(const class_info_state& s);
// Files the current key: M0405 when it is chosen already, M0395 when its
// levels cannot be read. True when a row was added.
bool OnAdd(class_info_state& s, tagFcminiMydbQuestInfo& record);
// The chosen list from the record's non-empty key slots.
void FillChosenList(class_info_state& s, const tagFcminiMydbQuestInfo& record);
// Removes the chosen row `row` and its key slot (the later slots move up).
void DeleteChosenKey(class_info_state& s, tagFcminiMydbQuestInfo& record, int row);
// "クリア" after M0404 (unless No): every chosen key goes.
bool OnClear(class_info_state& s, tagFcminiMydbQuestInfo& record);
// The first digit of the category id's value (2 for "00210000").
int SchoolKindOf(const std::string& category_id);
// The four column rates (a tenth of the option entries, 0.25 by default)
// of the school kind's option key in the options file.
std::array<double, 4> ReadColumnRates(int school_kind, const std::filesystem::path& options_file);
