// Every shape, construction, mark and point tool: its command makes it
// current and checks its menu item, its step texts are its instructions
// (never the step-count banner), its name is its tool tip's, and its
// command again returns to the selection tool.
#include <functional>
#include <map>

#include "editors/tools/core/tool_table.h"
#include "editors/tools/neutral_controller.h"
#include "editors/tools/point_controller.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

class EveryShapeTool : public ShapeTools {};

TEST_F(EveryShapeTool, ChoosesChecksGuidesAndLeaves) {
    // There are 39 codes, as many as zc_register_shape_tools registers: 32 through tool<> and 3 +
    // 2 + 2 through its loops. A tool added there needs its code added here, or it goes untested.
    const std::vector<int> codes = {26, 27, 28, 33, 34, 35, 36, 37, 39, 40, 41, 42, 43,
                                    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57,
                                    61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73};
    for (int code : codes) {
        const zc_tool_row* row = zc_tool_row_of(code);
        // The row is dereferenced next, so a missing one ends the whole test here, while the
        // EXPECT checks below let the loop go on to further codes.
        ASSERT_NE(row, nullptr) << code;
        manager().OnCommand(row->command);
        ZcController* tool = manager().GetCurrentController();
        ASSERT_EQ(manager().GetControllerTable()->CodeOf(tool), code) << code;
        ZcCmdUI ui;
        manager().OnUpdateCmdUI(row->command, &ui);
        EXPECT_EQ(ui.check, 1) << code;
        auto* guidance = dynamic_cast<ZcDrawGuidanceAttribute*>(tool);
        ASSERT_NE(guidance, nullptr) << code;
        EXPECT_EQ(guidance->GetToolName(), row->menu) << code;
        const int steps = guidance->declared_steps;
        for (int i = 0; i < steps; ++i) {
            const std::string text = guidance->GetStepText(i);
            EXPECT_EQ(text.find("★"), std::string::npos) << code << " step " << i << ": " << text;
            // Searching backwards from position 0 can match only at the very start of the text.
            // Just the first step has to begin with the sign; for later steps the condition holds
            // by i > 0.
            EXPECT_EQ(text.rfind("①", 0) == 0 || i > 0, true) << code << ": " << text;
            EXPECT_FALSE(text.empty()) << code << " step " << i;
        }
        // The second press of the command also puts the manager back to the selection tool, which
        // is where the next code of the loop starts from.
        manager().OnCommand(row->command);
        EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr) << code;
    }
}

// Every dotted figure of the feedback drawn an even number of times: what
// a construction showed on the screen is gone when it is done.
TEST_F(EveryShapeTool, ConstructionsLeaveNoFeedbackBehind) {
    struct gesture {
        uint32_t command;
        std::function<void()> act;
    };
    const std::vector<gesture> gestures = {
        {32773,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
         }},
        {32782,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
         }},
        {32781,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
             Hover({3500, 2000});
             Click({3500, 2000});
             Hover({2000, 2500});
             Click({2000, 2500});
         }},
        {32780,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
             // No hover comes before this click, so the tool has to take off the feedback it drew
             // at the end of the drag, not one drawn at the click's place.
             Click({3500, 2000});
             Hover({2000, 2500});
             Click({2000, 2500});
         }},
        {32784,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
             Click({3500, 2000});
             Click({2000, 2500});
         }},
        {32797,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
         }},
        {32771,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
         }},
        {32779,
         [&] {
             Drag({3000, 3000}, {3400, 3300});
         }},
        {32983,
         [&] {
             Drag({3000, 3000}, {3400, 3000});
             Hover({3200, 3500});
             // The click is 100 units away from the last hover in both directions. A tool that
             // erased its feedback at the click's place instead of the hover's would leave an odd
             // count.
             Click({3300, 3600});
         }},
        {32801,
         [&] {
             Click({1000, 1000});
             Hover({2000, 1000});
             Click({2000, 1000});
             Hover({1500, 2000});
             Click({1500, 2000});
             views().FireLButtonDblClk(1500, 2000, 0, &dc);
         }},
        {32828,
         [&] {
             Click({1000, 1000});
             Hover({2000, 1000});
             Click({2000, 1000});
             Hover({2500, 2000});
             // The pointer has moved on to (2500, 2000) before the double click arrives back at
             // the second point, so the last feedback belongs to another place than the one where
             // the gesture ends.
             views().FireLButtonDblClk(2000, 1000, 0, &dc);
         }},
        {32785,
         [&] {
             Click({1000, 1000});
             Click({2000, 1000});
             Click({1500, 2000});
         }},
        {32789,
         [&] {
             Click({1000, 1000});
             Click({2000, 1000});
             Click({1500, 2000});
         }},
    };
    for (const gesture& g : gestures) {
        dc.lines.clear();
        manager().OnCommand(g.command);
        g.act();
        // The tool is left before the trace is counted, so that whatever it erases on leaving is
        // counted too.
        manager().SetNeutral();
        std::map<std::string, int> shown;
        // The whole traced line is the key, so only the same figure drawn at the same coordinates
        // adds up. Drawn once and erased once gives 2; a figure left on the screen gives an odd
        // number.
        for (const std::string& l : dc.lines)
            if (l.find("pen=2/") != std::string::npos) ++shown[l];
        // Without this check a gesture that showed nothing at all would pass, as there would be no
        // count to test.
        EXPECT_FALSE(shown.empty()) << g.command;
        for (const auto& [line, n] : shown)
            EXPECT_EQ(n % 2, 0) << g.command << ": " << line;
    }
}

TEST_F(EveryShapeTool, TheSelectionToolSelectsTheFigureDrawnLast) {
    Use<ZcDrawBlackPointController>(ZcDrawBlackPointController::kCommand);
    Click({1000, 1000});
    Click({2000, 1000});
    manager().OnCommand(ZcDrawBlackPointController::kCommand);
    std::vector<ZmObject*> all;
    db().GetObjects(all);
    // Two clicks must have made exactly two figures; the check also guards the index 1 used below.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{all[1]}));
}

}  // namespace
