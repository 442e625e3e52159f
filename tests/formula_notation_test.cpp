// The formula notation of the package descriptions: each form a textbook's
// formulas take (letters and digits, the keyboard's operators, powers and
// subscripts of a part or a group, brackets, fractions, roots, functions
// and their powers, upright units) as the MathML the formula model reads,
// and the mistakes a book's author makes, each with where it is.
#include <gtest/gtest.h>

#include "tools/formula_notation.h"

namespace {

const std::string kX = "<m:mi mathvariant=\"italic\">&mx;</m:mi>";
const std::string kTwo = "<m:mn>&m2;</m:mn>";

std::string mathml_of(const std::string& text) {
    std::string out, msg;
    EXPECT_EQ(formula_notation_mathml(text, out, msg), 0) << text << ": " << msg;
    return out;
}

}  // namespace

TEST(FormulaNotation, EachFormBecomesTheMathMLOfTheEditorsCharacters) {
    const struct {
        const char* text;
        std::string mathml;
    } cases[] = {
        {"x", kX},
        {"2 x", kTwo + kX},
        {"x^2-1", "<m:msup>" + kX + kTwo + "</m:msup><m:mo>&mMinus;</m:mo><m:mn>&m1;</m:mn>"},
        {"x^{10}", "<m:msup>" + kX + "<m:mrow><m:mn>&m1;</m:mn><m:mn>&m0;</m:mn></m:mrow></m:msup>"},
        {"a_n", "<m:msub><m:mi mathvariant=\"italic\">&ma;</m:mi><m:mi mathvariant=\"italic\">&mn;</m:mi></m:msub>"},
        {"(x)^2", "<m:msup><m:mfenced open=\"(\" close=\")\">" + kX + "</m:mfenced>" + kTwo + "</m:msup>"},
        {"\\frac{1}{x}", "<m:mfrac><m:mn>&m1;</m:mn>" + kX + "</m:mfrac>"},
        {"\\sqrt{2}", "<m:msqurt>" + kTwo + "</m:msqurt>"},
        {"\\sqrt[3]{x}", "<m:mroot>" + kX + "<m:mn>&m3;</m:mn></m:mroot>"},
        {"\\abs{x}", "<m:apply><m:abs/>" + kX + "</m:apply>"},
        {"\\sin{x}", "<m:apply><m:sin/>" + kX + "</m:apply>"},
        {"\\cos^2{x}", "<m:apply><m:power/><m:apply><m:cos/>" + kX + "</m:apply>" + kTwo + "</m:apply>"},
        {"x<=2", kX + "<m:mo>&mLessEqual;</m:mo>" + kTwo},
        {"x>=2", kX + "<m:mo>&mGreaterEqual;</m:mo>" + kTwo},
        {"x<2", kX + "<m:mo>&lt;</m:mo>" + kTwo},
        {"+*=", "<m:mo>&mPlus;</m:mo><m:mo>&mMul;</m:mo><m:mo>&mEqual;</m:mo>"},
        {"\\pm\\theta\\deg", "<m:mo>&mPlusMinus;</m:mo><m:mi mathvariant=\"italic\">&mtheta;</m:mi><m:mo>&mDegree;</m:mo>"},
        {"2.5", kTwo + "<m:mn>&mPeriod;</m:mn><m:mn>&m5;</m:mn>"},
        {"1:2,x", "<m:mn>&m1;</m:mn><m:mo>:</m:mo>" + kTwo + "<m:mo>,</m:mo>" + kX},
        {"点", "<m:mi>点</m:mi>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mathml_of(c.text), c.mathml) << c.text;
    // Upright letters (a unit), and a power after the group raises all of it.
    EXPECT_EQ(mathml_of("25\\rm{cm}^2"),
              kTwo + "<m:mn>&m5;</m:mn><m:msup><m:mrow><m:mi>&mc;</m:mi><m:mi>&mm;</m:mi></m:mrow>" + kTwo +
                  "</m:msup>");
}

TEST(FormulaNotation, MistakesSayWhatAndWhere) {
    const struct {
        const char* text;
        const char* msg;
    } cases[] = {
        {"^2", "a \"^\" without a part before it at 1"},
        {"x^", "a missing part at 2"},
        {"(x+1", "a missing \")\" at 4"},
        {"x+1)", "a \")\" without its opening at 3"},
        {"\\frac{1}", "\\frac without its \"{\" at 8"},
        {"\\sqrt 2", "\\sqrt without its \"{\" at 6"},
        {"\\log{x}", "an unknown command \\log at 4"},
        {"x # y", "an unknown character \"#\" at 2"},
    };
    for (const auto& c : cases) {
        std::string out, msg;
        EXPECT_EQ(formula_notation_mathml(c.text, out, msg), -1) << c.text;
        EXPECT_EQ(msg, c.msg) << c.text;
    }
}
