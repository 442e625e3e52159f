/*
 * Feeds short literal documents to the worksheet reader and checks the tree, encoding, newline
 * style or message that comes back, then drives the pools and the tag-level steps directly. Most
 * tests go through `parse`, built from a text and optional element and attribute pool sizes, and
 * read its `result`, `msg`, `doc` and `encoding`. Tests of limits choose those sizes so that the
 * limit in question is reached before another one. The last test feeds in damaged documents, where
 * either outcome is accepted as long as a failure carries a message.
 */
#include "main/compose/xml_parser.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/fixtures.h"

namespace {

using parse = parsed_xml;

// Follows the sibling links from the first child, so text runs are listed along with elements, in
// document order. An element without content gives an empty vector.
std::vector<const xml_element*> children(const xml_element* e) {
    std::vector<const xml_element*> out;
    for (const xml_element* c = e->first_child; c; c = c->next_sibling)
        out.push_back(c);
    return out;
}

// A missing attribute and one with an empty value both give "" here; a check that must tell them
// apart needs the return value of get_attribute. Values over the default capacity of 511 bytes
// arrive cut.
std::string attr(const xml_element* e, const char* name) {
    std::string v;
    get_attribute(e, name, v);
    return v;
}

TEST(LoadDocument, TreeOfAWorksheet) {
    parse p(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n<frame type=\"mondai\"><p>ab<font "
        "name=\"x\" />c</p></frame>\r\n<pgbreak />\r\n</fctext>\r\n");
    ASSERT_EQ(p.result, 0) << p.msg;
    EXPECT_EQ(p.encoding, XML_ENC_UTF8);
    EXPECT_EQ(p.doc.newline, "\r\n");
    ASSERT_EQ(p.root()->name, "fctext");
    auto blocks = children(p.root());
    // The three CR LF stretches around the blocks leave no text runs, so the root has two children
    // and not five.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->name, "frame");
    EXPECT_EQ(blocks[0]->parent, p.root());
    EXPECT_EQ(blocks[1]->parent, nullptr);  // only the first child points at the parent
    EXPECT_EQ(blocks[1]->prev_sibling, blocks[0]);
    EXPECT_EQ(blocks[1]->name, "pgbreak");
    EXPECT_EQ(blocks[1]->empty, 1);
    EXPECT_EQ(attr(blocks[0], "type"), "mondai");
    // The paragraph is the frame's first child; its mixed content gives a text run, the font
    // element and a second text run.
    auto para = children(children(blocks[0])[0]);
    ASSERT_EQ(para.size(), 3u);
    EXPECT_EQ(para[0]->name, "#PCDATA");
    EXPECT_EQ(para[0]->text, "ab");
    EXPECT_EQ(para[0]->text_len, 2);
    EXPECT_EQ(para[1]->name, "font");
    EXPECT_EQ(para[2]->text, "c");
}

TEST(LoadDocument, EmptyRootElement) {
    parse p("<fctext/>");
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.root()->empty, 1);
    EXPECT_EQ(p.root()->first_child, nullptr);
    EXPECT_EQ(p.doc.newline, "");
}

TEST(LoadDocument, TextRunsBetweenTags) {
    // Spaces only are kept as an empty text; CR LF and spaces vanish; a run
    // keeps its trailing blanks and loses its leading ones.
    parse p("<a><b/>   <c/>\r\n  <d/>  xy <e/></a>");
    ASSERT_EQ(p.result, 0) << p.msg;
    auto c = children(p.root());
    // Six are b, the blank run kept as an empty text, c, d, the run "xy " and e. The stretch with
    // the CR LF between c and d adds nothing.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[1]->name, "#PCDATA");
    EXPECT_EQ(c[1]->text, "");
    EXPECT_EQ(c[2]->name, "c");
    EXPECT_EQ(c[3]->name, "d");
    EXPECT_EQ(c[4]->text, "xy ");
}

TEST(LoadDocument, TolerantAttributes) {
    parse p("<a x = \"1\" y=2 z>t</a>");
    ASSERT_EQ(p.result, 0) << p.msg;
    const xml_attribute* a = p.root()->first_attr;
    std::vector<std::pair<std::string, std::string>> got;
    for (; a; a = a->next)
        got.push_back({a->name, a->value});
    // The list keeps the order of the tag, and z, written without a value, reads as "true".
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"x", "1"}, {"y", "2"}, {"z", "true"}}));
    // References stay as written; apostrophes quote too; a quote inside an
    // unquoted value keeps the blanks of its stretch.
    parse q("<a v=\"&amp;&lt;\" w='a b' u=x\"y z\"w/>");
    ASSERT_EQ(q.result, 0) << q.msg;
    EXPECT_EQ(attr(q.root(), "v"), "&amp;&lt;");
    EXPECT_EQ(attr(q.root(), "w"), "a b");
    EXPECT_EQ(attr(q.root(), "u"), "x\"y z\"w");
}

TEST(LoadDocument, CdataIsEscaped) {
    parse p("<a>x<![CDATA[1 < 2 & <b>]]>y</a>");
    ASSERT_EQ(p.result, 0) << p.msg;
    auto c = children(p.root());
    // The text before the section, its content and the text after it join into a single run. The
    // section's markup characters are escaped, which keeps them distinct from real tags in text
    // that stays undecoded.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->text, "x1 &lt; 2 &amp; &lt;b&gt;y");
    // Control bytes become decimal references: 0x1F is written as 31.
    EXPECT_EQ(expand_cdata("<![CDATA[\x01\x1f]]>"), "&#1;&#31;");
}

TEST(LoadDocument, CommentsAreSkipped) {
    parse p("<!-- head --><a><!-- <b> --><c/></a>");
    ASSERT_EQ(p.result, 0) << p.msg;
    // The tag inside the comment makes no element, and the comment ahead of the root does not
    // hinder finding it.
    ASSERT_EQ(children(p.root()).size(), 1u);
    EXPECT_EQ(children(p.root())[0]->name, "c");
}

TEST(LoadDocument, ShiftJisDeclaration) {
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte must not end anything.
    parse p("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a t=\"\x95\x5C\">\x95\x5C</a>");
    ASSERT_EQ(p.result, 0) << p.msg;
    EXPECT_EQ(p.encoding, XML_ENC_SJIS);
    // The value comes back in the document's own Shift-JIS bytes, not converted to UTF-8.
    EXPECT_EQ(attr(p.root(), "t"), "\x95\x5C");
}

TEST(DetectEncoding, Declarations) {
    EXPECT_EQ(detect_encoding("encoding=\"Shift-JIS\""), XML_ENC_SJIS);
    EXPECT_EQ(detect_encoding("encoding=\"SJIS\""), XML_ENC_SJIS);
    EXPECT_EQ(detect_encoding("encoding=\"utf-8\""), XML_ENC_UTF8);
    // Only the double-quoted form is recognised; apostrophes give the same answer as no
    // declaration at all.
    EXPECT_EQ(detect_encoding("encoding='UTF-8'"), XML_ENC_UNKNOWN);
    EXPECT_EQ(detect_encoding("<a/>"), XML_ENC_UNKNOWN);
    EXPECT_EQ(detect_encoding("encoding=\"EUC-JP\""), XML_ENC_UNKNOWN);
}

TEST(DetectNewline, Conventions) {
    // CR LF wins even though a lone LF comes earlier in the text.
    EXPECT_EQ(detect_newline("a\nb\r\n"), "\r\n");
    EXPECT_EQ(detect_newline("a\nb"), "\n");
    EXPECT_EQ(detect_newline("a\rb"), "\r");
    EXPECT_EQ(detect_newline("ab"), "");
}

TEST(GetAttribute, CapacityCuts) {
    std::string v511(511, 'v'), v600(600, 'w');
    parse p("<a x=\"" + v511 + "\" y=\"" + v600 + "\" x=\"second\"/>");
    ASSERT_EQ(p.result, 0) << p.msg;
    std::string v;
    EXPECT_TRUE(get_attribute(p.root(), "x", v, 511));
    // A value exactly as long as the capacity is kept whole, and the first of the two x attributes
    // is the one found.
    EXPECT_EQ(v, v511);
    EXPECT_TRUE(get_attribute(p.root(), "y", v, 511));
    // One byte over would already cut to capacity - 1, so 600 bytes come back as 510, not 511.
    EXPECT_EQ(v, v600.substr(0, 510));
    EXPECT_FALSE(get_attribute(p.root(), "X", v, 511));
    // v still held the cut value before this call, so the check shows that a failed lookup clears
    // dest. Names are case-sensitive.
    EXPECT_EQ(v, "");
}

TEST(LoadDocument, NameLengths) {
    std::string n40(40, 'n'), n41(41, 'n');
    EXPECT_EQ(parse("<" + n40 + "/>").result, 0);
    parse long_element("<" + n41 + "/>");
    // The element message ends with a blank after the closing quote; the attribute message below
    // does not.
    EXPECT_EQ(long_element.msg, "Too long element name --> \"" + n41 + "\" ");
    parse long_attr("<a " + n41 + "=\"1\"/>");
    EXPECT_EQ(long_attr.msg, "Too long attribute name --> \"" + n41 + "\"");
}

// Every failure the reader reports, from the smallest document that shows it.
TEST(LoadDocument, FailureMessages) {
    // Messages are compared whole, so any change of wording shows up here. A finished declaration
    // with no element after it gives "(1)", an unfinished one "(2)!". End tags are compared up to
    // the ">", which is why the blank in "</a >" counts as part of the name.
    const struct {
        const char* text;
        const char* msg;
    } cases[] = {
        {"<?xml version=\"1.0\"?>", "No elements in this document(1)"},
        {"<?xml version", "No elements in this document(2)!"},
        {"<a", "開始タグの終了文字 '>' が検出できません"},
        {"<a><></a>", "タグの内容が空です"},
        {"<a>text", "No end tag(a)!"},
        {"<a><!-- open </a>", "Can't find the end of the comment!"},
        {"<a></a", "Can't find end character of end tag '>'"},
        {"<a></b>", "Unmatched tag. <a> and <b>"},
        {"<a></a >", "Unmatched tag. <a> and <a >"},
        {"<a x=\"\xF0\x9F\x98\x80\"/>", "This document contains some UCS-4 characters. Can't process."},
        {"<a x=\"\x80\"/>", "Broken byte sequence in UTF-8 string!"},
    };
    for (const auto& c : cases) {
        parse p(c.text);
        EXPECT_EQ(p.result, -1) << c.text;
        EXPECT_EQ(p.msg, c.msg) << c.text;
    }
}

TEST(LoadDocument, PoolLimits) {
    // The root and three children fit four records; a fifth element does not.
    EXPECT_EQ(parse("<a><b/><c/><d/></a>", 4).result, 0);
    parse elements("<a><b/><c/><d/><e/></a>", 4);
    EXPECT_EQ(elements.msg, "Number of element segment exceeded");
    // The third argument sizes the attribute pool: three attributes meet two records, while the
    // ten element records are ample.
    parse attributes("<a x=\"1\" y=\"2\" z=\"3\"/>", 10, 2);
    EXPECT_EQ(attributes.msg, "Number of attribute segment exceeded");
}

TEST(LoadDocument, ChildLimit) {
    std::string text = "<a>";
    for (int i = 0; i < kMaxChildren + 1; ++i)
        text += "<b/>";
    text += "</a>";
    // The root and its kMaxChildren + 1 children need 80,002 records and the pool has 80,010, so
    // the child limit is what stops the parse.
    parse p(text, kMaxChildren + 10);
    EXPECT_EQ(p.msg, "Number of child elements of \"a\" exceeded");
}

TEST(LoadDocument, ElementPoolOfACompositionIsExhausted) {
    // Groups of 1,000 elements with a text each: 200,000 records run out in
    // the hundredth group.
    std::string group = "<g>";
    for (int i = 0; i < 1000; ++i)
        group += "<c>x</c>";
    group += "</g>";
    std::string text = "<a>";
    // A group takes 2,001 records: itself, 1,000 elements and 1,000 texts. With the root, 99
    // groups use 198,100, and the next would need 200,101. The child limit stays far off, with
    // 1,000 children in a group and at most 101 under the root.
    for (int i = 0; i < 101; ++i)
        text += group;
    text += "</a>";
    parse p(text, kElementPoolSize, 10);
    EXPECT_EQ(p.msg, "Number of element segment exceeded");
}

TEST(LoadDocument, DeepNestingIsRefusedNotCrashed) {
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The pool has more records than there are tags, so depth is what ends the parse, long before
    // the missing end tags could matter.
    parse p(deep, 200000);
    EXPECT_EQ(p.result, -1);
    // Only the beginning is compared: rfind from position 0 can match nowhere else.
    EXPECT_EQ(p.msg.rfind("Too deep nesting of elements(", 0), 0u) << p.msg;
    std::string ok;
    for (int i = 0; i < kMaxNesting; ++i)
        ok += "<a>";
    for (int i = 0; i < kMaxNesting; ++i)
        ok += "</a>";
    // A depth of exactly kMaxNesting is still accepted.
    EXPECT_EQ(parse(ok, 2000).result, 0);
}

TEST(Pools, ReturnedRecordsAreReusedLastFirst) {
    element_pool pool;
    std::string msg;
    EXPECT_EQ(wf_initEbt(pool, 0), -1);
    // The same pool can be set up after a refused capacity.
    ASSERT_EQ(wf_initEbt(pool, 3), 0);
    xml_element* a = alloc_element(pool, msg);
    xml_element* b = alloc_element(pool, msg);
    a->name = "kept";
    free_element(pool, a);
    free_element(pool, b);
    EXPECT_EQ(alloc_element(pool, msg), b);
    xml_element* again = alloc_element(pool, msg);
    EXPECT_EQ(again, a);
    // The name given before the record was returned is gone: records are cleared on the way out
    // again.
    EXPECT_EQ(again->name, "");
    // Only two records had been taken from the array, so the third is still there; the fourth
    // request finds the pool empty.
    EXPECT_NE(alloc_element(pool, msg), nullptr);
    EXPECT_EQ(alloc_element(pool, msg), nullptr);
    free_element_pool(pool);
    EXPECT_EQ(pool.capacity, 0);
    attribute_pool wrong;
    free_attribute_pool(wrong);  // no tag: nothing happens
}

TEST(Pools, FreeDocumentReturnsEveryRecord) {
    element_pool epool;
    attribute_pool apool;
    // The document takes four element records (a, b, the text and c) and two attributes. One
    // element and no attribute are left after the first parse, so the second depends on returned
    // records.
    wf_initEbt(epool, 5);
    wf_initAbt(apool, 2);
    xml_document doc;
    int enc = 0;
    std::string msg;
    const char* text = "<a x=\"1\"><b y=\"2\">t</b><c/></a>";
    ASSERT_EQ(loadDocument(doc, epool, apool, text, enc, msg), 0);
    free_document(doc, epool, apool);
    // The same document fits again into the returned records.
    ASSERT_EQ(loadDocument(doc, epool, apool, text, enc, msg), 0) << msg;
    // The document goes back before the pools are released, because the pools own the records its
    // tree points to.
    free_document(doc, epool, apool);
    free_element_pool(epool);
    free_attribute_pool(apool);
}

TEST(NormalizeTagText, BlanksAroundEquals) {
    std::string out, msg;
    ASSERT_TRUE(normalize_tag_text(out, "ptbreak reset-page = \"false\"\t=  x a= ' = '", XML_ENC_UTF8, msg));
    // Blanks between attributes stay, as do those around the quoted "=".
    EXPECT_EQ(out, "ptbreak reset-page=\"false\"=x a=' = '");
    // Tags with other bytes are trimmed the same and keep those bytes.
    const struct {
        std::string tag;
        int encoding;
        std::string expected;
    } cases[] = {
        {"font name = \"\xE6\x98\x8E = \" x\x01 =y", XML_ENC_UTF8, "font name=\"\xE6\x98\x8E = \" x\x01=y"},
        {"font name = \"\x96\xBE = \" k\x82\xA0 = 1", XML_ENC_SJIS, "font name=\"\x96\xBE = \" k\x82\xA0=1"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(normalize_tag_text(out, c.tag, c.encoding, msg)) << c.tag;
        // out still holds the previous result at each call, so equality also shows that dest is
        // replaced, not appended to.
        EXPECT_EQ(out, c.expected);
    }
}

// Broken documents, cut and mutated from a real one, must fail or parse, never crash.
TEST(LoadDocument, SurvivesBrokenDocuments) {
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n<frame type=\"mondai\" "
        "mondai-id=\"00012345\" "
        "seq=\"1\"><p id=\"1-0\">あ<font name=\"Kelda Roman\" size=\"10.5pt\" />x<![CDATA[<y>]]><!-- c "
        "--><mobj "
        "id=\"00012345_frm001\" /></p></frame>\r\n<ptbreak reset-page = \"true\" />\r\n</fctext>\r\n";
    std::vector<std::string> docs;
    // Takes every proper prefix, from the empty text to all but the last byte.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        docs.push_back(good.substr(0, cut));
    // A fixed seed makes the same documents on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const char specials[] = "<>/=\"'!?-[]& \t\r\n\x80\xE3\xF0";
    for (int i = 0; i < 3000; ++i) {
        std::string d = good;
        int edits = 1 + int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            std::size_t at = rng() % d.size();
            // The - 1 leaves out the literal's terminating zero, which would end the text early
            // when parsed.
            char c = specials[rng() % (sizeof specials - 1)];
            switch (rng() % 3) {
                case 0:
                    d[at] = c;
                    break;
                case 1:
                    d.insert(d.begin() + long(at), c);
                    break;
                default:
                    d.erase(at, 1 + rng() % 8);
                    break;
            }
            // The next edit takes a remainder by d.size(), which must not be zero.
            if (d.empty()) d = "<";
        }
        docs.push_back(d);
    }
    int parsed = 0;
    for (const std::string& d : docs) {
        parse p(d, 64, 64);
        if (p.result == 0)
            ++parsed;
        else
            EXPECT_FALSE(p.msg.empty()) << d;
    }
    // A reader that refused everything with a message would pass the loop above; this rules it
    // out.
    EXPECT_GT(parsed, 0);
}

}  // namespace
