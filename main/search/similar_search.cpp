/*
 * Flags the loaded records whose classification path resembles a given problem's path. Both
 * searches clamp the level range, test each record against a rule, and call store_matches only
 * once enough records match, so a search that finds too few leaves the earlier flags untouched.
 * Their results read differently: SearchSimilar returns 0 on success, SearchSimilarById returns 1.
 * The existence check at the end is a separate database lookup.
 */
#include "main/search/similar_search.h"

#include <array>
#include <string>

#include "main/database/openers.h"
#include "main/database/runner.h"

namespace {

// The codes of the six classification levels, compared as the texts they
// are ("C1" as well as "01000000"); a level the path does not reach has an
// empty code (or one of zeros, as a book may write it), kept as empty.
using level_codes = std::array<std::string, 6>;

level_codes codes_of(const QuestSelectStyType& r) {
    level_codes out{};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& c = r.levels[i].code;
        // An empty code and "00000000" both fail this test and stay empty, so later comparisons
        // treat them alike.
        if (c.find_first_not_of('0') != std::string::npos) out[i] = c;
    }
    return out;
}

// One of the problem's lower codes among the record's.
bool shares_lower(const level_codes& l, const level_codes& r, bool stop_at_zero) {
    // Position does not matter among the lower three levels: the problem's code at index 4 may
    // equal the record's at index 3. An empty problem code is skipped, or ends the comparison when
    // stop_at_zero is set.
    for (std::size_t i = 3; i < 6; ++i) {
        if (l[i].empty()) {
            if (stop_at_zero) return false;
            continue;
        }
        if (l[i] == r[3] || l[i] == r[4] || l[i] == r[5]) return true;
    }
    return false;
}

// The top level must be equal. At the next two, an empty record code fits anything, but a filled
// one must equal the problem's, even when the problem's is empty.
bool rule_a(const quest_state& q, const level_codes& l, const QuestSelectStyType& rec) {
    const level_codes r = codes_of(rec);
    if (r[0] != l[0]) return false;
    if (!r[1].empty() && r[1] != l[1]) return false;
    if (!r[2].empty() && r[2] != l[2]) return false;
    if (!l[3].empty() && !shares_lower(l, r, false)) return false;
    return rec.level >= q.level_low && rec.level <= q.level_high;
}

// Looks at neither the two upper levels nor the record's level range, unlike rule_a.
bool rule_b(const level_codes& l, const QuestSelectStyType& rec) {
    const level_codes r = codes_of(rec);
    if (r[2] != l[2]) return false;
    return l[3].empty() || shares_lower(l, r, true);
}

// An out-of-range bound opens its side fully: low 7 becomes 0, high 0 becomes 5.
void clamp_levels(quest_state& q) {
    if (q.level_low < 0 || q.level_low > 5) q.level_low = 0;
    if (q.level_high < 1 || q.level_high > 5) q.level_high = 5;
}

void store_matches(quest_state& q, const std::vector<char>& similar) {
    for (std::size_t i = 0; i < q.records.size(); ++i) {
        int16_t& match = condition_page(q) == 2 ? q.records[i].source_match : q.records[i].condition_match;
        match = similar[i] ? 1 : 0;
    }
}

}  // namespace

int SearchSimilar(quest_state& q, const Mondai& problem) {
    clamp_levels(q);
    const level_codes l = codes_of(problem.search);
    int rule = 0;  // 1 A, 2 B
    const int32_t page = condition_page(q);
    if (page == 2) rule = 1;
    else if (page == 0 || page == 1) {
        const int32_t c = q.CurrentBookCategory;
        rule = c == 4 ? 2 : (c == 1 || c == 2 || c == 3 || c == 5) ? 1 : 0;
        if (rule == 0) return 33;  // no record is similar
    }
    if (rule == 0) return 1;
    std::vector<char> similar(q.records.size(), 0);
    int32_t count = 0;
    for (std::size_t i = 0; i < q.records.size(); ++i) {
        similar[i] = rule == 1 ? rule_a(q, l, q.records[i]) : rule_b(l, q.records[i]);
        count += similar[i];
    }
    // Rule A needs at least two matches, while rule B is content with one.
    if (rule == 1 ? count <= 1 : count < 1) return 33;
    store_matches(q, similar);
    return 0;
}

int SearchSimilarById(quest_state& q, const worksheet_tree& tree, const std::string& problem_id, int& message) {
    message = 0;
    clamp_levels(q);
    if (!q.env.problems) return 0;
    const mondai_array& a = *q.env.problems;
    const Mondai* found = nullptr;
    bool stop = false;
    tree.Walk(kTreeNone, [&](tree_handle item, int depth) {
        const int32_t data = tree.GetItemData(item);
        // The callback cannot end the walk, so these flags turn the remaining visits into no-ops.
        if (found || stop || depth != 3 || data < 0) return;
        const std::size_t i = std::size_t(problem_code_entry(data));
        if (i >= a.entries.size()) {
            stop = true;
            return;
        }
        if (a.entries[i].id == problem_id) found = &a.entries[i];
    });
    if (!found) return 0;
    // On another page no flag changes, yet the result is still 1.
    if (const int32_t page = condition_page(q); page >= 0 && page <= 2) {
        const level_codes l = codes_of(found->search);
        std::vector<char> similar(q.records.size(), 0);
        int32_t count = 0;
        for (std::size_t i = 0; i < q.records.size(); ++i) count += similar[i] = rule_a(q, l, q.records[i]);
        if (count <= 1) {
            message = 33;
            return 0;
        }
        store_matches(q, similar);
        for (std::size_t i = 0; i < q.records.size(); ++i) {
            QuestSelectStyType& r = q.records[i];
            // The mark is only ever set here, not cleared, and the index is checked before it is
            // used.
            if (similar[i] && r.mondai_index >= 0 && std::size_t(r.mondai_index) < a.entries.size() &&
                a.entries[std::size_t(r.mondai_index)].search.mark == 1)
                r.mark = 1;
        }
    }
    return 1;
}

bool ProblemExistsInDatabase(const quest_state& q, const std::string& problem_id, int& message) {
    message = 0;
    sql_db db;
    if (open_search_database(db, q) < 0) {
        // Tells a database that did not open from an id that was not found.
        message = 79;
        return false;
    }
    std::string msg;
    const sql_value v[] = {sql_text(problem_id)};
    int32_t rows = 0;
    sql_named_query(db.get(), "ME1090", "ME1090_002", {}, v,
                    [&](const sql_row&) {
                        ++rows;
                        return SQL_NEXT_ROW;
                    },
                    msg);
    return rows > 0;
}
