// The table, the attributes, the wrap operations and the small rules of
// characters and boxes.
#include <gtest/gtest.h>

#include "editors/formula/formula_input.h"
#include "editors/formula/formula_test_support.h"

namespace {

class FormulaModel : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
    CECharacterAttributeManager& m = CECharacterAttributeManager::GetInstance();
};

}  // namespace

TEST_F(FormulaModel, CharacterTableLookups) {
    EXPECT_EQ(formula_char_table().size(), 264u);
    EXPECT_EQ(FindFormulaCharByGlyph(10, kFaceRoman)->id, 2);
    EXPECT_EQ(FindFormulaCharByGlyph(300, kFaceRoman)->id, 2);
    EXPECT_EQ(FindFormulaCharByGlyph(250, "Nowhere")->id, 1);
    EXPECT_EQ(FindFormulaCharByGlyph(79, kFaceKigou2New)->id, 15);  // the plus sign
    EXPECT_EQ(FindFormulaCharByGlyph(0xAE, kFaceRomanItalicJ)->code,
              300);  // alpha, the J face read as its own
    EXPECT_EQ(FindFormulaCharByName("mGamma")->glyph, 161);
    EXPECT_EQ(FindFormulaChar(1108)->id, 168);  // the three arrows share an id
    EXPECT_EQ(GetJapaneseFontChar(1)->face, kFacePGothic);
    EXPECT_EQ(GetJapaneseFontChar(2)->face, kFacePMincho);
    EXPECT_EQ(GetSymbolCodeForAscii('='), 907);
    EXPECT_EQ(GetSymbolCodeForAscii('a'), 0);
    // Italic on the default record: a digit takes no italic face and keeps
    // italic as a style; a letter takes the italic face.
    int italic = 1, bold = 0;
    EXPECT_EQ(ResolveFormulaFace(*GetDefaultFormulaChar(), '5', italic, bold), kFaceRoman);
    EXPECT_EQ(italic, 1);
    EXPECT_EQ(ResolveFormulaFace(*GetDefaultFormulaChar(), 'x', italic, bold), kFaceRomanItalic);
    EXPECT_EQ(italic, 0);
    SetCurrentSchoolType(2);
    italic = 1;
    EXPECT_EQ(ResolveFormulaFace(*FindFormulaChar(523), 'x', italic, bold), kFaceRomanItalicJ);
    SetCurrentSchoolType(3);
}

TEST_F(FormulaModel, AttributesAndSizeLevels) {
    int levels[7];
    CECharacterAttributeManager::SizeLevels(105, levels);
    EXPECT_EQ(std::vector<int>(levels, levels + 7), (std::vector<int>{105, 63, 37, 113, 67, 192, 115}));
    CECharacterAttributeManager::SizeLevels(120, levels);
    EXPECT_EQ(std::vector<int>(levels, levels + 7), (std::vector<int>{120, 72, 43, 130, 78, 220, 132}));
    EXPECT_EQ(m.MapSize(120, 105, 63), 72);
    EXPECT_EQ(m.MapSize(120, 105, 100), 100);
    EXPECT_EQ(m.MakeAttribute(kFaceRoman, 105, 0, 0), m.MakeAttribute(kFaceRoman, 105, 0, 0));
    EXPECT_NE(m.MakeAttribute("kelda roman", 105, 0, 0), m.MakeAttribute(kFaceRoman, 105, 0, 0));
    // An attribute lives while a part holds it: emptying the manager, as a
    // document load does, leaves a live character's attribute whole.
    auto* c = new CECharacter;
    c->SetCharacter("a", m.MakeAttribute(kFaceRoman, 105, 0, 0));
    m.DeleteAllAttributes();
    CECharacterAttributeManager::DeleteAttributes();
    EXPECT_EQ(c->Attribute()->Face(), kFaceRoman);
    delete c;
}

TEST_F(FormulaModel, LegacyScriptSizes) {
    m.DeleteAllAttributes();
    auto small = m.MakeAttribute(kFaceRoman, 57, 0, 0);       // 105 × 55 / 100
    auto smaller = m.MakeAttribute(kFaceRoman, 31, 0, 0);     // 57 × 55 / 100
    auto large_text = m.MakeAttribute(kFaceRoman, 62, 0, 0);  // 113 × 55 / 100
    auto large_sign = m.MakeAttribute(kFaceKigou2New, 62, 0, 0);
    auto base_sign = m.MakeAttribute(kFaceKigou1New, 105, 0, 0);
    m.RescaleLegacyScriptSizes();
    EXPECT_EQ(small->Size(), 63);
    EXPECT_EQ(smaller->Size(), 37);
    EXPECT_EQ(large_text->Size(), 62);
    EXPECT_EQ(large_sign->Size(), 67);
    EXPECT_EQ(base_sign->Size(), 105);  // equal to levels 1 and 7: the base size stays
}

TEST_F(FormulaModel, WrapOperationsRefuseTheirRowCounts) {
    struct {
        const char* what;
        std::function<int(CENumericalFormula&)> wrap;
        int result;
    } cases[] = {
        {"addition of 2", [](CENumericalFormula& w) { return w.WrapLongAddition(2, 1); }, 0},
        {"addition of 3", [](CENumericalFormula& w) { return w.WrapLongAddition(3, 1); }, 1},
        {"multiplication of 2", [](CENumericalFormula& w) { return w.WrapLongMultiplication(2, 1); }, 0},
        {"division of 4", [](CENumericalFormula& w) { return w.WrapLongDivision(4, 1); }, 0},
        {"division of 5", [](CENumericalFormula& w) { return w.WrapLongDivision(5, 1); }, 1},
        {"a class that is no construct", [](CENumericalFormula& w) { return w.WrapByClass(CEEoc::klass, 1); },
         0},
        {"a root", [](CENumericalFormula& w) { return w.WrapByClass(CNfRoot::klass, 1); }, 1},
    };
    for (const auto& c : cases) {
        CENumericalFormula w;
        EXPECT_EQ(c.wrap(w), c.result) << c.what;
        EXPECT_EQ(w.GetConstruct() != nullptr, c.result == 1) << c.what;
    }
}

TEST_F(FormulaModel, BoxesAndCharacterClasses) {
    CNfContainer box;
    ASSERT_EQ(box.Init(1), 1);
    EXPECT_EQ(box.ChildCount(), 1);
    EXPECT_EQ(box.FirstCaretPart(), box.LastChild());
    struct {
        const char* text;
        int cls;
    } classes[] = {{"a", 4}, {"7", 9}, {"+", 1}, {"X", 13}, {"\x8A\xBF", 2}, {"", 1}};
    for (const auto& c : classes)
        EXPECT_EQ(box.GetCharClass(c.text), c.cls) << c.text;
    formula_input_settings italic_capitals{2, 1};
    set_formula_input(&italic_capitals);
    EXPECT_EQ(box.GetCharClass("X"), 4);
    set_formula_input(nullptr);
    for (int level : {1, 2, 3, 4}) {
        CNfUpperContainer script;
        script.Init(level);
        EXPECT_EQ(script.Level(), level == 1 ? 2 : 3) << level;
    }
    CNfSymbol lim, sign;
    lim.InitWithText("lim", 1, 3, 0);
    sign.InitWithText("R", 2, 7, 1);
    EXPECT_EQ(lim.Level(), 1);
    EXPECT_EQ(sign.Level(), 7);
    EXPECT_EQ(lim.Text(), "lim");
}

TEST_F(FormulaModel, CharactersMeasureByTheirRules) {
    formula_canvas canvas;
    gdi_dc* dc = canvas.dc.get();
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    // In the fixed-pitch "ＭＳ 明朝" a single-byte character is the average
    // width wide, a two-byte one the maximum width.
    auto mincho = m.MakeAttribute(kFaceMincho, 105, 0, 0);
    auto* one = new CECharacter;
    one->SetCharacter("a", mincho);
    auto* two = new CECharacter;
    two->SetCharacter("\x82\xA0", mincho);
    auto* dot = new CECharacter;  // 0x81 0x7F in a construct is the middle dot
    dot->SetCharacter("\x81\x7F", mincho);
    top->InsertPart(one);
    top->InsertPart(two);
    top->InsertPart(dot);
    doc.Formula()->Layout(dc);
    dc->select_font(mincho->GetFont());
    gdi_text_metrics tm = dc->text_metrics();
    EXPECT_EQ(one->GetSize().cx, tm.ave_char_width);
    EXPECT_EQ(two->GetSize().cx, tm.max_char_width);
    EXPECT_EQ(dot->GetSize().cx, tm.max_char_width);
    EXPECT_EQ(dc->decode_bytes("\x81\x45"), u"・");
    // The end mark after a character is 0 wide and as tall as it; a line
    // break is 1 wide and appends CR LF.
    EXPECT_EQ(top->LastChild()->GetSize().cx, 0);
    EXPECT_EQ(top->LastChild()->GetSize().cy, dot->GetSize().cy);
    auto* br = new CEReturnChar;
    br->InitCharacter(mincho);
    top->InsertPart(br);
    doc.Formula()->Layout(dc);
    EXPECT_EQ(br->GetSize().cx, 1);
    std::string text;
    top->AppendText(text);
    EXPECT_EQ(text, std::string("a\x82\xA0\x81\x7F\r\n"));
    // The line break starts a second line of the box.
    EXPECT_EQ(top->Lines().size(), 2u);
    EXPECT_EQ(top->LastChild()->GetLine(), top->Lines()[1]);
    // Two primes: 1.2 units wide.
    auto* dash = new CNfDash(2);
    dash->SetCharacter("\xB4", m.MakeAttribute(kFaceRoman, 105, 0, 0));
    top->InsertPart(dash);
    doc.Formula()->Layout(dc);
    float u = float(dash->UnitWidth());
    EXPECT_EQ(dash->GetSize().cx, dash->UnitWidth() + int32_t(u * -0.1f * 2) - int32_t(u * -0.4f));
}

TEST_F(FormulaModel, HitTestsAndRectangles) {
    formula_canvas canvas;
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    formula_typist::type(top, "ab");
    auto* br = new CEReturnChar;
    br->InitCharacter(m.MakeAttribute(kFaceRoman, 105, 0, 0));
    top->InsertPart(br);
    formula_typist::type(top, "c");
    doc.Formula()->Layout(canvas.dc.get());
    CEPart* a = top->FirstChild();
    CEPart* b = a->GetNext();
    CEPart* c = br->GetNext();
    gdi_rect ra, rb;
    a->GetRect(ra);
    b->GetRect(rb);
    int32_t y = ra.top + 1;
    // The right half starts at left + (width + 1) / 2 and puts the caret
    // after the part.
    EXPECT_EQ(a->HitTest(ra.left, y), a);
    EXPECT_EQ(a->HitTest(ra.left + (ra.width() + 1) / 2 - 1, y), a);
    EXPECT_EQ(a->HitTest(ra.left + (ra.width() + 1) / 2, y), b);
    EXPECT_EQ(a->HitTest(ra.right + 1000, y), nullptr);
    // The right half of a last child (an end mark, half a font height wide
    // in an empty box) answers the end mark itself.
    formula_document empty;
    empty.Formula()->Layout(canvas.dc.get());
    CEPart* end = empty.Formula()->TopBox()->LastChild();
    gdi_rect re;
    end->GetRect(re);
    ASSERT_GT(re.width(), 0);
    EXPECT_EQ(end->HitTest(re.right - 1, re.top + 1), end);
    // A part never laid out is never hit.
    CECharacter loose;
    loose.SetCharacter("a", m.MakeAttribute(kFaceRoman, 105, 0, 0));
    EXPECT_EQ(loose.HitTest(0, 0), nullptr);
    // A part on the second line: its cell rectangle lies in the first
    // line's band, its box on the second line.
    gdi_rect rc, bc, ba;
    c->GetRect(rc);
    c->GetBoxRect(bc);
    a->GetBoxRect(ba);
    EXPECT_EQ(rc.top, ra.top);
    EXPECT_GE(bc.top, ba.bottom);
    EXPECT_EQ(top->Lines().size(), 2u);
    // The line offset of a part followed by no line break and no end mark
    // is its parent's; the container's children hit in their order.
    EXPECT_EQ(top->HitTestChildren(rb.left + 1, y), b);
}

TEST_F(FormulaModel, SideMarginOfTheSideSpace) {
    const int expected[8] = {0, 10, 6, 5, 3, 2, 2, 0};
    for (int side = 0; side < 8; ++side)
        EXPECT_EQ(ZmNumericString::SideMarginOf(side, 10), expected[side]) << side;
    formula_canvas canvas;
    formula_document doc;
    SetSideSpace(3);
    canvas.dc->select_font(m.MakeAttribute(kFaceRoman, 105, 0, 0)->GetFont());
    EXPECT_EQ(doc.Formula()->GetSideMargin(canvas.dc.get()), canvas.dc->text_metrics().ave_char_width / 2);
    SetSideSpace(0);
}

TEST_F(FormulaModel, GridWrapsRefuseCountsBelowOne) {
    struct {
        const char* what;
        std::function<int(CENumericalFormula&)> wrap;
        int result;
    } cases[] = {
        {"matrix 0 x 2", [](CENumericalFormula& w) { return w.WrapMatrix(0, 2, 1); }, 0},
        {"matrix 2 x 0", [](CENumericalFormula& w) { return w.WrapMatrix(2, 0, 1); }, 0},
        {"matrix 1 x 1", [](CENumericalFormula& w) { return w.WrapMatrix(1, 1, 1); }, 1},
        {"table -1 x 2", [](CENumericalFormula& w) { return w.WrapTable(-1, 2, 1, kTableRuled); }, 0},
        {"table 3 x 2", [](CENumericalFormula& w) { return w.WrapTable(3, 2, 1, kTableRuled); }, 1},
        {"equations of 0", [](CENumericalFormula& w) { return w.WrapPluralFormula(0, 1); }, 0},
        {"equations of 3", [](CENumericalFormula& w) { return w.WrapPluralFormula(3, 1); }, 1},
        {"brace", [](CENumericalFormula& w) { return w.WrapHorizonParenthesis(1); }, 1},
        {"arrow", [](CENumericalFormula& w) { return w.WrapArrowFrame(1, 0); }, 1},
    };
    for (const auto& c : cases) {
        CENumericalFormula w;
        EXPECT_EQ(c.wrap(w), c.result) << c.what;
        EXPECT_EQ(w.GetConstruct() != nullptr, c.result == 1) << c.what;
    }
    CENumericalFormula w;
    ASSERT_EQ(w.WrapPluralFormula(3, 1), 1);
    auto* p = static_cast<CNfPluralFormula*>(w.GetConstruct());
    EXPECT_EQ(p->Columns(), 1);
    EXPECT_EQ(p->Rows(), 3);
    EXPECT_EQ(p->ChildCount(), 4);
    CENumericalFormula a;
    ASSERT_EQ(a.WrapArrowFrame(1, 0), 1);
    EXPECT_EQ(static_cast<CNfArrowFrameContainer*>(a.GetConstruct())->Direction(), 0);
}

TEST_F(FormulaModel, CapitalsOverArcsAndVectors) {
    struct {
        const arc_class* cls;
        int capital, small;
    } cases[] = {{&CNfArc::klass, 8, 4}, {&CNfVector::klass, 8, 4}, {&CNfVector2::klass, 14, 4}};
    for (const auto& c : cases) {
        CENumericalFormula w;
        ASSERT_EQ(w.WrapByClass(*c.cls, 1), 1);
        EXPECT_EQ(w.GetConstruct()->GetCharClass("A"), c.capital) << c.cls->name;
        EXPECT_EQ(w.GetConstruct()->GetCharClass("a"), c.small) << c.cls->name;
    }
}

TEST_F(FormulaModel, OrnamentsTakeTheStopOfTheirPartUntilDeleted) {
    CNfContainer box;
    ASSERT_EQ(box.Init(1), 1);
    formula_typist::type(&box, "3");
    CEPart* digit = box.FirstChild();
    auto* dot = new CNfRecurringDecimal;
    box.InsertBefore(digit, dot);
    formula_canvas canvas;
    CECharacterAttribute* current = nullptr;
    box.Measure(canvas.dc.get(), &current);
    EXPECT_EQ(digit->GetStop(), 0);
    int32_t h = digit->GetSize().cy;
    EXPECT_EQ(dot->GetSize(), (gdi_size{h / 7, h / 7}));
    dot->Delete();
    EXPECT_EQ(digit->GetStop(), 1);
    EXPECT_EQ(box.FirstChild(), digit);
}

TEST_F(FormulaModel, BracketGlyphsTurnTallAtTwiceTheSymbolHeight) {
    formula_canvas canvas;
    CNfParentheses b;
    ASSERT_EQ(b.Init(1), 1);
    int32_t h0 = std::abs(m.ClassAttribute(10, 1)->GetFont().height);
    b.ChooseGlyphs(canvas.dc.get(), {100, 2 * h0 - 1});
    EXPECT_EQ(b.LeftGlyph(), "\xA3");
    EXPECT_EQ(b.RightGlyph(), "\xA4");
    b.ChooseGlyphs(canvas.dc.get(), {100, 2 * h0});
    EXPECT_EQ(b.LeftGlyph(), "\xC3");
    EXPECT_EQ(b.RightGlyph(), "\xC4");
    EXPECT_EQ(b.BracketFont().height, 2 * h0 * 11 / 10);
}

TEST_F(FormulaModel, OnlyPartnersAcrossALineBreakAreEqualised) {
    // A tall left bracket at a line's end and a short right one at the next
    // line's start: the same kind takes one height, another kind does not.
    for (bool partner : {true, false}) {
        SCOPED_TRACE(partner);
        formula_document doc;
        auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
        auto* left = formula_typist::wrap<CNfLeftParentheses>(top);
        formula_typist::fraction(formula_typist::inner(left), "1", "2");
        formula_typist::line_break(top);
        CNfContainer* right =
            partner ? static_cast<CNfContainer*>(formula_typist::wrap<CNfRightParentheses>(top))
                    : static_cast<CNfContainer*>(formula_typist::wrap<CNfMiddleRightParentheses>(top));
        formula_typist::type(formula_typist::inner(right), "b");
        formula_canvas canvas;
        doc.Formula()->Layout(canvas.dc.get());
        int32_t hr = formula_typist::inner(right)->GetSize().cy;
        if (partner) {
            EXPECT_EQ(right->GetSize().cy, left->GetSize().cy);
            EXPECT_EQ(right->GetOrigin().y, left->GetOrigin().y);
            EXPECT_EQ(formula_typist::inner(right)->GetCellRect().top, left->GetSize().cy / 2 - hr / 2);
            EXPECT_EQ(static_cast<CNfParentheses*>(right)->RightGlyph(), "\xC4");
        } else {
            EXPECT_EQ(right->GetSize().cy, hr);
            EXPECT_LT(right->GetSize().cy, left->GetSize().cy);
        }
    }
}
