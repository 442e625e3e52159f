// The second half of the worksheet rebuild: the old tree captured into the
// problem-frame table (its ticks, labels and expand states, and the problems
// that are only in the tree), the tree rebuilt from the table and the
// problem array brought in step.

#include "main/search/worksheet_rebuild.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "main/search/issue.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"
#include "platform/text/encoding.h"

namespace {

// Reads leading digits and stops at the first other character, so "12a" gives 12 and "0012" equals
// "12". Text without a leading number, or one too large for int32_t, leaves the 0.
int32_t id_number(std::string_view id) {
    int32_t n = 0;
    std::from_chars(id.data(), id.data() + id.size(), n);
    return n;
}

std::u16string worksheet_rebuild_wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// The pointer goes into the array's own storage, so it must be fetched again after a step that can
// add entries, as place_original does after make_entry.
Mondai* entry_at(mondai_array& a, int32_t index) {
    return index >= 0 && index < int32_t(a.entries.size()) ? &a.entries[std::size_t(index)] : nullptr;
}

// The end of the run of records with the same id starting at i.
std::size_t run_end(const std::vector<ProblemFrameRecord>& t, std::size_t i) {
    std::size_t e = i;
    while (e < t.size() && t[e].mondaiId == t[i].mondaiId) ++e;
    return e;
}

// Merges the old tree into the frame table before the builder deletes that tree. Table order
// leads: a tree item whose id is in the table updates that record where it stands, and one that is
// missing gets a record put in near the item captured before it.
class tree_capture {
  public:
    tree_capture(quest_problem& p, mondai_array& a, const worksheet_tree& ws, int32_t package_source)
        : p_(p), t_(p.frames), a_(a), ws_(ws), package_(package_source) {
        // emplace leaves a key that is already there alone, so a problem of several records maps
        // to its first one, the head that capture_problem starts from.
        for (std::size_t i = 0; i < t_.size(); ++i) first_.emplace(t_[i].mondaiId, i);
    }

    void run() {
        p_.print_states.clear();
        const tree_handle root = ws_.GetRootItem();
        if (root == kTreeNone) return;
        // j is carried across the prints: it is the table index of the last record captured, and
        // -1 means that nothing has been captured yet.
        std::ptrdiff_t j = -1;
        int32_t prints = 0;
        for (tree_handle pn = ws_.GetChildItem(root); pn != kTreeNone; pn = ws_.GetNextSiblingItem(pn)) {
            const int32_t key = -2 - ws_.GetItemData(pn);
            ++prints;
            // The key undoes the print's item data, so -3 becomes print 1. A print without
            // children is noted as expanded, because it has no collapsed state worth keeping.
            p_.print_states.emplace_back(key, ws_.ItemHasChildren(pn) ? (ws_.IsExpanded(pn) ? 1 : 0) : 1);
            for (tree_handle item = ws_.GetChildItem(pn); item != kTreeNone; item = ws_.GetNextSiblingItem(item))
                capture_problem(item, j, prints);
        }
    }

  private:
    void reindex() {
        first_.clear();
        for (std::size_t i = 0; i < t_.size(); ++i) first_.emplace(t_[i].mondaiId, i);
    }

    void insert_at(std::size_t pos, ProblemFrameRecord r) {
        t_.insert(t_.begin() + std::ptrdiff_t(std::min(pos, t_.size())), std::move(r));
        // An insertion shifts the indexes behind it, so first_ is rebuilt at once. References into
        // t_ are also void after this call, which is why capture_problem keeps the index f and
        // takes its references anew.
        reindex();
    }

    ProblemFrameRecord scratch(tree_handle item, const std::string& id, int32_t first, int32_t sub) const {
        ProblemFrameRecord r;
        r.mondaiId = id;
        r.firstOfProblem = first;
        r.subIndex = sub;
        r.treeItem = item;
        r.itemData = ws_.GetItemData(item);
        r.label = ucs2_to_utf8(ws_.GetItemText(item));
        r.alive = 1;
        r.show = 1;
        const bool ticked = ws_.GetCheck(item) != 0;
        // An unticked item is noted as deleted but stays alive. place_problem tests alive after
        // the edited case, so the item returns to the tree without its tick instead of vanishing.
        r.deleteFlag = ticked ? 0 : 1;
        r.shown = ticked ? 1 : 0;
        r.expanded = ws_.IsExpanded(item) ? 1 : 0;
        return r;
    }

    bool in_met(std::size_t pos) const {
        return pos < t_.size() && met_.count(id_number(t_[pos].mondaiId));
    }

    // Where a problem that is only in the tree goes back.
    std::size_t position_for(std::ptrdiff_t j, int32_t prints, int32_t id) const {
        const std::size_t n = t_.size();
        // capture_problem has already advanced j, so it names the slot behind the last captured
        // run: a run ending at index 3 gives position 4.
        std::size_t pos = std::size_t(std::max<std::ptrdiff_t>(j, 0));
        pos = std::min(pos, n);
        // Steps behind the block of new records, so that a problem that is only in the tree does
        // not split it and move_new_block can still shift it as one piece.
        if (pos < n && t_[pos].isNew) {
            while (pos < n && t_[pos].isNew) ++pos;
        }
        const TreeInsertHint& h = p_.hint;
        // Past the end the number is -1, so the neighbour tests below can look at pos == n without
        // reading outside the table.
        auto idn = [&](std::size_t i) { return i < n ? id_number(t_[i].mondaiId) : -1; };
        auto skip_run = [&](std::size_t at) {
            const int32_t v = idn(at);
            while (at < n && idn(at) == v) ++at;
            return at;
        };
        // Kind 1 puts the problem behind idB when pos lies between idA and idB, or when idA is 0
        // and idB opens the hinted print. With records 10, 20, 30 and the hint 10/20, position 1
        // becomes 2. Runs captured earlier are then stepped over, so the problem does not land
        // among them.
        if (h.active && h.kind == 1) {
            if (h.idA == 0 && h.printIndex >= 1 && h.printIndex == prints && idn(pos) == h.idB)
                pos = skip_run(pos);
            else if (h.idA != 0 && pos > 0 && idn(pos - 1) == h.idA && idn(pos) == h.idB)
                pos = skip_run(pos);
            while (in_met(pos)) pos = skip_run(pos);
        } else if (h.active && h.kind == 2 && pos > 0) {
            // Kind 2 works the other way: standing just behind idB, it steps back in front of that
            // run unless idA follows. With records 10, 20, 30, idB 20 and idA 10, position 2
            // becomes 1.
            if (idn(pos - 1) == h.idB && idn(pos) != h.idA) {
                while (pos > 0 && idn(pos - 1) == h.idB) --pos;
            } else if (idn(pos) == h.idB && h.idB == h.idA) {
                pos = skip_run(pos);
            }
        } else if (!h.active && h.kind == 3) {
            // Kind 3 ignores pos and goes by the former order: with ids 10, 20, 30, problem 20
            // goes behind the run of 10. An id not in the list follows the last listed one. The
            // first in the list, or one whose predecessor has no record, goes to the front.
            int32_t prev = 0;
            const auto at = std::find(h.ids.begin(), h.ids.end(), id);
            if (at == h.ids.end())
                prev = h.ids.empty() ? 0 : h.ids.back();
            else if (at != h.ids.begin())
                prev = *(at - 1);
            if (prev == 0) return 0;
            std::size_t i = 0;
            while (i < n && idn(i) != prev) ++i;
            pos = i == n ? 0 : skip_run(i);
        }
        return std::min(pos, n);
    }

    void capture_problem(tree_handle item, std::ptrdiff_t& j, int32_t prints) {
        ++j;
        const Mondai* m = entry_at(a_, ws_.GetItemData(item) / 1000);
        // The sign needs its own test, because integer division rounds toward zero: -3 / 1000 is 0
        // and would name the first entry.
        if (!m || ws_.GetItemData(item) < 0 || m->id.empty()) return;
        const std::string id = m->id;
        const int32_t num = id_number(id);
        std::size_t f;
        auto found = first_.find(id);
        if (found != first_.end()) {
            f = found->second;
            ProblemFrameRecord& r = t_[f];
            r.treeItem = item;
            r.label = ucs2_to_utf8(ws_.GetItemText(item));
            r.itemData = ws_.GetItemData(item);
            r.expanded = ws_.IsExpanded(item) ? 1 : 0;
        } else if (package_ == 0) {
            f = position_for(j, prints, num);
            insert_at(f, scratch(item, id, 1, 0));
        } else {
            // With a package source, problems that are only in the tree get no record. Their
            // number is still remembered, since in_met works on numbers and not on records.
            met_.insert(num);
            return;
        }
        met_.insert(num);
        // Sub-question items that have no frame are kept behind the
        // problem's records with a smaller number.
        for (tree_handle s = ws_.GetChildItem(item); s != kTreeNone; s = ws_.GetNextSiblingItem(s)) {
            const int32_t k = ws_.GetItemData(s) % 1000;
            // The end of the run is looked up on each pass, because an insertion in the pass
            // before made the run longer. f itself stays valid, as insertions here go in at f + 1
            // or later.
            std::size_t e = run_end(t_, f);
            bool have = false;
            for (std::size_t i = f + 1; i < e; ++i)
                if (t_[i].subIndex == k) have = true;
            if (have || package_ != 0) continue;
            // Goes behind the last record with a smaller number: among sub-questions 1, 2 and 4,
            // number 3 lands between 2 and 4. Without a smaller one it comes directly behind the
            // head.
            std::size_t at = f + 1;
            for (std::size_t i = f + 1; i < e; ++i)
                if (t_[i].subIndex < k) at = i + 1;
            insert_at(at, scratch(s, id, 0, k));
        }
        std::unordered_map<int32_t, tree_handle> subs;
        for (tree_handle s = ws_.GetChildItem(item); s != kTreeNone; s = ws_.GetNextSiblingItem(s))
            subs.emplace(ws_.GetItemData(s) % 1000, s);
        const std::size_t e = run_end(t_, f);
        for (std::size_t i = f + 1; i < e; ++i) {
            ProblemFrameRecord& r = t_[i];
            const auto s = subs.find(r.subIndex);
            if (s == subs.end()) {
                // The record keeps its place but is marked as unmatched. For a record with
                // originalFlag 1 this decides in place() that it goes to place_original_sub and
                // not to place_sub.
                r.matchedInTree = 0;
                continue;
            }
            r.matchedInTree = 1;
            r.treeItem = s->second;
            r.itemData = ws_.GetItemData(s->second);
            r.label = ucs2_to_utf8(ws_.GetItemText(s->second));
        }
        // Leaves j on the last record of this run, so the increment for the next item points just
        // behind it.
        j = std::ptrdiff_t(e) - 1;
    }

    quest_problem& p_;
    std::vector<ProblemFrameRecord>& t_;
    mondai_array& a_;
    const worksheet_tree& ws_;
    int32_t package_;
    std::unordered_map<std::string, std::size_t> first_;
    std::unordered_set<int32_t> met_;
};

// Moves the block of new problems directly behind the last problem that
// preceded it when the document was written.
void move_new_block(quest_problem& p) {
    if (!p.anchor_set) return;
    std::vector<ProblemFrameRecord>& t = p.frames;
    std::ptrdiff_t x = -1, f = -1, l = -1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (x < 0 && !t[i].isNew && id_number(t[i].mondaiId) == p.anchor_id && t[i].subIndex == p.anchor_sub)
            x = std::ptrdiff_t(i);
        if (t[i].isNew) {
            if (f < 0) f = std::ptrdiff_t(i);
            l = std::ptrdiff_t(i);
        }
    }
    // Nothing moves when the anchor or the block is missing, when the block already follows the
    // anchor, or when the anchor lies behind the block's first record.
    if (x < 0 || f < 0 || x + 1 >= f) return;
    // With A, B, C, N1, N2 and the anchor A, the rotation gives A, N1, N2, B, C. Whatever stands
    // between the first and the last new record travels with them.
    std::rotate(t.begin() + x + 1, t.begin() + f, t.begin() + l + 1);
}

// A hint serves one capture. An active one is wiped completely, while an inactive one loses just
// its kind and keeps its ids, so a later step can set kind 3 again over the same list.
void reset_hint(TreeInsertHint& h) {
    if (h.active) {
        h = TreeInsertHint{};
    } else {
        h.kind = -1;
    }
}

int32_t mondai_image(const Mondai* m) {
    return m ? record_image(m->search.flags) : TREE_IMAGE_PLAIN;
}

// Problems with these id prefixes are handled apart: when one is gone its entry loses its id
// instead of being unticked through uncheck_result, and it takes neither the book's sub labels nor
// a record image.
bool written_in_sheet(const std::string& id) {
    return id.starts_with("90") || id.starts_with("91");
}

// The sub-entry at index, made when missing (made is then set). The
// builder finds a small problem by its number, so every entry carries a
// number of its own: a reopened worksheet's entries are made here, and two
// entries of one number would leave all but the last of them out of the
// worksheet. The tree builder gives made entries the numbers of their
// places in the document once every one is placed.
mondai_sub& sub_entry(Mondai& m, int32_t index, bool& made) {
    const std::size_t had = m.subs.size();
    if (int32_t(had) <= index) {
        // Asking for index 4 of two entries makes 2, 3 and 4, numbered by index. The resize may
        // move the storage, so a reference from an earlier call must not be used afterwards. The
        // index must not be negative.
        m.subs.resize(std::size_t(index) + 1);
        for (std::size_t k = had; k < m.subs.size(); ++k) m.subs[k].sub_number = int32_t(k);
        made = true;
    }
    return m.subs[std::size_t(index)];
}

// A problem's small problems numbered in the order given (entry indexes,
// the first place of each), the entries the order leaves out behind them
// in the order of their numbers.
void number_subs_in_order(Mondai& m, const std::vector<int32_t>& placed) {
    const int32_t count = int32_t(m.subs.size());
    std::vector<int32_t> order;
    // Places met twice count once and indexes outside the array are dropped. With three entries
    // and the places 2, 0 the order becomes 2, 0, 1, so entry 2 gets number 0, entry 0 gets 1 and
    // entry 1 gets 2.
    for (int32_t i : placed)
        if (i >= 0 && i < count && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    std::vector<int32_t> rest;
    for (int32_t i = 0; i < count; ++i)
        if (std::find(order.begin(), order.end(), i) == order.end()) rest.push_back(i);
    // The sort reads the old numbers, so it has to be done before the loop below overwrites them.
    std::stable_sort(rest.begin(), rest.end(), [&](int32_t a, int32_t b) {
        return m.subs[std::size_t(a)].sub_number < m.subs[std::size_t(b)].sub_number;
    });
    order.insert(order.end(), rest.begin(), rest.end());
    for (std::size_t position = 0; position < order.size(); ++position)
        m.subs[std::size_t(order[position])].sub_number = int32_t(position);
}

// The tree rebuilt from the problem-frame table.
class tree_builder {
  public:
    // Dereferences the problem array and the worksheet, so both pointers must be set;
    // RebuildFromDocument checks them first. issued_id is kept as a view and must outlive the
    // builder.
    tree_builder(quest_problem& p, quest_state& q, worksheet_rebuild_env& env, std::string_view issued_id,
                 int32_t issued_print)
        : p_(p), q_(q), a_(*q.env.problems), ws_(*env.worksheet), env_(env), issued_id_(issued_id),
          issued_print_(issued_print) {
        for (std::size_t i = 0; i < a_.entries.size(); ++i)
            if (!a_.entries[i].id.empty()) by_id_.emplace(a_.entries[i].id, int32_t(i));
    }

    void run() {
        // From here on the treeItem handles in the records belong to deleted items. The builder
        // only compares them with kTreeNone, to learn whether a record had an item before.
        ws_.DeleteAllItems();
        root_ = ws_.InsertItem(kTreeNone, kAllProblemsText, -1);
        ws_.SetImage(root_, TREE_IMAGE_PRINT);
        RefreshMarksIfDbChanged(q_, false);
        // The table order becomes the tree order. A head has to come before its sub-questions,
        // because placing it sets the parent item, the entry and the counter they rely on.
        for (ProblemFrameRecord& r : p_.frames) place(r);
        finish();
    }

  private:
    int32_t find(const std::string& id) const {
        const auto it = by_id_.find(id);
        return it == by_id_.end() ? -1 : it->second;
    }

    // One print node holds all the problems, and the first record to get here names it: an entry
    // with a valid print index and a non-empty name gives that name, otherwise the default stands.
    void ensure_print_node(const Mondai* m) {
        if (print_ != kTreeNone) return;
        std::u16string name(kFirstPrintName);
        if (m && !env_.prints.empty() && m->print_header_index >= 0 &&
            m->print_header_index < int32_t(env_.prints.size()) &&
            !env_.prints[std::size_t(m->print_header_index)].second.empty())
            name = env_.prints[std::size_t(m->print_header_index)].second;
        print_ = ws_.InsertItem(root_, name, -3);
        ws_.SetImage(print_, TREE_IMAGE_PRINT);
        ws_.SetCheck(print_, 1);
    }

    tree_handle add(tree_handle parent, const std::u16string& label, int32_t image, int32_t data, bool ticked) {
        const tree_handle item = ws_.InsertItem(parent, label, data);
        ws_.SetImage(item, image);
        ws_.SetCheck(item, ticked ? 1 : 0);
        return item;
    }

    // A label for a problem the tree never showed (the numbering rewrites
    // the number in front).
    std::u16string fresh_label(const ProblemFrameRecord& r, const Mondai* m) const {
        if (!r.label.empty() || !m) return worksheet_rebuild_wide(r.label);
        // A problem with its book's record is named as issuing names it.
        if (!m->search.title.empty()) return worksheet_label(c_, m->search);
        return u"[" + worksheet_rebuild_wide(std::to_string(c_)) + u"] " + worksheet_rebuild_wide(m->id);
    }

    void place(ProblemFrameRecord& r) {
        int32_t sub_no = -1;
        if (r.itemData >= 0) {
            m_ = entry_at(a_, r.itemData / 1000);
            // Data 5003 means entry 5 and sub-entry 2, while a head's 5000 gives -1. A
            // sub-question found by its id instead also keeps -1, which tells the placing methods
            // to work out the index themselves.
            sub_no = r.itemData % 1000 - 1;
        } else if (const int32_t i = find(r.mondaiId); i >= 0) {
            m_ = &a_.entries[std::size_t(i)];
            if (r.firstOfProblem) {
                sub_no = 0;
                r.itemData = i * 1000;
            }
        } else if (r.firstOfProblem && r.originalFlag != 1) {
            // A problem of the document that has no entry and was not made
            // in the worksheet: nothing to show it by.
            m_ = nullptr;
            problem_item_ = kTreeNone;
            return;
        }
        ensure_print_node(m_);
        if (r.originalFlag != 1 || r.matchedInTree == 1) {
            if (r.firstOfProblem)
                place_problem(r);
            else
                place_sub(r, sub_no);
        } else if (r.firstOfProblem) {
            place_original(r);
        } else if (r.deleteFlag != 1) {
            place_original_sub(r, sub_no);
        }
    }

    void place_problem(ProblemFrameRecord& r) {
        ++c_;
        s_ = 0;
        current_data_ = r.itemData;
        // Reset before the early return, so that the sub-questions that follow cannot be hung
        // under the previous problem's item.
        problem_item_ = kTreeNone;
        if (r.itemData < 0) return;
        if (r.updateFlag == 1 && r.deleteFlag == 0 && r.originalFlag == 0) {
            problem_item_ = add(print_, mark_problem_edited(fresh_label(r, m_)), mondai_image(m_), r.itemData,
                                r.alive && r.shown);
        } else if (r.alive) {
            problem_item_ = add(print_, fresh_label(r, m_), mondai_image(m_), r.itemData, r.shown);
        } else if (m_) {
            // The problem has left the document: it gets no tree item, and its ticks are taken
            // back in the entry and, for a book problem, in the result tree too.
            m_->worksheet_ticked = 0;
            m_->pending_issue = 0;
            m_->own_question = m_->own_process = m_->own_conclusion = 0;
            if (!written_in_sheet(m_->id)) {
                if (env_.uncheck_result) env_.uncheck_result(m_->id, 0);
            } else {
                // An entry with an empty id is passed over by capture_problem and by the id index,
                // so it no longer takes part in a rebuild.
                m_->id.clear();
            }
        }
        // Expanding waits for finish(), when the sub-items have been added.
        if (problem_item_ != kTreeNone && r.expanded) expand_.push_back(problem_item_);
    }

    void place_sub(ProblemFrameRecord& r, int32_t sub_no) {
        ++s_;
        if (current_data_ < 0) return;
        Mondai* m = m_;
        if (sub_no < 0) {
            // The entry of a small problem is the one its seq names: the
            // builder writes an entry's frames with its index + 1 as seq and
            // reads a kept frame back into the entry by it, wherever the
            // frame stands. A frame without one takes the entry of its place.
            sub_no = r.seqAttr > 0 ? r.seqAttr - 1 : s_ - 1;
            m = entry_at(a_, current_data_ / 1000);
            // The small problems of a problem its book's record names are
            // the book's own, named as issuing names them.
            r.label = m && !m->search.title.empty() && !written_in_sheet(m->id)
                          ? ucs2_to_utf8(small_problem_label(s_))
                          : "(" + std::to_string(s_) + ") オリジナル " + std::to_string(s_);
            r.itemData = current_data_ + sub_no + 1;
            if (m) m->sub_count = s_;
        }
        if (!m || sub_no >= kMaxSubProblems) return;
        // The count must cover the highest entry in use, not just the frames met so far: a second
        // frame with seq 3 raises it from 2 to 3.
        if (m->sub_count < sub_no + 1) m->sub_count = sub_no + 1;
        mondai_sub& e = placed_sub(*m, sub_no);
        if (r.deleteFlag == 1) {
            // A deleted sub-question loses its order but has already been counted in s_, so the
            // others keep their places: of three with the middle one deleted, the orders are 0, -1
            // and 2.
            e.order = e.committed_order = -1;
            e.ticked = e.tick_state = 0;
        } else {
            e.order = e.committed_order = s_ - 1;
        }
        // The entry is brought up to date even when the problem has no item; just the tree part is
        // left out.
        if (problem_item_ == kTreeNone) return;
        if (r.updateFlag == 1 && r.deleteFlag == 0 && r.originalFlag == 0) {
            add(problem_item_, mark_sub_edited(worksheet_rebuild_wide(r.label)), TREE_IMAGE_PRINT, r.itemData, r.alive && r.shown);
        } else if (r.alive) {
            add(problem_item_, worksheet_rebuild_wide(r.label), TREE_IMAGE_PRINT, r.itemData, r.shown);
        } else {
            e.ticked = e.tick_state = 0;
            m->sub_states[std::size_t(sub_no)] = 0;
            // The sub number is passed from 1 up, because 0 stands for the whole problem.
            if (!written_in_sheet(m->id) && env_.uncheck_result) env_.uncheck_result(m->id, sub_no + 1);
        }
    }

    void place_original(ProblemFrameRecord& r) {
        const int32_t found = find(r.mondaiId);
        bool existing = false;
        if (found >= 0) {
            Mondai& m = a_.entries[std::size_t(found)];
            if (r.isNew) {
                // A new problem's sub-entries are thrown away here and filled again by the
                // sub-question records that follow it.
                m.subs.clear();
                m.sub_count = 0;
            }
            current_data_ = found * 1000;
            existing = r.isNew && r.deleteFlag != 1 && r.treeItem == kTreeNone;
            if (existing) r.itemData = found * 1000;
        }
        problem_item_ = kTreeNone;
        // A record that had an item in the old tree keeps that item's label and data and counts as
        // a problem, but not in the numbering of the originals.
        if (r.treeItem != kTreeNone) {
            ++c_;
            s_ = 0;
            if (r.alive || (r.updateFlag == 1 && r.deleteFlag != 1))
                problem_item_ = add(print_, worksheet_rebuild_wide(r.label), mondai_image(m_), r.itemData, r.shown);
        } else if (r.deleteFlag != 1) {
            ++c_;
            // Text blocks advance this counter as well, so an original, a text block and another
            // original are first labelled 1, block 1 and 3.
            ++o_;
            s_ = 0;
            const int32_t index = found >= 0 ? found : int32_t(a_.entries.size());
            current_data_ = index * 1000;
            std::u16string label;
            if (r.kind == 3)
                label = u"テキストブロック" + worksheet_rebuild_wide(std::to_string(++t_));
            else
                label = u"[" + worksheet_rebuild_wide(std::to_string(o_)) + u"] オリジナル";
            const Mondai* shown = found >= 0 && !written_in_sheet(r.mondaiId) ? &a_.entries[std::size_t(found)]
                                                                              : nullptr;
            problem_item_ = add(print_, label, mondai_image(shown), current_data_, r.shown);
            if (found < 0) make_entry(r, o_ - 1);
            else a_.entries[std::size_t(found)].tree_order = a_.entries[std::size_t(found)].print_position = c_ - 1;
            // Fetched by index again, because make_entry may have grown the array and moved its
            // entries. If no entry was made and the index is past the end, this is null and the
            // sub-questions that follow are dropped.
            m_ = entry_at(a_, index);
        }
        if (problem_item_ != kTreeNone && r.expanded) expand_.push_back(problem_item_);
    }

    void make_entry(const ProblemFrameRecord& r, int32_t order) {
        int32_t index = 0;
        std::string msg;
        Mondai* m = GetNewMondai(a_, index, msg);
        if (!m) return;
        m->id = r.mondaiId;
        m->tree_order = m->print_position = order;
        m->subs.clear();
        m->sub_count = 0;
        m->print_header_index = !issued_id_.empty() && r.mondaiId == issued_id_ ? issued_print_ : -1;
        char code[8];
        std::snprintf(code, sizeof code, "%02d", q_.CurrentBookCategory);
        m->search.category_code = code;
        m->search.problem_id = r.mondaiId;
        // Lets the sub-question records of the same problem find the new entry by its id.
        by_id_.emplace(m->id, index);
    }

    void place_original_sub(ProblemFrameRecord& r, int32_t sub_no) {
        ++s_;
        Mondai* m = sub_no < 0 ? entry_at(a_, current_data_ / 1000) : m_;
        if (!m || current_data_ < 0) return;
        int32_t data;
        // Without a seq the sub-question is appended: with two entries under data 12000 it takes
        // entry 2, the count becomes 3 and the data 12003. With a seq it goes to entry seq - 1,
        // and the count grows if needed.
        if (r.seqAttr < 1) {
            if (m->sub_count >= kMaxSubProblems) return;
            mondai_sub& e = placed_sub(*m, m->sub_count);
            e.order = e.committed_order = s_ - 1;
            e.first_line = e.last_line = 0;
            ++m->sub_count;
            data = current_data_ + m->sub_count;
        } else {
            if (r.seqAttr > kMaxSubProblems) return;
            m->sub_count = std::max(m->sub_count, r.seqAttr);
            mondai_sub& e = placed_sub(*m, r.seqAttr - 1);
            e.order = e.committed_order = s_ - 1;
            e.first_line = e.last_line = 0;
            data = sub_no >= 0 ? r.itemData : current_data_ + r.seqAttr;
        }
        if (problem_item_ == kTreeNone) return;
        add(problem_item_, u"(" + worksheet_rebuild_wide(std::to_string(m->sub_count)) + u") オリジナル", TREE_IMAGE_PRINT, data,
            r.alive && r.shown);
    }

    // The sub-entry of a small problem met in the document, noted in the
    // order of the document.
    mondai_sub& placed_sub(Mondai& m, int32_t index) {
        // The index comes from the distance to the array's start, so m must be an element of
        // a_.entries and not a copy.
        const int32_t entry = int32_t(&m - a_.entries.data());
        bool made = false;
        mondai_sub& e = sub_entry(m, index, made);
        placed_[entry].push_back(index);
        // Just the problems for which this rebuild made a sub-entry are renumbered in finish();
        // the others keep the numbers they had.
        if (made) made_.insert(entry);
        return e;
    }

    void finish() {
        // A small problem stands where the teacher put it: the entries made
        // from the document (a reopened worksheet's) take the numbers of
        // their places in it, a small problem moved among its siblings
        // being stored in its new place under its own seq.
        for (int32_t entry : made_)
            if (entry >= 0 && entry < int32_t(a_.entries.size()))
                number_subs_in_order(a_.entries[std::size_t(entry)], placed_[entry]);
        if (env_.update_labels) env_.update_labels(ws_);
        ws_.Expand(root_);
        if (print_ != kTreeNone) {
            const int32_t key = -2 - ws_.GetItemData(print_);
            // A print counts as collapsed only when its state was recorded as 0, so a print
            // without a recorded state is opened.
            const bool collapsed = std::any_of(p_.print_states.begin(), p_.print_states.end(),
                                               [&](const auto& s) { return s.first == key && s.second == 0; });
            if (!collapsed) ws_.Expand(print_);
        }
        for (tree_handle item : expand_) ws_.Expand(item);
    }

    quest_problem& p_;
    quest_state& q_;
    mondai_array& a_;
    worksheet_tree& ws_;
    worksheet_rebuild_env& env_;
    std::string_view issued_id_;
    int32_t issued_print_;
    std::unordered_map<std::string, int32_t> by_id_;
    tree_handle root_ = kTreeNone, print_ = kTreeNone, problem_item_ = kTreeNone;
    Mondai* m_ = nullptr;
    // c_ counts the problems placed and s_ the sub-questions of the current one, o_ the originals
    // that had no item and t_ the text blocks among them. current_data_ is the current entry's
    // index times 1000; while it is negative, sub-questions are skipped.
    int32_t c_ = 0, s_ = 0, o_ = 0, t_ = 0, current_data_ = -1;
    std::vector<tree_handle> expand_;
    // Per problem entry: its small problems' entries in document order, and
    // whether this rebuild made any of them.
    std::unordered_map<int32_t, std::vector<int32_t>> placed_;
    std::unordered_set<int32_t> made_;
};

}  // namespace

std::u16string mark_problem_edited(std::u16string label) {
    const std::u16string mark = u"[改]";
    if (label.starts_with(mark)) return label;
    const std::size_t close = label.find(u']');
    if (close == std::u16string::npos) return mark + label;
    // "[3] A" becomes "[3][改] A", and a label that already has the mark there comes back
    // unchanged, so repeated rebuilds do not pile marks up.
    if (label.compare(close + 1, mark.size(), mark) == 0) return label;
    std::u16string head = label.substr(0, close + 1);
    // A mark inside the head is taken out before the new one is added: "x[改] y" has the head
    // "x[改]", which shrinks to "x", and the result is "x[改] y" again.
    for (std::size_t at = head.find(mark); at != std::u16string::npos; at = head.find(mark)) head.erase(at, mark.size());
    // The head may have lost its own "]" with a removed mark.
    return head + mark + label.substr(close + 1);
}

std::u16string mark_sub_edited(std::u16string label) {
    const std::u16string mark = u"[改]";
    if (label.starts_with(mark)) return label;
    const std::size_t close = label.find(u')');
    // Unlike a problem's label, one without a closing parenthesis stays unmarked. "(2) A" becomes
    // "(2)[改] A".
    if (close == std::u16string::npos) return label;
    if (label.compare(close + 1, mark.size(), mark) == 0) return label;
    return label.substr(0, close + 1) + mark + label.substr(close + 1);
}

void RebuildFromDocument(quest_problem& p, quest_state& q, worksheet_rebuild_env& env, std::string_view document,
                         std::string_view issuedProblemId, int32_t issuedPrintIndex) {
    if (env.style.work_mode == 6 || env.style.display_state == 3) return;
    if (!q.env.problems) return;
    if (!env.search_window || !env.worksheet || env.document_just_opened) {
        MakePendingProblemList(q, env);
        return;
    }
    env.document_just_opened = false;

    ReadFrameTables(p, env.style, document);
    // The order matters: the capture needs the fresh table, the hint and the old tree. The new
    // block moves once the problems that were only in the tree are back in the table, the hint is
    // reset after its use, and the builder comes last because it deletes the old tree.
    tree_capture(p, *q.env.problems, *env.worksheet, env.style.package_source).run();
    move_new_block(p);
    reset_hint(p.hint);
    tree_builder(p, q, env, issuedProblemId, issuedPrintIndex).run();
    UpdateProblemTree(q, *env.worksheet);
    env.problem_list_changed = true;
}
