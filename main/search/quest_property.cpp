/*
 * Gathers what the property dialog shows for one problem and turns it into label and value rows.
 * GatherQuestProperty resolves a problem code to an entry and fills quest_property_data, which
 * QuestPropertyRows and QuestHistoryRows then read, so it has to succeed first. The id decides the
 * route: a leading "8" leads to the own-problem rows and their key lookups, other ids to a layout
 * picked by the series number. Problems with ids in "90" or "91" get a record built from the book
 * selector and no history.
 */
#include "main/search/quest_property.h"

#include "main/database/mydb_quest_access.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/search/quest_marks.h"

namespace {

// Entry 0 of the names is never shown, since level 0 counts as no level. A level past the end
// gives an empty text, so a short or empty name list does no harm.
std::string level_text(int32_t level, const std::vector<std::string>& names) {
    if (level <= 0 || std::size_t(level) >= names.size()) return {};
    return names[std::size_t(level)];
}

// The series of the book selector as a record's category: its name among
// the loaded records, else the usual name of the number.
std::string series_name(const quest_state& q, const std::string& code) {
    // The first record with this code and a non-empty name wins; records with an empty name are
    // passed over.
    for (const QuestSelectStyType& r : q.records)
        if (r.category_code == code && !r.category_name.empty()) return r.category_name;
    static const char* const kNames[] = {"中学", "高校入試", "高校", "大学入試"};
    const int32_t n = q.CurrentBookCategory;
    return n >= 1 && n <= 4 ? kNames[n - 1] : "";
}

// Pads to the form of the category codes: 2 gives "02", while 12 stays "12".
std::string two_digits(int32_t n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// Null for an unlisted kind lets the caller show the bare number instead.
const char* operation_text(int32_t kind) {
    switch (kind) {
    case 1: return "印刷";
    case 2: return "保存";
    case 3: return "PDF書き出し";
    case 4: return "docX書き出し";
    default: return nullptr;
    }
}

}  // namespace

bool is_own_problem(std::string_view problem_id) {
    return problem_id.starts_with("8");
}

int GatherQuestProperty(quest_state& q, int32_t code, quest_property_data& out) {
    out = {};
    // The sign is tested before the division, because -500 / 1000 truncates to 0 and would pass as
    // the first entry.
    if (code < 0 || !q.env.problems) return -1;
    // The sub-number is dropped: code 12003 gives entry 12, so every small problem shows the data
    // of its large problem.
    const std::size_t index = std::size_t(code / 1000);
    if (index >= q.env.problems->entries.size()) return -1;
    const Mondai& e = q.env.problems->entries[index];
    if (e.id.starts_with("90") || e.id.starts_with("91")) {
        // Made in the worksheet: the selected series stands for the book.
        out.record.category_code = two_digits(q.CurrentBookCategory);
        out.record.category_name = series_name(q, out.record.category_code);
        out.record.problem_id = e.id;
        out.record.book_name = "オリジナル";
        out.problem_id = e.id;
        // Returning here leaves book_id and history empty, as no issues are read for these
        // problems.
        out.show_history = false;
        return 0;
    }
    out.record = e.search;
    // property_layout decides from the record's id, so the record must carry one even when the
    // search left it blank.
    if (out.record.problem_id.empty()) out.record.problem_id = e.id;
    out.problem_id = out.record.problem_id;
    if (is_own_problem(out.problem_id)) {
        out.own = e.mydb;
        // LoadOwnSlotLevels looks up the stored keys by QuestID, so an own record without one
        // takes the problem's id.
        if (out.own.QuestID.empty()) out.own.QuestID = out.problem_id;
        out.book_id = kOwnBookId;
    } else {
        out.book_id = out.record.book_id;
    }
    GetIssueHistory(q, out.problem_id, out.book_id, out.history);
    return 0;
}

// The own-problem test comes first, so the category code of such a record does not matter.
// Otherwise the code is read as a number: "03" gives 3 and layout '1', the same as "01". An empty
// code stays 0 and gets no layout.
char property_layout(const QuestSelectStyType& r) {
    if (is_own_problem(r.problem_id)) return '5';
    int32_t series = 0;
    for (char c : r.category_code) {
        if (c < '0' || c > '9') return 0;
        series = series * 10 + (c - '0');
        // Stopping above 99 keeps a long run of digits from overflowing the number.
        if (series > 99) return 0;
    }
    switch (series) {
    case 1:
    case 3: return '1';
    case 4: return '2';
    case 2: return '3';
    case 5: return '4';
    default: return 0;
    }
}

std::vector<property_row> FillStandardProperties(const QuestSelectStyType& r,
                                                 const std::vector<std::string>& level_names) {
    const bool made_here = r.problem_id.starts_with("90") || r.problem_id.starts_with("91");
    const std::string category = made_here ? "" : r.category_name;
    // A zero page or number becomes blank only for problems made in the worksheet; a book problem
    // shows "0".
    const auto number = [&](int32_t n) { return made_here && n == 0 ? std::string() : std::to_string(n); };
    const std::string page = number(r.page), no = number(r.problem_number);
    const std::string level = level_text(r.level, level_names);
    const auto& L = r.levels;
    switch (property_layout(r)) {
    case '1':
        return {{"カテゴリ", category}, {"学年", r.grade_name},  {"種別", r.kind_name},    {"書目", r.book_name},
                {"ページ", page},       {"章", L[0].name},       {"節", L[1].name},        {"項", L[2].name},
                {"内容１", L[3].name},  {"内容２", L[4].name},   {"内容３", L[5].name},    {"レベル", level},
                {"種類", r.type_name},  {"問題番号", no}};
    case '2':
        return {{"カテゴリ", category}, {"書目", r.book_name}, {"大学名", L[0].name}, {"学部", L[1].name},
                {"科目", L[2].name},    {"領域１", L[3].name}, {"領域２", L[4].name}, {"領域３", L[5].name}};
    case '3':
        return {{"カテゴリ", category}, {"書目", r.book_name}, {"都道府県", L[0].name},
                {"学年", L[1].name},    {"内容", L[2].name},   {"レベル", level}};
    case '4':
        return {{"カテゴリ", category}, {"発行年", r.kind_name}, {"書目", r.book_name}, {"ページ", page},
                {"科目", L[0].name},    {"領域", L[1].name},     {"項", L[2].name},     {"内容１", L[3].name},
                {"内容２", L[4].name},  {"内容３", L[5].name},   {"レベル", level},     {"種類", r.type_name},
                {"問題番号", no}};
    default: return {};
    }
}

std::vector<property_row> FillOwnProperties(const tagFcminiMydbQuestInfo& own, const own_slot_levels& slots,
                                            const std::vector<std::string>& level_names) {
    std::vector<property_row> rows;
    rows.push_back({"カテゴリ", "Ｍｙ　Ｄ.Ｂ.問題"});
    rows.push_back({"作成者", own.RegistrationName});
    const std::string& d = own.RegistrationDate;
    // Only the length is tested: "20240105" becomes "2024/01/05", and a text of another length is
    // shown as stored.
    rows.push_back({"作成日", d.size() == 8 ? d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) : d});
    static const char* const kHeads[] = {"章", "節", "項", "内容"};
    // Always gives 20 rows, four for each of the five slots, labelled from 章1 to 内容5. Missing
    // levels get an empty value, and levels beyond the fourth are not shown.
    for (std::size_t s = 0; s < slots.size(); ++s)
        for (std::size_t level = 0; level < 4; ++level)
            rows.push_back({kHeads[level] + std::to_string(s + 1),
                            level < slots[s].size() ? slots[s][level] : std::string()});
    int32_t level = 0;
    // LevelCode is text, so "03" becomes 3. A non-digit resets the level to 0, which level_text
    // shows as empty.
    for (char c : own.LevelCode) {
        if (c < '0' || c > '9' || level > 99) {
            level = 0;
            break;
        }
        level = level * 10 + (c - '0');
    }
    rows.push_back({"レベル", level_text(level, level_names)});
    rows.push_back({"説明", own.QuestExplanation});
    return rows;
}

// Works in two steps: read up to five stored keys, then resolve each slot's key to its level
// names. If the database does not open, the stored keys stay empty and the record's own keys are
// used.
own_slot_levels LoadOwnSlotLevels(const quest_state& q, const tagFcminiMydbQuestInfo& own) {
    std::array<std::string, 5> stored;
    {
        sql_db db;
        if (open_search_database(db, q) == 0) {
            const sql_value v[] = {sql_text(own.QuestID)};
            std::size_t n = 0;
            std::string msg;
            sql_named_query(db.get(), "T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_S005", {}, v,
                            [&](const sql_row& r) {
                                stored[n++] = std::string(r.text_or(0, ""));
                                // Rows fill the slots in the order they arrive. Stopping once n
                                // reaches 5 keeps the next write inside the array.
                                return n < stored.size() ? SQL_NEXT_ROW : SQL_STOP;
                            },
                            msg);
        }
    }
    own_slot_levels slots;
    CMydbQuestDBAccess access;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const std::string& key = stored[s].empty() ? own.MydbKeyID[s] : stored[s];
        if (key.empty()) continue;
        std::vector<mydbKeyInfo> keys;
        int count = 0;
        std::string msg;
        // A failed lookup leaves just this slot without names; the others are still tried.
        if (access.SelectKeyInfoUnder(key, keys, count, msg) != 0) continue;
        for (const mydbKeyInfo& k : keys) slots[s].push_back(k.MydbKeyName);
    }
    return slots;
}

std::vector<property_row> QuestPropertyRows(quest_state& q, const quest_property_data& d) {
    if (property_layout(d.record) == '5') return FillOwnProperties(d.own, LoadOwnSlotLevels(q, d.own), q.level_names);
    return FillStandardProperties(d.record, q.level_names);
}

// Turns "20240105093000" into "2024/01/05 09:30:00". The length is the only check, and it keeps
// each substr within the text.
std::string FormatIssueTime(std::string_view t) {
    if (t.size() != 14) return {};
    const std::string s(t);
    return s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2) + " " + s.substr(8, 2) + ":" +
           s.substr(10, 2) + ":" + s.substr(12, 2);
}

std::vector<property_row> QuestHistoryRows(quest_state& q, const quest_property_data& d) {
    std::vector<property_row> rows;
    if (is_own_problem(d.problem_id)) rows.push_back({kOwnNoHistoryLine, ""});
    if (!d.show_history) return rows;
    // A negative count is raised to 0 first, because as an unsigned number it would be huge.
    const std::size_t n = std::size_t(std::max(0, CountIssues(q, d.problem_id, d.book_id)));
    // Three limits apply: the count asked for now, the 50 rows, and the history gathered earlier,
    // which may be shorter than the count. With a count of 60 and 55 gathered entries, 50 rows
    // appear.
    for (std::size_t i = 0; i < n && i < kPropertyHistoryRows && i < d.history.size(); ++i) {
        const tagHistQuestion& h = d.history[i];
        const char* op = operation_text(h.kind);
        rows.push_back({FormatIssueTime(h.time), op ? op : std::to_string(h.kind)});
    }
    return rows;
}
