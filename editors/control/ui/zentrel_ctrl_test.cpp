// The real formula control offscreen, driven by dispatch identifier as its
// host drives it: the new-document rule, part files written once and only
// to parts, the forwarded keys, zoom, school type and caret placement; its
// frame's bars and routing, the format toolbar and the colour menu; and
// the library itself, loaded the way the host loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QTest>
#include <fstream>

#include "editors/control/boundary/zentrel_calls.h"
#include "editors/control/ui/zentrel_ctrl.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/settings_folder.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "platform/profile/profile.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test a fresh control inside a shown host window, with its own folder, a record of the
// messages and a record of the FocusLost events. Tests reach the control mainly through Invoke,
// and look at the document, frame and view directly to see what came of it.
class ZentrelCtrl : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application object has to exist before the first widget is made.
        widgets_test_app();
        formula_register_fonts();
        host = std::make_unique<QWidget>();
        host->resize(900, 600);
        ctrl = std::make_unique<CZentrelCtrl>(host.get());
        ASSERT_TRUE(ctrl->Usable());
        ctrl->SetEventSink(&ZentrelCtrl::sink, this);
        ctrl->setGeometry(0, 0, 800, 500);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // Made after the control, whose constructor installs the Qt message box. Messages then
        // land in this recorder, where the tests can look at them.
        messages = std::make_unique<zv_recording_answerer>();
        call(ZENTREL_INITIALIZE, {zentrel_text(dir.root.c_str())});
    }
    // The control is a child of the host. Deleting the host first would delete the control with
    // it, and the unique_ptr would then delete it a second time.
    void TearDown() override {
        messages.reset();
        ctrl.reset();
        host.reset();
        // Put back to the figure editor's kind, so that later tests in this process do not get the
        // control's managers.
        ZcControllerManager::next_variant = zc_variant::figure_editor;
        ZvViewManager::next_variant = zv_variant::figure_editor;
    }
    // Static, because the boundary takes a plain function pointer; the fixture comes back through
    // context. Other events, and events without two numbers, are ignored.
    static void sink(void* context, int32_t event, const zentrel_value* args, int32_t count) {
        auto* self = static_cast<ZentrelCtrl*>(context);
        int64_t save = 0, direction = 0;
        if (event == ZENTREL_FOCUS_LOST && zentrel_arg_number(args, count, 0, save) &&
            zentrel_arg_number(args, count, 1, direction))
            self->lost.push_back({save != 0, int(direction)});
    }
    // The result starts zeroed, so out receives 0 from a method that answers nothing. The status
    // is returned even when the caller asks for the number.
    int32_t call(int32_t dispid, std::initializer_list<zentrel_value> args = {}, int64_t* out = nullptr) {
        std::vector<zentrel_value> a(args);
        zentrel_value result{};
        const int32_t status = ctrl->Invoke(dispid, a.data(), int32_t(a.size()), &result);
        if (out)
            *out = result.number;
        return status;
    }
    // For methods that must succeed: any status but ZENTREL_OK fails the test.
    int64_t number(int32_t dispid) {
        int64_t n = 0;
        EXPECT_EQ(call(dispid, {}, &n), ZENTREL_OK);
        return n;
    }
    // The local string keeps the path's characters alive during the call. The status is dropped,
    // so a test that cares about refusal calls the method itself.
    void open(const std::filesystem::path& part) {
        const std::string s = part.string();
        call(ZENTREL_SET_ZQE_FILE, {zentrel_text(s.c_str())});
    }
    // Sends each character as a forwarded key. Virtual keys for letters are the capitals' codes,
    // so 'a' goes out as key 0x41 with the text "a"; other characters use their own code as the
    // key.
    void type(const std::string& ascii) {
        for (char c : ascii) {
            const std::string text(1, c);
            const int vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            call(ZENTREL_SHORTCUT_PROC, {zentrel_int(vk), zentrel_int(0), zentrel_text(text.c_str())});
        }
    }
    std::string formula() const {
        auto* doc = ctrl->DocTemplate()->Document();
        return doc && doc->Formula() ? edit_part_text(doc->Formula()->TopBox()) : "";
    }
    // A part file with the formula "ab" in it.
    std::filesystem::path make_part(const std::string& name) {
        const auto part = dir.root / name;
        open(part);
        type("ab");
        EXPECT_EQ(call(ZENTREL_PUT_ALL_FILES), ZENTREL_OK);
        // Leaves the control on an empty document, so a test has to open the returned part again.
        call(ZENTREL_CANCEL_EDIT);
        return part;
    }

    // Declared first because the two XDG folders below are built from it; it is also destroyed
    // last. The test's name in it keeps tests from sharing files.
    scratch_folder dir{"x_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    // Set while the fixture is constructed, which is before SetUp makes the control, so the
    // control runs with these values from the start.
    scoped_env data{"XDG_DATA_HOME", (dir.root / "share").string()}, vndb{"VNdb", std::nullopt},
        config{"XDG_CONFIG_HOME", (dir.root / "config").string()};
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CZentrelCtrl> ctrl;
    std::unique_ptr<zv_recording_answerer> messages;
    std::vector<std::pair<bool, int>> lost;
};

}  // namespace

// The same three settings run on a missing part and on an existing one. The first counts as new
// and keeps its clean flag through KeepNewDocumentClean; the second ends modified.
TEST_F(ZentrelCtrl, SettingsMarkAnExistingPartModifiedButLeaveANewOneClean) {
    const auto part = make_part("a.zqe");
    ASSERT_TRUE(std::filesystem::exists(part));
    struct {
        std::filesystem::path part;
        bool modified;
    } cases[] = {{dir.root / "missing.zqe", false}, {part, true}};
    for (const auto& c : cases) {
        open(c.part);
        // Opening must not mark the document, or the check after the settings would prove nothing.
        ASSERT_FALSE(number(ZENTREL_IS_MODIFIED)) << c.part;
        call(ZENTREL_SET_FONT_COLOR, {zentrel_int(3)});
        call(ZENTREL_SET_SCHOOL_TYPE, {zentrel_int(1)});
        call(ZENTREL_SET_FONT_SIZE, {zentrel_int(120)});
        EXPECT_EQ(number(ZENTREL_IS_MODIFIED) != 0, c.modified) << c.part;
        // Cancelling clears the flag in both cases, including the part that was just modified.
        call(ZENTREL_CANCEL_EDIT);
        EXPECT_FALSE(number(ZENTREL_IS_MODIFIED));
    }
    EXPECT_TRUE(messages->messages.empty());
}

// Types one letter, saves, deletes the three files and saves again. The folder staying empty shows
// that the second call wrote nothing, which a check of the status alone would not.
TEST_F(ZentrelCtrl, PutAllFilesWritesThePartItsPictureAndPlacementOnce) {
    const auto part = dir.root / "00000001" / "frm001.zqe";
    std::filesystem::create_directories(part.parent_path());
    open(part);
    type("x");
    EXPECT_EQ(formula(), "x");
    ASSERT_TRUE(number(ZENTREL_IS_MODIFIED));
    ASSERT_EQ(call(ZENTREL_PUT_ALL_FILES), ZENTREL_OK);
    for (const char* ext : {".zqe", ".emf", ".txt"})
        EXPECT_TRUE(std::filesystem::exists(dir.root / "00000001" / (std::string("frm001") + ext))) << ext;
    EXPECT_FALSE(number(ZENTREL_IS_MODIFIED));
    // The second call finds nothing to write.
    for (const char* ext : {".zqe", ".emf", ".txt"})
        std::filesystem::remove(dir.root / "00000001" / (std::string("frm001") + ext));
    ASSERT_EQ(call(ZENTREL_PUT_ALL_FILES), ZENTREL_OK);
    EXPECT_TRUE(std::filesystem::is_empty(part.parent_path()));
}

// The file exists but cannot be read as a part, so the control reports it and goes on with an
// empty document that counts as new.
TEST_F(ZentrelCtrl, AnUnreadablePartIsNeverOverwritten) {
    const auto part = dir.root / "broken.zqe";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // they are read back.
    std::ofstream(part, std::ios::binary) << "not a part file";
    const auto before = bytes_of(part);
    open(part);
    EXPECT_FALSE(messages->messages.empty());
    // The setting leaves a new document unmodified, and PutAllFiles therefore returns before it
    // writes the part or a picture.
    call(ZENTREL_SET_FONT_SIZE, {zentrel_int(120)});
    EXPECT_FALSE(number(ZENTREL_IS_MODIFIED));
    call(ZENTREL_PUT_ALL_FILES);
    EXPECT_EQ(bytes_of(part), before);
    EXPECT_FALSE(std::filesystem::exists(dir.root / "broken.emf"));
}

// The folder itself is called a.zqe. Replacing the first ".zqe" in a.zqe/x.zqe would name a
// picture outside the folder; replacing the last one gives a.zqe/x.emf and a.zqe/x.txt.
TEST_F(ZentrelCtrl, OnlyAPartsFinalExtensionNamesItsPictureAndOtherPathsAreRefused) {
    const auto folder = dir.root / "a.zqe";
    std::filesystem::create_directories(folder);
    open(folder / "x.zqe");
    type("y");
    ASSERT_EQ(call(ZENTREL_PUT_ALL_FILES), ZENTREL_OK);
    EXPECT_TRUE(std::filesystem::exists(folder / "x.emf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "x.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.root / "a.emf"));
    call(ZENTREL_CANCEL_EDIT);

    // The second half gives a path ending in .txt. The call fails and the stored paths are
    // cleared, so the typed letter has nowhere to be written and the folder stays empty.
    const auto other = dir.root / "other";
    std::filesystem::create_directories(other);
    const std::string path = (other / "x.txt").string();
    EXPECT_EQ(call(ZENTREL_SET_ZQE_FILE, {zentrel_text(path.c_str())}), ZENTREL_FAILED);
    type("z");
    call(ZENTREL_PUT_ALL_FILES);
    EXPECT_TRUE(std::filesystem::is_empty(other));
}

// A folder stands where the picture should go, so the step after the part's own save fails. The
// edit must then count as unsaved and the user must have seen a message.
TEST_F(ZentrelCtrl, AHandBackThatCannotBeWrittenKeepsTheEditUnsaved) {
    const auto part = dir.root / "frm002.zqe";
    std::filesystem::create_directories(dir.root / "frm002.emf");  // the picture cannot take its place
    open(part);
    type("q");
    EXPECT_NE(call(ZENTREL_PUT_ALL_FILES), ZENTREL_OK);
    EXPECT_TRUE(number(ZENTREL_IS_MODIFIED));
    EXPECT_FALSE(messages->messages.empty());
}

// Enter (0x0D) with Shift or Ctrl sends no event, while plain Enter sends FocusLost with save true
// and direction 9. None of the three may alter the formula.
TEST_F(ZentrelCtrl, ForwardedKeysEndTheEditRunFrameCommandsOrReachTheView) {
    open(dir.root / "k.zqe");
    type("ab");
    EXPECT_EQ(formula(), "ab");
    struct {
        int key, modifiers;
        std::vector<std::pair<bool, int>> lost;
    } cases[] = {
        {0x0D, ZENTREL_SHIFT, {}},
        {0x0D, ZENTREL_CTRL, {}},
        {0x0D, 0, {{true, 9}}},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that an event from one key is not counted for the next.
        lost.clear();
        call(ZENTREL_SHORTCUT_PROC, {zentrel_int(c.key), zentrel_int(c.modifiers), zentrel_text("")});
        EXPECT_EQ(lost, c.lost) << c.key << "/" << c.modifiers;
    }
    EXPECT_EQ(formula(), "ab");
    // Delete with no modifier is the delete command: the selected formula
    // text goes.
    call(ZENTREL_SET_CARET_POS, {zentrel_int(3)});
    call(ZENTREL_SHORTCUT_PROC, {zentrel_int(0x2E), zentrel_int(0), zentrel_text("")});
    EXPECT_EQ(formula(), "");
}

// Each case starts from "ab" and types z where the caret ends up. Position 0 is the start (zab), 1
// the end (abz), and 2 and 3 select everything, so z replaces it. Position 7 is unknown and leaves
// the formula alone.
TEST_F(ZentrelCtrl, CaretPositionsPutTheCaretAtAnEndOrSelectAll) {
    struct {
        int position;
        std::string typed, formula;
    } cases[] = {
        {0, "z", "zab"}, {1, "z", "abz"}, {2, "z", "z"}, {3, "z", "z"}, {7, "", "ab"},
    };
    for (const auto& c : cases) {
        open(dir.root / ("c" + std::to_string(c.position) + ".zqe"));
        type("ab");
        call(ZENTREL_SET_CARET_POS, {zentrel_int(c.position)});
        type(c.typed);
        EXPECT_EQ(formula(), c.formula) << c.position;
        auto* v = ctrl->DocTemplate()->View();
        // A flag left set would turn the next plain key into a Ctrl or Shift combination.
        EXPECT_FALSE(v->ctrl_held || v->shift_held);
        call(ZENTREL_CANCEL_EDIT);
    }
}

TEST_F(ZentrelCtrl, ZoomSchoolTypeAndTheDispidsThatDoNothing) {
    open(dir.root / "z.zqe");
    CFormatToolBar* bar = ctrl->Frame()->FormatBar();
    ZvView* view = ctrl->DocTemplate()->View();
    // Kept to show that a zoom outside the list leaves the view's scale alone.
    const float zoom = view->GetViewScale();
    call(ZENTREL_SET_SCALE, {zentrel_int(150)});
    CToolBarComboBox* box = bar->Box(kZoomBoxId);
    EXPECT_EQ(box->currentText().toStdString(), "150%");
    // The eight entries include the added 150%. Asking for it again below must find that entry
    // instead of adding a ninth.
    EXPECT_EQ(box->count(), 8);
    EXPECT_FLOAT_EQ(view->GetViewScale(), zoom);
    call(ZENTREL_SET_SCALE, {zentrel_int(150)});
    EXPECT_EQ(box->count(), 8);
    // 200 and 100 are listed, so these calls do reach the view: 200 per cent gives a scale of 2.0.
    call(ZENTREL_SET_SCALE, {zentrel_int(200)});
    EXPECT_FLOAT_EQ(view->GetViewScale(), 2.0f);
    call(ZENTREL_SET_SCALE, {zentrel_int(100)});
    EXPECT_FLOAT_EQ(view->GetViewScale(), 1.0f);

    for (int type : {1, 0, 2}) {
        call(ZENTREL_SET_SCHOOL_TYPE, {zentrel_int(type)});
        EXPECT_EQ(number(ZENTREL_GET_SCHOOL_TYPE), type);
    }
    // An unknown type is not taken over: the 2 set last in the loop remains.
    call(ZENTREL_SET_SCHOOL_TYPE, {zentrel_int(5)});
    EXPECT_EQ(number(ZENTREL_GET_SCHOOL_TYPE), 2);

    // Saving first gives a clean flag, so a bold or italic call that changed the document would
    // show.
    type("m");
    call(ZENTREL_PUT_ALL_FILES);
    ASSERT_FALSE(number(ZENTREL_IS_MODIFIED));
    EXPECT_EQ(call(ZENTREL_SET_BOLD, {zentrel_bool(true)}), ZENTREL_OK);
    EXPECT_EQ(call(ZENTREL_SET_ITALIC, {zentrel_bool(true)}), ZENTREL_OK);
    EXPECT_FALSE(number(ZENTREL_IS_MODIFIED));
    // A known name without a method and a number nobody uses get the same status. The two calls
    // after them are refused for their arguments: a number in place of a path, and no argument at
    // all.
    EXPECT_EQ(call(ZENTREL_ABOUT_BOX), ZENTREL_UNKNOWN_MEMBER);
    EXPECT_EQ(call(99), ZENTREL_UNKNOWN_MEMBER);
    EXPECT_EQ(call(ZENTREL_SET_ZQE_FILE, {zentrel_int(1)}), ZENTREL_BAD_ARGUMENTS);
    EXPECT_EQ(call(ZENTREL_SET_FONT_SIZE), ZENTREL_BAD_ARGUMENTS);
}

// Goes through the frame's bars, its place in the control, the status prompt and the formula-set
// menu in turn.
TEST_F(ZentrelCtrl, TheFrameHoldsItsBarsAndFitsTheControl) {
    CMainFrame* frame = ctrl->Frame();
    struct {
        int id;
        // An int, to match what IsBarVisible returns; the unknown id 77 counts as not visible.
        int visible;
    } bars[] = {{kFrameFormatBar, 1}, {kFramePropertyBar, 1}, {kFrameEditBar, 0},
                {kFrameStatusBar, 0}, {kFrameStandardToolBar, 0}, {77, 0}};
    for (const auto& b : bars)
        EXPECT_EQ(frame->IsBarVisible(b.id), b.visible) << b.id;
    call(ZENTREL_SET_TOOLBAR_POS, {zentrel_int(0), zentrel_int(5), zentrel_int(5)});
    EXPECT_EQ(frame->IsBarVisible(kFrameFormatBar), 0);
    call(ZENTREL_SET_PROPERTY_BAR_POS, {zentrel_int(0), zentrel_int(-1), zentrel_int(-1)});
    EXPECT_EQ(frame->IsBarVisible(kFramePropertyBar), 0);
    // Showing the property bar at a position makes it float, yet it must offer no close button.
    call(ZENTREL_SET_PROPERTY_BAR_POS, {zentrel_int(1), zentrel_int(40), zentrel_int(50)});
    EXPECT_EQ(frame->IsBarVisible(kFramePropertyBar), 1);
    EXPECT_TRUE(frame->PropertyDock()->isFloating());
    EXPECT_FALSE(frame->PropertyDock()->features() & QDockWidget::DockWidgetClosable);
    EXPECT_EQ(frame->PropertyBar()->Kind(), zv_property_bar_kind::control);

    // The frame has to follow a resize of the control and fill it from the top left corner.
    ctrl->resize(640, 480);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 640, 480));
    // Focusing the control focuses its view, which takes the input method.
    EXPECT_EQ(ctrl->focusProxy(), ctrl->DocTemplate()->View());
    EXPECT_TRUE(ctrl->DocTemplate()->View()->testAttribute(Qt::WA_InputMethodEnabled));
    // The frame is a child of the control, never a window of its own.
    EXPECT_FALSE(frame->isWindow());
    EXPECT_EQ(frame->parentWidget(), ctrl.get());
    EXPECT_EQ(CActiveXDocControl::MainWindow(), frame);
    EXPECT_TRUE(CActiveXDocControl::TemplatesSetUp());

    frame->SetStatusPrompt(32963);
    EXPECT_EQ(frame->StatusBar()->currentMessage().toStdString(), "太字の設定／解除");

    // The menu swap gives "公式集" the sets of the current school type.
    struct {
        int school;
        // These are the toolbar's numbers, so 2 and 4 are the host's school types 0 and 2.
        std::vector<int> ids;
    } menus[] = {{2, {33042, 33043, 33044, 33046}}, {4, {33061, 33062, 33063, 33064, 33065, 33066, 33046}}};
    for (const auto& m : menus) {
        SetCurrentSchoolType(m.school);
        QMenu menu;
        menu.addAction(QString::fromUtf8("ﾌﾟﾛﾊﾟﾃｨﾀﾞｲｱﾛｸﾞ"))->setData(32813);
        QMenu* sets = menu.addMenu(QString::fromUtf8("公式集"));
        // An entry that must disappear: the lists compared below contain just the sets for the
        // school type, not additions to the old content.
        sets->addAction("stale")->setData(1);
        frame->OnInitMenu(menu);
        std::vector<int> ids;
        for (QAction* a : sets->actions())
            ids.push_back(a->data().toInt());
        EXPECT_EQ(ids, m.ids) << m.school;
        // The submenu keeps its title and its place as the second entry; its contents alone are
        // exchanged.
        EXPECT_EQ(menu.actions()[1]->text().toStdString(), "公式集");
        EXPECT_TRUE(menu.actions()[0]->isChecked());
    }
}

// The property bar's own buttons follow the host's command line: this
// host's (the test's) has neither mode, so both are hidden and the
// palettes stand at (2, 8); a frame of a host started to work with the
// editor offers the way back, one started to convert the paste.
TEST_F(ZentrelCtrl, ThePropertyBarsButtonsFollowTheHostsCommandLine) {
    // The control's own frame was made without either mode and serves as the plain case.
    ZvPropertyDialogBar* own = ctrl->Frame()->PropertyBar();
    EXPECT_TRUE(own->Button(ZvPropertyDialogBar::kPasteButton)->isHidden());
    EXPECT_TRUE(own->Button(ZvPropertyDialogBar::kBackButton)->isHidden());
    struct row {
        std::vector<std::string> args;
        bool paste, back;
    } rows[] = {{{"host", "/Collabo"}, false, true}, {{"host", "-Convert"}, true, false}, {{"host", "x"}, false, false}};
    for (const row& r : rows) {
        // The command line is set before Create, and the buttons already show the mode when Create
        // returns. The frame is a local, so it is gone before its parent, the host.
        CMainFrame frame(host.get());
        frame.command_line = r.args;
        ASSERT_TRUE(frame.Create());
        ZvPropertyDialogBar* bar = frame.PropertyBar();
        EXPECT_EQ(!bar->Button(ZvPropertyDialogBar::kPasteButton)->isHidden(), r.paste) << r.args[1];
        EXPECT_EQ(!bar->Button(ZvPropertyDialogBar::kBackButton)->isHidden(), r.back) << r.args[1];
    }
}

// Closing the frame keeps its bars' state under "ZentrelBars" in the
// module's profile.
TEST_F(ZentrelCtrl, ClosingTheFrameSavesTheBarsState) {
    const std::filesystem::path profile = zs_module_profile();
    ASSERT_FALSE(profile.empty());
    ctrl->Frame()->close();
    const std::string hex = profile_get_string(profile, "Window", "ZentrelBars", "", 1 << 16);
    EXPECT_GT(hex.size(), 16u);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(ZentrelCtrl, TheFormatToolbarSetsTheFormulaAndTheColourMenuDrawsItsSwatches) {
    CFormatToolBar* bar = ctrl->Frame()->FormatBar();
    // The starting values: size 105 in tenths shows as 10.5, and the zoom is 200 per cent.
    EXPECT_EQ(bar->Box(kSizeBoxId)->currentText().toStdString(), "10.5");
    EXPECT_EQ(bar->Box(kZoomBoxId)->currentText().toStdString(), "200%");
    EXPECT_EQ(bar->Box(kSizeBoxId)->count(), 18);
    EXPECT_EQ(bar->Label()->text().toStdString(), "和文");
    EXPECT_EQ(bar->height(), 24);

    // Without an editing tool a size choice only updates the box.
    ZmControlDocument* doc = ctrl->DocTemplate()->Document();
    // Takes the editing tool away, so the choice below has no formula to go to: the toolbar's own
    // size changes and the document's does not.
    ZcControllerManager::GetInstance()->SetNeutral();
    const double size = doc->GetFontSize();
    // Setting the index from code does not emit the signal for a user's choice, so OnBoxChosen is
    // called by hand. Entry 7 is 12 points, hence 120.
    bar->Box(kSizeBoxId)->setCurrentIndex(7);
    bar->OnBoxChosen(kSizeBoxId);
    EXPECT_EQ(bar->currentSize, 120);
    EXPECT_DOUBLE_EQ(doc->GetFontSize(), size);
    // With the formula's editing tool current the size goes to the formula.
    ZcControllerManager::GetInstance()->SelectFirstObject();
    ASSERT_NE(dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController()),
              nullptr);
    bar->Box(kSizeBoxId)->setCurrentIndex(7);
    bar->OnBoxChosen(kSizeBoxId);
    EXPECT_EQ(static_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController())
                  ->FontSize(),
              120);

    // A listed zoom sends its command, an appended one nothing.
    ZvView* view = ctrl->DocTemplate()->View();
    // 150 is not in the list: the toolbar remembers it in currentZoom, but the view is not scaled.
    bar->SelectZoom(150);
    bar->OnBoxChosen(kZoomBoxId);
    EXPECT_EQ(bar->currentZoom, 150);
    const float before = view->GetViewScale();
    // Entry 1 is 50 per cent and is listed, so the view goes to 0.5. The check on the scale before
    // it rules out that it stood there already.
    bar->Box(kZoomBoxId)->setCurrentIndex(1);
    bar->OnBoxChosen(kZoomBoxId);
    EXPECT_FLOAT_EQ(view->GetViewScale(), 0.5f);
    EXPECT_NE(before, 0.5f);

    CColorMenu* menu = bar->ColourMenu();
    // The two ends of the range: 32985 to 33000 is sixteen ids, one for each colour of the menu.
    // The pixel is taken from the middle of the swatch.
    for (uint32_t id : {32985u, 33000u}) {
        QAction* a = menu->Entry(id);
        ASSERT_NE(a, nullptr);
        const QImage swatch = a->icon().pixmap(16, 15).toImage();
        const gdi_color c = CColorMenu::GetColor(id);
        EXPECT_EQ(swatch.pixelColor(8, 7), QColor(gdi_red(c), gdi_green(c), gdi_blue(c))) << id;
    }
    ASSERT_NE(menu->Entry(kOtherColourCommand), nullptr);
    EXPECT_TRUE(menu->Entry(kOtherColourCommand)->icon().isNull());
    bar->SetColorButton(gdi_rgb(255, 255, 255));
    EXPECT_EQ(bar->ColourSwatch().pixmap(16, 15).toImage().pixelColor(3, 3), QColor(255, 255, 255));

    // Closing a box's list gives the keyboard back to the formula view.
    bool focused = false;
    // The original hook is kept and called from the new one, so the focus still goes back to the
    // view while the test notes the call.
    const auto focus_view = bar->focus_view;
    bar->focus_view = [&] {
        focused = true;
        focus_view();
    };
    CToolBarComboBox* school = bar->Box(kSchoolTypeBoxId);
    school->showPopup();
    school->hidePopup();
    // Lets waiting events run first, so a call that was queued counts too.
    QApplication::processEvents();
    EXPECT_TRUE(focused);
}

// Loads the built library and uses it through its C entry point alone, as a host would.
TEST(ZentrelLibrary, TheLibraryExportsTheEntryPointAndRefusesOtherBoundaries) {
    widgets_test_app();
    const std::filesystem::path library = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / ZENTREL_LIBRARY_NAME;
    // RTLD_NOW resolves the functions at load time, so a missing one fails here and not in a later
    // call. RTLD_LOCAL keeps the library's symbols from serving other modules.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto create = reinterpret_cast<zentrel_create_fn>(dlsym(handle, ZENTREL_ENTRY_POINT));
    ASSERT_NE(create, nullptr);
    // The mangled name of CZentrelCtrl::SetZqeFile. It must not be found, which shows that the
    // class's methods stay inside the library.
    EXPECT_EQ(dlsym(handle, "_ZN12CZentrelCtrl10SetZqeFileERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"),
              nullptr);
    QWidget parent;
    // Another boundary version and a missing parent both give null instead of a control.
    EXPECT_EQ(create(&parent, ZENTREL_BOUNDARY_VERSION + 1), nullptr);
    EXPECT_EQ(create(nullptr, ZENTREL_BOUNDARY_VERSION), nullptr);
    zentrel_control* c = create(&parent, ZENTREL_BOUNDARY_VERSION);
    ASSERT_TRUE(zentrel_usable(c));
    auto* w = static_cast<QWidget*>(c->widget(c));
    EXPECT_EQ(w->parentWidget(), &parent);
    // The control stays hidden until its host shows it.
    EXPECT_TRUE(w->isHidden());
    // Starts at 1, so the 0 checked below can come from the call alone.
    int64_t modified = 1;
    EXPECT_EQ(zentrel_call(c, ZENTREL_IS_MODIFIED, {}, &modified), ZENTREL_OK);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(zentrel_call(c, ZENTREL_ABOUT_BOX), ZENTREL_UNKNOWN_MEMBER);
    // The control is a child of the local widget and has to go before that widget leaves scope.
    c->destroy(c);
    ZcControllerManager::next_variant = zc_variant::figure_editor;
    ZvViewManager::next_variant = zv_variant::figure_editor;
}

