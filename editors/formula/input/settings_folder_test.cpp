// The settings folder follows "VNdb" when it names an existing path (the
// environment before the shared settings file), else the user's
// application-data folder; reading the profile makes no folder.
#include "editors/formula/input/settings_folder.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"
#include "platform/files/shared_settings.h"

TEST(SettingsFolder, VNdbWhenItNamesAPathElseTheApplicationData) {
    scratch_folder dir("zs_settings_folder");
    const auto data = dir.root / "share", config = dir.root / "config", vndb = dir.root / "vndb",
               shared = dir.root / "shared";
    std::filesystem::create_directories(vndb);
    std::filesystem::create_directories(shared);
    scoped_env xdg_data("XDG_DATA_HOME", data.string()), xdg_config("XDG_CONFIG_HOME", config.string());
    struct row {
        std::optional<std::string> env;
        std::string shared_value;  // empty: the shared file does not set it
        std::filesystem::path base;
    };
    const row rows[] = {
        {vndb.string() + "/", "", vndb},                 // one trailing separator dropped
        {(dir.root / "missing").string(), "", data},     // naming nothing: the application data
        {"", "", data},                                   // empty
        {std::nullopt, shared.string(), shared},          // the shared settings file
        {(dir.root / "missing").string(), shared.string(), shared},
        {std::nullopt, (dir.root / "gone").string(), data},
    };
    for (const row& r : rows) {
        std::string msg;
        std::filesystem::remove_all(config);
        if (!r.shared_value.empty()) ASSERT_EQ(write_shared_setting("VNdb", r.shared_value, msg), 0) << msg;
        scoped_env env("VNdb", r.env);
        const auto expect = r.base / "ケルダ" / "Zentrel";
        EXPECT_EQ(zs_settings_folder(), expect) << r.base;
        EXPECT_TRUE(std::filesystem::is_directory(expect));
        EXPECT_EQ(zs_shortcut_ini_path(), expect / "ShortcutKeys.ini");
        EXPECT_EQ(zs_module_profile(), expect / "Zentrel.ini");
        EXPECT_EQ(zs_formula_original_folder(), expect / "FormulaOriginal");
        EXPECT_TRUE(std::filesystem::is_directory(expect / "FormulaOriginal"));
    }
}

TEST(SettingsFolder, ANewFormulasSizeComesFromTheProfile) {
    scratch_folder dir("zs_profile_size");
    scoped_env data("XDG_DATA_HOME", (dir.root / "share").string()), vndb("VNdb", std::nullopt),
        config("XDG_CONFIG_HOME", (dir.root / "config").string());
    EXPECT_EQ(zs_profile_font_size(), 105);
    EXPECT_FALSE(std::filesystem::exists(dir.root / "share"));  // a read makes nothing
    dir.write("share/ケルダ/Zentrel/Zentrel.ini", "[Settings]\r\nFontSize=120\r\n");
    EXPECT_EQ(zs_profile_font_size(), 120);
}
