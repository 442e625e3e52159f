#include "main/app/recent_files.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> names(const VarnoSettings& s) {
    std::vector<std::string> out;
    for (const auto& e : s.history) out.push_back(e.name);
    return out;
}

VarnoSettings ten_files() {
    VarnoSettings s;
    for (int k = 10; k >= 1; --k) AddRecentFile(s, "/w/" + std::to_string(k) + ".vnus", std::to_string(k) + ".vnus");
    return s;
}

}  // namespace

TEST(RecentFiles, NewestFirstAnEleventhDropsTheOldest) {
    VarnoSettings s = ten_files();
    EXPECT_EQ(names(s)[0], "1.vnus");
    EXPECT_EQ(names(s)[9], "10.vnus");
    AddRecentFile(s, "/w/11.vnus", "11.vnus");
    EXPECT_EQ(names(s)[0], "11.vnus");
    EXPECT_EQ(names(s)[9], "9.vnus");
}

TEST(RecentFiles, AReaddedNameMovesUpWithItsNewPath) {
    VarnoSettings s = ten_files();
    AddRecentFile(s, "/other/4.vnus", "4.vnus");
    EXPECT_EQ(names(s), (std::vector<std::string>{"4.vnus", "1.vnus", "2.vnus", "3.vnus", "5.vnus", "6.vnus",
                                                   "7.vnus", "8.vnus", "9.vnus", "10.vnus"}));
    EXPECT_EQ(s.history[0].path, "/other/4.vnus");
    // A name that differs in case is another file.
    AddRecentFile(s, "/w/A.vnus", "A.vnus");
    AddRecentFile(s, "/w/a.vnus", "a.vnus");
    EXPECT_EQ(names(s)[0], "a.vnus");
    EXPECT_EQ(names(s)[1], "A.vnus");
}

TEST(RecentFiles, MenuItemsAndTips) {
    VarnoSettings s;
    EXPECT_TRUE(recent_menu_items(s).empty());  // the greyed plain item
    AddRecentFile(s, "/home/t/数学/b.vnus", recent_file_name("/home/t/数学/b.vnus"));
    const auto items = recent_menu_items(s);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].command, 35001);
    EXPECT_EQ(items[0].name, "b.vnus");
    EXPECT_EQ(recent_file_tip(s, 35001), "/home/t/数学/b.vnus");
    EXPECT_EQ(recent_file_tip(s, 35002), "");
    EXPECT_EQ(recent_file_tip(s, 35011), "");
    EXPECT_EQ(recent_file_index(35010), 10);
    EXPECT_EQ(recent_file_index(35000), 0);
    // A path too long for its field is cut at a character boundary.
    AddRecentFile(s, "/" + std::string(1100, 'p'), "n");
    EXPECT_EQ(s.history[0].path.size(), 1023u);
}
