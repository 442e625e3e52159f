// The three palettes on the control's property bar while a formula is
// edited: which one shows for which school type, their tabs and captions,
// tab switching, the focus after a click, and the page of frequently used
// functions filled from a palette button's menu and kept over a restart.
#include "editors/formula/ui/palette_bars.h"

#include <QFontMetrics>
#include <QMenu>

#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/user_add_functions.h"
#include "editors/formula/input/settings_folder.h"
#include "editors/formula/ui/formula_windows.h"
#include "tests/support/run_tool.h"

namespace {

// Puts a fresh property bar with the three palettes over the edit window for each test. The
// favourites store is a singleton that would outlive a test, so it is destroyed on both sides.
class Palettes : public EditWindow {
  protected:
    void SetUp() override {
        EditWindow::SetUp();
        CZsUserAddFuncManager::DestroyInstance();
        bar = new ZvPropertyDialogBar(zv_property_bar_kind::control, view.get());
        zv_add_formula_palettes(*bar);
        bar->OnInitDialogBar(*ZcControllerManager::GetInstance());
        bar->show();
        QApplication::processEvents();
    }
    // The bar is a child of the view, so it is deleted while the view still exists and before the
    // base fixture is torn down.
    void TearDown() override {
        delete bar;
        CZsUserAddFuncManager::DestroyInstance();
        EditWindow::TearDown();
    }
    // The index is the order of zv_add_formula_palettes: 0 is school type 3, 1 is type 2 and 2 is
    // type 4. The cast holds because only palettes were added to this bar.
    ZvNumPaletteBar* palette(int i) const { return static_cast<ZvNumPaletteBar*>(bar->ControllerPages()[size_t(i)]); }
    // The palettes visible for the tool with a school type.
    std::vector<int> shown_for(int school_type) {
        // The type must be set before the bar is told, since each palette reads it from the tool
        // in OnControllerChanged.
        SetCurrentSchoolType(school_type);
        bar->OnControllerChanged(tool());
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i)
            if (!palette(i)->isHidden()) shown.push_back(palette(i)->SchoolType());
        return shown;
    }
    ZvPropertyDialogBar* bar = nullptr;
};

}  // namespace

TEST_F(Palettes, EachSchoolTypeShowsItsPaletteWithItsTabsOpenOnTheFirst) {
    struct row {
        int school_type;
        int tabs;
        const char* caption_6;
    };
    // An empty caption_6 skips the caption check: the palette with five tabs has no index 6. The
    // padding spaces are part of the expected text, as TabCaption doesn't trim.
    const row rows[] = {{2, 5, ""}, {3, 10, "   筆算  　"}, {4, 8, "物理単位"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.school_type);
        EXPECT_EQ(shown_for(r.school_type), std::vector<int>{r.school_type});
        ZvNumPaletteBar* p = nullptr;
        for (int i = 0; i < 3; ++i)
            if (palette(i)->SchoolType() == r.school_type) p = palette(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->TabCount(), r.tabs);
        EXPECT_EQ(p->CurrentTab(), 0);
        EXPECT_TRUE(p->Tab(0)->isChecked());
        EXPECT_FALSE(p->Page(0)->isHidden());
        for (int i = 1; i < p->TabCount(); ++i)
            EXPECT_TRUE(p->Page(i)->isHidden()) << i;
        if (*r.caption_6) EXPECT_EQ(p->TabCaption(6).toStdString(), r.caption_6);
    }
    EXPECT_EQ(palette(0)->TabCaption(2).toStdString(), "　ﾛｰﾏ字　");
    // Every caption shows whole inside its tab's frame.
    for (int i = 0; i < 3; ++i)
        for (int t = 0; t < palette(i)->TabCount(); ++t) {
            // Measured trimmed and against the width less 8, the same terms on which the tab
            // button picked its font.
            QAbstractButton* b = palette(i)->Tab(t);
            EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text().trimmed()), b->width() - 8)
                << palette(i)->SchoolType() << " " << b->text().toStdString();
        }
    // Another tool: none.
    bar->OnControllerChanged(nullptr);
    // A null controller makes OnControllerChanged return 0 for every palette.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(palette(i)->isHidden()) << i;
}

TEST_F(Palettes, SwitchingHidesTheOldPageBeforeTheNewShowsAndAClickLeavesTheFocusInTheFormula) {
    shown_for(3);
    ZvNumPaletteBar* p = palette(0);
    ASSERT_EQ(p->SchoolType(), 3);
    // Opening the palette already logged "show 0", which would otherwise stand in front of the
    // expected entries.
    p->page_log.clear();
    // A real click, so the path through the button group is tested along with SelectTab.
    QTest::mouseClick(p->Tab(3), Qt::LeftButton);
    EXPECT_EQ(p->page_log, (std::vector<std::string>{"hide 0", "show 3"}));
    // The palette has ten pages, 0 to 9, so 12 must leave both the current tab and the shown page
    // alone.
    p->SelectTab(12);  // outside: ignored
    EXPECT_EQ(p->CurrentTab(), 3);
    auto* greek = static_cast<ZvNumPalettePage*>(p->Page(3));
    // The focus is given to the view first, so the check after the click shows that the palette
    // button didn't take it.
    view->SetFocus();
    QTest::mouseClick(greek->Button(1700), Qt::LeftButton);
    EXPECT_EQ(formula(), "#200");
    EXPECT_TRUE(view->hasFocus());
}

// Follows two favourites all the way: added from the menu, written to the file, read back, shown
// on the page and inserted.
TEST_F(Palettes, AButtonAddedToTheFavouritesIsThereAfterARestartAndInsertsWithItsCase) {
    ZvFormulaWindows windows;
    // Answers the menu in the user's place, choosing command 33031 only when it is enabled.
    windows.menu_choice = [](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == 33031 && a->isEnabled()) return a;
        return nullptr;
    };
    shown_for(3);
    ZvNumPaletteBar* p = palette(0);
    auto* latin = static_cast<ZvNumPalettePage*>(p->Page(2));
    ZvViewManager::GetInstance()->FireSettingChanged(1999, 1);  // the capitals insert small letters
    windows.PaletteButtonMenu(latin->Button(1900));
    // Back to capitals once the letter is stored. The insertion below then yields a small letter
    // only if the entry's own case is used and not the tool's.
    ZvViewManager::GetInstance()->FireSettingChanged(1999, 0);
    windows.PaletteButtonMenu(static_cast<ZvNumPalettePage*>(p->Page(0))->Button(2704));
    EXPECT_EQ(CZsUserAddFuncManager::GetInstance().Count(), 2);
    CZsUserAddFuncManager::DestroyInstance();  // the module unloads: saved
    // The file is in code page 932, so it is converted to UTF-8 before the text is compared.
    const std::string ini =
        run_tool("/usr/bin/iconv", {"-f", "CP932", "-t", "UTF-8", zs_user_add_function_ini_path().string()}, dir.root)
            .out;
    EXPECT_NE(ini.find("[0]\r\nID=1900\r\nText=A\r\nFont=Kelda Roman\r\nIcon=0\r\nFunctionType=1\r\nSmall=1"),
              std::string::npos)
        << ini;
    EXPECT_NE(ini.find("[1]\r\nID=2704\r\nText=\r\nFont="), std::string::npos) << ini;

    // Showing the page runs showEvent, whose rebuild asks for the store again and so creates a new
    // instance after the one destroyed above.
    p->SelectTab(9);  // shown again: built from the file
    auto* mine = static_cast<ZvNumUserAddFunction*>(p->Page(9));
    ASSERT_EQ(mine->Buttons().size(), 2u);
    EXPECT_EQ(mine->Buttons()[0]->ControlId(), 3400);
    EXPECT_EQ(mine->Buttons()[0]->text(), "A");
    // The second entry was stored with an icon and no text, so its button carries the icon of its
    // source.
    EXPECT_EQ(mine->Buttons()[1]->IconId(), 2704);
    std::string tip;
    EXPECT_TRUE(mine->GetToolTipText(mine->Buttons()[1], tip));
    // Only the part of the prompt after its line break.
    EXPECT_EQ(tip, "分数を挿入");
    QTest::mouseClick(mine->Buttons()[0], Qt::LeftButton);
    EXPECT_EQ(formula(), "#500");  // the small a it was added as
    // The press set the small letters for itself alone; the tool is back at 0.
    EXPECT_EQ(tool()->LatinSmall(), 0);
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(Palettes, AnEditedFileNamingAMenuCommandGivesNoButton) {
    // The store has to be gone before the file is written, so that the next GetInstance reads the
    // new contents.
    CZsUserAddFuncManager::DestroyInstance();
    std::string msg;
    const auto ini = zs_user_add_function_ini_path();
    {
        // The inner block closes the stream, which flushes the file before the palette reads it.
        std::ofstream out(ini, std::ios::binary);
        out << "[0]\r\nID=34528\r\nText=x\r\n[1]\r\nID=2400\r\nIcon=2400\r\n";
    }
    shown_for(3);
    palette(0)->SelectTab(9);
    auto* mine = static_cast<ZvNumUserAddFunction*>(palette(0)->Page(9));
    // The entry with ID 34528 is dropped on reading, and the one after it moves up to be the first
    // button.
    ASSERT_EQ(mine->Buttons().size(), 1u);
    EXPECT_EQ(mine->Buttons()[0]->SourceId(), 2400);
}

// Each row prepares the store and the letter case, opens one button's menu and compares every item
// with its enabled state.
TEST_F(Palettes, APaletteButtonsMenuOffersWhatTheButtonAllows) {
    // The menu's items as (command, enabled), in order; nothing chosen.
    using items = std::vector<std::pair<int, bool>>;
    items shown;
    ZvFormulaWindows windows;
    windows.menu_choice = [&shown](QMenu& menu) -> QAction* {
        // Emptied on each call, so the list holds the latest menu only.
        shown.clear();
        for (QAction* a : menu.actions())
            shown.push_back({a->data().toInt(), a->isEnabled()});
        return nullptr;
    };
    shown_for(3);
    ZvNumPaletteBar* p = palette(0);
    CZsUserAddFuncManager& store = CZsUserAddFuncManager::GetInstance();
    auto button = [p](int page, int id) -> ZvImageButton* {
        return static_cast<ZvNumPalettePage*>(p->Page(page))->Button(id);
    };
    // Selecting the tab shows the page, which builds its buttons from the store; the row's setup
    // must therefore have run already. Null when the store is empty.
    auto favourite = [p]() -> ZvImageButton* {
        p->SelectTab(9);
        auto* mine = static_cast<ZvNumUserAddFunction*>(p->Page(9));
        return mine->Buttons().empty() ? nullptr : mine->Buttons()[0];
    };
    struct row {
        const char* name;
        std::function<void()> setup;
        std::function<ZvImageButton*()> pressed;
        items expected;
    };
    const row rows[] = {
        {"a construct with a shortcut key", [] {}, [&] { return button(0, 2704); }, {{33025, true}, {33031, true}}},
        {"a letter without one", [] {}, [&] { return button(2, 1900); }, {{33031, true}}},
        {"a construct already on the page", [&] { store.Add(2704, "", "", 2704, 0, 0); },
         [&] { return button(0, 2704); }, {{33025, true}, {33031, false}}},
        {"the small a on the page, the capitals inserted",
         [&] { store.Add(1900, "A", "", 0, 1, 1); }, [&] { return button(2, 1900); }, {{33031, true}}},
        {"the small a on the page and the small letters inserted",
         [&] {
             // Same letter and same case as the button would insert now, so it counts as already
             // present; in the row before, the case differs and adding stays allowed.
             store.Add(1900, "A", "", 0, 1, 1);
             ZvViewManager::GetInstance()->FireSettingChanged(1999, 1);
         },
         [&] { return button(2, 1900); }, {{33031, false}}},
        {"the page full",
         [&] {
             // 3330 to 3381 gives 52 entries and 3500 to 3517 another 18, together the 70 that
             // Capacity reports.
             for (int id = 3330; id <= 3381; ++id)
                 store.Add(id, "", "", id, 0, 0);
             for (int id = 3500; id < 3518; ++id)
                 store.Add(id, "", "", id, 0, 0);
         },
         [&] { return button(0, 2704); }, {{33025, true}, {33031, false}}},
        {"a button of the page itself", [&] { store.Add(2704, "", "", 2704, 0, 0); }, favourite, {{33033, true}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Rows share one store and one tool, so both are reset before each setup.
        store.Clear();
        ZvViewManager::GetInstance()->FireSettingChanged(1999, 0);
        r.setup();
        ZvImageButton* b = r.pressed();
        ASSERT_NE(b, nullptr);
        // A marker no menu produces: if the menu never opens, it stays and the comparison fails,
        // even for an expected list that is empty.
        shown = {{-1, false}};
        windows.PaletteButtonMenu(b);
        EXPECT_EQ(shown, r.expected);
    }
    // The last row left its single entry in the store, which the removal below needs.
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Capacity(), 70);

    // Removing the page's button empties the page once the menu is gone.
    windows.menu_choice = [](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == 33033) return a;
        return nullptr;
    };
    windows.PaletteButtonMenu(favourite());
    EXPECT_EQ(store.Count(), 0);
    // The store is empty at once, but the page's buttons go only when the event loop runs, after
    // the menu of the pressed button has closed.
    QApplication::processEvents();
    EXPECT_TRUE(static_cast<ZvNumUserAddFunction*>(p->Page(9))->Buttons().empty());
}
