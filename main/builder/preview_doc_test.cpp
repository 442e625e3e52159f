/*
 * Checks the preview against literal XML: the bare frames, the look of numbered sub-problems,
 * tables copied through, and the capacity limit. Most tests fill a sheet with one problem from a
 * part_set, build the preview and search the result for expected fragments.
 */
#include "main/builder/preview_doc.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "main/builder/worksheet_doc_check.h"
#include "main/editengine/internal_form.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// Spelled out again instead of shared with the builder, so a changed colour or spacing there makes
// these tests fail.
const std::string kQuestionStart =
    "<frame space-before=\"20pt\" bgcolor=\"204,255,255\" type=\"mondai\">\r\n";
const std::string kExplanationStart =
    "<frame space-before=\"28.35pt\" bgcolor=\"255,221,255\" type=\"kaito\">\r\n";
const std::string kQuestionLabel = "<p><figure src=\"mondai.gif\" width=\"42pt\" height=\"18pt\" /></p>\r\n";
const std::string kExplanationLabel =
    "<p><figure src=\"kaito.gif\" width=\"42pt\" height=\"18pt\" /></p>\r\n";
const std::string kNumberFont = "<font size=\"10.50pt\" name=\"Kelda Roman\" />";

// Covers an empty id and one that is not in the array. The whole text is compared, and out is
// reused, so leftovers of the first round would fail the second.
TEST(PreviewDoc, WithoutAProblemOnlyTheLabels) {
    mondai_array problems;
    std::string out, msg;
    for (std::string_view id : {"", "00000009"}) {
        ASSERT_EQ(mndb_make_mondai_xml(msg, problems, out, id), 1);
        EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n" + kQuestionStart +
                           kQuestionLabel + "</frame>\r\n" + kExplanationStart + kExplanationLabel +
                           "</frame>\r\n</fctext>\r\n");
    }
}

struct preview_case {
    std::string id;
    // Each text is searched for by itself; their order in the document is not checked, except
    // within one text.
    std::vector<std::string> expected;  // texts the document holds
};

// The question frame with the problem's question parts, its sub-problems
// numbered (1), (2)* in the preview's own look, then the explanation frame;
// an own problem (8…) keeps the look of its sub-problem paragraphs.
TEST(PreviewDoc, QuestionAndExplanationOfOneProblem) {
    // These values differ from the preview's -2em, 2em and -1em, so the output shows which of the
    // two sets was used.
    const std::string indented = "<para text-indent=\"3em\" margin-left=\"4em\" indent2=\"1em\">";
    // In 00000001 the first paragraph of 小問1 takes the hanging indent while 二行目 keeps 3em and 4em.
    // In 80000001 the first paragraphs keep these too, but the explanation's indent2 becomes -1em.
    const preview_case cases[] = {
        {"00000001",
         {"<frame mondai-id=\"00000001\" space-before=\"20pt\" bgcolor=\"204,255,255\" type=\"mondai\">\r\n" +
              kQuestionLabel + "<p id=\"5-0\" margin-left=\"1em\">大問</p>\r\n",
          "<p id=\"29-0\" indent=\"-2em\" indent2=\"-1em\" margin-left=\"2em\">" + kNumberFont +
              "(1)<tab />小問1</p>\r\n<p id=\"30-0\" indent=\"3em\" indent2=\"1em\" "
              "margin-left=\"4em\">二行目</p>",
          "<p id=\"52-0\" indent=\"-2em\" indent2=\"-1em\" margin-left=\"2em\">" + kNumberFont +
              "(2)*<tab />小問2</p>",
          "<frame mondai-id=\"00000001\" space-before=\"28.35pt\" bgcolor=\"255,221,255\" "
          "type=\"kaito\">\r\n" +
              kExplanationLabel +
              "<p id=\"12-0\" indent=\"3em\" indent2=\"1em\" margin-left=\"4em\">解説</p>",
          "<p id=\"37-0\" indent=\"-2em\" indent2=\"-1em\" margin-left=\"2em\">" + kNumberFont +
              "(1)<tab />小問1の解説</p>"}},
        {"80000001",
         {"<p id=\"800000029-0\" indent=\"3em\" indent2=\"1em\" margin-left=\"4em\">" + kNumberFont +
              "(1)<tab />小問1</p>",
          "<p id=\"800000037-0\" indent=\"3em\" indent2=\"-1em\" margin-left=\"4em\">" + kNumberFont +
              "(1)<tab />小問1の解説</p>"}},
    };
    for (const preview_case& c : cases) {
        // A new sheet for each case keeps the problem of the case before out of the lookup.
        sheet w;
        part_set large, first, second;
        large.problem = {para("大問")};
        large.process = {indented + "解説</para>"};
        first.problem = {indented + "小問1</para>", indented + "二行目</para>"};
        first.process = {indented + "小問1の解説</para>"};
        // The asterisk attribute is what turns "(2)" into "(2)*" in the expected text.
        second.problem = {"<para asterisk=\"true\">小問2</para>"};
        set_problem_text(w.add(c.id), large, {first, second});
        std::string out, msg;
        ASSERT_EQ(mndb_make_mondai_xml(msg, w.problems, out, c.id), 1);
        for (const std::string& text : c.expected)
            EXPECT_NE(out.find(text), std::string::npos) << c.id << ": " << text << "\n" << out;
        // Found fragments say nothing about the text between them, so the whole document must also
        // pass the block check, parse as XML and convert to the internal form.
        EXPECT_EQ(check_worksheet_blocks(out, msg), 0) << msg;
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.Parse(out.c_str(), out.size()), tinyxml2::XML_SUCCESS) << doc.ErrorStr();
        std::string internal;
        EXPECT_EQ(fcmini_int_xml(out, internal, 9 * out.size() + 1, msg), 0) << msg;
    }
}

// A header whose first line is a table: the table goes over as it stands
// and no paragraph takes the header's margin.
TEST(PreviewDoc, TableLinesAsTheyStand) {
    sheet w;
    part_set large;
    // Only the header is filled: seven table lines, then one paragraph. The missing parts add
    // nothing to the output.
    large.qheader = {"<table frame=\"all\">",
                     "<tgroup cols=\"1\">",
                     "<tbody><row><entry>",
                     "<para>表</para>",
                     "</entry></row></tbody>",
                     "</tgroup>",
                     "</table>",
                     para("表の下")};
    set_problem_text(w.add("00000001"), large);
    std::string out, msg;
    ASSERT_EQ(mndb_make_mondai_xml(msg, w.problems, out, "00000001"), 1);
    // The table lines come out joined without line breaks, directly behind the label, and the
    // paragraph after them has no attribute but its id.
    EXPECT_NE(
        out.find(kQuestionLabel +
                 "<table frame=\"all\"><tgroup cols=\"1\"><tbody><row><entry><para>表</para></entry></row>"
                 "</tbody></tgroup></table><p id=\"10-0\">表の下</p>\r\n"),
        std::string::npos)
        << out;
    // The margin goes only to a paragraph on the first line of a part, which here is the table's
    // opening tag.
    EXPECT_EQ(out.find("margin-left=\"1em\""), std::string::npos);
}

TEST(PreviewDoc, TooLongForOneDocument) {
    sheet w;
    part_set large;
    // The content alone has as many characters as the capacity, so with the frame and tags around
    // it the document cannot fit.
    large.problem = {para(std::string(kDocumentCapacity, 'x'))};
    set_problem_text(w.add("00000001"), large);
    std::string out, msg;
    EXPECT_EQ(mndb_make_mondai_xml(msg, w.problems, out, "00000001"), 0);
    EXPECT_EQ(msg, "Too short provided memory for output string(mndb_make_mondai_xml)");
}

}  // namespace
