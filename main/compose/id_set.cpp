/*
 * Keeps a small reference-counted set in parallel arrays whose used slots are packed at the front
 * in the order added. Adjusting finds a key by linear search and then adds, counts or drops it.
 * The sweep clears the marks, sets them again from the number ranges of the live problems and
 * packs the marked slots forward. Key, count and mark of a slot move together, and freed slots are
 * zeroed.
 */
#include "main/compose/id_set.h"

#include "main/compose/markup_helpers.h"
#include "main/search/records/mondai.h"

namespace {

int find_key(const id_set& set, int32_t key) {
    for (int i = 0; i < set.size; ++i)
        if (set.keys[i] == key) return i;
    return -1;
}

void remove_slot(id_set& set, int i) {
    // Shifts the later slots down by one instead of moving the last one in, which keeps the order
    // of adding.
    for (int j = i; j + 1 < set.size; ++j) {
        set.keys[j] = set.keys[j + 1];
        set.counts[j] = set.counts[j + 1];
        set.marks[j] = set.marks[j + 1];
    }
    --set.size;
    set.keys[set.size] = set.counts[set.size] = set.marks[set.size] = 0;
}

// Marks the keys above base whose number lies in first .. last.
void mark_range(id_set& set, int64_t base, int32_t first, int32_t last) {
    for (int i = 0; i < set.size; ++i) {
        int64_t n = static_cast<int64_t>(set.keys[i]) - base;
        if (n >= first && n <= last) set.marks[i] = 1;
    }
}

}  // namespace

int32_t id_set_key(std::string_view id_text, int32_t number) {
    return static_cast<int32_t>(make_para_number(id_text, number));
}

int32_t id_set_adjust(id_set& set, int32_t key, int32_t delta) {
    int i = find_key(set, key);
    if (i < 0) {
        if (delta <= 0 || set.size >= kIdSetSlots) return 0;
        i = set.size++;
        set.keys[i] = key;
        set.counts[i] = 0;
        set.marks[i] = 0;
    }
    // Added in 64 bits so that the sum cannot wrap: 2147483647 plus 1 stays at 2147483647.
    int64_t count = static_cast<int64_t>(set.counts[i]) + delta;
    if (count > INT32_MAX) count = INT32_MAX;
    if (count <= 0) {
        remove_slot(set, i);
        return 0;
    }
    set.counts[i] = static_cast<int32_t>(count);
    return set.counts[i];
}

void id_set_mark(id_set& set, std::string_view id_text, int32_t number) {
    int i = find_key(set, id_set_key(id_text, number));
    if (i >= 0) set.marks[i] = 1;
}

void id_set_sweep(const mondai_array& problems, id_set& set) {
    for (int i = 0; i < set.size; ++i)
        set.marks[i] = 0;
    for (const Mondai& m : problems.entries) {
        if (m.state < 0) continue;
        // Number 0 gives the bare prefix: id 12300000 has base 123000000, so the range 1 to 3
        // covers keys 123000001 to 123000003.
        int64_t base = make_para_number(m.id, 0);
        mark_range(set, base, m.number_first, m.number_last);
        for (const mondai_sub& s : m.subs)
            if (s.number_first >= 0) mark_range(set, base, s.number_first, s.number_last);
    }
    int kept = 0;
    for (int i = 0; i < set.size; ++i)
        if (set.marks[i]) {
            set.keys[kept] = set.keys[i];
            set.counts[kept] = set.counts[i];
            set.marks[kept] = set.marks[i];
            ++kept;
        }
    for (int i = kept; i < set.size; ++i)
        set.keys[i] = set.counts[i] = set.marks[i] = 0;
    set.size = kept;
}
