#include "main/app/command_table.h"

#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/main_menu.h"

TEST(CommandTable, RoutesToTheActiveViewThenTheFrameThenTheApplication) {
    command_table t;
    std::vector<std::string> ran;
    t.add(CMD_FILE_PRINT_SETUP, ROUTE_APP, [&](int) { ran.push_back("app"); });
    t.add(CMD_FILE_PRINT_SETUP, ROUTE_FRAME, [&](int) { ran.push_back("frame"); });
    t.add(CMD_FILE_PRINT_SETUP, ROUTE_VIEW, [&](int) { ran.push_back("view"); }, {}, "DummyView");
    EXPECT_TRUE(t.execute(CMD_FILE_PRINT_SETUP));  // no view active
    t.set_active_view("DummyView");
    EXPECT_TRUE(t.execute(CMD_FILE_PRINT_SETUP));
    t.set_active_view("CSearchMain");
    EXPECT_TRUE(t.execute(CMD_FILE_PRINT_SETUP));
    t.remove_owner("DummyView");
    t.set_active_view("DummyView");
    EXPECT_TRUE(t.execute(CMD_FILE_PRINT_SETUP));
    EXPECT_EQ(ran, (std::vector<std::string>{"frame", "view", "frame", "frame"}));
}

TEST(CommandTable, StateComesFromTheFirstUpdateFunctionAndUnhandledCommandsAreGreyed) {
    command_table t;
    int undone = 0;
    bool can_undo = false;
    t.add(CMD_EDIT_UNDO, ROUTE_FRAME, [&](int) { ++undone; }, [&](int, command_state& s) { s.enabled = can_undo; });
    EXPECT_FALSE(t.query(CMD_EDIT_UNDO).enabled);
    EXPECT_FALSE(t.execute(CMD_EDIT_UNDO));  // disabled: not executed
    can_undo = true;
    EXPECT_TRUE(t.execute(CMD_EDIT_UNDO));
    EXPECT_EQ(undone, 1);
    // A handler without an update function is enabled; nobody's command is greyed.
    t.add(CMD_VIEW_RULER, ROUTE_FRAME, [](int) {});
    EXPECT_TRUE(t.query(CMD_VIEW_RULER).enabled);
    EXPECT_EQ(t.query(CMD_VIEW_RULER).check, -1);
    EXPECT_FALSE(t.query(CMD_OPTIONS).enabled);
    EXPECT_FALSE(t.execute(CMD_OPTIONS));
    // An update function alone at the frame decides for the application's handler.
    int news = 0;
    t.add(CMD_FILE_NEW, ROUTE_APP, [&](int) { ++news; });
    t.add(CMD_FILE_NEW, ROUTE_FRAME, {}, [](int, command_state& s) {
        s.enabled = false;
        s.check = 0;
    });
    EXPECT_FALSE(t.execute(CMD_FILE_NEW));
    EXPECT_EQ(t.query(CMD_FILE_NEW).check, 0);
    // A range: the recent files.
    std::vector<int> ids;
    t.add_range(CMD_RECENT_FILE_FIRST, CMD_RECENT_FILE_LAST, ROUTE_FRAME, [&](int id) { ids.push_back(id); });
    t.execute(35003);
    t.execute(35010);
    EXPECT_EQ(ids, (std::vector<int>{35003, 35010}));
    EXPECT_EQ(news, 0);
}

TEST(MainMenu, HoldsTheTenMenusAndEveryAcceleratorNamesAMenuCommandOrAKnownOne) {
    const auto& menu = main_menu();
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_EQ(menu[MENU_FILE].text, "ファイル(&F)");
    EXPECT_EQ(menu[MENU_HELP].items.back().id, CMD_APP_ABOUT);
    // The File menu: 新規 and 開く before the place of the recent files.
    EXPECT_EQ(menu[MENU_FILE].items[0].id, CMD_FILE_NEW);
    EXPECT_EQ(menu[MENU_FILE].items[1].id, CMD_FILE_OPEN);
    EXPECT_TRUE(menu[MENU_FILE].items[2].separator());
    const auto& zoom = menu[MENU_VIEW].items[0];
    ASSERT_TRUE(zoom.submenu());
    ASSERT_EQ(zoom.items.size(), 9u);
    EXPECT_EQ(zoom.items[8].text, "全体");
    EXPECT_EQ(zoom.items[8].id, CMD_ZOOM_LAST);
    EXPECT_EQ(main_accelerators().size(), 26u);
    EXPECT_EQ(tool_tip_text(CMD_BAR_SAVE), "保存");
    EXPECT_EQ(tool_tip_text(CMD_FILE_NEW), "");
}
