// The edit palette pages' hooks reach the transform tools: the rotate
// page's angles (右 stores 360 minus the entry), the scaling page's
// percentages and keep check, and the two keep checks of the rotate and
// flip pages.
#include <gtest/gtest.h>

#include "editors/figure/figure_database.h"
#include "editors/plexa/edit_page_rules.h"
#include "editors/plexa/edit_tool_links.h"
#include "editors/tools/arrange_tools.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/figure_tools.h"

namespace {

class EditToolLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        ZpSingleton<ZcControllerManager>::Destroy();
        ZvEditToolHooks() = {};
        zc_register_figure_tools(*ZcControllerManager::GetInstance()->GetControllerTable());
        zv_connect_edit_tools();
    }
    void TearDown() override {
        ZvEditToolHooks() = {};
        g_keepOriginalOnRotate = 0;
        g_keepOriginalOnSymmetry = 0;
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
    }
    template <class Tool>
    static Tool* ToolOf(int code) {
        return dynamic_cast<Tool*>(ZcControllerManager::GetInstance()->GetControllerTable()->GetController(code));
    }
};

TEST_F(EditToolLinks, ThePagesValuesReachTheTools) {
    zv_edit_tool_hooks& hooks = ZvEditToolHooks();
    hooks.set_rotate_angle(21, 30);
    hooks.set_rotate_angle(20, zv_rotate_right_angle(30));
    EXPECT_EQ(ToolOf<ZcBaseRotateController>(21)->Angle(), 30u);
    EXPECT_EQ(ToolOf<ZcBaseRotateController>(20)->Angle(), 330u);

    const zv_scaling_factors f = zv_scaling_factors_of("150", "80", false);
    hooks.set_scaling_factors(f.vertical, f.horizontal);
    hooks.set_keep_on_scaling(1);
    auto* scaling = ToolOf<ZcScalingController>(ZcScalingController::kCode);
    EXPECT_EQ(scaling->verticalPercent, 150u);
    EXPECT_EQ(scaling->horizontalPercent, 80u);
    EXPECT_EQ(scaling->keepOriginal, 1u);

    struct row {
        std::function<void(int)> zv_edit_tool_hooks::*hook;
        int* setting;
    };
    for (row r : {row{&zv_edit_tool_hooks::set_keep_on_rotate, &g_keepOriginalOnRotate},
                  row{&zv_edit_tool_hooks::set_keep_on_symmetry, &g_keepOriginalOnSymmetry}}) {
        (hooks.*r.hook)(1);
        EXPECT_EQ(*r.setting, 1);
        (hooks.*r.hook)(0);
        EXPECT_EQ(*r.setting, 0);
    }
    // The domain page's link is left to its own tool.
    EXPECT_FALSE(hooks.domain_of);
}

}  // namespace
