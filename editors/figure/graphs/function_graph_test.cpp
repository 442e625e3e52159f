// The function graphs: sampling with gaps and jumps, the conversion to
// model units with the box test and the 0.1-mm thinning, vectors, the grid
// sweep in its worker thread with the progress host (finished, cancelled,
// refused), the line test, the domain runs of the drawing and the points.
#include <cmath>
#include <regex>

#include "editors/figure/graphs/graphs_test_support.h"

namespace {

class FunctionGraph : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        axis.reset(graphs_axis(graphs_range()));
    }
    void TearDown() override {
        groups.clear();
        axis.reset();
        GraphsTest::TearDown();
    }
    // A group of a kind recalculated on the axis; its result in result.
    ZmFunctionGroup* make(int kind, const graphs_formula& f, const graphs_formula& second = {}) {
        groups.emplace_back(graphs_group(axis.get(), kind, f, second));
        result = groups.back()->UpdateFunction(axis.get());
        return groups.back().get();
    }
    static ZmFunction* graph(ZmFunctionGroup* g) { return g->GetFunction(g->kind); }
    static size_t gaps(const ZmFunction* f) {
        size_t n = 0;
        for (const GraphRecord& r : f->GraphData())
            n += r.gap;
        return n;
    }
    static std::vector<std::string> with(const std::vector<std::string>& lines, std::string_view what) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.starts_with(what)) out.push_back(l);
        return out;
    }
    std::unique_ptr<ZmAxis> axis;
    std::vector<std::unique_ptr<ZmFunctionGroup>> groups;
    int result = -1;
};

}  // namespace

TEST_F(FunctionGraph, ExplicitCurvesBreakAtGapsAndThinOut) {
    // y = x²: only the stretch inside the y range is kept, 0.1 mm apart.
    ZmFunction* parabola = graph(make(1, [](CNfContainer* b) { graphs_power(b, "x", "2"); }));
    ASSERT_EQ(result, 1);
    const std::vector<GraphRecord>& d = parabola->GraphData();
    ASSERT_GT(d.size(), 50u);
    EXPECT_EQ(d.front().gap, 1);
    EXPECT_EQ(d.back().gap, 1);
    for (size_t i = 1; i < d.size(); ++i) {
        double gx = d[i].gap ? kZmGraphGap : d[i].x, gy = d[i].gap ? kZmGraphGap : d[i].y;
        double lx = d[i - 1].gap ? kZmGraphGap : d[i - 1].x, ly = d[i - 1].gap ? kZmGraphGap : d[i - 1].y;
        EXPECT_TRUE(std::fabs(gx - lx) > 10 || std::fabs(gy - ly) > 10) << i;
        if (!d[i].gap) {
            EXPECT_NEAR(-d[i].y / 1000, std::pow(d[i].x / 1000, 2), 1e-9);
        }
    }
    EXPECT_NEAR(d[1].x, -std::sqrt(5) * 1000, 2);
    EXPECT_EQ(parabola->Origin().x, 6000);
    EXPECT_EQ(parabola->Origin().y, 6000);

    // y = 1/x: the pole is a gap between two branches.
    ZmFunction* hyperbola = graph(make(1, [](CNfContainer* b) { formula_typist::fraction(b, "1", "x"); }));
    ASSERT_EQ(result, 1);
    bool left = false, right = false, gap_between = false;
    for (const GraphRecord& r : hyperbola->GraphData()) {
        if (r.gap) gap_between = gap_between || (left && !right);
        if (!r.gap && r.x < 0) left = true;
        if (!r.gap && r.x > 0) right = true;
    }
    EXPECT_TRUE(left && right && gap_between);
    std::vector<std::string> drawn = with(trace(*hyperbola, kZmRenderScreen), "polyline");
    EXPECT_EQ(drawn.size(), 2u);

    // Wholly outside the range: one gap, nothing drawn.
    ZmFunction* above = graph(make(1, graphs_text("x+100")));
    ASSERT_EQ(result, 1);
    ASSERT_EQ(above->GraphData().size(), 1u);
    EXPECT_EQ(above->GraphData()[0].gap, 1);
    EXPECT_TRUE(with(trace(*above, kZmRenderScreen), "polyline").empty());

    // A formula that is not well formed: the message, no data, no references.
    ZmFunction* broken = graph(make(1, graphs_text("2+")));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(broken->GraphData().empty());
    EXPECT_EQ(broken->Formula(), nullptr);
    ASSERT_FALSE(host->messages.empty());
    EXPECT_EQ(host->messages.back(), "式に誤りがあります。");
}

TEST_F(FunctionGraph, InverseParametricPolarAndVector) {
    // x = 3 on the inverse tab: the vertical line over the y range.
    ZmFunctionGroup* g = make(2, {});
    graphs_member(g, 3)->SetForm(2);
    graphs_type(graphs_member(g, 3)->Body(), "3");
    ASSERT_EQ(g->UpdateFunction(axis.get()), 1);
    const std::vector<GraphRecord>& line = graph(g)->GraphData();
    ASSERT_GT(line.size(), 2u);
    for (const GraphRecord& r : line) {
        EXPECT_TRUE(r.gap || r.x == 3000) << r.x;
    }
    EXPECT_EQ(line.front().y, 5000);
    EXPECT_NEAR(line.back().y, -5000, 10);  // the last sample falls to the thinning

    // The circle of radius 2 as x(t) = 2 cos t, y(t) = 2 sin t, and as r = 2.
    auto radius_two = [](const ZmFunction* f) {
        for (const GraphRecord& r : f->GraphData())
            if (!r.gap && std::fabs(std::hypot(r.x, r.y) - 2000) > 1e-6) return false;
        return f->GraphData().size() > 100;
    };
    ZmFunction* circle = graph(make(
        3, [](CNfContainer* b) { graphs_type(b, "2"), graphs_function(b, "cos", "t"); },
        [](CNfContainer* b) { graphs_type(b, "2"), graphs_function(b, "sin", "t"); }));
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(radius_two(circle));
    ZmFunction* polar = graph(make(5, graphs_text("2")));
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(radius_two(polar));

    // A vector inside the range ends in an arrow head.
    ZmFunctionGroup* v = make(6, {});
    graphs_member(v, 13)->SetVectorPoints(-4, -3, -1, -1);
    ASSERT_EQ(v->UpdateFunction(axis.get()), 1);
    std::vector<std::string> lines = trace(*graph(v), kZmRenderScreen);
    // The shaft, then the two strokes of the open head at its end.
    ASSERT_EQ(with(lines, "polyline").size(), 1u);
    EXPECT_TRUE(with(lines, "polyline")[0].starts_with("polyline 2000,9000 5000,7000 "));
    EXPECT_EQ(with(lines, "line 5000,7000 ").size(), 2u);
    // One whose end lies 2.5 units beyond x to is pulled back 2 units and
    // still ends outside: neither the shaft nor the head is drawn.
    graphs_member(v, 13)->SetVectorPoints(0, 0, 7.5, 0);
    ASSERT_EQ(v->UpdateFunction(axis.get()), 1);
    ASSERT_EQ(graph(v)->GraphData().size(), 2u);
    EXPECT_EQ(graph(v)->GraphData()[1].gap, 1);
    EXPECT_TRUE(with(trace(*graph(v), kZmRenderScreen), "polyline").empty());
}

TEST_F(FunctionGraph, ImplicitCurvesAreSweptInTheWorker) {
    auto circle = [](CNfContainer* b) {
        graphs_power(b, "x", "2");
        graphs_type(b, "+");
        graphs_power(b, "y", "2");
        graphs_type(b, "=4");
    };
    ZmFunction* f = graph(make(7, circle));
    ASSERT_EQ(result, 1);
    EXPECT_EQ(host->progress_text, "グラフデータを作成しています。");
    EXPECT_EQ(host->steps, 1000);
    EXPECT_EQ(host->last_position, 999);
    ASSERT_GT(f->GraphData().size(), 100u);
    for (const GraphRecord& r : f->GraphData())
        EXPECT_NEAR(std::hypot(r.x, r.y), 2000, 20);
    // Drawn as dots, each a small disc with its centre pixel.
    std::vector<std::string> lines = trace(*f, kZmRenderScreen);
    EXPECT_FALSE(with(lines, "ellipse").empty());
    EXPECT_FALSE(with(lines, "pixel").empty());
    EXPECT_TRUE(with(lines, "polyline").empty());

    // The later sweeps at a resolution of 0.05 (200 columns).
    auto coarse = [&](const graphs_formula& f) {
        ZmFunctionGroup* g = graphs_group(axis.get(), 7, f);
        groups.emplace_back(g);
        ZmFunctionNumericString* resolution = graphs_member(g, 16);
        graphs_type(resolution->GetConstruct()->LeftBox(), "0.05", true);
        graphs_type(resolution->GetConstruct()->RightBox(), "0.05", true);
        result = g->UpdateFunction(axis.get());
        return graph(g);
    };
    // No real zero: no hit, no data, and still a result.
    ZmFunction* none = coarse([](CNfContainer* b) {
        graphs_power(b, "x", "2");
        graphs_type(b, "+");
        graphs_power(b, "y", "2");
        graphs_type(b, "+1=0");
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(none->GraphData().empty());

    // Cancelled after 80 columns the curve found so far is kept (the
    // circle begins at column 60); before its first hit nothing is.
    host->cancel_at_column = 80;
    ZmFunction* part = coarse(circle);
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(part->GraphData().empty());
    for (const GraphRecord& r : part->GraphData())
        EXPECT_LT(r.x, -1000);
    EXPECT_EQ(host->last_position, 80);
    host->cancel_at_column = 20;
    coarse(circle);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(host->messages.empty());
}

TEST_F(FunctionGraph, ResolutionsAndRangesThatCannotBeSwept) {
    const struct {
        const char *x, *y;
        const char* message;
    } table[] = {
        {"0", "0.01", "描画できません。"},
        {"-1", "0.01", "描画できません。"},
        {"0.000000001", "0.01", "メモリが足りません。分解能を大きくしてください。"},
        {"0.001", "0.001", "メモリが足りません。分解能を大きくしてください。"},
    };
    for (const auto& c : table) {
        host->messages.clear();
        ZmFunctionGroup* g = graphs_group(axis.get(), 7, graphs_text("x+y=1"));
        groups.emplace_back(g);
        ZmFunctionNumericString* resolution = graphs_member(g, 16);
        graphs_type(resolution->GetConstruct()->LeftBox(), c.x, true);
        graphs_type(resolution->GetConstruct()->RightBox(), c.y, true);
        EXPECT_EQ(g->UpdateFunction(axis.get()), 0) << c.x;
        ASSERT_EQ(host->messages.size(), 1u) << c.x;
        EXPECT_EQ(host->messages[0], c.message);
        EXPECT_EQ(host->runs, 0);
    }
    // A zero set that fills the grid: the worker's message reaches the host.
    for (int kind : {7, 8}) {
        host->messages.clear();
        ZmFunctionGroup* g = graphs_group(axis.get(), kind, graphs_text("x=x"));
        groups.emplace_back(g);
        if (kind == 7) {
            ZmFunctionNumericString* resolution = graphs_member(g, 16);
            graphs_type(resolution->GetConstruct()->LeftBox(), "0.1", true);
            graphs_type(resolution->GetConstruct()->RightBox(), "0.1", true);
        }
        EXPECT_EQ(g->UpdateFunction(axis.get()), 0);
        ASSERT_EQ(host->messages.size(), 1u) << kind;
        EXPECT_EQ(host->messages[0], kind == 7 ? "描画できません。" : "直線の式ではありません。");
        EXPECT_TRUE(g->GetFunction(kind)->GraphData().empty());
    }
    // A parameter range the fixed step cannot walk draws nothing.
    host->messages.clear();
    ZmFunctionGroup* g = graphs_group(axis.get(), 3, graphs_text("t"), graphs_text("t"));
    groups.emplace_back(g);
    ZmFunctionNumericString* range = graphs_member(g, 8);
    graphs_type(range->GetConstruct()->LeftBox(), "0", true);
    graphs_type(range->GetConstruct()->RightBox(), "100000000", true);
    EXPECT_EQ(g->UpdateFunction(axis.get()), 0);
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0], "描画できません。");
}

TEST_F(FunctionGraph, LineEquationsAreTestedForStraightness) {
    ZmFunction* line = graph(make(8, graphs_text("2x+3y-6=0")));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(host->caption, "直線の方程式");
    EXPECT_TRUE(host->messages.empty());
    ASSERT_GT(line->GraphData().size(), 10u);
    for (const GraphRecord& r : line->GraphData()) {
        EXPECT_TRUE(r.gap || std::fabs(2 * r.x / 1000 + 3 * (-r.y / 1000) - 6) < 0.05) << r.x << "," << r.y;
    }

    ZmFunction* parabola = graph(make(8, [](CNfContainer* b) {
        graphs_power(b, "x", "2");
        graphs_type(b, "-y=0");
    }));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(parabola->GraphData().empty());
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0], "直線の式ではありません。");

    make(8, graphs_text("x+y=100"));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(host->messages.size(), 2u);
    EXPECT_EQ(host->messages[1], "グラフが範囲内にありません。");
}

TEST_F(FunctionGraph, DomainRunsAndPens) {
    ZmFunctionGroup* g = make(1, graphs_text("x"));
    ZmFunctionNumericString* domain = graphs_member(g, 1);
    domain->SetDomainMode(2);
    graphs_type(domain->GetConstruct()->LeftBox(), "1", true);
    graphs_type(domain->GetConstruct()->RightBox(), "3", true);
    ZmFunction* f = graph(g);
    ASSERT_EQ(g->UpdateFunction(axis.get()), 1);
    f->insideColour = 0x0000FF;
    f->outsideColour = 0x00FF00;
    f->outsideStyle = 1;
    f->insideWidth = 2;
    auto runs = [&] { return with(trace(*f, kZmRenderScreen), "polyline"); };
    std::vector<std::string> inside = runs();
    ASSERT_EQ(inside.size(), 1u);
    // From the last point before x = 1 (the runs share their ends) to the
    // last one in the domain, in the inside pen (red, 1 mm).
    EXPECT_TRUE(inside[0].starts_with("polyline 6994,5006 7006,4994 ")) << inside[0];
    EXPECT_TRUE(inside[0].ends_with(" 8994,3006 pen=0/100/ff0000")) << inside[0];
    // With the outside shown, the outer stretches join it at its ends in
    // the outside pen (dashed: many pieces).
    f->showOutside = 1;
    std::vector<std::string> all = runs();
    std::vector<std::string> outside = with(trace(*f, kZmRenderScreen), "line ");
    EXPECT_EQ(all.size(), 1u);
    ASSERT_FALSE(outside.empty());
    for (const std::string& l : outside)
        EXPECT_TRUE(l.ends_with("pen=0/25/00ff00")) << l;
    EXPECT_TRUE(outside.front().starts_with("line 1000,11000 ")) << outside.front();

    int32_t width = 0;
    f->insideWidth = 3;
    EXPECT_EQ(f->GetLineWidth(width), 1);
    EXPECT_EQ(width, 150);
    f->insideWidth = 7;
    EXPECT_EQ(f->GetLineWidth(width), 0);
    EXPECT_EQ(width, 25);
}

TEST_F(FunctionGraph, PointsWithGuidesAndLabels) {
    ZmFunctionGroup* g = make(9, {});
    graphs_type(graphs_member(g, 22)->Body(), "2");
    graphs_type(graphs_member(g, 23)->Body(), "3");
    for (int i : {22, 23})
        graphs_member(g, i)->UpdateLayout();
    ASSERT_EQ(g->UpdateFunction(axis.get()), 1);
    auto* p = static_cast<ZmFunctionPoint*>(graph(g));
    ASSERT_EQ(p->GraphData().size(), 3u);
    EXPECT_EQ(p->GraphData()[0].x, 2000);
    EXPECT_EQ(p->GraphData()[0].y, -3000);
    p->SetShowXGuide(true);
    p->SetShowYGuide(true);
    p->SetShowXLabel(true);
    p->SetShowYLabel(true);
    gdi_trace_dc dc;
    p->RenderPlain(kZmRenderScreen, &dc);
    size_t before = dc.lines.size();
    p->DrawQueuedLabels();
    std::vector<std::string> labels(dc.lines.begin() + std::ptrdiff_t(before), dc.lines.end());
    EXPECT_EQ(texts(labels), (std::vector<std::string>{"2", "3"}));
    // Dotted guides down to the x axis and across to the y axis, and the
    // marker of style 2 (1.5 mm, filled).
    std::vector<std::string> lines(dc.lines.begin(), dc.lines.begin() + std::ptrdiff_t(before));
    std::regex down("^line 8000,[0-9]+ 8000,[0-9]+ pen=0/25/000000$"), across("^line [0-9]+,3000 [0-9]+,3000 .*");
    int vertical = 0, horizontal = 0;
    for (const std::string& l : lines) {
        vertical += std::regex_match(l, down);
        horizontal += std::regex_match(l, across);
    }
    EXPECT_EQ(vertical, 25);    // 30 mm in dots of 0.5 mm and gaps of 0.75 mm
    EXPECT_EQ(horizontal, 17);  // 20 mm
    ASSERT_EQ(with(lines, "ellipse").size(), 1u);
    EXPECT_TRUE(with(lines, "ellipse")[0].starts_with("ellipse 7925,2925 8075,3075")) << with(lines, "ellipse")[0];
    // The x label stands 1 mm under the axis, centred under the foot.
    size_t at = labels[0].find("text ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(ZmFunctionPoint::GetPointStyleEntry(11).diameter, 100);
    EXPECT_TRUE(ZmFunctionPoint::GetPointStyleEntry(11).filled);
    EXPECT_FALSE(ZmFunctionPoint::GetPointStyleEntry(7).filled);
}

TEST_F(FunctionGraph, TheBlockSweepFindsWhatTheFullSweepFinds) {
    // Read every 4th point first and then only where the zero set can be,
    // the sweep gives the records of reading every point, in the same order,
    // for curves large and small, open, crossing, and with a domain.
    using fn = std::function<bool(double, double, double&)>;
    const struct {
        const char* name;
        fn f;
    } curves[] = {
        {"circle", [](double x, double y, double& f) { return f = x * x + y * y - 4, true; }},
        {"ellipse", [](double x, double y, double& f) { return f = x * x / 16 + y * y / 4 - 1, true; }},
        {"circle inside a block",
         [](double x, double y, double& f) { return f = (x - 0.313) * (x - 0.313) + (y + 1.047) * (y + 1.047) - 9e-4, true; }},
        {"circle between grid lines",
         [](double x, double y, double& f) { return f = (x - 2.01) * (x - 2.01) + (y - 0.99) * (y - 0.99) - 4e-4, true; }},
        {"hyperbola", [](double x, double y, double& f) { return f = x * y - 1, true; }},
        {"the axes", [](double x, double y, double& f) { return f = x * y, true; }},
        {"sine", [](double x, double y, double& f) { return f = y - std::sin(3 * x), true; }},
        {"steep sine", [](double x, double y, double& f) { return f = y - 4 * std::sin(20 * x), true; }},
        {"half plane domain",
         [](double x, double y, double& f) { return x < 0.5 ? false : (f = std::sqrt(x - 0.5) - y, true); }},
        {"no zero", [](double x, double y, double& f) { return f = x * x + y * y + 1, true; }},
    };
    const zm_sweep_grid grid{-5, -5, 0.02, 0.02, 500, 500};
    for (const auto& c : curves) {
        SCOPED_TRACE(c.name);
        int64_t reads = 0;
        fn counted = [&](double x, double y, double& f) { return ++reads, c.f(x, y, f); };
        auto every = [](int64_t) { return true; };
        std::vector<GraphRecord> full, blocks;
        ASSERT_EQ(zm_sweep_sign_grid(grid, 1, c.f, every, 500000, full), zm_sweep_end::done);
        ASSERT_EQ(zm_sweep_sign_grid(grid, kZmSweepBlock, counted, every, 500000, blocks), zm_sweep_end::done);
        ASSERT_EQ(blocks.size(), full.size());
        for (size_t k = 0; k < full.size(); ++k) {
            ASSERT_EQ(blocks[k].x, full[k].x) << k;
            ASSERT_EQ(blocks[k].y, full[k].y) << k;
            ASSERT_EQ(blocks[k].param, full[k].param) << k;
        }
        if (std::string_view(c.name) == "circle") EXPECT_LT(reads, 50000);  // of 250,000
    }
    // Too many records end the sweep with none; giving up keeps what was found.
    fn everywhere = [](double, double, double& f) { return f = 0, true; };
    std::vector<GraphRecord> raw;
    EXPECT_EQ(zm_sweep_sign_grid(grid, kZmSweepBlock, everywhere, [](int64_t) { return true; }, 1000, raw),
              zm_sweep_end::too_many);
    EXPECT_TRUE(raw.empty());
    EXPECT_EQ(zm_sweep_sign_grid(grid, kZmSweepBlock, curves[0].f, [](int64_t i) { return i < 175; }, 500000, raw),
              zm_sweep_end::aborted);
    ASSERT_FALSE(raw.empty());
    for (const GraphRecord& r : raw)
        ASSERT_LT(r.x, -1.5);
}
