// The formula figure's editing tool (85) on the figure editor's drawing:
// typed symbols with and without the conversion, palette letters and
// matrices, the keys at the formula's edges, line breaks only at the top
// level, undo within one edit, the clipboard, leaving by a click outside,
// a zoom, and the settings kept in the figure editor's profile.
#include <gtest/gtest.h>

#include "editors/formula/formula_matrix.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/figure_view_test_support.h"
#include "platform/profile/profile.h"

namespace {

using FormulaEditTool = FigureViewTools;

TEST_F(FormulaEditTool, TypedSymbolsPaletteLettersAndMatrices) {
    struct row {
        const char* name;
        std::function<void()> act;
        std::string formula;
    };
    // code(1500 + n) sends palette command n, and a formula character reads back as # and its
    // number. "2#1823#9076" is therefore 2, #182, 3, #907, 6.
    const row rows[] = {
        {"* and = become the formula characters 182 and 907", [&] { type("2*3=6"); }, "2#1823#9076"},
        {"without the conversion they stay ASCII",
         [&] {
             views().FireSettingChanged(2905, 0);
             type("2*3=6");
         },
         "2*3=6"},
        {"palette 400 with small letters is record 500",
         [&] {
             // With setting 1999 on, the small letters lie 100 higher: 400 gives 500 here, and the
             // next row, with it off, gives 400.
             views().FireSettingChanged(1999, 1);
             code(1500 + 400);
         },
         "#500"},
        {"palette 400 without them is 400", [&] { code(1500 + 400); }, "#400"},
        {"Backspace at the start changes nothing",
         [&] {
             // Home puts the caret before the a, where Backspace has nothing to its left to
             // remove.
             type("ab");
             key(Qt::Key_Home);
             key(Qt::Key_Backspace);
         },
         "ab"},
        {"Enter at the top level breaks the line", [&] { type("1\r2"); }, "1\\n2"},
        {"Enter in parentheses inserts nothing", [&] { code(1500 + 1208); type("1\r2"); }, "Parentheses[(12)]"},
        {"Enter in a numerator inserts nothing",
         [&] {
             // Up takes the caret into the numerator, the first pair of parentheses in the
             // expected text. The 1 and the 2 both land there with no break between them.
             code(1500 + 1204);
             key(Qt::Key_Up);
             type("1\r2");
         },
         "Fraction[(12)()]"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ZmNumericString* s = EditNewFormula();
        ASSERT_NE(editor(), nullptr);
        // Two of the rows change these settings, so each row starts again with the conversion on
        // and small letters off.
        views().FireSettingChanged(2905, 1);
        views().FireSettingChanged(1999, 0);
        r.act();
        EXPECT_EQ(text_of(s), r.formula);
        // Ends this edit, so that the next row's formula is opened by a new activation of the
        // tool.
        tools().SetNeutral();
    }
}

TEST_F(FormulaEditTool, ItsGuidanceIsOneStepOfFormulaMaking) {
    // These tables are global to the program, so they are installed for this test and taken out at
    // its end.
    zv_set_program_strings(plexa_string_table, plexa_string_table_size);
    zc_set_guidance_strings(plexa_guidance_table, plexa_guidance_table_size);
    EditNewFormula();
    auto* guidance = dynamic_cast<ZcDrawGuidanceAttribute*>(current());
    ASSERT_NE(guidance, nullptr);
    EXPECT_EQ(guidance->GetToolName(), "数式作成");
    EXPECT_EQ(guidance->declared_steps, 1);
    EXPECT_EQ(guidance->CurrentStep(), 1);
    // rfind from position 0 can match only at the very start, which makes this a prefix test. Step
    // texts count from 0, while CurrentStep() counts from 1.
    EXPECT_EQ(guidance->GetStepText(0).rfind("①数式を作成します", 0), 0u) << guidance->GetStepText(0);
    zv_set_program_strings(nullptr, 0);
    zc_set_guidance_strings(nullptr, 0);
}

TEST_F(FormulaEditTool, Command700IsAMatrixOrWithTableModeATable) {
    for (int table : {0, 1}) {
        ZmNumericString* s = EditNewFormula();
        // Set once the tool is current and before the command, which takes its form from this
        // setting. Both forms start with two rows and one column.
        views().FireSettingChanged(2909, table);
        code(1500 + 700);
        // The construct is not a direct child of the top box: a CENumericalFormula wraps it and
        // hands it out through GetConstruct().
        CEPart* first = s->TopBox()->FirstChild();
        auto* wrap = dynamic_cast<CENumericalFormula*>(first);
        ASSERT_NE(wrap, nullptr);
        if (table) {
            auto* t = dynamic_cast<CNfTable*>(wrap->GetConstruct());
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->Rows(), 2);
            EXPECT_EQ(t->Columns(), 1);
        } else {
            auto* m = dynamic_cast<CNfMatrix*>(wrap->GetConstruct());
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Rows(), 2);
            EXPECT_EQ(m->Columns(), 1);
        }
        tools().SetNeutral();
    }
}

TEST_F(FormulaEditTool, DeleteOfASelectionAndAPasteAreOneUndoStepEach) {
    ZmNumericString* s = EditNewFormula();
    type("abcd");
    // Left puts the caret between c and d, and two Shift+Left then select "bc", so deleting leaves
    // "ad". One step more on the undo count shows that both characters went together.
    key(Qt::Key_Left);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    const int before = editor()->UndoCount();
    tools().OnCommand(32772);  // 削除
    EXPECT_EQ(text_of(s), "ad");
    EXPECT_EQ(editor()->UndoCount(), before + 1);
    tools().OnCommand(57643);  // 元に戻す
    EXPECT_EQ(text_of(s), "abcd");

    // 切り取り, 貼り付け at the end, then 元に戻す: only the paste goes.
    key(Qt::Key_End);
    // Selects the d alone. Cutting it leaves "abc", and pasting at the start gives "dabc". Undo
    // then returns to "abc" and not to "abcd", which shows that cut and paste are separate steps.
    key(Qt::Key_Left, Qt::ShiftModifier);
    tools().OnCommand(57635);
    EXPECT_EQ(text_of(s), "abc");
    key(Qt::Key_Home);
    tools().OnCommand(57637);
    EXPECT_EQ(text_of(s), "dabc");
    tools().OnCommand(57643);
    EXPECT_EQ(text_of(s), "abc");
    // No document snapshot was taken for the in-place edits.
    EXPECT_EQ(db().CanUndo(), 0);
}

TEST_F(FormulaEditTool, LeavingAndComingBackLeavesNothingToUndo) {
    ZmNumericString* s = EditNewFormula();
    type("xy");
    EXPECT_GT(editor()->UndoCount(), 0);
    tools().SetNeutral();
    // Selected again before the tool is set, in the same order as EditNewFormula. The second stay
    // in the tool must start with an empty undo list although the figure is the same.
    tools().GetSelection()->SelectOnly(s);
    tools().SetController(tool(kZcEditFormulaTool));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->UndoCount(), 0);
    EXPECT_EQ(editor()->CanUndo(), 0);
}

TEST_F(FormulaEditTool, AClickOutsideTheFigureEndsTheEditingWithNothingSelected) {
    ZmNumericString* s = EditNewFormula();
    type("x");
    const gdi_rect box = zm_normalized(s->BoundingRect());
    // A click inside keeps the tool.
    views().FireClick(box.left + 10, (box.top + box.bottom) / 2, 0, nullptr);
    EXPECT_EQ(current(), tool(kZcEditFormulaTool));
    // A press right of the figure takes its end, and so does the caret.
    views().FireLButtonDown(box.right + 500, (box.top + box.bottom) / 2, 0, nullptr);
    // The press alone does not end the edit, so editor() is still valid here. The tool changes
    // only by the time the click after the release has been handled.
    EXPECT_EQ(editor()->Caret()->CurrentPart(), s->GetEndPart());
    views().FireLButtonUp(box.right + 500, (box.top + box.bottom) / 2, 0, nullptr);
    views().FireClick(box.right + 500, (box.top + box.bottom) / 2, 0, nullptr);
    EXPECT_EQ(current(), tool(1));
    EXPECT_EQ(tools().GetSelection()->GetCount(), 0);
}

TEST_F(FormulaEditTool, AZoomKeepsTheCaretOnItsPart) {
    ZmNumericString* s = EditNewFormula();
    type("abc");
    key(Qt::Key_Left);
    // The caret is compared by the part it stands on, because its rectangle is in view pixels and
    // has to grow with the zoom.
    CEPart* on = editor()->Caret()->CurrentPart();
    const QRect before = view->CaretRect();
    tools().OnCommand(33014);  // 200%
    ASSERT_EQ(current(), tool(kZcEditFormulaTool));
    EXPECT_EQ(editor()->Caret()->CurrentPart(), on);
    const QRect after = view->CaretRect();
    EXPECT_GT(after.height(), before.height());
    EXPECT_EQ(text_of(s), "abc");
}

TEST_F(FormulaEditTool, TheSettingsAreReadFromAndWrittenBackToTheProfile) {
    const std::filesystem::path ini = dir.root / "Plexa.ini";
    // The tools of the fixture's table write their settings back as they
    // go; a fresh table reads the file when its tools are made.
    tools().Finalize();
    // The old tools are gone before the file is changed, so none of them can write its own
    // settings over the values below.
    ZpSingleton<ZcControllerManager>::Destroy();
    EXPECT_EQ(profile_get_int(ini, "Settings", "Convert", -1), 1);
    std::string msg;
    ASSERT_EQ(profile_write_string(ini, "Settings", "Convert", "0", msg), 0);
    ASSERT_EQ(profile_write_string(ini, "Settings", "AlphabetSmall", "1", msg), 0);
    zc_register_figure_tools(*tools().GetControllerTable());
    tools().Initialize();
    ZmNumericString* s = EditNewFormula();
    type("a*");
    code(1500 + 401);
    // Convert=0 leaves the * as typed, and AlphabetSmall=1 turns palette 401 into 501, so both
    // values came from the file.
    EXPECT_EQ(text_of(s), "a*#501");
    views().FireSettingChanged(2905, 1);
    views().FireSettingChanged(1799, 1);
    tools().Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    EXPECT_EQ(profile_get_int(ini, "Settings", "Convert", -1), 1);
    EXPECT_EQ(profile_get_int(ini, "Settings", "GreeceSmall", -1), 1);
    // Not touched since it was read from the file as 1, so writing the settings back must keep it.
    EXPECT_EQ(profile_get_int(ini, "Settings", "AlphabetSmall", -1), 1);
    EXPECT_EQ(profile_get_int(ini, "Settings", "CapitalAlphabetItalic", -1), 0);
    EXPECT_EQ(profile_get_int(ini, "Settings", "LinesMargin", -1), 0);
    // The fixture's TearDown finalizes the tools once more, so a registered and initialized set is
    // put back for it.
    zc_register_figure_tools(*tools().GetControllerTable());
    tools().Initialize();
}

}  // namespace
