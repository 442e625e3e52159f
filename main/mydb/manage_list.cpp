/*
 * Keeps the list as indexes into a row buffer: a refill reads the rows into s.rows and the indexes
 * of the matches into s.listed, and a sort rearranges only those indexes and their ticks. s.ticked
 * runs parallel to s.listed, so both must change together. The orders recorded by a sort outlive a
 * refill and decide what the next header click does. The preview puts a row into a worksheet entry
 * and has its frames loaded there.
 */
#include "main/mydb/manage_list.h"

#include <algorithm>
#include <numeric>

#include "main/database/mydb_quest_access.h"
#include "main/search/problem_frames.h"
#include "main/search/quest_main.h"
#include "platform/text/encoding.h"

namespace {

// Text that does not convert counts as empty, the same as a missing value.
std::u16string u16(std::string_view s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// Reads the leading digits and stops at the first other character: "12a" gives 12, "" and "-3"
// give 0. The digits must fit an int.
int int_value(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::vector<std::u16string> split_words(const std::u16string& text) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\u3000') {
            // A run of blanks adds no empty word, so a search text of blanks alone gives no words.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

// SortMydbList does not store its code here; a caller that wants it kept writes through the
// reference.
int32_t& MydbListSortCode() {
    static int32_t code = 0;
    return code;
}

std::u16string format_list_date(const std::string& date) {
    if (date.empty()) return {};
    const std::u16string d = u16(date);
    // substr throws when its start lies past the end, hence the size checks: "202401" gives
    // "2024/01/".
    return d.substr(0, 4) + u"/" + (d.size() > 4 ? d.substr(4, 2) : u"") + u"/" + (d.size() > 6 ? d.substr(6, 2) : u"");
}

std::u16string column_text(const MydbQuestListRow& row, int column) {
    switch (column) {
        case 1: return u16(row.QuestTitle);
        case 2: return u16(row.RegistrationName);
        case 3: return format_list_date(row.RegistrationDate);
        default: return {};
    }
}

int RefillMydbList(mydb_manage_state& s, const std::u16string& search_text) {
    // Comes before the clearing, so that a failure here leaves listed and ticked untouched.
    if (PrepareIdBuffer(s.buffers, "MydbQuestTemp") != 0) return -1;
    s.listed.clear();
    s.ticked.clear();
    std::vector<std::u16string> words;
    for (const std::u16string& w : split_words(search_text)) {
        std::u16string form = w;
        ConvertForSearch(s.buffers, form, ucs2_to_utf8(w));
        words.push_back(std::move(form));
    }
    CMydbQuestDBAccess access;
    int count = 0;
    std::string msg;
    if (access.SelectAllQuests(s.rows, count, msg) != 0) {
        // listed and ticked are already empty, so clearing the rows keeps all three in step; the
        // result is 0, as for a database without rows.
        s.rows.clear();
        return 0;
    }
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const MydbQuestListRow& r = s.rows[i];
        // The line feeds keep a word from matching across two fields: "ab" followed by "cd" does
        // not meet "bc".
        const std::u16string text = u16(r.QuestTitleSearch) + u"\n" + u16(r.QuestExplanationSearch) + u"\n" +
                                    u16(r.RegistrationNameSearch);
        // all_of is true for no words, so an empty search lists every row.
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const std::u16string& w) { return text.find(w) != std::u16string::npos; });
        if (all) s.listed.push_back(int32_t(i));
    }
    s.ticked.assign(s.listed.size(), false);
    return 0;
}

void SortMydbList(mydb_manage_state& s, int32_t code) {
    const int column = code == 10 || code == 11 ? 1 : code == 20 || code == 21 ? 2 : code == 30 || code == 31 ? 3 : 0;
    if (!column) return;
    const bool descending = code % 2 == 1;
    // The ticks go with their rows.
    std::vector<std::size_t> order(s.listed.size());
    std::iota(order.begin(), order.end(), 0);
    // One key for each old list position, made once so that the comparisons convert nothing.
    std::vector<std::u16string> keys(s.listed.size());
    for (std::size_t i = 0; i < s.listed.size(); ++i)
        keys[i] = column_text(s.rows[std::size_t(s.listed[i])], column);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the operands instead of reversing the result, so equal keys keep their
        // order in both directions.
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    std::vector<int32_t> listed;
    std::vector<bool> ticked;
    // order holds the old position for each new one: with order 2, 0, 1 the ticks true, false,
    // false become false, true, false.
    for (std::size_t i : order) {
        listed.push_back(s.listed[i]);
        ticked.push_back(s.ticked[i]);
    }
    s.listed = std::move(listed);
    s.ticked = std::move(ticked);
    // Only the sorted column's order changes; HeaderClickCode needs the last direction of the
    // others.
    int32_t& order_of = column == 1 ? s.title_order : column == 2 ? s.author_order : s.date_order;
    order_of = descending ? 2 : 1;
    s.sorted_column = column;
}

// A column not sorted before starts ascending, the sorted column flips, and a column returned to
// repeats its last direction. With title_order 1 the title gives 11 while it is the sorted column,
// and 10 once another column has been sorted.
int32_t HeaderClickCode(const mydb_manage_state& s, int column) {
    if (column < 1 || column > 3) return MydbListSortCode();
    const int32_t order = column == 1 ? s.title_order : column == 2 ? s.author_order : s.date_order;
    const bool ascending =
        order == 0 || (column == s.sorted_column && order == 2) || (column != s.sorted_column && order == 1);
    return column * 10 + (ascending ? 0 : 1);
}

bool AnyTicked(const mydb_manage_state& s) {
    return std::find(s.ticked.begin(), s.ticked.end(), true) != s.ticked.end();
}

int LoadMydbProblemKeys(MydbQuestListRow& row) {
    // Cleared first, so that a row with fewer bindings than before, or a failed read, keeps no old
    // ids.
    for (std::string& k : row.MydbKeyID) k.clear();
    CMydbQuestDBAccess access;
    std::vector<std::string> keys;
    std::string msg;
    if (access.SelectQuestKeyIds(row.QuestID, keys, msg) != 0) return -1;
    for (std::size_t i = 0; i < keys.size() && i < row.MydbKeyID.size(); ++i) row.MydbKeyID[i] = keys[i];
    return 0;
}

void ListRowToRecord(MydbQuestListRow& row, tagFcminiMydbQuestInfo& record) {
    LoadMydbProblemKeys(row);
    // Held aside so that the copy cannot change it.
    const int32_t category = record.CategoryMydb;
    CopyMydbQuestInfo(record, row);
    record.CategoryMydb = category;
}

int32_t PreviewMydbQuest(mondai_array& problems, MydbQuestListRow& row, const std::filesystem::path& data_root) {
    if (!is_own_problem_id(row.QuestID)) return -1;
    int32_t index = find_mondai(problems, row.QuestID);
    if (index >= 0) {
        Mondai& m = problems.entries[std::size_t(index)];
        // For a problem already in the worksheet the entry's count wins and is written back to the
        // row; a negative count becomes 0.
        m.sub_count = std::max(0, m.mydb.MinorQuestNum);
        row.MinorQuestNum = m.sub_count;
        for (mondai_sub& sub : m.subs) {
            sub.shown = 0;
            sub.ticked = 0;
        }
    } else {
        index = find_mondai(problems, "00000000");
        std::string msg;
        if (index < 0 && !GetNewMondai(problems, index, msg)) return -1;
        // Filled apart and moved in whole, so nothing of the slot's earlier content remains.
        Mondai fresh;
        fresh.id = row.QuestID;
        fresh.book_folder = kOwnBookId;
        fresh.folder_name = kOwnBookId;
        fresh.search.book_id = kOwnBookId;
        fresh.search.problem_id = row.QuestID;
        fresh.search.title = row.QuestTitle;
        fresh.search.level = int_value(row.LevelCode);
        fresh.search.mondai_index = index;
        fresh.sub_count = std::max(0, row.MinorQuestNum);
        fresh.sub_states.fill(-2);
        ListRowToRecord(row, fresh.mydb);
        problems.entries[std::size_t(index)] = std::move(fresh);
    }
    Mondai& m = problems.entries[std::size_t(index)];
    m.shown = 1;
    m.worksheet_ticked = 1;
    if (!m.frames_loaded) ReloadMydbQuestFrames(problems, index, data_root);
    return index;
}

void ReloadMydbQuestFrames(mondai_array& problems, int32_t index, const std::filesystem::path& data_root) {
    if (index < 0 || std::size_t(index) >= problems.entries.size()) return;
    Mondai& m = problems.entries[std::size_t(index)];
    if (!is_own_problem_id(m.id)) return;
    // Read into this entry alone, whatever other entries share the id.
    const std::string id = m.id;
    // The id was copied beforehand because the move leaves m without dependable content.
    mondai_array one;
    one.entries.push_back(std::move(m));
    one.count = 1;
    problem_frames_env env{data_root, &one, false};
    std::string msg;
    LoadProblemFrames(env, id, msg);
    // Moved back whatever the load answered; until then the slot holds only a moved-from entry.
    problems.entries[std::size_t(index)] = std::move(one.entries[0]);
}
