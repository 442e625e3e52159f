#include "main/search/curriculum.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "main/search/search_trace.h"

namespace {

int32_t code_int(const std::string& s) {
    return int32_t(std::atoi(s.c_str()));
}

bool in_set(const std::set<int32_t>& s, const std::string& code) {
    return s.count(code_int(code)) != 0;
}

// Member of the set, or the set is empty.
bool in_or_empty(const std::set<int32_t>& s, const std::string& code) {
    return s.empty() || in_set(s, code);
}

bool hierarchical(int32_t category) {
    return category == 1 || category == 3 || category == 5;
}

bool content_hit(const std::set<int32_t>& s, const QuestSelectStyType& r) {
    for (int slot = 3; slot < 6; ++slot)
        if (!r.levels[std::size_t(slot)].code.empty() && in_set(s, r.levels[std::size_t(slot)].code)) return true;
    return false;
}

}  // namespace

bool curriculum_lists::in_category(const QuestSelectStyType& r) const {
    return code_int(r.category_code) == q_.CurrentBookCategory;
}

bool curriculum_lists::level_ok(const QuestSelectStyType& r) const {
    if (r.level < effective_low(lower) || r.level > effective_high(upper)) return false;
    return viewpoint <= 0 || viewpoint == code_int(r.viewpoint_code);
}

bool curriculum_lists::range_empty() const {
    return effective_high(upper) < effective_low(lower);
}

void curriculum_lists::add_entry(int list, int32_t record, int slot, int32_t item_data) {
    const QuestClassLevel& l = q_.records[std::size_t(record)].levels[std::size_t(slot)];
    for (const CurriculumEntry& e : lists[std::size_t(list)])
        if (e.code == l.code) return;
    CurriculumEntry e;
    e.record_index = record;
    e.code = l.code;
    e.name = l.name;
    e.item_data = item_data;
    e.sort_number = l.sort_number;
    lists[std::size_t(list)].push_back(std::move(e));
}

std::vector<int32_t> curriculum_lists::selection_set(int list) const {
    std::vector<int32_t> out;
    for (const CurriculumEntry& e : lists[std::size_t(list)]) {
        if (!e.list_selected) continue;
        const int32_t record = list == LIST_CONTENT ? e.item_data / 10 : e.item_data;
        const int slot = list == LIST_CONTENT ? 3 + e.item_data % 10 : list;
        if (record < 0 || record >= int32_t(q_.records.size())) continue;
        out.push_back(code_int(q_.records[std::size_t(record)].levels[std::size_t(slot)].code));
    }
    return out;
}

void curriculum_lists::SortLists() {
    for (auto& l : lists)
        std::stable_sort(l.begin(), l.end(),
                         [](const CurriculumEntry& a, const CurriculumEntry& b) { return a.sort_number < b.sort_number; });
}

void curriculum_lists::initList() {
    if (q_.records.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    for (auto& l : lists) l.clear();
    viewpoints.clear();
    std::set<int32_t> seen_viewpoints;
    for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
        const QuestSelectStyType& r = q_.records[std::size_t(i)];
        if (!r.viewpoint_name.empty() && viewpoints.size() < 100 && seen_viewpoints.insert(code_int(r.viewpoint_code)).second)
            viewpoints.emplace_back(code_int(r.viewpoint_code), r.viewpoint_name);
        if (!in_category(r)) continue;
        if (r.levels[0].level_kind == 1 && !r.levels[0].code.empty()) add_entry(LIST_CHAPTER, i, 0, i);
        if (r.category_code != "01" && r.category_code != "03" && r.category_code != "05") {
            if (r.levels[1].level_kind == 2 && !r.levels[1].code.empty()) add_entry(LIST_SECTION, i, 1, i);
            if (r.category_code != "02" && r.levels[2].level_kind == 3 && !r.levels[2].code.empty())
                add_entry(LIST_ITEM, i, 2, i);
        }
        if (q_.env.step_progress) q_.env.step_progress(1);
    }
    if (q_.CurrentBookCategory == 4) lower = upper = viewpoint = -1;
    SortLists();
    ApplyLevelRange();
    search_trace("initList in ", start);
}

bool curriculum_lists::ApplyLevelRange() {
    if (range_empty()) return false;
    // The worksheet marks are set again by the result tree's filling.
    for (QuestSelectStyType& r : q_.records) r.mark = 0;
    q_.result_kind = 1;
    q_.level_low = effective_low(lower);
    q_.level_high = effective_high(upper);
    return true;
}

int curriculum_lists::ChapterChange() {
    if (q_.records.empty()) return 0;
    if (range_empty()) return 40;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int32_t> cv = selection_set(LIST_CHAPTER);
    const std::set<int32_t> chapters(cv.begin(), cv.end());
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    const int32_t category = q_.CurrentBookCategory;
    if (hierarchical(category)) {
        lists[LIST_SECTION].clear();
        lists[LIST_ITEM].clear();
        lists[LIST_CONTENT].clear();
        for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
            QuestSelectStyType& r = q_.records[std::size_t(i)];
            if (!in_set(chapters, r.levels[0].code) || r.levels[0].code.empty()) continue;
            if (level_ok(r)) r.condition_match = 1;
            if (!r.levels[1].code.empty()) add_entry(LIST_SECTION, i, 1, i);
        }
    } else {
        const std::vector<int32_t> sv = selection_set(LIST_SECTION), iv = selection_set(LIST_ITEM),
                                   tv = category == 4 ? selection_set(LIST_CONTENT) : std::vector<int32_t>{};
        const std::set<int32_t> sections(sv.begin(), sv.end()), items(iv.begin(), iv.end()),
            contents(tv.begin(), tv.end());
        const bool any = !chapters.empty() || !sections.empty() || !items.empty() || !contents.empty();
        if ((category == 2 || category == 4) && any)
            for (QuestSelectStyType& r : q_.records)
                if (in_or_empty(chapters, r.levels[0].code) && in_or_empty(sections, r.levels[1].code) &&
                    in_or_empty(items, r.levels[2].code) && (contents.empty() || content_hit(contents, r)))
                    r.condition_match = 1;
    }
    SortLists();
    ApplyLevelRange();
    search_trace("ChapterChange in ", start);
    return 0;
}

int curriculum_lists::SectionChange() {
    if (q_.records.empty()) return 0;
    if (range_empty()) return 40;
    const int32_t category = q_.CurrentBookCategory;
    const std::vector<int32_t> cv = selection_set(LIST_CHAPTER), sv = selection_set(LIST_SECTION);
    const std::set<int32_t> chapters(cv.begin(), cv.end()), sections(sv.begin(), sv.end());
    if (hierarchical(category) && sections.empty()) return ChapterChange();
    const auto start = std::chrono::steady_clock::now();
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    if (hierarchical(category) || category == 2) {
        lists[LIST_ITEM].clear();
        lists[LIST_CONTENT].clear();
        const bool any = !chapters.empty() || !sections.empty();
        for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
            QuestSelectStyType& r = q_.records[std::size_t(i)];
            const bool path = in_or_empty(chapters, r.levels[0].code) &&
                              (hierarchical(category) ? in_set(sections, r.levels[1].code)
                                                      : in_or_empty(sections, r.levels[1].code));
            if (path && (hierarchical(category) ? level_ok(r) : any)) r.condition_match = 1;
            const bool chapter_ok = hierarchical(category) ? in_set(chapters, r.levels[0].code)
                                                           : in_or_empty(chapters, r.levels[0].code);
            if (chapter_ok && in_set(sections, r.levels[1].code) && !r.levels[2].code.empty())
                add_entry(LIST_ITEM, i, 2, i);
        }
    } else if (category == 4) {
        const std::vector<int32_t> iv = selection_set(LIST_ITEM), tv = selection_set(LIST_CONTENT);
        const std::set<int32_t> items(iv.begin(), iv.end()), contents(tv.begin(), tv.end());
        if (!chapters.empty() || !sections.empty() || !items.empty() || !contents.empty())
            for (QuestSelectStyType& r : q_.records)
                if (in_or_empty(chapters, r.levels[0].code) && in_or_empty(sections, r.levels[1].code) &&
                    in_or_empty(items, r.levels[2].code) && (contents.empty() || content_hit(contents, r)))
                    r.condition_match = 1;
    }
    SortLists();
    ApplyLevelRange();
    search_trace("SectionChange in ", start);
    return 0;
}

int curriculum_lists::ItemChange() {
    if (q_.records.empty()) return 0;
    if (range_empty()) return 40;
    const int32_t category = q_.CurrentBookCategory;
    const std::vector<int32_t> cv = selection_set(LIST_CHAPTER), sv = selection_set(LIST_SECTION),
                               iv = selection_set(LIST_ITEM);
    const std::set<int32_t> chapters(cv.begin(), cv.end()), sections(sv.begin(), sv.end()), items(iv.begin(), iv.end());
    if (hierarchical(category) && items.empty()) return SectionChange();
    const auto start = std::chrono::steady_clock::now();
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    const bool any = !chapters.empty() || !sections.empty() || !items.empty();
    if (category != 2) lists[LIST_CONTENT].clear();
    for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
        QuestSelectStyType& r = q_.records[std::size_t(i)];
        const bool path = in_or_empty(chapters, r.levels[0].code) && in_or_empty(sections, r.levels[1].code) &&
                          (hierarchical(category) ? in_set(items, r.levels[2].code) : in_or_empty(items, r.levels[2].code));
        if (hierarchical(category)) {
            if (path && level_ok(r)) r.condition_match = 1;
            const bool offers = (in_set(chapters, r.levels[0].code) || r.levels[0].code.empty()) &&
                                (in_set(sections, r.levels[1].code) || r.levels[1].code.empty()) &&
                                (in_set(items, r.levels[2].code) || r.levels[2].code.empty()) && !r.levels[3].code.empty();
            if (offers)
                for (int slot = 0; slot < 3; ++slot)
                    if (!r.levels[std::size_t(3 + slot)].code.empty()) add_entry(LIST_CONTENT, i, 3 + slot, i * 10 + slot);
        } else if (category == 2 || category == 4) {
            if (path && any) r.condition_match = 1;
            if (category == 4 && in_or_empty(items, r.levels[2].code))
                for (int slot = 0; slot < 3; ++slot)
                    if (!r.levels[std::size_t(3 + slot)].code.empty()) add_entry(LIST_CONTENT, i, 3 + slot, i * 10 + slot);
        }
    }
    SortLists();
    ApplyLevelRange();
    search_trace("ItemChange in ", start);
    return 0;
}

int curriculum_lists::SubItemChange() {
    if (q_.records.empty()) return 0;
    if (range_empty()) return 40;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int32_t> cv = selection_set(LIST_CHAPTER), sv = selection_set(LIST_SECTION),
                               iv = selection_set(LIST_ITEM), tv = selection_set(LIST_CONTENT);
    const std::set<int32_t> chapters(cv.begin(), cv.end()), sections(sv.begin(), sv.end()), items(iv.begin(), iv.end()),
        contents(tv.begin(), tv.end());
    const bool tests = hierarchical(q_.CurrentBookCategory);
    for (QuestSelectStyType& r : q_.records) {
        r.condition_match = 0;
        if (tests && !level_ok(r)) continue;
        const bool content_ok = contents.empty() || r.levels[3].code.empty() || content_hit(contents, r);
        if (in_or_empty(chapters, r.levels[0].code) && in_or_empty(sections, r.levels[1].code) &&
            in_or_empty(items, r.levels[2].code) && content_ok)
            r.condition_match = 1;
    }
    SortLists();
    ApplyLevelRange();
    search_trace("SubItemChange in ", start);
    return 0;
}

int curriculum_lists::run_deepest() {
    if (range_empty()) return 40;
    if (q_.records.empty()) return 0;
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    auto any = [&](int list) {
        for (const CurriculumEntry& e : lists[std::size_t(list)])
            if (e.list_selected) return true;
        return false;
    };
    if (any(LIST_CONTENT)) return SubItemChange();
    if (any(LIST_ITEM)) return ItemChange();
    if (any(LIST_SECTION)) return SectionChange();
    return ChapterChange();
}

int curriculum_lists::OnLowerLevelChanged(int32_t value) {
    const int32_t v = value <= 0 ? -1 : value;
    const bool wrong = v > 0 && upper > 0 && upper < v;
    lower = v;
    return wrong ? 40 : run_deepest();
}

int curriculum_lists::OnUpperLevelChanged(int32_t value) {
    const int32_t v = value <= 0 ? -1 : value;
    const bool wrong = v > 0 && lower > 0 && v < lower;
    upper = v;
    return wrong ? 40 : run_deepest();
}

int curriculum_lists::OnViewpointChanged(int32_t value) {
    viewpoint = value > 0 ? value : -1;
    return run_deepest();
}
