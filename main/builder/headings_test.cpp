#include "main/builder/headings.h"

#include <gtest/gtest.h>

#include "main/builder/document_text.h"
#include "main/document/print_headers.h"
#include "main/document/records/print_style.h"

namespace {

TEST(Headings, DefaultHeadingIsWrittenAndKept) {
    PrintHeaderSet headers;
    std::string out, msg;
    EXPECT_EQ(zenkaito_midashi(headers, msg, out, 1, 3), 0);
    const std::string expected =
        "<frame type=\"zenkaito\" multicol=\"true\" font=\"ＭＳ ゴシック\" show=\"1\" font-size=\"14pt\" "
        "space-after=\"20pt\">\r\n<p text-align=\"center\"><ul-s frame=\"thin\" /><font name=\"ＭＳ 明朝\" "
        "size=\"14.0pt\" color=\"0,0,0\" />答・解説<ul-e /></p>\r\n</frame>\r\n";
    EXPECT_EQ(out, expected);
    ASSERT_EQ(headers.answerHeadings.size(), 1u);
    EXPECT_EQ(headers.answerHeadings[0].keep, 0);
}

TEST(Headings, StoredHeadingGetsItsShowValue) {
    PrintHeaderSet headers;
    headers.answerHeadings.push_back({u"  <frame type=\"zenkaito\" show=\"1\"><p>A</p></frame>\r\n", 1});
    headers.answerHeadings.push_back({u"<frame type=\"zenkaito\" font=\"x\"><p>B</p></frame>", 0});
    std::string out, msg;
    EXPECT_EQ(zenkaito_midashi(headers, msg, out, 0, 0), 0);
    EXPECT_EQ(out, "<frame type=\"zenkaito\" show=\"0\"><p>A</p></frame>\r\n");
    out.clear();
    EXPECT_EQ(zenkaito_midashi(headers, msg, out, 1, 1), 0);
    EXPECT_EQ(out, "<frame type=\"zenkaito\" font=\"x\" show=\"1\"><p>B</p></frame>\r\n");
    EXPECT_EQ(headers.answerHeadings.size(), 2u);
}

TEST(Headings, FullDocument) {
    PrintHeaderSet headers;
    std::string out(kDocumentCapacity - 100, 'x'), msg;
    EXPECT_EQ(zenkaito_midashi(headers, msg, out, 1, 0), -1);
    EXPECT_EQ(msg, "Too short provided memory for output string(zenkaito_midashi)");
    EXPECT_EQ(out.size(), kDocumentCapacity - 100);
    EXPECT_TRUE(headers.answerHeadings.empty());

    varno_style s;
    std::string almost(8388600, 'x');
    EXPECT_EQ(output_nombre(s, almost), -1);
    EXPECT_EQ(almost.size(), 8388600u);
}

TEST(Headings, PageNumberFrame) {
    varno_style s;
    s.nombre_font = u"Century";
    s.nombre_size = 10.5f;
    s.nombre_format = u"- 1 -";
    struct {
        int pos;
        const char* open;
    } cases[] = {{4, "<p>"}, {6, "<p text-align=\"right\">"}, {1, "<p text-align=\"center\">"}};
    const std::string m = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />";
    const std::string f = "<font name=\"Century\" size=\"10.5pt\" />";
    for (const auto& c : cases) {
        s.nombre_pos = c.pos;
        std::string out;
        const long end = output_nombre(s, out);
        EXPECT_EQ(end, static_cast<long>(out.size()));
        EXPECT_EQ(out,
                  "<frame type=\"nombre\">\r\n" + std::string(c.open) + m + f + "- 1 -</p>\r\n</frame>\r\n");
    }
    s.nombre_format = u"―1―";
    s.nombre_size = 9;
    s.nombre_pos = 4;
    std::string out;
    output_nombre(s, out);
    EXPECT_NE(out.find("<p><font name=\"ＭＳ 明朝\" size=\"9pt\" />―<font name=\"Century\" size=\"9pt\" />1"
                       "<font name=\"ＭＳ 明朝\" size=\"9pt\" />―</p>"),
              std::string::npos);
}

}  // namespace
