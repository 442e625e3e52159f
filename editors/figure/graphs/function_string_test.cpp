// The function strings: their default texts per kind, mode and school
// type, the forms of the left-hand side, compiling and evaluating the body,
// the domain modes, typed numbers, the vector text and the point label.
#include "editors/figure/graphs/graphs_test_support.h"

namespace {

// Builds an axis and a function group on it, picks a member string by its position and compares
// the characters it shows or the numbers it evaluates to. The class adds nothing to GraphsTest and
// only names the suite. In these tests the axis is declared before its groups, so it outlives
// them.
class FunctionString : public GraphsTest {};

}  // namespace

TEST_F(FunctionString, DefaultTextsByKindModeAndSchoolType) {
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range()));
    const struct {
        int school, position;
        const char* shown;
    } table[] = {
        {3, 0, "f(x)="},
        {3, 1, "−5.0≦x≦5.0"},
        {3, 3, "f(x)="},
        {3, 6, "x(t)="},
        {3, 7, "y(t)="},
        {3, 8, "−2π≦t≦2π"},
        {3, 10, "r(t)="},
        {3, 11, "−2π≦t≦2π"},
        {3, 13, " (0,0) (0,0)"},
        {3, 16, "xの軌跡の細かさ=0.01"},
        {3, 19, "−5.0≦x≦5.0"},
        {2, 0, "y="},
        {2, 3, "x="},
        {2, 4, "−5.0≦y≦5.0"},
    };
    for (const auto& c : table) {
        // Both school type settings come before graphs_group, because the member strings are
        // created there and the expected left-hand side depends on the school: position 0 shows
        // f(x)= for 3 but y= for 2.
        SetCurrentSchoolType(c.school);
        db().SetSchoolType(c.school);
        std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 0, {}));
        EXPECT_EQ(graphs_shown(graphs_member(g.get(), c.position)), c.shown) << c.school << " " << c.position;
    }
    // The second line of the resolution is hidden until it is chosen.
    SetCurrentSchoolType(3);
    // The last table rows left the school type at 2, so it goes back to 3 before the next group is
    // built.
    db().SetSchoolType(3);
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 0, {}));
    ZmFunctionNumericString* resolution = graphs_member(g.get(), 16);
    resolution->SetDomainMode(2);
    EXPECT_EQ(graphs_shown(resolution), "yの軌跡の細かさ=0.01");
    double x = 0, y = 0;
    EXPECT_TRUE(resolution->EvaluateLower(x));
    EXPECT_TRUE(resolution->EvaluateUpper(y));
    EXPECT_DOUBLE_EQ(x, 0.01);
    EXPECT_DOUBLE_EQ(y, 0.01);
    // The parameter range is read from its text, not from its values.
    ZmFunctionNumericString* t = graphs_member(g.get(), 8);
    ASSERT_TRUE(t->EvaluateLower(x));
    ASSERT_TRUE(t->EvaluateUpper(y));
    // The text's π evaluates as 3.141592, so the bound is -6.283184; a full-precision π here would
    // fail the comparison.
    EXPECT_DOUBLE_EQ(x, -2 * 3.141592);
    EXPECT_DOUBLE_EQ(y, 2 * 3.141592);
    EXPECT_EQ(t->value1, -5);
}

TEST_F(FunctionString, DomainModesFormsAndNumbers) {
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range()));
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 1, {}));
    ZmFunctionNumericString* domain = graphs_member(g.get(), 1);
    const struct {
        int mode;
        // One string runs through these modes in turn, so each row starts from the text the last
        // one left. A bound dropped by mode 3 or 4 has to come back with its number in mode 2.
        const char* shown;
    } modes[] = {{3, "x≧−5.0"}, {4, "x≦5.0"}, {2, "−5.0≦x≦5.0"}, {3, "x≧−5.0"}, {2, "−5.0≦x≦5.0"}};
    for (const auto& m : modes) {
        domain->SetDomainMode(m.mode);
        EXPECT_EQ(graphs_shown(domain), m.shown) << m.mode;
    }
    ZmFunctionNumericString* f = graphs_member(g.get(), 0);
    // Form 0 comes last, after x=, so f(x)= can only appear if SetForm puts it back.
    for (auto [form, shown] : {std::pair{1, "y="}, {2, "x="}, {0, "f(x)="}}) {
        f->SetForm(form);
        EXPECT_EQ(graphs_shown(f), shown);
    }
    // A typed number, the minus as the minus sign.
    ZmFunctionNumericString* x = graphs_member(g.get(), 22);
    x->AppendNumber(-1.5f);
    EXPECT_EQ(graphs_shown(x->Body()), "−1.50");
    // A point's text is one line: neither line choice hides its number.
    const std::string whole = graphs_shown(x);
    for (int mode : {1, 2}) {
        x->SetDomainMode(mode);
        EXPECT_EQ(graphs_shown(x), whole) << mode;
    }
    // The vector's text follows its points.
    ZmFunctionNumericString* v = graphs_member(g.get(), 13);
    // Coordinates are written without padding, 3.5 and 4, unlike AppendNumber, which turned -1.5
    // into two decimals.
    v->SetVectorPoints(1, -2, 3.5, 4);
    EXPECT_EQ(graphs_shown(v), " (1,−2) (3.5,4)");
    // The factory's point is a graph of type word 29.
    std::unique_ptr<ZmObject> point(zm_factory().CreateFigure(ZmFunctionPoint::kFactoryId));
    ASSERT_NE(dynamic_cast<ZmFunctionPoint*>(point.get()), nullptr);
    EXPECT_EQ(point->GetTypeId(), 29);
}

TEST_F(FunctionString, BodiesCompileForTheirVariables) {
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range()));
    const struct {
        int position, form;
        const char* body;
        bool compiles;
        double at, value;
    } table[] = {
        {0, 0, "2x+1", true, 3, 7},  {0, 0, "2t", false, 0, 0},  {3, 2, "3", true, 9, 3},
        {3, 2, "x", false, 0, 0},    {6, 0, "2t", true, 4, 8},   {15, 0, "x+y=1", true, 0, 0},
        {15, 0, "x+1", false, 0, 0}, {22, 0, "7", true, 0, 7},   {22, 0, "x", false, 0, 0},
    };
    for (const auto& c : table) {
        // A fresh group for each row, since graphs_type adds to the body without clearing it.
        std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 1, {}));
        ZmFunctionNumericString* s = graphs_member(g.get(), c.position);
        // The form matters for position 3: with x= on the left, the body may be a constant but may
        // not use x.
        s->SetForm(c.form);
        graphs_type(s->Body(), c.body);
        EXPECT_EQ(s->CompileFormula(), c.compiles) << c.body;
        double v = 0;
        // Kind 7 needs both x and y, so it is left to EvaluateXY below.
        if (c.compiles && s->kind != 7) {
            ASSERT_TRUE(s->Evaluate(c.at, v)) << c.body;
            EXPECT_DOUBLE_EQ(v, c.value) << c.body;
        }
    }
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 7, graphs_text("x+y=1")));
    ZmFunctionNumericString* e = graphs_member(g.get(), 15);
    ASSERT_TRUE(e->CompileFormula());
    double v = 0;
    ASSERT_TRUE(e->EvaluateXY(2, 3, v));
    // An equation evaluates to its left side minus its right: 2 + 3 - 1 = 4. Points on the curve
    // give 0.
    EXPECT_DOUBLE_EQ(v, 4);
}

TEST_F(FunctionString, PointLabelsAndCombinedFormulas) {
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range()));
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 9, {}));
    graphs_type(graphs_member(g.get(), 21)->Body(), "A");
    graphs_type(graphs_member(g.get(), 22)->Body(), "2");
    graphs_type(graphs_member(g.get(), 23)->Body(), "3");
    ASSERT_EQ(g->BuildPointLabel(), 1);
    ZmFunctionNumericString* label = g->GetNumericString(9);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(graphs_shown(label->Body()), "A(2, 3)");
    std::unique_ptr<ZmNumericString> name(g->GetPointName());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetTypeId(), ZmNumericString::kTypeId);
    EXPECT_EQ(graphs_shown(name->TopBox()), "A");
    // Only the kind changes and the typed texts stay, so the null result depends on the kind
    // alone.
    g->kind = 1;
    EXPECT_EQ(g->GetPointName(), nullptr);

    // A parametric curve's formulas as one two-line formula, x(t) above y(t).
    std::unique_ptr<ZmFunctionGroup> p(graphs_group(axis.get(), 3, graphs_text("2t"), graphs_text("t")));
    std::unique_ptr<ZmNumericString> both(p->CombineNumericStrings(3));
    ASSERT_NE(both, nullptr);
    // The two lines run together because graphs_shown puts no separator between rows.
    EXPECT_EQ(graphs_shown(both->TopBox()), "x(t)=2ty(t)=t");
    std::unique_ptr<ZmNumericString> one(p->CombineNumericStrings(1));
    ASSERT_NE(one, nullptr);
    // The argument picks the formula, not the group's kind 3; nothing was typed for kind 1, so
    // only its left-hand side shows.
    EXPECT_EQ(graphs_shown(one->TopBox()), "f(x)=");
}

TEST_F(FunctionString, AnUnrestrictedDomainIsAGreyArea) {
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range()));
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 1, {}));
    ZmFunctionNumericString* domain = graphs_member(g.get(), 1);
    // No mode is set first: a new group's domain starts unrestricted. The expected width is 800 ×
    // 2540 / 96 = 21166.7, hence the tolerance of 1.
    domain->ComputeBoundingRect();
    // The view's client area of 800 x 600 pixels at 96 dpi in 0.01 mm.
    EXPECT_NEAR(domain->BoundingRect().width(), 21167, 1);
    std::vector<std::string> lines = trace(*domain, kZmRenderScreen);
    // The grey area is the only thing drawn, with no characters of the domain text.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("brush=0/808080"), std::string::npos) << lines[0];
}
