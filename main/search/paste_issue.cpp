/*
 * Turns pasted problems into ticked worksheet items by way of the result tree, which serves for a
 * while as the list of what to issue. RegisterPastedProblems gathers records on q.id_records,
 * fills the tree from them, ticks it, issues the ticked items and fills the tree from the search
 * results again. Codes link the two trees: a result code leads to a problem array entry, and entry
 * × 1000 plus the small problem's number is the worksheet code. q.records must keep its order
 * between fill and issue, since non-negative result codes are indexes into it.
 */
#include "main/search/paste_issue.h"

#include <cstdlib>
#include <unordered_set>

#include "main/search/favourite_issue.h"
#include "main/search/problem_frames.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"
#include "platform/text/encoding.h"

// Small problem codes lead to their entry as well, because the division drops the last three
// digits: -1000 and -1001 both give 0, -3002 gives 2. Codes above -1000, the root's -1 among them,
// give -1.
int32_t array_problem_entry(int32_t code) {
    if (code > -1000) return -1;
    return -code / 1000 - 1;
}

namespace {

// Gives the first match when an id occurs more than once among the search results, and -1 when
// there is none.
int32_t search_index(const quest_state& q, const std::string& id) {
    for (std::size_t j = 0; j < q.records.size(); ++j)
        if (q.records[j].problem_id == id) return int32_t(j);
    return -1;
}

// The small problems under an item: k = 1 .. the entry's small problems.
void add_small_problems(worksheet_tree& tree, tree_handle item, int32_t code, int32_t step, int32_t count) {
    // The step carries the sign of the code: item 2000 gets 2001, 2002 and so on with step 1, item
    // -3000 gets -3001, -3002 with step -1.
    for (int32_t k = 1; k <= count; ++k) {
        const tree_handle s = tree.InsertItem(item, small_problem_label(k), code + step * k);
        tree.SetImage(s, TREE_IMAGE_PRINT);
    }
}

// An absent problem array or an index outside it, such as the -1 of a record without an entry,
// counts as no small problems.
int32_t small_count(const quest_state& q, int32_t entry) {
    if (!q.env.problems || entry < 0 || entry >= int32_t(q.env.problems->entries.size())) return 0;
    return q.env.problems->entries[std::size_t(entry)].sub_count;
}

std::u16string print_name(const issue_env& env, std::size_t index) {
    return env.prints[index].second.empty() ? std::u16string(kFirstPrintName) : env.prints[index].second;
}

}  // namespace

void FillResultTreeFromIssueList(quest_state& q, worksheet_tree& result) {
    result.DeleteAllItems();
    const tree_handle root = result.InsertItem(kTreeNone, kAllProblemsText, -1);
    result.SetImage(root, TREE_IMAGE_PRINT);
    for (const QuestSelectStyType& r : q.id_records) {
        if (r.condition_match == 0) continue;
        const tree_handle item = result.InsertItem(root, result_label(r, 1), 0);
        result.SetImage(item, record_image(r.flags));
        // The search results are tried before the problem array, so a problem found in both gets
        // the non-negative code.
        if (const int32_t j = search_index(q, r.problem_id); j >= 0) {
            result.SetItemData(item, j * 1000);
            add_small_problems(result, item, j * 1000, 1, small_count(q, q.records[std::size_t(j)].mondai_index));
        } else if (const int32_t e = q.env.problems ? find_mondai(*q.env.problems, r.problem_id) : -1; e >= 0) {
            result.SetItemData(item, array_problem_code(e));
            add_small_problems(result, item, array_problem_code(e), -1, small_count(q, e));
        }
    }
    result.SetItemText(root, all_problems_text(0));
    result.Expand(root);
}

// Works in two passes: first it collects what the worksheet already holds, then it goes through
// the ticked result items. No entry is added to the array meanwhile, so the reference m stays
// valid within a step.
int32_t IssuePastedProblems(quest_state& q, const worksheet_tree& result, worksheet_tree& ws, const issue_env& env) {
    if (q.id_records.empty() || !q.env.problems) return 0;
    mondai_array& a = *q.env.problems;
    // Every code of the tree, and the last print node as the parent.
    std::unordered_set<int32_t> codes;
    int32_t counted = 0;
    tree_handle root = ws.GetRootItem(), parent = kTreeNone;
    if (root != kTreeNone)
        for (tree_handle p = ws.GetChildItem(root); p != kTreeNone; p = ws.GetNextSiblingItem(p)) {
            // After the loop parent is the last print node, under which new problems go.
            parent = p;
            for (tree_handle item = ws.GetChildItem(p); item != kTreeNone; item = ws.GetNextSiblingItem(item)) {
                codes.insert(ws.GetItemData(item));
                // Large problems alone are counted, as the labels number them; codes takes the
                // small ones too.
                ++counted;
                for (tree_handle s = ws.GetChildItem(item); s != kTreeNone; s = ws.GetNextSiblingItem(s))
                    codes.insert(ws.GetItemData(s));
            }
        }
    const bool collected_none = codes.empty();
    auto ensure_root = [&] {
        if (root != kTreeNone) return;
        root = ws.InsertItem(kTreeNone, kAllProblemsText, -1);
        ws.SetImage(root, TREE_IMAGE_PRINT);
    };
    // A print node at the end of the root, named after the print at the
    // index (with its code, or -3 for the first node of an empty tree) or
    // "プリントNo.1" (-3).
    auto add_print_node = [&](int32_t index, bool first_of_empty) {
        ensure_root();
        const bool valid = index >= 0 && std::size_t(index) < env.prints.size();
        // The index is checked against env.prints first; an index of -1 falls back to the first
        // print's name and code -3.
        const int32_t code = valid && !first_of_empty ? print_node_data(env.prints[std::size_t(index)].first) : -3;
        const tree_handle p = ws.InsertItem(root, valid ? print_name(env, std::size_t(index)) : kFirstPrintName, code);
        ws.SetImage(p, TREE_IMAGE_PRINT);
        ws.SetCheck(p, 1);
        return p;
    };

    int32_t added = 0;
    bool any = false;
    const tree_handle rroot = result.GetRootItem();
    for (tree_handle item = rroot == kTreeNone ? kTreeNone : result.GetChildItem(rroot); item != kTreeNone;
         item = result.GetNextSiblingItem(item)) {
        if (!result.GetCheck(item)) continue;
        const int32_t c = result.GetItemData(item);
        int32_t entry = -1;
        // A negative code names an array entry directly: -3000 is entry 2. Otherwise c / 1000 is a
        // search result, whose mondai_index gives the entry: 4000 reads q.records[4].
        if (c < 0) {
            entry = array_problem_entry(c);
        } else if (std::size_t(c / 1000) < q.records.size()) {
            entry = q.records[std::size_t(c / 1000)].mondai_index;
        }
        if (entry < 0 || entry >= int32_t(a.entries.size())) continue;
        Mondai& m = a.entries[std::size_t(entry)];
        const int32_t key = entry * 1000;
        any = true;
        tree_handle large_item = kTreeNone;
        if (codes.count(key)) {
            ensure_root();
            // The new print node also becomes the parent for the problems that follow in this
            // paste.
            if (m.print_header_index >= 0) parent = add_print_node(m.print_header_index, false);
            large_item = ws.FindItemByData(key);
        } else {
            const QuestSelectStyType* r = nullptr;
            for (const QuestSelectStyType& rec : q.id_records)
                if (rec.problem_id == m.id) {
                    r = &rec;
                    break;
                }
            // Without a record on the id list there is nothing to label the item with, so the
            // problem is passed over before it is counted.
            if (!r) continue;
            ensure_root();
            ++added;
            // Numbering goes on from the problems already there: with 99 on the tree the first new
            // one is number 100.
            const int32_t n = counted + added;
            // The entry's copy of the record and its book folder, as issuing
            // from the result page gives them.
            m.search = *r;
            // The copied record may carry another index or none, so it is set to this entry.
            m.search.mondai_index = entry;
            m.folder_name = r->problem_id.starts_with("8") ? std::string(kOwnBookId) : r->book_id;
            m.book_folder = m.folder_name;
            m.pending_issue = 0;
            m.worksheet_ticked = 1;
            m.doc_flag = m.doc_value_a = m.doc_value_b = 0;
            m.tree_order = m.print_position = -1;
            // parent is still missing only if the worksheet had no print node at all. Then n is 1
            // and the node gets code -3, though its name may come from the entry's own print.
            if (parent == kTreeNone) parent = add_print_node(m.print_header_index, collected_none && n == 1);
            FreeMondaiBuffers(m);
            large_item = ws.InsertItem(parent, worksheet_label(n, *r), key);
            ws.SetImage(large_item, record_image(r->flags));
            ws.SetCheck(large_item, 1);
            // Problems of another book category are shown in grey: "03" reads as 3 and is compared
            // with the current category. Ids beginning with 8 are exempt.
            if (!r->problem_id.starts_with("8") && std::atoi(r->category_code.c_str()) != q.CurrentBookCategory)
                ws.SetItemColor(large_item, 0x808080);
            // A second result item for the same entry now takes the branch for problems already on
            // the tree.
            codes.insert(key);
        }
        if (large_item == kTreeNone) continue;
        // Small problems: k = 1, 2 … in the result item's order.
        int32_t k = 0;
        for (tree_handle s = result.GetChildItem(item); s != kTreeNone; s = result.GetNextSiblingItem(s)) {
            ++k;
            // k counts unticked items as well, so that item k stays paired with subs[k - 1]. sub
            // is null when the entry has no such small problem.
            mondai_sub* sub = m.sub_count > 0 && k <= int32_t(m.subs.size()) ? &m.subs[std::size_t(k - 1)] : nullptr;
            if (!result.GetCheck(s)) {
                if (sub) sub->ticked = sub->tick_state = 0;
                continue;
            }
            const int32_t code = key + k;
            // A small problem already on the worksheet keeps its item and its flags.
            if (codes.count(code)) continue;
            const tree_handle si = ws.InsertItem(large_item, result.GetItemText(s), code);
            ws.SetImage(si, TREE_IMAGE_PRINT);
            ws.SetCheck(si, 1);
            codes.insert(code);
            if (sub) {
                sub->ticked = 1;
                sub->tick_state = 0;
            }
        }
    }
    if (any && root != kTreeNone) ws.Expand(root);
    if (root != kTreeNone) {
        // The total is written even when nothing was added, so an existing root shows the right
        // count.
        ws.SetItemText(root, all_problems_text(counted + added));
        ws.SetItemColor(root, 0);
    }
    return added;
}

// The order of the steps matters: records, entries, frames and marks must be ready before the tree
// is filled, and the tree must be ticked before issuing, which skips unticked items.
int32_t RegisterPastedProblems(quest_state& q, worksheet_tree& result, worksheet_tree& worksheet,
                               const std::vector<int32_t>& entries,
                               const std::vector<std::pair<std::string, std::string>>& keys, const issue_env& env) {
    q.id_records.clear();
    mondai_array* a = q.env.problems;
    for (int32_t e : entries) {
        // Entry numbers outside the array are skipped, as are all of them when there is no array.
        if (!a || e < 0 || e >= int32_t(a->entries.size())) continue;
        Mondai& m = a->entries[std::size_t(e)];
        // The record from the search results when the problem is among
        // them (every such record marked), else the entry's copy.
        QuestSelectStyType record = m.search;
        bool found = false;
        for (QuestSelectStyType& r : q.records)
            if (r.problem_id == m.id) {
                r.condition_match = 1;
                // The first matching search result supplies the record; later duplicates are just
                // marked.
                if (!found) record = r;
                found = true;
            }
        record.condition_match = 1;
        record.mondai_index = e;
        q.id_records.push_back(record);
    }
    // The records loaded by their keys join those of the entries.
    if (!keys.empty()) LoadRecordsByIds(q, keys, 2);
    // Loaded records need the flag as well, since the tree fill leaves out those with 0.
    for (QuestSelectStyType& r : q.id_records) r.condition_match = 1;
    // Comes before the frames, because the loop below passes over ids that have no entry.
    EnsureMondaiEntries(q);
    problem_frames_env fenv{q.env.data_root, q.env.problems, env.from_package};
    if (a)
        for (const QuestSelectStyType& r : q.id_records)
            if (const int32_t e = find_mondai(*a, r.problem_id); e >= 0 && !a->entries[std::size_t(e)].frames_loaded) {
                std::string msg;
                LoadProblemFrames(fenv, r.problem_id, msg);
                // The entry is indexed anew after the load, which works on the same array through
                // fenv.
                a->entries[std::size_t(e)].frames_loaded = 1;
            }
    // The marks come before the fill, which picks each item's image from the record's flags.
    RefreshMarksIfDbChanged(q, true);
    FillResultTreeFromIssueList(q, result);
    result.Walk(result.GetRootItem(), [&](tree_handle item, int) { result.SetCheck(item, 1); });
    const int32_t added = IssuePastedProblems(q, result, worksheet, env);
    // Must wait until the issue is done, since that reads the codes and ticks this refill
    // replaces.
    FillResultTree(q, result);
    return added;
}
