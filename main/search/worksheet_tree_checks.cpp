/*
 * Keeps ticks, colours and images of the worksheet tree in step with the problem array, and works
 * out what the menu and the similar search offer for an item. The tree has four levels: root,
 * prints, problems, sub-questions. Item data links it to the array: a value of zero or more holds
 * entry and sub-question number, while print items have codes of their own and no entry. Tick
 * changes are first settled inside the tree, downwards and upwards; ApplyTreeTicks then copies the
 * result into the array. UncheckResultItems works on the result tree, whose data index the search
 * records instead.
 */
#include "main/search/worksheet_tree_checks.h"

#include <cstdlib>

#include "main/search/problem_frames.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"

namespace {

// Finds the array entry behind an item. A sub-question gives the entry of its problem, so 2003 and
// 2000 both lead to entry 2. Null comes back for no item, for negative data such as a print's, and
// for an index past the end, so callers have to test it. The pointer goes into the vector and is
// good only until entries are added or removed.
Mondai* entry_of(quest_state& q, const worksheet_tree& tree, tree_handle item) {
    if (!q.env.problems || item == kTreeNone) return nullptr;
    const int32_t data = tree.GetItemData(item);
    if (data < 0) return nullptr;
    const std::size_t i = std::size_t(problem_code_entry(data));
    return i < q.env.problems->entries.size() ? &q.env.problems->entries[i] : nullptr;
}

const Mondai* entry_of(const quest_state& q, const worksheet_tree& tree, tree_handle item) {
    // The cast only reaches the overload above, which reads q and changes nothing in it.
    return entry_of(const_cast<quest_state&>(q), tree, item);
}

bool has_problem_items(const worksheet_tree& tree) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return false;
    for (tree_handle pn = tree.GetChildItem(root); pn != kTreeNone; pn = tree.GetNextSiblingItem(pn))
        if (tree.GetChildItem(pn) != kTreeNone) return true;
    return false;
}

bool starts_with_any(std::string_view id, std::initializer_list<std::string_view> heads) {
    for (std::string_view h : heads)
        if (id.starts_with(h)) return true;
    return false;
}

}  // namespace

uint32_t problem_colour(const quest_state& q, const Mondai& m) {
    if (m.id.starts_with("8")) return 0;
    // Compared as numbers, so the code "01" matches category 1.
    return std::atoi(m.search.category_code.c_str()) == q.CurrentBookCategory ? 0 : kTreeGrey;
}

// Looks one level down, which is enough for a problem, whose children are the sub-questions. For a
// print it would see the problems but not their sub-questions.
int HasTickedBelow(const worksheet_tree& tree, tree_handle item) {
    if (tree.GetCheck(item)) return 1;
    for (tree_handle c = tree.GetChildItem(item); c != kTreeNone; c = tree.GetNextSiblingItem(c))
        if (tree.GetCheck(c)) return 1;
    return 0;
}

// The item's own tick has to be set before the call, since that is what is handed down. For a
// print the parent's tick is used instead: below an unticked root its problems are cleared even if
// the print itself is ticked.
void CheckDescendants(worksheet_tree& tree, tree_handle item) {
    if (!tree.IsItem(item)) return;
    int32_t state = tree.GetCheck(item);
    if (is_print_node_data(tree.GetItemData(item))) {
        const tree_handle parent = tree.GetParentItem(item);
        state = parent == kTreeNone ? 1 : tree.GetCheck(parent);
    }
    tree.Walk(item, [&](tree_handle c, int) {
        if (!is_print_node_data(tree.GetItemData(c))) tree.SetCheck(c, state);
    });
}

// Climbs from the item's parent to the root, so each level is judged after the one below it has
// been updated. An item with data of zero or more is a problem and gets ticked; prints and the
// root have negative data and are left as they are while a child is ticked.
void UpdateAncestorChecks(worksheet_tree& tree, tree_handle item) {
    for (tree_handle p = tree.GetParentItem(item); p != kTreeNone; p = tree.GetParentItem(p)) {
        bool any = false;
        for (tree_handle c = tree.GetChildItem(p); c != kTreeNone && !any; c = tree.GetNextSiblingItem(c))
            any = tree.GetCheck(c) != 0;
        const int32_t data = tree.GetItemData(p);
        if (any) {
            if (data >= 0) tree.SetCheck(p, 1);
        } else {
            tree.SetCheck(p, is_print_node_data(data) ? 1 : 0);
        }
    }
}

// Stricter than UpdateAncestorChecks: one unticked sibling is enough to clear the parent. With
// sub-questions 1 and 2 and only 1 ticked, the problem loses its tick, and that new state then
// counts among its own siblings.
void PropagateCheckUp(worksheet_tree& tree, tree_handle item) {
    while (item != kTreeNone) {
        tree_handle up = tree.GetParentItem(item);
        if (up == kTreeNone) return;
        // Steps over the print, so a problem's result goes to the root. The siblings still come
        // from the direct parent, which means the root is judged here by the problems of one
        // print.
        if (is_print_node_data(tree.GetItemData(up))) up = tree.GetParentItem(up);
        if (up == kTreeNone) return;
        bool all = true;
        const tree_handle parent = tree.GetParentItem(item);
        for (tree_handle c = tree.GetChildItem(parent); c != kTreeNone && all; c = tree.GetNextSiblingItem(c))
            all = tree.GetCheck(c) != 0;
        tree.SetCheck(up, all ? 1 : 0);
        item = up;
    }
}

void SetRootCheck(worksheet_tree& tree) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return;
    bool any = false, all = true;
    for (tree_handle pn = tree.GetChildItem(root); pn != kTreeNone; pn = tree.GetNextSiblingItem(pn))
        for (tree_handle item = tree.GetChildItem(pn); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            any = true;
            const bool ticked = tree.GetCheck(item) != 0;
            if (!ticked) all = false;
            // The sub-questions of an unticked problem need no look, as all is already false by
            // then.
            for (tree_handle s = tree.GetChildItem(item); s != kTreeNone && ticked; s = tree.GetNextSiblingItem(s))
                if (!tree.GetCheck(s)) all = false;
        }
    // With no problem under any print, all would still be true; the test keeps the root's present
    // tick in that case.
    if (any) tree.SetCheck(root, all ? 1 : 0);
}

int RefreshChecks(worksheet_tree& tree) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return 0;
    tree_handle first = kTreeNone;
    tree.Walk(kTreeNone, [&](tree_handle c, int) {
        // The walk runs on to its end; the test on first keeps the earliest match.
        if (first == kTreeNone && tree.GetCheck(c) && tree.GetItemData(c) >= 0) first = c;
    });
    if (first != kTreeNone) PropagateCheckUp(tree, first);
    // Has to come after PropagateCheckUp, which sets the root from a single print. This goes
    // through the problems of every print and replaces that value.
    SetRootCheck(tree);
    return 0;
}

// Copies the ticks from tree to array. A problem without a tick of its own still counts as printed
// when one of its sub-questions has one.
void ApplyTreeTicks(quest_state& q, worksheet_tree& tree) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone || !q.env.problems) return;
    const problem_frames_env frames{q.env.data_root, q.env.problems, q.env.package_source != 0};
    int32_t p = 0;
    // p counts prints, empty ones included, so it is the position of the print under the root.
    for (tree_handle pn = tree.GetChildItem(root); pn != kTreeNone; pn = tree.GetNextSiblingItem(pn), ++p) {
        tree.SetItemColor(root, 0);
        for (tree_handle item = tree.GetChildItem(pn); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            Mondai* m = entry_of(q, tree, item);
            if (!m) continue;
            if (HasTickedBelow(tree, item)) {
                if (!m->frames_loaded) {
                    // An entry that already holds its problem (from the
                    // worksheet document) is not read again: without a
                    // problem file the reading would leave it empty.
                    std::string msg;
                    // m is used again after this call, so loading must not move the entries of the
                    // array.
                    if (m->frame_text_all.empty() && m->lines.empty() && m->sub_count == 0)
                        LoadProblemFrames(frames, m->id, msg);
                    // Set whether or not a file was read, so the block runs once per entry. The
                    // print index below is therefore taken only on that first pass.
                    m->frames_loaded = 1;
                    if (tree.GetChildItem(pn) == item) m->print_header_index = p;
                }
                m->worksheet_ticked = 1;
            } else {
                m->worksheet_ticked = 0;
            }
            const uint32_t colour = problem_colour(q, *m);
            for (tree_handle s = tree.GetChildItem(item); s != kTreeNone; s = tree.GetNextSiblingItem(s)) {
                const int32_t k = problem_code_sub(tree.GetItemData(s));
                // Sub-question numbers start at 1 and the vector at 0: number 3 goes to subs[2].
                // Numbers outside the vector are skipped. The tick is copied even when the problem
                // is not printed.
                if (k >= 1 && k <= int32_t(m->subs.size())) m->subs[std::size_t(k - 1)].ticked = tree.GetCheck(s);
                tree.SetItemColor(s, colour);
            }
            tree.SetItemColor(item, colour);
        }
    }
    SetRootCheck(tree);
}

int RefreshItemImages(quest_state& q, worksheet_tree& tree) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return 0;
    for (tree_handle pn = tree.GetChildItem(root); pn != kTreeNone; pn = tree.GetNextSiblingItem(pn)) {
        // Comes before this print's problems are visited, because their images are made from the
        // flags it may refresh.
        RefreshMarksIfDbChanged(q, false);
        tree.SetImage(pn, TREE_IMAGE_PRINT);
        tree.SetItemColor(pn, 0);
        tree.SetItemColor(root, 0);
        for (tree_handle item = tree.GetChildItem(pn); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            const Mondai* m = entry_of(q, tree, item);
            if (!m) continue;
            const uint32_t colour = problem_colour(q, *m);
            tree.SetItemColor(item, colour);
            tree.SetImage(item, record_image(m->search.flags));
            for (tree_handle s = tree.GetChildItem(item); s != kTreeNone; s = tree.GetNextSiblingItem(s))
                tree.SetItemColor(s, colour);
        }
    }
    return 0;
}

int CanSearchSimilar(const worksheet_tree& tree, tree_handle selected) {
    if (!has_problem_items(tree)) return 0;
    // IsItem is asked first, so the data is read only from a handle that belongs to the tree.
    return tree.IsItem(selected) && tree.GetItemData(selected) >= 0 ? 1 : 0;
}

// Cuts the list at its commas and compares whole codes, so part of a code does not match.
// "01000001,01000002," gives two codes; the last comma leaves an empty rest, which ends the loop.
bool book_is_selected(const quest_state& q, std::string_view book) {
    std::string_view list = q.SelectedBookList;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view code = list.substr(0, comma);
        if (!code.empty() && code.front() != ' ' && code == book) return true;
        // Needed for a list without a closing comma: npos + 1 wraps to 0, nothing would be removed
        // and the loop would not end.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

bool similar_search_allowed(const quest_state& q, const worksheet_tree& tree, tree_handle item) {
    const Mondai* m = entry_of(q, tree, item);
    if (!m) return false;
    return std::atoi(m->search.category_code.c_str()) == q.CurrentBookCategory && book_is_selected(q, m->book_folder);
}

// Decides from the outside in: root, print, then problem or sub-question, each returning early
// with what is set so far. remove starts as true, so it stays on unless a branch changes it, as
// the root does when it has no children.
tree_menu_state WorksheetMenuState(const quest_state& q, const worksheet_tree& tree, tree_handle item,
                                   const std::function<bool(const std::string& id)>& exists_in_database) {
    tree_menu_state s;
    if (!tree.IsItem(item)) return s;
    const tree_handle parent = tree.GetParentItem(item);
    const int32_t data = tree.GetItemData(item);
    if (parent == kTreeNone) {
        s.remove = tree.ItemHasChildren(item);
        return s;
    }
    if (is_print_node_data(data)) {
        s.print_menu = true;
        s.print_properties = true;
        // The first print under the root cannot be released.
        s.release = tree.GetChildItem(parent) != item;
        return s;
    }
    const tree_handle prev = tree.GetPrevSiblingItem(item);
    const bool problem = problem_code_sub(data) == 0 && is_print_node_data(tree.GetItemData(parent));
    s.up = true;
    // The first problem of a print can still move up into the print before it; the first
    // sub-question has nowhere to go. Moving down follows the same idea with the next print.
    if (prev == kTreeNone && (!problem || tree.GetPrevSiblingItem(parent) == kTreeNone)) s.up = false;
    if (prev != kTreeNone && tree.GetItemData(prev) < 0) s.up = false;
    s.down = tree.GetNextSiblingItem(item) != kTreeNone ||
             (problem && tree.GetNextSiblingItem(parent) != kTreeNone);
    const Mondai* m = entry_of(q, tree, item);
    if (!m) return s;
    // Returns ahead of the database and category tests below, so these problems offer their
    // properties without being looked up, but no similar search.
    if (starts_with_any(m->id, {"90", "91", "8"})) {
        s.properties = true;
        return s;
    }
    // An empty function skips the lookup. A problem that is not found or belongs to another
    // category keeps up, down and remove as set above.
    if ((exists_in_database && !exists_in_database(m->id)) ||
        std::atoi(m->search.category_code.c_str()) != q.CurrentBookCategory)
        return s;
    s.properties = true;
    s.similar = book_is_selected(q, m->book_folder);
    return s;
}

void UncheckResultItems(const quest_state& q, worksheet_tree& result, std::string_view problem_id, int32_t n,
                        bool all) {
    const tree_handle top = result.GetRootItem();
    if (top == kTreeNone) return;
    if (all) {
        result.SetCheck(top, 0);
        result.Walk(top, [&](tree_handle c, int) { result.SetCheck(c, 0); });
        return;
    }
    // The id of the record an item stands for, or an empty view when its data is negative or past
    // the records. The view points into q.records.
    auto id_of = [&](tree_handle item) -> std::string_view {
        const int32_t data = result.GetItemData(item);
        const std::size_t r = std::size_t(data < 0 ? 0 : problem_code_entry(data));
        return data >= 0 && r < q.records.size() ? std::string_view(q.records[r].problem_id) : std::string_view();
    };
    // Goes on after a match, since several records can have the same problem id. With n 2 only
    // sub-question 2 is cleared and the problem's own tick stays; with n 0 the problem and its
    // sub-questions are cleared.
    for (tree_handle item = result.GetChildItem(top); item != kTreeNone; item = result.GetNextSiblingItem(item)) {
        if (id_of(item) != problem_id) continue;
        if (n == 0) result.SetCheck(item, 0);
        for (tree_handle s = result.GetChildItem(item); s != kTreeNone; s = result.GetNextSiblingItem(s))
            if (n == 0 || problem_code_sub(result.GetItemData(s)) == n) result.SetCheck(s, 0);
    }
}
