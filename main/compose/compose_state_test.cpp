#include "main/compose/compose_state.h"

#include <gtest/gtest.h>

namespace {

TEST(RegisterKey, AppendsOnceAndStopsAtTheLimit) {
    compose_state state;
    EXPECT_EQ(register_key(state, black_colour_key()), 0);
    EXPECT_EQ(state.keys[0].text, "1_0_0_0_0");
    EXPECT_EQ(register_key(state, "logo.png"), 1);
    EXPECT_EQ(register_key(state, "1_0_0_0_0"), 0);
    for (int i = 2; i < kMaxStyleKeys; ++i)
        ASSERT_EQ(register_key(state, "k" + std::to_string(i)), i);
    EXPECT_EQ(register_key(state, "one too many"), -1);
    EXPECT_EQ(register_key(state, "logo.png"), 1);  // existing keys still resolve
    EXPECT_EQ(state.keys.size(), std::size_t(kMaxStyleKeys));
}

TEST(RegisterKey, RefusesKeysTooLongToStore) {
    compose_state state;
    EXPECT_EQ(register_key(state, std::string(151, 'a')), 0);
    EXPECT_EQ(register_key(state, std::string(152, 'a')), -1);
}

TEST(Colours, ParseAndFormat) {
    colour_rec c;
    ASSERT_EQ(parse_colour(c, "#ff0080"), 0);
    EXPECT_EQ(c.model, 1);
    EXPECT_EQ(c.c[0], 255);
    EXPECT_EQ(c.c[1], 0);
    EXPECT_EQ(c.c[2], 128);
    EXPECT_EQ(format_colour_key(c), "1_255_0_128_0");
    ASSERT_EQ(parse_colour(c, "10,20,30,40"), 0);
    EXPECT_EQ(c.model, 2);
    EXPECT_EQ(format_colour_key(c), "2_10_20_30_40");
    ASSERT_EQ(parse_colour(c, "204,255,255"), 0);
    EXPECT_EQ(c.model, 1);
    for (const char* bad : {"#ff00", "1,2", "#ff00zz", "1,2,3,4,5", "1, 2,3", "1,,3", "-1,2,3", ""}) {
        EXPECT_EQ(parse_colour(c, bad), -1) << bad;
        EXPECT_EQ(c.model, 0);
    }
}

}  // namespace
