/*
 * Turns a list of favourites into worksheet tree items in two stages. The fetch loads the records
 * through the id lists of the search state, has `Mondai` entries made for them and copies the
 * records out. Issuing then walks the tree, checks the limit, readies each entry and inserts its
 * item. Item and entry are tied by the item data, entry index × 1000 plus the sub-problem number,
 * so the entries must exist before issuing; a record without one is passed over. Ids starting with
 * 8 are own problems, whose titles come from the own-problem rows.
 */
#include "main/search/favourite_issue.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "main/database/catalogue.h"
#include "main/database/mydb_quest_access.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/search/history_search.h"
#include "main/search/issue.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"
#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"

namespace {

// A text that cannot be converted becomes an empty string, so a bad name never stops the issuing.
std::u16string favourite_issue_wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// For number 3, a book record reads "[3] [book][type][12][title]", an own problem "[3] title". An
// own problem without its row in `fav.own` gets an empty label.
std::u16string problem_label(int32_t number, const QuestSelectStyType& r, const favourite_records& fav) {
    const std::string n = "[" + std::to_string(number) + "] ";
    if (r.problem_id.starts_with("8")) {
        const auto own = std::find_if(fav.own.begin(), fav.own.end(),
                                      [&](const tagFcminiMydbQuestInfo& o) { return o.QuestID == r.problem_id; });
        return own == fav.own.end() ? std::u16string() : favourite_issue_wide(n + own->QuestTitle);
    }
    return favourite_issue_wide(n + "[" + r.book_name + "][" + r.type_name + "][" + std::to_string(r.problem_number) + "][" + r.title +
                "]");
}

// Own problems take the count from their row, 0 when the row is missing; book problems use the
// record's `class_key_count`.
int32_t small_problem_count(const QuestSelectStyType& r, const favourite_records& fav) {
    if (!r.problem_id.starts_with("8")) return r.class_key_count;
    for (const tagFcminiMydbQuestInfo& o : fav.own)
        if (o.QuestID == r.problem_id) return o.MinorQuestNum;
    return 0;
}

// The name for a print that has to be created: the first print record's name, or the default when
// there is no record or its name is empty.
std::u16string first_print_name(const favourite_issue_env& env) {
    if (!env.prints || env.prints->count < 1) return u"プリントNo.1";
    const std::u16string name = SjisToWideString(env.prints->records[0].print_name);
    return name.empty() ? u"プリントNo.1" : name;
}

struct tree_walk {
    std::unordered_set<std::string> ids;  // problems on the worksheet
    int32_t problems = 0;
    tree_handle last_print = kTreeNone, target = kTreeNone, target_print = kTreeNone;
};

// Collects in one pass what both issuing operations need, changing nothing. An empty tree gives no
// ids, a count of 0 and no handles, which the callers read as "no print yet" or "no target".
tree_walk walk(const quest_state& q, const favourite_issue_env& env) {
    tree_walk w;
    const worksheet_tree& t = *env.worksheet;
    const tree_handle root = t.GetRootItem();
    if (root == kTreeNone) return w;
    const mondai_array& a = *q.env.problems;
    int32_t target_data = 0;
    // `target_data` stays 0 when the print index is outside the table, and 0 then matches no print
    // node.
    if (env.prints && env.target_print >= 0 && env.target_print < env.prints->count)
        target_data = print_node_data(env.prints->records[std::size_t(env.target_print)].print_id);
    for (tree_handle pn = t.GetChildItem(root); pn != kTreeNone; pn = t.GetNextSiblingItem(pn)) {
        w.last_print = pn;
        if (target_data != 0 && t.GetItemData(pn) == target_data) w.target_print = pn;
        for (tree_handle p = t.GetChildItem(pn); p != kTreeNone; p = t.GetNextSiblingItem(p)) {
            const int32_t data = t.GetItemData(p);
            // Negative data or an index past the entries names no problem, so such a node counts
            // neither towards the limit nor as already issued. Data 12000 gives entry 12.
            if (data < 0 || std::size_t(data / 1000) >= a.entries.size()) continue;
            const std::string& id = a.entries[std::size_t(data / 1000)].id;
            w.ids.insert(id);
            ++w.problems;
            if (!env.target_id.empty() && id == env.target_id) w.target = p;
        }
    }
    return w;
}

// Readies the record's entry for the worksheet; null when it has none.
Mondai* prepare(quest_state& q, const favourite_issue_env& env, const QuestSelectStyType& r, int32_t& index) {
    index = find_mondai(*q.env.problems, r.problem_id);
    if (index < 0) return nullptr;
    Mondai& e = q.env.problems->entries[std::size_t(index)];
    // The problem's parts into the work folder, and the folder the view
    // finds them by, as issuing from the results does.
    const bool own = r.problem_id.starts_with("8");
    // Parts are extracted for book problems only, and only when the data does not come from a
    // package and a work folder is set.
    if (!env.from_package && !own && !env.process_folder.empty())
        ExtractProblemParts(q, env.process_folder, r.book_id, r.problem_id);
    if (!r.problem_id.starts_with("90") && !r.problem_id.starts_with("91")) {
        e.folder_name = own ? std::string(kOwnBookId) : r.book_id;
        e.book_folder = e.folder_name;
    }
    // Frames are loaded at most once per entry; a problem issued again later keeps those it has.
    if (!e.frames_loaded) {
        problem_frames_env fenv{q.env.data_root, q.env.problems, env.from_package};
        std::string msg;
        LoadProblemFrames(fenv, e.id, msg);
        e.frames_loaded = 1;
    }
    e.pending_issue = 0;
    e.doc_flag = e.doc_value_a = e.doc_value_b = 0;
    e.worksheet_ticked = 1;
    e.tree_order = e.print_position = -1;
    FreeMondaiBuffers(e);
    return &e;
}

// Sets the look of an inserted problem item and adds its sub-problem items below it, all ticked.
void finish_item(quest_state& q, worksheet_tree& t, tree_handle item, const Mondai& e, int32_t index,
                 const QuestSelectStyType& r, int32_t subs) {
    t.SetImage(item, record_image(e.search.flags));
    t.SetCheck(item, 1);
    // Grey marks a book problem of another category: with current category 1, a record coded "2"
    // is greyed. Own problems are exempt.
    if (!r.problem_id.starts_with("8") && std::atoi(r.category_code.c_str()) != q.CurrentBookCategory)
        t.SetItemColor(item, 0x808080);
    // The passed entry is read-only, so the sub-problem ticks go through `index` to the entry in
    // the shared table.
    Mondai& m = q.env.problems->entries[std::size_t(index)];
    // Sub-problem 3 of entry 12 gets the data 12003, and dividing by 1000 leads back to the entry.
    // This holds only while k stays below 1000.
    for (int32_t k = 1; k <= subs && k <= kMaxSubProblems; ++k) {
        const tree_handle s =
            t.InsertItem(item, favourite_issue_wide("(" + std::to_string(k) + ") 問題 " + std::to_string(k)), index * 1000 + k);
        t.SetImage(s, TREE_IMAGE_PRINT);
        t.SetCheck(s, 1);
        // The record's count may exceed the loaded parts, so an item can exist without a part to
        // tick.
        if (m.sub_count > 0 && k <= int32_t(m.subs.size())) {
            m.subs[std::size_t(k - 1)].ticked = 1;
            m.subs[std::size_t(k - 1)].tick_state = 0;
        }
    }
}

// The root is made on first use, so issuing works on an empty worksheet too.
tree_handle ensure_root(worksheet_tree& t) {
    tree_handle root = t.GetRootItem();
    if (root != kTreeNone) return root;
    root = t.InsertItem(kTreeNone, kAllProblemsText, -1);
    t.SetImage(root, TREE_IMAGE_PRINT);
    return root;
}

void finish_tree(quest_state& q, favourite_issue_env& env, int32_t problems) {
    worksheet_tree& t = *env.worksheet;
    const tree_handle root = t.GetRootItem();
    if (root != kTreeNone) t.Expand(root);
    UpdateProblemTree(q, t);
    // Text and colour are set after `UpdateProblemTree`, so that nothing it does to the root
    // overrides them.
    if (root != kTreeNone) {
        t.SetItemText(root, all_problems_text(problems));
        t.SetItemColor(root, 0);
    }
    if (env.update_labels) env.update_labels(t);
}

}  // namespace

// Appends to `q.id_own_records` without clearing it; the caller does that. Returns 0 when no id is
// valid or the database or statement fails, otherwise 1, even if no row was found.
int LoadOwnRecordsByIds(quest_state& q, const std::vector<std::string>& ids) {
    std::vector<sql_value> values;
    for (const std::string& id : ids)
        if (eight_digits(id)) values.push_back(sql_text(id));
    // Leaves before the database is opened, so the statement is never built with an empty
    // placeholder list.
    if (values.empty()) return 0;
    sql_db db;
    if (open_search_database(db, q) < 0) return 0;
    std::string msg;
    const int r = sql_named_query(db.get(), "T_MYDBQUEST", "T_MYDBQUEST_S009", {sql_placeholders(values.size())},
                                  values,
                                  [&](const sql_row& row) {
                                      // The row is added first and filled in place.
                                      q.id_own_records.emplace_back();
                                      mydb_quest_from_row(row, q.id_own_records.back(), " ");
                                      return SQL_NEXT_ROW;
                                  },
                                  msg);
    return r < 0 ? 0 : 1;
}

void EnsureMondaiEntries(quest_state& q) {
    if (!q.env.problems) return;
    mondai_array& a = *q.env.problems;
    const int32_t start = a.count;
    for (const QuestSelectStyType& r : q.id_records) {
        const int32_t found = find_mondai(a, r.problem_id);
        // An index at or past the starting count means the entry was added during this call, as
        // when two records share an id: starting at 5, the second one finds entry 5 and only links
        // it again.
        if (found >= start) LinkMondaiLevels(a.entries[std::size_t(found)]);
        if (found >= 0) continue;
        int32_t index = -1;
        std::string msg;
        Mondai* m = GetNewMondai(a, index, msg);
        if (!m) continue;
        m->id = r.problem_id;
        // The entry keeps its own copy of the record, which stays valid after the id lists are
        // cleared.
        m->search = r;
        m->search.mondai_index = index;
        if (r.problem_id.starts_with("8"))
            for (const tagFcminiMydbQuestInfo& o : q.id_own_records)
                if (o.QuestID == r.problem_id) {
                    CopyMydbQuestInfo(m->mydb, o);
                    break;
                }
        m->book_folder = r.book_id;
        if (!(r.problem_id.starts_with("90") || r.problem_id.starts_with("91")) && m->doc_flag == 0) {
            m->sub_states.fill(-2);
            m->tree_order = m->print_position = -1;
        }
        m->print_header_index = -1;
        LinkMondaiLevels(*m);
    }
}

// Leaves `out.records` empty and the id lists untouched when no favourite has usable ids. A book
// problem needs both its problem id and its book id valid.
void FetchFavouriteRecords(quest_state& q, const std::vector<FavoriteData>& favourites, favourite_records& out) {
    out.records.clear();
    std::vector<std::pair<std::string, std::string>> books;
    std::vector<std::string> own;
    for (const FavoriteData& f : favourites) {
        if (!eight_digits(f.problem_id)) continue;
        if (f.problem_id.starts_with("8"))
            own.push_back(f.problem_id);
        else if (eight_digits(f.book_id))
            books.emplace_back(f.problem_id, f.book_id);
    }
    if (books.empty() && own.empty()) return;
    // The id lists serve as working space here, so the remains of an earlier fetch must go before
    // loading appends to them.
    q.id_records.clear();
    q.id_own_records.clear();
    LoadRecordsByIds(q, books, 2);
    LoadOwnRecordsByIds(q, own);
    // Own problems come as own-problem rows; their records are made here.
    for (const tagFcminiMydbQuestInfo& o : q.id_own_records) {
        // Only these three fields are filled; the others keep their defaults.
        QuestSelectStyType r;
        r.problem_id = o.QuestID;
        r.title = o.QuestTitle;
        r.book_id = kOwnBookId;
        q.id_records.push_back(r);
    }
    // The records in the favourites' order, whatever order the statements
    // return them in.
    std::unordered_map<std::string, std::size_t> position;
    // `emplace` keeps the first position of a repeated id: for A, B, A the positions are A 0 and B
    // 1. Records of unknown ids sort to the end.
    for (std::size_t i = 0; i < favourites.size(); ++i) position.emplace(favourites[i].problem_id, i);
    std::stable_sort(q.id_records.begin(), q.id_records.end(),
                     [&](const QuestSelectStyType& a, const QuestSelectStyType& b) {
                         const auto pa = position.find(a.problem_id), pb = position.find(b.problem_id);
                         return (pa == position.end() ? favourites.size() : pa->second) <
                                (pb == position.end() ? favourites.size() : pb->second);
                     });
    // Must run while `q.id_records` still holds the records, since the entries are made from that
    // list.
    EnsureMondaiEntries(q);
    out.records = q.id_records;
    out.own.insert(out.own.end(), q.id_own_records.begin(), q.id_own_records.end());
    q.id_records.clear();
}

// The limit is checked before anything changes and counts every requested record, even one already
// on the worksheet: 3 problems and 97 records pass, 98 give 10.
int AppendFavouritesToWorksheet(quest_state& q, favourite_issue_env& env, const favourite_records& fav) {
    if (!env.worksheet || !q.env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    tree_walk w = walk(q, env);
    if (w.problems + int32_t(fav.records.size()) > kMaxWorksheetProblems) return 10;
    if (fav.records.empty()) return 0;
    RefreshMarksIfDbChanged(q, false);
    tree_handle parent = w.last_print;
    int32_t added = 0;
    for (const QuestSelectStyType& r : fav.records) {
        // The set also takes in each id issued below, so a record repeated in the list is added
        // once.
        if (w.ids.count(r.problem_id)) continue;
        const tree_handle root = ensure_root(t);
        int32_t index = -1;
        Mondai* e = prepare(q, env, r, index);
        if (!e) continue;
        if (parent == kTreeNone) {
            e->print_header_index = 0;
            parent = t.InsertItem(root, first_print_name(env), -3);
            t.SetImage(parent, TREE_IMAGE_PRINT);
            t.SetCheck(parent, 1);
        }
        // The first problem of an empty print carries that print's index in the print table. This
        // has to be tested before the insertion, after which the print has a child.
        if (!t.ItemHasChildren(parent) && env.prints) {
            const int32_t id = print_id_of_node(t.GetItemData(parent));
            for (int32_t i = 0; i < env.prints->count; ++i)
                if (env.prints->records[std::size_t(i)].print_id == id) e->print_header_index = i;
        }
        // With 2 problems on the worksheet, the first one added is number 3.
        const tree_handle item = t.InsertItem(parent, problem_label(w.problems + added + 1, r, fav), index * 1000);
        t.Expand(parent);
        const Mondai copy = *e;
        finish_item(q, t, item, copy, index, r, small_problem_count(r, fav));
        w.ids.insert(r.problem_id);
        ++added;
    }
    finish_tree(q, env, w.problems + added);
    // One snapshot covers the whole call, so undo takes back all its problems together.
    if (env.push_tree_snapshot) env.push_tree_snapshot();
    return 0;
}

// The limit is tested before the target, so 10 comes back even when the target is missing too.
// Either result leaves the tree unchanged.
int InsertFavourites(quest_state& q, favourite_issue_env& env, const favourite_records& fav, bool replace) {
    if (!env.worksheet || !q.env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    tree_walk w = walk(q, env);
    if (w.problems + int32_t(fav.records.size()) > kMaxWorksheetProblems) return 10;
    if (w.target == kTreeNone) return -1;
    if (!fav.records.empty()) {
        RefreshMarksIfDbChanged(q, false);
        // `after` moves on to each new item, which keeps the favourites' order: inserting C and D
        // after A in A, B gives A, C, D, B.
        tree_handle after = w.target;
        bool first_in_print = false;
        tree_handle parent = w.target_print != kTreeNone ? w.target_print : t.GetParentItem(w.target);
        int32_t added = 0;
        for (std::size_t i = 0; i < fav.records.size(); ++i) {
            const QuestSelectStyType& r = fav.records[i];
            int32_t index = find_mondai(*q.env.problems, r.problem_id);
            const bool present = w.ids.count(r.problem_id) > 0;
            if (replace && i == 0) {
                // The neighbour has to be read before the target is deleted, as its handle is
                // useless afterwards. No neighbour means the target was first in its print.
                after = t.GetPrevSiblingItem(w.target);
                first_in_print = after == kTreeNone;
                Mondai* target = &q.env.problems->entries[std::size_t(t.GetItemData(w.target) / 1000)];
                if (index >= 0) {
                    // The print header index passes to the replacing problem, so only one of the
                    // two entries holds it.
                    q.env.problems->entries[std::size_t(index)].print_header_index = target->print_header_index;
                    target->print_header_index = -1;
                }
                target->worksheet_ticked = target->pending_issue = 0;
                t.DeleteItem(w.target);
            }
            if (present) continue;
            Mondai* e = prepare(q, env, r, index);
            if (!e) continue;
            // The flag stays set until an item is really inserted, so the first place falls to the
            // first record that is not skipped.
            const tree_handle item = t.InsertItem(parent, problem_label(w.problems + added + 1, r, fav),
                                                  index * 1000, first_in_print ? kTreeFirst : after);
            first_in_print = false;
            const Mondai copy = *e;
            finish_item(q, t, item, copy, index, r, r.problem_id.starts_with("8") ? 0 : r.class_key_count);
            after = item;
            w.ids.insert(r.problem_id);
            ++added;
        }
        finish_tree(q, env, w.problems + added);
        if (env.clear_undo) env.clear_undo();
    }
    return 0;
}
