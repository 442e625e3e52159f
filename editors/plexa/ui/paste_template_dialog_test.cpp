// The clip-art palette offscreen: the pages of the mode and school type as
// tabs, a page's items with their pictures, OK only while an item is
// chosen, names leaving the program folder refused; and the chosen clip
// art pasted through the general tool, keeping the school type.
#include "editors/plexa/ui/paste_template_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabBar>

#include "editors/figure/figure_test_support.h"
#include "editors/formula/formula_root.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/general_controller.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/core/parts_file.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace {

// Text that cannot be encoded becomes an empty string, so a bad literal would show up as a file
// without pages.
std::string sjis(const std::string& utf8) {
    return utf8_to_sjis(utf8).value_or("");
}

TEST(PasteTemplateDialog, PagesItemsAndTheChosenPartsFile) {
    widgets_test_app();
    figure_register_fonts();
    scratch_folder dir{"plexa_paste_template"};
    QImage picture(64, 64, QImage::Format_RGB888);
    picture.fill(Qt::red);
    std::filesystem::create_directories(dir.root / "clipart");
    ASSERT_TRUE(picture.save(QString::fromStdString((dir.root / "clipart/a.bmp").string()), "BMP"));
    // Page0 holds three cases: an item with a picture, one whose parts file climbs out of the
    // folder, and one whose bitmap does not exist. Page1 differs by its school type, so each of
    // the two dialogs on this file must pick one page.
    const auto ini = dir.write(
        "science.int",
        sjis("[AppMode]\r\nMode=KorrinMode\r\n"
             "[Page0]\r\nPageName=高校\r\nMode=数学\r\nSchool=高校\r\n"
             "String0=定規\r\nBitmap0=clipart\\a.bmp\r\nFileName0=clipart\\a.zqt\r\n"
             "String1=外\r\nBitmap1=clipart\\a.bmp\r\nFileName1=../../outside.zqt\r\n"
             "String2=絵なし\r\nBitmap2=clipart\\none.bmp\r\nFileName2=clipart\\b.zqt\r\n"
             "[Page1]\r\nPageName=中学\r\nMode=数学\r\nSchool=中学\r\n"
             "String0=円\r\nBitmap0=c.bmp\r\nFileName0=c.zqt\r\n"));
    ZvPasteTemplateDialog dialog(ini, 1, 3);
    ASSERT_EQ(dialog.Tabs()->count(), 1);
    EXPECT_EQ(dialog.Tabs()->tabText(0), QString::fromUtf8("高校"));
    EXPECT_EQ(dialog.Refused(), (std::vector<std::string>{"../../outside.zqt"}));
    // Two of the three items remain, so index 1 is the one without a bitmap, not the refused one.
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_FALSE(dialog.List()->item(0)->icon().isNull());
    EXPECT_TRUE(dialog.List()->item(1)->icon().isNull());
    EXPECT_FALSE(dialog.OkEnabled());
    // The selection signal arrives synchronously, so the button can be checked without running an
    // event loop.
    dialog.List()->item(0)->setSelected(true);
    EXPECT_TRUE(dialog.OkEnabled());
    // The backslash of the ini entry has become a path separator. No a.zqt was written here, as
    // the dialog answers a path without opening it.
    EXPECT_EQ(dialog.ChosenPath(), dir.root / "clipart/a.zqt");
    dialog.List()->clearSelection();
    EXPECT_FALSE(dialog.OkEnabled());
    EXPECT_TRUE(dialog.ChosenPath().empty());

    ZvPasteTemplateDialog junior(ini, 1, 2);
    ASSERT_EQ(junior.Tabs()->count(), 1);
    EXPECT_EQ(junior.Tabs()->tabText(0), QString::fromUtf8("中学"));
    // A missing file gives no tabs rather than an error, and OK stays disabled.
    ZvPasteTemplateDialog none(dir.root / "missing.int", 1, 3);
    EXPECT_EQ(none.Tabs()->count(), 0);
    EXPECT_FALSE(none.OkEnabled());
}

// The windows as the general tool sees them: the chosen clip art.
struct clip_port : zc_window_port {
    std::filesystem::path chosen;
    // An empty path answers false, like a chooser closed without a choice.
    bool choose_clip_art(std::filesystem::path& out) override {
        out = chosen;
        return !chosen.empty();
    }
};

class ClipArtPaste : public FigureViewTest {};

TEST_F(ClipArtPaste, ClipArtIsInsertedAsOneStepAndKeepsTheSchoolType) {
    scratch_folder dir{"plexa_clip_art_paste"};
    ZmGroup figures;
    figures.Add(test_polygon::Box(100, 100, 500, 500));
    figures.Add(test_polygon::Box(1000, 100, 500, 500));
    std::string msg;
    ASSERT_EQ(zc_write_parts_file(dir.root / "a.zqt", figures.Children(), msg), 0) << msg;
    // The file now holds the only copy, so the two figures counted later must have been read from
    // it.
    figures.DestroyChildren();
    dir.write("bad.zqt", "ZQT but not really");
    clip_port port;
    zc_set_window(&port);
    // Clears a manager left by an earlier test, so that Initialize works on a new one.
    ZpSingleton<ZcControllerManager>::Destroy();
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->Initialize();
    ZcGeneralController tool;
    SetCurrentSchoolType(2);
    port.chosen = dir.root / "a.zqt";
    EXPECT_EQ(tool.OnCommand(32972), 1);
    EXPECT_EQ(db().Root().GetChildCount(), 2);
    // Two figures but one snapshot: the paste is a single step.
    EXPECT_EQ(db().SnapshotCount(), 1u);
    EXPECT_EQ(GetCurrentSchoolType(), 2);
    // Created after the good paste, so it holds just the message of the bad file.
    zv_recording_answerer answers;
    port.chosen = dir.root / "bad.zqt";
    EXPECT_EQ(tool.OnCommand(32972), 0);
    EXPECT_EQ(answers.texts(), (std::vector<std::string>{kZcMsgPartsFormat}));
    EXPECT_EQ(db().Root().GetChildCount(), 2);
    tools->Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    // The port is a local, so its pointer must be withdrawn before the test returns.
    zc_set_window(nullptr);
}

}  // namespace
