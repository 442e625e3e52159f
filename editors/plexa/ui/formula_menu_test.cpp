// The formula's menu in the figure editor: its commands enabled as the
// formula tool answers them, and the chosen one carried out.
#include <gtest/gtest.h>

#include "editors/plexa/ui/formula_menu.h"
#include "editors/tools/figure_view_test_support.h"

namespace {

using FormulaMenu = FigureViewTools;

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
    zs_set_windows(nullptr);
}

}  // namespace
