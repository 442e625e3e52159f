#include "main/builder/element_spans.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> span_texts(std::string_view text, const root_element_spans& spans) {
    std::vector<std::string> list;
    for (const element_span& c : spans.children)
        list.emplace_back(text.substr(c.begin, c.end - c.begin));
    return list;
}

// The children as TinyXML reads them, by name.
std::vector<std::string> parsed_names(const std::string& text) {
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc() << " in " << text;
    std::vector<std::string> names;
    const TiXmlElement* root = doc.FirstChildElement("fctext");
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        names.push_back(e->ValueStr());
    return names;
}

// Each child from its "<" to its end, whatever markup stands in and around
// it, and the same children as the XML reader finds.
TEST(ElementSpans, ChildrenOfTheRootAsWritten) {
    const struct {
        std::string prolog, content;
        std::vector<std::string> children;
    } cases[] = {
        {"",
         "\r\n<frame a=\"1\">\r\n<p>x</p>\r\n</frame>\r\n<pbreak />\r\n",
         {"<frame a=\"1\">\r\n<p>x</p>\r\n</frame>", "<pbreak />"}},
        // Comments, CDATA, declarations and quoted values that hold tags.
        {"<?xml version=\"1.0\"?><!-- <fctext> -->",
         "<!-- <frame> --><frame alt='a > b /> c' t=\"'\"><![CDATA[</frame><x>]]><p/></frame><?pi <x> ?>",
         {"<frame alt='a > b /> c' t=\"'\"><![CDATA[</frame><x>]]><p/></frame>"}},
        // Nesting, an element before the root, text with references.
        {"\xEF\xBB\xBF<!DOCTYPE fctext>",
         "A&B <frame><frame><p>&copy; &amp;</p></frame></frame>  <w/><frame\r\n type=\"x\"   ></frame >",
         {"<frame><frame><p>&copy; &amp;</p></frame></frame>", "<w/>", "<frame\r\n type=\"x\"   ></frame >"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        const std::string text = c.prolog + "<fctext>" + c.content + "</fctext>\r\n";
        root_element_spans spans;
        ASSERT_TRUE(find_root_element_spans(text, "fctext", spans)) << text;
        EXPECT_EQ(span_texts(text, spans), c.children) << text;
        EXPECT_EQ(text.substr(spans.content_begin, spans.end_tag_begin - spans.content_begin), c.content);
        std::vector<std::string> names;
        for (const element_span& s : spans.children)
            names.emplace_back(s.name);
        EXPECT_EQ(names, parsed_names(text)) << text;
    }

    // The first root of the document level, also after another element;
    // an empty root has its content where its tag ends.
    root_element_spans spans;
    const std::string two = "<other><fctext><a/></fctext></other><fctext><b/></fctext>";
    ASSERT_TRUE(find_root_element_spans(two, "fctext", spans));
    EXPECT_EQ(span_texts(two, spans), (std::vector<std::string>{"<b/>"}));
    const std::string empty = "<fctext />";
    ASSERT_TRUE(find_root_element_spans(empty, "fctext", spans));
    EXPECT_TRUE(spans.children.empty());
    EXPECT_EQ(spans.content_begin, empty.size());
    EXPECT_EQ(spans.end_tag_begin, empty.size());
}

TEST(ElementSpans, UnclosedMarkupIsNoRoot) {
    for (const char* text :
         {"", "<other />", "<fctext><frame>", "<fctext><frame a=\"></frame></fctext>",
          "<fctext><!-- </fctext>", "<fctext><![CDATA[ </fctext>", "<fctext", "<fctext></fctext"}) {
        root_element_spans spans;
        EXPECT_FALSE(find_root_element_spans(text, "fctext", spans)) << text;
    }
}

}  // namespace
