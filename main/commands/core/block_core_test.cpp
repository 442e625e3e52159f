#include "main/commands/core/block_core.h"

#include <gtest/gtest.h>

#include <tinyxml.h>
#include <string>

TEST(ParseFrameKind, ExactNamesOnly) {
    const std::pair<std::string_view, FrameKind> cases[] = {
        {"header", FRAME_HEADER},
        {"mondai", FRAME_MONDAI},
        {"kaito", FRAME_KAITO},
        {"zenkaito", FRAME_ZENKAITO},
        {"nombre", FRAME_NOMBRE},
        {"b-qu-header", FRAME_B_QU_HEADER},
        {"s-an-footer", FRAME_S_AN_FOOTER},
        {"kotae", FRAME_KOTAE},
        {"s-ko-footer", FRAME_S_KO_FOOTER},
        {"text", FRAME_TEXT},
        {"ptheader", FRAME_PTHEADER},
        {"Mondai", FRAME_UNKNOWN},
        {"mondai ", FRAME_UNKNOWN},
        {"mond", FRAME_UNKNOWN},
        {"", FRAME_UNKNOWN},
        {"ptheaderptheaderptheader", FRAME_UNKNOWN},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(ParseFrameKind(type), kind) << type;
}

TEST(RestoreSpaceElements, MarksBlanksBehindEmptyElements) {
    const std::pair<std::string, std::string> cases[] = {
        {"<p>a<tab /> b</p>", "<p>a<tab /><w />b</p>"},
        {"<p><mobj id=\"1\" />  x</p>", "<p><mobj id=\"1\" /><w /><w />x</p>"},
        {"<jidori><tab /> x </jidori>", "<jidori><tab /><w />x<w /></jidori>"},
        {"<jidori><tab />  </jidori>", "<jidori><tab /><w /><w /></jidori>"},
        {"<p>a <b/> c</p>", "<p>a <b/> c</p>"},
        {"no elements at all", "no elements at all"},
        {"<tab /> ", "<tab /><w />"},
    };
    for (const auto& [in, expected] : cases) {
        std::string text = in, msg;
        EXPECT_EQ(RestoreSpaceElements(text, msg), 0);
        EXPECT_EQ(text, expected) << in;
    }
}

// The blanks survive a TinyXML round trip once the writer puts them back.
TEST(RestoreSpaceElements, BlanksSurviveTinyXml) {
    std::string text = "<p>x<mobj id=\"1\" /> y<tab />  z</p>", msg;
    ASSERT_EQ(RestoreSpaceElements(text, msg), 0);
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error());
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    std::string printed = printer.Str();
    for (std::size_t at; (at = printed.find("<w />")) != std::string::npos;)
        printed.replace(at, 5, " ");
    EXPECT_EQ(printed, "<p>x<mobj id=\"1\" /> y<tab />  z</p>");
}

TEST(FrameKindGroup, SidesOfTheWorksheet) {
    const std::pair<FrameKind, int32_t> cases[] = {
        {FRAME_MONDAI, 2},      {FRAME_B_QU_HEADER, 2}, {FRAME_S_QU_FOOTER, 2}, {FRAME_KAITO, 3},
        {FRAME_B_AN_FOOTER, 3}, {FRAME_S_AN_HEADER, 3}, {FRAME_KOTAE, 14},      {FRAME_B_KO_HEADER, 14},
        {FRAME_S_KO_FOOTER, 14}, {FRAME_TEXT, 19},      {FRAME_HEADER, 0},      {FRAME_ZENKAITO, 0},
        {FRAME_NOMBRE, 0},      {FRAME_PTHEADER, 0},    {FRAME_UNKNOWN, 0},     {21, 0},
    };
    for (auto [kind, group] : cases) EXPECT_EQ(FrameKindGroup(kind), group) << kind;
}

TEST(ReplaceAllInPlace, EachOccurrenceOnceAlsoWhenTheReplacementHoldsIt) {
    struct row {
        std::string text, find, by, want;
    };
    const row rows[] = {
        {"<fctext><frame /></fctext>", "<fctext>", "\r\n<fctext>", "\r\n<fctext><frame /></fctext>"},
        {"<frame a/><frame b/>", "<frame ", "\r\n<frame ", "\r\n<frame a/>\r\n<frame b/>"},
        {"a<w /><w />b", "<w />", " ", "a  b"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"nothing here", "<w />", " ", "nothing here"},
        {"", "x", "y", ""},
    };
    for (const row& r : rows) {
        std::string text = r.text;
        ReplaceAllInPlace(text, r.find, r.by);
        EXPECT_EQ(text, r.want) << r.text;
    }
}
