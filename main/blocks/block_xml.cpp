/*
 * Turns worksheet text into a TinyXML tree and back, and reduces frames and blocks to comparable
 * identities. Callers edit the tree between parsing and printing; the returned element belongs to
 * doc, which must outlive it. Attribute reads pass through attribute_cut, so a null element yields
 * an empty string or 0.
 */
#include "main/blocks/block_xml.h"

#include <charconv>

#include "main/document/records/doc_limits.h"

TiXmlElement* parse_worksheet(std::string& text, TiXmlDocument& doc, std::string& msg) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    RestoreSpaceElements(text, msg);
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) return nullptr;
    return doc.FirstChildElement("fctext");
}

int print_worksheet(const TiXmlDocument& doc, std::string& out) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    std::string text = printer.Str();
    // Runs after printing, since a blank put back earlier could be lost in the parse.
    ReplaceAllInPlace(text, "<w />", " ");
    ReplaceAllInPlace(text, "<fctext>", "\r\n<fctext>");
    ReplaceAllInPlace(text, "<frame ", "\r\n<frame ");
    ReplaceAllInPlace(text, "</fctext>", "\r\n</fctext>");
    // Measured with the added CR LF pairs included.
    if (text.size() > kDocumentCapacity) return -1;
    out.swap(text);
    return 0;
}

std::string attribute_cut(const TiXmlElement* e, const char* name, std::size_t width) {
    const char* v = e ? e->Attribute(name) : nullptr;
    if (!v) return {};
    std::string s(v);
    if (s.size() > width) s.resize(width);
    return s;
}

int32_t attribute_int(const TiXmlElement* e, const char* name, std::size_t width) {
    const std::string s = attribute_cut(e, name, width);
    int32_t value = 0;
    std::size_t at = 0;
    while (at < s.size() && s[at] == ' ') ++at;
    const char* begin = s.data() + at;
    if (at < s.size() && s[at] == '+') ++begin;
    // Stops at the first non-digit, so "12a" gives 12; overflow leaves 0.
    std::from_chars(begin, s.data() + s.size(), value);
    return value;
}

FrameKind frame_kind_of(const TiXmlElement* e) {
    return ParseFrameKind(attribute_cut(e, "type", 12));
}

frame_identity identity_of(const TiXmlElement* e) {
    // The cut precedes conversion: seq "1234" compares as 123.
    return {attribute_int(e, "mondai-id", 8), attribute_int(e, "seq", 3), frame_kind_of(e)};
}

frame_identity identity_of(const block_info& b) {
    return {b.mondai, b.seq, b.type};
}
