// The problem file text from a problem's frames: the frame rewriting, the
// collectors, the assembled text (byte for byte, and checked with xmllint),
// the breaks the save removes and the document reduced to one problem.
#include "main/mydb/quest_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "main/mydb/quest_files.h"
#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace {

std::u16string u(std::string_view s) {
    return utf8_to_ucs2(s).value_or(u"");
}
std::string s8(std::u16string_view s) {
    return ucs2_to_utf8(s);
}

std::string frame(const std::string& type, const std::string& id, const std::string& body, int no = 1) {
    return "<frame id=\"f" + std::to_string(no) + "\" type=\"" + type + "\" mondai-id=\"" + id + "\">" + body +
           "</frame>\r\n";
}

TEST(MydbFileText, NormalizingAFrame) {
    struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"a number span with * marks the paragraphs before it only",
         "<frame x><p a=\"1\">x</p><number-s />(1)*<number-e /><p b=\"2\">y</p></frame>",
         "<frame x><p asterisk=\"true\" a=\"1\">x</p><p b=\"2\">y</p></frame>"},
        {"a number span without * only goes", "<frame x><p a=\"1\"><number-s />(1)<number-e />x</p></frame>",
         "<frame x><p a=\"1\">x</p></frame>"},
        {"a source paragraph before the text joins it",
         "<frame x><p a=\"1\"><source-s />出典<source-e /></p><p b=\"2\">本文</p></frame>",
         "<frame x><p a=\"1\">本文</p></frame>"},
        {"a source span before a table keeps the table's start and the paragraph end",
         "<frame x><p a=\"1\"><source-s />出典<source-e /></p><table t=\"1\"><tgroup c=\"1\"></tgroup></table></frame>",
         "<frame x><p a=\"1\"></p><table t=\"1\"><tgroup c=\"1\"></tgroup></table></frame>"},
        {"two source spans both go",
         "<frame x><p a=\"1\"><source-s />A<source-e /></p><p b=\"1\"><source-s />B<source-e /></p><p c=\"1\">t</p></frame>",
         "<frame x><p a=\"1\">t</p></frame>"},
        {"the icon paragraph first, with a line end inside, goes",
         "<frame x><p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />\r\nA</p><p a=\"1\">t</p></frame>",
         "<frame x><p a=\"1\">t</p></frame>"},
        {"the icon paragraph in second place stays",
         "<frame x><p a=\"1\">t</p><p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B</p></frame>",
         "<frame x><p a=\"1\">t</p><p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B</p></frame>"},
        {"indents: text-indent outside tables, indent inside",
         "<frame x><p indent=\"1\">a</p><table><p indent=\"2\">b</p><p text-indent=\"3\">c</p></table></frame>",
         "<frame x><p text-indent=\"1\">a</p><table><p indent=\"2\">b</p><p indent=\"3\">c</p></table></frame>"},
        {"an unpaired marker ends", "<frame x><p a=\"1\"><number-s />x</p><source-s />y</frame>",
         "<frame x><p a=\"1\">x</p>y</frame>"},
    };
    for (const auto& c : cases) EXPECT_EQ(s8(NormalizeFrameText(u(c.in))), c.out) << c.name;
}

TEST(MydbFileText, StrippingAFrame) {
    EXPECT_EQ(s8(StripFrameTags(u("<frame id=\"f1\" type=\"mondai\"><p a=\"1\">x</p><p>y</p><table><tgroup><tbody><row>"
                                   "<entry><p b=\"2\">z</p></entry></row></tbody></tgroup></table></frame>"))),
              "<para a=\"1\">x</para>\r\n<para>y</para>\r\n<table>\r\n<tgroup>\r\n<tbody>\r\n<row>\r\n<entry>\r\n"
              "<para b=\"2\">z</para>\r\n</entry>\r\n</row>\r\n</tbody>\r\n</tgroup>\r\n</table>");
}

// A large problem: header, common text, two sub-questions with header,
// body and footer each, footer; its answers and explanations.
std::string large_problem(const std::string& id) {
    std::string d = "<fctext>\r\n";
    int n = 1;
    auto add = [&](const std::string& type, const std::string& text) {
        d += frame(type, id, "<p a=\"1\">" + text + "</p>", n++);
    };
    add("b-qu-header", "大問ヘッダ");
    add("mondai", "共通文");
    add("s-qu-header", "小1ヘッダ");
    add("mondai", "小問1");
    add("s-qu-footer", "小1フッタ");
    add("s-qu-header", "小2ヘッダ");
    add("mondai", "小問2");
    add("s-qu-footer", "小2フッタ");
    add("b-qu-footer", "大問フッタ");
    add("kotae", "答1");
    add("kotae", "答2");
    add("kaito", "解1");
    add("kaito", "解2");
    d += frame("mondai", "01000099", "<p a=\"1\">ほかの問題</p>", 99);
    d += "</fctext>\r\n";
    return d;
}

TEST(MydbFileText, TheCollectorsTakeOnlyTheirGroupOfTheProblem) {
    const std::u16string doc = u(large_problem("01000011"));
    const std::u16string filter = mondai_filter("01000011");
    EXPECT_EQ(CountBodyFrames(doc, filter), 7);
    EXPECT_EQ(CountOccurrences(doc, filter), 13);
    quest_frame_lists l;
    l.question.resize(9);
    l.short_answer.resize(2);
    l.explanation.resize(2);
    CollectQuestionFrames(l, doc, filter);
    CollectShortAnswerFrames(l, doc, filter);
    CollectExplanationFrames(l, doc, filter);
    EXPECT_EQ(s8(l.question[0]), "<bhead><para a=\"1\">大問ヘッダ</para>");
    EXPECT_EQ(s8(l.question[1]), "<para a=\"1\">共通文</para>");
    EXPECT_EQ(s8(l.question[4]), "<sfoot><para a=\"1\">小1フッタ</para>");
    EXPECT_EQ(s8(l.question[8]), "<bfoot><para a=\"1\">大問フッタ</para>");
    EXPECT_EQ(s8(l.short_answer[1]), "<para a=\"1\">答2</para>");
    for (const auto& e : l.question) EXPECT_EQ(s8(e).find("ほかの問題"), std::string::npos);
}

std::string golden_one_frame() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"80100001\" type=\"normal\">\r\n"
           "<mname></mname>\r\n<mclass></mclass>\r\n<mpage></mpage>\r\n<mnumber></mnumber>\r\n<mlevel>2</mlevel>\r\n"
           "<mlevel-supp></mlevel-supp>\r\n<mviewpoint></mviewpoint>\r\n<msource></msource>\r\n"
           "<keys>\r\n<book>正の数・負の数</book>\r\n<chapter>R&amp;D &lt;1&gt;</chapter>\r\n<subsection></subsection>\r\n"
           "<section></section>\r\n<subitems>\r\n<subitem></subitem>\r\n</subitems>\r\n<drill-item></drill-item>\r\n"
           "</keys>\r\n<body>\r\n<major>\r\n<mset>\r\n"
           "<qheader>\r\n</qheader>\r\n<problem>\r\n<para a=\"1\">問題文</para>\r\n</problem>\r\n<qfooter>\r\n</qfooter>\r\n"
           "<pheader>\r\n</pheader>\r\n<process>\r\n<para a=\"1\">解説</para>\r\n</process>\r\n<pfooter>\r\n</pfooter>\r\n"
           "<cheader>\r\n</cheader>\r\n<conclusion>\r\n<para a=\"1\">答え</para>\r\n</conclusion>\r\n<cfooter>\r\n</cfooter>\r\n"
           "</mset>\r\n</major>\r\n</body>\r\n</mondai>\r\n";
}

TEST(MydbFileText, OneBodyFrameGivesTheMajorSetOnly) {
    quest_frame_lists l;
    l.question = {u"<para a=\"1\">問題文</para>"};
    l.short_answer = {u"<para a=\"1\">答え</para>"};
    l.explanation = {u"<para a=\"1\">解説</para>"};
    tagFcminiMydbQuestInfo r;
    r.QuestID = "80100001";
    r.LevelCode = "2";
    r.MydbKeyID = {"10100000", "K2", "", "", ""};
    const std::vector<mydbKeyInfo> keys{{"10100000", "正の数・負の数", "1", "", ""}, {"K2", "R&D <1>", "2", "", ""}};
    std::u16string text;
    ASSERT_EQ(BuildQuestFileText(l, r, keys, text), 0);
    EXPECT_EQ(s8(text), golden_one_frame());
    // An outside parser reads it as well.
    scratch_folder dir("mydb_file_text_xmllint");
    const std::filesystem::path file = dir.write("q.xml", s8(text));
    EXPECT_EQ(std::system(("xmllint --noout " + file.string()).c_str()), 0);
}

TEST(MydbFileText, ALargeProblemGivesItsMinorSets) {
    const std::u16string doc = u(large_problem("01000011"));
    const std::u16string filter = mondai_filter("01000011");
    quest_frame_lists l;
    l.question.resize(9);
    l.short_answer.resize(2);
    l.explanation.resize(2);
    CollectQuestionFrames(l, doc, filter);
    CollectShortAnswerFrames(l, doc, filter);
    CollectExplanationFrames(l, doc, filter);
    tagFcminiMydbQuestInfo r;
    r.QuestID = "80100001";
    r.MinorQuestNum = 2;
    std::u16string text;
    ASSERT_EQ(BuildQuestFileText(l, r, {}, text), 0);
    const std::string t = s8(text);
    const std::string major = t.substr(t.find("<major>"), t.find("</major>") - t.find("<major>"));
    EXPECT_NE(major.find("<qheader>\r\n<para a=\"1\">大問ヘッダ</para>"), std::string::npos);
    EXPECT_NE(major.find("<problem>\r\n<para a=\"1\">共通文</para>"), std::string::npos);
    EXPECT_NE(major.find("<qfooter>\r\n<para a=\"1\">大問フッタ</para>"), std::string::npos);
    EXPECT_NE(major.find("<conclusion>\r\n<para a=\"1\">答1</para>"), std::string::npos);
    const std::string minor = t.substr(t.find("<minor>"));
    EXPECT_EQ(CountOccurrences(u(minor), u"<mset>"), 2);
    EXPECT_NE(minor.find("<qheader>\r\n<para a=\"1\">小2ヘッダ</para>"), std::string::npos);
    EXPECT_NE(minor.find("<conclusion>\r\n<para a=\"1\">答2</para>"), std::string::npos);
    EXPECT_EQ(minor.find("大問フッタ"), std::string::npos);
    // Without sub-questions there is no minor part.
    r.MinorQuestNum = 0;
    ASSERT_EQ(BuildQuestFileText(l, r, {}, text), 0);
    EXPECT_EQ(s8(text).find("<minor>"), std::string::npos);
}

TEST(MydbFileText, BreaksOfTheSave) {
    struct {
        const char* name;
        std::string in;
        bool after_frames;
        std::string out;
    } cases[] = {
        {"after a paragraph end the paragraphs join", "<p a=\"1\">x</p><pgbreak /><p b=\"2\">y</p>", true,
         "<p a=\"1\">xy</p>"},
        {"after a frame end only the break goes", "</frame><pgbreak /><frame>", true, "</frame><frame>"},
        {"two characters after a frame end go with it", "</frame>\r\n<cbreak /><frame>", true, "</frame><frame>"},
        {"after a frame's last paragraph only the break goes", "<p a=\"1\">x</p><pgbreak />\r\n</frame>", true,
         "<p a=\"1\">x</p>\r\n</frame>"},
        {"inside a paragraph it stays", "<p a=\"1\">x<pgbreak />y</p>", true, "<p a=\"1\">x<pgbreak />y</p>"},
        {"the update's rule knows no frame end", "</frame><pgbreak /><frame>", false, "</frame><pgbreak /><frame>"},
        {"two breaks, each after a paragraph end",
         "<p a=\"1\">x</p><pgbreak /><p b=\"1\">y</p><pgbreak /><p c=\"1\">z</p>", false, "<p a=\"1\">xyz</p>"},
    };
    for (const auto& c : cases) {
        std::u16string t = u(c.in);
        const std::u16string tag = c.in.find("cbreak") != std::string::npos ? u"<cbreak />" : u"<pgbreak />";
        EXPECT_TRUE(RemoveBreakPass(t, tag, c.after_frames)) << c.name;
        EXPECT_EQ(s8(t), c.out) << c.name;
    }
    std::u16string none = u"<p a=\"1\">x</p>";
    EXPECT_FALSE(RemoveBreakPass(none, u"<pgbreak />", true));
}

TEST(MydbFileText, BreaksInsideTheProblemOnly) {
    const std::u16string filter = mondai_filter("01000011");
    EXPECT_EQ(ProblemHasBreak(u(frame("mondai", "01000011", "<p a=\"1\">x</p><pgbreak />")), filter), 1);
    EXPECT_EQ(ProblemHasBreak(u("<frame type=\"mondai\" mondai-id=\"01000011\">x</frame><cbreak />"), filter), 1);
    EXPECT_EQ(ProblemHasBreak(u(frame("mondai", "01000099", "<pgbreak />") + frame("mondai", "01000011", "x")), filter), 0);
}

TEST(MydbFileText, TheDocumentReducedToOneProblem) {
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>" + frame("mondai", "01000011", "<p a=\"1\">a <br /> b</p>", 1) +
                      "<pgbreak />" + frame("mondai", "01000012", "<p a=\"1\">c</p>", 2) +
                      frame("kotae", "01000011", "<p a=\"1\">d</p>", 3) + frame("mondai", "01000013", "e", 4) +
                      "</fctext>";
    ASSERT_EQ(KeepProblemFrames(doc, "01000011"), 0);
    // The blank after an empty element is kept as the parser would drop it.
    EXPECT_NE(doc.find("<br /> b"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<pgbreak />"), std::string::npos);
    EXPECT_NE(doc.find("\r\n<frame id=\"f3\""), std::string::npos);
    EXPECT_EQ(doc.find("01000012"), std::string::npos);
    EXPECT_EQ(doc.find("01000013"), std::string::npos);
    std::string broken = "<fctext><frame";
    EXPECT_EQ(KeepProblemFrames(broken, "01000011"), -1);
    EXPECT_EQ(broken, "<fctext><frame");
}

// The problem file's limits: 500,000 bytes and 5,120 line ends are
// written; one byte or one line more writes nothing (the registration then
// says M0412 and removes what it made).
TEST(MydbFileText, TheProblemFileLimits) {
    scratch_folder dir{"mydb_file_limits"};
    tagFcminiMydbQuestInfo record;
    record.QuestID = "80100001";
    const std::filesystem::path file = own_problem_file(dir.root, record.QuestID);
    ASSERT_FALSE(file.empty());
    std::filesystem::create_directories(file.parent_path());
    std::u16string lines;
    for (int i = 0; i < kMaxQuestFileLines; ++i) lines += u"x\r\n";
    struct row {
        std::u16string text;
        int result;
    } rows[] = {
        {std::u16string(kMaxQuestFileBytes, u'x'), 0},
        {std::u16string(kMaxQuestFileBytes + 1, u'x'), -1},
        {lines, 0},
        {lines + u"\r\n", -1},
    };
    for (const row& r : rows) {
        std::filesystem::remove(file);
        quest_written sheet;
        EXPECT_EQ(WriteQuestFile(sheet, u"", r.text, "01000012", record, dir.root), r.result) << r.text.size();
        EXPECT_EQ(std::filesystem::exists(file), r.result == 0) << r.text.size();
    }
}

}  // namespace

