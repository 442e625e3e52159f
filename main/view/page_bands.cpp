#include "main/view/page_bands.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

constexpr uint64_t kBandSeed = 0x9E3779B97F4A7C15ull;

// The primes and the round of the xxHash64 scheme: a page's places pass
// folds some forty words of every segment into its band, in four lanes
// that run side by side.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t lane_round(uint64_t acc, uint64_t v) {
    return std::rotl(acc + v * kPrime2, 31) * kPrime1;
}

}  // namespace

uint64_t band_mix(uint64_t h, uint64_t v) {
    // The 64-bit finaliser of MurmurHash3 over the running value.
    h ^= v + kBandSeed + (h << 6) + (h >> 2);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

gdi_rect union_rect(const gdi_rect& a, const gdi_rect& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool page_band_recorder::starts_band(int32_t kind) {
    const int32_t base = fseg_base_kind(kind);
    return base == FSEG_FRAME || base == FSEG_LINE || kind == FSEG_COLUMN_RULE;
}

void page_band_recorder::begin(uint64_t context) {
    bands.push_back({band_mix(kBandSeed, context), {}});
}

void page_band_recorder::add(const fseg& s, int i, const gdi_rect& ink) {
    if (bands.empty()) begin(0);
    page_band& b = bands.back();
    // The links between the segments as distances, so that a band moved by
    // segments inserted before it keeps its hash. The reading-order link
    // counts only as there or not (the drawing reads no more of it): the
    // last segment of a frame part leads to what follows it, however many
    // segments or spare slots lie between them, and what follows is folded
    // into the bands after it.
    fseg c = s;
    shift_links(c, 1, INT_MAX, -i, false);
    c.next = s.next > 0 ? 1 : 0;
    constexpr int kWords = 12 + kFsegSpecFields;
    uint32_t w[kWords + 1] = {uint32_t(c.kind),    uint32_t(c.x),       uint32_t(c.y),       uint32_t(c.width),
                              uint32_t(c.height),  uint32_t(c.anchor),  uint32_t(c.next),    uint32_t(c.nest_depth),
                              uint32_t(c.drawn_x), uint32_t(c.drawn_y), uint32_t(c.drawn_w), uint32_t(c.drawn_h)};
    for (int k = 0; k < kFsegSpecFields; ++k) w[12 + k] = uint32_t(c.spec[k]);
    const uint64_t h = b.hash;
    uint64_t lane[4] = {h + kPrime1 + kPrime2, h + kPrime2, h, h - kPrime1};
    for (int k = 0; k < kWords; k += 2) lane[(k / 2) % 4] = lane_round(lane[(k / 2) % 4], uint64_t(w[k]) | uint64_t(w[k + 1]) << 32);
    b.hash = band_mix(std::rotl(lane[0], 1) + std::rotl(lane[1], 7) + std::rotl(lane[2], 12) + std::rotl(lane[3], 18),
                      kWords);
    b.ink = union_rect(b.ink, ink);
}

void page_band_recorder::add_ink(const gdi_rect& ink) {
    if (bands.empty()) begin(0);
    bands.back().ink = union_rect(bands.back().ink, ink);
}

gdi_rect changed_band_area(const std::vector<page_band>& before, const std::vector<page_band>& after) {
    // A band matches one of the same hash and ink on the other side; equal
    // bands pair off one for one.
    auto key = [](const page_band& b) {
        return band_mix(band_mix(b.hash, uint64_t(uint32_t(b.ink.left)) << 32 | uint32_t(b.ink.top)),
                        uint64_t(uint32_t(b.ink.right)) << 32 | uint32_t(b.ink.bottom));
    };
    std::vector<std::pair<uint64_t, const page_band*>> a, b;
    a.reserve(before.size());
    b.reserve(after.size());
    for (const page_band& x : before) a.emplace_back(key(x), &x);
    for (const page_band& x : after) b.emplace_back(key(x), &x);
    auto by_key = [](const auto& l, const auto& r) { return l.first < r.first; };
    std::sort(a.begin(), a.end(), by_key);
    std::sort(b.begin(), b.end(), by_key);
    gdi_rect area{};
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
            area = union_rect(area, a[i++].second->ink);
        } else if (i == a.size() || b[j].first < a[i].first) {
            area = union_rect(area, b[j++].second->ink);
        } else {
            ++i;
            ++j;
        }
    }
    return area;
}
