// The editor's settings from section "Settings" of the module's profile:
// out-of-range values clamped, the rest taken as read, and the formula
// editing tool starting from them.
#include "editors/formula/input/editor_settings.h"

#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/settings_folder.h"

TEST(EditorSettings, ValuesOutsideTheirRangeAreTakenAsTheDefaults) {
    scratch_folder dir("zs_editor_settings");
    struct row {
        std::string ini;
        int school, side;
    };
    for (const row& r : {row{"SchoolType=5\r\nSideSpace=7", 3, 0}, row{"SchoolType=2\r\nSideSpace=6", 2, 6},
                         row{"SchoolType=4\r\nSideSpace=-1", 4, 0}, row{"", 3, 0}}) {
        const auto ini = dir.write("Zentrel.ini", "[Settings]\r\n" + r.ini + "\r\nConvert=0\r\nFontSize=120\r\n");
        const zs_editor_settings s = zs_read_editor_settings(ini);
        EXPECT_EQ(s.school_type, r.school) << r.ini;
        EXPECT_EQ(s.side_space, r.side) << r.ini;
        EXPECT_EQ(s.convert, 0);
        EXPECT_EQ(s.font_size, 120);
        EXPECT_EQ(s.two_byte_font_type, 2);
        EXPECT_EQ(s.blank_frame.display_type, 10);
    }
    // The last blank frame's name is read in code page 932.
    const auto ini = dir.write("Zentrel.ini", "[Settings]\r\nBlankFrameLastName=\x96\xE2\r\n");
    EXPECT_EQ(zs_read_editor_settings(ini).blank_frame.name, "問");
}

class EditorSettingsInTheTool : public EditWindow {
  protected:
    void SetUp() override {
        dir.write("share/ケルダ/Zentrel/Zentrel.ini",
                  "[Settings]\r\nSchoolType=5\r\nSideSpace=6\r\nConvert=0\r\nCapitalAlphabetItalic=1\r\n");
        EditWindow::SetUp();
    }
};

TEST_F(EditorSettingsInTheTool, TheToolStartsFromTheProfile) {
    EXPECT_EQ(GetCurrentSchoolType(), 3);
    EXPECT_EQ(GetSideSpace(), 6);
    EXPECT_EQ(tool()->Convert(), 0);
    EXPECT_EQ(tool()->CapitalItalic(), 1);
    // Without the conversion "+" stays the typed character.
    type("+");
    EXPECT_EQ(formula(), "+");
}

TEST_F(EditorSettingsInTheTool, ChangedSettingsAreNeverWrittenBackAndANewToolReadsTheProfileAgain) {
    recording_windows windows;
    zs_set_bars(&windows);
    zs_set_windows(&windows);
    struct unset {
        ~unset() {
            zs_set_bars(nullptr);
            zs_set_windows(nullptr);
        }
    } unset_windows;
    const auto folder = dir.root / "share/ケルダ/Zentrel";
    const std::string profile = file_bytes(folder / "Zentrel.ini");
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    ZvViewManager* views = ZvViewManager::GetInstance();
    // Every way the settings change: toggles, the bars, the dialog, a blank frame's format.
    type("x");
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    windows.frame_ok = true;
    windows.frame.name = "問1";
    windows.frame.top = 20;
    tools->OnCommand(32977);
    tools->OnCommand(32970);
    tools->OnCommand(32971);
    views->FireSelectionChanged(2911, 3);
    windows.settings_ok = true;
    windows.font_type = 1;
    windows.school_type = 4;
    windows.lines_margin = 50;
    tools->OnCommand(32975);
    views->FireInputText(2903, "12");
    ASSERT_EQ(tool()->Convert(), 1);
    ASSERT_EQ(tool()->CapitalItalic(), 0);
    ASSERT_EQ(tool()->FontSize(), 120);
    ASSERT_EQ(tool()->TwoByteFace(), 1);
    ASSERT_EQ(GetCurrentSchoolType(), 4);
    ASSERT_EQ(GetSideSpace(), 3);
    ASSERT_NE(formula().find("BlankFrameContainer["), std::string::npos) << formula();

    // The tools go (the control unloads): the profile is as it was, nothing beside it.
    tools->Finalize();
    EXPECT_EQ(file_bytes(folder / "Zentrel.ini"), profile);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Zentrel.ini"});

    // A new tool starts from the profile, not from the changes.
    tools->Initialize();
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(tool()->Convert(), 0);
    EXPECT_EQ(tool()->CapitalItalic(), 1);
    EXPECT_EQ(tool()->FontSize(), 105);
    EXPECT_EQ(tool()->TwoByteFace(), 2);
    EXPECT_EQ(GetSideSpace(), 6);
}
