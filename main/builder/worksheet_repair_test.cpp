#include "main/builder/worksheet_repair.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_sheet.h"

namespace {

using Blocks = std::vector<std::string>;

std::string read_fixture(const char* name) {
    std::ifstream in(std::string(VARNO_SOURCE_DIR) + "/tests/fixtures/repair/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string document(const std::vector<std::string>& blocks) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
    for (const std::string& b : blocks)
        text += b + "\r\n";
    return text + "</fctext>\r\n";
}

// A problem frame as the builders write it; seq 0 writes none.
std::string frame(const std::string& type, const std::string& id, int seq = 0, const std::string& text = "") {
    std::string tag = "<frame type=\"" + type + "\" mondai-id=\"" + id + "\"";
    if (seq > 0) tag += " seq=\"" + std::to_string(seq) + "\"";
    return tag + " show=\"1\"><p>" + (text.empty() ? type + id.substr(6) : text) + "</p></frame>";
}
std::string question(const std::string& id, int seq = 0) {
    return frame("mondai", id, seq);
}
std::string answer(const std::string& id, int seq = 0) {
    return frame("kotae", id, seq);
}
std::string explanation(const std::string& id, int seq = 0) {
    return frame("kaito", id, seq);
}
const std::string kNombre = "<frame type=\"nombre\"><p>―1―</p></frame>";
const std::string kTitle = "<frame type=\"ptheader\"><p>題</p></frame>";
const std::string kHeading = "<frame type=\"zenkaito\" show=\"1\"><p>答・解説</p></frame>";

// The blocks of a UTF-8 document: a break as its name, a frame as its type,
// the problem id's last two digits, "/seq" and "ph" for a created frame.
Blocks blocks_of(const std::string& text) {
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    Blocks list;
    const TiXmlElement* root = doc.FirstChildElement("fctext");
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const char* type = e->Attribute("type");
        const char* id = e->Attribute("mondai-id");
        const char* seq = e->Attribute("seq");
        const char* original = e->Attribute("original-flg");
        std::string b = e->ValueStr() == "frame" ? (type ? type : "?") : e->ValueStr();
        if (id) b += " " + std::string(id).substr(6);
        if (seq) b += "/" + std::string(seq);
        if (original) b += " ph";
        list.push_back(b);
    }
    return list;
}

// The text without the frames the repair made: each stands on a line of
// its own and holds only the number mark 【1】.
std::string without_created_frames(std::string text) {
    const std::string mark =
        " space-before=\"7.75pt\"><p indent=\"-2.0em\" indent2=\"-1.0em\" margin-left=\"2em\"><number-s ";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        const std::size_t begin = text.rfind("\r\n<frame ", at);
        const std::size_t end = text.find("</frame>", at) + 8;
        text.erase(begin, end - begin);
    }
    return text;
}

struct repair_run {
    varno_style style;
    int32_t version = 1200;
    int result = 0, changed = 0, removed = 0;
    std::string text, msg, out;
    std::u16string output = u"untouched";

    explicit repair_run(int order = MONDAITHENKAITO) : style(sheet_style(order)) {}
    int run(const std::string& doc) {
        text = doc;
        CConvertXml repair;
        result = repair.RepairWorksheet(changed, text, output, style, version, msg);
        removed = repair.removed_frames();
        out = to_utf8(output);
        return result;
    }
    Blocks blocks() const { return blocks_of(out); }
};

}  // namespace

TEST(WorksheetRepair, CompleteDocumentIsLeftAlone) {
    repair_run r;
    const std::string doc =
        document({kNombre, kTitle, question("00000001"), question("00000002", 1), question("00000002", 2),
                  kHeading, answer("00000001"), answer("00000002", 1), answer("00000002", 2),
                  explanation("00000001"), explanation("00000002", 1), explanation("00000002", 2)});
    ASSERT_EQ(r.run(doc), 0) << r.msg;
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.blocks(),
              (Blocks{"nombre", "ptheader", "mondai 01", "mondai 02/1", "mondai 02/2", "zenkaito", "kotae 01",
                      "kotae 02/1", "kotae 02/2", "kaito 01", "kaito 02/1", "kaito 02/2"}));
    // The document comes out as it was read.
    EXPECT_EQ(r.out, doc);
}

TEST(WorksheetRepair, TitleFrameBehindThePageNumberFrame) {
    const std::string problem[] = {question("00000001"), answer("00000001"), explanation("00000001")};
    struct {
        std::vector<std::string> blocks;
        int changed;
    } cases[] = {
        {{kNombre, problem[0], problem[1], problem[2]}, 1},
        {{kNombre, kTitle, problem[0], problem[1], problem[2]}, 0},
        {{problem[0], problem[1], problem[2], kNombre}, 0},
    };
    for (const auto& c : cases) {
        repair_run r;
        ASSERT_EQ(r.run(document(c.blocks)), 0);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.out.find("type=\"ptheader\"") != std::string::npos,
                  c.changed == 1 || c.blocks[1] == kTitle);
    }
    repair_run r;
    ASSERT_EQ(r.run(document(cases[0].blocks)), 0);
    EXPECT_NE(
        r.out.find("―1―</p></frame>\r\n<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" "
                   "type=\"ptheader\"><p text-align=\"left\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" "
                   "/></p></frame>\r\n<frame type=\"mondai\""),
        std::string::npos)
        << r.out;
}

TEST(WorksheetRepair, MissingMainFramesByProblemKindAndFileVersion) {
    // Answers by sub-problem ("90") get their frames in files of every
    // version, sub-problems of other problems from version 1.2 on, whole
    // problems of other ids never.
    const std::vector<std::string> doc = {kTitle,
                                          question("90000001"),
                                          question("00000002", 1),
                                          question("00000002", 2),
                                          question("00000003"),
                                          kHeading,
                                          answer("00000002", 1),
                                          answer("00000003"),
                                          explanation("90000001"),
                                          explanation("00000002", 1),
                                          explanation("00000002", 2)};
    for (int32_t version : {1100, 1200}) {
        repair_run r;
        r.version = version;
        ASSERT_EQ(r.run(document(doc)), 0);
        EXPECT_EQ(r.changed, 1);
        Blocks expected = {"ptheader",  "mondai 01", "mondai 02/1", "mondai 02/2",
                           "mondai 03", "zenkaito",  "kotae 01 ph", "kotae 02/1"};
        if (version == 1200) expected.push_back("kotae 02/2");
        for (const char* b : {"kotae 03", "kaito 01", "kaito 02/1", "kaito 02/2"})
            expected.push_back(b);
        EXPECT_EQ(r.blocks(), expected) << version;
        // Only created frames carry original-flg, and a whole problem
        // without sub-problems of another id gets no explanation frame.
        if (version != 1200) continue;
        EXPECT_NE(
            r.out.find(
                "<frame type=\"kotae\" mondai-id=\"00000002\" seq=\"2\" show=\"1\" "
                "space-before=\"7.75pt\"><p indent=\"-2.0em\" indent2=\"-1.0em\" margin-left=\"2em\">"
                "<number-s type=\"minor\" aster=\"false\" /><font size=\"10.5pt\" name=\"ＭＳ 明朝\" "
                "color=\"0,0,0\" />【<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />1"
                "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />】<number-e /></p></frame>"),
            std::string::npos)
            << r.out;
        EXPECT_NE(
            r.out.find("<frame type=\"kotae\" mondai-id=\"90000001\" original-flg=\"1\" show=\"1\" "
                       "space-before=\"7.75pt\"><p indent=\"-2.0em\" indent2=\"-1.0em\" margin-left=\"2em\">"
                       "<number-s type=\"major\" aster=\"false\" />"),
            std::string::npos);
    }
}

TEST(WorksheetRepair, CreatedQuestionFrames) {
    // A sub-problem's missing question goes behind the question of the
    // sub-problem before it; the first problem's behind the title frame, or
    // behind a title frame made after the page-number frame.
    repair_run r;
    ASSERT_EQ(
        r.run(document({kTitle, question("00000001", 1), kHeading, answer("00000001", 1),
                        answer("00000001", 2), explanation("00000001", 1), explanation("00000001", 2)})),
        0);
    EXPECT_EQ(r.blocks(), (Blocks{"ptheader", "mondai 01/1", "mondai 01/2", "zenkaito", "kotae 01/1",
                                  "kotae 01/2", "kaito 01/1", "kaito 01/2"}));
    EXPECT_NE(r.out.find("<frame mondai-id=\"00000001\" seq=\"2\" show=\"1\" space-before=\"7.75pt\" "
                         "type=\"mondai\"><p indent="),
              std::string::npos);

    ASSERT_EQ(r.run(document({kNombre, answer("90000001"), explanation("90000001")})), 0);
    EXPECT_EQ(r.blocks(), (Blocks{"nombre", "ptheader", "mondai 01 ph", "kotae 01", "kaito 01"}));
    EXPECT_NE(r.out.find("type=\"ptheader\"><p text-align=\"left\"><font "), std::string::npos);
    // A page-number frame at the end gets no title frame of its own, but
    // one is made for the first question to follow.
    ASSERT_EQ(r.run(document({answer("90000001"), explanation("90000001"), kNombre})), 0);
    EXPECT_EQ(r.blocks(), (Blocks{"kotae 01", "kaito 01", "nombre", "ptheader", "mondai 01 ph"}));
    EXPECT_NE(
        r.out.find("type=\"ptheader\"><p indent=\"-2.0em\" indent2=\"-1.0em\" margin-left=\"2em\"><font "),
        std::string::npos);
    // Without a page-number frame the first question is not created.
    ASSERT_EQ(r.run(document({answer("90000001"), explanation("90000001")})), 0);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.blocks(), (Blocks{"kotae 01", "kaito 01"}));
}

TEST(WorksheetRepair, AlternateOrderKeepsCreatedFramesWithTheirProblem) {
    // A whole problem after another: its short answer directly behind its
    // own question, its explanation directly behind the short answer.
    repair_run r(ALTERNATE);
    ASSERT_EQ(r.run(document({kTitle, question("00000001"), answer("00000001"), explanation("00000001"),
                              question("90000002"), explanation("90000002"), question("00000003"),
                              answer("00000003"), explanation("00000003"), question("90000004"),
                              answer("90000004")})),
              0);
    EXPECT_EQ(r.blocks(),
              (Blocks{"ptheader", "mondai 01", "kotae 01", "kaito 01", "mondai 02", "kotae 02 ph", "kaito 02",
                      "mondai 03", "kotae 03", "kaito 03", "mondai 04", "kotae 04", "kaito 04 ph"}));

    // With sub-problems and alternate-shomon 0: behind the question of its
    // last sub-problem.
    const std::vector<std::string> doc = {kTitle,
                                          question("00000001"),
                                          answer("00000001"),
                                          explanation("00000001"),
                                          question("90000002"),
                                          question("90000002", 1),
                                          answer("90000002", 1),
                                          explanation("90000002", 1),
                                          question("90000002", 2),
                                          answer("90000002", 2),
                                          explanation("90000002", 2),
                                          explanation("90000002")};
    ASSERT_EQ(r.run(document(doc)), 0);
    EXPECT_EQ(r.blocks(), (Blocks{"ptheader", "mondai 01", "kotae 01", "kaito 01", "mondai 02", "mondai 02/1",
                                  "kotae 02/1", "kaito 02/1", "mondai 02/2", "kotae 02 ph", "kotae 02/2",
                                  "kaito 02/2", "kaito 02"}));
}

TEST(WorksheetRepair, LoneQuestionMovesBehindTheQuestionBeforeIt) {
    repair_run r;
    ASSERT_EQ(r.run(document({kTitle, question("00000001"), answer("00000001"), explanation("00000001"),
                              question("90000002")})),
              0);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.blocks(), (Blocks{"ptheader", "mondai 01", "mondai 02", "kotae 01", "kotae 02 ph", "kaito 01",
                                  "kaito 02 ph"}));
}

// Frames that repeat the frame before them in problem, sub-problem and
// type are removed only when they are exact copies; the teacher's text
// frames and edited frames stay, and every removal is reported.
TEST(WorksheetRepair, RepeatedFramesGoOnlyWhenExactCopies) {
    const std::string text_a = frame("text", "00000001", 0, "先生の文A");
    const std::string text_b = frame("text", "00000001", 0, "先生の文B");
    const std::vector<std::string> doc = {kTitle,
                                          question("00000001"),
                                          question("00000001"),
                                          answer("00000001"),
                                          frame("kotae", "00000001", 0, "書き直した答"),
                                          text_a,
                                          text_b,
                                          text_b,
                                          explanation("00000001"),
                                          "<pbreak />",
                                          "<pbreak />"};
    for (int shown : {1, 0}) {
        repair_run r;
        r.style.show_mondai = r.style.show_kotae = r.style.show_kaisetsu = shown;
        ASSERT_EQ(r.run(document(doc)), 0);
        EXPECT_EQ(r.changed, 1);
        EXPECT_EQ(r.removed, 2);
        EXPECT_EQ(r.blocks(), (Blocks{"ptheader", "mondai 01", "kotae 01", "kotae 01", "text 01", "text 01",
                                      "kaito 01", "pbreak", "pbreak"}));
        EXPECT_NE(r.out.find("先生の文A"), std::string::npos);
        EXPECT_NE(r.out.find("書き直した答"), std::string::npos);
    }
    // Same keys, different content: nothing is removed and nothing changes;
    // nor are copies that only the bookkeeping puts side by side (two
    // prints with the same title, a problem's frames gathered away from
    // between them).
    repair_run r;
    ASSERT_EQ(r.run(document({kTitle, question("00000001"), answer("00000001"), explanation("00000001"),
                              text_a, text_b})),
              0);
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.removed, 0);
    ASSERT_EQ(r.run(document({question("00000001", 1), kTitle, question("00000001", 2), kTitle,
                              answer("00000001", 1), answer("00000001", 2), explanation("00000001", 1),
                              explanation("00000001", 2)})),
              0);
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(r.blocks(), (Blocks{"mondai 01/1", "ptheader", "mondai 01/2", "ptheader", "kotae 01/1",
                                  "kotae 01/2", "kaito 01/1", "kaito 01/2"}));
}

// A worksheet built without answers (questions only, or problems that have
// none) gets no short-answer or explanation frame; with one of them, the
// missing ones are made.
TEST(WorksheetRepair, AWorksheetWithoutAnswersGetsNone) {
    const struct {
        const char* name;
        Blocks blocks;
        int changed;
        Blocks expected;
    } cases[] = {
        {"no answers at all",
         {kNombre, kTitle, question("00000002", 1), question("00000002", 2), question("90000003")},
         0,
         {"nombre", "ptheader", "mondai 02/1", "mondai 02/2", "mondai 03"}},
        {"explanations only",
         {kNombre, kTitle, question("00000002", 1), question("00000002", 2), kHeading,
          explanation("00000002", 1)},
         1,
         {"nombre", "ptheader", "mondai 02/1", "mondai 02/2", "zenkaito", "kotae 02/1", "kotae 02/2",
          "kaito 02/1", "kaito 02/2"}},
    };
    for (int order : {MONDAITHENKAITO, ALTERNATE}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(order));
            repair_run r(order);
            const std::string doc = document(c.blocks);
            ASSERT_EQ(r.run(doc), 0) << r.msg;
            EXPECT_EQ(r.changed, c.changed);
            EXPECT_EQ(r.blocks(), c.expected);
            if (c.changed == 0) EXPECT_EQ(r.out, doc);
        }
    }
}

TEST(WorksheetRepair, NothingShownCreatesNothing) {
    repair_run r;
    r.style.show_mondai = r.style.show_kotae = r.style.show_kaisetsu = 0;
    ASSERT_EQ(r.run(document({kNombre, question("90000001")})), 0);
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.blocks(), (Blocks{"nombre", "mondai 01"}));
}

// A document TinyXML cannot read is not repaired from the part it did read:
// the text stays as read and the fault is reported.
TEST(WorksheetRepair, UnreadableDocumentsAreReportedAndKeptAsRead) {
    const std::string deep = document({"<frame type=\"text\"><p>" + std::string(3000, 'x') + [] {
        std::string s;
        for (int i = 0; i < 2000; ++i)
            s += "<b>";
        return s;
    }() + "</p></frame>"});
    const std::string cases[] = {read_fixture("broken_tag.xml"), deep, "<fctext><p>\xff</p></fctext>"};
    for (const std::string& doc : cases) {
        repair_run r;
        EXPECT_EQ(r.run(doc), -1);
        EXPECT_TRUE(r.msg.starts_with("ファイルの内容が壊れているため，修復せずにそのまま開きます。"))
            << r.msg;
        EXPECT_EQ(r.output, u"untouched");
        EXPECT_EQ(r.changed, 0);
    }
    repair_run r;
    ASSERT_EQ(r.run(read_fixture("broken_tag.xml")), -1);
    EXPECT_EQ(r.msg, "ファイルの内容が壊れているため，修復せずにそのまま開きます。（3行90文字目）");

    // A document without the root is left alone without a message.
    ASSERT_EQ(r.run("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<other />\r\n"), -1);
    EXPECT_EQ(r.msg, "");
}

TEST(WorksheetRepair, RepairThatWouldNotFitTheDocumentFails) {
    repair_run r;
    const std::string doc = document({kNombre, kTitle, question("90000001"),
                                      frame("kaito", "90000001", 0, std::string(8388608 - 500, 'a'))});
    ASSERT_LT(doc.size(), 8388608u);
    EXPECT_EQ(r.run(doc), -1);
    EXPECT_EQ(r.msg, "修復した内容が文書の大きさの上限を超えるため，修復せずにそのまま開きます。");
    EXPECT_EQ(r.output, u"untouched");
}

// A repair that rewrites the document keeps the teacher's text byte for
// byte: bare ampersands and references the XML reader does not know, runs
// of blanks, blanks at either end of a text and between elements, line
// breaks and the forms of the tags as written.
TEST(WorksheetRepair, TeachersTextSurvivesByteForByte) {
    const std::string bodies[] = {
        "A&B",
        "[&copy;]",
        "a   b",
        " 先頭と末尾 ",
        "<kakomi>A</kakomi> b",
        "<bold-s />x<bold-e /> <ul-s />y<ul-e />",
        "<b>x</b> <i>y</i>",
        "式<mobj id=\"90000001_frm001\" fw=\"100\" fh=\"100\" /> と <tab />&lt;条件&gt; "
        "&yen;1&nbsp;&pgh;&#65;&amp;",
        "<font name=\"R&D\" size = \"10.5pt\"/>It's \"x\" > y<!-- メモ & -->",
    };
    for (const std::string& body : bodies) {
        const std::string question = "<frame mondai-id=\"90000001\" type=\"mondai\" show=\"1\">\r\n<p>" +
                                     body + "</p>\r\n<p></p>\r\n</frame>";
        const std::string doc = document({kNombre, kTitle, question, kHeading, explanation("90000001")});
        repair_run r;
        ASSERT_EQ(r.run(doc), 0) << body << ": " << r.msg;
        EXPECT_EQ(r.changed, 1) << body;
        EXPECT_EQ(r.blocks(),
                  (Blocks{"nombre", "ptheader", "mondai 01", "zenkaito", "kotae 01 ph", "kaito 01"}))
            << body;
        EXPECT_EQ(without_created_frames(r.out), doc) << body;
    }

    // Opened, the blanks the parse was given as elements are blanks again.
    const std::string doc =
        document({kTitle, frame("mondai", "90000001", 0, "<tab />  x"), explanation("90000001")});
    opened_worksheet opened;
    std::string text = doc, msg;
    ASSERT_EQ(PrepareOpenedWorksheet(text, sheet_style(MONDAITHENKAITO), MONDAITHENKAITO, 1200, opened, msg),
              0);
    EXPECT_NE(opened.notice, "");
    EXPECT_EQ(without_created_frames(text), doc);
}

// A frame's text is tied to its place in the document by a scan of the
// markup; where the scan and the parsed tree disagree, the document is left
// as read rather than written from a tree that may have lost text.
TEST(WorksheetRepair, FramesAreWrittenFromTheirOwnText) {
    // Markup that holds what looks like frames: a comment, a CDATA section
    // and a quoted value with ">" and "/>".
    const std::string tricky =
        "<frame type=\"mondai\" mondai-id=\"90000001\" show=\"1\" alt=\"a > b /> c\"><p>x<!-- <frame> "
        "--><![CDATA[</frame><frame>]]></p></frame>";
    repair_run r;
    const std::string doc = document({kTitle, "<!-- 先生のメモ -->", tricky, explanation("90000001")});
    ASSERT_EQ(r.run(doc), 0) << r.msg;
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(without_created_frames(r.out), doc);
    // A moved question keeps its own text, line breaks included.
    const std::string lone =
        "<frame mondai-id=\"90000002\" type=\"mondai\" show=\"1\">\r\n<p>問2 &amp; A&B</p>\r\n</frame>";
    ASSERT_EQ(
        r.run(document({kTitle, question("00000001"), answer("00000001"), explanation("00000001"), lone})),
        0);
    EXPECT_EQ(r.blocks(), (Blocks{"ptheader", "mondai 01", "mondai 02", "kotae 01", "kotae 02 ph", "kaito 01",
                                  "kaito 02 ph"}));
    EXPECT_NE(
        r.out.find("<frame type=\"mondai\" mondai-id=\"00000001\" show=\"1\"><p>mondai01</p></frame>\r\n" +
                   lone + "\r\n<frame type=\"kotae\""),
        std::string::npos)
        << r.out;
}

// An answers-only worksheet is built without questions whatever its style's
// show-mondai says; opened, it gets no question frames and no notice, while
// the same document with questions shown gets its missing question.
TEST(WorksheetRepair, AnswersOnlyWorksheetGetsNoQuestionFrames) {
    const std::string doc =
        document({kNombre, kTitle, kHeading, answer("90000001"), explanation("90000001")});
    repair_run answers_only(KAITOONLY);
    ASSERT_EQ(answers_only.style.show_mondai, 1);
    EXPECT_EQ(RepairModeOf(answers_only.style), REPAIR_BY_EXPLANATION);
    ASSERT_EQ(answers_only.run(doc), 0);
    EXPECT_EQ(answers_only.changed, 0);
    EXPECT_EQ(answers_only.out, doc);

    repair_run questions(MONDAITHENKAITO);
    EXPECT_EQ(RepairModeOf(questions.style), REPAIR_BY_QUESTION);
    ASSERT_EQ(questions.run(doc), 0);
    EXPECT_EQ(questions.changed, 1);
    EXPECT_EQ(questions.blocks(),
              (Blocks{"nombre", "ptheader", "mondai 01 ph", "zenkaito", "kotae 01", "kaito 01"}));
}

// A worksheet the builder wrote opens as it was built, in every answer
// order, without the repair's notice: a questions-only worksheet holds no
// short-answer or explanation frame and gets none.
TEST(OpenedWorksheet, BuiltWorksheetsOpenAsBuilt) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        for (int by_sub : {0, 1}) {
            sheet w(order);
            w.style.alternate_shomon = by_sub;
            add_sample_problems(w, false, true);
            set_stored_subs(w.add("90000004"), 3);
            ASSERT_EQ(w.build(), BUILD_DONE);
            std::string text = w.out, msg;
            opened_worksheet opened;
            ASSERT_EQ(PrepareOpenedWorksheet(text, w.style, order, 1200, opened, msg), 0) << msg;
            EXPECT_EQ(opened.problem, "") << order;
            EXPECT_EQ(opened.notice, "") << order << " " << by_sub;
            EXPECT_EQ(text, w.out) << order << " " << by_sub;
            if (order == MONDAIONLY) {
                for (const std::string& b : blocks_of(text))
                    EXPECT_TRUE(b.starts_with("mondai") || b.starts_with("kotae") || b.starts_with("kaito") ||
                                b == "nombre" || b == "ptheader")
                        << b;
            }
        }
    }
}

TEST(OpenedWorksheet, OldDocumentsOpenConvertedRepairedOrAsRead) {
    const varno_style style = sheet_style(ALTERNATE);
    opened_worksheet opened;
    std::string msg;

    // An old worksheet: header frames, anchored figures and formula parts.
    std::string old_sheet = read_fixture("old_worksheet.xml");
    ASSERT_EQ(PrepareOpenedWorksheet(old_sheet, style, ALTERNATE, 1100, opened, msg), 0) << msg;
    EXPECT_EQ(opened.notice, "");
    EXPECT_EQ(opened.problem, "");
    EXPECT_EQ(old_sheet.find("type=\"header\""), std::string::npos);
    EXPECT_NE(old_sheet.find(
                  "<frame type=\"ptheader\"><p><font name=\"ＭＳ ゴシック\" size=\"16pt\" />数学　小テスト"
                  "</p><p>名前<ul-s />　　　　<ul-e /></p></frame>"),
              std::string::npos)
        << old_sheet;
    EXPECT_NE(
        old_sheet.find("<p><bold-s />図<bold-e />の三角形の面積を求めよ。<figure src=\"fig01.png\" "
                       "width=\"60pt\" height=\"40pt\" float=\"right\" margin=\"0mm,0mm,0mm,3.70mm\" /></p>"),
        std::string::npos);
    EXPECT_NE(old_sheet.find("<p>底辺×高さ÷2<mobj id=\"00000001_frm001\" pw=\"4850\" ph=\"2000\" fw=\"4850\" "
                             "fh=\"2000\" float=\"right\" margin=\"0mm,0mm,0mm,3.70mm\" /></p>"),
              std::string::npos);
    EXPECT_EQ(old_sheet.find("<caret />"), std::string::npos);
    EXPECT_NE(old_sheet.find("<font name=\"ＭＳ ゴシック\" size=\"10.5pt\" />12cm"), std::string::npos);
    parsed_xml parsed_old(old_sheet);
    EXPECT_EQ(parsed_old.result, 0) << parsed_old.msg;

    // A short answer missing: the teacher is told, and the frame is there.
    std::string missing = read_fixture("missing_answer.xml");
    ASSERT_EQ(PrepareOpenedWorksheet(missing, style, ALTERNATE, 1100, opened, msg), 0);
    EXPECT_EQ(
        opened.notice,
        "[M0439] "
        "ファイルが壊れているため修復して開きます。\n修復によって，出題順序が変更される場合があります。");
    EXPECT_EQ(blocks_of(missing), (Blocks{"nombre", "ptheader", "mondai 01", "kotae 01", "kaito 01",
                                          "mondai 02", "kotae 02 ph", "kaito 02"}));
    EXPECT_NE(missing.find("<p>問2<tab /> 式</p>"), std::string::npos) << missing;
    composed_worksheet composed;
    ASSERT_EQ(composed.compose_text(missing), 0) << composed.msg;
    EXPECT_EQ(composed.check(), "");
    EXPECT_EQ(composed.pages(), 1);

    // A broken tag: reported, and opened as read.
    const std::string broken_as_read = read_fixture("broken_tag.xml");
    std::string broken = broken_as_read;
    ASSERT_EQ(PrepareOpenedWorksheet(broken, style, ALTERNATE, 1100, opened, msg), 0);
    EXPECT_EQ(opened.notice, "");
    EXPECT_TRUE(opened.problem.starts_with("ファイルの内容が壊れているため")) << opened.problem;
    EXPECT_EQ(broken, broken_as_read);

    // A document the tidying cannot convert is not opened.
    std::string unconvertible = document({"<frame type=\"mondai\"><table><p>x</p></table></frame>"});
    const std::string before = unconvertible;
    EXPECT_EQ(PrepareOpenedWorksheet(unconvertible, style, ALTERNATE, 1100, opened, msg), -1);
    EXPECT_EQ(msg, "[M0222] ファイルの変換に失敗しました。");
    EXPECT_EQ(unconvertible, before);
}

// Every cut of the sample worksheets opens or is refused cleanly.
TEST(OpenedWorksheet, TruncatedDocumentsOpenOrFailCleanly) {
    const varno_style style = sheet_style(ALTERNATE);
    for (const char* name : {"old_worksheet.xml", "missing_answer.xml", "broken_tag.xml"}) {
        const std::string whole = read_fixture(name);
        for (std::size_t n = 0; n < whole.size(); n += 3) {
            std::string text = whole.substr(0, n), msg;
            opened_worksheet opened;
            const int r = PrepareOpenedWorksheet(text, style, ALTERNATE, 1200, opened, msg);
            EXPECT_TRUE(r == 0 || msg == "[M0222] ファイルの変換に失敗しました。") << name << " " << n;
            if (!opened.notice.empty()) {
                EXPECT_EQ(opened.problem, "");
            }
        }
    }
}
