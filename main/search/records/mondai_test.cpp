/*
 * Checks the problem array and its entries: appending and growing, choosing a level row by kind,
 * freeing texts, and resetting the orders of entries that are not placed. Each test builds its own
 * array with init_mondai_array before it asks GetNewMondai for entries, so no state passes from
 * one test to the next. Expected numbers are written out, which pins the growth point and the code
 * arithmetic.
 */
#include "main/search/records/mondai.h"

#include <gtest/gtest.h>

namespace {

TEST(GetNewMondai, AppendsAndGrowsAtTheCapacity) {
    mondai_array a;
    init_mondai_array(a, 3);
    std::string msg;
    int32_t index = -1;
    for (int i = 0; i < 2; ++i) {
        Mondai* m = GetNewMondai(a, index, msg);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(index, i);
        EXPECT_EQ(m->print_header_index, -1);
        EXPECT_EQ(m->frames_loaded, 0);
        m->id = "1000000" + std::to_string(i);
    }
    // Two entries in a capacity of 3 leave one slot free, so nothing has grown yet; the next call
    // takes the last slot.
    EXPECT_EQ(a.capacity, 3);
    // The entry that fills the capacity grows the array at once, and the
    // entry returned is the one in the new block.
    Mondai* third = GetNewMondai(a, index, msg);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(a.capacity, 3 + kMondaiGrowth);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(third, &a.entries[2]);
    EXPECT_GE(a.entries.capacity(), std::size_t(a.capacity));
    EXPECT_EQ(find_mondai(a, "10000001"), 1);
    EXPECT_EQ(find_mondai(a, "99999999"), -1);
    EXPECT_TRUE(msg.empty());
}

TEST(MondaiLevels, DefaultAndLinkedLevels) {
    mondai_array a;
    init_mondai_array(a);
    std::string msg;
    int32_t index;
    Mondai* m = GetNewMondai(a, index, msg);
    // Each name records its slot, so the checks below show which slot a lookup chose.
    for (int slot = 0; slot < 6; ++slot)
        m->search.levels[slot].name = "slot" + std::to_string(slot);
    // The problem's rows carry kinds 1, 2 and 4 in slots 3, 4 and 0; none of kind 3.
    m->search.levels[3].level_kind = 1;
    m->search.levels[4].level_kind = 2;
    m->search.levels[0].level_kind = 4;
    m->search.levels[5].level_kind = 4;
    EXPECT_EQ(*mondai_level_name(*m, 1), "slot0");  // default: level slot k - 1
    LinkMondaiLevels(*m);
    EXPECT_EQ(*mondai_level_name(*m, 1), "slot3");
    EXPECT_EQ(*mondai_level_name(*m, 2), "slot4");
    // No row has kind 3, so linking leaves the default, slot 3 - 1 = 2.
    EXPECT_EQ(*mondai_level_name(*m, 3), "slot2");  // kept
    EXPECT_EQ(mondai_level(*m, 4)->name, "slot0");  // the first of its kind
    EXPECT_EQ(mondai_level(*m, 5), nullptr);
    EXPECT_EQ(mondai_level_name(*m, 7), nullptr);
}

TEST(MondaiBuffers, FreeTextsAndResetOrders) {
    mondai_array a;
    init_mondai_array(a);
    std::string msg;
    int32_t index;
    Mondai* own = GetNewMondai(a, index, msg);
    own->id = "12345678";
    own->q_body_text = "<p>q</p>";
    own->c_footer_text = "";
    own->subs.resize(2);
    own->sub_count = 1;
    own->subs[0].sub_p_body_text = "<p>p</p>";
    own->subs[0].value = 4;
    own->subs[1].sub_q_body_text = "kept";  // beyond the sub count
    own->tree_order = 3;
    own->print_position = 2;
    FreeMondaiBuffers(*own);
    EXPECT_FALSE(own->q_body_text);
    EXPECT_FALSE(own->c_footer_text);
    FreeSubProblemBuffers(*own);
    EXPECT_FALSE(own->subs[0].sub_p_body_text);
    EXPECT_EQ(own->subs[0].value, 0);
    EXPECT_TRUE(own->subs[1].sub_q_body_text);

    Mondai* block = GetNewMondai(a, index, msg);
    block->id = "91000002";
    block->tree_order = 5;
    Mondai* placed = GetNewMondai(a, index, msg);
    placed->id = "22222222";
    placed->doc_flag = 1;
    placed->tree_order = 6;
    // Of the three entries only the first is reset; the second, with id 91000002, and the third,
    // with doc_flag set, keep their tree orders 5 and 6.
    ResetUnplacedMondai(a);
    EXPECT_EQ(a.entries[0].tree_order, -1);
    EXPECT_EQ(a.entries[0].print_position, -1);
    EXPECT_EQ(a.entries[0].sub_states[99], -2);
    EXPECT_EQ(a.entries[1].tree_order, 5);
    EXPECT_EQ(a.entries[2].tree_order, 6);
    // 5003 splits as 5003 / 1000 = 5 and 5003 % 1000 = 3.
    EXPECT_EQ(problem_code_entry(5003), 5);
    EXPECT_EQ(problem_code_sub(5003), 3);
}

}  // namespace
