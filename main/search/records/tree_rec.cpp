/*
 * Turns a worksheet tree into a flat pre-order list and builds a tree again from such a list.
 * Reading counts the items first, sizes the list once, then fills it while a shared position moves
 * forward through the recursion. Rebuilding walks a position through the list in the same way,
 * hangs problems under the latest print node and checks their stored ids against the problem
 * array, because entry indexes may have changed since the list was read. That step can append
 * entries and write print positions, so the caller's array can change along with the tree.
 */
#include "main/search/records/tree_rec.h"

#include <new>

#include "main/search/records/mondai.h"
#include "main/text/units.h"

namespace {

// Code 5003 gives index 5. Division truncates towards zero, so without the sign test -5 would give
// index 0 and name the first entry. The pointer holds only until the array grows.
const Mondai* entry_of(const mondai_array& problems, int32_t code) {
    const int32_t index = code / 1000;
    if (code < 0 || index >= problems.count || static_cast<std::size_t>(index) >= problems.entries.size())
        return nullptr;
    return &problems.entries[static_cast<std::size_t>(index)];
}

int32_t image_of(const Mondai& entry) {
    const bool favourite = (entry.search.flags & QUEST_FAVOURITE) != 0;
    const bool issued = (entry.search.flags & QUEST_ISSUED) != 0;
    if (favourite && issued) return TREE_IMAGE_BOTH;
    if (issued) return TREE_IMAGE_ISSUED;
    if (favourite) return TREE_IMAGE_FAVOURITE;
    return TREE_IMAGE_PLAIN;
}

}  // namespace

// Running out of memory leaves an empty list instead of an exception; ReadItems then stops at its
// range check.
void CTreeRec::Allocate(int32_t count) {
    items.clear();
    if (count <= 0) return;
    try {
        items.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        items.clear();
    }
}

void CTreeRec::Clear() {
    items.clear();
    items.shrink_to_fit();
}

void CTreeRec::Copy(const CTreeRec& other) {
    // Copying onto itself would otherwise clear the source before it is read.
    if (&other == this) return;
    items.clear();
    try {
        items = other.items;
    } catch (const std::bad_alloc&) {
        items.clear();
    }
}

// A print with two problems, one of them with three sub-questions, gives 2 + 3 = 5.
int32_t CTreeRec::CountItems(const worksheet_tree& tree, tree_handle item) {
    int32_t n = 0;
    for (tree_handle c = tree.GetChildItem(item); c != kTreeNone; c = tree.GetNextSiblingItem(c))
        n += 1 + CountItems(tree, c);
    return n;
}

void CTreeRec::ReadItems(const worksheet_tree& tree, tree_handle parent, int32_t& position,
                         const mondai_array& problems) {
    for (tree_handle c = tree.GetChildItem(parent); c != kTreeNone; c = tree.GetNextSiblingItem(c)) {
        if (position < 0 || position >= count()) return;
        TreeRecItem& r = items[static_cast<std::size_t>(position)];
        r = TreeRecItem();
        r.code = tree.GetItemData(c);
        if (is_print_node_data(r.code)) {
            r.print_position = -1;
        } else {
            r.sub_number = r.code % 1000;
            if (const Mondai* m = entry_of(problems, r.code)) {
                r.problem_id = m->id.substr(0, kTreeRecIdBytes);
                r.print_position = m->print_position;
            }
        }
        r.check = tree.GetCheck(c);
        r.descendants = CountItems(tree, c);
        r.text = tree.GetItemText(c).substr(0, kTreeRecTextUnits);
        // Advancing before the descent puts the children directly behind their parent.
        ++position;
        ReadItems(tree, c, position, problems);
    }
}

void CTreeRec::LoadFromTree(const worksheet_tree& tree, const mondai_array& problems) {
    Clear();
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return;
    Allocate(CountItems(tree, root));
    int32_t position = 0;
    ReadItems(tree, root, position, problems);
}

void CTreeRec::AddItems(worksheet_tree& tree, tree_handle parent, int32_t& position, tree_fill_env& env) const {
    if (position < 0 || position >= count()) return;
    const TreeRecItem& r = items[static_cast<std::size_t>(position)];
    const tree_handle h = tree.InsertItem(parent, r.text, r.code);
    int32_t code = r.code;
    if (is_print_node_data(code)) {
        tree.SetImage(h, TREE_IMAGE_PRINT);
        tree.SetItemColor(h, 0);
    } else {
        mondai_array& problems = env.problems;
        const Mondai* at_code = entry_of(problems, code);
        if (!at_code || at_code->id != r.problem_id) {
            // The entry has moved in the array, or is gone.
            int32_t found = -1;
            for (int32_t j = 0; j < problems.count && static_cast<std::size_t>(j) < problems.entries.size(); ++j)
                if (problems.entries[static_cast<std::size_t>(j)].id == r.problem_id) {
                    found = j;
                    break;
                }
            if (found >= 0) {
                // Code 5003 whose id now sits at index 2 becomes 3 + 1000 * 2 = 2003.
                code = r.sub_number + 1000 * found;
            } else {
                int32_t index = 0;
                std::string msg;
                if (Mondai* m = GetNewMondai(problems, index, msg)) {
                    m->id = r.problem_id;
                    code = 1000 * index;
                } else if (env.msg) {
                    *env.msg = msg;
                }
            }
        } else if (r.sub_number == 0) {
            if (env.problem_order) env.problem_order->push_back(c_atoi(r.problem_id));
            problems.entries[static_cast<std::size_t>(code / 1000)].print_position = r.print_position;
        }
        // Looked up again because code may now name another entry and GetNewMondai may have moved
        // the array.
        const Mondai* m = entry_of(problems, code);
        // A code such as 2003 has a sub-number, so it takes the print image even when its entry
        // exists.
        tree.SetImage(h, code % 1000 == 0 && m ? image_of(*m) : TREE_IMAGE_PRINT);
    }
    tree.SetItemData(h, code);
    tree.SetCheck(h, r.check);
    ++position;
    for (int32_t k = 0; k < r.descendants && position < count(); ++k)
        AddItems(tree, h, position, env);
}

void CTreeRec::FillTree(worksheet_tree& tree, tree_fill_env& env) const {
    tree.DeleteAllItems();
    // An empty list returns before on_start, so neither callback runs for it.
    if (items.empty()) return;
    const tree_handle root = tree.InsertItem(kTreeNone, kWorksheetTreeRootText, 0);
    if (env.on_start) env.on_start();
    std::vector<tree_handle> prints;
    tree_handle last_print = kTreeNone;
    // Grouping follows the order of the list, not the prints' descendant counts: print, problem,
    // problem, print, problem gives two prints with two problems and one. AddItems moves p past at
    // least one item, so the loop ends; problems before the first print go under the top item.
    for (int32_t p = 0; p < count();) {
        const TreeRecItem& r = items[static_cast<std::size_t>(p)];
        if (!is_print_node_data(r.code)) {
            AddItems(tree, last_print != kTreeNone ? last_print : root, p, env);
            continue;
        }
        last_print = tree.InsertItem(root, r.text, r.code);
        tree.SetCheck(last_print, r.check);
        tree.SetImage(last_print, TREE_IMAGE_PRINT);
        tree.SetItemColor(last_print, 0);
        prints.push_back(last_print);
        ++p;
    }
    if (env.on_end) env.on_end();
    tree.Expand(root);
    for (tree_handle h : prints)
        tree.Expand(h);
}

int validate_tree_rec(const CTreeRec& rec, std::string& msg) {
    for (int32_t i = 0; i < rec.count(); ++i) {
        const TreeRecItem& r = rec.items[static_cast<std::size_t>(i)];
        // Item i has count - 1 - i items behind it: in a list of 4, item 1 can have at most 2
        // descendants.
        if (r.descendants < 0 || r.descendants > rec.count() - 1 - i) {
            msg = "item " + std::to_string(i) + " has " + std::to_string(r.descendants) + " descendants";
            return -1;
        }
        if (is_print_node_data(r.code) && (!r.problem_id.empty() || r.sub_number != 0)) {
            msg = "print node " + std::to_string(i) + " names a problem";
            return -1;
        }
        if (r.problem_id.size() > kTreeRecIdBytes || r.text.size() > kTreeRecTextUnits) {
            msg = "item " + std::to_string(i) + " overflows its fields";
            return -1;
        }
    }
    return 0;
}
