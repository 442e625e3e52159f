// The numeric expressions of function graphs: formulas typed through the
// model's operations, converted, restructured, checked and evaluated; the
// numbers compared with Python's math module.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <thread>

#include "editors/formula/formula_expression.h"
#include "editors/formula/formula_function_resolution.h"
#include "editors/formula/formula_test_support.h"
#include "tests/support/run_tool.h"

namespace {

using T = formula_typist;

// Types a text: digits, letters, "+", "-", "=", "/" as the keyboard's
// symbols, "." as the decimal point, "*" as the times sign.
void type(CNfContainer* box, std::string_view text) {
    // The text goes in one byte at a time, so it has to be ASCII; a multi-byte character would be
    // split into pieces.
    for (char ch : text) {
        if (ch == '.')
            T::table_char(box, 160);
        else
            T::type(box, std::string_view(&ch, 1));
    }
}

// Wraps a new part of class F into the box and returns it, so that the caller can reach its
// argument box. The name picks the function, not the class: the cases below use CNfSin for "sin",
// "cos", "tan" and "log" alike.
template <class F>
F* named(CNfContainer* box, std::string_view name) {
    auto* f = new F;
    EXPECT_EQ(f->InitWithName(name, 1), 1);
    return T::wrap_part(box, f);
}

// One row of the table. A row without a Python value has to fail, but it doesn't say at which
// step: conversion, checking and evaluation all count.
struct expression_case {
    const char* name;
    std::function<void(CNfContainer*)> build;
    // True has the row checked and evaluated with both variables; false uses x and vx alone, and y
    // and vy are never looked at.
    bool equation;
    char x, y;           // the variables bound (kZExNoVariable for none)
    double vx, vy;       // their values
    const char* python;  // the expected value as Python computes it; none for a failure
};

// The builders only run later, in the test, each on a fresh box. Rows may be added anywhere, since
// the expected values are matched to the rows with a Python expression in table order.
std::vector<expression_case> cases() {
    const char none = kZExNoVariable;
    return {
        {"2x+1", [](CNfContainer* b) { type(b, "2x+1"); }, false, 'x', none, 3, 0, "2*3+1"},
        {"12.5", [](CNfContainer* b) { type(b, "12.5"); }, false, none, none, 0, 0, "12.5"},
        {".5", [](CNfContainer* b) { type(b, ".5"); }, false, none, none, 0, 0, "0.5"},
        {"-x", [](CNfContainer* b) { type(b, "-x"); }, false, 'x', none, 2, 0, "-2"},
        {"x squared",
         [](CNfContainer* b) {
             // The x has to be typed first, as the upper box then follows it and becomes its
             // exponent: with x = 3 the row gives 9.
             type(b, "x");
             type(T::inner(T::wrap<CNfUpperFormula>(b)), "2");
         },
         false, 'x', none, 3, 0, "3**2"},
        {"sin x+1 moves out", [](CNfContainer* b) { type(named<CNfSin>(b, "sin")->GetArgument(), "x+1"); }, false,
         'x', none, 0, 0, "math.sin(0)+1"},
        {"sin pi", [](CNfContainer* b) { type(named<CNfSin>(b, "sin")->GetArgument(), "3.141592"); }, false, none,
         none, 0, 0, "0"},
        {"cos half pi", [](CNfContainer* b) { type(named<CNfSin>(b, "cos")->GetArgument(), "1.570796"); }, false,
         none, none, 0, 0, "0"},
        {"tan half pi", [](CNfContainer* b) { type(named<CNfSin>(b, "tan")->GetArgument(), "1.570796"); }, false,
         none, none, 0, 0, nullptr},
        {"sin squared x",
         [](CNfContainer* b) {
             // The exponent belongs to the function name, so the whole sine is squared: sin 0.5 is
             // about 0.479 and the result about 0.230.
             auto* f = named<CNfSin2>(b, "sin");
             type(f->GetExponent(), "2");
             type(f->GetArgument(), "x");
         },
         false, 'x', none, 0.5, 0, "math.sin(0.5)**2"},
        {"y=2x", [](CNfContainer* b) { type(b, "y=2x"); }, true, 'x', 'y', 1, 2, "0"},
        {"x+y=1 at 2, 3", [](CNfContainer* b) { type(b, "x+y=1"); }, true, 'x', 'y', 2, 3, "2+3-1"},
        {"two equals", [](CNfContainer* b) { type(b, "y=x=1"); }, true, 'x', 'y', 1, 1, nullptr},
        {"no equals in an equation", [](CNfContainer* b) { type(b, "x+y"); }, true, 'x', 'y', 1, 1, nullptr},
        {"trailing plus", [](CNfContainer* b) { type(b, "x+"); }, false, 'x', none, 1, 0, nullptr},
        {"leading times", [](CNfContainer* b) { type(b, "*x"); }, false, 'x', none, 1, 0, nullptr},
        {"2 divided by 0.0005",
         [](CNfContainer* b) {
             // 0.0005 isn't zero, yet the row expects a failure. The next row asks the same of a
             // fraction's denominator, while a denominator of 4 has to pass.
             type(b, "2");
             T::table_char(b, 183);
             type(b, "0.0005");
         },
         false, none, none, 0, 0, nullptr},
        {"fraction over 0.0005", [](CNfContainer* b) { T::fraction(b, "1", "0.0005"); }, false, none, none, 0, 0,
         nullptr},
        {"fraction", [](CNfContainer* b) { T::fraction(b, "x", "4"); }, false, 'x', none, 3, 0, "3/4"},
        {"cube root of -8",
         [](CNfContainer* b) {
             // An odd root of a negative number is real, here -2. Python gives a complex number
             // for (-8)**(1/3), which float() refuses, so the expected value takes the root of 8
             // and negates it.
             auto* r = T::wrap<CNfRoot>(b);
             type(r->GetIndex(), "3");
             type(r->GetRadicand(), "-8");
         },
         false, none, none, 0, 0, "-(8**(1/3))"},
        {"square root of -4", [](CNfContainer* b) { type(T::inner(T::wrap<CNfRoot2>(b)), "-4"); }, false, none,
         none, 0, 0, nullptr},
        {"square root of 2", [](CNfContainer* b) { type(T::inner(T::wrap<CNfRoot2>(b)), "2"); }, false, none, none,
         0, 0, "2**(1/2)"},
        {"log 100", [](CNfContainer* b) { type(T::wrap<CNfCommonLogarithm>(b)->GetArgument(), "100"); }, false,
         none, none, 0, 0, "math.log10(100)"},
        {"ln e", [](CNfContainer* b) { type(named<CNfSin>(b, "log")->GetArgument(), "e"); }, false, none, none, 0, 0,
         "math.log(2.718281)"},
        {"log of 0", [](CNfContainer* b) { type(T::wrap<CNfCommonLogarithm>(b)->GetArgument(), "0"); }, false, none,
         none, 0, 0, nullptr},
        {"log base 2 of 8",
         [](CNfContainer* b) {
             // The expected value is the quotient of two common logarithms, 0.903 / 0.301 = 3.
             auto* l = T::wrap<CNfLogarithm>(b);
             type(l->GetBase(), "2");
             type(l->GetArgument(), "8");
         },
         false, none, none, 0, 0, "math.log10(8)/math.log10(2)"},
        {"2e", [](CNfContainer* b) { type(b, "2e"); }, false, none, none, 0, 0, "2*2.718281"},
        {"e to the x",
         [](CNfContainer* b) { type(named<CNfSin3>(b, "e")->GetArgument(), "x"); },
         false, 'x', none, 2, 0, "2.718281**2"},
        {"30 degrees",
         [](CNfContainer* b) {
             // The expected value uses 3.141592, not math.pi. With math.pi it would differ by
             // about 1e-7, far more than the 1e-12 the test allows.
             type(b, "30");
             T::table_char(b, 106);
         },
         false, none, none, 0, 0, "30*3.141592/180"},
        {"a second degree sign is refused",
         [](CNfContainer* b) {
             // The second sign follows a sign and not a number, so nothing is left for it to
             // convert.
             type(b, "30");
             T::table_char(b, 106);
             T::table_char(b, 106);
         },
         false, none, none, 0, 0, nullptr},
        {"degrees times degrees",
         [](CNfContainer* b) {
             // Each sign converts only the number before it, and the two angles are then
             // multiplied: about 0.5236 * 0.0349 = 0.0183.
             type(b, "30");
             T::table_char(b, 106);
             type(b, "2");
             T::table_char(b, 106);
         },
         false, none, none, 0, 0, "30*3.141592/180*2*3.141592/180"},
        {"pi", [](CNfContainer* b) { T::table_char(b, 100); }, false, none, none, 0, 0, "3.141592"},
        {"absolute", [](CNfContainer* b) { type(T::inner(T::wrap<CNfAbsolute>(b)), "x-5"); }, false, 'x', none, 2, 0,
         "abs(2-5)"},
        {"parentheses", [](CNfContainer* b) {
             // No sign is typed between the 2 and the parentheses; the missing sign means
             // multiplication, so x = 4 gives 10.
             type(b, "2");
             type(T::inner(T::wrap<CNfParentheses>(b)), "x+1");
         },
         false, 'x', none, 4, 0, "2*(4+1)"},
        {"overflow", [](CNfContainer* b) {
             // 10 to the power 400 is beyond the largest double, about 1.8e308. The row expects a
             // failure, not an infinite value.
             type(b, "10");
             type(T::inner(T::wrap<CNfUpperFormula>(b)), "400");
         },
         false, none, none, 0, 0, nullptr},
    };
}

// Python's values of the expressions, one a line.
std::vector<double> python_values(const std::vector<std::string>& expressions) {
    // One Python process computes all the values. The float() turns whole results such as 7 into
    // 7.0, and repr prints enough digits to read the same double back.
    std::ostringstream program;
    program << "import math\n";
    for (const std::string& e : expressions)
        program << "print(repr(float(" << e << ")))\n";
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "formula_expression";
    std::filesystem::create_directories(dir);
    tool_run r = run_tool("/usr/bin/python3", {"-c", program.str()}, dir);
    // The ASSERT macros can't be used in a function that returns a value. If Python fails, the
    // vector comes back too short and the caller's size check stops the test.
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<double> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        out.push_back(zex_parse(line));
    return out;
}

// The box converted, restructured and checked as the graphs do; false at
// the first step that fails.
bool compile(CNfContainer& box, CZExTop& top, bool equation, char x, char y) {
    // The order matters: top has to be filled before it can be checked, and the variable names are
    // looked at only in a valid expression. For a plain formula y is ignored.
    if (!box.AppendToExpression(&top) || !top.IsValid(equation)) return false;
    return equation ? top.CheckVariableNames(x, y) : top.CheckVariableName(x);
}

class FormulaExpression : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
};

}  // namespace

// Takes each row through build, compile and evaluate with its own box and expression, so nothing
// carries over from one row to the next.
TEST_F(FormulaExpression, ConvertsRestructuresAndEvaluates) {
    std::vector<expression_case> table = cases();
    std::vector<std::string> wanted;
    for (const expression_case& c : table)
        if (c.python) wanted.push_back(c.python);
    std::vector<double> expected = python_values(wanted);
    // This keeps expected[k++] below from reading past the end.
    ASSERT_EQ(expected.size(), wanted.size());
    // Counts only the rows that have a Python value, so it isn't the row's index: a row that has
    // to fail leaves it where it is.
    size_t k = 0;
    for (const expression_case& c : table) {
        SCOPED_TRACE(c.name);
        CNfContainer box;
        ASSERT_EQ(box.Init(1), 1);
        c.build(&box);
        CZExTop top;
        bool ok = compile(box, top, c.equation, c.x, c.y);
        // An expression that didn't compile is never evaluated; ok then stays false, which is what
        // a failing row wants.
        if (ok) ok = c.equation ? top.EvaluateWithXY(c.x, c.vx, c.y, c.vy) : top.EvaluateWith(c.x, c.vx);
        if (!c.python) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        double want = expected[k++];
        // The tolerance is relative above 1 and absolute below it: 9e-12 for a result of 9, and
        // still 1e-12 for a result of 0, where a purely relative one would allow nothing.
        EXPECT_NEAR(top.GetValue(), want, 1e-12 * std::max(1.0, std::fabs(want))) << c.python;
    }
}

TEST_F(FormulaExpression, ExactAnglesAndTheDigitsMerged) {
    // The exact school values: sin π is 0, cos π/2 is 0, with no rounding.
    for (auto [name, text] : {std::pair{"sin", "3.141592"}, {"cos", "1.570796"}, {"sin", "0"}}) {
        CNfContainer box;
        ASSERT_EQ(box.Init(1), 1);
        type(named<CNfSin>(&box, name)->GetArgument(), text);
        CZExTop top;
        ASSERT_TRUE(compile(box, top, false, kZExNoVariable, 0));
        ASSERT_TRUE(top.EvaluateWith(kZExNoVariable, 0));
        // The comparison is exact on purpose. The plain sine of 3.141592 is about 6.5e-7, so this
        // passes only if the angle is recognised as π.
        EXPECT_EQ(top.GetValue(), 0.0) << name << " " << text;
    }
    // 2x + 1: the digits merge, the terms are [2, *, x] and [1].
    CNfContainer box;
    ASSERT_EQ(box.Init(1), 1);
    // The 1 and the 2 are typed as separate characters and have to come out as the single number
    // 12, with a times sign put in before the x.
    type(&box, "12x+1");
    CZExTop top;
    ASSERT_TRUE(compile(box, top, false, 'x', 0));
    // The three children are the first term, the plus sign and the second term.
    ASSERT_EQ(top.Count(), 3u);
    auto* first = top.First()->AsContainer();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Count(), 3u);
    EXPECT_EQ(first->First()->GetNumber(), 12);
    EXPECT_EQ(first->Children()[1]->SignOp(), '*');
    EXPECT_EQ(top.Children()[1]->SignOp(), '+');
}

TEST_F(FormulaExpression, VariablesAreChecked) {
    // Each row gives the one letter allowed and whether the text then passes. In the last row
    // "y=x" is compiled as a plain formula, not as an equation.
    const struct {
        const char* text;
        char allowed;
        bool ok;
    } table[] = {{"2t", 'x', false}, {"2t", 't', true}, {"3", kZExNoVariable, true}, {"x", kZExNoVariable, false},
                 {"y=x", 'x', false}};
    for (const auto& c : table) {
        CNfContainer box;
        ASSERT_EQ(box.Init(1), 1);
        type(&box, c.text);
        CZExTop top;
        EXPECT_EQ(compile(box, top, false, c.allowed, 0), c.ok) << c.text;
    }
    // An implicit equation uses x and y; another letter is refused.
    CNfContainer box;
    ASSERT_EQ(box.Init(1), 1);
    type(&box, "x+z=1");
    CZExTop top;
    EXPECT_FALSE(compile(box, top, true, 'x', 'y'));
}

TEST_F(FormulaExpression, AnErrorStaysWithItsEvaluation) {
    // A failed evaluation leaves the error state set; the next one starts
    // clear, on this thread and on another.
    CNfContainer box;
    ASSERT_EQ(box.Init(1), 1);
    // The logarithm of x fails or succeeds by the value of x alone, so one compiled expression can
    // show both.
    type(T::wrap<CNfCommonLogarithm>(&box)->GetArgument(), "x");
    CZExTop top;
    ASSERT_TRUE(compile(box, top, false, 'x', 0));
    EXPECT_FALSE(top.EvaluateWith('x', -1));
    EXPECT_TRUE(top.EvaluateWith('x', 1000));
    EXPECT_NEAR(top.GetValue(), 3, 1e-12);
    bool other = false;
    // The expression is shared, but never evaluated by two threads at once. The join comes before
    // other is read, so the worker's write is visible here.
    std::thread worker([&] { other = top.EvaluateWith('x', 10) && top.GetValue() == 1; });
    worker.join();
    EXPECT_TRUE(other);
}

TEST_F(FormulaExpression, NumbersWithoutTheLocale) {
    // The sum is 0.30000000000000004 as a double; the default number of digits rounds it to 0.3.
    EXPECT_EQ(zex_format(0.1 + 0.2, 'g'), "0.3");
    EXPECT_EQ(zex_format(-1.5, 'f', 2), "-1.50");
    // The last argument asks for a plus sign before a positive number.
    EXPECT_EQ(zex_format(3, 'g', 6, true), "+3");
    EXPECT_EQ(zex_format(-5, 'f', 1), "-5.0");
    EXPECT_EQ(zex_format(1e20, 'g'), "1e+20");
    // Leading blanks are skipped and reading stops at the first character that can't belong to the
    // number; with no number at all the result is 0.
    EXPECT_EQ(zex_parse(" 1.50abc"), 1.5);
    EXPECT_EQ(zex_parse("abc"), 0);
}

TEST_F(FormulaExpression, ResolutionConstructShowsOnePairAtATime) {
    // Makes loose character parts by typing them into a scratch box and taking them out again.
    auto chars = [](std::string_view text) {
        std::vector<CEPart*> out;
        CNfContainer scratch;
        scratch.Init(1);
        type(&scratch, text);
        while (scratch.FirstChild() != scratch.EndMark()) {
            CEPart* p = scratch.FirstChild();
            // The part has to leave the scratch box, which goes away when the lambda returns.
            // Without this the first child would stay the same and the loop would never end.
            p->Detach();
            out.push_back(p);
        }
        return out;
    };
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    auto* r = new CNfFunctionResolution;
    ASSERT_EQ(r->InitWithLabels(chars("x="), chars("0.01"), chars("y="), chars("0.02"), 1), 1);
    ASSERT_NE(T::wrap_part(top, r), nullptr);
    // Lists the children in their linked order, the end mark included, so both the hidden parts
    // and the places of the shown ones are tested.
    auto order = [&] {
        std::vector<CEPart*> kids;
        for (CEPart* c = r->FirstChild(); c; c = c->GetNext())
            kids.push_back(c);
        return kids;
    };
    CEPart* end = r->EndMark();
    using parts = std::vector<CEPart*>;
    // After construction only the left pair is among the children.
    EXPECT_EQ(order(), (parts{r->MiddleBox(), r->LeftLabel(), r->LeftBox(), end}));
    r->ShowRightBox(1);
    EXPECT_EQ(order(), (parts{r->MiddleBox(), r->LeftLabel(), r->LeftBox(), r->RightLabel(), r->RightBox(), end}));
    // The left pair, taken out and put back, has to return to its place before the right pair and
    // not go to the end.
    r->ShowLeftBox(0);
    r->ShowLeftBox(1);
    EXPECT_EQ(order(), (parts{r->MiddleBox(), r->LeftLabel(), r->LeftBox(), r->RightLabel(), r->RightBox(), end}));
    r->ShowLeftBox(0);
    EXPECT_EQ(order(), (parts{r->MiddleBox(), r->RightLabel(), r->RightBox(), end}));

    // Laid out, a click on a label finds nothing, one in a value box its part.
    formula_canvas canvas;
    // The left pair was hidden just above and has to be shown again before the layout, as its
    // label and its value are the ones clicked.
    r->ShowLeftBox(1);
    doc.Formula()->Layout(canvas.dc.get());
    gdi_rect label, value;
    r->LeftLabel()->FirstChild()->GetRect(label);
    r->LeftBox()->FirstChild()->GetRect(value);
    EXPECT_EQ(r->HitTest((label.left + label.right) / 2, (label.top + label.bottom) / 2), nullptr);
    EXPECT_NE(r->HitTest((value.left + value.right) / 2, (value.top + value.bottom) / 2), nullptr);

    // A value box converts and evaluates as a number.
    CZExTop e;
    // Only the value box is converted, so the "x=" of its label never gets into the expression.
    ASSERT_EQ(r->LeftBox()->AppendToExpression(&e), 1);
    ASSERT_TRUE(e.IsValid(false));
    ASSERT_TRUE(e.EvaluateWith(kZExNoVariable, 0));
    EXPECT_DOUBLE_EQ(e.GetValue(), 0.01);
}
