/*
 * Sends worksheets through the round trip of build, edit, harvest and rebuild, and compares the
 * results by frame content rather than by bytes. The harvest_sheet fixture holds the view, header
 * set, problems and style that the builder and the harvest share, so a test builds first, edits
 * the text, and only then regenerates. Further tests feed short hand-written documents straight to
 * the harvest functions to pin down titles, breaks, headings and the switch of print. The last
 * tests check the frame helpers that rewrite a gap and take out placeholder paragraphs.
 */
#include "main/builder/print_header_harvest.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "main/builder/frame_capture.h"
#include "main/builder/worksheet_doc_check.h"
#include "main/document/print_table.h"
#include "main/editengine/wide_text.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// A worksheet of two prints built by the builder, the harvest over it, and
// the regeneration.
struct harvest_sheet : sheet {
    // The harvest refers to the fixture's own environment, problems and style instead of copying
    // them, so a change to w.style is seen by the next harvest without further wiring.
    harvest_env harvest{env, problems, style};
    std::vector<std::string> shown;

    explicit harvest_sheet(int order) : sheet(order) {
        // The lambda keeps a pointer to this fixture and collects messages in its list. A copied
        // fixture would still report into the first one, so each test keeps its fixture in place
        // as a local.
        harvest.show_message = [this](const std::string& text) { shown.push_back(text); };
        add_title(u"", u"<frame type=\"ptheader\" space-after=\"20pt\"><p>第1回</p></frame>");
        add_title(u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                  u"<frame type=\"ptheader\" space-after=\"20pt\"><p>第2回</p></frame>");
        // Problem 1 with two sub-problems, the first with a header of its
        // own; problem 2 without.
        part_set large, first, second, whole;
        // The parts hold different texts, so an edit or a lost frame can be traced to one place:
        // the whole problem, its first or second sub-problem, and question, answer or explanation.
        large.problem = {para("次の問いに答えなさい。")};
        large.conclusion = {para("答の前書き")};
        large.process = {para("解説の前書き")};
        first.qheader = {para("小問の前書き")};
        first.problem = {para("x + 3 = 5 を解け。")};
        first.conclusion = {para("x = 2")};
        first.process = {para("3 を移項する。")};
        second.problem = {para("2x = 8 を解け。")};
        second.conclusion = {para("x = 4")};
        second.process = {para("両辺を 2 で割る。")};
        set_problem_text(add("00000001"), large, {first, second});
        whole.problem = {para("y = 2x のグラフをかけ。")};
        whole.conclusion = {para("原点を通る直線")};
        whole.process = {para("傾き 2 の直線。")};
        set_problem_text(add("00000002"), whole);
        // The committed orders are 0 and 1 for the two sub-problems of problem 1. They are set
        // only now because set_problem_text has to create the sub-problems first.
        for (Mondai& m : problems.entries)
            for (std::size_t k = 0; k < m.subs.size(); ++k)
                m.subs[k].committed_order = static_cast<int32_t>(k);
        // Each problem opens a print of its own, so both titles have a problem below them and the
        // second break stands between the two.
        problems.entries[0].print_header_index = 0;
        problems.entries[1].print_header_index = 1;
        remember_settings();
    }
    // The view's record of the settings the document is generated with.
    void remember_settings() {
        // The harvest reads these as the settings the document was made with, so they must match
        // the style before the first harvest. A full harvest then brings them up to date itself.
        view.prev_order = style.order;
        view.prev_show_mondai = style.show_mondai;
        view.prev_show_kotae = style.show_kotae;
        view.prev_show_kaisetsu = style.show_kaisetsu;
    }
    std::string built() {
        // A failed build is reported but does not stop the test, so the caller then goes on with
        // whatever text out holds.
        EXPECT_EQ(build(), 0) << msg;
        std::string check;
        // Every document built through the fixture also has to pass the block check, so a
        // regeneration that keeps the texts but breaks the block structure still fails.
        EXPECT_EQ(check_worksheet_blocks(out, check), 0) << check;
        return out;
    }
    std::string regenerated(const std::string& document, int titles_only = 0) {
        // The harvest must come before the build: the edited document reaches the builder only
        // through the problem entries and header set filled here. With titles_only non-zero, edits
        // to the problems are not taken over.
        BuildPrintHeaders(document, style, harvest, titles_only);
        return built();
    }
};

void replace_once(std::string& text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    // A missing text ends this helper alone, and the calling test goes on with the unedited
    // document. Only the first occurrence is replaced, so the text searched for has to be
    // distinctive.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::string order_name(int order) {
    switch (order) {
        case MONDAIONLY:
            return "mondai_only";
        case MONDAITHENKAITO:
            return "mondai_then_kaito";
        case ALTERNATE:
            return "alternate";
        default:
            return "kaito_only";
    }
}

// Compares with the checked-in text; VARNO_UPDATE_GOLDENS=1 writes it.
void expect_golden(const std::string& text, const std::string& name) {
    const std::string path = std::string(VARNO_SOURCE_DIR) + "/tests/fixtures/harvest/" + name;
    // With the variable set, the text is written and nothing is compared, so such a run says
    // nothing about whether the output is right.
    if (std::getenv("VARNO_UPDATE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // Binary mode here and in the writer keeps the document's CR LF line ends as they are, so the
    // comparison is exact to the byte.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

// Each frame of a document: its type, problem id, sub-problem number and
// gap before it, with its paragraphs.
std::vector<std::string> frame_contents(const std::string& doc) {
    std::vector<std::string> list;
    // A plain text scan is enough because frames do not nest: a frame's body ends at the first
    // closing tag after its start. The blank in the search text keeps out longer tag names that
    // begin with the same letters.
    for (std::size_t at = doc.find("<frame "); at != std::string::npos; at = doc.find("<frame ", at + 1)) {
        const std::size_t tag_end = doc.find('>', at), end = doc.find("</frame>", at);
        // A frame without its end stops the scan, so the list then holds just the frames before
        // it.
        if (tag_end == std::string::npos || end == std::string::npos) break;
        const std::string tag = doc.substr(at, tag_end - at);
        auto attr = [&](const std::string& name) {
            // The blank in front keeps a name from matching the tail of a longer one, such as
            // "type" in "subtype". The value starts name.size() + 3 characters on, past the blank,
            // the equals sign and the quote: for seq that is 6.
            const std::size_t a = tag.find(" " + name + "=\"");
            if (a == std::string::npos) return std::string();
            const std::size_t from = a + name.size() + 3;
            return tag.substr(from, tag.find('"', from) - from);
        };
        // Line ends between elements and the blank before "/>" are the
        // printer's, not the teacher's.
        std::string body = doc.substr(tag_end + 1, end - tag_end - 1), flat;
        for (std::size_t k = 0; k < body.size(); ++k) {
            if (body[k] == '\r' || body[k] == '\n') continue;
            // Only the blank is skipped, and the next two turns of the loop copy the slash and
            // bracket, so "<b />" and "<b/>" compare equal. Other blanks and tabs stay, so that
            // lost spacing in a text is noticed.
            if (body[k] == ' ' && body.compare(k, 3, " />") == 0) continue;
            flat += body[k];
        }
        // The gap by its value ("35pt" and "35.00pt" are one gap).
        char gap[32] = "";
        // A frame without the attribute leaves the gap text empty, which keeps it distinct from a
        // gap of 0.
        if (const std::string space = attr("space-before"); !space.empty())
            std::snprintf(gap, sizeof gap, "%g", std::strtod(space.c_str(), nullptr));
        // A missing attribute leaves its place empty: <frame type="ptheader"><p>T1</p></frame>
        // becomes "ptheader /  <p>T1</p>". Other attributes of the frame tag are not part of the
        // comparison.
        list.push_back(attr("type") + " " + attr("mondai-id") + "/" + attr("seq") + " " + gap + " " + flat);
    }
    return list;
}

constexpr int kOrders[] = {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY};

TEST(Harvest, UneditedRegenerationKeepsTheDocument) {
    for (int order : kOrders) {
        harvest_sheet w(order);
        const std::string first = w.built();
        const std::string second = w.regenerated(first);
        EXPECT_EQ(frame_contents(second), frame_contents(first)) << order_name(order);
        // The second round catches a harvest that reads its own regenerated output differently
        // from the first document, for example a gap or header added anew each time.
        EXPECT_EQ(frame_contents(w.regenerated(second)), frame_contents(second)) << order_name(order);
        EXPECT_TRUE(w.shown.empty());
    }
}

// The teacher edits a title, a break, a heading, a question, a sub-question
// and an explanation; every edit survives the harvest, a style change and
// the regeneration.
TEST(Harvest, EditsSurviveRegeneration) {
    for (int order : kOrders) {
        SCOPED_TRACE(order_name(order));
        harvest_sheet w(order);
        std::string doc = w.built();
        replace_once(doc, "<p>第2回</p>", "<p>第2回 小テスト</p>");
        // The first reset-daimon in the text belongs to the break before the second title. It is
        // checked twice below, in the regenerated text and as the flag of titles[1].
        replace_once(doc, "reset-daimon=\"false\"", "reset-daimon=\"true\"");
        std::vector<std::string> edits = {"第2回 小テスト"};
        // An answers-only document holds no question frames, so the question texts can be replaced
        // only in the other orders. The explanations below are left out of a questions-only
        // document in the same way.
        if (order != KAITOONLY) {
            replace_once(doc, "y = 2x のグラフをかけ。", "y = 3x のグラフをかけ。");
            replace_once(doc, "2x = 8 を解け。", "2x = 10 を解け。");
            replace_once(doc, "小問の前書き", "小問の前書き（改）");
            edits.insert(edits.end(), {"y = 3x のグラフをかけ。", "2x = 10 を解け。", "小問の前書き（改）"});
        }
        if (order != MONDAIONLY) {
            replace_once(doc, "傾き 2 の直線。", "傾き 2 の直線になる。");
            replace_once(doc, "3 を移項する。", "3 を右辺に移項する。");
            edits.insert(edits.end(), {"傾き 2 の直線になる。", "3 を右辺に移項する。"});
        }
        // Whether the document has this heading depends on the order, so the text itself decides
        // if the heading is edited.
        if (doc.find("答・解説") != std::string::npos) {
            replace_once(doc, "答・解説", "解答と解説");
            edits.push_back("解答と解説");
        }
        // The size changes after the build and before the harvest, so the edits have to survive a
        // regeneration in a style other than the one they were typed in.
        w.style.size += 1.5f;
        const std::string again = w.regenerated(doc);
        for (const std::string& edit : edits)
            EXPECT_NE(again.find(edit), std::string::npos) << edit;
        EXPECT_NE(again.find("reset-daimon=\"true\""), std::string::npos);
        ASSERT_EQ(w.headers.titles.size(), 2u);
        EXPECT_EQ(w.headers.titles[1].resetDaimon, 1);
        // The searches above prove only that the edits are present. The stored text fixes the
        // whole document, including where each edit stands and the gaps at the new size.
        expect_golden(again, "edited_" + order_name(order) + ".xml");
        // A second round changes nothing more.
        EXPECT_EQ(frame_contents(w.regenerated(again)), frame_contents(again));
    }
}

// A space or tab the teacher typed between two marks of a head's line (a
// font change, two runs) or alone in a paragraph stays in the head through
// the harvest and the regeneration; the document's own line breaks between
// tags do not become text.
TEST(Harvest, SpacesBetweenMarksStayInTheHeads) {
    // Each pair gives the typed text and the text to be kept. The blank before "/>" goes because
    // the frame is printed compactly and CR LF between paragraphs goes too, while a lone blank or
    // tab between marks stays.
    const std::pair<const char*, const char*> cases[] = {
        {"<p>第2回<font name=\"a\" /> <font name=\"b\" />小テスト</p>",
         "<p>第2回<font name=\"a\"/> <font name=\"b\"/>小テスト</p>"},
        {"<p>第2回<b/>\t<b/>小テスト</p>", "<p>第2回<b/>\t<b/>小テスト</p>"},
        {"<p>第2回</p><p>  </p>", "<p>第2回</p><p>  </p>"},
        {"<p>第2回</p>\r\n<p>小テスト</p>", "<p>第2回</p><p>小テスト</p>"},
    };
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        harvest_sheet w(MONDAIONLY);
        std::string doc = w.built();
        replace_once(doc, "<p>第2回</p>", typed);
        const std::string again = w.regenerated(doc);
        ASSERT_EQ(w.headers.titles.size(), 2u);
        EXPECT_NE(w.headers.titles[1].frameXml.find(to_wide(kept)), std::u16string::npos)
            << to_utf8(w.headers.titles[1].frameXml);
        EXPECT_EQ(frame_contents(w.regenerated(again)), frame_contents(again));
        // The same document must give the same text through CollectTitleFrames, here starting from
        // an empty set instead of the fixture's two titles.
        PrintHeaderSet collected;
        CollectTitleFrames(doc, collected, 0);
        ASSERT_EQ(collected.titles.size(), 2u);
        EXPECT_NE(collected.titles[1].frameXml.find(to_wide(kept)), std::u16string::npos);
    }
}

TEST(Harvest, EmptyDocumentGetsTheDefaultTitle) {
    harvest_sheet w(MONDAIONLY);
    // With no earlier titles and no frames in the document there is nothing to take over, so the
    // harvest must make one title itself. Its font name and size come from the daimon settings
    // below, 10.5 being written as "10.5pt".
    w.headers.titles.clear();
    w.style.daimon_jfont = u"ＭＳ ゴシック";
    w.style.daimon_size = 10.5f;
    BuildPrintHeaders("<?xml version=\"1.0\"?><fctext></fctext>", w.style, w.harvest, 1);
    ASSERT_EQ(w.headers.titles.size(), 1u);
    EXPECT_EQ(w.headers.titles[0].breakTag, u"");
    EXPECT_EQ(w.headers.titles[0].frameXml,
              u"<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\"><p "
              u"text-align=\"left\"><font name=\"ＭＳ ゴシック\" size=\"10.5pt\" /></p></frame>\r\n");
}

// Pass Z over a question document: each title with its break, a heading
// made for a print without one, none for the last print.
TEST(Harvest, TitlesAndHeadingsOfAQuestionDocument) {
    const std::string t1 = "<frame type=\"ptheader\"><p>T1</p></frame>";
    const std::string t2 = "<frame type=\"ptheader\"><p>T2</p></frame>";
    const std::string q = "<frame mondai-id=\"00000001\" type=\"mondai\"><p>Q</p></frame>";
    const std::string z1 = "<frame type=\"zenkaito\"><p>Z1</p></frame>";
    const std::string brk = "<ptbreak reset-page=\"false\" reset-daimon=\"true\"/>";
    for (bool with_heading : {true, false}) {
        harvest_sheet w(MONDAITHENKAITO);
        // An older heading is already in the list, so the two runs show both outcomes: the
        // document's heading replaces it, or it stays when the document has none.
        w.headers.answerHeadings = {{u"<frame type=\"zenkaito\"><p>old</p></frame>", 0}};
        const std::string doc = "<?xml version=\"1.0\"?><fctext>" + t1 + q + (with_heading ? z1 : "") + brk +
                                t2 + q + "</fctext>";
        BuildPrintHeaders(doc, w.style, w.harvest, 1);
        ASSERT_EQ(w.headers.titles.size(), 2u);
        EXPECT_EQ(w.headers.titles[0].breakTag, u"");
        EXPECT_EQ(w.headers.titles[0].frameXml, u"<frame type=\"ptheader\"><p>T1</p></frame>");
        // The break belongs to the title that follows it, so titles[0] has an empty tag and
        // titles[1] has this one, with its two attributes also read into the reset flags.
        EXPECT_EQ(w.headers.titles[1].breakTag, u"<ptbreak reset-page=\"false\" reset-daimon=\"true\"/>");
        EXPECT_EQ(w.headers.titles[1].resetDaimon, 1);
        EXPECT_EQ(w.headers.titles[1].resetPage, 0);
        // Two prints give one heading, because the last print has none in this document and none
        // is made for it.
        ASSERT_EQ(w.headers.answerHeadings.size(), 1u);
        // Without a heading in the document the list's own stays.
        EXPECT_EQ(w.headers.answerHeadings[0].frameXml, with_heading ? u"<frame type=\"zenkaito\"><p>Z1</p></frame>"
                                                                     : u"<frame type=\"zenkaito\"><p>old</p></frame>");
    }
}

// Pass Z2 over an answer document: titles copied from the previous ones
// (the default title beyond them) with the break in front of each heading.
TEST(Harvest, TitlesOfAnAnswerDocument) {
    harvest_sheet w(KAITOONLY);
    // Dropping the second title leaves one to copy for two prints, so print 2 has to fall back on
    // the default title.
    w.headers.titles.resize(1);
    const std::string doc =
        "<fctext><frame type=\"zenkaito\"><p>Z1</p></frame><frame type=\"kotae\" mondai-id=\"00000001\"><p>A</p>"
        "</frame><ptbreak reset-page=\"true\"/><frame type=\"zenkaito\"><p>Z2</p></frame></fctext>";
    BuildPrintHeaders(doc, w.style, w.harvest, 1);
    ASSERT_EQ(w.headers.titles.size(), 2u);
    EXPECT_EQ(w.headers.titles[0].frameXml, u"<frame type=\"ptheader\" space-after=\"20pt\"><p>第1回</p></frame>");
    // An answer document has no title frames to read. The break in front of Z2 still goes to the
    // second title, where reset-page="true" becomes 1.
    EXPECT_EQ(w.headers.titles[1].resetPage, 1);
    EXPECT_NE(w.headers.titles[1].frameXml.find(u"type=\"ptheader\""), std::u16string::npos);
    ASSERT_EQ(w.headers.answerHeadings.size(), 2u);
    EXPECT_EQ(w.headers.answerHeadings[1].frameXml, u"<frame type=\"zenkaito\"><p>Z2</p></frame>");
}

TEST(Harvest, TreeEditedKeepsTheTitles) {
    harvest_sheet w(MONDAIONLY);
    w.headers.treeEdited = 1;
    // This is a copy, so a harvest that changed the list would show up against it.
    const auto before = w.headers.titles;
    BuildPrintHeaders("<fctext><frame type=\"ptheader\"><p>X</p></frame></fctext>", w.style, w.harvest, 1);
    ASSERT_EQ(w.headers.titles.size(), before.size());
    EXPECT_EQ(w.headers.titles[1].frameXml, before[1].frameXml);
    // The flag holds for one harvest: it keeps the titles, is cleared, and the next harvest reads
    // the document's titles again.
    EXPECT_EQ(w.headers.treeEdited, 0);
}

TEST(Harvest, CollectTitleFramesReplacesAndAppends) {
    PrintHeaderSet set;
    const std::string doc =
        "<fctext><frame type=\"ptheader\"><p>A</p></frame><frame type=\"zenkaito\"><p>H</p></frame>"
        "<ptbreak/><frame type=\"ptheader\"><p>B</p></frame></fctext>";
    // With firstOnly set, B is left out although the document has two titles. The heading is
    // collected as well, which the access to answerHeadings[0] below relies on.
    CollectTitleFrames(doc, set, 1);
    ASSERT_EQ(set.titles.size(), 1u);
    EXPECT_EQ(set.titles[0].frameXml, u"<frame type=\"ptheader\"><p>A</p></frame>");
    // Marks the entry so that the second call shows what it touches: the frame text of A is
    // replaced, its break tag stays, the heading's keep flag goes back to 0, and B is appended.
    set.titles[0].breakTag = u"kept";
    set.answerHeadings[0].keep = 1;
    CollectTitleFrames(doc, set, 0);
    ASSERT_EQ(set.titles.size(), 2u);
    EXPECT_EQ(set.titles[0].breakTag, u"kept");
    EXPECT_EQ(set.titles[1].frameXml, u"<frame type=\"ptheader\"><p>B</p></frame>");
    EXPECT_EQ(set.answerHeadings[0].keep, 0);
}

TEST(Harvest, SyncComboSelectionStoresTheAnswerPrint) {
    PrintTable prints;
    prints.count = 2;
    prints.records[0].print_id = 1;
    prints.records[1].print_id = 2;
    worksheet_view_state view;
    view.current_print = 2;
    // The document has to be stored before the selection changes. It belongs to print 2, the
    // current one, which is records[1]; stored after the switch it would end up with print 1.
    EXPECT_EQ(SyncComboSelection("<fctext>answer</fctext>", prints, view, 1), 1);
    EXPECT_EQ(view.current_print, 1);
    EXPECT_FALSE(prints.records[0].answer_text);
    EXPECT_EQ(prints.records[1].answer_text, "<fctext>answer</fctext>");
}

TEST(Harvest, ElementToTextIsCompact) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Entities are decoded by the parser and must be escaped again when printed, or the text would
    // no longer be valid XML.
    ASSERT_EQ(doc.Parse("<fctext><frame a=\"1&amp;\">\n <p>x &lt; y</p>\n</frame></fctext>"), tinyxml2::XML_SUCCESS);
    // White space between elements is not kept; inside text it is.
    EXPECT_EQ(ElementToText(doc.RootElement()->FirstChildElement()), u"<frame a=\"1&amp;\"><p>x &lt; y</p></frame>");
    EXPECT_EQ(ElementToText(nullptr), u"");
}

TEST(FrameCapture, Spacing) {
    varno_style s;
    // With these values size + gyokan is 12, and the wanted gaps fit multiples of it: 12 x 2 = 24
    // in mode 1, 12 x 0.25 = 3 in mode 2 and 12 x 1.5 = 18 in modes 5 and 6.
    s.size = 10, s.gyokan = 2, s.daimon_gap1 = 1.5f, s.daimon_gap2 = 2, s.shomon_gap = 0.25f;
    struct {
        int mode;
        const char* want;
    } cases[] = {{0, "0.00"}, {1, "24.00"}, {2, "3.00"}, {3, "6.00"}, {5, "18.00"}, {6, "18.00"}};
    for (const auto& c : cases) {
        std::string frame = "<frame space-after=\"1pt\" space-before=\"7.5pt\"><p>x</p></frame>";
        SetFrameSpacing(frame, s, c.mode);
        // The neighbouring space-after must keep its 1pt, even though it comes first and looks
        // much the same.
        EXPECT_EQ(frame, std::string("<frame space-after=\"1pt\" space-before=\"") + c.want + "pt\"><p>x</p></frame>");
    }
    // Without a space-before attribute the frame must stay as it is, and the pt" in the paragraph
    // text must not be taken for the end of a value.
    std::string plain = "<frame type=\"mondai\"><p>pt\"</p></frame>";
    const std::string before = plain;
    SetFrameSpacing(plain, s, 1);
    EXPECT_EQ(plain, before);
    // The old unit goes with the old value, so 2mm becomes 3.00pt. Below, a value without its
    // closing quote has no clear end and the text is left untouched.
    EXPECT_EQ(SetFrameSpacingW(u"<frame space-before=\"2mm\">", s, 2), u"<frame space-before=\"3.00pt\">");
    EXPECT_EQ(SetFrameSpacingW(u"<frame space-before=\"2mm>", s, 2), u"<frame space-before=\"2mm>");
}

TEST(FrameCapture, PlaceholderParagraph) {
    const std::string mark = "<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />";
    std::string frame = "<frame type=\"kaito\"><p>" + mark + "B</p><p >" + mark + "B</p><p>" + mark + "A</p></frame>";
    // Both paragraphs with the mark and B go, including the one written "<p >", while the one with
    // A stays.
    EXPECT_EQ(RemovePlaceholderParagraph(&frame, 1), 0);
    EXPECT_EQ(frame, "<frame type=\"kaito\"><p>" + mark + "A</p></frame>");
    EXPECT_EQ(RemovePlaceholderParagraph(nullptr, 1), -1);
}

}  // namespace
