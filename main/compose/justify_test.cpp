#include <gtest/gtest.h>

#include "main/compose/line_compose.h"

namespace {

// A line of records whose gaps have the given stretch priorities and limits
// (record 0 the line start, the last record the line's end).
std::vector<char_rec> line_of(std::initializer_list<std::pair<int, int>> stretch) {
    std::vector<char_rec> recs(stretch.size() + 1);
    std::size_t k = 0;
    for (const auto& [prio, limit] : stretch) {
        recs[k].stretch_prio = prio;
        recs[k].stretch_limit = limit;
        recs[k].tie = 1;
        ++k;
    }
    recs.back().tie = 1;
    return recs;
}

std::vector<int32_t> spaces(const std::vector<char_rec>& recs) {
    std::vector<int32_t> out;
    for (const char_rec& r : recs)
        out.push_back(r.space);
    return out;
}

TEST(JustifyLine, Stretch) {
    const struct {
        std::initializer_list<std::pair<int, int>> gaps;
        int32_t free;
        std::vector<int32_t> spaces;
    } cases[] = {
        // Priority by priority, each gap up to its limit.
        {{{99, 0}, {20, 2000}, {20, 2000}, {20, 2000}}, 300, {0, 100, 100, 100, 0}},
        {{{99, 0}, {5, 100}, {20, 2000}, {20, 2000}}, 700, {0, 100, 300, 300, 0}},
        // Less free space than gaps: the steps give nothing, the rest goes
        // out one by one.
        {{{99, 0}, {20, 2000}, {20, 2000}, {20, 2000}}, 2, {0, 0, 1, 1, 0}},
        // Past every limit the stretchable gaps share what is left.
        {{{99, 0}, {20, 100}, {99, 0}, {20, 100}}, 500, {0, 250, 0, 250, 0}},
        // Nothing can stretch: the line stays short.
        {{{99, 0}, {99, 0}, {99, 0}}, 500, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto recs = line_of(c.gaps);
        justify_line(recs.data(), static_cast<int>(recs.size()), c.free);
        EXPECT_EQ(spaces(recs), c.spaces) << c.free;
    }
    // A gap before a record that keeps to its neighbour is never widened.
    auto recs = line_of({{99, 0}, {20, 2000}, {20, 2000}});
    recs[2].tie = 2;
    justify_line(recs.data(), static_cast<int>(recs.size()), 400);
    EXPECT_EQ(spaces(recs), (std::vector<int32_t>{0, 0, 400, 0}));
}

TEST(JustifyLine, Shrink) {
    auto recs = line_of({{99, 0}, {99, 0}, {99, 0}, {99, 0}});
    for (int k = 1; k <= 3; ++k) {
        recs[static_cast<std::size_t>(k)].space = 500;
        recs[static_cast<std::size_t>(k)].shrink_limit = k == 2 ? 200 : 100;
    }
    justify_line(recs.data(), static_cast<int>(recs.size()), -200);
    // In proportion to the limits.
    EXPECT_EQ(spaces(recs), (std::vector<int32_t>{0, 450, 400, 450, 0}));
    // Beyond the limits the spaces give way too, below zero if need be.
    auto tight = line_of({{99, 0}, {99, 0}, {99, 0}});
    justify_line(tight.data(), static_cast<int>(tight.size()), -300);
    EXPECT_EQ(spaces(tight), (std::vector<int32_t>{0, -150, -150, 0}));
}

}  // namespace
