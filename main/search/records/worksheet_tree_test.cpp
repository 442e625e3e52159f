/*
 * Checks the tree model on its own and then the record that carries a tree out and back. The
 * sample_tree fixture builds a problem array and a tree whose item data point into that array by
 * index. LoadFromTree flattens such a tree into a record, and FillTree rebuilds a tree from it,
 * looking problems up by id because indexes may have shifted meanwhile. The tests compare both
 * trees as text and run the tree's own validation after each group of changes.
 */
#include "main/search/records/worksheet_tree.h"

#include <gtest/gtest.h>

#include "main/search/records/mondai.h"
#include "main/search/records/tree_rec.h"

namespace {

void expect_valid(const worksheet_tree& tree) {
    std::string msg;
    EXPECT_EQ(tree.validate(msg), 0) << msg;
}

// The tree as text: one line per item in pre-order, indented by depth, with
// data, check, image and expansion.
std::string dump(const worksheet_tree& tree) {
    // Item texts are left out of the dump, so a test that cares about them compares them
    // separately.
    std::string out;
    tree.Walk(kTreeNone, [&](tree_handle h, int depth) {
        // Walk counts the top item as depth 1, so even the root is indented by two spaces. The
        // second sample problem, at depth 3, becomes six spaces and "1000 c0 i1".
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(tree.GetItemData(h)) +
               " c" + std::to_string(tree.GetCheck(h)) + " i" + std::to_string(tree.GetImage(h)) +
               (tree.IsExpanded(h) ? " +" : "") + "\n";
    });
    return out;
}

Mondai problem(const char* id, uint32_t flags = 0, int32_t position = -1) {
    Mondai m;
    m.id = id;
    m.search.flags = flags;
    m.print_position = position;
    return m;
}

// Two prints: the first with two problems (the second with two
// sub-questions), the second with one problem; a third print without
// problems.
struct sample_tree {
    mondai_array problems;
    worksheet_tree tree;
    tree_handle root = kTreeNone;

    sample_tree() {
        init_mondai_array(problems, 16);
        for (Mondai m : {problem("10000001", QUEST_FAVOURITE, 0), problem("10000002", QUEST_ISSUED, 1),
                         problem("80000001", QUEST_FAVOURITE | QUEST_ISSUED, 2)}) {
            // The array keeps its count beside the entries, so both have to grow together.
            problems.entries.push_back(m);
            ++problems.count;
        }
        // The root's data 0 equals that of 問題1 (entry 0, no sub-question). Data alone cannot tell
        // the two apart; the record avoids the clash by leaving the root out.
        root = tree.InsertItem(kTreeNone, kWorksheetTreeRootText, 0);
        tree_handle p1 = add(root, u"プリントNo.1", print_node_data(1), 4, 1);
        // The images agree with the flags given above: favourite 2 here, issued 1 for the second
        // problem, both 3 for the own problem.
        add(p1, u"問題1", problem_item_data(0, 0), 2, 1);
        tree_handle q2 = add(p1, u"問題2", problem_item_data(1, 0), 1, 0);
        // A ticked and an unticked sub-question under an unticked problem: a fill that worked out
        // ticks from children instead of copying them would change the dump.
        add(q2, u"(1)", problem_item_data(1, 1), 4, 1);
        add(q2, u"(2)", problem_item_data(1, 2), 4, 0);
        tree_handle p2 = add(root, u"プリントNo.2", print_node_data(2), 4, 0);
        add(p2, u"自作問題", problem_item_data(2, 0), 3, 1);
        add(root, u"プリントNo.3", print_node_data(3), 4, 0);
        tree.Expand(root);
        // A walk from an item starts with its children at depth 1 and does not visit the item
        // itself, hence the separate Expand of the root. Problem 2 stays collapsed, so both states
        // occur.
        tree.Walk(root, [&](tree_handle h, int depth) {
            if (depth == 1) tree.Expand(h);
        });
    }
    tree_handle add(tree_handle parent, std::u16string_view text, int32_t data, int32_t image, int32_t check) {
        tree_handle h = tree.InsertItem(parent, text, data);
        tree.SetImage(h, image);
        tree.SetCheck(h, check);
        return h;
    }
};

TEST(WorksheetTree, InsertDeleteAndWalk) {
    worksheet_tree tree;
    EXPECT_EQ(tree.GetRootItem(), kTreeNone);
    tree_handle a = tree.InsertItem(kTreeNone, u"a", 1);
    tree_handle c = tree.InsertItem(a, u"c", 3);
    // kTreeNone as the last argument appends, so b lands behind c. Inserting b2 after c then puts
    // it between them: c, b2, b.
    tree_handle b = tree.InsertItem(a, u"b", 2, kTreeNone);
    tree_handle b2 = tree.InsertItem(a, u"b2", 22, c);  // after c
    tree.InsertItem(b, u"b.1", 21);
    expect_valid(tree);
    EXPECT_EQ(tree.GetCount(), 5);
    std::vector<int32_t> order;
    tree.Walk(kTreeNone, [&](tree_handle h, int) { order.push_back(tree.GetItemData(h)); });
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 22, 2, 21}));
    EXPECT_EQ(tree.FindItemByData(21), tree.GetChildItem(b));

    // Deleting an item takes its subtree; handles of other items stay.
    tree.DeleteItem(b);
    expect_valid(tree);
    EXPECT_EQ(tree.GetCount(), 3);
    // Asked before the next insertion, since a freed handle may be given out again and would then
    // name another item.
    EXPECT_FALSE(tree.IsItem(b));
    EXPECT_EQ(tree.GetNextSiblingItem(b2), kTreeNone);
    EXPECT_EQ(tree.GetItemText(b2), u"b2");
    tree.DeleteItem(c);
    EXPECT_EQ(tree.GetChildItem(a), b2);
    EXPECT_EQ(tree.GetPrevSiblingItem(b2), kTreeNone);
    // Freed handles are taken again.
    tree_handle d = tree.InsertItem(a, u"d", 4);
    expect_valid(tree);
    EXPECT_TRUE(tree.IsItem(d));
    EXPECT_EQ(tree.GetParentItem(d), a);
    tree.DeleteAllItems();
    expect_valid(tree);
    EXPECT_EQ(tree.GetCount(), 0);
}

TEST(TreeRec, ReadAndFillGiveTheSameTree) {
    sample_tree s;
    expect_valid(s.tree);
    CTreeRec rec;
    rec.LoadFromTree(s.tree, s.problems);
    std::string msg;
    ASSERT_EQ(validate_tree_rec(rec, msg), 0) << msg;
    // The tree has nine items, and the root is not recorded. ASSERT stops here on a wrong count
    // because the lines below index up to item 7.
    ASSERT_EQ(rec.count(), 8);
    EXPECT_EQ(CTreeRec::CountItems(s.tree, s.root), 8);
    // Print node, problem with sub-questions, sub-question.
    EXPECT_EQ(rec.items[0].code, -3);
    EXPECT_EQ(rec.items[0].problem_id, "");
    EXPECT_EQ(rec.items[0].print_position, -1);
    // Records lie in pre-order, so an item's subtree is the run right behind it: items 1 to 4
    // belong to print 1, and item 5 is print 2.
    EXPECT_EQ(rec.items[0].descendants, 4);
    EXPECT_EQ(rec.items[2].problem_id, "10000002");
    EXPECT_EQ(rec.items[2].descendants, 2);
    EXPECT_EQ(rec.items[2].print_position, 1);
    EXPECT_EQ(rec.items[3].sub_number, 1);
    EXPECT_EQ(rec.items[3].check, 1);
    EXPECT_EQ(rec.items[7].code, print_node_data(3));

    worksheet_tree filled;
    // An item that must be gone after the fill, which replaces the whole tree.
    filled.InsertItem(kTreeNone, u"old", 5);
    std::vector<int32_t> order;
    int brackets = 0;
    // Both callbacks raise the same counter, so the expected 2 is their sum over one fill.
    tree_fill_env env{s.problems, &order, [&] { ++brackets; }, [&] { ++brackets; }};
    rec.FillTree(filled, env);
    expect_valid(filled);
    EXPECT_EQ(dump(filled), dump(s.tree));
    EXPECT_EQ(filled.GetItemText(filled.GetRootItem()), kWorksheetTreeRootText);
    EXPECT_EQ(brackets, 2);
    // One number per problem in tree order; prints and sub-questions add none.
    EXPECT_EQ(order, (std::vector<int32_t>{10000001, 10000002, 80000001}));

    // And read back once more, the same record.
    CTreeRec again;
    again.LoadFromTree(filled, s.problems);
    ASSERT_EQ(again.count(), rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        EXPECT_EQ(again.items[size_t(i)].code, rec.items[size_t(i)].code) << i;
        EXPECT_EQ(again.items[size_t(i)].text, rec.items[size_t(i)].text) << i;
        EXPECT_EQ(again.items[size_t(i)].descendants, rec.items[size_t(i)].descendants) << i;
    }
}

TEST(TreeRec, MovedEntriesAreFoundByIdAndMissingOnesMade) {
    sample_tree s;
    CTreeRec rec;
    rec.LoadFromTree(s.tree, s.problems);
    // The array is rebuilt: the second problem now lies at index 0, the
    // first is gone.
    mondai_array rebuilt;
    init_mondai_array(rebuilt, 16);
    for (Mondai m : {problem("10000002", QUEST_ISSUED), problem("80000001")}) {
        rebuilt.entries.push_back(m);
        ++rebuilt.count;
    }
    worksheet_tree filled;
    // The order list and the callbacks stay empty here, and the fill has to work without them.
    tree_fill_env env{.problems = rebuilt};
    rec.FillTree(filled, env);
    expect_valid(filled);
    tree_handle p1 = filled.GetChildItem(filled.GetRootItem());
    tree_handle first = filled.GetChildItem(p1);
    tree_handle second = filled.GetNextSiblingItem(first);
    // Entries 0 and 1 are taken, so the missing problem is appended and its data is 2 * 1000 + 0.
    EXPECT_EQ(filled.GetItemData(first), 2000);  // made as entry 2
    EXPECT_EQ(rebuilt.count, 3);
    EXPECT_EQ(rebuilt.entries[2].id, "10000001");
    // Recorded with data 1000 (entry 1); the id lookup finds it at entry 0 now. Its second
    // sub-question likewise moves from 1002 to 2 below.
    EXPECT_EQ(filled.GetItemData(second), 0);
    EXPECT_EQ(filled.GetImage(second), TREE_IMAGE_ISSUED);
    EXPECT_EQ(filled.GetItemData(filled.GetNextSiblingItem(filled.GetChildItem(second))), 2);
}

TEST(TreeRec, EmptyTreesAndRecords) {
    worksheet_tree tree;
    mondai_array problems;
    init_mondai_array(problems, 4);
    CTreeRec rec;
    rec.LoadFromTree(tree, problems);
    EXPECT_EQ(rec.count(), 0);
    tree.InsertItem(kTreeNone, kWorksheetTreeRootText, 0);
    rec.LoadFromTree(tree, problems);
    EXPECT_EQ(rec.count(), 0);
    tree_fill_env env{.problems = problems};
    // An empty record still clears the target: even the root inserted above disappears.
    rec.FillTree(tree, env);
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.GetRootItem(), kTreeNone);

    CTreeRec bad;
    bad.Allocate(2);
    // Two items, but the first claims two descendants while a single item follows it, so its
    // subtree would run past the end.
    bad.items[0].descendants = 2;
    std::string msg;
    EXPECT_EQ(validate_tree_rec(bad, msg), -1);
    CTreeRec copy;
    // Copy takes the record as it is, without validating it.
    copy.Copy(bad);
    EXPECT_EQ(copy.count(), 2);
}

}  // namespace
