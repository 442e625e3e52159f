// The worksheet tree's commands and its label numbering on a tree of two
// prints built by hand.
#include <gtest/gtest.h>

#include <fstream>

#include "main/search/worksheet_labels.h"
#include "main/search/worksheet_rebuild_test_support.h"
#include "main/search/worksheet_tree_commands.h"
#include "main/search/worksheet_tree_view.h"
#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Fixture for all the tests. The tree, the problem records and the print table describe the same
// worksheet, so a command has to keep them in step. env points into this object and its callbacks
// capture this, so an instance must stay where it was built; each scenario declares a new one
// instead of copying.
struct two_prints {
    mondai_array problems;
    worksheet_tree ws;
    PrintTable prints;
    tree_handle root, p1, p2;
    std::vector<tree_handle> items;  // problems 0..3: 0, 1 on print 1; 2, 3 on print 2
    // Message numbers in the order the commands asked them. The reply to each is the field answer,
    // so false plays a user who declines.
    std::vector<int> asked;
    bool answer = true;
    std::vector<std::pair<std::string, int32_t>> unticked;
    tree_command_env env;

    two_prints() {
        init_mondai_array(problems, 10);
        prints.count = 2;
        for (int i = 0; i < 2; ++i) {
            prints.records[std::size_t(i)].print_id = i + 1;
            prints.records[std::size_t(i)].print_name = "P" + std::to_string(i + 1);
        }
        root = ws.InsertItem(kTreeNone, u"全ての問題(4問)", -1);
        p1 = ws.InsertItem(root, u"P1", print_node_data(1));
        p2 = ws.InsertItem(root, u"P2", print_node_data(2));
        for (int i = 0; i < 4; ++i) {
            int32_t index = 0;
            std::string msg;
            Mondai* m = GetNewMondai(problems, index, msg);
            m->id = rebuild_test_id(i);
            m->book_folder = "01000001";
            m->print_position = m->tree_order = i;
            // Only the first problem of a print carries that print's table index, here 0 on
            // problem 0 and 1 on problem 2; the others hold -1. Moving a break therefore means
            // moving this value to another record.
            m->print_header_index = i == 0 ? 0 : i == 2 ? 1 : -1;
            // Item data is the problem's index times 1000, which leaves the remainder for a
            // sub-question: 3005 is sub-question 5 of problem 3.
            const tree_handle item = ws.InsertItem(i < 2 ? p1 : p2, u"[1] 問題", i * 1000);
            ws.SetCheck(item, 1);
            items.push_back(item);
        }
        env.worksheet = &ws;
        env.problems = &problems;
        env.prints = &prints;
        env.ask = [this](int message, const std::vector<std::u16string>&) {
            asked.push_back(message);
            return answer;
        };
        env.uncheck_result = [this](const std::string& id, int32_t sub) { unticked.emplace_back(id, sub); };
    }
    // The view's rebuild from the print indexes.
    void rebuild_view() {
        worksheet_view_env v;
        v.worksheet = &ws;
        v.problems = &problems;
        v.prints = &prints;
        v.document_opened = true;
        RebuildWorksheetTree(v);
    }
    // Walks down from the root instead of using the stored handles, so it can also read the tree
    // that rebuild_view leaves. A print without problems still gives an empty inner list.
    std::vector<std::vector<int32_t>> layout() const {
        std::vector<std::vector<int32_t>> out;
        for (tree_handle pn = ws.GetChildItem(ws.GetRootItem()); pn != kTreeNone; pn = ws.GetNextSiblingItem(pn)) {
            out.emplace_back();
            for (tree_handle c = ws.GetChildItem(pn); c != kTreeNone; c = ws.GetNextSiblingItem(c))
                out.back().push_back(ws.GetItemData(c) / 1000);
        }
        return out;
    }
};

using layout_t = std::vector<std::vector<int32_t>>;

TEST(WorksheetCommands, MovingUpAcrossTheBreakMakesTheProblemThePreviousPrintsLast) {
    two_prints t;
    // Problem 2 opened print 2, so once it has moved up problem 3 must open it. Comparing after
    // the rebuild shows that the new break is in the records and not just in the tree.
    ASSERT_EQ(MoveProblemUp(t.env, t.items[2]), 0);
    t.rebuild_view();
    EXPECT_EQ(t.layout(), (layout_t{{0, 1, 2}, {3}}));
    // Within a print the two swap; down across the break opens the next print.
    two_prints u;
    // No rebuild follows here: a swap within a print has to show in the tree straight from the
    // command.
    ASSERT_EQ(MoveProblemUp(u.env, u.items[1]), 0);
    EXPECT_EQ(u.layout(), (layout_t{{1, 0}, {2, 3}}));
    two_prints d;
    ASSERT_EQ(MoveProblemDown(d.env, d.items[1]), 0);
    d.rebuild_view();
    EXPECT_EQ(d.layout(), (layout_t{{0}, {1, 2, 3}}));
    // The last problem of the last print does not move down.
    EXPECT_EQ(d.layout().back().back(), 3);
    two_prints e;
    EXPECT_EQ(MoveProblemDown(e.env, e.items[3]), -1);
    EXPECT_EQ(MoveProblemUp(e.env, e.items[0]), -1);
}

TEST(WorksheetCommands, AProblemDroppedOnAPrintBecomesItsFirst) {
    two_prints t;
    // Problem 1 lands ahead of problem 2 and takes over index 1 as the opener of print 2, while
    // problem 2 falls back to -1. The layout is compared before and after the rebuild because the
    // edited tree and the one derived from the records must agree.
    ASSERT_EQ(DropItem(t.env, t.items[1], t.p2), 0);
    EXPECT_EQ(t.layout(), (layout_t{{0}, {1, 2, 3}}));
    EXPECT_EQ(t.problems.entries[1].print_header_index, 1);
    EXPECT_EQ(t.problems.entries[2].print_header_index, -1);
    t.rebuild_view();
    EXPECT_EQ(t.layout(), (layout_t{{0}, {1, 2, 3}}));
    // A print dropped, or a drop on the item's own parent, moves nothing.
    EXPECT_EQ(DropItem(t.env, t.p1, t.p2), -1);
}

TEST(WorksheetCommands, DeletingASubQuestionRestoresItsFiguresAndUnticksIt) {
    scratch_folder dir("worksheet_commands_restore");
    two_prints t;
    t.env.process_folder = dir.root / "0042";
    // Parts holds the working files and Parts2 the copies they are restored from. Their contents
    // differ, so reading "original" from Parts later proves that the copy was written back, for
    // the .zqd and the .emf alike.
    const fs::path parts = t.env.process_folder / "01000001" / "Parts" / (rebuild_test_id(0) + "_D");
    const fs::path copies = t.env.process_folder / "01000001" / "Parts2" / (rebuild_test_id(0) + "_D");
    fs::create_directories(parts);
    fs::create_directories(copies);
    auto write = [](const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; };
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(parts / "frm001.zqd", "edited");
    write(copies / "frm001.zqd", "original");
    write(parts / "frm001.emf", "edited");
    write(copies / "frm001.emf", "original");
    // A file beside the parts folders that a crafted id would name.
    write(dir.root / "x_frm001.zqd", "outside");
    // Only the first of the three figure ids starts with the problem's own id. The other two
    // contain path steps and must be passed over, which the unchanged "outside" text shows.
    t.env.document = "<fctext><frame type=\"mondai\" mondai-id=\"" + rebuild_test_id(0) + "\" seq=\"1\"><p><dobj id=\"" +
                     rebuild_test_id(0) + "_frm001\"/><dobj id=\"../x_frm001\"/><mobj id=\"../../x_frm001\"/></p>"
                     "</frame></fctext>";
    // Data 1 is problem 0, sub-question 1, as 0 * 1000 + 1 = 1. Sub-question numbers count from 1
    // but subs from 0, so this item belongs to subs[0].
    const tree_handle sub = t.ws.InsertItem(t.items[0], u"(1) 問題 1", 1);
    t.ws.SetCheck(sub, 1);
    t.problems.entries[0].subs.resize(1);
    t.problems.entries[0].subs[0].order = 0;
    ASSERT_EQ(DeleteTreeItem(t.env, sub), 0);
    EXPECT_EQ(read(parts / "frm001.zqd"), "original");
    EXPECT_EQ(read(parts / "frm001.emf"), "original");
    EXPECT_EQ(read(dir.root / "x_frm001.zqd"), "outside");
    EXPECT_EQ(t.problems.entries[0].subs[0].order, -1);
    ASSERT_EQ(t.unticked.size(), 1u);
    EXPECT_EQ(t.unticked[0], std::make_pair(rebuild_test_id(0), 1));
    EXPECT_FALSE(t.ws.IsItem(sub));
    // Deleting the problem empties its parts folder and hands on the print.
    ASSERT_EQ(DeleteTreeItem(t.env, t.items[0]), 0);
    EXPECT_TRUE(fs::is_empty(parts));
    EXPECT_TRUE(fs::exists(copies / "frm001.zqd"));
    // Problem 0 opened print 1, so its index 0 passes to problem 1, the next one there; without
    // that the print would have no opener.
    EXPECT_EQ(t.problems.entries[1].print_header_index, 0);
    EXPECT_EQ(t.problems.entries[0].print_header_index, -1);
    // A problem id that is not eight digits names no folder.
    Mondai bad;
    // This id is eight characters long, so testing the length alone would accept it.
    bad.id = "../00001";
    bad.book_folder = "01000001";
    EXPECT_TRUE(problem_parts_folder(t.env.process_folder, bad).empty());
    bad.id = "01000001";
    bad.book_folder = "..";
    EXPECT_TRUE(problem_parts_folder(t.env.process_folder, bad).empty());
}

TEST(WorksheetCommands, ReleasingABreakAndDeletingAllAsk) {
    two_prints t;
    t.answer = false;
    // A refusal must change nothing: both commands return -1 and the print count stays 2, though
    // each question was still asked.
    EXPECT_EQ(ReleasePrintBreak(t.env, t.p2), -1);
    EXPECT_EQ(DeleteAllProblems(t.env), -1);
    EXPECT_EQ(t.asked, (std::vector<int>{279, 31}));
    EXPECT_EQ(t.prints.count, 2);
    t.answer = true;
    ASSERT_EQ(ReleasePrintBreak(t.env, t.p2), 0);
    EXPECT_EQ(t.prints.count, 1);
    EXPECT_EQ(t.problems.entries[2].print_header_index, -1);
    EXPECT_EQ(t.problems.entries[0].print_header_index, 0);
    t.rebuild_view();
    EXPECT_EQ(t.layout(), (layout_t{{0, 1, 2, 3}}));
    // An empty print asks M0375.
    two_prints e;
    // The items leave the tree while their problem records stay as they were, so it is the tree
    // that decides whether a print counts as empty.
    for (tree_handle i : {e.items[2], e.items[3]}) e.ws.DeleteItem(i);
    ASSERT_EQ(ReleasePrintBreak(e.env, e.p2), 0);
    EXPECT_EQ(e.asked, (std::vector<int>{375}));
    // One print is left in t by now, and its table entry survives the deletion although the tree
    // shrinks to the root item.
    ASSERT_EQ(DeleteAllProblems(t.env), 0);
    EXPECT_EQ(ucs2_to_utf8(t.ws.GetItemText(t.ws.GetRootItem())), "全ての問題(0問)");
    EXPECT_EQ(t.ws.GetCount(), 1);
    EXPECT_EQ(t.prints.count, 1);
    EXPECT_EQ(t.problems.entries[3].print_position, -1);
}

TEST(WorksheetLabels, NumbersFollowTheStyleAndRestartWithThePrint) {
    for (int style : {0, 1}) {
        two_prints t;
        // An unticked problem uses up no number: problems 0, 2 and 3 become 1, 2 and 3.
        t.ws.SetCheck(t.items[1], 0);
        const tree_handle sub = t.ws.InsertItem(t.items[3], u"(3) 問題 5", 3005);
        t.ws.SetCheck(sub, 1);
        item_label_env env;
        env.problems = &t.problems;
        env.print_ids = {1, 2};
        env.number_style = style;
        UpdateItemLabels(t.ws, env);
        auto label = [&](tree_handle i) { return ucs2_to_utf8(t.ws.GetItemText(i)); };
        EXPECT_EQ(label(t.items[0]), style == 1 ? "1. 問題" : "[1] 問題");
        // The space that followed the bracket stays in front; it lets a later pass recognise the
        // label and number it again.
        EXPECT_EQ(label(t.items[1]), " 問題");
        EXPECT_EQ(label(t.items[3]), style == 1 ? "3. 問題" : "[3] 問題");
        EXPECT_EQ(label(sub), style == 1 ? "1. 問題 5" : "(1) 問題 5");
        // The second print restarts its numbering.
        env.numbering_kinds = {0, 1};
        // This pass works on the labels the first one wrote, so it also shows that both styles can
        // be read back.
        UpdateItemLabels(t.ws, env);
        EXPECT_EQ(label(t.items[2]), style == 1 ? "1. 問題" : "[1] 問題");
        EXPECT_EQ(label(t.items[3]), style == 1 ? "2. 問題" : "[2] 問題");
    }
    // Without a bracket, digit or space in front the label is not rewritable and comes back as it
    // was, even with numbering on.
    EXPECT_EQ(ucs2_to_utf8(RelabelProblem(u"問題", true, 3, 0)), "問題");
    EXPECT_EQ(ucs2_to_utf8(RelabelProblem(u"[1] オリジナル", true, 3, 1)), "3. オリジナル");
    EXPECT_EQ(ucs2_to_utf8(RelabelSubQuestion(u"(2)[改]問題 4", true, 1, 4, 0)), "(1)[改]問題 4");
}

}  // namespace
