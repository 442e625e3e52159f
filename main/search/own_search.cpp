/*
 * Searches the own problems by building a WHERE text and its bound values side by side, running
 * the one statement, and merging the rows into q.records. A row whose id is already known only
 * marks its record as matching; a new row gets a record and, where possible, an entry in the
 * shared problem array. BuildOwnKeySet stands apart from this path: it expands the selections of
 * the key lists into a key set.
 */
#include "main/search/own_search.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_map>

#include "main/database/mydb_search_access.h"
#include "main/text/messages.h"

namespace {

// Selected children of the parent push out their unselected siblings; with none selected, all
// children are taken. For children a, b and c with b selected, only b is added.
void append_keys_below(std::vector<own_key>& set, const std::vector<mydbKeyInfo>& below,
                       const std::vector<std::string>& selected, const std::string& parent, int32_t level) {
    std::vector<const mydbKeyInfo*> children, chosen;
    for (const mydbKeyInfo& k : below)
        if (k.ParentKeyID == parent) {
            children.push_back(&k);
            if (std::find(selected.begin(), selected.end(), k.MydbKeyID) != selected.end()) chosen.push_back(&k);
        }
    for (const mydbKeyInfo* k : chosen.empty() ? children : chosen) set.push_back({*k, level});
}

// Every key of `level` without a key below it in the set gets its children
// read, down to level `deepest`.
void fill_unselected(std::vector<own_key>& set, int32_t level, int32_t deepest, const own_key_children& children) {
    // The size is fixed up front so that keys appended here are not visited in the same pass.
    // Appending can also move the vector's storage, hence the access by index and the copied id.
    const std::size_t n = set.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (set[i].level != level) continue;
        const std::string id = set[i].key.MydbKeyID;
        const bool has_below = std::any_of(set.begin(), set.end(), [&](const own_key& k) {
            return k.level == level + 1 && k.key.ParentKeyID == id;
        });
        if (has_below || !children) continue;
        for (const mydbKeyInfo& c : children(id)) {
            set.push_back({c, level + 1});
            // With level 2 and deepest 4 this adds levels 3 and 4; with level 3 it stops after
            // level 4.
            if (level + 1 < deepest)
                for (const mydbKeyInfo& g : children(c.MydbKeyID)) set.push_back({g, level + 2});
        }
    }
}

std::string eight_digit_date(int32_t yyyymmdd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", yyyymmdd / 10000 % 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return buf;
}

void open_or_and(std::string& text) {
    text += text.empty() ? "WHERE " : " AND ";
}

}  // namespace

std::vector<own_key> BuildOwnKeySet(const own_key_lists& lists, const own_key_children& children) {
    std::vector<own_key> set;
    for (const std::string& id : lists.selected[0])
        for (const mydbKeyInfo& k : lists.keys[0])
            if (k.MydbKeyID == id) set.push_back({k, 1});
    for (const std::string& p : lists.selected[0]) append_keys_below(set, lists.keys[1], lists.selected[1], p, 2);
    for (const std::string& p : lists.selected[1]) append_keys_below(set, lists.keys[2], lists.selected[2], p, 3);
    // Must follow the level 3 selections: a level 2 key counts as unselected only while no level 3
    // key of the set names it as parent. The same holds for level 3 and the call after the level 4
    // selections.
    fill_unselected(set, 2, 4, children);
    for (const std::string& p : lists.selected[2]) append_keys_below(set, lists.keys[3], lists.selected[3], p, 4);
    fill_unselected(set, 3, 4, children);
    return set;
}

// Works on UTF-8 bytes, where the ideographic space takes three and is skipped as a whole.
// Separators in a row add no word, so text made only of spaces gives an empty list.
std::vector<std::string> split_search_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    static const std::string ideographic = "\xE3\x80\x80";  // U+3000
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text.compare(i, ideographic.size(), ideographic) == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            i += text[i] == ' ' ? 1 : ideographic.size();
        } else {
            word += text[i++];
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// "50%" becomes "%50\%%": the outer signs match any text, the escaped one a literal percent sign.
std::string like_contains_pattern(const std::string& word) {
    std::string out = "%";
    for (char ch : word) {
        if (ch == '%' || ch == '_' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "%";
}

// Each placeholder is written together with its value, and that order must be kept when a
// condition is added, since binding goes by position. Level and date together give four
// placeholders and the values low, high, from, to.
own_search_condition BuildOwnSearchCondition(const own_search_conditions& c, const own_word_convert& convert) {
    own_search_condition out;
    std::string& t = out.text;
    if (c.level) {
        t = "WHERE A.LevelCode>=? AND A.LevelCode<=?";
        out.values.push_back(std::to_string(effective_low(c.level_low)));
        out.values.push_back(std::to_string(effective_high(c.level_high)));
    }
    if (c.date) {
        open_or_and(t);
        t += "A.RegistrationDate>=? AND A.RegistrationDate<=?";
        out.values.push_back(eight_digit_date(c.date_from));
        out.values.push_back(eight_digit_date(c.date_to));
    }
    // A ticked category without keys adds no condition, which avoids an empty "IN ()".
    if (c.category && !c.key_ids.empty()) {
        open_or_and(t);
        t += "B.MydbKeyID IN (";
        for (std::size_t i = 0; i < c.key_ids.size(); ++i) {
            t += i ? ",?" : "?";
            out.values.push_back(c.key_ids[i]);
        }
        t += ")";
    }
    const std::vector<std::string> words = c.words ? split_search_words(c.text) : std::vector<std::string>{};
    if (!words.empty()) {
        // The parentheses are needed because AND binds tighter than OR; without them, a match on a
        // later OR word would bypass the level, date and key conditions.
        t += t.find("WHERE ") != std::string::npos ? " AND (" : " WHERE (";
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i) t += c.and_mode ? " AND " : " OR ";
            t += " (SearchString like ? ESCAPE '\\') ";
            // Conversion comes before escaping, so the converter sees the plain word and the added
            // backslashes reach the statement unchanged.
            out.values.push_back(like_contains_pattern(convert ? convert(words[i]) : words[i]));
        }
        t += ") ";
    }
    return out;
}

int SearchOwnProblems(quest_state& q, const own_search_conditions& c, own_search_result& out, std::string& msg) {
    CMydbQuestSerchDBAccess access;
    const own_search_condition cond = BuildOwnSearchCondition(c, [&](const std::string& word) {
        // Starts as the word itself, so a conversion that writes nothing leaves the search with
        // the original text.
        std::string converted = word, ignored;
        access.ConvertSearchText(converted, word, ignored);
        return converted;
    });
    std::vector<tagFcminiMydbQuestInfo> rows;
    std::string why;
    const int r = access.SearchQuests("T_MYDBQUEST_S006", cond.text, cond.values, rows, why);
    // Both error returns lie before the first change to q, so the previous results survive a
    // failed or too large search.
    if (r < 0) {
        // Only an unopenable database has a message of its own before M0395.
        if (why == message_text(79)) out.access_message = why;
        msg = std::string(message_text(395));
        return 395;
    }
    if (r == 1) {
        msg = format_message(413, {std::to_string(kMaxOwnSearchResults)});
        return 413;
    }
    out.rows = rows;
    out.managed.clear();
    // The result tree lists this search's matches alone, not an earlier
    // search's.
    for (QuestSelectStyType& rec : q.records) rec.condition_match = 0;
    // Maps ids to indices, not pointers, because q.records grows in the loop below.
    std::unordered_map<std::string, std::size_t> by_id;
    for (std::size_t i = 0; i < q.records.size(); ++i) by_id.emplace(q.records[i].problem_id, i);
    for (const tagFcminiMydbQuestInfo& row : rows) {
        out.managed.push_back(row);
        if (const auto known = by_id.find(row.QuestID); known != by_id.end()) {
            q.records[known->second].condition_match = 1;
            continue;
        }
        QuestSelectStyType rec;
        rec.problem_id = row.QuestID;
        rec.title = row.QuestTitle;
        // Text without a leading number leaves the level at its initial value and throws nothing.
        std::from_chars(row.LevelCode.data(), row.LevelCode.data() + row.LevelCode.size(), rec.level);
        rec.book_id = kOwnBookId;
        rec.condition_match = 1;
        // Stays -1 when there is no problem array or no new entry can be had; the record is listed
        // all the same.
        rec.mondai_index = -1;
        if (q.env.problems) {
            mondai_array& a = *q.env.problems;
            const int32_t found = find_mondai(a, row.QuestID);
            if (found >= 0) {
                rec.mondai_index = found;
            } else {
                int32_t index = -1;
                std::string ignored;
                if (Mondai* m = GetNewMondai(a, index, ignored)) {
                    m->id = row.QuestID;
                    m->book_folder = kOwnBookId;
                    m->print_header_index = -1;
                    // Set before the record is copied into the entry, so that the entry's copy
                    // carries its own index.
                    rec.mondai_index = index;
                    m->search = rec;
                    CopyMydbQuestInfo(m->mydb, row);
                    LinkMondaiLevels(*m);
                }
            }
        }
        // The size before push_back is the index the record is about to get; a later row with the
        // same id then finds it and adds no second record.
        by_id.emplace(rec.problem_id, q.records.size());
        q.records.push_back(rec);
    }
    q.record_count = int32_t(q.records.size());
    q.own_results = out.managed;
    if (!rows.empty() && q.env.problems && !q.env.problems->entries.empty()) ResetUnplacedMondai(*q.env.problems);
    q.result_kind = 5;
    return 0;
}
