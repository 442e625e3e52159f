#include "main/builder/worksheet_doc.h"

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

namespace {

// The block elements of a document as the composer's reader sees them.
struct blocks : parsed_xml {
    explicit blocks(const std::string& text) : parsed_xml(text) { EXPECT_EQ(result, 0) << msg; }
    std::vector<const xml_element*> list() const {
        std::vector<const xml_element*> out;
        for (const xml_element* e = doc.root ? doc.root->first_child : nullptr; e; e = e->next_sibling)
            if (e->name != "#PCDATA") out.push_back(e);
        return out;
    }
};

std::string attr(const xml_element* e, const char* name) {
    std::string v;
    get_attribute(e, name, v);
    return v;
}

TEST(WorksheetDocument, BuilderFormsParseAsBlocks) {
    std::string doc =
        std::string(kXmlDeclaration) + std::string(kRootStart) + std::string(kNombreFrameStart) + "<p></p>" +
        std::string(kFrameEnd) + title_frame_start(false) + "<p>t</p>" + std::string(kFrameEnd) +
        std::string(kBuilderPrintBreak) + title_frame_start(true) + "<p>t</p></frame>" +
        std::string(kColumnBreak) + "\r\n" + std::string(kEmptyQuestionFrame) +
        std::string(kBuilderPageBreak) + zenkaito_frame_start("ＭＳ ゴシック", 1) + "<p>解答</p>" +
        std::string(kFrameEnd) + placeholder_answer_frame("kotae", "00012345", 2, "(2)") + "\r\n" +
        "<frame type=\"text\"><p>x</p></frame>" + std::string(kUserPageBreak) + "\r\n" +
        std::string(kRootEnd);
    blocks b(doc);
    auto l = b.list();
    ASSERT_EQ(l.size(), 11u);
    std::vector<int> kinds;
    for (const xml_element* e : l)
        kinds.push_back(e->name == "frame" ? frame_type_code(attr(e, "type")) : break_kind(e->name));
    EXPECT_EQ(kinds, (std::vector<int>{FRAME_NOMBRE, FRAME_PTHEADER, BLOCK_PTBREAK, FRAME_PTHEADER,
                                       BLOCK_CBREAK, FRAME_MONDAI, BLOCK_PBREAK, FRAME_ZENKAITO, FRAME_KOTAE,
                                       FRAME_TEXT, BLOCK_PGBREAK}));
    // The builder's print break, written with blanks around "=", reads like
    // one written without them.
    EXPECT_EQ(attr(l[2], "reset-page"), "false");
    EXPECT_EQ(attr(l[2], "reset-daimon"), "false");
    EXPECT_EQ(attr(l[3], "space-before"), "5pt");
    EXPECT_EQ(attr(l[5], "show"), "0");
    EXPECT_EQ(attr(l[7], "font"), "ＭＳ ゴシック");
    EXPECT_EQ(attr(l[7], "font-size"), "14pt");
    EXPECT_EQ(attr(l[8], "original-flg"), "1");
    EXPECT_EQ(attr(l[8], "seq"), "2");
    EXPECT_EQ(l.back()->next_sibling, nullptr);  // the CR LF line ends are no text
}

TEST(WorksheetDocument, ExactForms) {
    EXPECT_EQ(title_frame_start(false), "<frame space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">");
    EXPECT_EQ(zenkaito_frame_start("F", 0),
              "<frame type=\"zenkaito\" multicol=\"true\" font=\"F\" show=\"0\" font-size=\"14pt\" "
              "space-after=\"20pt\">");
    EXPECT_EQ(placeholder_answer_frame("kaito", "00000001", 1, "M"),
              "<frame type=\"kaito\" mondai-id=\"00000001\" seq=\"1\" original-flg=\"1\" show=\"1\" "
              "space-before=\"7.75pt\"><p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\">M<font "
              "size=\"10.50pt\" name=\"Kelda Roman\" /></p></frame>");
}

TEST(WorksheetDocument, PtbreakWithAndWithoutBlanks) {
    blocks with("<fctext><ptbreak reset-page = \"true\" reset-daimon = \"false\" /></fctext>");
    blocks without("<fctext><ptbreak reset-page=\"true\" reset-daimon=\"false\"/></fctext>");
    EXPECT_EQ(attr(with.list()[0], "reset-page"), attr(without.list()[0], "reset-page"));
    EXPECT_EQ(attr(with.list()[0], "reset-page"), "true");
}

TEST(WorksheetDocument, OtherRootChildrenAreNoBlocks) {
    blocks b("<fctext><note/><frame type=\"MONDAI\"/><frame/></fctext>");
    auto l = b.list();
    EXPECT_EQ(break_kind(l[0]->name), 0);
    EXPECT_NE(l[0]->name, "frame");
    EXPECT_EQ(frame_type_code(attr(l[1], "type")), FRAME_MONDAI);
    EXPECT_EQ(frame_type_code(attr(l[2], "type")), FRAME_MONDAI);
}

}  // namespace
