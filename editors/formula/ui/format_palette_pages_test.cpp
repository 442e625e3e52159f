// The figure editor's keypad and format pages with its formula tool on a
// drawing view offscreen: the keys' codes, the size typed and chosen, the
// bold of a mixed selection and the junior-high capitals read at idle time,
// and a school list being chosen from left alone.
#include "editors/formula/ui/format_palette_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/formula/ui/palette_bars.h"
#include "editors/tools/figure_view_test_support.h"

namespace {

// What the palette pages hand the view manager's formula receivers.
struct palette_log : ZvNumStringDlgEventReceiver {
    std::vector<std::string> lines;
    void OnInputCode(int code) override { lines.push_back("code " + std::to_string(code)); }
    void OnInputText(int id, std::string text) override { lines.push_back("text " + std::to_string(id) + " " + text); }
    void OnSettingChanged(int id, int value) override {
        lines.push_back("setting " + std::to_string(id) + " " + std::to_string(value));
    }
    void OnSelectionChanged(int id, int data) override {
        lines.push_back("selection " + std::to_string(id) + " " + std::to_string(data));
    }
};

class FormatPages : public FigureViewTools {
  protected:
    void SetUp() override {
        FigureViewTools::SetUp();
        views().AddNumStringReceiver(&log);
    }
    void TearDown() override {
        views().RemoveNumStringReceiver(&log);
        FigureViewTools::TearDown();
    }
    palette_log log;
};

}  // namespace

TEST_F(FormatPages, TheKeypadSendsItsKeysCodes) {
    ZvNumNumpad pad;
    pad.OnInitDialog();
    ASSERT_EQ(pad.CommandButtons().size(), 21u);
    for (int id : {1657, 1680, 1692})
        pad.Button(id)->click();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"code 1657", "code 1680", "code 1692"}));
}

TEST_F(FormatPages, TheSizeTypedOrChosenGoesToTheFormulaTool) {
    ZvNumCheck page;
    page.OnInitDialog();
    // The tool starts from the page's settings.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"setting 2900 0", "setting 2901 0", "setting 2905 0", "setting 2906 0"}));
    EXPECT_EQ(page.SizeEdit()->text().toStdString(), "10.5");
    log.lines.clear();
    page.SizeEdit()->clear();
    log.lines.clear();
    QTest::keyClicks(page.SizeEdit(), "12");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"text 2903 1", "text 2903 12"}));
    EXPECT_EQ(page.FontSize(), 120);
    log.lines.clear();
    page.choose_size = [](int current, int& chosen) {
        EXPECT_EQ(current, 120);
        chosen = 145;
        return true;
    };
    page.OnSizeButton();
    EXPECT_EQ(page.SizeEdit()->text().toStdString(), "14.5");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"text 2903 14.5", "code 2902"}));
    // Cancelled: nothing changes.
    log.lines.clear();
    page.choose_size = [](int, int&) { return false; };
    page.OnSizeButton();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(page.FontSize(), 145);
}

TEST_F(FormatPages, IdleTimeShowsTheToolsFormatAndLeavesAChosenSchoolAlone) {
    ZvNumCheck page;
    page.OnInitDialog();
    EditNewFormula();
    ASSERT_NE(editor(), nullptr);
    type("12");
    // "2" bold, then the selection widened over the plain "1" (digits are
    // upright).
    key(Qt::Key_Left, Qt::ShiftModifier);
    editor()->SetBoldOrItalic(true, 1);
    key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(editor()->SelectedParts().size(), 2u);
    page.OnIdle();
    EXPECT_TRUE(page.Check(2900)->isChecked());
    EXPECT_FALSE(page.Check(2901)->isChecked());
    EXPECT_TRUE(page.Check(2906)->isEnabled());
    EXPECT_EQ(page.School()->currentData().toInt(), editor()->SchoolType());
    // Junior high: the capitals' check is greyed.
    SetCurrentSchoolType(2);
    page.OnIdle();
    EXPECT_FALSE(page.Check(2906)->isEnabled());
    SetCurrentSchoolType(3);
    page.OnIdle();
    // While the school list is being chosen from, idle time leaves it.
    const int shown = page.School()->currentIndex();
    page.OnSchoolFocus(true);
    page.School()->setCurrentIndex(1 - shown);
    page.OnIdle();
    EXPECT_EQ(page.School()->currentIndex(), 1 - shown);
    page.OnSchoolFocus(false);
    page.OnIdle();
    EXPECT_EQ(page.School()->currentIndex(), shown);
}

TEST_F(FormatPages, TheFigureEditorsPalettesOpenOnTheirFormatPage) {
    for (int school : {3, 2}) {
        std::unique_ptr<ZvPropertyDialog> palette = zv_make_figure_editor_palette(school);
        auto* bar = dynamic_cast<ZvNumPaletteBar*>(palette.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->TabCount(), school == 3 ? 10 : 6);
        EXPECT_EQ(bar->SchoolType(), school);
    }
}
