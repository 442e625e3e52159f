// The blank frames of fill-in questions: one put around the selection
// (cancelled, confirmed, undone), released, inserted, shown and hidden,
// formatted, and given margins all at once.
#include "editors/formula/formula_frame.h"
#include "editors/formula/input/edit_window_test_support.h"

namespace {

class BlankFrames : public EditWindow {
  protected:
    void SetUp() override {
        EditWindow::SetUp();
        zs_set_windows(&windows);
        type("x+1");
        key(Qt::Key_Home, Qt::ShiftModifier);
    }
    void TearDown() override {
        zs_set_windows(nullptr);
        EditWindow::TearDown();
    }
    int command(uint32_t id) { return ZcControllerManager::GetInstance()->OnCommand(id); }
    int enabled(uint32_t id) {
        ZcCmdUI ui;
        ZcControllerManager::GetInstance()->OnUpdateCmdUI(id, &ui);
        return ui.enabled;
    }
    CNfBlankFrameContainer* frame() {
        auto* w = dynamic_cast<CENumericalFormula*>(doc->Formula()->TopBox()->FirstChild());
        return w ? dynamic_cast<CNfBlankFrameContainer*>(w->GetConstruct()) : nullptr;
    }
    recording_windows windows;
};

}  // namespace

TEST_F(BlankFrames, AroundTheSelectionCancelledConfirmedAndUndone) {
    const int undo = tool()->UndoCount();
    EXPECT_EQ(enabled(32977), 1);
    command(32977);  // the dialog cancelled
    EXPECT_EQ(formula(), "x#1801");
    EXPECT_EQ(tool()->UndoCount(), undo);
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    windows.frame_ok = true;
    windows.frame.name = "問1";
    windows.frame.display_type = 11;
    windows.frame.top = 20;
    command(32977);
    EXPECT_EQ(formula(), "BlankFrameContainer[(x#1801)]");
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->ContentShown(), 0);
    EXPECT_EQ(frame()->DisplayType(), 11);
    EXPECT_EQ(frame()->TopMargin(), 20);
    EXPECT_EQ(frame()->Text(), "\x96\xE2" "1");  // 問1 in code page 932
    EXPECT_EQ(tool()->UndoCount(), undo + 1);
    // Inside a frame no second one can be made.
    EXPECT_NE(enabled(32976), 1);
    EXPECT_NE(enabled(32977), 1);
    EXPECT_EQ(enabled(32978), 1);
    command(57643);
    EXPECT_EQ(formula(), "x#1801");
}

TEST_F(BlankFrames, ReleasedTheContentStaysAndOneUndoBringsTheFrameBack) {
    windows.frame_ok = true;
    command(32977);
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(enabled(32978), 1);  // the caret is inside it
    command(32978);
    EXPECT_EQ(formula(), "x#1801");
    command(57643);
    EXPECT_EQ(formula(), "BlankFrameContainer[(x#1801)]");
}

TEST_F(BlankFrames, InsertedShownFormattedAndGivenMarginsAllAtOnce) {
    key(Qt::Key_End);
    command(32976);
    ASSERT_NE(dynamic_cast<CENumericalFormula*>(doc->Formula()->TopBox()->FirstChild()->GetNext()->GetNext()->GetNext()),
              nullptr);
    type("y");
    EXPECT_EQ(formula(), "x#1801BlankFrameContainer[(y)]");
    auto* w = static_cast<CENumericalFormula*>(doc->Formula()->TopBox()->FirstChild()->GetNext()->GetNext()->GetNext());
    auto* f = static_cast<CNfBlankFrameContainer*>(w->GetConstruct());
    EXPECT_EQ(f->ContentShown(), 1);  // a new frame shows its content
    ZcCmdUI ui;
    ZcControllerManager::GetInstance()->OnUpdateCmdUI(32979, &ui);
    EXPECT_EQ(ui.check, 1);
    command(32979);
    EXPECT_EQ(f->ContentShown(), 0);
    command(32980);
    EXPECT_EQ(f->ContentShown(), 1);
    command(32981);
    EXPECT_EQ(f->ContentShown(), 0);
    // The format: the last one used opens the next dialog.
    windows.frame_ok = true;
    windows.frame.name = "A";
    windows.frame.display_type = 11;
    command(32982);
    EXPECT_EQ(f->DisplayType(), 11);
    EXPECT_EQ(f->ContentShown(), 0);
    windows.frame_ok = false;
    key(Qt::Key_Right);
    key(Qt::Key_Home);
    key(Qt::Key_Right, Qt::ShiftModifier);
    command(32977);
    EXPECT_EQ(windows.frame_shown.name, "A");
    EXPECT_EQ(windows.frame_shown.display_type, 11);
    // Margins for every frame; the names stay.
    ZvViewManager::GetInstance()->FireBlankFrameSettings(50, 10, 0, 0, 0, 0);
    EXPECT_EQ(f->TopMargin(), 50);
    EXPECT_EQ(f->BottomMargin(), 10);
    EXPECT_EQ(f->Text(), "A");
}

TEST_F(BlankFrames, AFrameNeverGoesIntoAFrame) {
    windows.frame_ok = true;
    command(57634);  // the parts copied
    command(32977);
    ASSERT_NE(frame(), nullptr);
    // A copied frame cannot be pasted into it, nor a frame inserted there.
    key(Qt::Key_Right);  // out of the frame
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    command(57634);
    ZcCmdUI outside;
    ZcControllerManager::GetInstance()->OnUpdateCmdUI(57637, &outside);
    EXPECT_EQ(outside.enabled, 1);
    key(Qt::Key_End);
    key(Qt::Key_Left);  // into the frame
    ZcCmdUI ui;
    ZcControllerManager::GetInstance()->OnUpdateCmdUI(57637, &ui);
    EXPECT_NE(ui.enabled, 1);
    const std::string before = formula();
    code(2513);  // 1013
    EXPECT_EQ(formula(), before);
}
