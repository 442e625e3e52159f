// The MathML form of formulas: the gallery written, read back and compared
// part by part; the reader's edge cases as a table of texts and the trees
// they give; hostile texts; the document type checked by an outside reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_test_support.h"

namespace {

// The tree as the MathML form keeps it: classes, with the forms that come
// back as another class mapped to it and the ones that write nothing left
// out; characters by code, face and style.
std::string mathml_tree(const CEPart* p);

std::string children_text(const CEContainer* k) {
    std::string s;
    for (const CEPart* q = k->FirstChild(); q; q = q->GetNext()) {
        // The complement bar over one character is written as the bar over
        // a content holding that character.
        if (dynamic_cast<const CNfRemainderSet*>(q) && q->GetNext()) {
            q = q->GetNext();
            s += "CENumericalFormula(CNfRemainderSetContainer(CNfContainer(" + mathml_tree(q) + " ) ) ) ";
            continue;
        }
        std::string t = mathml_tree(q);
        if (!t.empty()) s += t + " ";
    }
    return s;
}

std::string mathml_tree(const CEPart* p) {
    std::string_view name = p->runtime_class().name;
    if (auto* c = dynamic_cast<const CECharacter*>(p)) {
        if (p->GetKind() == kPartKindEndMark) return "";
        if (dynamic_cast<const CEReturnChar*>(p)) return "";
        std::string s = p->GetSubKind() == kSubKindSpace ? "space" : "'" + c->Code() + "'";
        // A character whose record has a MathML name comes back as that
        // record; one written as its text, as the ordinary record.
        if (auto* n = dynamic_cast<const CNfCharacter*>(p)) {
            const formula_char* r = FindFormulaCharById(n->TableId());
            if (r && !r->name.empty()) s += "#" + std::to_string(n->TableId());
        }
        if (auto* a = c->Attribute().get())
            s += a->Face() + (a->Bold() ? "B" : "") + (a->Italic() ? "I" : "");
        return s;
    }
    if (dynamic_cast<const CNfHorizonParenthesis*>(p) || dynamic_cast<const CNfLongCordMultiplication*>(p))
        return "";
    auto* k = dynamic_cast<const CEContainer*>(p);
    if (!k) return std::string(name);
    // Boxes without a form of their own come back as their content.
    auto flat = [](const CEContainer* box) {
        std::string t = children_text(box);
        if (!t.empty()) t.pop_back();
        return t;
    };
    // One-box constructs without a form of their own come back as their
    // content; the wrapper around them goes with them.
    if (auto* w = dynamic_cast<const CENumericalFormula*>(p)) {
        const CEPart* in = w->GetConstruct();
        if (dynamic_cast<const CNfCircleContainer*>(in) || dynamic_cast<const CNfRoot2*>(in) ||
            dynamic_cast<const CNfRoot3*>(in))
            return flat(
                static_cast<const CEContainer*>(static_cast<const CNfNumericalFormula*>(in)->GetInner()));
        if (auto* b3 = dynamic_cast<const CNf3Box*>(in)) {
            std::string t;
            for (const CEPart* box = b3->FirstChild(); box; box = box->GetNext())
                if (auto* kb = dynamic_cast<const CEContainer*>(box)) t += children_text(kb);
            if (!t.empty()) t.pop_back();
            return t;
        }
        if (dynamic_cast<const CNfHorizonParenthesis*>(in) ||
            dynamic_cast<const CNfLongCordMultiplication*>(in))
            return "";
    }
    if (name == "CNfArrowFrameContainer") name = "CNfFrameContainer";
    if (name == "CNfVector2") name = "CNfVector";
    // The bars are written as the bracket pair without attributes.
    if (name == "CNfLeftAbs" || name == "CNfRightAbs") name = "CNfParentheses";
    std::string s(name);
    if (auto* b = dynamic_cast<const CNfBlankFrameContainer*>(p))
        s += "[" + std::to_string(b->ContentShown()) + "," + std::to_string(b->DisplayType()) + "," +
             b->Text() + "]";
    return s + "(" + children_text(k) + ")";
}

std::string formula_tree(ZmNumericString& f) {
    return children_text(f.TopBox());
}

class FormulaMathML : public ::testing::Test {
  protected:
    void SetUp() override {
        formula_test_app();
        SetCurrentSchoolType(3);
        SetSideSpace(0);
        SetLinesMargin(0);
    }
    formula_canvas canvas;
};

}  // namespace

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

constexpr const char* kMath = "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">";

// What a reading of an "m:math" body gives a new formula: its tree, or
// "fails" when the reading fails (the formula must then be unchanged).
std::string read_body(std::string_view body, int bold = 0) {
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
    if (r != 1) return after == before ? "fails" : "fails, leaving " + after;
    return after.substr(before.size());
}

}  // namespace

std::string csymbol(std::string_view page, std::string_view rest) {
    return "<m:csymbol definitionURL=\"http://varno.example/mathquestion/" + std::string(page) +
           "\" encoding=\"mathquestion\"" + std::string(rest) + "</m:csymbol>";
}

TEST_F(FormulaMathML, ReaderCases) {
    const std::string R = "Kelda Roman", A = "\x82\xA0";  // あ
    const std::string mincho = std::string(kFacePMincho);
    const std::string frac12 =
        "CENumericalFormula(CNfFraction(CNfContainer('1'" + R + " ) CNfContainer('2'" + R + " ) ) ) ";
    struct {
        std::string body, tree;
    } cases[] = {
        // Table characters by their names; a text takes the ordinary record.
        {"<m:mi>x</m:mi><m:mo>&mPlus;</m:mo><m:mn>&m1;</m:mn>",
         "'x'" + R + " 'O'#15Kelda Kigou2 New '1'#5" + R + " "},
        // Spaces and line feeds dropped; a longer text is one character a character.
        {"<m:mn>12 \n3</m:mn>", "'1'" + R + " '2'" + R + " '3'" + R + " "},
        {"<m:mn>12</m:mn>", "'12'" + R + " "},
        {"<m:mi mathvariant=\"italic\">x</m:mi>", "'x'Kelda Roman Italic "},
        {"<m:mi mathvariant=\"bold\">x</m:mi>", "'x'Kelda Roman Bold "},
        {"<m:mn>&lt;</m:mn>", "'t'#155Kelda Kigou2 New "},
        {"<m:mi>&#x3042;</m:mi>", "'" + A + "'" + mincho + " "},
        // A space; alone it is the form of an empty box, which stays empty.
        {"<m:mspace/><m:mn>1</m:mn>", "space" + R + " '1'" + R + " "},
        {"<m:mspace/>", ""},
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
         "CENumericalFormula(CNfBottomFormula(CNfBottomContainer('n'" + R + " ) ) ) 'C'" + R + " "},
        {"<m:mmultiscripts><m:mi>C</m:mi><m:none/><m:none/><m:mprescripts/><m:none/><m:none/></"
         "m:mmultiscripts>",
         "fails"},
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(read_body(c.body), c.tree);
    }
    // The bold flag of the reading makes every character bold.
    EXPECT_EQ(read_body("<m:mi mathvariant=\"italic\">x</m:mi>", 1), "'x'Kelda Roman ItalicB ");
    EXPECT_EQ(read_body("<m:mn>1</m:mn>", 1), "'1'Kelda Roman Bold ");
}

TEST_F(FormulaMathML, HostileTextsFailAndLeaveTheFormulaUnchanged) {
    auto repeat = [](std::string_view s, size_t n) {
        std::string out;
        out.reserve(s.size() * n);
        for (size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    std::string row1000 = "<m:mtr>" + repeat("<m:mtd/>", 1000) + "</m:mtr>";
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
    for (const char* text : whole) {
        SCOPED_TRACE(text);
        formula_document doc;
        ZmNumericString& f = *doc.Formula();
        formula_typist::type(static_cast<CNfContainer*>(f.TopBox()), "a");
        std::string before = formula_tree(f);
        formula_mathml_input in;
        in.text = text;
        EXPECT_EQ(formula_set_mathml(f, in, nullptr), 0);
        EXPECT_EQ(formula_tree(f), before);
    }
}

namespace {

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
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {"", -1};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

TEST_F(FormulaMathML, OutsideReaderLoadsTheDocumentTypeAndExpandsTheNames) {
    auto dtd = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "etc" / "mathdb.dtd";
    ASSERT_TRUE(std::filesystem::exists(dtd));
    auto dir = temp_dir();
    // The catalog sends the header's document type to the program's file.
    {
        std::ofstream cat(dir / "catalog.xml");
        cat << "<?xml version=\"1.0\"?>\n"
               "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
               "  <system systemId=\"file:/mathdb.dtd\" uri=\"file://"
            << dtd.string() << "\"/>\n</catalog>\n";
    }
    std::string env = "XML_CATALOG_FILES='" + (dir / "catalog.xml").string() + "' ";
    int n = 0;
    for (auto& g : formula_gallery()) {
        SCOPED_TRACE(g.name);
        formula_mathml_output out;
        ASSERT_EQ(formula_get_mathml(*g.doc->Formula(), out), 1);
        auto file = dir / ("formula" + std::to_string(++n) + ".xml");
        {
            std::ofstream f(file, std::ios::binary);
            f << kMathMLReadingHeader << out.text;
        }
        std::string q = " '" + file.string() + "' 2>&1";
        auto [check, status] = run(env + "xmllint --noout --nonet --loaddtd" + q);
        EXPECT_EQ(status, 0) << check << out.text;
        EXPECT_EQ(check, "");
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

TEST_F(FormulaMathML, WrittenFormsOfTheConstructs) {
    const std::string U = std::string(kMathMLDefinitionBase);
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

TEST_F(FormulaMathML, SettingTheMathMLTakesSizeSchoolTypeSideSpaceAndColour) {
    formula_document doc;
    ZmNumericString& f = *doc.Formula();
    formula_mathml_input in;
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
    EXPECT_GT(f.RootFormula()->GetSize().cx, 0);
    // Written again, the formula gives the text it was read from (the x of
    // the ordinary record as its text), with the face of junior high school
    // counted as the roman italic one.
    formula_mathml_output out;
    ASSERT_EQ(formula_get_mathml(f, out), 1);
    EXPECT_EQ(out.text, text);
    EXPECT_EQ(out.school_type, 2);
    EXPECT_EQ(out.side_space, 3);
    EXPECT_EQ(out.size, f.RootFormula()->GetSize());
    // A failed reading still takes the settings, and changes no part.
    in.text = "<m:math";
    in.school_type = 3;
    std::string before = formula_tree(f);
    EXPECT_EQ(formula_set_mathml(f, in, canvas.dc.get()), 0);
    EXPECT_EQ(GetCurrentSchoolType(), 3);
    EXPECT_EQ(formula_tree(f), before);
}
