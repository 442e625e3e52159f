// What a stage of the keystroke's road knows of how its text differs from
// the text it made before: the same bytes in its first `head` and its last
// `tail` bytes. The stage that made the text says so, so that the stages
// after it take the change as told instead of comparing megabytes of text
// again; a stage trusts it only when `base` names the text it holds (each
// text a stage makes gets a serial of its own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct text_change {
    uint64_t base = 0;    // the serial of the text this one was made after; 0: none
    uint64_t serial = 0;  // this text's serial; 0: none
    std::size_t base_size = 0;
    std::size_t head = 0, tail = 0;
    // Whether the change says anything of a text held under `serial`.
    bool follows(uint64_t held, std::size_t held_size) const {
        return base != 0 && serial != 0 && base == held && base_size == held_size;
    }
};

// What a text is made of, as its maker knows it: runs of bytes at its front
// and at its back, each named by a number that stands for those very bytes
// wherever it appears (a run's number is never given to other bytes), in
// the order of the text. The bytes between are not named.
struct text_runs {
    std::vector<std::pair<uint64_t, std::size_t>> front, back;
};

// The bytes two texts made of runs begin (end) with alike by their runs:
// the runs both name alike from their start (their end).
inline std::size_t runs_alike_front(const std::vector<std::pair<uint64_t, std::size_t>>& a,
                                    const std::vector<std::pair<uint64_t, std::size_t>>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        n += a[i].second;
    return n;
}

inline std::size_t runs_alike_back(const std::vector<std::pair<uint64_t, std::size_t>>& a,
                                   const std::vector<std::pair<uint64_t, std::size_t>>& b) {
    std::size_t n = 0;
    for (std::size_t i = 1; i <= a.size() && i <= b.size() && a[a.size() - i] == b[b.size() - i]; ++i)
        n += a[a.size() - i].second;
    return n;
}

// Whether runs can describe a text of the size: their bytes fit in it.
inline bool runs_fit(const text_runs& runs, std::size_t size) {
    std::size_t n = 0;
    for (const auto* side : {&runs.front, &runs.back})
        for (const auto& run : *side)
            n += run.second;
    return n <= size;
}
