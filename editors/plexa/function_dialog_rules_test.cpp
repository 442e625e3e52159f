// The function-graph dialog's rules: the tabs a group gets (every tab for a
// kind without one), the buttons by kind, the remembered tab, the range
// lists and the vector's complete coordinates.
#include "editors/plexa/function_dialog_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const function_button_state& state(const std::vector<function_button_state>& s, int id) {
    return *std::find_if(s.begin(), s.end(), [&](const function_button_state& b) { return b.id == id; });
}

TEST(FunctionDialogRules, TabsOfAGroup) {
    EXPECT_EQ(function_dialog_tabs(0, 0).size(), 8u);
    EXPECT_EQ(function_dialog_tabs(5, 0), std::vector<int>{3});
    EXPECT_EQ(function_tabs()[3].text, std::string("極方程式"));
    EXPECT_EQ(function_dialog_tabs(5, 1).size(), 8u);
    // A group of kind 4 has no tab of its own: it is offered all of them
    // rather than a dialog without a page.
    EXPECT_EQ(function_dialog_tabs(4, 0).size(), 8u);
    EXPECT_EQ(function_tab_kind(7), 9);
    EXPECT_EQ(function_tab_kind(8), 0);
}

TEST(FunctionDialogRules, ButtonsFollowTheKind) {
    auto line = function_button_states(8, false);
    for (int id : {3501, 3502, 3606, 4800, 4805, 3517, 3518, 3519, 4703, 3608, 4706, 3524})
        EXPECT_FALSE(state(line, id).enabled) << id;
    EXPECT_TRUE(state(line, 3500).enabled);
    EXPECT_TRUE(state(line, 3523).shown);
    EXPECT_FALSE(state(line, 4501).shown);
    auto point = function_button_states(9, false);
    EXPECT_FALSE(state(point, 3523).shown);
    EXPECT_TRUE(state(point, 5380).shown);
    auto curve = function_button_states(3, false);
    EXPECT_EQ(state(curve, 3500).icon, 472);
    EXPECT_FALSE(state(curve, 3523).shown);
    EXPECT_FALSE(state(curve, 4501).shown);
    auto inverse = function_button_states(2, true);
    EXPECT_FALSE(state(inverse, 3500).enabled);
    EXPECT_EQ(function_inverse_caption(true), "x = h");
    EXPECT_EQ(function_buttons().size(), 27u);
}

TEST(FunctionDialogRules, TheTabIsRememberedPerTabCount) {
    function_last_tab() = {};
    EXPECT_EQ(function_start_tab(8), 0);
    function_last_tab().index = 5;
    EXPECT_EQ(function_start_tab(8), 5);
    // One tab: always the first, and its count is remembered.
    EXPECT_EQ(function_start_tab(1), 0);
    EXPECT_EQ(function_last_tab().count, 1);
    EXPECT_EQ(function_start_tab(8), 0);
    function_last_tab() = {};
}

TEST(FunctionDialogRules, RangeListsAndVectorTexts) {
    EXPECT_EQ(function_range_entries(2, true)[1], "□≦y≦□");
    EXPECT_EQ(function_range_entries(3, false).size(), 1u);
    for (int kind : {1, 2, 8})
        EXPECT_FALSE(function_range_enabled(kind, 0)) << kind;
    for (int kind : {3, 5, 6, 7, 9})
        EXPECT_TRUE(function_range_enabled(kind, 0)) << kind;
    EXPECT_EQ(function_range_type(3, 0), 2);
    EXPECT_EQ(function_range_type(1, 0), 1);
    EXPECT_EQ(function_range_type(1, 3), 4);
    for (const char* t : {"", "-", "3."})
        EXPECT_FALSE(function_vector_text_complete(t)) << t;
    EXPECT_TRUE(function_vector_text_complete("-3.5"));
}

}  // namespace
