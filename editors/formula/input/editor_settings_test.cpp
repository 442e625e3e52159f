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
