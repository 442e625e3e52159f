// The MathML form of formulas: the gallery written, read back and compared
// part by part; the reader's edge cases as a table of texts and the trees
// they give; hostile texts; the document type checked by an outside reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_test_support.h"

namespace {

// The tree as the MathML form keeps it: classes, with the forms that come
// back as another class mapped to it and the ones that write nothing left
// out; characters by code, face and style.
std::string mathml_tree(const CEPart* p);

// Joins the trees of a container's children in order, each followed by one space. A child that
// gives an empty string adds nothing, not even the space, so parts that MathML does not carry
// leave no trace in the comparison. Callers that need the bare text take off the last space
// themselves.
std::string children_text(const CEContainer* k) {
    std::string s;
    for (const CEPart* q = k->FirstChild(); q; q = q->GetNext()) {
        // The complement bar over one character is written as the bar over
        // a content holding that character.
        if (dynamic_cast<const CNfRemainderSet*>(q) && q->GetNext()) {
            // Steps onto the barred character so that the loop's own GetNext then moves past it;
            // otherwise the character would be listed a second time. The spaces and closing
            // brackets in the literal below copy exactly what the recursion gives for the real
            // nested containers, since trees are compared as plain strings.
            q = q->GetNext();
            s += "CENumericalFormula(CNfRemainderSetContainer(CNfContainer(" + mathml_tree(q) + " ) ) ) ";
            continue;
        }
        std::string t = mathml_tree(q);
        if (!t.empty()) s += t + " ";
    }
    return s;
}

// Gives one part as text and recurses through children_text for its boxes. The order of the tests
// matters: parts that write nothing and constructs that shrink to their content must return before
// the class name is put down. An empty result means the part is absent from the written form.
std::string mathml_tree(const CEPart* p) {
    std::string_view name = p->runtime_class().name;
    if (auto* c = dynamic_cast<const CECharacter*>(p)) {
        // End marks and return characters are dropped here, so a formula with a line break has the
        // same tree as its reading, which has none.
        if (p->GetKind() == kPartKindEndMark) return "";
        if (dynamic_cast<const CEReturnChar*>(p)) return "";
        std::string s = p->GetSubKind() == kSubKindSpace ? "space" : "'" + c->Code() + "'";
        // A character whose record has a MathML name comes back as that
        // record; one written as its text, as the ordinary record.
        if (auto* n = dynamic_cast<const CNfCharacter*>(p)) {
            // The record number shows whether the name or the plain text was used: "&m1;" reads as
            // '1'#5, while a literal 1 reads as '1' with no number. Without it a character that
            // came back as the wrong record would pass unnoticed.
            const formula_char* r = FindFormulaCharById(n->TableId());
            if (r && !r->name.empty()) s += "#" + std::to_string(n->TableId());
        }
        // The face comes first and then the flags the attribute still carries. An italic x in the
        // roman face reads 'x'Kelda Roman Italic with no I, because the face name already tells
        // it; made bold as well, it reads Kelda Roman ItalicB.
        if (auto* a = c->Attribute().get())
            s += a->Face() + (a->Bold() ? "B" : "") + (a->Italic() ? "I" : "");
        return s;
    }
    // These constructs have no written form. They are caught here when met directly and again
    // below when met through their wrapper.
    if (dynamic_cast<const CNfHorizonParenthesis*>(p) || dynamic_cast<const CNfLongCordMultiplication*>(p))
        return "";
    auto* k = dynamic_cast<const CEContainer*>(p);
    // A part that is neither a character nor a container, such as the recurring dot, is known by
    // its class name alone. The character under the dot follows as the next sibling, as in
    // "CNfRecurringDecimal '3'".
    if (!k) return std::string(name);
    // Boxes without a form of their own come back as their content.
    auto flat = [](const CEContainer* box) {
        // The last space comes off because the enclosing children_text puts one back. A circle
        // round a 3 thus gives exactly what a bare 3 gives, and an empty circle gives an empty
        // string and vanishes.
        std::string t = children_text(box);
        if (!t.empty()) t.pop_back();
        return t;
    };
    // One-box constructs without a form of their own come back as their
    // content; the wrapper around them goes with them.
    if (auto* w = dynamic_cast<const CENumericalFormula*>(p)) {
        // The wrapper is looked through before its own name is printed. When the construct inside
        // shrinks to its content, printing the wrapper would leave a CENumericalFormula in the
        // original's tree that the read formula cannot have.
        const CEPart* in = w->GetConstruct();
        if (dynamic_cast<const CNfCircleContainer*>(in) || dynamic_cast<const CNfRoot2*>(in) ||
            dynamic_cast<const CNfRoot3*>(in))
            return flat(
                static_cast<const CEContainer*>(static_cast<const CNfNumericalFormula*>(in)->GetInner()));
        // The boxes run together in order, with the space that children_text leaves after each
        // child as the separator, so one pop at the end is enough. Three boxes with a 2 in the
        // middle one and empty sides give just that 2.
        if (auto* b3 = dynamic_cast<const CNf3Box*>(in)) {
            std::string t;
            for (const CEPart* box = b3->FirstChild(); box; box = box->GetNext())
                if (auto* kb = dynamic_cast<const CEContainer*>(box)) t += children_text(kb);
            if (!t.empty()) t.pop_back();
            return t;
        }
        // Without this test the wrapper's own name would stay in the tree although nothing of the
        // construct was written.
        if (dynamic_cast<const CNfHorizonParenthesis*>(in) ||
            dynamic_cast<const CNfLongCordMultiplication*>(in))
            return "";
    }
    // A script written before its base.
    if (auto* fit = dynamic_cast<const CNfFitContainer*>(p); fit && fit->Side() != 1)
        return std::string(name) + "<pre>(" + children_text(k) + ")";
    // Two classes share one written form here, so the reader can give back just one of them. The
    // renaming is applied to the original and to the read formula alike and must come before the
    // name is copied into the result.
    if (name == "CNfArrowFrameContainer") name = "CNfFrameContainer";
    if (name == "CNfVector2") name = "CNfVector";
    // The bars are written as the bracket pair without attributes.
    if (name == "CNfLeftAbs" || name == "CNfRightAbs") name = "CNfParentheses";
    std::string s(name);
    // The blank frame's settings travel in one attribute of its symbol, so they are made part of
    // the tree: content shown, display type and text, as in [0,12,あ]. A setting lost on the way
    // then shows up as a difference.
    if (auto* b = dynamic_cast<const CNfBlankFrameContainer*>(p))
        s += "[" + std::to_string(b->ContentShown()) + "," + std::to_string(b->DisplayType()) + "," +
             b->Text() + "]";
    return s + "(" + children_text(k) + ")";
}

// The top box itself is not named, so an empty formula gives an empty string and parts added at
// the end lengthen the string at its end. read_body depends on this when it cuts off what was
// there before the reading.
std::string formula_tree(ZmNumericString& f) {
    return children_text(f.TopBox());
}

class FormulaMathML : public ::testing::Test {
  protected:
    // School type, side space and line margin are settings of the whole program, not of one
    // formula, and a reading can change the first two. They are set again before each test because
    // the expected face names depend on them: school type 2, for one, gives the italic x another
    // face than 3 does.
    void SetUp() override {
        formula_test_app();
        SetCurrentSchoolType(3);
        SetSideSpace(0);
        SetLinesMargin(0);
    }
    // Supplies the device context for layout. Readings in these tests that pass a null context
    // instead check the parts and not their measures.
    formula_canvas canvas;
};

}  // namespace

// Checks the round trip over the gallery, with trees rather than texts as the measure, since
// several constructs are written in a form that comes back as another class or as bare content.
// The reading goes into a new formula, so whatever its tree holds came from the text.
TEST_F(FormulaMathML, GalleryWrittenAndReadBackGivesTheSameTree) {
    for (auto& g : formula_gallery()) {
        SCOPED_TRACE(g.name);
        ZmNumericString& f = *g.doc->Formula();
        f.Layout(canvas.dc.get());
        formula_mathml_output out;
        ASSERT_EQ(formula_get_mathml(f, out), 1);
        formula_document back;
        formula_mathml_input in;
        in.text = out.text;
        ASSERT_EQ(formula_set_mathml(*back.Formula(), in, canvas.dc.get()), 1) << out.text;
        EXPECT_EQ(formula_tree(*back.Formula()), formula_tree(f)) << out.text;
    }
}

namespace {

// This is the opening tag exactly as the writer gives it, so the tests use it both to build input
// and to compare output. An empty formula is written with the same tag closed in itself.
constexpr const char* kMath = "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">";

// What a reading of an "m:math" body gives a new formula: its tree, or
// "fails" when the reading fails (the formula must then be unchanged).
std::string read_body(std::string_view body, int bold = 0) {
    // The formula is not left empty: the typed "a" gives a failing reading something it could
    // destroy. A successful reading puts its parts after the "a", which is what makes the cut at
    // the end give the read parts alone.
    formula_document doc;
    ZmNumericString& f = *doc.Formula();
    formula_typist::type(static_cast<CNfContainer*>(f.TopBox()), "a");
    std::string before = formula_tree(f);
    formula_mathml_input in;
    std::string text = std::string(kMath) + std::string(body) + "</m:math>";
    in.text = text;
    in.bold = bold;
    int r = formula_set_mathml(f, in, nullptr);
    std::string after = formula_tree(f);
    // A failure that changed the formula gives a longer string than "fails", so a row expecting
    // "fails" checks the unchanged formula as well, and the message shows what was left behind.
    if (r != 1) return after == before ? "fails" : "fails, leaving " + after;
    return after.substr(before.size());
}

}  // namespace

// The rest must itself end the opening tag. It is either ">" and the content, or a space, further
// attributes, ">" and the content; the closing tag is added here.
std::string csymbol(std::string_view page, std::string_view rest) {
    return "<m:csymbol definitionURL=\"http://varno.example/mathquestion/" + std::string(page) +
           "\" encoding=\"mathquestion\"" + std::string(rest) + "</m:csymbol>";
}

// Runs each body through read_body and compares the tree it adds. The expected strings follow the
// format of mathml_tree to the last space, so a change there means changing them here too.
TEST_F(FormulaMathML, ReaderCases) {
    // R is the face that follows a plain upright character, so 'x' + R stands for x in the
    // ordinary record. The Japanese character is given by its two bytes as the formula stores it,
    // while the row that reads it uses a character reference.
    const std::string R = "Kelda Roman", A = "\x82\xA0";  // あ
    const std::string mincho = std::string(kFacePMincho);
    // The digits carry no record number because the row that uses this gives them as plain text;
    // written as "&m1;" and "&m2;" they would read as '1'#5 and '2'#6.
    const std::string frac12 =
        "CENumericalFormula(CNfFraction(CNfContainer('1'" + R + " ) CNfContainer('2'" + R + " ) ) ) ";
    // Some results are worth tracing. In "12 \n3" the space and line feed go first, leaving 123,
    // of which the first two bytes 12 stay as one character. In the matrix the first row has two
    // cells, so the second row keeps 3 and 4 and its 5 is dropped. Script elements count their
    // children: a base followed by a single "none" before the prescripts mark is half a pair and
    // fails.
    struct {
        std::string body, tree;
    } cases[] = {
        // Table characters by their names; a text takes the ordinary record.
        {"<m:mi>x</m:mi><m:mo>&mPlus;</m:mo><m:mn>&m1;</m:mn>",
         "'x'" + R + " 'O'#15Kelda Kigou2 New '1'#5" + R + " "},
        // Spaces and line feeds dropped; a text node is one character, of
        // its first two bytes.
        {"<m:mn>12 \n3</m:mn>", "'12'" + R + " "},
        {"<m:mi>x</m:mi><m:mi>abc</m:mi>", "'x'" + R + " 'ab'" + R + " "},
        {"<m:mn>12</m:mn>", "'12'" + R + " "},
        {"<m:mi mathvariant=\"italic\">x</m:mi>", "'x'Kelda Roman Italic "},
        {"<m:mi mathvariant=\"bold\">x</m:mi>", "'x'Kelda Roman Bold "},
        {"<m:mn>&lt;</m:mn>", "'t'#155Kelda Kigou2 New "},
        {"<m:mi>&#x3042;</m:mi>", "'" + A + "'" + mincho + " "},
        // A space, also alone. A box of a construct that holds only a space
        // without a width is empty: that is the form of an empty box.
        {"<m:mspace/><m:mn>1</m:mn>", "space" + R + " '1'" + R + " "},
        {"<m:mspace/>", "space" + R + " "},
        {"<m:mspace width=\"0.25em\"/>", "space" + R + " "},
        {"<m:mfrac><m:mspace/><m:mspace width=\"0.25em\"/></m:mfrac>",
         "CENumericalFormula(CNfFraction(CNfContainer() CNfContainer(space" + R + " ) ) ) "},
        {"<m:mfrac><m:mrow><m:mspace/><m:mspace/></m:mrow><m:mn>2</m:mn></m:mfrac>",
         "CENumericalFormula(CNfFraction(CNfContainer(space" + R + " space" + R + " ) CNfContainer('2'" + R +
             " ) ) ) "},
        {"<m:pi/>", "'\xBC'Kelda Roman Italic "},
        // Roots: the square-root element of standard MathML is not ours.
        {"<m:msqrt><m:mn>&m2;</m:mn></m:msqrt>", "fails"},
        {"<m:msqurt><m:mn>&m2;</m:mn></m:msqurt>",
         "CENumericalFormula(CNfRoot(CNfUpperContainer() CNfContainer('2'#6" + R + " ) ) ) "},
        // Scripts after and before a base.
        {"<m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup>",
         "'x'" + R + " CENumericalFormula(CNfUpperFormula(CNfUpperContainer('2'" + R + " ) ) ) "},
        {"<m:msup><m:mi>x</m:mi></m:msup>", "fails"},
        {"<m:mmultiscripts><m:mi>C</m:mi><m:none/><m:none/><m:mprescripts/><m:mi>n</m:mi><m:none/></"
         "m:mmultiscripts>",
         "CENumericalFormula(CNfBottomFormula<pre>(CNfBottomContainer('n'" + R + " ) ) ) 'C'" + R + " "},
        {"<m:mmultiscripts><m:mi>C</m:mi><m:none/><m:none/><m:mprescripts/><m:none/><m:none/></"
         "m:mmultiscripts>",
         "fails"},
        // All the scripts of one base: the pairs after it, then those before
        // it from the left; an empty base.
        {"<m:mmultiscripts><m:mi>H</m:mi><m:none/><m:mo>+</m:mo><m:mprescripts/><m:mn>1</m:mn><m:mn>2</"
         "m:mn><m:mi>a</m:mi><m:none/></m:mmultiscripts>",
         "CENumericalFormula(CNfUpperBottomFormula<pre>(CNfUpperContainer('2'" + R +
             " ) CNfBottomContainer('1'" + R +
             " ) ) ) CENumericalFormula(CNfBottomFormula<pre>(CNfBottomContainer('a'" + R + " ) ) ) 'H'" + R +
             " CENumericalFormula(CNfUpperFormula(CNfUpperContainer('+'" + R + " ) ) ) "},
        {"<m:mmultiscripts><m:mspace/><m:mprescripts/><m:mn>1</m:mn><m:none/></m:mmultiscripts>",
         "CENumericalFormula(CNfBottomFormula<pre>(CNfBottomContainer('1'" + R + " ) ) ) "},
        {"<m:mmultiscripts><m:mi>H</m:mi><m:none/><m:mprescripts/><m:mn>1</m:mn><m:none/></m:mmultiscripts>",
         "fails"},
        {"<m:msub><m:mspace/><m:mn>1</m:mn></m:msub>",
         "CENumericalFormula(CNfBottomFormula(CNfBottomContainer('1'" + R + " ) ) ) "},
        // Brackets by their fences; other fences become characters.
        {"<m:mfenced><m:mi>x</m:mi></m:mfenced>",
         "CENumericalFormula(CNfParentheses(CNfContainer('x'" + R + " ) ) ) "},
        {"<m:mfenced open=\"|\" close=\"|\"><m:mi>x</m:mi></m:mfenced>",
         "'|'" + R + " 'x'" + R + " '|'" + R + " "},
        {"<m:mfenced open=\"&mMiddleLargeFenceLeft;\" close=\"\"><m:mn>1</m:mn></m:mfenced>",
         "CENumericalFormula(CNfMiddleLargeLeftParentheses(CNfContainer('1'" + R + " ) ) ) "},
        {"<m:mfenced open=\"&unknown;\"><m:mn>1</m:mn></m:mfenced>", "fails"},
        // Apply: content operators, functions, and unknown operators.
        {"<m:apply><m:ci>f</m:ci><m:ci>x</m:ci></m:apply>", "'f'" + R + " 'x'" + R + " "},
        {"<m:apply><m:plus/><m:ci>x</m:ci></m:apply>", "fails"},
        {"<m:apply><m:power/><m:apply><m:sin/><m:ci>x</m:ci></m:apply><m:cn>2</m:cn></m:apply>",
         "CENumericalFormula(CNfSin2(CNfSymbol('s'" + R + " 'i'" + R + " 'n'" + R +
             " ) CNfUpperContainer('2'" + R + " ) CNfContainer('x'" + R + " ) ) ) "},
        {"<m:apply><m:log/><m:ci>a</m:ci><m:ci>b</m:ci></m:apply>", "fails"},
        {"<m:apply><m:log/><m:ci>x</m:ci></m:apply>", "CENumericalFormula(CNfCommonLogarithm(CNfSymbol('l'" +
                                                          R + " 'o'" + R + " 'g'" + R +
                                                          " ) CNfContainer('x'" + R + " ) ) ) "},
        {"<m:apply><m:exp/><m:ci>x</m:ci></m:apply>",
         "CENumericalFormula(CNfSin3(CNfSymbol('e'Kelda Roman Italic ) CNfUpperContainer('x'" + R +
             " ) ) ) "},
        {"<m:apply><m:sum/><m:bvar/><m:lowlimit><m:cn>1</m:cn></m:lowlimit><m:ci>k</m:ci></m:apply>",
         "fails"},
        {"<m:apply><m:abs/></m:apply>", "fails"},
        {"<m:apply/>", ""},
        {"<m:semantics><m:apply/><m:annotation-xml "
         "encoding=\"MathML-Presentation\"><m:mfrac><m:mn>1</m:mn><m:mn>2</m:mn>"
         "</m:mfrac></m:annotation-xml></m:semantics>",
         frac12},
        {"<m:semantics><m:apply/></m:semantics>", ""},
        {"<m:mfrac><m:mn>1</m:mn></m:mfrac>", "fails"},
        // Construct symbols.
        {csymbol("longdiv.html",
                 "><m:mrow><m:mn>1</m:mn><m:mn>2</m:mn><m:mn>3</m:mn><m:mn>4</m:mn></m:mrow>"),
         "fails"},
        {csymbol("blankframe.html", " other=\"0,12,&#x3042;\"><m:mrow><m:mn>1</m:mn></m:mrow>"),
         "CENumericalFormula(CNfBlankFrameContainer[0,12," + A + "](CNfContainer('1'" + R + " ) ) ) "},
        {csymbol("blankframe.html", " other=\"1,123456789012345678901234567890,t\"><m:mrow/>"),
         "CENumericalFormula(CNfBlankFrameContainer[1,2147483647,t](CNfContainer() ) ) "},
        {csymbol("blankframe.html", " other=\"0\"><m:mrow/>"),
         "CENumericalFormula(CNfBlankFrameContainer[1,10,](CNfContainer() ) ) "},
        {csymbol("blankframe.html", " other=\"0,11\"><m:mrow/>"),
         "CENumericalFormula(CNfBlankFrameContainer[0,10,](CNfContainer() ) ) "},
        {"<m:csymbol definitionURL=\"http://varno.example/mathquestion/frame.html\" "
         "encoding=\"other\"><m:mrow/></m:csymbol>",
         "fails"},
        {"<m:csymbol definitionURL=\"http://elsewhere.example/frame.html\" "
         "encoding=\"mathquestion\"><m:mrow/></m:csymbol>",
         "fails"},
        {csymbol("recurringdecimal.html", ">&m3;"), "CNfRecurringDecimal '3'#7" + R + " "},
        {csymbol("recurringdecimal.html", "><m:mrow/>"), "fails"},
        {csymbol("simultaneousequations.html", "><m:mrow><m:mi>x</m:mi><m:mi>y</m:mi></m:mrow>"),
         "CENumericalFormula(CNfPluralFormula(CNfContainer('x'" + R + " ) CNfContainer('y'" + R + " ) ) ) "},
        {csymbol("simultaneousequations.html", "><m:mrow/>"), "fails"},
        // Matrices and tables: the first row gives the columns.
        {"<m:matrix><m:matrixrow><m:cn>1</m:cn><m:cn>2</m:cn></m:matrixrow><m:matrixrow><m:cn>3</"
         "m:cn><m:cn>4</m:cn>"
         "<m:cn>5</m:cn></m:matrixrow></m:matrix>",
         "CENumericalFormula(CNfMatrix(CNfContainer('1'" + R + " ) CNfContainer('2'" + R +
             " ) CNfContainer('3'" + R + " ) CNfContainer('4'" + R + " ) ) ) "},
        {"<m:matrix></m:matrix>", "fails"},
        {"<m:mtable><m:mtr><m:mtd><m:mn>1</m:mn></m:mtd></m:mtr></m:mtable>",
         "CENumericalFormula(CNfTable(CNfContainer('1'" + R + " ) ) ) "},
        {"<m:mtable><m:mtr/></m:mtable>", "fails"},
        // Nothing, an unknown element, an unknown entity.
        {"", ""},
        {"<m:mstyle/>", "fails"},
        {"<m:mi>&unknown;</m:mi>", "fails"},
        // A failure late in the text leaves nothing of what came before.
        {"<m:mn>1</m:mn><m:mfrac><m:mn>1</m:mn><m:mn>2</m:mn></m:mfrac><m:mstyle/>", "fails"},
    };
    // The blank frame rows show how its attribute is taken apart. "0" alone leaves the defaults 1,
    // 10 and no text. "0,11" keeps the 0 but not the 11, which has no comma after it. In "0,12,…"
    // the three fields are taken, and a display type too long for an int becomes 2147483647
    // instead of wrapping round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // An empty expected tree is not the same as "fails": it stands for a reading that
        // succeeded and added nothing, as with an empty apply.
        EXPECT_EQ(read_body(c.body), c.tree);
    }
    // The bold flag of the reading makes every character bold.
    EXPECT_EQ(read_body("<m:mi mathvariant=\"italic\">x</m:mi>", 1), "'x'Kelda Roman ItalicB ");
    // The upright face has a bold face of its own, so the boldness shows in the name here; the
    // italic one above has to carry it as the flag B.
    EXPECT_EQ(read_body("<m:mn>1</m:mn>", 1), "'1'Kelda Roman Bold ");
}

// Each text must be refused as a whole with the formula as it was. Whether the parser or a limit
// of the reader refuses it is not told apart, so moving a limit from one to the other leaves this
// test passing as long as the reading still fails.
TEST_F(FormulaMathML, HostileTextsFailAndLeaveTheFormulaUnchanged) {
    auto repeat = [](std::string_view s, size_t n) {
        std::string out;
        // Reserving the full length first avoids repeated growth, as some of these texts run to
        // megabytes.
        out.reserve(s.size() * n);
        for (size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // This row is 7 + 1000 × 8 + 8 = 8015 bytes. Followed by 999 bare rows of 8 bytes it makes a
    // table text of about 16 KB that still asks for a million cells, because the first row sets
    // the columns. Repeated a thousand times it asks for the same number with about 8 MB of text.
    std::string row1000 = "<m:mtr>" + repeat("<m:mtd/>", 1000) + "</m:mtr>";
    // Both ways of asking for a million cells are needed: a limit on the length of the text would
    // stop the long one but let the short one through, so the cells themselves have to be counted.
    const std::string cases[] = {
        // Deep nesting, below the parser's own limit and far beyond it.
        repeat("<m:mrow>", 150) + repeat("</m:mrow>", 150),
        repeat("<m:mrow>", 10000) + repeat("</m:mrow>", 10000),
        // A million cells: one row of a thousand, a thousand rows.
        "<m:mtable>" + row1000 + repeat("<m:mtr/>", 999) + "</m:mtable>",
        "<m:mtable>" + repeat(row1000, 1000) + "</m:mtable>",
        "<m:matrix><m:matrixrow>" + repeat("<m:cn/>", 1000) + "</m:matrixrow>" +
            repeat("<m:matrixrow/>", 999) + "</m:matrix>",
        // More parts than a reading may make.
        repeat("<m:mn>1</m:mn>", 30000),
        // A 10 MB token.
        "<m:mi>" + std::string(10 << 20, 'x') + "</m:mi>",
        // Entities that are not ours, and a file through an entity.
        "<m:mi>&amp;unknown;</m:mi><m:mi>&unknown;</m:mi>",
        "<m:mi>&ext;</m:mi>",
    };
    for (const std::string& body : cases) {
        // The trace holds the first 80 bytes, enough to tell the rows apart without printing
        // megabytes when one fails. A shorter body is taken whole.
        SCOPED_TRACE(body.substr(0, 80));
        EXPECT_EQ(read_body(body), "fails");
    }
    // The reader's header comes first, so a declaration or a document type
    // of the text's own breaks the text.
    const char* whole[] = {
        "<?xml version=\"1.0\"?><m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"/>",
        "<!DOCTYPE m:math [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]><m:math "
        "xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>&ext;</m:mi></m:math>",
        "<!DOCTYPE m:math SYSTEM \"file:///etc/passwd\"><m:math "
        "xmlns:m=\"http://www.w3.org/1998/Math/MathML\"/>",
        "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>x</m:mi>",
        "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>x</m:mi></m:math><m:math/>",
    };
    // These texts bring their own start, so they cannot go through read_body, which would put them
    // inside another "m:math"; its steps are repeated here. The last two are broken whatever
    // stands before them: one is not closed, the other has a second root element.
    for (const char* text : whole) {
        SCOPED_TRACE(text);
        formula_document doc;
        ZmNumericString& f = *doc.Formula();
        // Typed first so that the comparison at the end can tell an untouched formula from an
        // emptied one.
        formula_typist::type(static_cast<CNfContainer*>(f.TopBox()), "a");
        std::string before = formula_tree(f);
        formula_mathml_input in;
        in.text = text;
        EXPECT_EQ(formula_set_mathml(f, in, nullptr), 0);
        EXPECT_EQ(formula_tree(f), before);
    }
}

namespace {

// Gives an empty directory named after the running test, so tests do not wipe each other's files
// and nothing from an earlier run can be picked up. It must be called from inside a test, because
// there is no current test otherwise.
std::filesystem::path temp_dir() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
               ("formula_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The standard output and the exit status of a command line.
std::pair<std::string, int> run(const std::string& cmd) {
    std::string out;
    // The command goes through the shell, which is what makes the variable in front, the quoted
    // paths and the joined error output of the callers work.
    FILE* p = popen(cmd.c_str(), "r");
    // A status of -1 stands for a command that could not be started, and below for one that did
    // not exit by itself, such as one ended by a signal. A program the shell cannot find gives the
    // shell's own nonzero status instead.
    if (!p) return {"", -1};
    char buf[4096];
    size_t n;
    // The output is read to its end before the pipe is closed. A program that still had output to
    // write could otherwise be cut off or kept waiting.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

// Lets xmllint read what the writer made, with the same header the program's reader puts in front,
// so the document type and its names are tried by a parser other than the program's own. It also
// needs the built document type file, whose absence ends the test at once.
TEST_F(FormulaMathML, OutsideReaderLoadsTheDocumentTypeAndExpandsTheNames) {
    auto dtd = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "etc" / "mathdb.dtd";
    ASSERT_TRUE(std::filesystem::exists(dtd));
    auto dir = temp_dir();
    // The catalog sends the header's document type to the program's file.
    {
        // The inner block closes the stream, so the catalog is fully on disk before xmllint is
        // started. The blocks that write the formula files do the same.
        std::ofstream cat(dir / "catalog.xml");
        cat << "<?xml version=\"1.0\"?>\n"
               "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
               "  <system systemId=\"file:/mathdb.dtd\" uri=\"file://"
            << dtd.string() << "\"/>\n</catalog>\n";
    }
    // libxml2 takes its catalogs from this variable. The header names the document type by a path
    // that does not lead to the built file, and the catalog entry turns that name into the real
    // path.
    std::string env = "XML_CATALOG_FILES='" + (dir / "catalog.xml").string() + "' ";
    int n = 0;
    for (auto& g : formula_gallery()) {
        SCOPED_TRACE(g.name);
        formula_mathml_output out;
        ASSERT_EQ(formula_get_mathml(*g.doc->Formula(), out), 1);
        // Files are numbered because the gallery's names contain spaces. The name still appears in
        // the trace of a failure.
        auto file = dir / ("formula" + std::to_string(++n) + ".xml");
        {
            std::ofstream f(file, std::ios::binary);
            f << kMathMLReadingHeader << out.text;
        }
        // The error output is joined to the standard output so that warnings reach the checks too,
        // and not just the exit status.
        std::string q = " '" + file.string() + "' 2>&1";
        // With --noout nothing is printed for a good document, so the output must be empty as well
        // as the status zero. --loaddtd loads the document type without validating against it, and
        // --nonet keeps the loading to local files.
        auto [check, status] = run(env + "xmllint --noout --nonet --loaddtd" + q);
        EXPECT_EQ(status, 0) << check << out.text;
        EXPECT_EQ(check, "");
        // --noent puts the characters in place of the entity references, and the UTF-8 output
        // keeps them as characters instead of numeric references, which lets the checks below
        // search for them directly.
        auto [expanded, status2] = run(env + "xmllint --nonet --loaddtd --noent --encode UTF-8" + q);
        EXPECT_EQ(status2, 0) << expanded;
        EXPECT_NE(expanded.find("<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\""), std::string::npos)
            << expanded;
        // Every name became its character.
        EXPECT_EQ(expanded.find("&m"), std::string::npos) << expanded;
    }
    // The names expand to the characters the formula shows.
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    // The text and the bracket pair are looked for separately below, one as element content and
    // one as attribute values, so that names are seen to expand in both places.
    formula_typist::type(top, "x+1");
    formula_typist::wrap_class(top, CNfMiddleLargeParentheses::klass);
    formula_mathml_output out;
    ASSERT_EQ(formula_get_mathml(*doc.Formula(), out), 1);
    auto file = dir / "names.xml";
    {
        std::ofstream f(file, std::ios::binary);
        f << kMathMLReadingHeader << out.text;
    }
    auto [expanded, status] =
        run(env + "xmllint --nonet --loaddtd --noent --encode UTF-8 '" + file.string() + "' 2>&1");
    EXPECT_EQ(status, 0);
    EXPECT_NE(expanded.find("<m:mi mathvariant=\"italic\">x</m:mi><m:mo>+</m:mo><m:mn>1</m:mn>"),
              std::string::npos)
        << expanded;
    EXPECT_NE(expanded.find("open=\"\u3014\" close=\"\u3015\""), std::string::npos) << expanded;
}

// Looks for a piece of markup in the written text of a gallery formula. The round trip alone would
// not notice a form that writer and reader had both changed in the same way; this test fixes the
// form itself.
TEST_F(FormulaMathML, WrittenFormsOfTheConstructs) {
    const std::string U = std::string(kMathMLDefinitionBase);
    // Builds the opening tag of a construct's symbol. The blank frame row replaces its last
    // character, the closing bracket, with the extra attribute and a new bracket, since that
    // symbol is the one here with something after the encoding.
    auto sym = [&](const char* page) {
        return "<m:csymbol definitionURL=\"" + U + page + "\" encoding=\"mathquestion\">";
    };
    const std::pair<std::string, std::string> cases[] = {
        // The exponential and its exponent as content markup.
        {"exponential", "<m:apply><m:exp/><m:ci><m:mi mathvariant=\"italic\">&mx;</m:mi></m:ci></m:apply>"},
        // The tortoise-shell fences become entity references; the bars are
        // the bracket pair without attributes.
        {"short brackets", "<m:mfenced open=\"&mMiddleLargeFenceLeft;\" close=\"&mMiddleLargeFenceRight;\">"},
        {"short brackets",
         "</m:mfenced><m:mfenced><m:mi mathvariant=\"italic\">&mx;</m:mi></m:mfenced></m:math>"},
        {"split brackets", "<m:mfenced close=\"\">"},
        {"blank frames",
         sym("blankframe.html").replace(sym("blankframe.html").size() - 1, 1, " other=\"0,12,\x82\xA0\">")},
        {"arrow frames", sym("frame.html") + "<m:mrow><m:mrow>"},
        {"strike lines", sym("reversecancel.html")},
        {"tables", "<m:mtable><m:mtr><m:mtd><m:mi mathvariant=\"italic\">&mx;</m:mi></m:mtd><m:mtd>"},
        {"matrix 2x2",
         "<m:matrix><m:matrixrow><m:cn>&m1;</m:cn><m:apply><m:cn>&m2;</m:cn><m:cn>&m2;</m:cn></m:apply>"},
        {"simultaneous equations", sym("simultaneousequations.html") + "<m:mrow><m:mrow><m:mi"},
        // The ornament's csymbol holds the digit's name; the ratio colon,
        // which has no name, its text.
        {"recurring decimal and ratio", sym("recurringdecimal.html") + "&m3;</m:csymbol><m:mo>:</m:mo>"},
        {"complement bars",
         sym("complementaryset.html") + "<m:mrow><m:mi mathvariant=\"italic\">&mA;</m:mi></m:mrow>"},
        {"vectors", sym("vector.html")},
        // The circle and the three boxes write their content only; the
        // brace nothing.
        {"circle", "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mn>&m3;</m:mn></m:math>"},
        {"brace", "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"/>"},
    };
    // The formulas are written once and looked up by name, as more than one row may look at the
    // same formula. A row whose name is not in the gallery finds an empty text and so fails rather
    // than being skipped.
    std::map<std::string, std::string> written;
    for (auto& g : formula_gallery()) {
        formula_mathml_output out;
        ASSERT_EQ(formula_get_mathml(*g.doc->Formula(), out), 1) << g.name;
        written[g.name] = out.text;
    }
    for (const auto& [name, form] : cases) {
        SCOPED_TRACE(name);
        EXPECT_NE(written[name].find(form), std::string::npos) << written[name];
    }
    // A function construct named "log" is written as the logarithm.
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    // The general function construct is used here, not the logarithm class. Its name alone decides
    // the form, and the same markup is read as CNfCommonLogarithm in ReaderCases, so this
    // construct does not keep its class through a round trip.
    auto* f = new CNfSin;
    ASSERT_EQ(f->InitWithName("log", 1), 1);
    auto* log = formula_typist::wrap_part(top, f);
    ASSERT_NE(log, nullptr);
    formula_typist::type(log->GetArgument(), "x");
    formula_mathml_output out;
    ASSERT_EQ(formula_get_mathml(*doc.Formula(), out), 1);
    EXPECT_NE(
        out.text.find("<m:apply><m:log/><m:ci><m:mi mathvariant=\"italic\">&mx;</m:mi></m:ci></m:apply>"),
        std::string::npos)
        << out.text;
}

// Covers what a reading sets besides the parts, and then that a failed reading sets it too. The
// colour goes to the question that holds the formula, and the school type and side space to the
// program's settings, which later formulas share.
TEST_F(FormulaMathML, SettingTheMathMLTakesSizeSchoolTypeSideSpaceAndColour) {
    formula_document doc;
    ZmNumericString& f = *doc.Formula();
    formula_mathml_input in;
    // The text is put together so that the writer can give it back letter for letter: x is plain
    // text because the ordinary record has no name, and 1 is given by its name because its record
    // has one.
    std::string text = std::string(kMath) + "<m:mi mathvariant=\"italic\">x</m:mi><m:mn>&m1;</m:mn></m:math>";
    in.text = text;
    in.colour = gdi_rgb(200, 0, 0);
    in.size = 140;
    in.school_type = 2;
    in.side_space = 3;
    ASSERT_EQ(formula_set_mathml(f, in, canvas.dc.get()), 1);
    EXPECT_EQ(GetCurrentSchoolType(), 2);
    EXPECT_EQ(GetSideSpace(), 3);
    EXPECT_EQ(f.Question()->GetColour(), gdi_rgb(200, 0, 0));
    // Junior high school takes its own italic face; the size is the new one.
    EXPECT_EQ(formula_tree(f), "'x'Kelda-J Roman Italic '1'#5Kelda Roman ");
    auto* x = static_cast<CECharacter*>(f.TopBox()->FirstChild());
    EXPECT_EQ(x->Attribute()->Size(), 140);
    // No layout is called in this test, so a width above zero shows that the reading laid the
    // formula out with the context it was given.
    EXPECT_GT(f.RootFormula()->GetSize().cx, 0);
    // Written again, the formula gives the text it was read from (the x of
    // the ordinary record as its text), with the face of junior high school
    // counted as the roman italic one.
    formula_mathml_output out;
    ASSERT_EQ(formula_get_mathml(f, out), 1);
    EXPECT_EQ(out.text, text);
    EXPECT_EQ(out.school_type, 2);
    EXPECT_EQ(out.side_space, 3);
    // The written size is the extent of the formula after layout, not the character size of 140
    // that went in.
    EXPECT_EQ(out.size, f.RootFormula()->GetSize());
    // A failed reading still takes the settings, and changes no part.
    in.text = "<m:math";
    // The school type is changed along with the broken text so that the check below can see the
    // setting taken: it was 2 until here.
    in.school_type = 3;
    std::string before = formula_tree(f);
    EXPECT_EQ(formula_set_mathml(f, in, canvas.dc.get()), 0);
    EXPECT_EQ(GetCurrentSchoolType(), 3);
    EXPECT_EQ(formula_tree(f), before);
}

namespace {

// A script construct of a class before (side 0) or after (side 1) the part
// it attaches to, its boxes typed.
CNfFitContainer* script(CNfContainer* box, const arc_class& cls, int side, std::string_view lower,
                        std::string_view upper = {}) {
    // The casts hold only for the script classes, so cls must be one of them. The new construct
    // goes in after what has been typed so far, which means the order of calls in a build is the
    // order in the formula.
    auto* s = static_cast<CNfFitContainer*>(formula_typist::wrap_class(box, cls));
    s->SetSide(side);
    s->SetGapFirst(side);
    // A class with one box takes its text from lower, whichever way the script goes: script(top,
    // sup, 0, "2") puts the 2 above. upper is used just by the class with both boxes.
    if (auto* both = dynamic_cast<CNfUpperBottomFormula*>(s)) {
        formula_typist::type(both->GetLower(), lower);
        formula_typist::type(both->GetUpper(), upper);
    } else {
        formula_typist::type(static_cast<CNfContainer*>(s->GetInner()), lower);
    }
    return s;
}

// The formula as MathML; "fails" when it cannot be written.
std::string written(ZmNumericString& f) {
    formula_mathml_output out;
    return formula_get_mathml(f, out) == 1 ? out.text : "fails";
}

// A text read into a new formula: its tree, or "fails".
std::string read_tree(const std::string& text) {
    // Unlike read_body this starts from an empty formula and takes a whole document, so the tree
    // needs no cutting and can be compared directly with that of a written formula.
    formula_document doc;
    formula_mathml_input in;
    in.text = text;
    if (formula_set_mathml(*doc.Formula(), in, nullptr) != 1) return "fails";
    return formula_tree(*doc.Formula());
}

// Builds a formula and checks it new and saved and opened again, with the
// tree it was built with.
template <class Check>
void new_and_reopened(const std::string& name, const std::function<void(CNfContainer*)>& build, Check check) {
    // The second round repeats the check on the saved and reopened formula, so that a property
    // lost in saving, such as the side of a script, shows up as a different text or tree.
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(name + (reopened ? " reopened" : ""));
        auto doc = std::make_unique<formula_document>();
        build(static_cast<CNfContainer*>(doc->Formula()->TopBox()));
        // The tree is taken before the reopening, since the assignment below destroys the document
        // that was built. It also makes the comparison one with the formula as built, not as
        // opened.
        std::string tree = formula_tree(*doc->Formula());
        if (reopened) doc = formula_reopened(*doc);
        ASSERT_TRUE(doc);
        check(*doc->Formula(), tree);
    }
}

size_t count_of(const std::string& text, std::string_view what) {
    size_t n = 0;
    // The search goes on one place after each find, so overlapping finds count too: "aa" is in
    // "aaa" twice. The names counted here cannot overlap.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// A script is a construct beside its base in the formula, but MathML puts the base inside the
// script's element. The writer therefore has to gather the scripts around a base first, or the
// base would be written once per script. Each row gives one arrangement of neighbours and its
// exact text.
TEST_F(FormulaMathML, EachBaseIsWrittenOnceWithAllItsScripts) {
    using T = formula_typist;
    const arc_class &sub = CNfBottomFormula::klass, &sup = CNfUpperFormula::klass,
                    &both = CNfUpperBottomFormula::klass;
    const std::string mi = "<m:mi mathvariant=\"italic\">", H = mi + "&mH;</m:mi>", n1 = "<m:mn>&m1;</m:mn>",
                      n2 = "<m:mn>&m2;</m:mn>", plus = "<m:mo>&mPlus;</m:mo>", none = "<m:none/>";
    struct row {
        const char* name;
        std::function<void(CNfContainer*)> build;
        std::string form;  // the written form of the scripted base
        // False where the written form leaves something out, so that writing the read formula
        // again need not give the same text.
        bool all_written = true;
    };
    // Inside mmultiscripts the scripts stand in pairs, lower then upper, with "none" for a missing
    // one. A raised 2 followed by a lowered 1 before H therefore gives none, 2, 1, none. Scripts
    // that only follow a base nest instead, the first one innermost. An ornament and its character
    // count together as one base, and a missing base is a space without a width.
    const row rows[] = {
        {"a pre-script and a post-script",
         [&](CNfContainer* top) {
             script(top, both, 0, "1", "2");
             T::type(top, "H");
             script(top, sup, 1, "+");
         },
         "<m:mmultiscripts>" + H + none + plus + "<m:mprescripts/>" + n1 + n2 + "</m:mmultiscripts>"},
        {"two pre-scripts",
         [&](CNfContainer* top) {
             script(top, sup, 0, "2");
             script(top, sub, 0, "1");
             T::type(top, "H");
         },
         "<m:mmultiscripts>" + H + "<m:mprescripts/>" + none + n2 + n1 + none + "</m:mmultiscripts>"},
        {"two post-scripts nest",
         [&](CNfContainer* top) {
             T::type(top, "H");
             script(top, sub, 1, "1");
             script(top, sup, 1, "2");
         },
         "<m:msup><m:msub>" + H + n1 + "</m:msub>" + n2 + "</m:msup>"},
        {"a pre-script at the end has no base",
         [&](CNfContainer* top) {
             T::type(top, "H");
             script(top, sub, 0, "1");
         },
         H + "<m:mmultiscripts><m:mspace/><m:mprescripts/>" + n1 + none + "</m:mmultiscripts>"},
        {"a post-script at the start has no base",
         [&](CNfContainer* top) {
             script(top, sub, 1, "1");
             T::type(top, "H");
         },
         "<m:msub><m:mspace/>" + n1 + "</m:msub>" + H},
        {"a pre-script before a post-script: no base between them",
         [&](CNfContainer* top) {
             script(top, sub, 0, "1");
             script(top, sup, 1, "2");
         },
         "<m:mmultiscripts><m:mspace/>" + none + n2 + "<m:mprescripts/>" + n1 + none + "</m:mmultiscripts>"},
        {"a barred letter with a subscript",
         [&](CNfContainer* top) {
             top->InsertPart(new CNfRemainderSet);
             T::type(top, "A");
             script(top, sub, 1, "1");
         },
         "<m:msub><m:csymbol definitionURL=\"" + std::string(kMathMLDefinitionBase) +
             "complementaryset.html\" encoding=\"mathquestion\"><m:mrow>" + mi +
             "&mA;</m:mi></m:mrow></m:csymbol>" + n1 + "</m:msub>"},
        {"a recurring digit with an exponent",
         [&](CNfContainer* top) {
             top->InsertPart(new CNfRecurringDecimal);
             T::type(top, "3");
             script(top, sup, 1, "2");
         },
         "<m:msup><m:csymbol definitionURL=\"" + std::string(kMathMLDefinitionBase) +
             "recurringdecimal.html\" encoding=\"mathquestion\">&m3;</m:csymbol>" + n2 + "</m:msup>"},
        {"a pre-script on a recurring digit",
         [&](CNfContainer* top) {
             script(top, sub, 0, "1");
             top->InsertPart(new CNfRecurringDecimal);
             T::type(top, "3");
         },
         "<m:mmultiscripts><m:csymbol definitionURL=\"" + std::string(kMathMLDefinitionBase) +
             "recurringdecimal.html\" encoding=\"mathquestion\">&m3;</m:csymbol><m:mprescripts/>" + n1 +
             none + "</m:mmultiscripts>"},
        {"a script of a line break",
         [&](CNfContainer* top) {
             T::type(top, "H");
             T::line_break(top);
             script(top, sub, 1, "1");
         },
         H + "<m:msub><m:mspace/>" + n1 + "</m:msub>", false},
    };
    for (const row& r : rows)
        new_and_reopened(r.name, r.build, [&](ZmNumericString& f, const std::string& tree) {
            // The written text is compared whole, not searched, so an extra copy of the base or a
            // stray element anywhere fails the row. The count of H then names the commonest cause
            // directly.
            std::string text = written(f);
            EXPECT_EQ(text, kMath + r.form + "</m:math>");
            if (r.form.find(H) != std::string::npos) EXPECT_EQ(count_of(text, "&mH;"), 1u);
            // Read back, the formula is the one written (but for a line
            // break, which is not written); written again, the same text.
            EXPECT_EQ(read_tree(text), tree) << text;
            formula_document again;
            formula_mathml_input in;
            in.text = text;
            ASSERT_EQ(formula_set_mathml(*again.Formula(), in, nullptr), 1);
            // After a line break the script has no base and is written over an empty one. The
            // reading drops the break, which leaves the script right behind H, so the second
            // writing puts H inside it and the texts differ.
            if (r.all_written) EXPECT_EQ(written(*again.Formula()), text);
        });
}

namespace {

// Random formulas of every construct, with scripts before and after their
// bases (and beside each other), ornaments, spaces, line breaks and
// characters of the table in their styles, built as the editor builds them.
struct random_formula {
    // Every choice comes from this generator, so a seed fixes the whole series of formulas. The
    // engine's numbers are the same everywhere, but the distribution's are left to the standard
    // library, so another library may build other formulas from the same seed.
    std::mt19937 rng;
    int parts = 0;  // made so far; the formula stays small

    // Gives 0 to n - 1, both included, so n must be at least 1. chance(15) is true for 0 to 14 out
    // of 0 to 99.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return pick(100) < percent; }

    // A table character whose name is its own (some records share a name
    // or a form that reads back as another class: π and ∞ are elements).
    const formula_char& named_record() {
        // The list is made once, on first use. A record is kept only if looking up its name leads
        // back to that record; one sharing a name would come back with the other's number and
        // break the comparison. The glyph must lie between 1 and 255 because it is stored below as
        // a single byte.
        static const std::vector<const formula_char*> records = [] {
            std::vector<const formula_char*> out;
            for (const formula_char& r : formula_char_table())
                if (!r.name.empty() && r.name != "mSymbolPi" && r.name != "mInfinity" &&
                    FindFormulaCharByName(r.name) == &r && r.glyph > 0 && r.glyph < 256)
                    out.push_back(&r);
            return out;
        }();
        return *records[size_t(pick(int(records.size())))];
    }

    void character(CNfContainer* box) {
        // A box of level 0 is counted as level 1 when the size is looked up. Half the characters,
        // three cases of six, come from the named records; the rest are plain letters, Japanese
        // characters and characters typed as the editor types them.
        auto& m = CECharacterAttributeManager::GetInstance();
        int size = m.SizeOfLevel(box->Level() ? box->Level() : 1);
        int italic = chance(15), bold = chance(15);
        switch (pick(6)) {
            case 0:
            case 1:
            case 2: {
                const formula_char& r = named_record();
                std::string face = ResolveFormulaFace(r, r.glyph, italic, bold);
                auto* c = new CNfCharacter(r.id);
                char glyph = char(r.glyph);
                // The length is given because the single byte has no terminator after it.
                c->SetCharacter(std::string_view(&glyph, 1), m.MakeAttribute(face, size, bold, italic));
                box->InsertPart(c);
                break;
            }
            case 3: {
                // Two letters of the ordinary record, as a text gives them.
                const formula_char& r = *GetDefaultFormulaChar();
                std::string face = ResolveFormulaFace(r, 'a', italic, bold);
                auto* c = new CNfCharacter(r.id);
                // "ab" is one character part with two letters, the most the reader keeps of a text
                // node. It must come back as one part and not as two.
                c->SetCharacter(pick(2) ? "ab" : "q", m.MakeAttribute(face, size, bold, italic));
                box->InsertPart(c);
                break;
            }
            case 4: {
                const formula_char& r = *GetJapaneseFontChar(2);
                // Italic is set to zero for these characters and also passed as zero to the
                // attribute; just the bold flag varies.
                int i = 0, b = bold;
                std::string face = ResolveFormulaFace(r, 0x82, i, b);
                auto* c = new CNfCharacter(r.id);
                c->SetCharacter(pick(2) ? "\x82\xA0" : "\x88\x9F", m.MakeAttribute(face, size, b, 0));
                box->InsertPart(c);
                break;
            }
            default:
                formula_typist::type(box, std::string(1, "x2+=-A"[pick(6)]));
        }
        ++parts;
    }

    // Fills a box with up to three parts (none for an empty box).
    void fill(CNfContainer* box, int depth) {
        // Gives none to three parts, or at most one when depth is above 2. The limit of 60 is
        // tested before each part, so a part already begun is finished and the count may end
        // slightly above it.
        int n = pick(depth > 2 ? 2 : 4);
        for (int i = 0; i < n && parts < 60; ++i)
            item(box, depth);
    }

    void fill_boxes(CNfContainer* construct, int depth) {
        // Boxes that hold a function's name are passed over. Filling one would change the name,
        // and with it the function the construct is written as. Children that are not boxes are
        // passed over too.
        for (CEPart* c = construct->FirstChild(); c; c = c->GetNext())
            if (auto* b = dynamic_cast<CNfContainer*>(c); b && !dynamic_cast<CNfSymbol*>(b))
                fill(b, depth + 1);
    }

    void item(CNfContainer* box, int depth) {
        // One draw of 100 decides: 45 give a character, 5 a space, 2 a line break, 5 an ornament,
        // 15 a script and 28 another construct. At depth 3 only characters are made, which is what
        // ends the nesting.
        int k = pick(100);
        if (k < 45 || depth >= 3) return character(box);
        if (k < 50) {
            auto* s = new CESpaceChar;
            auto& m = CECharacterAttributeManager::GetInstance();
            // The face of a space is part of the compared tree, and a space that is read has the
            // ordinary roman face, so the generator must give it that one and no style.
            s->InitCharacter(m.MakeAttribute(GetDefaultFormulaChar()->face,
                                             m.SizeOfLevel(box->Level() ? box->Level() : 1), 0, 0));
            box->InsertPart(s);
            ++parts;
            return;
        }
        if (k < 52) {
            formula_typist::line_break(box);
            ++parts;
            return;
        }
        if (k < 57) {
            // An ornament over the character after it: the recurring dot
            // over a digit (its form keeps no style), the bar over any.
            ++parts;
            // The ornament goes in just before the character it belongs to, and one is always put
            // after it. The digit is typed plainly because the symbol of the recurring dot holds
            // the character's name with no element to carry a style.
            if (pick(2)) {
                box->InsertPart(new CNfRecurringDecimal);
                return formula_typist::type(box, std::string(1, char('0' + pick(10))));
            }
            box->InsertPart(new CNfRemainderSet);
            return character(box);
        }
        if (k < 72) {
            const arc_class* classes[] = {&CNfBottomFormula::klass, &CNfUpperFormula::klass,
                                          &CNfUpperBottomFormula::klass};
            auto* s = static_cast<CNfFitContainer*>(formula_typist::wrap_class(box, *classes[pick(3)]));
            // The side is drawn without a look at the neighbours, so scripts without a base and
            // several scripts round one base turn up by themselves, and their boxes may stay
            // empty.
            int side = pick(2);
            s->SetSide(side);
            s->SetGapFirst(side);
            ++parts;
            return fill_boxes(s, depth);
        }
        return construct(box, depth);
    }

    void construct(CNfContainer* box, int depth) {
        using T = formula_typist;
        // Constructs made from their class alone are listed here, with the bracket classes added.
        // Those that need a name, a kind or a number of cells are made in the switch below.
        static const std::vector<const arc_class*> classes = [] {
            std::vector<const arc_class*> c = {
                &CNfFraction::klass,
                &CNfDivision::klass,
                &CNfRoot::klass,
                &CNfRoot2::klass,
                &CNfRoot3::klass,
                &CNfAbsolute::klass,
                &CNfCommonLogarithm::klass,
                &CNfLogarithm::klass,
                &CNfIndefiniteIntegral::klass,
                &CNfIntegral::klass,
                &CNfSigma::klass,
                &CNfLimit::klass,
                &CNfArc::klass,
                &CNfFrameContainer::klass,
                &CNfBlankFrameContainer::klass,
                &CNfCircleContainer::klass,
                &CNfCancelLineContainer::klass,
                &CNfReverseCancelLineContainer::klass,
                &CNfUnderLineContainer::klass,
                &CNfVector::klass,
                &CNfVector2::klass,
                &CNfRemainderSetContainer::klass,
                &CNf3Box::klass,
            };
            for (const arc_class* b : formula_bracket_classes())
                c.push_back(b);
            return c;
        }();
        int level = box->Level() ? box->Level() : 1;
        CNfContainer* made = nullptr;
        // The 12 extra values are the switch's cases 0 to 11, each as likely as one class of the
        // list. Functions have two of them, and 10 and 11 fall to the default, which makes one
        // more fraction.
        int k = pick(int(classes.size()) + 12);
        if (k < int(classes.size())) {
            made = T::wrap_class(box, *classes[size_t(k)]);
            if (auto* b = dynamic_cast<CNfBlankFrameContainer*>(made)) {
                b->SetBlankFrameContentShown(pick(2));
                b->SetDisplayType(10 + pick(3));
                // The text is the last field of the comma-separated attribute, so "a,b" tries
                // whether a comma inside it is kept as text. The empty text tries a field that is
                // there but holds nothing.
                const char* texts[] = {"", "A", "\x82\xA0", "a,b"};
                b->SetText(texts[pick(4)]);
            }
        } else {
            switch (k - int(classes.size())) {
                case 0:
                    made = T::wrap_rows(
                        box, [&](CENumericalFormula& w) { return w.WrapArrowFrame(level, pick(2)); });
                    break;
                case 1:
                case 2: {
                    const char* names[] = {"sin", "cos", "tan", "asin", "acos", "atan"};
                    // Picks the function with or without a box for its power; ReaderCases shows
                    // that the second kind is read from the power of an applied function.
                    CNfSin* f = pick(2) ? new CNfSin : new CNfSin2;
                    f->InitWithName(names[pick(6)], level);
                    made = T::wrap_part(box, f);
                    break;
                }
                case 3: {
                    auto* e = new CNfSin3;
                    e->InitWithName("e", level);
                    made = T::wrap_part(box, e);
                    break;
                }
                case 4: {
                    auto* p = new CNfProbability;
                    p->InitWithKind(1 + pick(2), level);
                    made = T::wrap_part(box, p);
                    break;
                }
                case 5: {
                    int c = 1 + pick(3), r = 1 + pick(3);
                    made =
                        T::wrap_rows(box, [&](CENumericalFormula& w) { return w.WrapMatrix(c, r, level); });
                    break;
                }
                case 6: {
                    int c = 1 + pick(3), r = 1 + pick(3), kind = pick(3);
                    made = T::wrap_rows(
                        box, [&](CENumericalFormula& w) { return w.WrapTable(c, r, level, kind); });
                    break;
                }
                case 7: {
                    int r = 1 + pick(3);
                    made = T::wrap_rows(box,
                                        [&](CENumericalFormula& w) { return w.WrapPluralFormula(r, level); });
                    break;
                }
                case 8: {
                    // The count is 3 to 5, and 5 to 7 for the long division. The last kind writes
                    // nothing, so a box that holds it alone must come back empty, like one with
                    // the horizontal brace.
                    int n = 3 + pick(3), which = pick(5);
                    made = T::wrap_rows(box, [&](CENumericalFormula& w) {
                        switch (which) {
                            case 0:
                                return w.WrapLongAddition(n, level);
                            case 1:
                                return w.WrapLongSubtraction(level);
                            case 2:
                                return w.WrapLongMultiplication(n, level);
                            case 3:
                                return w.WrapLongDivision(n + 2, level);
                            default:
                                return w.WrapLongCordMultiplication(level);
                        }
                    });
                    break;
                }
                case 9:
                    made = T::wrap_rows(
                        box, [&](CENumericalFormula& w) { return w.WrapHorizonParenthesis(level); });
                    break;
                default:
                    made = T::wrap_class(box, CNfFraction::klass);
            }
        }
        ++parts;
        // Filling goes one level deeper than the box the construct stands in, which is how item
        // comes to its limit. Without a construct there is nothing to fill.
        if (made) fill_boxes(made, depth);
    }
};

}  // namespace

TEST_F(FormulaMathML, RandomFormulasComeBackAsTheyWentOut) {
    // Written and read back, each formula is the one written, as far as the
    // form keeps it (the tree of formula_tree); written again, the text
    // read gives itself back.
    constexpr int kFormulas = 3000;
    // The seed is fixed, so a run repeats the same formulas. The generator goes on from one
    // formula to the next, so formula i can be built again only by building the ones before it
    // first.
    random_formula gen{std::mt19937(20240117)};
    int checked = 0;
    for (int i = 0; i < kFormulas; ++i) {
        formula_document doc;
        gen.parts = 0;
        // The fill may make nothing, so one more item is added to give the top box at least one
        // part. The count starts from zero for each formula, or the later ones would stay almost
        // empty.
        gen.fill(static_cast<CNfContainer*>(doc.Formula()->TopBox()), 0);
        gen.item(static_cast<CNfContainer*>(doc.Formula()->TopBox()), 0);
        std::string text = written(*doc.Formula());
        ASSERT_NE(text, "fails") << i;
        formula_document back;
        formula_mathml_input in;
        in.text = text;
        ASSERT_EQ(formula_set_mathml(*back.Formula(), in, nullptr), 1) << i << " " << text;
        ASSERT_EQ(formula_tree(*back.Formula()), formula_tree(*doc.Formula())) << i << " " << text;
        // The first text and the second may differ, for a circle is written as its content and a
        // dropped line break can join a script to a base. From the second text on nothing more is
        // lost, so the third must equal it exactly.
        std::string again = written(*back.Formula());
        formula_document third;
        in.text = again;
        ASSERT_EQ(formula_set_mathml(*third.Formula(), in, nullptr), 1);
        ASSERT_EQ(written(*third.Formula()), again) << i;
        ++checked;
    }
    EXPECT_EQ(checked, kFormulas);
}

TEST_F(FormulaMathML, EmptyBoxesAndSpacesComeBackAsTheyWentOut) {
    // An empty box is written as a space element without a width; a space
    // character has one. What writes nothing leaves its box empty.
    using T = formula_typist;
    // Made with the roman face and no style, as a reading makes it, so that the trees can agree.
    auto space = [](CNfContainer* box) {
        auto* s = new CESpaceChar;
        auto& m = CECharacterAttributeManager::GetInstance();
        s->InitCharacter(m.MakeAttribute(kFaceRoman, m.SizeOfLevel(box->Level()), 0, 0));
        box->InsertPart(s);
    };
    // The width is what tells the two apart. Were a space written without it, a fraction with a
    // space below would come back with an empty denominator.
    const std::string empty = "<m:mspace/>", sp = "<m:mspace width=\"0.25em\"/>";
    struct row {
        const char* name;
        std::function<void(CNfContainer*)> build;
        std::string body;  // what "m:math" holds
    };
    // An empty box must still be written because its place has a meaning: without the space
    // element the fraction would have one child and fail to read. At the top level and in a
    // construct written as bare content no place needs holding, so nothing is written. In content
    // markup the empty box is wrapped as a presentation annotation beside an empty apply.
    const row rows[] = {
        {"an empty formula", [](CNfContainer*) {}, ""},
        {"a space", [&](CNfContainer* top) { space(top); }, sp},
        {"a fraction of an empty box and a space",
         [&](CNfContainer* top) { space(T::wrap<CNfFraction>(top)->GetDenominator()); },
         "<m:mfrac>" + empty + sp + "</m:mfrac>"},
        {"a brace in a numerator",
         [&](CNfContainer* top) {
             auto* f = T::wrap<CNfFraction>(top);
             T::wrap_rows(f->GetNumerator(),
                          [](CENumericalFormula& w) { return w.WrapHorizonParenthesis(1); });
             T::type(f->GetDenominator(), "2");
         },
         "<m:mfrac>" + empty + "<m:mn>&m2;</m:mn></m:mfrac>"},
        {"three boxes with empty sides",
         [&](CNfContainer* top) { T::type(T::wrap<CNf3Box>(top)->GetMiddleBox(), "2"); },
         "<m:mn>&m2;</m:mn>"},
        {"an empty circle after a digit",
         [&](CNfContainer* top) {
             T::type(top, "2");
             T::wrap<CNfCircleContainer>(top);
         },
         "<m:mn>&m2;</m:mn>"},
        {"an empty root in content markup", [&](CNfContainer* top) { T::wrap<CNfRoot>(top); },
         "<m:apply><m:root/><m:degree><m:semantics><m:apply/><m:annotation-xml "
         "encoding=\"MathML-Presentation\">" +
             empty +
             "</m:annotation-xml></m:semantics></m:degree><m:semantics><m:apply/><m:annotation-xml "
             "encoding=\"MathML-Presentation\">" +
             empty + "</m:annotation-xml></m:semantics></m:apply>"},
    };
    for (const row& r : rows)
        new_and_reopened(r.name, r.build, [&](ZmNumericString& f, const std::string& tree) {
            std::string text = written(f);
            std::string math(kMath);
            // With nothing inside, the writer closes the tag in itself, so the expected text is
            // the opening tag without its last character, followed by "/>".
            EXPECT_EQ(text,
                      r.body.empty() ? math.substr(0, math.size() - 1) + "/>" : math + r.body + "</m:math>");
            // The tree is the one taken when the formula was built, so in the second round this
            // covers saving, opening, writing and reading together.
            EXPECT_EQ(read_tree(text), tree) << text;
        });
}
