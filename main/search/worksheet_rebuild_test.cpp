/*
 * Drives the worksheet rebuild with small documents built in memory and checks what comes out: the
 * worksheet tree, the problem array, the frame tables and the ids waiting for a search window.
 * Most tests build a sheet, which ties one problem array, quest state, tree and environment
 * together, then call rebuild and read the tree back through its handles. Several rebuild the same
 * sheet more than once, because a rebuild starts from the tree and array left by the one before
 * it. The last test compares a reader that keeps parsed contents with a fresh reader, step by
 * step.
 */
#include <gtest/gtest.h>

#include "main/search/result_tree.h"
#include "main/search/worksheet_rebuild.h"
#include "main/search/worksheet_rebuild_test_support.h"
#include "main/search/worksheet_tree_view.h"
#include "platform/text/encoding.h"

namespace {

// Tree labels are UTF-16, while the expected strings here are UTF-8 literals, so labels pass
// through this before a comparison.
std::string u8(const std::u16string& s) {
    return ucs2_to_utf8(s);
}

// One worksheet with its surroundings. The quest state and the environment hold pointers to the
// members beside them, and the untick callback captures this, so a sheet has to stay where it was
// built; a copy would still point into the first one.
struct sheet {
    mondai_array problems;
    quest_state q;
    quest_problem p;
    worksheet_tree ws;
    worksheet_rebuild_env env;
    std::vector<std::pair<std::string, int32_t>> unticked;

    // Makes n entries with ids 01000001, 01000002 and so on, matching those the document helpers
    // write, so that a frame of problem i finds entry i. With n 0 the array starts without entries
    // and the document has to supply them.
    explicit sheet(int32_t n = 0) {
        init_mondai_array(problems, 100);
        q.env.problems = &problems;
        // Category 1 agrees with the code "01" given to the entries, as the code is compared by
        // its number.
        q.CurrentBookCategory = 1;
        env.worksheet = &ws;
        // Records each untick request for the result tree instead of carrying it out, so a test
        // can check which problem was named and in which order.
        env.uncheck_result = [this](const std::string& id, int32_t sub) { unticked.emplace_back(id, sub); };
        for (int32_t i = 0; i < n; ++i) add_entry(rebuild_test_id(i));
    }
    // Takes a new entry from the array and fills in what the rebuild reads from a searched
    // problem: id, book, title and category. Returns the index GetNewMondai reported.
    int32_t add_entry(const std::string& id) {
        int32_t index = 0;
        std::string msg;
        Mondai* m = GetNewMondai(problems, index, msg);
        m->id = id;
        m->book_folder = "01000001";
        m->search.title = "問題" + id;
        m->search.category_code = "01";
        return index;
    }
    void rebuild(const std::string& doc) { RebuildFromDocument(p, q, env, doc); }

    // The print nodes under the root, and the labels of a print's problems.
    std::vector<tree_handle> prints() const {
        std::vector<tree_handle> out;
        for (tree_handle c = ws.GetChildItem(ws.GetRootItem()); c != kTreeNone; c = ws.GetNextSiblingItem(c))
            out.push_back(c);
        return out;
    }
    std::vector<tree_handle> children(tree_handle item) const {
        std::vector<tree_handle> out;
        for (tree_handle c = ws.GetChildItem(item); c != kTreeNone; c = ws.GetNextSiblingItem(c)) out.push_back(c);
        return out;
    }
};

// Counts matches from left to right, moving on by one character after each, so overlapping matches
// count too. It tells a label marked once from one marked again by a later rebuild, which a plain
// search could not.
std::size_t count_of(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The same document is rebuilt four times, since a mark added on each pass or a deleted problem
// that returns would show only from the second pass on. Problem 1 is flagged deleted and problem 2
// updated, so two of the three entries remain in the tree.
TEST(WorksheetRebuild, DeletedProblemLeavesAndEditedOneIsMarkedOnce) {
    sheet s(3);
    const std::string doc = "<fctext>" + rebuild_test_frame(0, 0) + rebuild_test_frame(1, 0, "delete-flg=\"1\"") +
                            rebuild_test_frame(2, 0, "update-flg=\"1\"") + "</fctext>";
    for (int round = 0; round < 4; ++round) {
        s.rebuild(doc);
        std::string msg;
        // Checked before any label is read, because the lines after it follow links and index into
        // the lists they produce. The ASSERT ends the test here and prints the tree's own message.
        ASSERT_EQ(s.ws.validate(msg), 0) << msg;
        const auto prints = s.prints();
        ASSERT_EQ(prints.size(), 1u);
        EXPECT_EQ(u8(s.ws.GetItemText(prints[0])), "プリントNo.1");
        const auto items = s.children(prints[0]);
        ASSERT_EQ(items.size(), 2u) << "round " << round;
        EXPECT_EQ(s.ws.GetItemData(items[0]), 0);
        // Item data is the entry index times 1000 plus the sub-question number. The second item
        // left is entry 2, hence 2000: entry 1 has gone from the tree, but the entries behind it
        // keep their indexes.
        EXPECT_EQ(s.ws.GetItemData(items[1]), 2000);
        EXPECT_EQ(count_of(u8(s.ws.GetItemText(items[0])), "[改]"), 0u);
        EXPECT_EQ(count_of(u8(s.ws.GetItemText(items[1])), "[改]"), 1u) << u8(s.ws.GetItemText(items[1]));
        EXPECT_EQ(u8(s.ws.GetItemText(s.ws.GetRootItem())), "全ての問題(2問)");
        EXPECT_EQ(s.problems.entries[1].worksheet_ticked, 0);
        EXPECT_EQ(s.problems.entries[0].worksheet_ticked, 1);
    }
    ASSERT_FALSE(s.unticked.empty());
    // The deleted problem is reported with sub-question 0, which stands for the problem as a
    // whole.
    EXPECT_EQ(s.unticked.front(), std::make_pair(std::string(rebuild_test_id(1)), 0));
}

// A problem missing from the document can be deleted or merely unticked. Here it was unticked in
// the tree, so it has to stay between its neighbours, without a tick, both after edits and after
// an undo.
TEST(WorksheetRebuild, UntickedProblemOnlyInTheTreeKeepsItsPlace) {
    sheet s(3);
    const std::string all = "<fctext>" + rebuild_test_frame(0, 0) + rebuild_test_frame(1, 0) +
                            rebuild_test_frame(2, 0) + "</fctext>";
    s.rebuild(all);
    auto items = s.children(s.prints()[0]);
    ASSERT_EQ(items.size(), 3u);
    s.ws.SetCheck(items[1], 0);
    // The unticked problem is not printed: its frames leave the document.
    const std::string printed = "<fctext>" + rebuild_test_frame(0, 0) + rebuild_test_frame(2, 0) + "</fctext>";
    // The second pass starts from the tree the first one made, in which the unticked problem is
    // already known from the tree alone. The items are fetched again after each rebuild rather
    // than reusing earlier handles.
    for (int edit = 0; edit < 2; ++edit) {
        s.rebuild(printed);
        items = s.children(s.prints()[0]);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(s.ws.GetItemData(items[1]), 1000);
        EXPECT_EQ(s.ws.GetCheck(items[1]), 0);
        EXPECT_EQ(s.ws.GetCheck(items[0]), 1);
        EXPECT_EQ(s.problems.entries[1].worksheet_ticked, 0);
    }
    // Undo: the hint names the restored tree's order.
    s.p.hint.active = 0;
    // The hint lists the problems as numbers, 1000001 to 1000003, not as the eight-digit ids. The
    // unticked one is among them, so its place comes from the hint although the document lacks it.
    // After the rebuild kind is -1: a hint serves one rebuild.
    s.p.hint.kind = 3;
    s.p.hint.ids = {rebuild_test_number(0), rebuild_test_number(1), rebuild_test_number(2)};
    s.rebuild(printed);
    items = s.children(s.prints()[0]);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(s.ws.GetItemData(items[1]), 1000);
    EXPECT_EQ(s.p.hint.kind, -1);
}

// Fills the problem array to the 100 entries it was set up for, with 13 frames per problem: the
// question frame and 12 sub-questions. The second round shows that rebuilding over a full tree
// neither drops nor doubles an item.
TEST(WorksheetRebuild, HundredProblemsOfTwelveSmallProblemsAllStay) {
    sheet s(100);
    const std::string doc = rebuild_test_document(100, 13);
    for (int round = 0; round < 2; ++round) {
        s.rebuild(doc);
        const auto items = s.children(s.prints()[0]);
        ASSERT_EQ(items.size(), 100u);
        for (tree_handle item : items) ASSERT_EQ(s.children(item).size(), 12u);
        // The last sub-question of the last problem: entry 99 and sub 12 give 99012.
        EXPECT_EQ(s.ws.GetItemData(s.children(items[99])[11]), 99 * 1000 + 12);
        EXPECT_EQ(s.problems.entries[99].sub_count, 12);
    }
    EXPECT_EQ(u8(s.ws.GetItemText(s.ws.GetRootItem())), "全ての問題(100問)");
}

// Starts without entries, so the three frames marked as original have to create their own. The
// fourth frame carries no mondai-id and yields neither an item nor an entry. Text blocks are
// numbered apart from problems: the third item is text block 1.
TEST(WorksheetRebuild, OriginalProblemsAndTextBlocksGetEntries) {
    sheet s;
    const std::string doc =
        "<fctext>"
        "<frame id=\"a\" type=\"mondai\" mondai-id=\"90000001\" original-flg=\"1\" mode=\"new\"/>"
        "<frame id=\"b\" type=\"mondai\" mondai-id=\"90000002\" original-flg=\"1\" mode=\"new\"/>"
        "<frame id=\"c\" type=\"text\" mondai-id=\"91000001\" original-flg=\"1\" mode=\"new\"/>"
        "<frame id=\"d\" type=\"text\"/>"
        "</fctext>";
    s.rebuild(doc);
    const auto items = s.children(s.prints()[0]);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(u8(s.ws.GetItemText(items[0])), "[1] オリジナル");
    EXPECT_EQ(u8(s.ws.GetItemText(items[1])), "[2] オリジナル");
    EXPECT_EQ(u8(s.ws.GetItemText(items[2])), "テキストブロック1");
    ASSERT_EQ(s.problems.count, 3);
    EXPECT_EQ(s.problems.entries[2].id, "91000001");
    // The new entry takes the current book category, 1, written with two digits as "01".
    EXPECT_EQ(s.problems.entries[0].search.category_code, "01");
}

// Reads short documents straight into the frame tables, without a tree. The same quest_problem
// serves every read, so each expected size also shows that the rows of the read before were
// cleared.
TEST(WorksheetRebuild, FrameTablesFollowSeqAndThePrimaryType) {
    quest_problem p;
    worksheet_style_state style;
    // Later frames with seq keep it; a later frame without takes one more
    // than the largest seq, also for the document's last problem.
    ReadFrameTables(p, style,
                    "<fctext><f type=\"mondai\" mondai-id=\"1\"/><f type=\"mondai\" mondai-id=\"1\" seq=\"3\"/>"
                    "<f type=\"mondai\" mondai-id=\"1\"/><f type=\"mondai\" mondai-id=\"2\"/>"
                    "<f type=\"mondai\" mondai-id=\"2\" seq=\"5\"/><f type=\"mondai\" mondai-id=\"2\"/></fctext>");
    ASSERT_EQ(p.frames.size(), 6u);
    // Problem 1 has frames with no seq, seq 3 and no seq, so its last frame gets 3 + 1 = 4.
    // Problem 2 does the same with 5 and gets 6, which shows that counting starts afresh for each
    // problem.
    EXPECT_EQ(p.frames[1].subIndex, 3);
    EXPECT_EQ(p.frames[2].subIndex, 4);
    EXPECT_EQ(p.frames[5].subIndex, 6);
    // An answer-only worksheet lists its answers.
    style.order = 4;
    style.show_kotae = 1;
    ReadFrameTables(p, style, "<fctext><f type=\"kotae\" mondai-id=\"1\"/><f type=\"kaito\" mondai-id=\"1\"/></fctext>");
    ASSERT_EQ(p.frames.size(), 1u);
    EXPECT_EQ(p.frames[0].kind, 2);
    // A first question frame with page numbers printed: nothing.
    style = {};
    style.show_nombre = 1;
    ReadFrameTables(p, style, "<fctext><f type=\"mondai\" mondai-id=\"1\"/></fctext>");
    EXPECT_TRUE(p.frames.empty());
    // Deleted question, answer alive: the problem lives when combined.
    style = {};
    style.show_kotae = 1;
    ReadFrameTables(p, style,
                    "<fctext><f type=\"mondai\" mondai-id=\"1\" delete-flg=\"1\"/><f type=\"mondai\" mondai-id=\"2\" "
                    "delete-flg=\"1\"/><f type=\"mondai\" mondai-id=\"3\"/><f type=\"kotae\" mondai-id=\"1\"/>"
                    "<f type=\"kotae\" mondai-id=\"2\" delete-flg=\"1\"/></fctext>");
    // The table holds the three question frames, deleted ones included. Problem 1 is alive through
    // its answer frame; problem 2 has both its question and its answer deleted and is not.
    ASSERT_EQ(p.frames.size(), 3u);
    EXPECT_EQ(p.frames[0].alive, 1);
    EXPECT_EQ(p.frames[1].alive, 0);
    // Not a document at all.
    for (const char* bad : {"", "<fctext>", "<<<", "<other><f type=\"mondai\" mondai-id=\"1\"/></other>"}) {
        // Covers empty text, an unclosed root, text that is no markup and a well-formed document
        // with another root. The table had three rows before the first of these, so an early
        // return that left it untouched would fail here.
        ReadFrameTables(p, {}, bad);
        EXPECT_TRUE(p.frames.empty()) << bad;
    }
}

// The mark goes right behind a leading number, or to the front when there is none, and a label
// that has it comes back unchanged. That is what lets a rebuild run over labels it marked earlier.
TEST(WorksheetRebuild, EditMarksGoInOnce) {
    const std::pair<const char16_t*, const char16_t*> problems[] = {
        {u"[1] 問題", u"[1][改] 問題"}, {u"[1][改] 問題", u"[1][改] 問題"}, {u"問題", u"[改]問題"},
        {u"[改]問題", u"[改]問題"}};
    for (const auto& [in, out] : problems) EXPECT_EQ(u8(mark_problem_edited(in)), u8(out));
    EXPECT_EQ(u8(mark_sub_edited(u"(1) 問題 1")), "(1)[改] 問題 1");
    EXPECT_EQ(u8(mark_sub_edited(u"(1)[改] 問題 1")), "(1)[改] 問題 1");
}

// With no search window the rebuild hands the problems over as a list of ids and empties the
// array. Print positions 2, 0 and 1 make the order entry 1, entry 2, entry 0, not the order of the
// array.
TEST(WorksheetRebuild, WithoutSearchWindowTheIdsWaitInOrder) {
    sheet s(3);
    s.problems.entries[0].print_position = 2;
    s.problems.entries[1].print_position = 0;
    s.problems.entries[2].print_position = 1;
    s.problems.entries[2].book_folder = "01000002";
    pending_problem_list pending;
    std::vector<std::pair<std::string, std::string>> books;
    s.env.search_window = false;
    s.env.pending = &pending;
    s.env.document_books = &books;
    // Answers 3 while the sheet starts with category 1, so the check on CurrentBookCategory shows
    // that the answer was taken over.
    s.env.query_book_category = [](const std::string&) { return 3; };
    s.env.load_books = [](int32_t) {
        return std::vector<std::pair<std::string, std::string>>{{"01000001", "本1"}, {"01000002", "本2"}};
    };
    s.rebuild("<fctext/>");
    EXPECT_EQ(pending.flag, 1);
    EXPECT_EQ(pending.ids,
              (std::vector<std::string>{rebuild_test_id(1), rebuild_test_id(2), rebuild_test_id(0)}));
    // Two entries share the first book, yet it is listed once. Each code is followed by a comma,
    // the last one too.
    EXPECT_EQ(s.q.SelectedBookList, "01000001,01000002,");
    EXPECT_EQ(books.size(), 2u);
    EXPECT_EQ(s.q.CurrentBookCategory, 3);
    EXPECT_EQ(s.problems.count, 0);
    EXPECT_TRUE(s.problems.entries.empty());
}

// RebuildWorksheetTree gets no problems and a tree that no rebuild has filled, so the root and
// both nodes come from the print table alone. The nodes carry the print ids, here 2 for the
// second, and start expanded.
TEST(WorksheetTreeView, TwoEmptyPrintsGiveTwoNodes) {
    sheet s;
    PrintTable prints;
    prints.count = 2;
    prints.records[0].print_id = 1;
    prints.records[0].print_name = "P1";
    prints.records[1].print_id = 2;
    prints.records[1].print_name = "P2";
    worksheet_view_env v;
    v.worksheet = &s.ws;
    v.problems = &s.problems;
    v.prints = &prints;
    RebuildWorksheetTree(v);
    EXPECT_EQ(u8(s.ws.GetItemText(s.ws.GetRootItem())), "全ての問題(0問)");
    const auto nodes = s.prints();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(s.ws.GetItemData(nodes[1]), print_node_data(2));
    EXPECT_TRUE(s.ws.IsExpanded(nodes[0]) && s.ws.IsExpanded(nodes[1]));
    EXPECT_EQ(prints.count, 2);
}

// The tree first has all three problems under one print. Giving entry 2 the header index 1 splits
// them two and one, while the expanded state of the first problem has to survive the move.
TEST(WorksheetTreeView, ProblemsFollowTheirPrintsAndEmptiedPrintsGo) {
    sheet s(3);
    s.rebuild("<fctext>" + rebuild_test_frame(0, 0) + rebuild_test_frame(1, 0) + rebuild_test_frame(2, 0) +
              "</fctext>");
    s.ws.Expand(s.children(s.prints()[0])[0]);
    s.problems.entries[2].print_header_index = 1;  // the third problem opens print 2
    PrintTable prints;
    prints.count = 3;
    for (int i = 0; i < 3; ++i) {
        prints.records[std::size_t(i)].print_id = i + 1;
        prints.records[std::size_t(i)].print_name = "P" + std::to_string(i + 1);
    }
    int snapshots = 0;
    worksheet_view_env v;
    v.worksheet = &s.ws;
    v.problems = &s.problems;
    v.prints = &prints;
    v.before_print_removed = [&] { ++snapshots; };
    RebuildWorksheetTree(v);
    const auto nodes = s.prints();
    ASSERT_EQ(nodes.size(), 3u);  // the third print stays: it follows the others
    EXPECT_EQ(s.children(nodes[0]).size(), 2u);
    EXPECT_EQ(s.children(nodes[1]).size(), 1u);
    EXPECT_TRUE(s.ws.IsExpanded(s.children(nodes[0])[0]));
    EXPECT_FALSE(s.ws.IsExpanded(s.children(nodes[0])[1]));
    EXPECT_EQ(u8(s.ws.GetItemText(s.ws.GetRootItem())), "全ての問題(3問)");
    // before_print_removed runs ahead of a print's removal. The empty third print stays, so the
    // callback must not have run.
    EXPECT_EQ(snapshots, 0);
    std::string msg;
    EXPECT_EQ(s.ws.validate(msg), 0) << msg;
}

}  // namespace

namespace {

// Writes the three frame tables and the anchor into one string, so two reads can be compared at
// once and a mismatch prints both in full. The bar before each table makes a record that slipped
// into another table show as a difference. A new field of ProblemFrameRecord is compared only once
// it is added here.
std::string frame_tables_of(const quest_problem& p) {
    std::string out;
    for (const auto* table : {&p.frames, &p.answers, &p.explanations}) {
        out += "|";
        for (const ProblemFrameRecord& r : *table)
            out += r.mondaiId + "," + r.frameId + "," + std::to_string(r.originalFlag) + std::to_string(r.updateFlag) +
                   std::to_string(r.deleteFlag) + std::to_string(r.firstOfProblem) + std::to_string(r.kind) +
                   std::to_string(r.alive) + std::to_string(r.hasAnswerFrames) + std::to_string(r.isNew) + "," +
                   std::to_string(r.subIndex) + "," + std::to_string(r.show) + std::to_string(r.shown) + "," +
                   std::to_string(r.seqAttr) + ";";
    }
    return out + std::to_string(p.anchor_set) + "," + std::to_string(p.anchor_id) + "," + std::to_string(p.anchor_sub);
}

}  // namespace

// A worksheet read again and again as it is edited, each read taking the
// frame contents the reads before parsed: the tables are those a read of
// the whole document gives, whatever the edit (a frame's content or start
// tag, frames put in, taken out or doubled, a comment, a frame inside a
// frame, a '>' in an attribute value, a content that does not parse and is
// mended again).
TEST(WorksheetRebuild, AReadTakingTheContentsParsedBeforeReadsWhatAWholeReadReads) {
    // Later steps refer to these by index: 2 is a question with line ends inside, 3 its
    // explanation, 4 and 5 a question and its answer, 7 a deleted problem. Changing the order
    // means changing those indexes too.
    const std::vector<std::string> frames = {
        "<frame type=\"nombre\"><p>- 1 -</p></frame>",
        "<frame type=\"ptheader\"><p>テスト</p></frame>",
        "<frame mondai-id=\"00000001\" type=\"mondai\" show=\"1\">\r\n<p>一の<b>問</b>い</p>\r\n<p>a</p>\r\n</frame>",
        "<frame mondai-id=\"00000001\" type=\"kaito\" seq=\"1\"><p>答え &amp; 解説</p></frame>",
        "<frame mondai-id=\"00000002\" type=\"mondai\" title=\"a&gt;b\" update-flg=\"1\"><p>二</p></frame>",
        "<frame mondai-id=\"00000002\" type=\"kotae\"><p>x=2</p></frame>",
        "<pbreak />",
        "<frame mondai-id=\"00000003\" type=\"mondai\" delete-flg=\"1\"><p>三</p></frame>",
        "<frame mondai-id=\"90000001\" type=\"text\" original-flg=\"1\" mode=\"new\"><p>文</p></frame>",
    };
    const auto sheet = [](const std::vector<std::string>& f) {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
        for (const std::string& x : f) s += x + "\r\n";
        return s + "</fctext>\r\n";
    };
    // Takes the list by value, so each step differs from its base by one edit and steps do not
    // pile up. The EXPECT does not stop the function, hence the second test: replace with npos
    // would throw.
    const auto edit = [](std::vector<std::string> f, std::size_t k, std::string_view from, std::string_view to) {
        const std::size_t at = f[k].find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) f[k].replace(at, from.size(), to);
        return f;
    };
    std::vector<std::string> doubled = frames;
    // Puts a copy of frame 2 right behind it, so the same problem and content occur twice in a
    // row.
    doubled.insert(doubled.begin() + 3, frames[2]);
    std::vector<std::string> fewer = frames;
    // Removes the question of problem 2 but leaves its answer frame, so an answer without a
    // question is read as well.
    fewer.erase(fewer.begin() + 4);
    // The frames without the builder's line ends, as an edit gives them
    // back, and a line end that is no whitespace between tags.
    std::vector<std::string> bare = frames;
    for (std::string& f : bare)
        for (std::size_t at; (at = f.find("\r\n")) != std::string::npos;) f.erase(at, 2);
    // The order matters, because read keeps what it parsed from step to step. Step 7 breaks a
    // closing tag and step 8 mends it with other text, so contents held from before the break must
    // not be mistaken for the new ones. Going back to the plain frames after the doubled and
    // shortened lists checks contents held for longer.
    const std::vector<std::vector<std::string>> steps = {
        frames,
        bare,
        edit(bare, 3, "答え", "答\r\nえ"),
        edit(frames, 2, "一の", "一つの"),
        edit(frames, 2, "show=\"1\"", "show=\"1\" update-flg=\"1\" edit-flg=\"1\""),
        edit(frames, 3, "答え", "<!-- </frame> -->答え"),
        edit(frames, 5, "x=2", "<frame type=\"mondai\" mondai-id=\"00000009\"><p>y</p></frame>"),
        edit(frames, 4, "<p>二</p>", "<p>二</p"),
        edit(frames, 4, "<p>二</p>", "<p>二つ</p>"),
        doubled,
        fewer,
        frames,
        edit(frames, 7, "delete-flg=\"1\"", "delete-flg=\"0\""),
    };
    worksheet_style_state style;
    style.show_kotae = 1;
    style.show_kaisetsu = 1;
    style.order = 2;
    quest_problem read;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const std::string doc = sheet(steps[k]);
        const std::size_t hits = read.contents.hits;
        ReadFrameTables(read, style, doc);
        // A new object for each step has nothing held, so its read parses the entire document and
        // serves as the reference for the other.
        quest_problem whole;
        ReadFrameTables(whole, style, doc);
        EXPECT_EQ(frame_tables_of(read), frame_tables_of(whole));
        // The frames given back without their line ends are those parsed.
        if (k == 1) EXPECT_EQ(read.contents.hits, hits + 8);
    }
    // The unparsable content gave empty tables, and a read took contents.
    quest_problem broken;
    // Read with a new object, so the empty table comes from the broken content itself and not from
    // anything an earlier step left.
    ReadFrameTables(broken, style, sheet(steps[7]));
    EXPECT_TRUE(broken.frames.empty());
    EXPECT_FALSE(read.contents.held.empty());
}
