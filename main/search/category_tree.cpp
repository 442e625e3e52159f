/*
 * Shows the loaded records' classification paths as a tree and turns the ticked nodes back into
 * matching records. Each node holds one number made of record index, depth and slot, and both
 * sorting and marking read the record through it, so the tree must be rebuilt when the records are
 * replaced or reordered. ApplyCategoryCondition clears the matches and calls MarkByCategory for
 * the ticked nodes; that method only adds matches, so the result is the union over the nodes.
 */
#include "main/search/category_tree.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/text/encoding.h"

namespace {

// The slot of the record's key that a node of the depth (and slot) shows.
int key_slot(int depth, int slot) {
    return depth < 3 ? depth : 3 + slot;
}

}  // namespace

int32_t category_tree::LevelOfText(const std::string& text) {
    // The text "指定なし" has to be caught first: its 12 bytes would otherwise count as level 4. Two
    // three-byte marks give 6 / 3 = 2.
    if (text.empty() || text == "指定なし") return -1;
    return int32_t(text.size() / 3);
}

void category_tree::BuildCategoryTree() {
    tree.DeleteAllItems();
    const auto& recs = q_.records;
    auto key_of = [&](tree_handle h) -> const QuestClassLevel& {
        // Item data 12031 means record 12, depth 3, slot 1, which key_slot turns into levels[4].
        const int32_t d = tree.GetItemData(h);
        return recs[std::size_t(d / 1000)].levels[std::size_t(key_slot((d % 1000) / 10, d % 10))];
    };
    // The child of parent (top level for kTreeNone) with the key code, or a
    // new one.
    auto find_or_add = [&](tree_handle parent, const QuestClassLevel& key, int32_t code) {
        // A node shared by several records keeps the item data of the first, whose name and sort
        // number it shows.
        tree_handle c = parent == kTreeNone ? tree.GetRootItem() : tree.GetChildItem(parent);
        for (; c != kTreeNone; c = tree.GetNextSiblingItem(c))
            if (key_of(c).code == key.code) return c;
        return tree.InsertItem(parent, utf8_to_ucs2(key.name).value_or(u""), code);
    };
    for (int32_t i = 0; i < int32_t(recs.size()); ++i) {
        const QuestSelectStyType& r = recs[std::size_t(i)];
        if (r.levels[0].code.empty()) continue;
        tree_handle deepest = find_or_add(kTreeNone, r.levels[0], i * 1000);
        std::vector<tree_handle> fourth;
        if (!r.levels[1].code.empty()) {
            deepest = find_or_add(deepest, r.levels[1], i * 1000 + 10);
            if (!r.levels[2].code.empty()) {
                deepest = find_or_add(deepest, r.levels[2], i * 1000 + 20);
                for (int slot = 0; slot < 3 && !r.levels[std::size_t(3 + slot)].code.empty(); ++slot)
                    fourth.push_back(find_or_add(deepest, r.levels[std::size_t(3 + slot)], i * 1000 + 30 + slot));
            }
        }
        if (r.condition_match) {
            // Only the end of the record's path is ticked; its ancestors get their ticks in
            // ApplyCategoryCondition.
            if (fourth.empty()) tree.SetCheck(deepest, 1);
            for (tree_handle f : fourth) tree.SetCheck(f, 1);
        }
        if (q_.env.step_progress) q_.env.step_progress(1);
    }
    tree.Walk(kTreeNone, [&](tree_handle h, int depth) {
        if (depth <= 2) tree.Expand(h);
    });
    // Every level by its keys' sort numbers, the deepest first, then the top.
    const auto by_sort_number = [&](tree_handle a, tree_handle b) {
        return key_of(a).sort_number < key_of(b).sort_number;
    };
    // Collected first, since sorting inside Walk would reorder the siblings it is stepping
    // through.
    std::vector<tree_handle> parents;
    tree.Walk(kTreeNone, [&](tree_handle h, int) {
        if (tree.ItemHasChildren(h)) parents.push_back(h);
    });
    for (auto it = parents.rbegin(); it != parents.rend(); ++it) tree.SortChildren(*it, by_sort_number);
    tree.SortChildren(kTreeNone, by_sort_number);
}

void category_tree::MarkByCategory(int32_t code, int32_t lo, int32_t hi) {
    const QuestSelectStyType& R = q_.records[std::size_t(code / 1000)];
    const int depth = (code % 1000) / 10, slot = code % 10;
    for (QuestSelectStyType& C : q_.records) {
        if (C.levels[0].code != R.levels[0].code) continue;
        // A node takes in only records whose path ends at its depth. A ticked second-level node
        // skips a record that has a third-level code; that record is reached through its own
        // deeper node.
        if (depth == 0 ? !C.levels[1].code.empty() : C.levels[1].code != R.levels[1].code) continue;
        if (depth == 1 ? !C.levels[2].code.empty() : depth >= 2 && C.levels[2].code != R.levels[2].code) continue;
        if (depth == 2 && !C.levels[3].code.empty()) continue;
        if (depth == 3) {
            const std::string& k = R.levels[std::size_t(3 + slot)].code;
            if (C.levels[3].code != k && C.levels[4].code != k && C.levels[5].code != k) continue;
        }
        if (int32_t(std::atoi(C.category_code.c_str())) != q_.CurrentBookCategory) continue;
        if (C.level < lo || C.level > hi) continue;
        if (!viewpoint.empty() && C.viewpoint_code != viewpoint) continue;
        C.condition_match = 1;
    }
}

bool category_tree::ApplyCategoryCondition() {
    // Cleared before the range test, so an empty range leaves no record matching.
    for (QuestSelectStyType& r : q_.records) r.condition_match = 0;
    const int32_t lo = effective_low(lower), hi = effective_high(upper);
    if (hi < lo) return false;
    // Ancestors are ticked before marking so that records whose path ends higher up on the same
    // branch are marked too.
    tree.Walk(kTreeNone, [&](tree_handle h, int) {
        if (!tree.GetCheck(h)) return;
        for (tree_handle p = tree.GetParentItem(h); p != kTreeNone; p = tree.GetParentItem(p)) tree.SetCheck(p, 1);
    });
    tree.Walk(kTreeNone, [&](tree_handle h, int) {
        if (tree.GetCheck(h) && tree.GetItemData(h) >= 0) MarkByCategory(tree.GetItemData(h), lo, hi);
    });
    q_.level_low = lo;
    q_.level_high = hi;
    for (QuestSelectStyType& r : q_.records) r.mark = 0;
    q_.result_kind = 2;
    return true;
}

std::vector<std::string> category_tree::TickedContentCodes() const {
    std::vector<std::string> out;
    tree.Walk(kTreeNone, [&](tree_handle h, int depth) {
        const int32_t d = tree.GetItemData(h);
        // Walk counts the fourth level as 4, while item data stores it as depth 3. A record index
        // beyond the current records is skipped.
        if (depth != 4 || !tree.GetCheck(h) || d < 0 || std::size_t(d / 1000) >= q_.records.size()) return;
        out.push_back(q_.records[std::size_t(d / 1000)].levels[std::size_t(3 + d % 10)].code);
    });
    return out;
}
