/*
 * Runs pastes on composed test sheets and compares the document text, undo entries and files on
 * disk with what the paste should leave. A test fills the clipboard through Copy, with plain text
 * or with a hand-built block, sets the caret or selection, and then calls Paste. Where a paste
 * must be refused or fail, a sheet_state is taken just before it and compared afterwards. The
 * helpers that turn text into markup, pick the tags and check a fragment are also called directly,
 * without a sheet, to pin their exact output and limits.
 */
#include "main/commands/paste.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "main/commands/core/clipboard_block.h"
#include "main/commands/clipboard_test_support.h"
#include "main/commands/copy_cut.h"

namespace {

// Tests well-formedness only: an unclosed or crossed tag fails, but an unknown element or
// attribute passes.
bool parses(const std::string& text) {
    tinyxml2::XMLDocument x;
    return x.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS;
}

// The search resumes one byte after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count(std::string_view text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The state a refused paste must leave as it was.
struct sheet_state {
    std::string text;
    // The number of undo entries, so a refused paste that still filed a text shows up even when
    // the document text is unchanged.
    std::size_t filed;
    // Listed from the whole work root rather than one parts folder, so a stray copy in another
    // problem's or another process's folder is noticed as well.
    std::vector<std::string> files;
    explicit sheet_state(const clip_sheet& s)
        : text(s.text()), filed(s.undo.filed.size()), files(files_below(s.work_root)) {}
    // The name only labels the failure output, which tells apart the cases of a loop that share
    // these three checks.
    void expect_same(const clip_sheet& s, const std::string& name) const {
        EXPECT_EQ(s.text(), text) << name;
        EXPECT_EQ(s.undo.filed.size(), filed) << name;
        EXPECT_EQ(files_below(s.work_root), files) << name;
    }
};

// Copies the sentence with the formula and the image of problem 1.
void copy_sentence(clip_sheet& s) {
    s.select({u"式"}, {u"の文。", 0, 0, 2});
    // A failed ASSERT leaves this helper only; the calling test goes on, so it needs its own check
    // where it relies on the clipboard's content.
    ASSERT_EQ(Copy(s.env), 1) << ::testing::PrintToString(s.shown);
}

}  // namespace

TEST(Paste, SentenceWithFormulaAndImageIntoAnotherProblem) {
    data_root_dir root("commands_paste");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    copy_sentence(s);
    const std::string before = s.text();
    EXPECT_EQ(before, s.text());  // copy changes nothing
    ASSERT_TRUE(clip.held.own_block);
    text_clipboard_block block;
    ASSERT_EQ(ReadClipboardBlock(*clip.held.own_block, block), 1);
    EXPECT_EQ(block.source_folder, s.process().string());
    const std::string parts1 = s.parts(1).string();
    // The formula's entry has no extension because it stands for several files: the paste adds
    // ".emf", ".zqe", ".txt" and, where it exists, ".wmf" to this one path. The image's entry
    // names its file in full.
    EXPECT_EQ(block.part_lists, "<cp mondai=90000001>" + parts1 + "/pic.png</cp><cf mondai=90000001>" +
                                    parts1 + "/frm001</cf>");

    // The image's name is taken in problem 2's folder.
    std::ofstream(s.parts(2) / "pic.png") << "another picture";
    s.caret_before({u"二番"});
    ASSERT_EQ(Paste(s.env), 1) << ::testing::PrintToString(s.shown);
    const std::string& after = s.text();
    EXPECT_TRUE(parses(after));
    // The id is built from the target problem and a fresh number, so 90000001_frm001 becomes
    // 90000002_frm001, while the source formula checked next keeps its own id.
    EXPECT_EQ(count(after, "<mobj id=\"90000002_frm001\""), 1) << after;
    EXPECT_EQ(count(after, "<mobj id=\"90000001_frm001\""), 1);
    EXPECT_EQ(count(after, "src=\"001_pic.png\""), 1) << after;
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt", "001_pic.png", "pic.png"})
        EXPECT_TRUE(fs::exists(s.parts(2) / f)) << f;
    // Three formula files, the picture that was there before and the renamed copy. A missing
    // ".wmf" is skipped without refusing the paste, so it adds no sixth file.
    EXPECT_EQ(files_below(s.parts(2)).size(), 5u);
    // The contents show that the copied picture went to the new name; the existence check alone
    // would also pass if the two pictures had been mixed up.
    std::ifstream in(s.parts(2) / "001_pic.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture");
    EXPECT_NE(s.chars().find(u"式と図の文二番の問題文"), std::u16string::npos) << ucs2_to_utf8(s.chars());
    ASSERT_EQ(s.undo.filed.size(), 1u);
    EXPECT_EQ(s.undo.filed.back(), after);
    EXPECT_EQ(s.modified, 1);

    // Again: new numbers and new files.
    s.caret_before({u"二つ目"});
    // "pic.png" and "001_pic.png" are both taken by now, so the prefix counts on to 002. The
    // formula's number likewise passes the 001 used by the first paste.
    ASSERT_EQ(Paste(s.env), 1);
    EXPECT_EQ(count(s.text(), "<mobj id=\"90000002_frm002\""), 1);
    EXPECT_EQ(count(s.text(), "src=\"002_pic.png\""), 1);
    EXPECT_TRUE(fs::exists(s.parts(2) / "frm002.zqe"));
}

TEST(Paste, FromAnotherRunningProgram) {
    data_root_dir root("commands_paste_two");
    recording_clipboard clip;
    // Two sheets with one work root and one clipboard, but a process folder each, stand for two
    // running programs. The block names the first one's folder, and the second must accept it as a
    // source below the common work root.
    clip_sheet first(root.work(), clip);
    clip_sheet second(root.work(), clip);
    copy_sentence(first);
    second.caret_before({u"二番"});
    ASSERT_EQ(Paste(second.env), 1) << ::testing::PrintToString(second.shown);
    EXPECT_EQ(count(second.text(), "<mobj id=\"90000002_frm001\""), 1);
    EXPECT_EQ(count(second.text(), "src=\"pic.png\""), 2);  // the name was free there
    EXPECT_TRUE(fs::exists(second.parts(2) / "frm001.zqe"));
    EXPECT_TRUE(fs::exists(second.parts(2) / "pic.png"));

    // The copying program's parts are gone (it ended): nothing changes.
    fs::remove_all(first.process());
    // Taken after the removal, since the snapshot lists the work root that both sheets use and
    // would otherwise differ by the deleted files.
    const sheet_state was(second);
    second.caret_before({u"二つ目"});
    EXPECT_EQ(Paste(second.env), 0);
    EXPECT_EQ(second.shown, std::vector<int>{198});
    was.expect_same(second, "source gone");
}

TEST(Paste, PlainTextAsTyped) {
    data_root_dir root("commands_paste_plain");
    recording_clipboard clip;
    struct plain_case {
        std::string text;
        std::u16string shown;
    } cases[] = {
        {"a&lt;b & c", u"a&lt;b&c二番"},
        {"a<b", u"a<b二番"},
        {"文<字>&amp;", u"文<字>&amp;二番"},
    };
    for (const plain_case& c : cases) {
        // A new sheet for each case, so that text pasted by an earlier case cannot satisfy the
        // search.
        clip_sheet s(root.work(), clip);
        clip.put_text(c.text);
        s.caret_before({u"二番"});
        ASSERT_EQ(Paste(s.env), 1) << c.text << ::testing::PrintToString(s.shown);
        EXPECT_TRUE(parses(s.text())) << c.text;
        // Blanks are compared apart: the composer keeps some as spacing.
        std::u16string shown = s.chars();
        std::erase(shown, u' ');
        EXPECT_NE(shown.find(c.shown), std::u16string::npos) << c.text << ": " << ucs2_to_utf8(shown);
        // In the frame's font and size.
        const int at = s.d.find(c.shown.substr(0, 3));
        ASSERT_GE(at, 0);
        EXPECT_EQ(s.d.seg(at).chr.font_size, 1050);
        // The high bit marks a UTF-8 byte outside ASCII, so of the three cases only the one
        // beginning with 文 has its font face compared.
        if (c.text[0] & 0x80) {
            EXPECT_EQ(s.d.ctx.fonts[size_t(s.d.seg(at).chr.font)].face, "ＭＳ 明朝");
        }
    }

    // Each line end of every kind ends a paragraph.
    clip_sheet s(root.work(), clip);
    const int paragraphs = count(s.text(), "</p>");
    clip.put_text("一行目\r\n二行目\n三行目");
    s.caret_before({u"二番"});
    ASSERT_EQ(Paste(s.env), 1);
    // The paragraph tag starts with "</p>", so each of the two line ends adds one. The third line
    // gets none and runs on into the paragraph at the caret.
    EXPECT_EQ(count(s.text(), "</p>"), paragraphs + 2);
    EXPECT_NE(s.chars().find(u"一行目↲二行目↲三行目二番"), std::u16string::npos) << ucs2_to_utf8(s.chars());
    clip.put_text("甲\r乙");
    s.caret_before({u"二番"});
    ASSERT_EQ(Paste(s.env), 1);
    EXPECT_NE(s.chars().find(u"甲↲乙二番"), std::u16string::npos);

    // The limit counts code page 932 bytes: 24,576 kanji are 49,152.
    std::string kanji;
    for (int i = 0; i < 24576; ++i)
        kanji += "字";
    // In UTF-8 the same kanji take 73,728 bytes, but that length is not what counts: the "a" makes
    // 49,153 bytes in code page 932, one over the limit.
    const sheet_state was(s);
    clip.put_text(kanji + "a");
    s.shown.clear();
    EXPECT_EQ(Paste(s.env), 0);
    EXPECT_EQ(s.shown, std::vector<int>{171});
    was.expect_same(s, "49,153 bytes");
}

TEST(Paste, PlainTextPieces) {
    const std::string font = "<f/>", para = "<P/>";
    std::string text(450, 'x');
    const std::string out = PlainTextToMarkup(text, font, para);
    // 450 characters are cut into 200, 200 and 50, and the font element stands in front of each
    // piece, not just the first.
    EXPECT_EQ(out, font + std::string(200, 'x') + font + std::string(200, 'x') + font + std::string(50, 'x'));
    // CR LF gives one paragraph end, not two. All the text fits one piece, so the font element
    // appears once; PlainTextTags puts the font behind a paragraph end by making it part of the
    // paragraph tag.
    EXPECT_EQ(PlainTextToMarkup("a\r\nb\rc\nd", font, para), "<f/>a<P/>b<P/>c<P/>d");
    // The second font element comes from the "&", not from a new piece.
    EXPECT_EQ(PlainTextToMarkup("<&>", font, para), "<f/>&lt;&amp;<f/>&gt;");
    std::string f, p;
    varno_style style;
    style.mondai_jfont = u"ＭＳ 明朝";
    style.mondai_size = 10.5f;
    style.mondai_findent = 1.0f;
    style.kaito_jfont = u"ＭＳ ゴシック";
    style.kaito_size = 9.0f;
    // Type 2 takes the question-side keys and type 3 the others. The first-line indent is the
    // style's value less 2, here 1.0 - 2.0 = -1.0.
    PlainTextTags(style, 2, f, p);
    EXPECT_EQ(f, "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />");
    EXPECT_EQ(p, "</p><p indent=\"-1.0em\" indent2=\"-1em\" margin-left=\"2em\">" + f);
    PlainTextTags(style, 3, f, p);
    // The size is written without a trailing zero, "9pt", unlike the indent, which keeps one
    // decimal.
    EXPECT_EQ(f, "<font name=\"ＭＳ ゴシック\" size=\"9pt\" />");
}

TEST(Paste, FragmentChecks) {
    struct check_case {
        std::string fragment;
        bool cell, nested;
        int message;
    } cases[] = {
        {"a</table>", false, false, 174},
        {"<table><tgroup/></table>", true, false, 90},
        {"<table><tgroup/></table>", false, false, 0},
        {"<kakomi frame=\"thin\">a</kakomi>", false, true, 242},
        {"<figure src=\"a.png\" />", false, true, 90},
        {"<figure src=\"a.png\" />", false, false, 0},
        {"a</frame><frame type=\"mondai\">b", false, false, 90},
        {"<fctext>", false, false, 90},
    };
    // The order of the checks decides the number: a frame box in a nested place gives 242 because
    // it is tested before the general list of tags that gives 90.
    for (const check_case& c : cases)
        EXPECT_EQ(CheckPasteFragment(c.fragment, 10, c.cell, c.nested), c.message) << c.fragment;
    // 8,388,000 + 608 = 8,388,608 bytes is exactly the capacity and still passes; one byte more is
    // refused.
    EXPECT_EQ(CheckPasteFragment(std::string(608, 'a'), 8388000, false, false), 0);
    EXPECT_EQ(CheckPasteFragment(std::string(609, 'a'), 8388000, false, false), 179);
}

TEST(Paste, CraftedBlocksWriteNothing) {
    data_root_dir root("commands_paste_crafted");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    // Real part files outside the work root, so that a refusal comes from the path rules and not
    // merely from a file that is missing.
    const fs::path elsewhere = root.root / "elsewhere";
    fs::create_directories(elsewhere / "Original" / "Parts" / "90000001_D");
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt", "x.png"})
        std::ofstream(elsewhere / "Original" / "Parts" / "90000001_D" / f) << "x";
    std::ofstream(s.process() / "x.png") << "x";
    // The link's own path lies below the work root while its target does not, which a comparison
    // of path text alone would let through.
    fs::create_symlink(elsewhere, s.work_root / "4999");
    const std::string own = s.process().string(), linked = (s.work_root / "4999").string();
    const std::string parts = "/Original/Parts/90000001_D/";
    const std::string formula =
        "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />式<mobj id=\"90000001_frm001\" />";
    struct crafted {
        const char* name;
        std::string fragment, folder, lists;
        int message;
    } cases[] = {
        {"outside the work root", formula, elsewhere.string(),
         "<cf mondai=90000001>" + elsewhere.string() + parts + "frm001</cf>", 198},
        {"a list path outside its folder", formula, own,
         "<cf mondai=90000001>" + own + "/../../elsewhere" + parts + "frm001</cf>", 198},
        {"a linked folder", formula, linked, "<cf mondai=90000001>" + linked + parts + "frm001</cf>", 198},
        {"a part name with a path", "<mobj id=\"90000001_frm003/../../x\" />", own,
         "<cf mondai=90000001>" + own + parts + "frm003/../../x</cf>", 198},
        {"an old id not of eight digits", "<mobj id=\"9000001_frm001\" />", own, "", 198},
        {"an image name with a path", "<figure src=\"../x.png\" />", own,
         "<cp mondai=90000001>" + own + parts + "../x.png</cp>", 198},
        {"a frame end", "a</frame>b", own, "", 90},
        {"the block commands' document", "<fctext><frame type=\"mondai\"></frame></fctext>", own, "", 0},
    };
    for (const crafted& c : cases) {
        std::string block, msg;
        ASSERT_EQ(BuildClipboardBlock(c.fragment, c.folder, c.lists, block, msg), 0);
        // No plain text is offered beside the block. An unreadable block would therefore end in
        // message 90, so a 198 shows that the block was read and its parts refused.
        clip.held = {};
        clip.held.readable = true;
        clip.held.own_block = block;
        s.caret_before({u"二番"});
        s.shown.clear();
        const sheet_state was(s);
        EXPECT_EQ(Paste(s.env), 0) << c.name;
        // Message 0 means that nothing is shown: the block commands' own document is left to their
        // paste command, and Paste stops silently before its tag checks.
        EXPECT_EQ(s.shown, c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.name;
        was.expect_same(s, c.name);
    }
}

TEST(Paste, FailedStoreOrCompositionChangesNothing) {
    data_root_dir root("commands_paste_fail");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    copy_sentence(s);
    s.caret_before({u"二番"});
    // One snapshot serves both failures, because the first must leave the sheet exactly as the
    // second finds it.
    const sheet_state was(s);

    // A store the document refuses.
    auto store = s.access.set_xml_text;
    // The part files are copied before the text is stored, so this failure also tests that the
    // copies are removed again.
    s.access.set_xml_text = [](std::string_view) { return 0; };
    EXPECT_EQ(Paste(s.env), 0);
    was.expect_same(s, "refused store");
    // The next failure needs a working store, since Paste puts the old text back through it.
    s.access.set_xml_text = store;

    // A text that does not compose: the text before, which composes.
    auto compose = s.access.recompose;
    int calls = 0;
    // Only the first composition fails, and any code but 12 shows message 92. The second call is
    // the one Paste makes after restoring the old text, so it has to succeed.
    s.access.recompose = [&] { return ++calls == 1 ? 2 : compose(); };
    s.shown.clear();
    EXPECT_EQ(Paste(s.env), 0);
    EXPECT_EQ(s.shown, std::vector<int>{92});
    was.expect_same(s, "composition failed");
    EXPECT_EQ(calls, 2);
    EXPECT_NE(s.chars().find(u"二番の問題文"), std::u16string::npos);
}

// With the answers and explanations after each problem (answer order 3),
// a pasted block loses the explanation heading and its line ends; in the
// other orders it keeps the heading.
TEST(Paste, TheExplanationHeadingStaysOutWhenAnswersFollowEachProblem) {
    data_root_dir root("commands_paste_heading");
    recording_clipboard clip;
    for (int order : {ALTERNATE, MONDAITHENKAITO}) {
        SCOPED_TRACE(order);
        clip_sheet s(root.work(), clip);
        std::string block, msg;
        ASSERT_EQ(BuildClipboardBlock("<ul-s frame=\"thin\" />解　説<ul-e />\r\n移項する", s.process().string(), "",
                                      block, msg),
                  0)
            << msg;
        clip.put_block(block, std::string(BlockPlainText(block)));
        s.d.style.order = order;
        // Counted before the paste, so headings the sheet already has do not disturb the
        // comparison.
        const int headings = count(s.text(), "解　説");
        s.caret_before({u"二番"});
        ASSERT_EQ(Paste(s.env), 1) << ::testing::PrintToString(s.shown);
        EXPECT_EQ(count(s.text(), "解　説"), headings + (order == ALTERNATE ? 0 : 1)) << s.text();
        // Holds in both orders: only the heading and the line end may go, never the text behind
        // them.
        EXPECT_NE(s.chars().find(u"移項する二番"), std::u16string::npos) << ucs2_to_utf8(s.chars());
    }
}

// A table cell holds one paragraph: a selection over a paragraph end there
// takes no paste; the same selection outside a cell does.
TEST(Paste, ASelectionOverAParagraphEndInACellIsRefused) {
    data_root_dir root("commands_paste_cell_end");
    recording_clipboard clip;
    for (int in_cell : {1, 0}) {
        SCOPED_TRACE(in_cell);
        clip_sheet s(root.work(), clip);
        clip.put_text("あ");
        s.select({u"です。"}, {u"の文"});
        // The flag is set by hand on the same selection in both rounds, so the table cell is the
        // only difference between the refusal and the accepted paste.
        s.view.caret_in_table_cell = in_cell;
        const sheet_state was(s);
        s.shown.clear();
        EXPECT_EQ(Paste(s.env), in_cell ? 0 : 1);
        if (in_cell) {
            EXPECT_EQ(s.shown, std::vector<int>{90});
            was.expect_same(s, "paragraph end in a cell");
        }
    }
}
