// The tool pages with the figure editor's real tools and figures: the
// option page follows the tool, the grid page rewrites its cell as the
// teacher types, the text page's font round trip through the font dialog
// and its vertex-name relay, the number-line page's writes and read-backs,
// and the grid settings dialog's refusal.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "editors/figure/figure_grid.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/ui/grid_setting_dialog.h"
#include "editors/plexa/ui/number_line_page.h"
#include "editors/plexa/ui/text_page.h"
#include "editors/plexa/ui/tool_option_pages.h"
#include "editors/tools/angle_string_controller.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/tools_core_test_support.h"
#include "editors/tools/domain_controller.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/grid_controller.h"
#include "editors/tools/line_controller.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/text/encoding.h"

namespace {

class ToolPages : public ToolsTest {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        widgets_test_app();
        figure_register_all();
        zm_register_core_classes();
        ZpSingleton<ZvViewManager>::Destroy();
        zc_register_figure_tools(*manager().GetControllerTable());
        manager().Initialize();
        zc_draw_defaults::fix_start = zc_draw_defaults::fix_length = 0;
        ZmNumberLine::ResetDefaults();
    }
    void TearDown() override {
        manager().Finalize();
        ZpSingleton<ZvViewManager>::Destroy();
        zc_draw_defaults::fix_start = zc_draw_defaults::fix_length = 0;
        ZmNumberLine::ResetDefaults();
        ToolsTest::TearDown();
    }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    static ZcController* tool(int code) { return manager().GetControllerTable()->GetController(code); }
    static void type(QLineEdit* e, const char* text) {
        e->setText(QString::fromUtf8(text));
    }
    zv_recording_answerer messages;
};

std::string text_of(QLineEdit* e) {
    return e->text().toStdString();
}

}  // namespace

TEST_F(ToolPages, TheOptionPageShowsForToolsWithFixOptionsAndSetsTheDefaults) {
    ZvDrawControllerProperty page;
    page.OnInitDialog();
    EXPECT_EQ(page.OnControllerChanged(nullptr), 0);
    // The grid tool offers neither option.
    EXPECT_EQ(page.OnControllerChanged(tool(ZcDrawGridController::kCode)), 0);
    auto* line = dynamic_cast<ZcDrawLineController*>(tool(ZcDrawLineController::kCode));
    line->SetFixLength(1);
    ASSERT_EQ(page.OnControllerChanged(line), 1);
    EXPECT_FALSE(page.FixStart()->isChecked());
    EXPECT_TRUE(page.FixLength()->isChecked());
    page.FixStart()->click();
    EXPECT_EQ(line->GetFixStart(), 1);
    EXPECT_EQ(zc_draw_defaults::fix_start, 1);
    page.FixLength()->click();
    EXPECT_EQ(line->GetFixLength(), 0);
    EXPECT_EQ(zc_draw_defaults::fix_length, 0);
}

TEST_F(ToolPages, TheGridPageKeepsTheCellWithinOneTo200Millimetres) {
    ZvDrawGridDialog page;
    page.OnInitDialog();
    EXPECT_EQ(text_of(page.Edit()), "10");
    EXPECT_EQ(page.OnControllerChanged(tool(ZcDrawLineController::kCode)), 0);
    auto* grid_tool = dynamic_cast<ZcDrawGridController*>(tool(ZcDrawGridController::kCode));
    ASSERT_EQ(page.OnControllerChanged(grid_tool), 1);
    struct row {
        const char* typed;
        const char* shown;
        int32_t cell;
    } rows[] = {{"0", "1", 100}, {"250", "200", 20000}, {"", "1", 100}, {"15", "15", 1500}, {"7", "7", 700}};
    for (const row& r : rows) {
        type(page.Edit(), r.typed);
        EXPECT_EQ(text_of(page.Edit()), r.shown) << r.typed;
        EXPECT_EQ(grid_tool->GetCellSize(), r.cell) << r.typed;
    }
    // A selected grid shows its cell and takes the next one.
    auto* g = new ZmGrid;
    g->SetGrid(0, 0, 6000, 3000, 1500);
    db().AddObject(g, 0);
    ZmGroup selection;
    selection.Add(g);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_EQ(text_of(page.Edit()), "15");
    type(page.Edit(), "20");
    EXPECT_EQ(g->Spacing(), 2000);
    EXPECT_EQ(g->CellsAcross(), 3);
    selection.RemoveAll();
    auto* circle = new ZmEllipse;
    circle->SetEllipse(0, 0, 1000, 1000);
    db().AddObject(circle, 0);
    selection.Add(g);
    selection.Add(circle);
    EXPECT_EQ(page.OnSelectionChanged(&selection), 0);
    selection.RemoveAll();
}

TEST_F(ToolPages, TheTextPageShowsTheFirstTextAndWritesEveryOne) {
    ZvDrawStringDialog page;
    page.OnInitDialog();
    EXPECT_EQ(page.Font().lfHeight, -10);
    EXPECT_EQ(page.Font().FaceName(), utf8_to_sjis("ＭＳ ゴシック").value_or(""));
    EXPECT_EQ(page.Colour(), 9u);
    // Nothing selected: 更新 changes nothing.
    ZmGroup none;
    EXPECT_EQ(page.OnSelectionChanged(&none), 0);
    page.ApplyButton()->click();
    auto* a = new ZmString;
    auto* b = new ZmString;
    a->SetTextAndUpdate("first");
    b->SetTextAndUpdate("second");
    zm_logfont mincho = page.Font(), old;
    mincho.SetFaceName(utf8_to_sjis("ＭＳ 明朝").value_or(""));
    mincho.lfHeight = -14;
    a->SetLogFont(old, mincho);
    db().AddObject(a, 0);
    db().AddObject(b, 0);
    ZmGroup both;
    both.Add(a);
    both.Add(b);
    ASSERT_EQ(page.OnSelectionChanged(&both), 1);
    EXPECT_EQ(text_of(page.Edit()), "first");
    EXPECT_EQ(page.Font(), mincho);
    type(page.Edit(), "same");
    page.ApplyButton()->click();
    for (ZmString* s : {a, b}) {
        EXPECT_EQ(s->Text(), "same");
        zm_logfont f;
        s->GetLogFont(f);
        EXPECT_EQ(f, mincho);
    }
    // フォント変更: the height reaches the dialog in the view's pixels and
    // comes back in points.
    int32_t seen = 0;
    page.run_font_dialog = [&](zm_logfont& f, gdi_color& colour, uint32_t flags) {
        seen = f.lfHeight;
        EXPECT_EQ(flags, 0x101u);
        f.lfHeight = -13;
        colour = 0x0000FF;
        return 1;
    };
    zm_logfont ten = page.Font();
    ten.lfHeight = -10;
    a->SetLogFont(old, ten);
    ASSERT_EQ(page.OnSelectionChanged(&both), 1);
    page.FontButton()->click();
    EXPECT_EQ(seen, -13);
    EXPECT_EQ(page.Font().lfHeight, -10);
    EXPECT_EQ(b->GetTextColor(), 0x0000FFu);
    // Cancelled: nothing changes.
    page.run_font_dialog = [](zm_logfont& f, gdi_color&, uint32_t) {
        f.lfHeight = -40;
        return 2;
    };
    page.FontButton()->click();
    EXPECT_EQ(page.Font().lfHeight, -10);
    both.RemoveAll();
}

TEST_F(ToolPages, WhileTheVertexNameToolIsCurrentEveryKeystrokeIsItsNames) {
    ZvDrawStringDialog page;
    page.OnInitDialog();
    EXPECT_EQ(page.OnControllerChanged(tool(ZcDrawLineController::kCode)), 0);
    manager().OnCommand(ZcDrawAngleStringController::kCommand);
    auto* names = dynamic_cast<ZcDrawAngleStringController*>(manager().GetCurrentController());
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(page.OnControllerChanged(names), 1);
    EXPECT_TRUE(page.ApplyButton()->isHidden());
    // The template takes the page's font.
    zm_logfont f;
    names->Template()->GetLogFont(f);
    EXPECT_EQ(f, page.Font());
    type(page.Edit(), "AB");
    EXPECT_EQ(names->Text(), "AB");
    type(page.Edit(), "ＡＢ");
    EXPECT_EQ(names->Text(), "\x82\x60\x82\x61");
    ASSERT_EQ(page.OnControllerChanged(tool(89)), 1);
    EXPECT_FALSE(page.ApplyButton()->isHidden());
    type(page.Edit(), "C");
    EXPECT_EQ(names->Text(), "\x82\x60\x82\x61");
}

TEST_F(ToolPages, TheNumberLinePageWritesEverySelectedLineAndShowsTheFirst) {
    ZvNumberLinePropertyDialog page;
    page.OnInitDialog();
    auto* first = new ZmNumberLine;
    auto* second = new ZmNumberLine;
    first->SetPosition(1000, 2000);
    second->SetPosition(1000, 6000);
    db().AddObject(first, 0);
    db().AddObject(second, 0);
    second->SetRange(-3, 3);
    ZmGroup both;
    both.Add(first);
    both.Add(second);
    ASSERT_EQ(page.OnSelectionChanged(&both), 1);
    EXPECT_EQ(text_of(page.Lower()), "-10");
    EXPECT_EQ(text_of(page.Upper()), "10");
    int32_t lo = 0, hi = 0;
    type(page.Lower(), "-5");
    for (ZmNumberLine* l : {first, second}) {
        l->GetRange(lo, hi);
        EXPECT_EQ(lo, -5);
        EXPECT_EQ(hi, 10);
    }
    // Lower 5 with upper 3 is refused: the range shown again.
    type(page.Upper(), "3");
    type(page.Lower(), "5");
    first->GetRange(lo, hi);
    EXPECT_EQ((std::pair{lo, hi}), (std::pair{-5, 3}));
    EXPECT_EQ(text_of(page.Lower()), "-5");
    // Half-typed bounds wait.
    type(page.Lower(), "-");
    first->GetRange(lo, hi);
    EXPECT_EQ(lo, -5);
    // 間隔: out of range says so and keeps the interval; 0.5 applies.
    type(page.Interval(), "150");
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"0.1 から 100 までの数字を入力してください。"}));
    EXPECT_DOUBLE_EQ(first->GetTickInterval(), 1.0);
    type(page.Interval(), "0.5");
    EXPECT_DOUBLE_EQ(first->GetTickInterval(), 0.5);
    EXPECT_DOUBLE_EQ(second->GetTickInterval(), 0.5);
    // The unit: 2.57 is kept as 2.5 and shown so.
    type(page.Unit(), "2.57");
    EXPECT_EQ(text_of(page.Unit()), "2.5");
    // The guide letter keeps its first character once the field is left.
    type(page.Guide(), "ab");
    emit page.Guide()->editingFinished();
    EXPECT_EQ(first->GetGuideText(), "a");
    EXPECT_EQ(second->GetGuideText(), "a");
    EXPECT_EQ(text_of(page.Guide()), "a");
    // ＋記号表示 changes only the first.
    page.Check(3002)->click();
    EXPECT_EQ(first->GetShowPlusSigns(), 1);
    EXPECT_EQ(second->GetShowPlusSigns(), 0);
    page.Check(2572)->click();
    EXPECT_EQ(first->GetArrow(), 0);
    EXPECT_EQ(second->GetArrow(), 0);
    page.OriginO()->click();
    EXPECT_EQ(second->GetOriginCharacter(), 1);
    // A number line with a circle: the page does not show.
    auto* circle = new ZmEllipse;
    circle->SetEllipse(0, 0, 1000, 1000);
    db().AddObject(circle, 0);
    ZmGroup mixed;
    mixed.Add(first);
    mixed.Add(circle);
    EXPECT_EQ(page.OnSelectionChanged(&mixed), 0);
    mixed.RemoveAll();
    // Nor while the region tool is current.
    manager().GetSelection()->SelectOnly(first);
    manager().OnCommand(ZcDrawDomainController::kCommand);
    ASSERT_NE(dynamic_cast<ZcDrawDomainController*>(manager().GetCurrentController()), nullptr);
    EXPECT_EQ(page.OnControllerChanged(manager().GetCurrentController()), 0);
    EXPECT_EQ(page.OnSelectionChanged(&both), 0);
    manager().SetNeutral();
    EXPECT_EQ(page.OnControllerChanged(manager().GetCurrentController()), 0);
    manager().GetSelection()->SelectOnly(first);
    EXPECT_EQ(page.OnControllerChanged(manager().GetCurrentController()), 1);
    both.RemoveAll();
}

TEST_F(ToolPages, TheGridDialogRefusesAWidthThatIsNotWholeAndKeepsTheGrid) {
    ZpBackGroundGrid grid;
    ZvDialogGridSetting dialog;
    EXPECT_FALSE(dialog.OnInitDialog());
    dialog.SetGrid(&grid);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(dialog.Solid()->isChecked());
    EXPECT_EQ(text_of(dialog.Width()), "10");
    EXPECT_EQ(dialog.UpDown()->minimum(), -30000);
    dialog.Dots()->setChecked(true);
    dialog.Width()->setText("1.5");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"整数を入力してください。"}));
    EXPECT_EQ(grid.Spacing(), 10);
    EXPECT_EQ(grid.LineType(), 0);
    dialog.Width()->setText("15");
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(grid.Spacing(), 15);
    EXPECT_EQ(grid.LineType(), 1);
}
