// The shape, construction, mark and point tools in the figure editor's main
// frame offscreen: each menu command makes its tool current and checks its
// item, the guidance bar shows its instructions (never the step-count
// banner), the same command returns to the selection tool, which selects
// the figure drawn last, and the change bar's "戻る" steps back.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/plexa/ui/change_bar.h"
#include "editors/plexa/ui/guidance_bar.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/neutral_controller.h"
#include "editors/tools/three_controller.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"

namespace {

// The text tables are installed before the managers, the document and the frame start, because the
// tests read the guidance bar's text and look up the frame's menu commands.
class ShapeToolsFrame : public plexa_frame_test {
  protected:
    void SetUp() override {
        StartProcess("shape_tools_frame_");
        // The program's texts, as its window's start installs them.
        zv_set_program_strings(plexa_string_table, plexa_string_table_size);
        zc_set_guidance_strings(plexa_guidance_table, plexa_guidance_table_size);
        app.StartManagers();
        NewDocument();
        OpenFrame();
    }
    static ZcControllerManager* tools() { return ZcControllerManager::GetInstance(); }
    zv_recording_answerer messages;
};

// Triggers the same item twice for each code: the first time has to make that tool current, the
// second has to lead back to the selection tool. A code without a row in the tool table stops the
// test before its command is used.
TEST_F(ShapeToolsFrame, EachCommandChecksItsItemGuidesAndLeads) {
    const std::vector<int> codes = {26, 27, 28, 33, 34, 35, 36, 37, 39, 40, 41, 42, 43,
                                    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57,
                                    61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73};
    for (int code : codes) {
        const zc_tool_row* row = zc_tool_row_of(code);
        ASSERT_NE(row, nullptr);
        QAction* item = frame->Action(row->command);
        ASSERT_NE(item, nullptr) << code;
        item->trigger();
        frame->UpdateCommands();
        EXPECT_EQ(tools()->GetControllerTable()->CodeOf(tools()->GetCurrentController()), code) << code;
        EXPECT_TRUE(item->isChecked()) << code;
        // Pending Qt events are run first, so the bar's text is read after any update that was
        // only posted.
        QApplication::processEvents();
        const std::string shown = frame->GuidanceBar()->ShownText();
        EXPECT_EQ(shown.find("★"), std::string::npos) << code << ": " << shown;
        // rfind with position 0 can match only at the very start, so this asks that the text
        // begins with ①; a ① further on gives npos and fails.
        EXPECT_EQ(shown.rfind("①", 0), 0u) << code << ": " << shown;
        item->trigger();
        frame->UpdateCommands();
        EXPECT_NE(dynamic_cast<ZcNeutralController*>(tools()->GetCurrentController()), nullptr) << code;
        EXPECT_FALSE(item->isChecked()) << code;
    }
}

// Follows one circle through three points. After two clicks a step back leaves a count of 1, so
// the second point is clicked again before the third. The points (1000, 1000), (3000, 1000) and
// (2000, 2000) all lie 1000 from (2000, 1000), so they do fix a circle.
TEST_F(ShapeToolsFrame, TheChangeBarStepsBackAndTheLastFigureIsSelected) {
    frame->Action(ZcDrawThreeCircleController::kCommand)->trigger();
    auto* tool = dynamic_cast<ZcDrawThreeCircleController*>(tools()->GetCurrentController());
    ASSERT_NE(tool, nullptr);
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->FireClick(1000, 1000, 0, nullptr);
    views->FireClick(3000, 1000, 0, nullptr);
    QPushButton* back = frame->ChangeBar()->Button(ZvChangeBar::kBackButton);
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(tool->Count(), 1);
    views->FireClick(3000, 1000, 0, nullptr);
    views->FireClick(2000, 2000, 0, nullptr);
    std::vector<ZmObject*> all;
    ZmModelManager::GetObjectDatabase()->GetObjects(all);
    // Four clicks with one taken back make a single figure, and once it is finished there is no
    // step left for the back button.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(back->isEnabled());
    frame->Action(ZcDrawThreeCircleController::kCommand)->trigger();
    EXPECT_EQ(tools()->GetSelection()->GetFigures(), all);
}

}  // namespace
