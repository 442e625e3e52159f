// The shortcut table: the built-in bindings by school type, the pressed
// key normalised, the user's file read over the defaults and cleaned up,
// written back whole (other sections kept, the names in code page 932,
// through a temporary file), and the figure editor's table.
#include "editors/formula/input/shortcut_manager.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace {

constexpr int VK_B = 0x42, VK_C = 0x43, VK_G = 0x47, VK_R = 0x52, VK_W = 0x57, VK_SLASH = 0xBF;

struct Shortcuts : ::testing::Test {
    scratch_folder dir{"zs_shortcuts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::filesystem::path ini = dir.root / "ShortcutKeys.ini";
    // A manager over the ini (written first when a text is given).
    std::unique_ptr<CZsShortcutManager> manager(const std::string& text = {}) {
        if (!text.empty()) dir.write("ShortcutKeys.ini", text);
        return std::make_unique<CZsShortcutManager>(zs_shortcut_table::formula, ini);
    }
};


}  // namespace

TEST_F(Shortcuts, TheBuiltInBindingsBySchoolType) {
    auto m = manager();
    ASSERT_EQ(m->Items().size(), 250u);
    struct row {
        int key, shift, alt, ctrl, school, command;
    };
    for (row r : {row{VK_G, 0, 0, 1, 3, 2700}, {VK_G, 0, 0, 1, 4, 2700}, {VK_G, 0, 0, 1, 2, -1},
                  {VK_SLASH, 0, 0, 1, 2, 2704}, {VK_SLASH, 0, 0, 1, 3, 2704}, {VK_SLASH, 0, 0, 1, 4, 2704},
                  {0x67, 0, 1, 0, 3, 2507},  // keypad 7 with Alt is the 7 key's
                  {0x6F, 0, 0, 1, 3, 2704},  // keypad divide
                  {VK_G, 0, 0, 0, 3, -1}, {VK_G, 1, 0, 1, 3, -1}}) {
        EXPECT_EQ(m->FindCommand(r.key, r.shift, r.alt, r.ctrl, r.school), r.command) << r.key << " " << r.school;
    }
    EXPECT_TRUE(m->IsReserved(VK_C, 0, 0, 1));
    EXPECT_FALSE(m->IsReserved(VK_C, 0, 1, 1));
    for (auto [in, out] : {std::pair{0x60, 0x30}, {0x69, 0x39}, {0x6D, 0xBD}, {0x6E, 0xBE}, {0x6F, 0xBF},
                           {0xE2, 0xDC}, {0x6A, 0x6A}, {0x6B, 0x6B}, {0x41, 0x41}})
        EXPECT_EQ(NormalizeKey(in), out) << in;
    // The command that inserts "mol" is named so.
    ASSERT_NE(m->FindById(3376), nullptr);
    EXPECT_EQ(m->FindById(3376)->GetName(), "mol");
    EXPECT_EQ(m->FindById(9999), nullptr);
}

TEST_F(Shortcuts, TheUsersFileIsReadOverTheDefaultsAndCleanedUp) {
    struct row {
        const char* name;
        std::string ini;
        int command;
        int key, shift, alt, ctrl;
    };
    const row rows[] = {
        {"no modifier: no shortcut", "[2705]\r\nKey=0x52\r\nCtrl=0\r\nAlt=0\r\nShift=0\r\n", 2705, 0, 0, 0, 0},
        {"a reserved combination", "[2705]\r\nKey=0x43\r\nCtrl=1\r\n", 2705, 0, 0, 0, 0},
        {"the first holder keeps it", "[2200]\r\nKey=0x42\r\nCtrl=1\r\nAlt=0\r\nShift=0\r\n", 2200, 0, 0, 0, 0},
        {"the holder moved away", "[2200]\r\nKey=0x42\r\nCtrl=1\r\nAlt=0\r\nShift=0\r\n[2510]\r\nKey=0x42\r\nAlt=1\r\n",
         2200, VK_B, 0, 0, 1},
        {"hexadecimal without 0x", "[2705]\r\nKey=57\r\nCtrl=1\r\n", 2705, VK_W, 0, 0, 1},
        {"any non-zero flag is 1", "[2400]\r\nKey=0x41\r\nCtrl=7\r\n", 2400, 0x41, 0, 0, 1},
        {"an unparsable key is 0", "[2705]\r\nKey=zz\r\n", 2705, 0, 0, 0, 1},
        {"a section of no command", "[12345]\r\nKey=0x52\r\nCtrl=1\r\n", 2705, VK_R, 0, 0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto m = manager(r.ini);
        const CZsShortcutItem* item = m->FindById(r.command);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->key, r.key);
        EXPECT_EQ(item->shift, r.shift);
        EXPECT_EQ(item->alt, r.alt);
        EXPECT_EQ(item->ctrl, r.ctrl);
        if (std::string(r.name) == "the first holder keeps it") {
            EXPECT_EQ(m->FindById(2510)->key, VK_B);
        }
    }
}

TEST_F(Shortcuts, SavingWritesEveryBindingAndKeepsTheRestOfTheFile) {
    dir.write("ShortcutKeys.ini", "; the user's note\r\n[99999]\r\nKey=0x41\r\n[2705]\r\nKey=0x44\r\nCtrl=1\r\n");
    {
        auto m = manager();
        EXPECT_EQ(m->FindById(2705)->key, 0x44);
        // A reset of all keys lives in memory until the manager goes.
        m->BuildDefaults();
        EXPECT_NE(file_bytes(ini).find("Key=0x44"), std::string::npos);
    }
    const std::string bytes = file_bytes(ini);
    EXPECT_NE(bytes.find("; the user's note\r\n[99999]\r\nKey=0x41\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[2705]\r\nKey=0x52\r\nCtrl=1\r\nName="), std::string::npos) << bytes.substr(0, 200);
    EXPECT_NE(bytes.find("[2700]\r\nName="), std::string::npos);
    // The names are in code page 932: iconv reads them back.
    const std::string text = run_tool("/usr/bin/iconv", {"-f", "CP932", "-t", "UTF-8", ini.string()}, dir.root).out;
    EXPECT_NE(text.find("[2700]\r\nName=シグマ\r\nKey=0x47\r\nCtrl=1\r\nAlt=0\r\nShift=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("[3376]\r\nName=mol\r\n"), std::string::npos);
    std::filesystem::remove(dir.root / "tool.out");
    std::filesystem::remove(dir.root / "tool.err");
    // No temporary file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // Read back: the defaults.
    auto again = manager();
    EXPECT_EQ(again->FindById(2705)->key, VK_R);
}

TEST_F(Shortcuts, TheFigureEditorsTableAndQuery) {
    CZsShortcutManager m(zs_shortcut_table::figure, dir.root / "figure.ini");
    ASSERT_EQ(m.Items().size(), 130u);
    EXPECT_EQ(m.Items().front()->commandId, 2700);
    EXPECT_EQ(m.Items().back()->commandId, 1524);
    EXPECT_EQ(m.FindById(2514), nullptr);
    EXPECT_EQ(m.FindFigureCommand(VK_W, 0, 0, 1, 3), 4700);
    EXPECT_EQ(m.FindFigureCommand(0x53, 1, 0, 1, 3), 4801);  // Ctrl+Shift+S
    EXPECT_EQ(m.FindFigureCommand(0x4D, 0, 0, 1, 3), 4202);  // Ctrl+M
    EXPECT_EQ(m.FindFigureCommand(0x37, 0, 1, 1, 2), 5380);  // 3380 is for every school type here
    EXPECT_EQ(m.FindFigureCommand(VK_G, 0, 0, 1, 3), -1);
    scoped_env data("XDG_DATA_HOME", (dir.root / "share").string()), vndb("VNdb", dir.root.string());
    EXPECT_EQ(zs_figure_shortcut_ini_path(), dir.root / "share" / "ケルダ" / "Korrin" / "ShortcutKeys.ini");
}
