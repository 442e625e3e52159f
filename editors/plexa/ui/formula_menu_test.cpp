// The formula's menu in the figure editor: its commands enabled as the
// formula tool answers them, and the chosen one carried out.
#include <gtest/gtest.h>

#include "editors/plexa/ui/formula_menu.h"
#include "editors/tools/figure_view_test_support.h"

namespace {

using FormulaMenu = FigureViewTools;

// Searches submenus too, and gives null when no action carries the id. Actions without data are
// skipped first, since toInt would read them as 0.
QAction* find(QMenu& menu, int id) {
    for (QAction* a : menu.actions()) {
        if (a->data().isValid() && a->data().toInt() == id) return a;
        if (a->menu())
            if (QAction* inner = find(*a->menu(), id)) return inner;
    }
    return nullptr;
}

TEST_F(FormulaMenu, ItsCommandsFollowTheToolAndTheChoiceIsCarriedOut) {
    ZmNumericString* s = EditNewFormula();
    type("abc");
    // Selects the c, so that cut and the frame command are enabled and deleting leaves ab.
    key(Qt::Key_Left, Qt::ShiftModifier);
    CKorrinFormulaWindows windows;
    zs_set_windows(&windows);
    int seen = 0;
    windows.choose = [&](QMenu& menu) {
        ++seen;
        EXPECT_TRUE(find(menu, 57635)->isEnabled());
        EXPECT_TRUE(find(menu, 32977)->isEnabled());
        EXPECT_FALSE(find(menu, 32978)->isEnabled());
        return find(menu, 32772);
    };
    views().FireRButtonDown(3100, 3100, 0, nullptr);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(text_of(s), "ab");
    // The windows object is local to the test, so the pointer to it is cleared before it is
    // destroyed.
    zs_set_windows(nullptr);
}

TEST_F(FormulaMenu, FormatOfABlankFrameOpensTheProgramsDialogAndIsWrittenBack) {
    EditNewFormula();
    type("abc");
    key(Qt::Key_Left, Qt::ShiftModifier);
    CKorrinFormulaWindows windows;
    zs_set_windows(&windows);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    ZcCmdUI ui;
    std::vector<zs_blank_frame_format> shown;
    CKorrinFormulaWindows::BlankFrameDialog() = [&](zs_blank_frame_format& f) {
        // The copy is taken before the fields change, so shown holds what each dialog was opened
        // with: the first call writes A1, and shown[1] has that name.
        shown.push_back(f);
        f.name = "A" + std::to_string(shown.size());
        f.display_type = 12;
        f.top = 40;
        return true;
    };
    tools->OnCommand(32977);  // the selection into a frame, the caret inside
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(tools->OnUpdateCmdUI(32982, &ui));
    EXPECT_EQ(ui.enabled, 1);
    tools->OnCommand(32982);
    tools->OnCommand(32982);
    ASSERT_EQ(shown.size(), 3u);
    // Each dialog shows what the one before wrote into the frame.
    EXPECT_EQ(shown[1].name, "A1");
    EXPECT_EQ(shown[2].name, "A2");
    EXPECT_EQ(shown[2].display_type, 12);
    EXPECT_EQ(shown[2].top, 40);
    // The function is static and its lambda refers to this test's locals, so it must not outlive
    // the test.
    CKorrinFormulaWindows::BlankFrameDialog() = nullptr;
    zs_set_windows(nullptr);
}

}  // namespace
