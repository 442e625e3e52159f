// The XML document of the MathML: documents built and written, texts
// loaded with their entity references as nodes, the prolog's limits, and
// the errors of empty wrappers.
#include <gtest/gtest.h>

#include "editors/formula/formula_xml.h"

namespace {

// A node and its children as one line: elements with their attributes in
// brackets, texts in quotes, entity references with "&".
std::string dump(const CZpXMLNode& n, const std::vector<std::string>& attributes = {"b", "c"}) {
    switch (n.GetNodeType()) {
        case kXmlText:
            return "'" + n.GetNodeValue() + "'";
        case kXmlCData:
            return "cdata'" + n.GetNodeValue() + "'";
        case kXmlEntityReference:
            return "&" + n.GetNodeName();
        case kXmlComment:
            return "comment";
        default:
            break;
    }
    std::string s = n.GetNodeType() == kXmlDocument ? "" : n.GetNodeName();
    for (const std::string& a : attributes)
        if (n.HasAttribute(a)) s += "[" + a + "=" + n.GetAttribute(a) + "]";
    CZpXMLNodeList list = n.GetChildNodes();
    if (list.GetLength() == 0) return s;
    s += "(";
    for (long i = 0; i < list.GetLength(); ++i)
        s += (i ? " " : "") + dump(list.GetItem(i), attributes);
    return s + ")";
}

}  // namespace

TEST(FormulaXml, BuiltDocumentsAreWrittenWithTheirEntityReferences) {
    CZpXMLDocument doc;
    ASSERT_EQ(doc.Create(), 1);
    CZpXMLElement root = doc.CreateElement("m:math");
    doc.AsNode().AppendChild(root);
    root.SetAttribute("xmlns:m", "http://www.w3.org/1998/Math/MathML");
    CZpXMLElement mi = doc.CreateElement("m:mi");
    root.AppendChild(mi);
    mi.SetAttribute("open", "a\"<&>\x82\xA0");
    mi.AppendChild(doc.CreateEntityReference("mx"));
    mi.AppendChild(doc.CreateTextNode("<&>\"\x82\xA0"));
    root.AppendChild(doc.CreateElement("m:mspace"));
    EXPECT_EQ(
        doc.GetXml(),
        "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi open=\"a&quot;&lt;&amp;>\x82\xA0\">&mx;"
        "&lt;&amp;&gt;\"\x82\xA0</m:mi><m:mspace/></m:math>");
    // A node cannot go under itself or into another document.
    EXPECT_TRUE(mi.AppendChild(root).IsEmpty());
    CZpXMLDocument other;
    other.Create();
    EXPECT_TRUE(root.AppendChild(other.CreateElement("x")).IsEmpty());
    // Read back, the written text gives the same nodes.
    CZpXMLDocument back;
    ASSERT_TRUE(back.LoadXML(doc.GetXml()));
    EXPECT_EQ(back.GetXml(), doc.GetXml());
}

TEST(FormulaXml, LoadedTextsKeepEntityReferencesAsNodes) {
    const zp_xml_entity fences[] = {{"fence", "\x81\x6B"}};  // 〔
    struct {
        const char* text;
        const char* tree;  // empty: the load fails
    } cases[] = {
        // Predefined and character references decoded, others kept as nodes.
        {"<a>x&amp;y&lt;&#x41;&#66;&mx;z</a>", "(a('x&y<AB' &mx 'z'))"},
        {"<a>&#x3042;\x82\xA2</a>", "(a('\x82\xA0\x82\xA2'))"},
        {"<a>\n  <b/>\n  <c/>\n</a>", "(a(b c))"},
        {"<a><![CDATA[<x>&y;]]></a>", "(a(cdata'<x>&y;'))"},
        {"<a><!-- note --><b/></a>", "(a(comment b))"},
        // Attributes: predefined, character and declared entities only.
        {"<a b=\"&lt;&#x3042;\" c=\"&fence;)\"/>", "(a[b=<\x82\xA0][c=\x81\x6B)])"},
        {"<a b=\"&unknown;\"/>", ""},
        // Broken references.
        {"<a>&#0;</a>", ""},
        {"<a>&#x110000;</a>", ""},
        {"<a>&#99999999999999999999;</a>", ""},
        {"<a>&;</a>", ""},
        {"<a>& b</a>", ""},
        {"<a>&mx</a>", ""},
        // The prolog: one declaration at the start, one document type that
        // is never read, and no internal subset.
        {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"file:///etc/passwd\"><?pi x?><a/>", "(a)"},
        {"<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", ""},
        {"<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", ""},
        {"<!DOCTYPE a><!DOCTYPE a><a/>", ""},
        {"<a><!DOCTYPE a></a>", ""},
        // Names and structure.
        {"<m:a/>", ""},
        {"<m:a xmlns:m=\"u\"><m:b/></m:a>", "(m:a(m:b))"},
        {"<a/><b/>", ""},
        {"<a>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CZpXMLDocument doc;
        bool ok = doc.LoadXML(c.text, fences);
        EXPECT_EQ(ok, *c.tree != 0);
        if (ok) {
            EXPECT_EQ(dump(doc.AsNode()), c.tree);
        }
    }
}

TEST(FormulaXml, EmptyWrappersThrow) {
    CZpXMLNode none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_THROW(none.GetNodeName(), zp_xml_error);
    EXPECT_THROW(none.GetChildNodes(), zp_xml_error);
    CZpXMLElement e;
    EXPECT_THROW(e.SetAttribute("a", "b"), zp_xml_error);
    CZpXMLDocument doc;
    EXPECT_THROW(doc.CreateElement("a"), zp_xml_error);
    EXPECT_THROW(doc.GetXml(), zp_xml_error);
    CZpXMLNodeList list;
    EXPECT_THROW(list.GetLength(), zp_xml_error);
    doc.Create();
    CZpXMLNodeList children = doc.AsNode().GetChildNodes();
    EXPECT_EQ(children.GetLength(), 0);
    EXPECT_TRUE(children.GetItem(3).IsEmpty());
}
