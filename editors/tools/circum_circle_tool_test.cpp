// The circum-circle tool: three clicks give the circle through them as a
// circle-of-a-triangle figure of the circumscribed kind; three points on
// one line build nothing, say so, and the tool waits for another third
// point (so do the other three-point tools); the back button after two
// clicks leaves one.
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/tools/circum_circle_tool.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/three_controller.h"
#include "editors/tools/drawing_tools_test_support.h"

namespace {

class CircumCircleTool : public DrawingTools {};

TEST_F(CircumCircleTool, ThreeClicksGiveTheCircleThroughThem) {
    auto* tool = Choose<ZcDrawCircumCircleController>(32788);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->declared_steps, 1);
    EXPECT_EQ(dynamic_cast<ZmTangent*>(tool->Pending())->CircleKind(), ZmTangent::kCircumscribed);
    // A right triangle: the centre is the hypotenuse's middle.
    Click({0 + 1000, 1000});
    Click({4000 + 1000, 1000});
    EXPECT_EQ(tool->InProgress(), 1);
    // On one line with the first two: no circle, the two points wait.
    Click({8000 + 1000, 1000});
    EXPECT_TRUE(All<ZmTangent>().empty());
    EXPECT_EQ(tool->Count(), 2);
    Click({1000, 3000 + 1000});
    ASSERT_EQ(All<ZmTangent>().size(), 1u);
    ZmTangent* t = All<ZmTangent>()[0];
    EXPECT_EQ(t->CircleKind(), ZmTangent::kCircumscribed);
    EXPECT_TRUE(zc_near(t->GetMappedCenter(), {3000, 2500}, 2));
    EXPECT_NEAR(t->RadiusX(), 2500, 2);
    EXPECT_EQ(tool->Count(), 0);
    EXPECT_EQ(tool->InProgress(), 0);
    EXPECT_EQ(db().SnapshotCount(), 1u);
}

TEST_F(CircumCircleTool, AThirdPointOnTheLineOfTheFirstTwoIsRefusedAndAnotherAwaited) {
    struct row {
        const char* what;
        uint32_t command;
        gdi_point third;
    };
    const row rows[] = {
        {"circum-circle, on the line beyond", 32788, {9000, 1000}},
        {"circum-circle, on the first point", 32788, {1000, 1000}},
        {"in-circle, between the two", 32789, {3000, 1000}},
        {"circumcentre, on the line beyond", 32992, {-3000, 1000}},
        {"circle through three points", 32785, {9000, 1000}},
    };
    for (const row& r : rows) {
        auto* tool = Choose<ZcThreeController>(r.command);
        ASSERT_NE(tool, nullptr) << r.what;
        const size_t before = db().SnapshotCount();
        zv_recording_answerer answers;
        Click({1000, 1000});
        Click({5000, 1000});
        Click(r.third);
        EXPECT_EQ(answers.texts(), std::vector<std::string>{kZcMsgNoTriangle}) << r.what;
        EXPECT_EQ(db().SnapshotCount(), before) << r.what;
        EXPECT_EQ(tool->Count(), 2) << r.what;
        EXPECT_EQ(tool->InProgress(), 1) << r.what;
        // A point off the line completes the triangle.
        Click({1000, 4000});
        EXPECT_EQ(db().SnapshotCount(), before + 1) << r.what;
        EXPECT_EQ(tool->Count(), 0) << r.what;
        EXPECT_EQ(answers.texts().size(), 1u) << r.what;
        manager().SetNeutral();
    }
}

TEST_F(CircumCircleTool, BackAfterTwoClicksLeavesOne) {
    auto* tool = Choose<ZcDrawCircumCircleController>(32788);
    Click({1000, 1000});
    Click({5000, 1000});
    views().FireStepBack();
    EXPECT_EQ(tool->Count(), 1);
    EXPECT_EQ(tool->Point(0), (gdi_point{1000, 1000}));
}

}  // namespace
