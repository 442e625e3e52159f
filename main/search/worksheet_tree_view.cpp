// The worksheet tree rebuilt from itself and the print table, and the saved
// tree of an opened worksheet applied once.

#include "main/search/worksheet_tree_view.h"

#include <algorithm>

#include "main/search/issue.h"
#include "main/search/result_tree.h"

namespace {

// One large problem or item of the tree as it was.
struct node_record {
    // For a large problem, data divided by 1000 is its index in the problem list (see entry); a
    // sub-question's value is carried through unread.
    int32_t data = 0;
    bool large = false;
    std::u16string label;
    int32_t check = 0, image = 0;
    bool expanded = false;
    uint32_t colour = 0;
};

// Works in one pass over member state: read() flattens the old tree into records_,
// insert_records() builds new nodes from them, and print_nodes_, print_ and current_ track the
// prints made so far. The handles belong to the tree being built, so an object serves a single
// run.
class tree_view_rebuild {
  public:
    explicit tree_view_rebuild(worksheet_view_env& env) : env_(env), ws_(*env.worksheet) {}

    // read() has to come before DeleteAllItems, because labels, ticks, images, colours and
    // expanded states exist nowhere else once the items are gone.
    void run() {
        read();
        ws_.DeleteAllItems();
        root_ = ws_.InsertItem(kTreeNone, kAllProblemsText, -1);
        ws_.SetImage(root_, TREE_IMAGE_PRINT);
        int32_t large = 0;
        if (!records_.empty()) {
            large = insert_records();
            // Prints behind the last one reached hold no problem. They still get an empty node
            // here, otherwise drop_prints_without_node would take them out of the table.
            for (int32_t i = current_ + 1; i < print_count(); ++i) add_print(i, print_name(i), print_data(i));
            ws_.Expand(root_);
        } else {
            for (int32_t i = 0; i < print_count(); ++i) add_print(i, print_name(i), print_data(i));
            if (print_count() > 0) ws_.Expand(root_);
        }
        restore_print_states();
        drop_prints_without_node();
        // expand_ receives a problem before its sub-questions are inserted, so expanding waits
        // until the tree is complete.
        for (tree_handle item : expand_) ws_.Expand(item);
        // The number of large problems is known only after the insertion, so the text given to the
        // root above is replaced here.
        ws_.SetItemText(root_, all_problems_text(large));
        ws_.SetItemColor(root_, 0);
        if (env_.update_labels) env_.update_labels(ws_);
    }

  private:
    int32_t print_count() const { return env_.prints ? env_.prints->count : 0; }

    std::u16string print_name(int32_t i) const {
        if (i < 0 || i >= print_count()) return std::u16string(kFirstPrintName);
        const std::u16string name = SjisToWideString(env_.prints->records[std::size_t(i)].print_name);
        return name.empty() ? std::u16string(kFirstPrintName) : name;
    }

    // -3 is the data of a print node that has no record in the table.
    int32_t print_data(int32_t i) const {
        if (i < 0 || i >= print_count()) return -3;
        return print_node_data(env_.prints->records[std::size_t(i)].print_id);
    }

    // Keeps the print nodes' expanded states by print id, not the nodes themselves; those are made
    // again from the table. A print without children is noted as expanded, so it opens if it holds
    // problems after the rebuild.
    void read() {
        const tree_handle root = ws_.GetRootItem();
        if (root == kTreeNone) return;
        for (tree_handle pn = ws_.GetChildItem(root); pn != kTreeNone; pn = ws_.GetNextSiblingItem(pn)) {
            const int32_t id = print_id_of_node(ws_.GetItemData(pn));
            if (!ws_.ItemHasChildren(pn)) {
                read_states_.emplace_back(id, 1);
                continue;
            }
            read_states_.emplace_back(id, ws_.IsExpanded(pn) ? 1 : 0);
            for (tree_handle p = ws_.GetChildItem(pn); p != kTreeNone; p = ws_.GetNextSiblingItem(p)) {
                // A problem is followed directly by its sub-questions. insert_records relies on
                // this order to find their parent.
                records_.push_back(record(p, true));
                for (tree_handle s = ws_.GetChildItem(p); s != kTreeNone; s = ws_.GetNextSiblingItem(s))
                    records_.push_back(record(s, false));
            }
        }
    }

    node_record record(tree_handle item, bool large) const {
        return {ws_.GetItemData(item), large, ws_.GetItemText(item), ws_.GetCheck(item), ws_.GetImage(item),
                large && ws_.IsExpanded(item), ws_.GetItemColor(item)};
    }

    // Makes the new node the current print: problems inserted afterwards go under print_ until the
    // next call.
    tree_handle add_print(int32_t index, const std::u16string& name, int32_t data) {
        const tree_handle node = ws_.InsertItem(root_, name, data);
        ws_.SetImage(node, TREE_IMAGE_PRINT);
        ws_.SetItemColor(node, 0);
        ws_.SetCheck(node, 1);
        print_nodes_.push_back(node);
        current_ = index;
        print_ = node;
        return node;
    }

    Mondai* entry(int32_t data) const {
        if (!env_.problems || data < 0) return nullptr;
        // Data 3002 gives entry 3; the remainder plays no part in the lookup.
        const std::size_t i = std::size_t(data / 1000);
        return i < env_.problems->entries.size() ? &env_.problems->entries[i] : nullptr;
    }

    // Replays the records in order. A large problem with a print index of 0 or above opens that
    // print, one with -1 stays in the current print, and a sub-question goes under the last large
    // problem. Returns the number of large problems.
    int32_t insert_records() {
        int32_t large = 0;
        tree_handle last_large = kTreeNone;
        for (const node_record& r : records_) {
            Mondai* m = r.large ? entry(r.data) : nullptr;
            const int32_t h = m ? m->print_header_index : -1;
            if (r.large && h >= 0) {
                // Fills in the prints that no problem opens. With current_ 0 and h 3, the loop
                // adds prints 1 and 2, and the line after it adds print 3.
                while (h - current_ > 1) {
                    const int32_t next = current_ + 1;
                    add_print(next, print_name(next), next == 0 ? -3 : print_data(next));
                }
                if (current_ != h) add_print(h, print_name(h), print_data(h));
                // Also reached when the problem names the print that is already current, so a node
                // first made with -3 gets its table data here.
                ws_.SetItemData(print_, h < print_count() ? print_data(h) : -3);
            } else if (print_ == kTreeNone) {
                // The first problem carries no print index, so it is made the start of print 0 in
                // the problem list too, provided the table has a print.
                if (m && print_count() > 0) m->print_header_index = 0;
                add_print(0, print_name(0), -3);
            }
            const tree_handle parent = r.large ? print_ : last_large;
            // A sub-question that comes before any large problem has no parent and is left out.
            if (parent == kTreeNone) continue;
            const tree_handle item = ws_.InsertItem(parent, r.label, r.data);
            ws_.SetCheck(item, r.check);
            ws_.SetImage(item, r.image);
            ws_.SetItemColor(item, r.colour);
            if (r.large) {
                last_large = item;
                ++large;
                if (r.expanded) expand_.push_back(item);
            }
        }
        return large;
    }

    void restore_print_states() {
        // The caller's states win when there are any; otherwise those read from the old tree
        // count. They are matched by print id, so they survive a change of position, and a print
        // found in neither way is expanded.
        const auto& ref = env_.print_states && !env_.print_states->empty() ? *env_.print_states : read_states_;
        for (tree_handle node : print_nodes_) {
            const int32_t id = print_id_of_node(ws_.GetItemData(node));
            const bool collapsed =
                std::any_of(ref.begin(), ref.end(), [&](const auto& s) { return s.first == id && s.second == 0; });
            if (!collapsed) ws_.Expand(node);
        }
    }

    void drop_prints_without_node() {
        if (!env_.prints || env_.document_opened) return;
        PrintTable& t = *env_.prints;
        std::vector<int32_t> gone;
        // Starts at 1, so the first print is never a candidate.
        for (int32_t i = 1; i < t.count; ++i) {
            const int32_t data = print_node_data(t.records[std::size_t(i)].print_id);
            if (std::none_of(print_nodes_.begin(), print_nodes_.end(),
                             [&](tree_handle n) { return ws_.GetItemData(n) == data; }))
                gone.push_back(t.records[std::size_t(i)].print_id);
        }
        // The ids were collected first because each removal shifts the records. The position is
        // therefore looked up again for each id.
        for (int32_t id : gone) {
            int32_t at = -1;
            for (int32_t i = 0; i < t.count; ++i)
                if (t.records[std::size_t(i)].print_id == id) at = i;
            if (at <= 0) continue;
            // Must run while the record is still in the table, so that the undo snapshot contains
            // the print.
            if (env_.before_print_removed) env_.before_print_removed();
            env_.print_table_changed = true;
            // The count is lowered after the shift, so the table still has its old length during
            // the call.
            ShiftPrintRecords(-1, at + 1, t);
            --t.count;
        }
    }

    worksheet_view_env& env_;
    worksheet_tree& ws_;
    std::vector<node_record> records_;
    std::vector<std::pair<int32_t, int32_t>> read_states_;
    std::vector<tree_handle> print_nodes_, expand_;
    tree_handle root_ = kTreeNone, print_ = kTreeNone;
    int32_t current_ = -1;
};

}  // namespace

void SyncWorksheetTree(quest_state& q, bool& pending_tree, const CTreeRec& saved, tree_fill_env& fill,
                       worksheet_tree& worksheet) {
    if (!pending_tree) return;
    // Cleared before the filling, so a nested call with the same flag returns at once.
    pending_tree = false;
    saved.FillTree(worksheet, fill);
    // Walks the worksheet tree, so it has to follow FillTree.
    UpdateProblemTree(q, worksheet);
}

void RebuildWorksheetTree(worksheet_view_env& env) {
    // Checked before the object is built, because its constructor dereferences the pointer.
    if (!env.worksheet) return;
    tree_view_rebuild(env).run();
}
