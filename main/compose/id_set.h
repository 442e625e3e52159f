// The problem id set of a worksheet document: a small counted set of keys,
// each a problem's id prefix and a number of its number range, with a
// reference count. The document's save text stores it; a composition that
// cut a frame at the line limit takes one reference away.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct mondai_array;

constexpr int kIdSetSlots = 500;

struct id_set {
    std::array<int32_t, kIdSetSlots> keys{};
    std::array<int32_t, kIdSetSlots> counts{};
    std::array<int32_t, kIdSetSlots> marks{};  // used only while sweeping
    int32_t size = 0;                          // slots 0 .. size-1 in use, in the order added
};

// The key of a problem's number: the first three characters of its id text
// read as a number, times 1,000,000, plus the number.
int32_t id_set_key(std::string_view id_text, int32_t number);

// Adds delta to the key's count, adding the key when it is new and delta is
// positive and there is room; a count that falls to 0 or below removes the
// key, the later slots keeping their order. Returns the new count, or 0.
int32_t id_set_adjust(id_set& set, int32_t key, int32_t delta);

// Marks the key of the id and number when the set holds it.
void id_set_mark(id_set& set, std::string_view id_text, int32_t number);

// Removes every key that no problem of the worksheet covers any more.
void id_set_sweep(const mondai_array& problems, id_set& set);
