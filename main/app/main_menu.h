// The main window's menu (resource 128), its accelerator table (resource 128)
// and the buttons of its tool bars, as plain data from which the window
// builds its Qt menus, shortcuts and bars. A menu text keeps the resource's
// form: "&" marks the access key and "\t" separates the accelerator text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct menu_item {
    int id = 0;           // 0 for a separator or a submenu
    std::string text;     // empty for a separator
    std::vector<menu_item> items;  // a submenu's items
    bool separator() const { return id == 0 && text.empty(); }
    bool submenu() const { return id == 0 && !text.empty(); }
};

// The menu tables' three kinds of entry.
namespace menu_entries {
inline menu_item item(int id, const char* text) {
    return {id, text, {}};
}
inline menu_item separator() {
    return {};
}
inline menu_item sub(const char* text, std::vector<menu_item> items) {
    return {0, text, std::move(items)};
}
}  // namespace menu_entries

// The top-level submenus of menu 128 in order: ファイル, 編集, 挿入, 書式, 表,
// 数式, 解答欄, 表示, ブロック操作, ヘルプ. The recent-files submenu is not
// among them: the window inserts it at position 2 of the File menu.
const std::vector<menu_item>& main_menu();

// Positions of the top-level menus that the paint of the worksheet view
// greys by work mode.
enum : int { MENU_FILE = 0, MENU_EDIT = 1, MENU_INSERT = 2, MENU_FORMAT = 3, MENU_TABLE = 4, MENU_FORMULA = 5,
             MENU_ANSWER = 6, MENU_VIEW = 7, MENU_BLOCK = 8, MENU_HELP = 9 };

// The File menu's position of the recent-files entry, and its texts.
constexpr int kRecentFilesPosition = 2;
constexpr const char* kRecentFilesMenuText = "最近使用したファイル";
constexpr const char* kRecentFilesEmptyText = "最近使用したファイル(&L)";

// Virtual-key codes of the accelerator table (the original key codes; the
// window maps them to its keys in one place).
enum : int { VK_BACK = 0x08, VK_DELETE = 0x2E, VK_INSERT = 0x2D, VK_UP = 0x26, VK_DOWN = 0x28, VK_F6 = 0x75 };
// Modifiers of an accelerator.
enum : int { ACCEL_SHIFT = 0x04, ACCEL_CONTROL = 0x08, ACCEL_ALT = 0x10 };

struct accelerator {
    int modifiers;  // ACCEL_ bits
    int key;        // a virtual-key code; letters are their capital ASCII codes
    int command;
};

// Accelerator table 128.
const std::vector<accelerator>& main_accelerators();

// A tool bar: its resource id and its buttons in order (0 a separator), each
// with the text its tool tip shows.
struct bar_button {
    int id = 0;
    std::string text;
};
struct tool_bar {
    int resource = 0;
    std::string title;
    std::vector<bar_button> buttons;
};

// The workflow bar (515), the management bar (523), the standard bar (703),
// the edit bar (705), the tables bar (649) and the answer-field bar (631).
const tool_bar& workflow_bar();
const tool_bar& management_bar();
const std::vector<tool_bar>& editing_bars();

// The tool-tip text of a bar button (string resource of the frame's tip
// table); empty when the command has none.
std::string tool_tip_text(int command);
