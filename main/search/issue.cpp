/*
 * Carries ticked records from the result tree to the worksheet tree and derives the print order
 * from what then stands there. The limit and the trial build come first, because after them the
 * worksheet is edited in place with no way back. Insertion only creates items and prepares the
 * shared entries in q.env.problems; UpdateProblemTree afterwards walks the whole tree and writes
 * the final orders into those entries. The two trees number their items differently: result items
 * carry a record index, worksheet items an entry index, each times 1000 plus a small-problem
 * number.
 */
#include "main/search/issue.h"

#include <cstdlib>
#include <unordered_set>

#include "main/search/problem_frames.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"
#include "main/search/worksheet_tree_checks.h"
#include "main/text/text_helpers.h"
#include "main/view/view_parts.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Text that cannot be converted becomes an empty string, so a label is lost rather than the issue
// stopped.
std::u16string issue_wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// Null stands for a record without a usable entry, including index -1. The pointer goes into the
// entries vector and holds only while that vector does not grow.
Mondai* entry_of(quest_state& q, const QuestSelectStyType& r) {
    if (!q.env.problems || r.mondai_index < 0 || r.mondai_index >= int32_t(q.env.problems->entries.size()))
        return nullptr;
    return &q.env.problems->entries[std::size_t(r.mondai_index)];
}

// Result items count in records, not entries: data 12003 is small problem 3 of q.records[12], and
// that record's mondai_index leads on to the entry. A small problem's item therefore yields the
// same record as its parent.
const QuestSelectStyType* record_of(const quest_state& q, const worksheet_tree& result, tree_handle item) {
    const int32_t data = result.GetItemData(item);
    if (data < 0) return nullptr;
    const int32_t index = data / 1000;
    return index < int32_t(q.records.size()) ? &q.records[std::size_t(index)] : nullptr;
}

// The record items of the result tree that are to be issued: ticked, or with
// a ticked small problem.
std::vector<tree_handle> ticked_records(const worksheet_tree& result, tree_handle only) {
    // Only direct children of the root are looked at. Giving `only` narrows the choice but does
    // not replace the tick: an unticked item without ticked small problems still yields an empty
    // list.
    std::vector<tree_handle> out;
    const tree_handle root = result.GetRootItem();
    if (root == kTreeNone) return out;
    for (tree_handle c = result.GetChildItem(root); c != kTreeNone; c = result.GetNextSiblingItem(c))
        if ((only == kTreeNone || only == c) && IsCheckedDeep(result, c)) out.push_back(c);
    return out;
}

// The trial: orders given as issuing would give them, the worksheet built,
// every order restored. 0, or 8 when the build failed.
int trial_issue(quest_state& q, const worksheet_tree& result, const std::vector<tree_handle>& items, issue_env& env,
                std::string& msg) {
    // Without a build function the trial counts as passed.
    if (!env.trial_build || !q.env.problems) return 0;
    mondai_array& a = *q.env.problems;
    struct saved {
        int32_t print_position, tree_order, shown;
        std::vector<mondai_sub> subs;
    };
    // The small-problem tables are copied whole, since the build works on the live entries.
    // frames_loaded is deliberately absent from the saved state: frames read for the trial stay
    // loaded, and the real issue does not read them again.
    std::vector<saved> keep;
    keep.reserve(a.entries.size());
    for (const Mondai& m : a.entries) keep.push_back({m.print_position, m.tree_order, m.shown, m.subs});
    problem_frames_env fenv{q.env.data_root, q.env.problems, env.from_package};
    int32_t order = 0;
    // New problems are numbered after the highest position in use: with positions 0 to 4 taken,
    // the first one tried gets 5.
    for (Mondai& m : a.entries)
        if (m.print_position >= 0) order = std::max(order, m.print_position + 1);
    for (tree_handle item : items) {
        const QuestSelectStyType* r = record_of(q, result, item);
        Mondai* m = r ? entry_of(q, *r) : nullptr;
        // Problems already placed keep their position. A record that is listed only for a ticked
        // small problem is left out of the trial as well, because its own tick is missing.
        if (!m || !result.GetCheck(item) || m->print_position >= 0) continue;
        if (!m->frames_loaded) {
            LoadProblemFrames(fenv, m->id, msg);
            m->frames_loaded = 1;
        }
        m->print_position = m->tree_order = order++;
        m->shown = 1;
    }
    // The build reads the orders just set, so it has to run before the restore below; its result
    // is kept until every entry has its old state back, whether it succeeded or not.
    const int built = env.trial_build();
    for (std::size_t i = 0; i < a.entries.size() && i < keep.size(); ++i) {
        a.entries[i].print_position = keep[i].print_position;
        a.entries[i].tree_order = keep[i].tree_order;
        a.entries[i].shown = keep[i].shown;
        // A problem the trial loaded keeps its small-problem table; a table
        // that was there before gets its states back.
        if (keep[i].subs.size() == a.entries[i].subs.size()) a.entries[i].subs = keep[i].subs;
    }
    return built == 0 ? 0 : 8;
}

}  // namespace

// An id beginning with "8" marks an own problem, which has no book or type to show. Number 3 with
// title T gives "[3] T"; another problem of level 2 gives "[3] [book][type][2][T]".
std::u16string worksheet_label(int32_t number, const QuestSelectStyType& r) {
    const std::string n = "[" + std::to_string(number) + "] ";
    if (r.problem_id.starts_with("8")) return issue_wide(n + r.title);
    return issue_wide(n + "[" + r.book_name + "][" + r.type_name + "][" + std::to_string(r.level) + "][" + r.title + "]");
}

// Depth 3 holds the large problems and anything deeper their small ones; the root and print nodes
// lie above. Negative data is no problem code and is passed over. The count is reset here, so the
// caller's old value does not matter.
std::vector<int32_t> worksheet_snapshot(const worksheet_tree& worksheet, int32_t& large_problems) {
    std::vector<int32_t> out;
    large_problems = 0;
    // Every problem item of the whole tree: the limit and the already-issued
    // test must see all of them.
    worksheet.Walk(kTreeNone, [&](tree_handle item, int depth) {
        const int32_t data = worksheet.GetItemData(item);
        if (depth < 3 || data < 0) return;
        out.push_back(data);
        if (depth == 3) ++large_problems;
    });
    return out;
}

void ExtractProblemParts(const quest_state& q, const fs::path& process_folder, const std::string& book,
                         const std::string& id) {
    // Both ids become parts of a path whose contents are deleted, so anything but eight digits
    // ends here, as does an empty work folder, which would make the path relative.
    if (!eight_digits(book) || !eight_digits(id) || process_folder.empty()) return;
    const fs::path own = process_folder / book / "Parts" / (id + "_D");
    std::error_code ec;
    // The folder's contents go; a link standing there is removed, never
    // followed.
    if (fs::is_symlink(own, ec)) fs::remove(own, ec);
    // A folder that does not exist yet gives an empty iteration through ec instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(own, ec)) fs::remove_all(e.path(), ec);
    fs::create_directories(process_folder / book / "Parts", ec);
    std::string ignored;
    prepare_package_parts(q.env.data_root, process_folder, book, id, ignored);
}

// Works in two passes: the walk collects positions and small-problem orders by entry, then the
// entries are written. For the codes 5000, 5002, 5001, 2000 in tree order, entry 5 gets position 0
// and entry 2 position 1; within entry 5, small problem 2 gets order 1 and small problem 1 order
// 2.
void UpdateProblemTree(quest_state& q, worksheet_tree& worksheet) {
    if (!q.env.problems) return;
    mondai_array& a = *q.env.problems;
    std::vector<int32_t> position(a.entries.size(), -1);
    int32_t next = 0, large = 0;
    std::vector<std::vector<int32_t>> sub_orders(a.entries.size());
    worksheet.Walk(kTreeNone, [&](tree_handle item, int depth) {
        const int32_t data = worksheet.GetItemData(item);
        if (data < 0 || depth < 3) return;
        const std::size_t index = std::size_t(problem_code_entry(data));
        if (index >= a.entries.size()) return;
        if (depth == 3) {
            ++large;
            // A problem standing twice on the tree keeps its first position, though both items
            // count towards the number in the root's text.
            if (position[index] < 0) position[index] = next++;
        } else {
            sub_orders[index].push_back(problem_code_sub(data));
        }
    });
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        Mondai& m = a.entries[i];
        // Entries that the walk did not meet receive -1 here, which is how a removed problem loses
        // its place.
        m.print_position = m.tree_order = position[i];
        // The worksheet holds exactly the problems of its tree: the loaders
        // of a search leave their orders alone, and take back the orders of
        // a problem the worksheet let go.
        const bool in_sheet_itself = m.id.starts_with("90") || m.id.starts_with("91");
        m.doc_flag = position[i] >= 0 && !in_sheet_itself ? 1 : 0;
        // Entries off the tree keep their shown flag and small-problem orders as they were.
        if (position[i] < 0) continue;
        m.shown = 1;
        for (mondai_sub& s : m.subs) {
            // Clearing all small problems first makes those without an item end up hidden. Orders
            // then run from 1 in tree order, and a number outside the table is skipped without
            // using one up.
            s.order = -1;
            s.shown = 0;
        }
        int32_t order = 1;
        for (int32_t sub : sub_orders[i])
            if (sub >= 1 && sub <= int32_t(m.subs.size())) {
                m.subs[std::size_t(sub - 1)].order = order++;
                m.subs[std::size_t(sub - 1)].shown = 1;
            }
    }
    const tree_handle root = worksheet.GetRootItem();
    if (root != kTreeNone) worksheet.SetItemText(root, all_problems_text(large));
    ApplyTreeTicks(q, worksheet);
    MarkWorksheetProblems(q, worksheet);
}

// Runs in a fixed sequence: snapshot, limit, trial, insertion, renumbering. The returns 10 and 8
// come before the first change to the worksheet tree. A missing worksheet or problem array gives 0
// with nothing done.
int IssueCheckedProblems(quest_state& q, const worksheet_tree& result, issue_env& env, std::string& msg,
                         tree_handle only) {
    if (!env.worksheet || !q.env.problems) return 0;
    worksheet_tree& ws = *env.worksheet;
    int32_t large = 0;
    // Taken before any insertion, so it tells what stood on the worksheet at the start; items
    // added during this run are found through FindItemByData instead.
    const std::vector<int32_t> snapshot_list = worksheet_snapshot(ws, large);
    const std::unordered_set<int32_t> snapshot(snapshot_list.begin(), snapshot_list.end());
    const std::vector<tree_handle> items = ticked_records(result, only);
    int32_t counted = 0;
    for (tree_handle item : items) {
        const QuestSelectStyType* r = record_of(q, result, item);
        // Only problems new to the worksheet count, and records without an entry do not, since the
        // insertion skips them. With 98 large problems present, 2 new ones make 100 and pass,
        // while 3 make 101 and return 10.
        if (r && r->mondai_index >= 0 && !snapshot.count(r->mondai_index * 1000)) ++counted;
    }
    if (large + counted > kMaxWorksheetProblems) return 10;
    // Issuing a single item skips the trial.
    if (only == kTreeNone && trial_issue(q, result, items, env, msg) != 0) return 8;

    // A worksheet without problems may still hold a bare root or print node. With at most one
    // print these are dropped and rebuilt from env.prints; with several prints the nodes are kept.
    // The root must be fetched after this, as the old handles are gone.
    if (snapshot.empty() && env.prints.size() <= 1) ws.DeleteAllItems();
    RefreshMarksIfDbChanged(q, false);
    problem_frames_env fenv{q.env.data_root, q.env.problems, env.from_package};
    tree_handle root = ws.GetRootItem(), print = kTreeNone;
    auto ensure_root = [&] {
        if (root != kTreeNone) return;
        root = ws.InsertItem(kTreeNone, kAllProblemsText, -1);
        ws.SetImage(root, TREE_IMAGE_PRINT);
    };
    // The nodes are made on demand, so a run in which no record has an entry creates none. An
    // existing first child of the root is used as the print node before a new one is made.
    auto ensure_print = [&] {
        ensure_root();
        if (print != kTreeNone) return;
        print = ws.GetChildItem(root);
        if (print != kTreeNone) return;
        const bool none = env.prints.empty();
        // `none` is tested first because front() must not be called on an empty table.
        const bool unnamed = none || env.prints.front().second.empty();
        print = ws.InsertItem(root, unnamed ? kFirstPrintName : env.prints.front().second,
                              none ? -3 : print_node_data(env.prints.front().first));
        ws.SetImage(print, TREE_IMAGE_PRINT);
        ws.SetCheck(print, 1);
    };
    // Labels continue after the large problems present: with 4 on the worksheet the first new one
    // reads "[5]". Only an actual insertion raises the number.
    int32_t number = large;
    bool added = false;
    for (tree_handle item : items) {
        const QuestSelectStyType* r = record_of(q, result, item);
        Mondai* m = r ? entry_of(q, *r) : nullptr;
        if (!m) continue;  // a record without its entry is skipped
        const int32_t code = r->mondai_index * 1000;
        tree_handle large_item = kTreeNone;
        // A problem already on the worksheet keeps its item and entry state; the run can only add
        // small problems below it.
        if (snapshot.count(code)) {
            ensure_print();
            large_item = ws.FindItemByData(code);
        } else {
            // Own problems have no book archive to unpack, and a document from a package does not
            // take its parts from here.
            if (!env.from_package && !r->problem_id.starts_with("8"))
                ExtractProblemParts(q, env.process_folder, r->book_id, r->problem_id);
            // The entry's copy of the record as it is now (its category and
            // marks colour the worksheet tree).
            m->search = *r;
            m->folder_name = r->problem_id.starts_with("8") ? std::string(kOwnBookId) : r->book_id;
            m->book_folder = m->folder_name;
            if (!m->frames_loaded) {
                LoadProblemFrames(fenv, m->id, msg);
                m->frames_loaded = 1;
            }
            m->worksheet_ticked = 1;
            m->pending_issue = 0;
            m->own_question = m->own_process = m->own_conclusion = 0;
            // The position stays open until UpdateProblemTree assigns it from the tree; setting
            // `added` below guarantees that this call follows.
            m->print_position = m->tree_order = -1;
            FreeMondaiBuffers(*m);
            ensure_print();
            // Has to be asked before the insertion, after which the print node has a child in any
            // case.
            const bool first_child = ws.GetChildItem(print) == kTreeNone;
            if (first_child) m->print_header_index = -1;
            large_item = ws.InsertItem(print, worksheet_label(++number, *r), code);
            ws.SetImage(large_item, record_image(r->flags));
            ws.SetCheck(large_item, 1);
            ws.Expand(print);
            // A problem of another textbook series than the one chosen is
            // grey; own problems never are.
            if (!r->problem_id.starts_with("8") && std::atoi(r->category_code.c_str()) != q.CurrentBookCategory)
                ws.SetItemColor(large_item, 0x808080);
            added = true;
        }
        if (large_item == kTreeNone) continue;
        // The result tree lists a problem's small problems only once its
        // frames were loaded; a problem ticked before that brings all of
        // them, as ticking a problem ticks its small problems.
        if (result.GetChildItem(item) == kTreeNone && result.GetCheck(item) && m->sub_count > 0) {
            // Bounded by the table as well as by sub_count, because subs is indexed below: a count
            // of 5 with 3 table rows gives 3 items.
            for (int32_t j = 1; j <= m->sub_count && j <= int32_t(m->subs.size()); ++j) {
                const int32_t sub_code = code + j;
                if (snapshot.count(sub_code) || ws.FindItemByData(sub_code) != kTreeNone) continue;
                const tree_handle si = ws.InsertItem(large_item, small_problem_label(j), sub_code);
                ws.SetImage(si, TREE_IMAGE_PRINT);
                ws.SetCheck(si, 1);
                m->subs[std::size_t(j - 1)].edit_state = 1;
                m->subs[std::size_t(j - 1)].tick_state = 0;
                added = true;
            }
            continue;
        }
        // k pairs the children with the table rows by position. It advances in the loop header, so
        // children skipped by `continue` are counted too and the pairing does not shift.
        int32_t k = 0;
        for (tree_handle c = result.GetChildItem(item); c != kTreeNone; c = result.GetNextSiblingItem(c), ++k) {
            // Moves the small-problem number from the record's code to the entry's: child data
            // 4002 under a record with entry 12 gives 12000 + 2 = 12002.
            const int32_t sub_code = code + result.GetItemData(c) % 1000;
            if (snapshot.count(sub_code) || ws.FindItemByData(sub_code) != kTreeNone) continue;
            // A child beyond the table still gets its worksheet item; only the state flags have
            // nowhere to go.
            mondai_sub* s = k < int32_t(m->subs.size()) ? &m->subs[std::size_t(k)] : nullptr;
            if (result.GetCheck(c)) {
                const tree_handle si = ws.InsertItem(large_item, result.GetItemText(c), sub_code);
                ws.SetImage(si, TREE_IMAGE_PRINT);
                ws.SetCheck(si, 1);
                if (s) s->edit_state = 1, s->tick_state = 0;
                added = true;
            } else if (s) {
                // An unticked small problem gets no item, only its cleared state. One already on
                // the worksheet was passed over above, so unticking it in the result tree does not
                // remove it.
                s->edit_state = 0, s->tick_state = 0;
            }
        }
    }
    // When everything was already there, the numbering and expansion stay untouched and the result
    // is still 0.
    if (added) {
        ws.Expand(root);
        if (print != kTreeNone) ws.Expand(print);
        UpdateProblemTree(q, ws);
    }
    return 0;
}
