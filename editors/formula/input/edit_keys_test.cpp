// The formula editing tool in the control's view: keys, typed characters
// and the input method's commits change the formula and move the caret as
// the teacher expects, and the caret leaving the formula ends the edit.
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/function_controller.h"
#include "editors/tools/core/tool_table.h"

namespace {

using steps = std::function<void()>;

}  // namespace

// Each row compares the whole list of reports, so a missing report and an extra one both fail.
// Direction 0 goes with leaving to the left, 1 with leaving to the right, and the empty list means
// the caret stayed inside.
TEST_F(EditWindow, TheArrowKeysLeaveTheFormulaOnlyWhereTheyFindNoPlace) {
    struct row {
        const char* name;
        steps act;
        std::vector<std::pair<bool, int>> lost;
    };
    // Leaves the caret behind the 2 in the numerator: the 1 goes into the denominator, Up changes
    // boxes, and the 2 is typed there. From this place plain Right finds the next place in the
    // formula, but Right with Shift or Ctrl does not.
    auto fraction_numerator_end = [&] {
        code(2704);  // a fraction; the caret in its last box
        type("1");
        key(Qt::Key_Up);
        type("2");
    };
    const row rows[] = {
        {"Left at the start", [&] { type("ab"); key(Qt::Key_Home); key(Qt::Key_Left); }, {{true, 0}}},
        {"Left at the start with a selection",
         [&] { type("ab"); key(Qt::Key_End); key(Qt::Key_Home, Qt::ShiftModifier); key(Qt::Key_Left); },
         {{true, 0}}},
        {"Shift+Left at the start", [&] { type("ab"); key(Qt::Key_Home); key(Qt::Key_Left, Qt::ShiftModifier); },
         {{true, 0}}},
        {"Ctrl+Left at the start", [&] { type("ab"); key(Qt::Key_Home); key(Qt::Key_Left, Qt::ControlModifier); },
         {{true, 0}}},
        {"Right at the end", [&] { type("ab"); key(Qt::Key_Right); }, {{true, 1}}},
        {"Right at the end with a selection",
         [&] { type("ab"); key(Qt::Key_Home); key(Qt::Key_End, Qt::ShiftModifier); key(Qt::Key_Right); },
         {{true, 1}}},
        {"Home and End never fire",
         [&] { type("ab"); key(Qt::Key_Home); key(Qt::Key_Home); key(Qt::Key_End); key(Qt::Key_End);
               // The repeated keys press Home and End where the caret already stands at that end,
               // the case in which an arrow key would leave.
               key(Qt::Key_Home, Qt::ControlModifier); key(Qt::Key_End, Qt::ControlModifier); },
         {}},
        {"Right at a numerator's end moves on", [&] { fraction_numerator_end(); key(Qt::Key_Right); }, {}},
        {"Shift+Right at a numerator's end fires",
         [&] { fraction_numerator_end(); key(Qt::Key_Right, Qt::ShiftModifier); }, {{true, 1}}},
        {"Ctrl+Right at a numerator's end fires",
         [&] { fraction_numerator_end(); key(Qt::Key_Right, Qt::ControlModifier); }, {{true, 1}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row starts from a new document, so no row depends on the text or caret of the one
        // before.
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        ASSERT_NE(tool(), nullptr);
        // Cleared after the document is renewed, so that reports from the renewal do not count for
        // the row.
        site.lost.clear();
        r.act();
        EXPECT_EQ(site.lost, r.lost);
    }
}

// Expected texts are in the notation of edit_part_text: #180 is a formula character with table
// code 180, an underscore is a space part, and bytes outside visible ASCII appear in hex. The
// first row's two literals join to x#1811, the minus sign followed by the digit 1.
TEST_F(EditWindow, TypedCharactersBecomeTheFormulasParts) {
    struct row {
        const char* name;
        steps act;
        std::string formula;
    };
    const row rows[] = {
        {"- is the minus sign with Convert", [&] { type("x-1"); }, "x#181" "1"},
        {"the hyphen without it",
         [&] { ZcControllerManager::GetInstance()->OnCommand(32970); type("x-1"); }, "x-1"},
        {"+ = < > become their formula characters", [&] { type("a+b=c<d>e"); }, "a#180b#907c#911d#912e"},
        {"a space is a space part, a tab nothing", [&] { type("a b\tc"); }, "a_bc"},
        {"a double-byte character after its trail byte",
         [&] {
             // The lead byte alone must leave the formula at a; only the trail byte completes the
             // character, which then prints as its two bytes.
             type("a");
             ZvViewManager::GetInstance()->FireChar(0x82, 1, 0, nullptr);
             EXPECT_EQ(formula(), "a");
             ZvViewManager::GetInstance()->FireChar(0xA0, 1, 0, nullptr);
         },
         "a<82><A0>"},
        {"Enter in a numerator is ignored",
         [&] { code(2704); key(Qt::Key_Up); type("1\r2"); }, "Fraction[(12)()]"},
        {"Enter in parentheses breaks the line", [&] { code(2708); type("1\r2"); }, "Parentheses[(1\\n2)]"},
        {"Enter at the top level breaks the line", [&] { type("1\r2"); }, "1\\n2"},
        {"Backspace deletes before the caret", [&] { type("abc"); key(Qt::Key_Backspace); }, "ab"},
        {"Backspace at a box's start deletes nothing",
         [&] { type("x"); code(2704); key(Qt::Key_Up); key(Qt::Key_Backspace); }, "xFraction[()()]"},
        {"Backspace with a selection deletes it",
         [&] { type("abcd"); key(Qt::Key_Left); key(Qt::Key_Left, Qt::ShiftModifier); key(Qt::Key_Left, Qt::ShiftModifier);
               // Left puts the caret before d, the two Shift+Left select c and b, and Backspace
               // removes both, leaving ad.
               key(Qt::Key_Backspace); },
         "ad"},
        {"an input-method commit inserts its characters", [&] { commit(QString::fromUtf8("解")); }, "<89><F0>"},
        {"a character without a code page 932 code inserts nothing", [&] { commit(QString::fromUtf8("𠮷")); }, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        ASSERT_NE(tool(), nullptr);
        r.act();
        EXPECT_EQ(formula(), r.formula);
        // The conversion is on again for the next row.
        if (!tool()->Convert()) ZcControllerManager::GetInstance()->OnCommand(32970);
    }
}

TEST_F(EditWindow, UndoTakesBackTheEditsOfThisEditOnly) {
    type("ab");
    key(Qt::Key_Backspace);
    EXPECT_EQ(formula(), "a");
    // Two typed characters and one deletion make three entries. The undo that follows takes back
    // only the last, the Backspace.
    EXPECT_EQ(tool()->UndoCount(), 3);
    ASSERT_EQ(ZcControllerManager::GetInstance()->OnCommand(57643), 1);
    EXPECT_EQ(formula(), "ab");
    // Leaving and coming back empties the undo list.
    ZcControllerManager::GetInstance()->SetNeutral();
    // Leaving the tool cleared the selection, so the formula is selected again before the edit
    // command can find it.
    ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(doc->Formula());
    ASSERT_EQ(ZcControllerManager::GetInstance()->OnCommand(32826), 1);
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(tool()->UndoCount(), 0);
    ZcCmdUI ui;
    ZcControllerManager::GetInstance()->OnUpdateCmdUI(57643, &ui);
    EXPECT_NE(ui.enabled, 1);
    // With an empty list the command must change nothing, so the text from the earlier edit stays.
    ZcControllerManager::GetInstance()->OnCommand(57643);
    EXPECT_EQ(formula(), "ab");
}

TEST_F(EditWindow, InsertTwiceRestoresTheBarCaret) {
    type("ab");
    key(Qt::Key_Left);
    EXPECT_EQ(tool()->Caret()->InsertMode(), 1);
    const QRect bar = view->CaretRect();
    key(Qt::Key_Insert);
    EXPECT_EQ(tool()->Caret()->InsertMode(), 0);
    // The other mode shows a wider caret. The exact bar rectangle is expected back after the
    // second press.
    EXPECT_GT(view->CaretRect().width(), bar.width());
    key(Qt::Key_Insert);
    EXPECT_EQ(tool()->Caret()->InsertMode(), 1);
    EXPECT_EQ(view->CaretRect(), bar);
    // Typing inserts whatever the caret's shape.
    key(Qt::Key_Insert);
    // The caret stands before b and the mode is 0, yet b is kept: the result is acb, not ac.
    type("c");
    EXPECT_EQ(formula(), "acb");
}

TEST_F(EditWindow, TheFunctionFormulasKeys) {
    auto* tools = ZcControllerManager::GetInstance();
    tools->GetSelection()->SetCurrentNumericString(doc->Formula());
    tools->SetController(tools->GetControllerTable()->GetController(kZcControlEditFunction));
    auto* f = dynamic_cast<ZcEditFunctionController*>(tools->GetCurrentController());
    ASSERT_NE(f, nullptr);
    // This tool takes the x and refuses both closing brackets.
    type("x)]");
    EXPECT_EQ(formula(), "x");
    // The shortcut inserts a whole construct behind the x: three boxes, the first already filled
    // with sin.
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(formula(), "xSin2[(sin)()()]");
    tools->SetController(nullptr);
    tools->GetSelection()->SetCurrentNumericString(nullptr);
}

TEST_F(EditWindow, AnEditRepaintsWhereTheFormulaWasAndIs) {
    type("abcdef");
    QApplication::processEvents();
    // Counts the dark pixels, those with a grey value below 100, in the top left 400 by 80 pixels
    // of the view.
    auto ink = [&] {
        QImage shot = view->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 400; ++x)
                n += qGray(shot.pixel(x, y)) < 100;
        return n;
    };
    const int before = ink();
    // Makes the last comparison meaningful: with 200 dark pixels before, fewer than 50 may be left
    // afterwards, which old characters left unpainted would exceed.
    ASSERT_GT(before, 50);
    // The caret is at the end after typing, so Shift+Home selects all six characters for the
    // command below to remove.
    key(Qt::Key_Home, Qt::ShiftModifier);
    ZcControllerManager::GetInstance()->OnCommand(57635);
    QApplication::processEvents();
    // Only the empty formula's dotted box is left.
    EXPECT_LT(ink(), before / 4);
}
