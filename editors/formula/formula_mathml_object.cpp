// The formula object's MathML: the document written around the formula's
// top box, and a MathML text read into the formula.
#include "editors/formula/formula_mathml.h"

#include <new>

namespace {

// Turns every occurrence of a fence name into an entity reference; the
// search resumes after the name, so each gets one "&".
void mark_fence(std::string& text, std::string_view name) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 2))
        text.insert(at, 1, '&');
}

}  // namespace

int formula_get_mathml(ZmNumericString& formula, formula_mathml_output& out) {
    CEContainer* top = formula.TopBox();
    if (!top) return 0;
    try {
        CZpXMLDocument doc;
        if (doc.Create() != 1) return 0;
        CZpXMLElement math = doc.CreateElement("m:math");
        doc.AsNode().AppendChild(math);
        math.SetAttribute("xmlns:m", kMathMLNamespace);
        out.school_type = GetCurrentSchoolType();
        out.side_space = GetSideSpace();
        // An empty formula is an empty "m:math" (a space element is the
        // form of an empty box only in a construct; alone it is a space).
        if (top->ChildCount() > 1 && formula_write_mathml(top, doc, math, 0, 0) != 1) return 0;
        std::string text = doc.GetXml();
        mark_fence(text, kMathMLFenceLeft);
        mark_fence(text, kMathMLFenceRight);
        out.text = std::move(text);
        CENumericalFormula* root = formula.RootFormula();
        out.size = root ? root->GetSize() : gdi_size{};
        return 1;
    } catch (const zp_xml_error&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int formula_set_mathml(ZmNumericString& formula, const formula_mathml_input& in, gdi_dc* dc) {
    CEContainer* top = formula.TopBox();
    if (!top) return 0;
    formula.SetFontSize(in.size);
    CECharacterAttributeManager::SetBaseFontSize(in.size);
    SetCurrentSchoolType(in.school_type);
    SetSideSpace(in.side_space);
    try {
        ZmMathMLReader reader;
        if (!reader.Read(in.text, top, in.bold)) return 0;
    } catch (const zp_xml_error&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The reader makes no colours: the text takes the formula's one colour.
    formula.Question()->SetColour(in.colour);
    if (dc) formula.Layout(dc);
    return 1;
}
