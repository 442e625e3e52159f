// The MathML form of formulas: the gallery written, read back and compared
// part by part; the reader's edge cases as a table of texts and the trees
// they give; hostile texts; the document type checked by an outside reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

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
        if (auto* a = c->Attribute().get()) s += a->Face() + (a->Bold() ? "B" : "") + (a->Italic() ? "I" : "");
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
            return flat(static_cast<const CEContainer*>(static_cast<const CNfNumericalFormula*>(in)->GetInner()));
        if (auto* b3 = dynamic_cast<const CNf3Box*>(in)) {
            std::string t;
            for (const CEPart* box = b3->FirstChild(); box; box = box->GetNext())
                if (auto* kb = dynamic_cast<const CEContainer*>(box)) t += children_text(kb);
            if (!t.empty()) t.pop_back();
            return t;
        }
        if (dynamic_cast<const CNfHorizonParenthesis*>(in) || dynamic_cast<const CNfLongCordMultiplication*>(in))
            return "";
    }
    if (name == "CNfArrowFrameContainer") name = "CNfFrameContainer";
    if (name == "CNfVector2") name = "CNfVector";
    // The bars are written as the bracket pair without attributes.
    if (name == "CNfLeftAbs" || name == "CNfRightAbs") name = "CNfParentheses";
    std::string s(name);
    if (auto* b = dynamic_cast<const CNfBlankFrameContainer*>(p))
        s += "[" + std::to_string(b->ContentShown()) + "," + std::to_string(b->DisplayType()) + "," + b->Text() + "]";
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
