/*
 * Formula documents are either built node by node or parsed from text, and both end as markup
 * again. Loading converts code page 932 to UTF-8, steps over the prolog, lets tinyxml2 parse from
 * the root element on, then has finish_element check prefixes and decode the references the parser
 * left raw. Building goes through the Create functions, whose nodes join the tree only once
 * AppendChild links them. write_node turns either tree into text, escaping what is held decoded.
 * Wrappers share one zp_xml_state with the document object, so Create or LoadXML must run before
 * its other calls.
 */
#include "editors/formula/formula_xml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "platform/text/encoding.h"

using namespace tinyxml2;

struct zp_xml_state {
    // Entities are left in the text for the load to split out.
    XMLDocument doc{false, PRESERVE_WHITESPACE};
};

namespace {

// The mark of a text node that stands for an entity reference (its value is
// the entity's name).
char entity_mark;

// Compares the address of entity_mark, whose value is never read, so no text content can be
// mistaken for the mark. finish_element and CreateEntityReference set it.
bool is_entity(const XMLNode* n) {
    return n->ToText() && n->GetUserData() == &entity_mark;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool all_space(std::string_view s) {
    return std::all_of(s.begin(), s.end(), is_space);
}

// Works on single UTF-8 bytes: any byte from 0x80 up passes, so non-ASCII names are accepted
// without decoding them.
bool name_start(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool name_char(unsigned char c) {
    return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// write_node puts names out unescaped, so names from callers must pass here first; a space or "<"
// in one would change the markup.
bool valid_name(std::string_view n) {
    if (n.empty() || !name_start(uint8_t(n[0]))) return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return name_char(uint8_t(c)); });
}

// U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82. The caller
// must pass a code point already accepted by xml_char.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Leaves out the surrogates D800 to DFFF, FFFE, FFFF and the control characters other than tab,
// line feed and carriage return. Zero is out too, which frees it to mean failure in
// character_reference.
bool xml_char(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// A character reference's code point ("#65" or "#x41"); 0 when it is not
// one of a character XML allows. Digits beyond the largest code point stop
// the reading rather than wrap.
uint32_t character_reference(std::string_view ref) {
    // Only a lowercase x marks hexadecimal; in "#X41" the X is read as a decimal digit and
    // refused.
    bool hex = ref.size() > 1 && ref[1] == 'x';
    std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    uint32_t v = 0;
    for (char c : digits) {
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = uint32_t(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = uint32_t(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = uint32_t(c - 'A' + 10);
        else
            return 0;
        v = v * (hex ? 16 : 10) + d;
        // Checked after each digit, so v is at most 0x10FFFF before the next step and 16 * v + 15
        // still fits 32 bits. "#x41" goes 4, then 4 * 16 + 1 = 65.
        if (v > 0x10FFFF) return 0;
    }
    return xml_char(v) ? v : 0;
}

// Null is not an error: split_entities then keeps the name as an entity piece of its own.
const char* predefined(std::string_view name) {
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "amp") return "&";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    return nullptr;
}

// A text with its entities left in: pieces of decoded text and the names of
// the other entity references, in order. False for a reference that is not
// well formed.
struct piece {
    bool entity;
    std::string text;
};

// "x&amp;y&mx;z" gives the text "x&y", the entity "mx" and the text "z": decoded references join
// the running text, and only a named entity ends it. On false, out may already hold some pieces,
// which the callers discard.
bool split_entities(std::string_view raw, std::vector<piece>& out) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        size_t j = i + 1;
        if (j < raw.size() && raw[j] == '#') {
            ++j;
            // Takes in more than digits on purpose; character_reference then judges the whole run,
            // so "#12z" is refused there.
            while (j < raw.size() && name_char(uint8_t(raw[j])))
                ++j;
        } else {
            if (j >= raw.size() || !name_start(uint8_t(raw[j]))) return false;
            while (j < raw.size() && name_char(uint8_t(raw[j])))
                ++j;
        }
        // A reference must be closed by its semicolon, so "&mx" at the end of a text or "&a b;"
        // fails the load.
        if (j >= raw.size() || raw[j] != ';') return false;
        std::string_view name = raw.substr(i + 1, j - i - 1);
        if (name[0] == '#') {
            uint32_t cp = character_reference(name);
            if (!cp) return false;
            append_utf8(text, cp);
        } else if (const char* p = predefined(name)) {
            text += p;
        } else {
            // The text collected so far goes out first to keep the pieces in document order; empty
            // text makes no piece, so adjacent entities have nothing between them.
            if (!text.empty()) out.push_back({false, std::move(text)});
            text.clear();
            out.push_back({true, std::string(name)});
        }
        // Leaves i on the semicolon; the loop's own step moves past it.
        i = j;
    }
    if (!text.empty()) out.push_back({false, std::move(text)});
    return true;
}

// An attribute value with its references resolved: the predefined ones,
// character references and the declared entities.
bool resolve_attribute(std::string_view raw, std::span<const zp_xml_entity> entities, std::string& out) {
    std::vector<piece> pieces;
    if (!split_entities(raw, pieces)) return false;
    out.clear();
    for (const piece& p : pieces) {
        if (!p.entity) {
            out += p.text;
            continue;
        }
        auto it = std::find_if(entities.begin(), entities.end(),
                               [&](const zp_xml_entity& e) { return e.name == p.text; });
        if (it == entities.end()) return false;
        // The entity's text goes in as it is and is not split again, so a reference inside it is
        // not expanded further.
        out += zp_xml_from_mb(it->text);
    }
    return true;
}

// The prolog before the root element: an XML declaration only at the very
// start, comments, processing instructions, and at most one document type
// without an internal subset. Leaves pos at the root element.
bool skip_prolog(std::string_view s, size_t& pos) {
    // Near the end of the text substr returns a shorter piece, which simply fails to match. This
    // relies on pos never passing s.size(), as substr would throw.
    auto at = [&](std::string_view t) { return s.substr(pos, t.size()) == t; };
    if (at("\xEF\xBB\xBF")) pos += 3;
    // The character after "<?xml" decides: "<?xml-stylesheet" is no declaration and is left to the
    // processing instruction branch below.
    if (at("<?xml") && pos + 5 < s.size() && (is_space(s[pos + 5]) || s[pos + 5] == '?')) {
        size_t end = s.find("?>", pos);
        if (end == std::string_view::npos) return false;
        pos = end + 2;
    }
    bool doctype = false;
    for (;;) {
        while (pos < s.size() && is_space(s[pos]))
            ++pos;
        if (at("<!--")) {
            // The search starts behind the opening mark, so the dashes of "<!-->" cannot serve as
            // the closing ones too.
            size_t end = s.find("-->", pos + 4);
            if (end == std::string_view::npos) return false;
            pos = end + 3;
        } else if (at("<?")) {
            // A processing instruction; one named xml is a declaration out
            // of place.
            size_t t = pos + 2, e = t;
            while (e < s.size() && !is_space(s[e]) && s[e] != '?')
                ++e;
            std::string target(s.substr(t, e - t));
            // Lowercased so that "<?XML ?>" is refused as well.
            std::transform(target.begin(), target.end(), target.begin(),
                           [](char c) { return char(std::tolower(uint8_t(c))); });
            if (target.empty() || target == "xml") return false;
            size_t end = s.find("?>", e);
            if (end == std::string_view::npos) return false;
            pos = end + 2;
        } else if (at("<!DOCTYPE")) {
            if (doctype) return false;
            doctype = true;
            // Holds the open quote character, or 0 outside quotes. A ">" or "[" within a quoted
            // identifier must neither end the declaration nor count as a subset.
            char quote = 0;
            size_t i = pos + 9;
            for (; i < s.size(); ++i) {
                if (quote) {
                    if (s[i] == quote) quote = 0;
                } else if (s[i] == '"' || s[i] == '\'') {
                    quote = s[i];
                } else if (s[i] == '[') {
                    return false;  // an internal subset: declarations we never process
                } else if (s[i] == '>') {
                    break;
                }
            }
            if (i >= s.size()) return false;
            pos = i + 1;
        } else {
            // Anything else has to be the root's start tag. Empty input and stray text fail here,
            // before the parser sees them.
            return at("<") && pos + 1 < s.size() && name_start(uint8_t(s[pos + 1]));
        }
    }
}

// One link per open element, living on finish_element's call stack; outer points into the caller's
// frame, so a scope must not be kept after its call returns.
struct prefix_scope {
    const prefix_scope* outer;
    std::vector<std::string> declared;
    bool has(std::string_view p) const {
        for (const prefix_scope* s = this; s; s = s->outer)
            if (std::find(s->declared.begin(), s->declared.end(), p) != s->declared.end()) return true;
        // These two prefixes count as declared without any xmlns attribute.
        return p == "xml" || p == "xmlns";
    }
};

// A name without a colon needs no declaration. One that starts with a colon has an empty prefix
// and fails unless that was declared.
bool prefix_declared(std::string_view name, const prefix_scope& scope) {
    size_t colon = name.find(':');
    return colon == std::string_view::npos || scope.has(name.substr(0, colon));
}

// Checks and finishes a loaded element: its names' prefixes declared, its
// attribute values resolved, its texts split into texts and entity
// references, whitespace between elements dropped; then its children.
bool finish_element(XMLElement* e, const prefix_scope* outer, std::span<const zp_xml_entity> entities) {
    prefix_scope scope{outer, {}};
    // Declarations are gathered before any name is checked, since an element may use a prefix that
    // it declares itself, in any attribute order.
    for (const XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        std::string_view n = a->Name();
        if (n.starts_with("xmlns:")) scope.declared.emplace_back(n.substr(6));
    }
    if (!prefix_declared(e->Name(), scope)) return false;
    // New values are collected while the attribute list is walked and written only afterwards;
    // SetAttribute finds each attribute by name and replaces its raw value.
    std::vector<std::pair<std::string, std::string>> resolved;
    for (const XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        std::string_view n = a->Name();
        if (!n.starts_with("xmlns") && !prefix_declared(n, scope)) return false;
        std::string v;
        if (!resolve_attribute(a->Value(), entities, v)) return false;
        resolved.emplace_back(std::string(n), std::move(v));
    }
    for (const auto& [n, v] : resolved)
        e->SetAttribute(n.c_str(), v.c_str());
    for (XMLNode* c = e->FirstChild(); c;) {
        // Taken before c may be deleted. It also makes the loop pass over the nodes inserted
        // below: a decoded "&" would otherwise be split again and refused as a broken reference.
        XMLNode* next = c->NextSibling();
        if (XMLElement* ce = c->ToElement()) {
            if (!finish_element(ce, &scope, entities)) return false;
        } else if (XMLText* t = c->ToText()) {
            // CDATA keeps its content untouched, so "&y;" inside it stays plain characters.
            if (!t->CData()) {
                std::string raw = t->Value();
                std::vector<piece> pieces;
                if (!split_entities(raw, pieces)) return false;
                // Judged on the raw text: line breaks between elements vanish, while a space
                // written as "&#x20;" is kept because its raw form is not blank.
                if (all_space(raw)) pieces.clear();
                XMLNode* after = t;
                for (piece& p : pieces) {
                    XMLText* n = e->GetDocument()->NewText(p.text.c_str());
                    if (p.entity) n->SetUserData(&entity_mark);
                    e->InsertAfterChild(after, n);
                    after = n;
                }
                // The original text serves as the anchor for the first insertion, so it can go
                // only after the pieces are in. With no pieces, this is what drops the whitespace.
                e->DeleteChild(t);
            }
        } else if (!c->ToComment()) {
            return false;  // declarations of entities, elements or a document type inside the root
        }
        c = next;
    }
    return true;
}

// Attribute values are written between double quotes, so only there must a double quote be
// escaped, and an apostrophe never. The inverse of the decoding done on load.
void escape(std::string_view s, bool attribute, std::string& out) {
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += attribute ? ">" : "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            case '\t':
            case '\n':
            case '\r':
                out += c;
                break;
            default:
                // Control characters have no place in an XML text.
                out += uint8_t(c) < 0x20 ? '?' : c;
        }
    }
}

// Recurses in document order and appends to out. References decoded on load are not restored as
// written: "&#x41;" comes out as "A".
void write_node(const XMLNode* n, std::string& out) {
    if (const XMLElement* e = n->ToElement()) {
        out += '<';
        out += e->Name();
        for (const XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            out += ' ';
            out += a->Name();
            out += "=\"";
            escape(a->Value(), true, out);
            out += '"';
        }
        if (!e->FirstChild()) {
            out += "/>";
            return;
        }
        out += '>';
        for (const XMLNode* c = e->FirstChild(); c; c = c->NextSibling())
            write_node(c, out);
        out += "</";
        out += e->Name();
        out += '>';
    } else if (const XMLText* t = n->ToText()) {
        // Entity references are text nodes too, so they must be caught before the branch that
        // escapes, which would turn "&mx;" into its bare name.
        if (is_entity(t)) {
            out += '&';
            out += t->Value();
            out += ';';
        } else if (t->CData()) {
            out += "<![CDATA[";
            out += t->Value();
            out += "]]>";
        } else {
            escape(t->Value(), false, out);
        }
    } else if (n->ToComment()) {
        out += "<!--";
        out += n->Value();
        out += "-->";
    } else if (n->ToDeclaration()) {
        out += "<?";
        out += n->Value();
        out += "?>";
    } else if (n->ToDocument()) {
        for (const XMLNode* c = n->FirstChild(); c; c = c->NextSibling())
            write_node(c, out);
    }
}

[[noreturn]] void no_object() {
    throw zp_xml_error("Invalid pointer(CZpXML)");
}

}  // namespace

std::string zp_xml_from_mb(std::string_view mb) {
    return sjis_to_utf8(mb);
}

// The result is never longer than the input, so the reserved size suffices.
std::string zp_xml_to_mb(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto b = uint8_t(utf8[i]);
        uint32_t cp;
        // Sequence length from the lead byte's top bits; 0 marks a byte that cannot start a
        // character.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > utf8.size()) {
            out += '?';
            ++i;
            continue;
        }
        cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (size_t k = 1; k < n; ++k)
            cp = cp << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        i += n;
        // The table is indexed by 16-bit code points; anything above them has no code here and
        // ends as "?".
        uint16_t code = cp < 0x80 ? uint16_t(cp) : cp < 0x10000 ? cp932_lowest_code[cp] : 0;
        // A zero code means no mapping, except for U+0000 itself, which passes through as a zero
        // byte.
        if (cp && !code) {
            out += '?';
        } else if (code >= 0x100) {
            // Lead byte first: U+3042 has the code 0x82A0 and goes out as 82 A0.
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else {
            out += char(code);
        }
    }
    return out;
}

// ---- nodes ----

XMLNode* CZpXMLNode::Node() const {
    // Every node operation passes through here, which is what makes an empty wrapper throw instead
    // of reaching a null pointer.
    if (!node_ || !doc_) no_object();
    return node_;
}

CZpXMLNode CZpXMLNode::AppendChild(const CZpXMLNode& child) {
    XMLNode* parent = Node();
    // An empty child throws, unlike the refusals below, which return an empty wrapper. The result
    // of a CreateElement with a bad name therefore has to be checked before it is appended.
    XMLNode* c = child.Node();
    // A node of another document, the document itself, or this node or one
    // above it cannot become a child here.
    if (child.doc_ != doc_ || c->ToDocument()) return {};
    for (XMLNode* p = parent; p; p = p->Parent())
        if (p == c) return {};
    // A child that already has a place in the tree is moved, not copied.
    return {doc_, parent->InsertEndChild(c)};
}

// A snapshot: nodes appended later do not show up in a list already taken. The list shares the
// document, which keeps its raw pointers from outliving it.
CZpXMLNodeList CZpXMLNode::GetChildNodes() const {
    CZpXMLNodeList list;
    list.doc_ = doc_;
    // Tells a childless node's list, whose length is 0, from a default-constructed one, which
    // throws.
    list.valid_ = true;
    for (XMLNode* c = Node()->FirstChild(); c; c = c->NextSibling())
        list.nodes_.push_back(c);
    return list;
}

std::string CZpXMLNode::GetNodeName() const {
    XMLNode* n = Node();
    switch (GetNodeType()) {
        case kXmlText:
            return "#text";
        case kXmlCData:
            return "#cdata-section";
        case kXmlComment:
            return "#comment";
        case kXmlDocument:
            return "#document";
        case kXmlProcessingInstruction: {
            std::string v = n->Value();
            // The target is what precedes the first space, "pi" for "pi x"; without a space the
            // whole value is taken.
            return zp_xml_to_mb(v.substr(0, v.find(' ')));
        }
        default:
            // Serves elements and entity references alike, as an entity's name is stored as its
            // node's value.
            return zp_xml_to_mb(n->Value());
    }
}

int CZpXMLNode::GetNodeType() const {
    XMLNode* n = Node();
    if (n->ToElement()) return kXmlElement;
    if (const XMLText* t = n->ToText())
        return is_entity(t) ? kXmlEntityReference : t->CData() ? kXmlCData : kXmlText;
    if (n->ToComment()) return kXmlComment;
    if (n->ToDeclaration()) return kXmlProcessingInstruction;
    if (n->ToDocument()) return kXmlDocument;
    if (n->ToUnknown()) return kXmlDocumentType;
    return 0;
}

std::string CZpXMLNode::GetNodeValue() const {
    XMLNode* n = Node();
    switch (GetNodeType()) {
        case kXmlText:
        case kXmlCData:
        case kXmlComment:
        case kXmlProcessingInstruction:
            return zp_xml_to_mb(n->Value());
        default:
            return {};
    }
}

// A missing attribute and one with an empty value look the same here; HasAttribute tells them
// apart.
std::string CZpXMLNode::GetAttribute(std::string_view name) const {
    const XMLElement* e = Node()->ToElement();
    const char* v = e ? e->Attribute(zp_xml_from_mb(name).c_str()) : nullptr;
    return v ? zp_xml_to_mb(v) : std::string();
}

bool CZpXMLNode::HasAttribute(std::string_view name) const {
    const XMLElement* e = Node()->ToElement();
    return e && e->FindAttribute(zp_xml_from_mb(name).c_str());
}

void CZpXMLElement::SetAttribute(std::string_view name, std::string_view value) {
    XMLElement* e = Node()->ToElement();
    std::string n = zp_xml_from_mb(name);
    // An invalid name is ignored without a sign to the caller. The value is plain text, so "&" is
    // passed as itself and escaped on writing.
    if (e && valid_name(n)) e->SetAttribute(n.c_str(), zp_xml_from_mb(value).c_str());
}

long CZpXMLNodeList::GetLength() const {
    if (!valid_) no_object();
    return long(nodes_.size());
}

CZpXMLNode CZpXMLNodeList::GetItem(long index) const {
    if (!valid_) no_object();
    if (index < 0 || size_t(index) >= nodes_.size()) return {};
    return {doc_, nodes_[size_t(index)]};
}

// ---- the document ----

int CZpXMLDocument::Create() {
    // Wrappers from the former document stay usable, as they hold its state, but AppendChild will
    // not join them to the new one.
    doc_ = std::make_shared<zp_xml_state>();
    return 1;
}

bool CZpXMLDocument::LoadXML(std::string_view text, std::span<const zp_xml_entity> attribute_entities) {
    Create();
    // The parser works on zero-terminated text and would stop at such a byte, leaving the rest
    // unread. The document is still empty, so a plain return is enough.
    if (text.find('\0') != std::string_view::npos) return false;
    std::string utf8 = zp_xml_from_mb(text);
    size_t pos = 0;
    // Drops a half-finished tree. It also frees the document that d refers to below, so every use
    // must return at once.
    auto refuse = [&] {
        Create();
        return false;
    };
    if (!skip_prolog(utf8, pos)) return refuse();
    XMLDocument& d = doc_->doc;
    // Parsing starts at the root element, so comments and instructions of the prolog never become
    // nodes; comments after the root do.
    if (d.Parse(utf8.data() + pos, utf8.size() - pos) != XML_SUCCESS) return refuse();
    // One root element; only comments beside it.
    int roots = 0;
    for (XMLNode* c = d.FirstChild(); c; c = c->NextSibling()) {
        if (XMLElement* e = c->ToElement()) {
            ++roots;
            if (!finish_element(e, nullptr, attribute_entities)) return refuse();
        } else if (XMLText* t = c->ToText()) {
            // Tested on undecoded text, so even "&#32;" beside the root refuses the load.
            if (t->CData() || !all_space(t->Value())) return refuse();
        } else if (!c->ToComment()) {
            return refuse();
        }
    }
    if (roots != 1) return refuse();
    // Blank texts beside the root are removed only now, leaving the root and its comments as the
    // document's children.
    for (XMLNode* c = d.FirstChild(); c;) {
        XMLNode* next = c->NextSibling();
        if (c->ToText()) d.DeleteChild(c);
        c = next;
    }
    return true;
}

CZpXMLElement CZpXMLDocument::CreateElement(std::string_view name) {
    if (!doc_) no_object();
    std::string n = zp_xml_from_mb(name);
    if (!valid_name(n)) return {};
    // The node belongs to the document at once but stays out of GetXml until AppendChild places
    // it.
    return CZpXMLElement(CZpXMLNode(doc_, doc_->doc.NewElement(n.c_str())));
}

// Takes plain text: "&mx;" passed here is written as "&amp;mx;", so a reference needs
// CreateEntityReference.
CZpXMLText CZpXMLDocument::CreateTextNode(std::string_view text) {
    if (!doc_) no_object();
    return CZpXMLText(CZpXMLNode(doc_, doc_->doc.NewText(zp_xml_from_mb(text).c_str())));
}

CZpXMLEntityReference CZpXMLDocument::CreateEntityReference(std::string_view name) {
    if (!doc_) no_object();
    std::string n = zp_xml_from_mb(name);
    if (!valid_name(n)) return {};
    XMLText* t = doc_->doc.NewText(n.c_str());
    // Without the mark this would be an ordinary text holding the name.
    t->SetUserData(&entity_mark);
    return CZpXMLEntityReference(CZpXMLNode(doc_, t));
}

// The way to place the root element: the wrapper returned stands for the document itself, and its
// AppendChild puts nodes at the top level.
CZpXMLNode CZpXMLDocument::AsNode() {
    if (!doc_) no_object();
    return {doc_, &doc_->doc};
}

std::string CZpXMLDocument::GetXml() {
    if (!doc_) no_object();
    std::string out;
    write_node(&doc_->doc, out);
    // Characters that code page 932 lacks are lost as "?" at this step, though the tree still
    // holds them.
    return zp_xml_to_mb(out);
}
