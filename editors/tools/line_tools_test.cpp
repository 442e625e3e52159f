// The curve, angle-specified line and tangent line tools driven through
// the view manager: the Bézier controls' padding, a repeated click, the
// preview ending at the mouse; the angle label's values and its opaque
// text; the tangent's circle checks with their messages, the nearer
// tangent point and the end carried along the tangent (upright ones too).
#include <algorithm>

#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/tools/core/editor_messages.h"
#include "platform/text/encoding.h"
#include "editors/tools/curve_tool.h"
#include "editors/tools/drawing_tools_test_support.h"
#include "editors/tools/protractor_tool.h"
#include "editors/tools/tangent_line_tool.h"

namespace {

// Records the options each text run was drawn with.
class text_options_dc : public gdi_trace_dc {
  public:
    struct run {
        std::string text;
        uint32_t options;
        std::string face;
        int rop2;
    };
    std::vector<run> texts;

  protected:
    void device_text(const gdi_device_text& t) override {
        texts.push_back({ucs2_to_utf8(t.text), t.options, font().face, rop2()});
        gdi_trace_dc::device_text(t);
    }
};

class LineTools : public DrawingTools {
  protected:
    ZmEllipse* Circle(gdi_point c, int32_t rx, int32_t ry) {
        auto* e = static_cast<ZmEllipse*>(factory().CreateFigure(ZmEllipse::kTypeId));
        e->SetEllipse(c.x, c.y, c.x + rx, c.y + ry);
        e->Update();
        db().AddObject(e, 0);
        return e;
    }
    static std::pair<gdi_point, gdi_point> Ends(ZmLine* l) {
        const gdi_point o = l->Origin();
        return {{l->End(0).x + o.x, l->End(0).y + o.y}, {l->End(1).x + o.x, l->End(1).y + o.y}};
    }
};

TEST_F(LineTools, BezierControlsArePaddedWithTheLastPoint) {
    struct row {
        size_t in, out;
    };
    for (row r : {row{1, 1}, row{2, 4}, row{3, 4}, row{4, 4}, row{5, 7}, row{6, 7}, row{7, 7}}) {
        std::vector<gdi_point> p;
        for (size_t i = 0; i < r.in; ++i)
            p.push_back({int32_t(i) * 100, int32_t(i % 2) * 100});
        const std::vector<gdi_point> c = zc_bezier_controls(p);
        EXPECT_EQ(c.size(), r.out) << r.in;
        for (size_t i = r.in; i < c.size(); ++i)
            EXPECT_EQ(c[i], p.back());
    }
}

TEST_F(LineTools, ACurveIsClickedOnceAPointAndItsPreviewEndsAtTheMouse) {
    for (uint32_t command : {32857u, 32848u}) {
        auto* tool = Choose<ZcDrawSplineCurveController>(command);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->Kind(), command == 32857 ? ZmSplineCurve::kSpline : ZmSplineCurve::kBezier);
        Click({1000, 1000});
        Click({1000, 1000});
        EXPECT_EQ(tool->Clicked().size(), 1u);
        Move({3000, 2000});
        Click({3000, 2000});
        EXPECT_EQ(tool->CurrentStep(), 2);
        dc.lines.clear();
        Move({5000, 1000});
        EXPECT_EQ(tool->Preview().back(), (gdi_point{5000, 1000}));
        // The drawn preview is the curve through to the mouse.
        const std::vector<gdi_point> line = zc_curve_preview(tool->Preview(), tool->Kind());
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), (gdi_point{5000, 1000}));
        EXPECT_GE(Traced("polyline"), 1);
        DoubleClick({5000, 1000});
        EXPECT_EQ(tool->Clicked().size(), 0u);
        EXPECT_EQ(tool->CurrentStep(), 1);
        EXPECT_EQ(tool->InProgress(), 0);
    }
    ASSERT_EQ(All<ZmSplineCurve>().size(), 2u);
    for (ZmSplineCurve* c : All<ZmSplineCurve>()) {
        ASSERT_EQ(c->ControlPoints().size(), 3u);
        EXPECT_EQ(Points(c).back(), (gdi_point{5000, 1000}));
    }
    EXPECT_EQ(All<ZmSplineCurve>()[0]->CurveKind(), ZmSplineCurve::kSpline);
    EXPECT_EQ(All<ZmSplineCurve>()[1]->CurveKind(), ZmSplineCurve::kBezier);
}

TEST_F(LineTools, TheCurvesBackStepRemovesTheLastPoint) {
    auto* tool = Choose<ZcDrawSplineCurveController>(32848);
    Click({1000, 1000});
    Click({2000, 3000});
    views().FireStepBack();
    EXPECT_EQ(tool->Clicked(), (std::vector<gdi_point>{{1000, 1000}}));
    views().FireStepBack();
    EXPECT_EQ(tool->InProgress(), 0);
    EXPECT_EQ(tool->CurrentStep(), 1);
    // A double click on one point builds nothing.
    DoubleClick({1000, 1000});
    EXPECT_TRUE(All<ZmSplineCurve>().empty());
}

TEST_F(LineTools, TheAngleLabelsValue) {
    struct row {
        gdi_point s0, e0, e;
        bool shift;
        int degrees;
    };
    const row rows[] = {
        {{0, 0}, {1000, 0}, {0, -1000}, false, 90},
        {{0, 0}, {1000, 0}, {0, 1000}, false, 270},
        {{0, 0}, {0, 1000}, {1000, 0}, false, 90},
        {{0, 0}, {1000, 0}, {1000, 0}, false, 0},
        {{0, 0}, {1000, 0}, {1000, -1000}, false, 45},
        // Just under 45 degrees truncates to 44; Shift shows 45.
        {{0, 0}, {1000, 0}, {1000, -990}, false, 44},
        {{0, 0}, {1000, 0}, {1000, -990}, true, 45},
        {{0, 0}, {1000, 0}, {-1000, 20}, true, 180},
    };
    for (const row& r : rows)
        EXPECT_EQ(zc_protractor_angle(r.s0, r.e0, r.s0, r.e, r.shift), r.degrees)
            << r.e.x << "," << r.e.y << (r.shift ? " shift" : "");
    EXPECT_EQ(zc_protractor_degrees(1e-15, 0, false), 359);
    EXPECT_EQ(zc_protractor_label(90), " 90ﾟ");
    EXPECT_EQ(zc_protractor_label(0), "  0ﾟ");
}

TEST_F(LineTools, AFanOfSegmentsFromOneVertexWithItsOpaqueLabel) {
    auto* tool = Choose<ZcDrawProtractorController>(32858);
    ASSERT_NE(tool, nullptr);
    Drag({1000, 1000}, {2000, 1000});
    EXPECT_EQ(tool->CurrentStep(), 3);
    EXPECT_TRUE(tool->ArmDrawn());
    ASSERT_EQ(All<ZmLine>().size(), 1u);
    text_options_dc label_dc;
    views().FireMouseMove(1000, 0, 0, &label_dc);
    views().FireHover(1000, 0, 0, &label_dc);
    EXPECT_EQ(tool->Label(), " 90ﾟ");
    // The label is text over its filled box in the plain mix, not inverted.
    ASSERT_EQ(label_dc.texts.size(), 1u);
    EXPECT_EQ(label_dc.texts[0].text, " 90ﾟ");
    EXPECT_EQ(label_dc.texts[0].options & GDI_ETO_OPAQUE, uint32_t(GDI_ETO_OPAQUE));
    EXPECT_EQ(label_dc.texts[0].face, "ＭＳ ゴシック");
    EXPECT_EQ(label_dc.texts[0].rop2, GDI_R2_COPYPEN);
    Click({1000, 0});
    Move({0, 1000});
    Click({0, 1000});
    EXPECT_EQ(All<ZmLine>().size(), 3u);
    for (ZmLine* l : All<ZmLine>())
        EXPECT_EQ(Ends(l).first, (gdi_point{1000, 1000}));
    // A double click ends the series and keeps every segment.
    DoubleClick({0, 1000});
    EXPECT_FALSE(tool->ArmDrawn());
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(All<ZmLine>().size(), 4u);
}

TEST_F(LineTools, TheTangentEndSlidesAlongTheTangent) {
    struct row {
        gdi_point p, t, mouse, end;
    };
    const row rows[] = {
        {{0, 0}, {1000, 0}, {3000, 500}, {3000, 0}},          // level: straight below the mouse
        {{0, 0}, {1000, -2000}, {2000, -1000}, {500, -1000}},  // steep: the one level with it
        // Upright: level with the mouse (the slope used to divide by zero).
        {{1000, 0}, {1000, 2000}, {3000, 1500}, {1000, 1500}},
        {{1000, 0}, {1000, -2000}, {-500, -3000}, {1000, -3000}},
    };
    for (const row& r : rows)
        EXPECT_EQ(zc_project_on_tangent(r.p, r.t, r.mouse), r.end) << r.mouse.x << "," << r.mouse.y;
}

TEST_F(LineTools, TangentsOnlyToCirclesFromOutside) {
    zv_recording_answerer answers;
    Circle({5000, 5000}, 1000, 1000);
    Circle({15000, 5000}, 1500, 800);
    ZmEllipse* turned = Circle({5000, 15000}, 1000, 1000);
    turned->Scale(5000, 15000, 1.5f, 1.5f);
    auto* arc = static_cast<ZmArc*>(factory().CreateFigure(ZmArc::kTypeId));
    arc->SetArc(15000, 15000, 16000, 16000, 16000, 15000, 15000, 14000);
    arc->Update();
    db().AddObject(arc, 0);
    auto* tool = Choose<ZcTangentLineController>(32859);
    ASSERT_NE(tool, nullptr);
    struct row {
        gdi_point start, pick;
        const char* message;
        int phase;
    };
    const row rows[] = {
        {{8000, 1000}, {15000 + 1500, 5000}, kZcMsgTangentNotCircle, 0},
        {{1000, 11000}, {5000 + 1500, 15000}, kZcMsgTangentTransformed, 0},
        {{5200, 5200}, {6000, 5000}, kZcMsgTangentInside, 0},
        {{12000, 12000}, {16000, 15000}, nullptr, 3},  // an arc is a circle
    };
    for (const row& r : rows) {
        answers.messages.clear();
        Click(r.start);
        EXPECT_EQ(tool->Phase(), 2);
        Click(r.pick);
        EXPECT_EQ(tool->Phase(), r.phase) << r.start.x;
        if (r.message) {
            ASSERT_EQ(answers.texts().size(), 1u);
            EXPECT_EQ(answers.texts()[0], r.message);
        } else {
            EXPECT_TRUE(answers.texts().empty());
        }
    }
    EXPECT_TRUE(All<ZmLine>().empty());
}

TEST_F(LineTools, TheNearerTangentPointWinsAndTheSegmentStartsOutside) {
    Circle({5000, 5000}, 1000, 1000);
    auto* tool = Choose<ZcTangentLineController>(32859);
    for (int side : {-1, 1}) {
        Click({5000, 1000});
        // A click on the circle on one side of the point.
        Click({5000 + side * 1000, 5000});
        ASSERT_EQ(tool->Phase(), 3);
        EXPECT_EQ(tool->TangentPoint().x > 5000, side > 0);
        Move({5000 + side * 3000, 8000});
        const gdi_point end = tool->EndPoint();
        Click({5000 + side * 3000, 8000});
        EXPECT_EQ(tool->Phase(), 0);
        ZmLine* l = All<ZmLine>().back();
        EXPECT_EQ(Ends(l).first, (gdi_point{5000, 1000}));
        EXPECT_EQ(Ends(l).second, end);
    }
    EXPECT_EQ(All<ZmLine>().size(), 2u);
    // A click on empty space waits for the circle.
    Click({20000, 1000});
    Click({25000, 25000});
    EXPECT_EQ(tool->Phase(), 2);
}

}  // namespace
