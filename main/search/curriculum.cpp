/*
 * Keeps the chapter, section, item and content lists over the loaded records and links their
 * selections with each record's condition_match. In one direction a changed selection goes through
 * ChapterChange, SectionChange, ItemChange or SubItemChange, which recompute the matches and in
 * some categories refill the lists below; run_deepest picks the handler when only the range or
 * viewpoint changed. In the other direction SearchList starts from existing matches and derives
 * entries and selections. Entries refer to records by index, so initList or SearchList must run
 * again after the records are replaced. The handlers return 0, or 40 when the level range is
 * empty.
 */
#include "main/search/curriculum.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "main/search/search_trace.h"

namespace {

using code_set = std::set<std::string>;

bool in_set(const code_set& s, const std::string& code) {
    return s.count(code) != 0;
}

// Member of the set, or the set is empty.
bool in_or_empty(const code_set& s, const std::string& code) {
    // No selection means no restriction: an empty set lets each code through, where in_set would
    // refuse it.
    return s.empty() || in_set(s, code);
}

// Member of the set, or the code itself is empty.
bool in_or_blank(const code_set& s, const std::string& code) {
    // Here an empty set refuses a non-blank code, and a record without a code at this level
    // passes.
    return code.empty() || in_set(s, code);
}

// In these categories the handlers test the level range per record, and SectionChange and
// ItemChange fall back to the list above when their own list has no selection.
bool hierarchical(int32_t category) {
    return category == 1 || category == 3 || category == 5;
}

bool content_hit(const code_set& s, const QuestSelectStyType& r) {
    for (int slot = 3; slot < 6; ++slot)
        if (!r.levels[std::size_t(slot)].code.empty() && in_set(s, r.levels[std::size_t(slot)].code)) return true;
    return false;
}

code_set as_set(const std::vector<std::string>& v) {
    return code_set(v.begin(), v.end());
}

// The record's slot of a content: a content key of the record's path.
bool is_content(const QuestClassLevel& l) {
    return l.level_kind >= 4 && !l.code.empty();
}

}  // namespace

bool curriculum_lists::in_category(const QuestSelectStyType& r) const {
    return int32_t(std::atoi(r.category_code.c_str())) == q_.CurrentBookCategory;
}

bool curriculum_lists::level_ok(const QuestSelectStyType& r) const {
    if (r.level < effective_low(lower) || r.level > effective_high(upper)) return false;
    return viewpoint.empty() || viewpoint == r.viewpoint_code;
}

bool curriculum_lists::range_empty() const {
    return effective_high(upper) < effective_low(lower);
}

void curriculum_lists::add_entry(int list, int32_t record, int slot, int32_t item_data) {
    const QuestClassLevel& l = q_.records[std::size_t(record)].levels[std::size_t(slot)];
    // A code is listed once. The first record that brings it supplies name, sort number and item
    // data, and later records with the same code add nothing.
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

std::vector<std::string> curriculum_lists::selection_set(int list) const {
    std::vector<std::string> out;
    for (const CurriculumEntry& e : lists[std::size_t(list)]) {
        if (!e.list_selected) continue;
        // Upper lists store the plain record index and use the list number as the level; contents
        // store record * 10 + slot. Item data 121 in the content list is record 12, levels[4].
        const int32_t record = list == LIST_CONTENT ? e.item_data / 10 : e.item_data;
        const int slot = list == LIST_CONTENT ? 3 + e.item_data % 10 : list;
        if (record < 0 || record >= int32_t(q_.records.size())) continue;
        out.push_back(q_.records[std::size_t(record)].levels[std::size_t(slot)].code);
    }
    return out;
}

void curriculum_lists::SortLists() {
    // Entries move here, so positions obtained from meet hold only until the sort, which therefore
    // comes after a whole pass. Equal sort numbers keep the order in which they were added.
    for (auto& l : lists)
        std::stable_sort(l.begin(), l.end(),
                         [](const CurriculumEntry& a, const CurriculumEntry& b) { return a.sort_number < b.sort_number; });
}

void curriculum_lists::initList() {
    if (q_.records.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    for (auto& l : lists) l.clear();
    viewpoints.clear();
    std::set<std::string> seen_viewpoints;
    for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
        const QuestSelectStyType& r = q_.records[std::size_t(i)];
        // Viewpoints are gathered before the category test, so they come from records of all
        // categories, each code once and at most 100.
        if (!r.viewpoint_name.empty() && viewpoints.size() < 100 && seen_viewpoints.insert(r.viewpoint_code).second)
            viewpoints.emplace_back(r.viewpoint_code, r.viewpoint_name);
        if (!in_category(r)) continue;
        if (r.levels[0].level_kind == 1 && !r.levels[0].code.empty()) add_entry(LIST_CHAPTER, i, 0, i);
        // For 01, 03 and 05 only chapters are listed at the start; ChapterChange adds the sections
        // once a chapter is selected. For 02 the items wait for SectionChange.
        if (r.category_code != "01" && r.category_code != "03" && r.category_code != "05") {
            if (r.levels[1].level_kind == 2 && !r.levels[1].code.empty()) add_entry(LIST_SECTION, i, 1, i);
            if (r.category_code != "02" && r.levels[2].level_kind == 3 && !r.levels[2].code.empty())
                add_entry(LIST_ITEM, i, 2, i);
        }
        if (q_.env.step_progress) q_.env.step_progress(1);
    }
    // Reset before ApplyLevelRange, which copies the bounds into the query state.
    if (q_.CurrentBookCategory == 4) {
        lower = upper = -1;
        viewpoint.clear();
    }
    SortLists();
    ApplyLevelRange();
    search_trace("initList in ", start);
}

bool curriculum_lists::ApplyLevelRange() {
    // An empty range leaves marks, result kind and the stored bounds untouched.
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
    const code_set chapters = as_set(selection_set(LIST_CHAPTER));
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    const int32_t category = q_.CurrentBookCategory;
    if (hierarchical(category)) {
        lists[LIST_SECTION].clear();
        lists[LIST_ITEM].clear();
        lists[LIST_CONTENT].clear();
        for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
            QuestSelectStyType& r = q_.records[std::size_t(i)];
            // With no chapter selected in_set refuses each record, so nothing matches and the
            // lists below stay empty.
            if (!in_set(chapters, r.levels[0].code) || r.levels[0].code.empty()) continue;
            // The range and viewpoint decide the match only; a section is still offered when its
            // record fails them.
            if (level_ok(r)) r.condition_match = 1;
            if (!r.levels[1].code.empty()) add_entry(LIST_SECTION, i, 1, i);
        }
    } else {
        const code_set sections = as_set(selection_set(LIST_SECTION)), items = as_set(selection_set(LIST_ITEM)),
                       contents = category == 4 ? as_set(selection_set(LIST_CONTENT)) : code_set{};
        // Needed because in_or_empty accepts everything for empty sets: without this test each
        // record would match when nothing is selected, whereas here none does.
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
    const code_set chapters = as_set(selection_set(LIST_CHAPTER)), sections = as_set(selection_set(LIST_SECTION));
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
            // Categories 1, 3 and 5 test range and viewpoint here; category 2 only asks that
            // something is selected.
            if (path && (hierarchical(category) ? level_ok(r) : any)) r.condition_match = 1;
            // Stricter than path: in the hierarchical categories items are offered only under a
            // selected chapter, while a match accepts an empty chapter selection.
            const bool chapter_ok = hierarchical(category) ? in_set(chapters, r.levels[0].code)
                                                           : in_or_empty(chapters, r.levels[0].code);
            if (chapter_ok && in_set(sections, r.levels[1].code) && !r.levels[2].code.empty())
                add_entry(LIST_ITEM, i, 2, i);
        }
    } else if (category == 4) {
        const code_set items = as_set(selection_set(LIST_ITEM)), contents = as_set(selection_set(LIST_CONTENT));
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
    const code_set chapters = as_set(selection_set(LIST_CHAPTER)), sections = as_set(selection_set(LIST_SECTION)),
                   items = as_set(selection_set(LIST_ITEM));
    // Falls back one level at a time: with no item and no section selected the call ends in
    // ChapterChange.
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
            // Contents are offered by a different test than the match: a record without a code at
            // an upper level passes, but one with a code needs it selected, so an empty chapter
            // selection offers nothing for records that have a chapter.
            const bool offers = in_or_blank(chapters, r.levels[0].code) && in_or_blank(sections, r.levels[1].code) &&
                                in_or_blank(items, r.levels[2].code) && !r.levels[3].code.empty();
            if (offers)
                for (int slot = 0; slot < 3; ++slot)
                    if (!r.levels[std::size_t(3 + slot)].code.empty()) add_entry(LIST_CONTENT, i, 3 + slot, i * 10 + slot);
        } else if (category == 2 || category == 4) {
            if (path && any) r.condition_match = 1;
            // Category 4 offers contents by the item alone, whatever chapters and sections are
            // selected.
            if (category == 4 && in_or_blank(items, r.levels[2].code))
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
    const code_set chapters = as_set(selection_set(LIST_CHAPTER)), sections = as_set(selection_set(LIST_SECTION)),
                   items = as_set(selection_set(LIST_ITEM)), contents = as_set(selection_set(LIST_CONTENT));
    const bool tests = hierarchical(q_.CurrentBookCategory);
    for (QuestSelectStyType& r : q_.records) {
        // Cleared in the same loop, before the range test can skip the record, so an earlier match
        // doesn't survive.
        r.condition_match = 0;
        if (tests && !level_ok(r)) continue;
        // A record with no code in its first content slot passes even when contents are selected;
        // its chapter, section and item decide.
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
    // Tested before the records, so an empty range gives 40 even with nothing loaded, unlike in
    // the handlers.
    if (range_empty()) return 40;
    if (q_.records.empty()) return 0;
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    auto any = [&](int list) {
        for (const CurriculumEntry& e : lists[std::size_t(list)])
            if (e.list_selected) return true;
        return false;
    };
    // The deepest list with a selection decides, because its handler reads the selections above it
    // as well. Chapter and section selected but no item leads to SectionChange.
    if (any(LIST_CONTENT)) return SubItemChange();
    if (any(LIST_ITEM)) return ItemChange();
    if (any(LIST_SECTION)) return SectionChange();
    return ChapterChange();
}

int curriculum_lists::OnLowerLevelChanged(int32_t value) {
    // Zero and negative values are stored as -1, which the comparison below ignores.
    const int32_t v = value <= 0 ? -1 : value;
    const bool wrong = v > 0 && upper > 0 && upper < v;
    // Stored even when it contradicts the other bound. With upper 3, a lower of 4 is kept and 40
    // returned; raising upper to 5 then passes and recomputes the matches.
    lower = v;
    return wrong ? 40 : run_deepest();
}

int curriculum_lists::OnUpperLevelChanged(int32_t value) {
    const int32_t v = value <= 0 ? -1 : value;
    const bool wrong = v > 0 && lower > 0 && v < lower;
    upper = v;
    return wrong ? 40 : run_deepest();
}

int curriculum_lists::OnViewpointChanged(const std::string& code) {
    viewpoint = code;
    return run_deepest();
}

// --- SearchList

CurriculumEntry* curriculum_lists::entry_for(int list, int32_t record, int slot, int32_t item_data, bool& made) {
    auto& entries = lists[std::size_t(list)];
    const std::string& code = q_.records[std::size_t(record)].levels[std::size_t(slot)].code;
    for (CurriculumEntry& e : entries)
        if (e.code == code) {
            made = false;
            return &e;
        }
    // The search above found no equal code, so add_entry is sure to append and back() is the new
    // entry. The pointer is good only until the list grows again.
    add_entry(list, record, slot, item_data);
    made = true;
    return &entries.back();
}

// An entry met for a record: not yet taken by this pass, it is selected
// (and taken) when the record matches, else deselected. True when it was
// selected now.
bool curriculum_lists::take(CurriculumEntry& e, const QuestSelectStyType& r, bool select_allowed) {
    if (r.condition_match == 1 && select_allowed) {
        e.list_selected = true;
        // Marks the entry as taken; meet passes it over from now on, so a later record without a
        // match can't deselect it.
        e.selected = 1;
        return true;
    }
    // selected stays unset, so a later matching record with the same code can still select the
    // entry.
    e.list_selected = false;
    return false;
}

// The record's entry in the list as SearchList meets it: passed over when
// an earlier record took it (false); otherwise selected when the record
// matches. True when the lists below are to be filled from it (it was
// selected now, or is new). index: the entry's place in its list.
bool curriculum_lists::meet(int list, int32_t record, int slot, int32_t item_data, std::size_t& index,
                            bool select_allowed) {
    bool made = false;
    CurriculumEntry* e = entry_for(list, record, slot, item_data, made);
    // The place is handed on as an index because a later insertion can move the vector's storage.
    index = std::size_t(e - lists[std::size_t(list)].data());
    if (!made && e->selected) return false;
    // take has to stand first: with made in front, the short circuit would leave a new entry
    // unselected.
    return take(*e, q_.records[std::size_t(record)], select_allowed) || made;
}

// Walks the records under the chapter; anchor is the record that opened it. A new entry from a
// record that doesn't match leads here too, and the first test ends it there.
void curriculum_lists::fill_sections(int32_t anchor, std::size_t chapter) {
    if (q_.records[std::size_t(anchor)].condition_match != 1) return;
    for (int32_t j = 0; j < int32_t(q_.records.size()); ++j) {
        const QuestSelectStyType& r = q_.records[std::size_t(j)];
        if (!in_category(r) || r.levels[1].level_kind != 2 || r.levels[1].code.empty() ||
            r.levels[0].code != lists[LIST_CHAPTER][chapter].code)
            continue;
        std::size_t section = 0;
        if (meet(LIST_SECTION, j, 1, j, section)) fill_items(chapter, section, anchor, j);
    }
}

// Goes on only while the chapter's and the section's opening records both match, since a new but
// unmatched section also leads here.
void curriculum_lists::fill_items(std::size_t chapter, std::size_t section, int32_t anchor, int32_t section_record) {
    if (q_.records[std::size_t(anchor)].condition_match != 1 ||
        q_.records[std::size_t(section_record)].condition_match != 1)
        return;
    for (int32_t k = 0; k < int32_t(q_.records.size()); ++k) {
        const QuestSelectStyType& r = q_.records[std::size_t(k)];
        if (!in_category(r) || r.levels[2].level_kind != 3 || r.levels[2].code.empty() ||
            r.levels[0].code != lists[LIST_CHAPTER][chapter].code ||
            r.levels[1].code != lists[LIST_SECTION][section].code)
            continue;
        std::size_t item = 0;
        if (meet(LIST_ITEM, k, 2, k, item)) fill_contents(chapter, section, item, anchor, section_record, k);
    }
}

void curriculum_lists::fill_contents(std::size_t chapter, std::size_t section, std::size_t item, int32_t a,
                                     int32_t b, int32_t c) {
    for (int32_t x : {a, b, c})
        if (q_.records[std::size_t(x)].condition_match != 1) return;
    for (int32_t m = 0; m < int32_t(q_.records.size()); ++m) {
        const QuestSelectStyType& r = q_.records[std::size_t(m)];
        if (!in_category(r) || r.levels[0].code != lists[LIST_CHAPTER][chapter].code ||
            r.levels[1].code != lists[LIST_SECTION][section].code || r.levels[2].code != lists[LIST_ITEM][item].code)
            continue;
        for (int slot = 0; slot < 3; ++slot) {
            const QuestClassLevel& l = r.levels[std::size_t(3 + slot)];
            if (!is_content(l)) continue;
            // Entered from the category tree, only its ticked contents.
            const bool allowed = ticked_contents_.empty() || std::find(ticked_contents_.begin(), ticked_contents_.end(),
                                                                       l.code) != ticked_contents_.end();
            std::size_t content = 0;
            // The result isn't needed, as no list lies below contents. A content that isn't
            // allowed is still listed, but unselected.
            meet(LIST_CONTENT, m, 3 + slot, m * 10 + slot, content, allowed);
        }
    }
}

void curriculum_lists::fill_item_contents(int32_t anchor, std::size_t item) {
    if (q_.records[std::size_t(anchor)].condition_match != 1) return;
    for (int32_t m = 0; m < int32_t(q_.records.size()); ++m) {
        const QuestSelectStyType& r = q_.records[std::size_t(m)];
        // The item code alone decides; chapter, section and the ticked contents aren't consulted.
        if (r.levels[2].code != lists[LIST_ITEM][item].code) continue;
        for (int slot = 0; slot < 3; ++slot) {
            if (!is_content(r.levels[std::size_t(3 + slot)])) continue;
            std::size_t content = 0;
            meet(LIST_CONTENT, m, 3 + slot, m * 10 + slot, content);
        }
    }
}

void curriculum_lists::SearchList(const std::vector<std::string>& ticked_contents) {
    if (q_.records.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    // Kept as a member because fill_contents reads it several calls further down.
    ticked_contents_ = ticked_contents;
    if (q_.CurrentBookCategory == 4) {
        lists[LIST_ITEM].clear();
        lists[LIST_CONTENT].clear();
        // Has to precede the pass, since meet selects entries by condition_match.
        for (QuestSelectStyType& r : q_.records)
            if (r.levels[0].level_kind == 10 || r.levels[1].level_kind == 2) r.condition_match = 0;
        for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
            const QuestSelectStyType& r = q_.records[std::size_t(i)];
            if (r.levels[2].level_kind != 3 || r.levels[2].code.empty()) continue;
            std::size_t item = 0;
            if (meet(LIST_ITEM, i, 2, i, item)) fill_item_contents(i, item);
        }
        SortLists();
        search_trace("SearchList in ", start);
        // Returns without ApplyLevelRange, so marks, result kind and stored bounds stay as they
        // were.
        return;
    }
    // Clearing also discards the taken marks of an earlier pass; taken entries left over would be
    // passed over by meet.
    for (auto& l : lists) l.clear();
    for (int32_t i = 0; i < int32_t(q_.records.size()); ++i) {
        const QuestSelectStyType& r = q_.records[std::size_t(i)];
        if (!in_category(r) || r.levels[0].level_kind != 1 || r.levels[0].code.empty()) continue;
        std::size_t chapter = 0;
        // One pass drives the whole descent: a chapter selected now fills its sections, each of
        // these its items, and those their contents.
        if (meet(LIST_CHAPTER, i, 0, i, chapter)) fill_sections(i, chapter);
    }
    SortLists();
    ApplyLevelRange();
    search_trace("SearchList in ", start);
}
