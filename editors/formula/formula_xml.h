// The XML document through which formulas are written and read as MathML:
// value classes over a tinyxml2 document, one per kind of node. Strings
// cross in the editors' Shift-JIS and are kept as UTF-8 inside, converted
// with the code page 932 table.
//
// Entity references are nodes of their own both ways: an entity reference
// node is written as "&name;", and a text being loaded is parsed with
// entity processing off and its references split out into entity reference
// nodes; the predefined entities (lt, gt, amp, quot, apos) and character
// references are decoded into the text. No document type, external entity
// or other file is ever read: a document type declaration is accepted only
// before the root element and without an internal subset, and only its
// name is looked at; in attribute values only the predefined entities,
// character references and the entities the caller declares are allowed.
//
// Wrappers are passed by value and share the document, which lives as long
// as any of them; an operation on an empty wrapper throws zp_xml_error.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLNode;
}

class zp_xml_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The node types of the document object model.
enum : int {
    kXmlElement = 1,
    kXmlText = 3,
    kXmlCData = 4,
    kXmlEntityReference = 5,
    kXmlProcessingInstruction = 7,
    kXmlComment = 8,
    kXmlDocument = 9,
    kXmlDocumentType = 10,
};

// An entity that attribute values of a text being loaded may reference:
// its name and its text (Shift-JIS).
struct zp_xml_entity {
    std::string_view name;
    std::string_view text;
};

// Code page 932 bytes to UTF-8 and back; characters code page 932 lacks
// come back as "?".
std::string zp_xml_from_mb(std::string_view mb);
std::string zp_xml_to_mb(std::string_view utf8);

struct zp_xml_state;
class CZpXMLNodeList;

class CZpXMLNode {
  public:
    CZpXMLNode() = default;
    virtual ~CZpXMLNode() = default;
    bool IsEmpty() const { return node_ == nullptr; }

    // The appended child (an empty wrapper when the child belongs to
    // another document).
    CZpXMLNode AppendChild(const CZpXMLNode& child);
    CZpXMLNodeList GetChildNodes() const;
    // "#text", "#cdata-section", "#comment", "#document" for those nodes.
    std::string GetNodeName() const;
    int GetNodeType() const;
    // The text of a text, comment or processing instruction; empty for
    // elements, entity references and the document.
    std::string GetNodeValue() const;
    // The attribute's value, empty when there is none.
    std::string GetAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;

  protected:
    friend class CZpXMLDocument;
    friend class CZpXMLNodeList;
    CZpXMLNode(std::shared_ptr<zp_xml_state> doc, tinyxml2::XMLNode* node)
        : doc_(std::move(doc)), node_(node) {}
    tinyxml2::XMLNode* Node() const;
    std::shared_ptr<zp_xml_state> doc_;
    tinyxml2::XMLNode* node_ = nullptr;
};

class CZpXMLElement : public CZpXMLNode {
  public:
    CZpXMLElement() = default;
    explicit CZpXMLElement(const CZpXMLNode& node) : CZpXMLNode(node) {}
    // Sets an attribute; on a node that is no element nothing is set.
    void SetAttribute(std::string_view name, std::string_view value);
};

class CZpXMLText : public CZpXMLNode {
  public:
    CZpXMLText() = default;
    explicit CZpXMLText(const CZpXMLNode& node) : CZpXMLNode(node) {}
};

class CZpXMLEntityReference : public CZpXMLNode {
  public:
    CZpXMLEntityReference() = default;
    explicit CZpXMLEntityReference(const CZpXMLNode& node) : CZpXMLNode(node) {}
};

class CZpXMLNodeList {
  public:
    CZpXMLNodeList() = default;
    long GetLength() const;
    // The node at an index; an empty wrapper outside the list.
    CZpXMLNode GetItem(long index) const;

  private:
    friend class CZpXMLNode;
    std::shared_ptr<zp_xml_state> doc_;
    std::vector<tinyxml2::XMLNode*> nodes_;
    bool valid_ = false;
};

class CZpXMLDocument {
  public:
    // A new empty document in place of the one held. Returns 1.
    int Create();
    // A new document from a text in code page 932; false when the text is
    // not a well-formed document with one root element (the document is
    // then empty). The encoding named by an XML declaration is not used:
    // the text is code page 932.
    bool LoadXML(std::string_view text, std::span<const zp_xml_entity> attribute_entities = {});

    CZpXMLElement CreateElement(std::string_view name);
    CZpXMLText CreateTextNode(std::string_view text);
    CZpXMLEntityReference CreateEntityReference(std::string_view name);
    CZpXMLNode AsNode();
    // The document as text, without an XML declaration.
    std::string GetXml();

  private:
    std::shared_ptr<zp_xml_state> doc_;
};
