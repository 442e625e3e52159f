// Mutations of outside data for the readers' fuzz runs: flipped bits, cuts,
// inserted and dropped bytes, copied runs and large counts written over
// the bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace zm_fuzz {

// Works on its own copy and draws each choice from rng, so the same bytes and an equally seeded
// generator give the same mutation again.
inline std::vector<uint8_t> mutate(std::vector<uint8_t> b, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    int steps = 1 + int(rng() % 3);
    // Every case needs a valid index, so the loop ends early once the data is empty.
    for (int s = 0; s < steps && !b.empty(); ++s) {
        size_t at = pick(b.size());
        switch (rng() % 6) {
            case 0: b[at] ^= uint8_t(1u << (rng() % 8)); break;
            // Keeps the first at bytes; at 0 nothing is left and the loop ends.
            case 1: b.resize(at); break;
            case 2: b.insert(b.begin() + std::ptrdiff_t(at), uint8_t(rng())); break;
            case 3: b.erase(b.begin() + std::ptrdiff_t(at)); break;
            case 4: {
                size_t from = pick(b.size()), n = std::min<size_t>(1 + rng() % 32, b.size() - from);
                // The run is copied out first because a vector cannot insert a range of itself.
                std::vector<uint8_t> run(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
                b.insert(b.begin() + std::ptrdiff_t(at), run.begin(), run.end());
                break;
            }
            default: {
                static const uint8_t big[][4] = {{0xFF, 0xFF, 0xFF, 0x7F}, {0xFF, 0xFF, 0, 0}, {0, 0, 0, 0x80}};
                const uint8_t* v = big[rng() % 3];
                // Overwrites in place and stops at the end of the data, so the length stays the
                // same.
                for (int k = 0; k < 4 && at + size_t(k) < b.size(); ++k)
                    b[at + size_t(k)] = v[k];
            }
        }
    }
    return b;
}

}  // namespace zm_fuzz
