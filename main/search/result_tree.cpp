/*
 * Fills the result tree from the search state and keeps its ticks and worksheet marks in step.
 * FillResultTree picks the records by result kind, and insert_record turns each into an item whose
 * data is the record index times 1000, plus the number for a small problem. Result items therefore
 * index q.records, while worksheet items index the problem array; mondai_index links the two.
 * PropagateTreeCheck and UpdateIssueButtons follow different rules for the root, so the order in
 * which they run decides its tick.
 */
#include "main/search/result_tree.h"

#include <cstdio>
#include <unordered_map>

#include "main/search/quest_marks.h"
#include "platform/text/encoding.h"

namespace {

// Text that does not convert gives an empty string. Labels are converted in one piece, so one bad
// byte in a book name empties the whole label.
std::u16string result_tree_wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

}  // namespace

int32_t record_image(uint32_t flags) {
    const bool issued = flags & QUEST_ISSUED, favourite = flags & QUEST_FAVOURITE;
    return issued && favourite ? 3 : issued ? 1 : favourite ? 2 : 0;
}

// With book B, type T, level 2 and title Q, the full form is 【B：T：2】Q. Category 02 shortens it to
// 【B】Q except for kind 3, and kind 5 shows the title alone.
std::u16string result_label(const QuestSelectStyType& r, int32_t result_kind) {
    if (result_kind == 5) return result_tree_wide(r.title);
    if (result_kind != 3 && r.category_code == "02") return result_tree_wide("【" + r.book_name + "】" + r.title);
    return result_tree_wide("【" + r.book_name + "：" + r.type_name + "：" + std::to_string(r.level) + "】" + r.title);
}

std::u16string all_problems_text(int32_t count) {
    return u"全ての問題(" + result_tree_wide(std::to_string(count)) + u"問)";
}

std::u16string small_problem_label(int32_t j) {
    return result_tree_wide("(" + std::to_string(j) + ") 問題 " + std::to_string(j));
}

namespace {

// One record item with its small problems; i is the record's index.
void insert_record(const quest_state& q, worksheet_tree& tree, tree_handle root, int32_t i,
                   const std::u16string& label) {
    const QuestSelectStyType& r = q.records[std::size_t(i)];
    // Dividing the data by 1000 gives the record index back, for sub-items too: 5002 is small
    // problem 2 of record 5. This holds while j stays below 1000.
    const tree_handle item = tree.InsertItem(root, label, i * 1000);
    tree.SetImage(item, record_image(r.flags));
    // A problem already on the worksheet is grey and cannot be ticked.
    if (r.mark) tree.SetItemColor(item, 0x808080);
    // The number of small problems comes from the linked problem entry. Without an array, or with
    // an index outside it, the item simply gets no sub-items.
    int32_t subs = 0;
    if (q.env.problems && r.mondai_index >= 0 && r.mondai_index < int32_t(q.env.problems->entries.size()))
        subs = q.env.problems->entries[std::size_t(r.mondai_index)].sub_count;
    for (int32_t j = 1; j <= subs; ++j) {
        const tree_handle sub = tree.InsertItem(item, small_problem_label(j), i * 1000 + j);
        tree.SetImage(sub, TREE_IMAGE_PRINT);
    }
}

// The records of a search's own list (the issue history's records, the own
// problems an own-problem search found), every one it holds whatever the
// level range, each as the loaded record of its problem id: that is the
// record the item's data names and whose marks it shows. A problem that is
// not loaded has no item.
template <typename List, typename Id, typename Label>
int32_t insert_listed(const quest_state& q, worksheet_tree& tree, tree_handle root, const List& list, Id id,
                      Label label) {
    std::unordered_map<std::string, int32_t> by_id;
    by_id.reserve(q.records.size());
    // Runs backwards so that the lowest index wins when an id occurs twice: for records 3 and 7, 7
    // is stored first and 3 replaces it. With no records the loop does not start.
    for (int32_t i = int32_t(q.records.size()); i-- > 0;) by_id[q.records[std::size_t(i)].problem_id] = i;
    int32_t count = 0;
    for (const auto& entry : list) {
        const auto at = by_id.find(id(entry));
        if (at == by_id.end()) continue;
        // The label comes from the list's entry, while image, colour and data come from the loaded
        // record.
        insert_record(q, tree, root, at->second, label(entry));
        ++count;
    }
    return count;
}

}  // namespace

int32_t FillResultTree(quest_state& q, worksheet_tree& tree, const result_fill_env& env) {
    tree.DeleteAllItems();
    // The text is a placeholder until the count is known. Data -1 keeps the root apart from record
    // 0, whose data is 0.
    const tree_handle root = tree.InsertItem(kTreeNone, kAllProblemsText, -1);
    tree.SetImage(root, TREE_IMAGE_PRINT);
    // Has to come before the items are made, because insert_record reads the flags for the image.
    RefreshMarksIfDbChanged(q, false);
    int32_t count = 0;
    if (q.result_kind == 4) {
        // Holds pointers into q.history_records, so that vector must not change until
        // insert_listed returns.
        std::vector<const QuestSelectStyType*> found;
        for (const QuestSelectStyType& h : q.history_records)
            if (h.condition_match == 1) found.push_back(&h);
        count = insert_listed(
            q, tree, root, found, [](const QuestSelectStyType* h) { return h->problem_id; },
            [](const QuestSelectStyType* h) { return result_label(*h, 4); });
    } else if (q.result_kind == 5) {
        count = insert_listed(
            q, tree, root, q.own_results, [](const tagFcminiMydbQuestInfo& o) { return o.QuestID; },
            [](const tagFcminiMydbQuestInfo& o) { return result_tree_wide(o.QuestTitle); });
    }
    // Kinds 4 and 5 were listed above, and the condition ends this loop at once for them.
    for (int32_t i = 0; q.result_kind != 4 && q.result_kind != 5 && i < int32_t(q.records.size()); ++i) {
        const QuestSelectStyType& r = q.records[std::size_t(i)];
        // Both ends of the range count: low 2 and high 3 keep levels 2 and 3.
        if (r.level < q.level_low || r.level > q.level_high) continue;
        // Kind 3 goes by the source match alone. The other kinds go by the condition match and
        // also drop ids starting with 8 unless env.from_package is set.
        if (q.result_kind == 3) {
            if (r.source_match != 1) continue;
        } else if (r.condition_match != 1 || (r.problem_id.starts_with("8") && !env.from_package)) {
            continue;
        }
        insert_record(q, tree, root, i, result_label(r, q.result_kind));
        ++count;
    }
    tree.SetItemText(root, all_problems_text(count));
    tree.Expand(root);
    UpdateIssueButtons(tree);
    return count;
}

bool IsCheckedDeep(const worksheet_tree& tree, tree_handle item) {
    if (tree.GetCheck(item)) return true;
    bool any = false;
    // The walk leaves out the item itself, which is why its own tick is tested first.
    tree.Walk(item, [&](tree_handle c, int) { any = any || tree.GetCheck(c); });
    return any;
}

void PropagateTreeCheck(worksheet_tree& tree, tree_handle item) {
    const int32_t state = tree.GetCheck(item);
    tree.Walk(item, [&](tree_handle c, int) { tree.SetCheck(c, state); });
    // Goes upwards from the nearest parent, since each ancestor reads its direct children and the
    // level below must be settled first. Unticking the last ticked child thus unticks the parent,
    // then the grandparent if nothing else under it is ticked.
    for (tree_handle p = tree.GetParentItem(item); p != kTreeNone; p = tree.GetParentItem(p)) {
        int32_t any = 0;
        for (tree_handle c = tree.GetChildItem(p); c != kTreeNone; c = tree.GetNextSiblingItem(c))
            any = any || tree.GetCheck(c);
        tree.SetCheck(p, any);
    }
}

int32_t UpdateIssueButtons(worksheet_tree& tree) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return 0;
    int32_t ticked = 0, items = 0;
    // Small problems count as items too, so a ticked record with two ticked small problems adds 3
    // to the result.
    tree.Walk(root, [&](tree_handle c, int) {
        ++items;
        ticked += tree.GetCheck(c) ? 1 : 0;
    });
    // The root needs all items ticked here, whereas PropagateTreeCheck ticks it for any. With one
    // of three ticked, this call turns the root off again. An empty tree leaves the root's tick
    // alone.
    if (items > 0) tree.SetCheck(root, ticked == items ? 1 : 0);
    return ticked;
}

void MarkWorksheetProblems(quest_state& q, const worksheet_tree& worksheet) {
    if (!q.env.problems) return;
    mondai_array& a = *q.env.problems;
    // The entries on the tree first, then one pass over the records: the
    // records are many (every problem of the loaded books), the tree small.
    std::vector<char> on_tree(a.entries.size(), 0);
    bool any = false;
    worksheet.Walk(kTreeNone, [&](tree_handle item, int) {
        const int32_t data = worksheet.GetItemData(item);
        // Negative data belong to the root and the print nodes, which name no problem.
        if (data < 0) return;
        const std::size_t index = std::size_t(problem_code_entry(data));
        // A sub-question leads to its problem's entry, so 1002 marks entry 1. Data pointing past
        // the array are passed over.
        if (index >= a.entries.size()) return;
        a.entries[index].search.mark = 1;
        on_tree[index] = 1;
        any = true;
    });
    if (!any) return;
    // Marks are only set here; a problem taken off the worksheet keeps its mark until ClearMarks
    // runs.
    for (QuestSelectStyType& r : q.records)
        if (r.mondai_index >= 0 && std::size_t(r.mondai_index) < on_tree.size() && on_tree[std::size_t(r.mondai_index)])
            r.mark = 1;
}

void ClearMarks(quest_state& q) {
    for (QuestSelectStyType& r : q.records) r.mark = 0;
    // MarkWorksheetProblems marks both records and entries, so both are cleared.
    if (q.env.problems)
        for (Mondai& m : q.env.problems->entries) m.search.mark = 0;
}
