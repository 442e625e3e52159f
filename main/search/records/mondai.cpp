/*
 * Keeps the worksheet's problem array: it adds entries, finds them by id, links their
 * classification levels and clears their texts and orders. Entries are addressed by index because
 * growth can move them in memory. A new entry starts with default level links, which
 * LinkMondaiLevels later redirects according to its search record, and the two level getters read
 * through those links.
 */
#include "main/search/records/mondai.h"

#include <new>

namespace {

bool written_in_worksheet(std::string_view id) {
    return id.substr(0, 2) == "90" || id.substr(0, 2) == "91";
}

}  // namespace

void init_mondai_array(mondai_array& array, int32_t capacity) {
    // The start initialises the frame's array a second time: the room
    // already reserved is kept rather than a second one of some megabytes
    // taken while the first is given back.
    array.entries.clear();
    array.count = 0;
    array.entries.reserve(static_cast<std::size_t>(capacity));
    array.capacity = capacity;
}

// A pointer returned earlier may dangle after a later call, so callers should keep the index.
Mondai* GetNewMondai(mondai_array& array, int32_t& index, std::string& msg) {
    const int32_t old_count = array.count;
    try {
        array.entries.emplace_back();
        Mondai& m = array.entries.back();
        // Default links pair kind k + 1 with slot k, so they are valid before a search record is
        // linked.
        for (int k = 0; k < 6; ++k)
            m.level_name_slot[k] = k;
        for (int k = 0; k < 4; ++k)
            m.level_slot[k] = k;
        m.frames_loaded = 0;
        m.print_header_index = -1;
        index = array.count++;
        // Room is added as soon as the array is full, not at the next append: with capacity 8000,
        // the 8000th entry raises it to 9000. The pointer is taken afterwards, since reserve may
        // move the entries.
        if (array.count >= array.capacity) {
            array.entries.reserve(static_cast<std::size_t>(array.capacity) + kMondaiGrowth);
            array.capacity += kMondaiGrowth;
        }
        return &array.entries[static_cast<std::size_t>(index)];
    } catch (const std::bad_alloc&) {
        // Either allocation can fail, so the entry is removed only if it was really appended.
        if (array.entries.size() > static_cast<std::size_t>(old_count)) array.entries.pop_back();
        array.count = old_count;
        msg = "GetNewMondai Error: reallocate mondai";
        return nullptr;
    }
}

const std::string* mondai_level_name(const Mondai& entry, int kind) {
    if (kind < 1 || kind > 6) return nullptr;
    int32_t slot = entry.level_name_slot[kind - 1];
    if (slot < 0 || slot >= 6) return nullptr;
    return &entry.search.levels[slot].name;
}

const QuestClassLevel* mondai_level(const Mondai& entry, int kind) {
    if (kind < 1 || kind > 4) return nullptr;
    int32_t slot = entry.level_slot[kind - 1];
    if (slot < 0 || slot >= 6) return nullptr;
    return &entry.search.levels[slot];
}

// Resetting makes a text absent, which differs from an empty one. The text block's text is kept.
void FreeMondaiBuffers(Mondai& entry) {
    for (frame_text* t : {&entry.q_header_text, &entry.q_body_text, &entry.q_footer_text,
                          &entry.p_header_text, &entry.p_body_text, &entry.p_footer_text,
                          &entry.c_header_text, &entry.c_body_text, &entry.c_footer_text})
        t->reset();
}

void FreeSubProblemBuffers(Mondai& entry) {
    // The smaller of the two counts bounds the loop, so a sub_count ahead of the vector cannot
    // index past its end.
    int32_t n = std::min<int32_t>(entry.sub_count, static_cast<int32_t>(entry.subs.size()));
    for (int32_t i = 0; i < n; ++i) {
        mondai_sub& s = entry.subs[static_cast<std::size_t>(i)];
        for (frame_text* t : {&s.sub_q_header_text, &s.sub_q_body_text, &s.sub_q_footer_text,
                              &s.sub_p_header_text, &s.sub_p_body_text, &s.sub_p_footer_text,
                              &s.sub_c_header_text, &s.sub_c_body_text, &s.sub_c_footer_text})
            t->reset();
        s.value = 0;
    }
}

// If slot 2 holds kind 1, both links for kind 1 become 2. A kind that no slot holds keeps its
// previous link.
void LinkMondaiLevels(Mondai& entry) {
    for (int kind = 1; kind <= 6; ++kind)
        for (int slot = 0; slot < 6; ++slot)
            if (entry.search.levels[slot].level_kind == kind) {
                entry.level_name_slot[kind - 1] = slot;
                if (kind <= 4) entry.level_slot[kind - 1] = slot;
                break;
            }
}

void ResetUnplacedMondai(mondai_array& array) {
    for (Mondai& m : array.entries) {
        if (written_in_worksheet(m.id) || m.doc_flag != 0) continue;
        // -2 means no state here, while -1 marks a missing order below.
        m.sub_states.fill(-2);
        m.tree_order = -1;
        m.print_position = -1;
    }
}

// A linear search, so with duplicate ids the lowest index is returned.
int32_t find_mondai(const mondai_array& array, std::string_view id) {
    for (int32_t i = 0; i < array.count && i < static_cast<int32_t>(array.entries.size()); ++i)
        if (array.entries[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}
