/*
 * Checks the counted id set from adding to sweeping: counts rise and fall, order survives a
 * removal, a full set refuses new keys, and the sweep keeps just the keys that a live problem
 * covers. The helper copies out the used slots, so comparisons also check order and size.
 */
#include "main/compose/id_set.h"

#include <gtest/gtest.h>

#include "main/search/records/mondai.h"

namespace {

std::vector<int32_t> keys(const id_set& s) {
    return {s.keys.begin(), s.keys.begin() + s.size};
}

TEST(IdSet, AdjustAddsCountsAndRemoves) {
    id_set s;
    EXPECT_EQ(id_set_adjust(s, 5, -1), 0);
    EXPECT_EQ(s.size, 0);
    EXPECT_EQ(id_set_adjust(s, 5, 1), 1);
    EXPECT_EQ(id_set_adjust(s, 6, 2), 2);
    EXPECT_EQ(id_set_adjust(s, 7, 1), 1);
    EXPECT_EQ(id_set_adjust(s, 5, 1), 2);
    // Key 6 falls to 0 and leaves slot 1, so 7 moves down from slot 2.
    EXPECT_EQ(id_set_adjust(s, 6, -2), 0);
    EXPECT_EQ(keys(s), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(id_set_adjust(s, 5, -3), 0);
    EXPECT_EQ(keys(s), (std::vector<int32_t>{7}));
}

TEST(IdSet, FullSetTakesNoNewKey) {
    id_set s;
    for (int i = 0; i < kIdSetSlots; ++i)
        ASSERT_EQ(id_set_adjust(s, i, 1), 1);
    EXPECT_EQ(id_set_adjust(s, 9999, 1), 0);
    EXPECT_EQ(s.size, kIdSetSlots);
    // A full set still counts the keys it holds: 1 plus 4 gives 5.
    EXPECT_EQ(id_set_adjust(s, 10, 4), 5);
}

TEST(IdSet, KeysAndSweep) {
    EXPECT_EQ(id_set_key("12345678", 7), 123000007);
    id_set s;
    id_set_adjust(s, id_set_key("12345678", 1), 1);
    id_set_adjust(s, id_set_key("12345678", 5), 1);
    id_set_adjust(s, id_set_key("12399999", 30), 1);
    id_set_adjust(s, id_set_key("45600000", 2), 1);
    // This mark does not keep 123000005, because the sweep clears all marks before it looks at the
    // problems.
    id_set_mark(s, "12345678", 5);
    EXPECT_EQ(s.marks[1], 1);

    mondai_array problems;
    init_mondai_array(problems, 10);
    std::string msg;
    int32_t index;
    Mondai* m = GetNewMondai(problems, index, msg);
    m->id = "12300000";
    m->number_first = 1;
    m->number_last = 3;
    m->subs.resize(2);
    m->subs[0].number_first = 30;
    m->subs[0].number_last = 31;
    m->subs[1].number_first = -1;  // unused
    m->subs[1].number_last = 5;
    Mondai* unused = GetNewMondai(problems, index, msg);
    unused->id = "45600000";
    // A negative state makes the sweep skip this entry, so its range 0 to 9 does not keep key
    // 456000002.
    unused->state = -1;
    unused->number_first = 0;
    unused->number_last = 9;
    id_set_sweep(problems, s);
    EXPECT_EQ(keys(s), (std::vector<int32_t>{123000001, 123000030}));

    mondai_array none;
    id_set_sweep(none, s);
    EXPECT_EQ(s.size, 0);
}

}  // namespace
