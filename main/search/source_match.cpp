/*
 * Lists the books of the loaded records as sources, then the types of the chosen book, and sets
 * `source_match` on the records that pass book, page, type and number. Both lists store an index
 * into `q_.records` beside each name, so they hold only while the records keep their order; after
 * a reload ResetSourceList has to run again. OnSourceChange fills the types and hands over to
 * ApplySourceCondition, which marks the whole book and then narrows the marks.
 */
#include "main/search/source_match.h"

#include <cstdlib>
#include <set>

#include "main/document/files/option_lists.h"

namespace {

// Leading zeros drop out, so "007" and "7" count as one book; a text that does not start with a
// number gives 0.
int32_t source_match_as_int(const std::string& s) {
    return int32_t(std::atoi(s.c_str()));
}

}  // namespace

void source_condition::ResetSourceList() {
    sources.clear();
    types.clear();
    source = type = 0;
    page_text.clear();
    number_text.clear();
    std::set<int32_t> seen;
    for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
        const QuestSelectStyType& r = q_.records[std::size_t(i)];
        if (r.book_id == kOwnBookId || int32_t(sources.size()) >= kMaxSourceEntries) continue;
        if (seen.insert(source_match_as_int(r.book_id)).second) sources.emplace_back(r.book_name, i);
        if (q_.env.step_progress) q_.env.step_progress(1);
    }
}

int source_condition::OnSourceChange(int32_t position) {
    for (QuestSelectStyType& r : q_.records) r.source_match = 0;
    types.clear();
    type = 0;
    source = position;
    if (position <= 0 || position > int32_t(sources.size())) {
        source = 0;
        page_text.clear();
        number_text.clear();
        ShowSourceResults();
        return 0;
    }
    // Position 0 is the empty choice, so position 3 reads sources[2].
    const std::string& book = q_.records[std::size_t(sources[std::size_t(position - 1)].second)].book_id;
    // Type codes are texts ("T1" as well as "01"), told apart as such.
    std::set<std::string> seen;
    for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
        const QuestSelectStyType& r = q_.records[std::size_t(i)];
        if (r.book_id == book && int32_t(types.size()) < kMaxSourceEntries && seen.insert(r.type_code).second)
            types.emplace_back(r.type_name, i);
    }
    const int shown = ApplySourceCondition();
    ShowSourceResults();
    return shown;
}

int source_condition::ApplySourceCondition() {
    for (QuestSelectStyType& r : q_.records) r.source_match = 0;
    if (source <= 0 || source > int32_t(sources.size())) return 36;
    const int32_t book = source_match_as_int(q_.records[std::size_t(sources[std::size_t(source - 1)].second)].book_id);
    // Only this step sets marks; the later ones only clear them. A return with 37 therefore leaves
    // the whole book marked, and one with 39 leaves the page and type conditions in force.
    for (QuestSelectStyType& r : q_.records)
        if (source_match_as_int(r.book_id) == book) r.source_match = 1;
    std::vector<number_range> pages, numbers;
    const int np = parse_number_ranges(pages, kMaxNumberItems, page_text);
    if (np < 0) {
        page_text.clear();
        return 37;
    }
    for (QuestSelectStyType& r : q_.records)
        if (!number_in_ranges(r.page, pages, np)) r.source_match = 0;
    if (type > 0 && type <= int32_t(types.size())) {
        const std::string t = q_.records[std::size_t(types[std::size_t(type - 1)].second)].type_code;
        for (QuestSelectStyType& r : q_.records)
            if (r.type_code != t) r.source_match = 0;
    }
    const int nn = parse_number_ranges(numbers, kMaxNumberItems, number_text);
    if (nn < 0) {
        number_text.clear();
        return 39;
    }
    for (QuestSelectStyType& r : q_.records)
        if (!number_in_ranges(r.problem_number, numbers, nn)) r.source_match = 0;
    return 0;
}

// Clears `mark` but leaves `source_match` alone, so it can run after ApplySourceCondition without
// losing the match.
void source_condition::ShowSourceResults() {
    q_.level_low = 0;
    q_.level_high = 5;
    q_.result_kind = 3;
    for (QuestSelectStyType& r : q_.records) r.mark = 0;
}
