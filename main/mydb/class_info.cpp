/*
 * Keeps the state behind a four-level key tree and writes the choices straight into the problem
 * record. FillCategoryList selects a category without applying it; OnCategoryChange applies it to
 * the record, the headings and the first list. OnClickLevel then goes down one level per click and
 * leaves current_key for OnAdd. The chosen rows of the state and the MydbKeyID slots of the record
 * stand for the same keys, but they are matched by key value and not by position.
 */
#include "main/mydb/class_info.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "main/app/message_box.h"
#include "main/database/mydb_quest_access.h"
#include "main/document/files/option_lists.h"
#include "platform/text/encoding.h"

namespace {

// Leading zeros do not make the text octal: "00210000" gives 210000. A text without a number gives
// 0.
int number_of(const std::string& id) {
    return std::atoi(id.c_str());
}

// Restores the padding that number_of loses, so that the result can be compared with stored key
// ids: 210000 gives "00210000".
std::string eight(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", v);
    return buf;
}

// The keys below a category or key into level list `level` (the lists from
// it on emptied first). 0, or -1 after M0395.
int fill_level(class_info_state& s, int level, const std::string& parent) {
    CMydbQuestDBAccess access;
    std::vector<mydbKeyInfo> keys;
    int count = 0;
    std::string msg;
    if (access.SelectDeptList(parent, keys, count, msg) != 0) {
        ShowMessage(395);
        return -1;
    }
    if (keys.empty()) return 0;
    // The deeper lists belong to the previous parent, so they go together with the list that is
    // replaced.
    for (int i = level; i < 4; ++i) s.levels[std::size_t(i)].clear();
    s.levels[std::size_t(level)] = std::move(keys);
    return 0;
}

// The level names of a key, top level first; false after M0395.
bool key_levels(const std::string& key, chosen_key_row& row) {
    CMydbQuestDBAccess access;
    std::vector<mydbKeyInfo> levels;
    int count = 0;
    std::string msg;
    if (access.SelectKeyInfoUnder(key, levels, count, msg) != 0) {
        ShowMessage(395);
        return false;
    }
    // The bound of four matches the names array; names of missing levels stay empty.
    for (std::size_t i = 0; i < levels.size() && i < 4; ++i) row.names[i] = levels[i].MydbKeyName;
    row.key = number_of(key);
    return true;
}

}  // namespace

int FillCategoryList(class_info_state& s, const tagFcminiMydbQuestInfo& record) {
    const std::string wanted = record.CategoryMydb < 1 ? std::string(kDefaultMydbCategory) : eight(record.CategoryMydb);
    s.categories.clear();
    // Reset before the read, so that a failure leaves no index from the old list.
    s.selected_category = -1;
    CMydbQuestDBAccess access;
    int count = 0;
    std::string msg;
    if (access.SelectCategoryList(s.categories, count, msg) != 0) {
        ShowMessage(395);
        return 0;
    }
    // There is no break, so the last of several equal ids would be selected.
    for (std::size_t i = 0; i < s.categories.size(); ++i)
        if (s.categories[i].MydbKeyID == wanted) s.selected_category = int(i);
    if (s.selected_category < 0 && !s.categories.empty()) s.selected_category = 0;
    return int(s.categories.size());
}

void OnCategoryChange(class_info_state& s, tagFcminiMydbQuestInfo& record, int index) {
    if (index < 0 || std::size_t(index) >= s.categories.size()) return;
    // Has to be set before FillFirstLevel, which takes the parent key from selected_category and
    // not from an argument.
    s.selected_category = index;
    const mydbKeyInfo& category = s.categories[std::size_t(index)];
    record.CategoryMydb = number_of(category.MydbKeyID);
    if (category.MydbKeyName == "高校受験") {
        // This category uses two levels, so the last two headings are blank in step with
        // deep_levels.
        s.headings = {u"学年", u"内容", u"", u""};
        s.deep_levels = false;
    } else if (category.MydbKeyName == "大学受験") {
        s.headings = {u"科目", u"領域", u"項", u"内容"};
        s.deep_levels = true;
    } else {
        s.headings = {u"章", u"節", u"項", u"内容"};
        s.deep_levels = true;
    }
    // The category reference stays valid over this call, which replaces level lists and leaves
    // categories alone.
    FillFirstLevel(s);
    s.current_key.clear();
    s.school_kind = SchoolKindOf(category.MydbKeyID);
}

int FillFirstLevel(class_info_state& s) {
    if (s.selected_category < 0 || std::size_t(s.selected_category) >= s.categories.size()) return 0;
    return fill_level(s, 0, s.categories[std::size_t(s.selected_category)].MydbKeyID);
}

int FillNextLevel(class_info_state& s, int level, const std::string& key_id) {
    if (level < 1 || level > 3) return 0;
    return fill_level(s, level, key_id);
}

void OnClickLevel(class_info_state& s, int level, int row) {
    if (level < 0 || level > 3 || row < 0 || std::size_t(row) >= s.levels[std::size_t(level)].size()) return;
    const std::string key = s.levels[std::size_t(level)][std::size_t(row)].MydbKeyID;
    if (level < 3) FillNextLevel(s, level + 1, key);
    // Set even when the next list could not be read, so the clicked key can still be added.
    s.current_key = key;
}

bool AddEnabled(const class_info_state& s) {
    return s.chosen.size() < kMaxChosenKeys && !s.current_key.empty();
}

bool OnAdd(class_info_state& s, tagFcminiMydbQuestInfo& record) {
    if (s.current_key.empty()) return false;
    for (const std::string& k : record.MydbKeyID)
        if (k == s.current_key) {
            ShowMessage(405);
            return false;
        }
    // The first empty slot may lie between filled ones, while the new row goes to the end, so rows
    // and slots can differ in order.
    auto free_slot = std::find_if(record.MydbKeyID.begin(), record.MydbKeyID.end(),
                                  [](const std::string& k) { return k.empty(); });
    // Both limits are needed: FillChosenList skips keys it cannot read, which leaves fewer rows
    // than filled slots.
    if (free_slot == record.MydbKeyID.end() || s.chosen.size() >= kMaxChosenKeys) return false;
    chosen_key_row row;
    // The names are read before anything is stored, so a failure changes neither the list nor the
    // record.
    if (!key_levels(s.current_key, row)) return false;
    s.chosen.push_back(std::move(row));
    *free_slot = s.current_key;
    return true;
}

void FillChosenList(class_info_state& s, const tagFcminiMydbQuestInfo& record) {
    s.chosen.clear();
    for (const std::string& k : record.MydbKeyID) {
        if (k.empty()) continue;
        chosen_key_row row;
        if (key_levels(k, row)) s.chosen.push_back(std::move(row));
    }
}

void DeleteChosenKey(class_info_state& s, tagFcminiMydbQuestInfo& record, int row) {
    if (row < 0 || std::size_t(row) >= s.chosen.size()) return;
    // The row number cannot serve as a slot index, since slots may have gaps; the slot is found
    // through the key's eight-digit text instead.
    const std::string key = eight(s.chosen[std::size_t(row)].key);
    s.chosen.erase(s.chosen.begin() + row);
    auto& slots = record.MydbKeyID;
    auto it = std::find(slots.begin(), slots.end(), key);
    if (it == slots.end()) return;
    // Gaps move up along with the keys: slots A, B, empty, C, empty become A, empty, C, empty,
    // empty when B is removed.
    std::move(it + 1, slots.end(), it);
    // The last string was moved from or was itself the removed key, so only an explicit clear
    // makes it empty.
    slots.back().clear();
}

bool OnClear(class_info_state& s, tagFcminiMydbQuestInfo& record) {
    if (ShowMessage(404, MSG_YES_NO) == ANSWER_NO) return false;
    s.chosen.clear();
    for (std::string& k : record.MydbKeyID) k.clear();
    FillFirstLevel(s);
    s.current_key.clear();
    return true;
}

int SchoolKindOf(const std::string& category_id) {
    // The absolute value keeps a minus sign out of the first character. "00210000" becomes
    // "210000" and gives 2; a text without a number becomes "0" and gives 0.
    const std::string digits = std::to_string(std::abs(number_of(category_id)));
    return digits.empty() ? 0 : digits[0] - '0';
}

std::array<double, 4> ReadColumnRates(int school_kind, const std::filesystem::path& options_file) {
    std::array<double, 4> rates{0.25, 0.25, 0.25, 0.25};
    const char* key = school_kind == 2   ? "kubun_view_rate__mydb_entra_high"
                      : school_kind == 3 ? "kubun_view_rate__mydb_high"
                      : school_kind == 4 ? "kubun_view_rate__mydb_entra_univ"
                                         : "kubun_view_rate_mydb";
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    if (read_option_list(entries, 16, default_index, options_file, key, msg) <= 0) return rates;
    for (std::size_t i = 0; i < entries.size() && i < 4; ++i) {
        // An empty entry keeps its 0.25 while later ones are still read; an entry of "3" gives
        // 0.3.
        if (entries[i].text.empty()) continue;
        rates[i] = std::atof(ucs2_to_utf8(entries[i].text).c_str()) / 10.0;
    }
    return rates;
}
