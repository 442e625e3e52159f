// The rules of the object commands over the editing commands' menu sheet.
#include <gtest/gtest.h>

#include "main/app/insert_commands.h"
#include "main/app/menu_edit_test_support.h"

TEST(InsertCommands, OpenInTheFigureEditorOnlyOnAFigureAndTheCaretStays) {
    menu_sheet s;
    int figure = -1, formula = -1;
    for (int i = 0; i < s.ctx().seg_count; ++i) {
        if (s.seg(i).kind == FSEG_FIGURE && figure < 0) figure = i;
        if (s.seg(i).kind == FSEG_FORMULA && formula < 0) formula = i;
    }
    ASSERT_GT(figure, 0);
    ASSERT_GT(formula, 0);
    s.caret(s.at({u"二つ目"}), 1);
    const caret_pos before = s.ctx().caret_rec;
    EXPECT_TRUE(OpenInFigureEditorEnabled(s.ctx(), figure));
    EXPECT_FALSE(OpenInFigureEditorEnabled(s.ctx(), formula));
    EXPECT_FALSE(OpenInFigureEditorEnabled(s.ctx(), -1));
    // Asking moved nothing.
    EXPECT_EQ(s.ctx().caret_rec.seg, before.seg);
    EXPECT_EQ(s.ctx().caret_rec.side, before.side);
    // A selection of more than one segment is no figure part.
    s.select(s.at({u"二つ目"}), s.at({u"二つ目"}) + 2);
    EXPECT_FALSE(OpenInFigureEditorEnabled(s.ctx(), figure));
    s.select(figure, figure);
    EXPECT_TRUE(SelectionIsSingleSegment(s.ctx()));
}
