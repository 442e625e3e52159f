/*
 * Loads the book categories and one category's books from the search database, shows the books as
 * a tree, and turns the ticked nodes back into the query state's book list. LoadBooks fills a flat
 * table and FillBookTree builds the nodes from it; each node stores a 1-based index into keys,
 * which key_of resolves when ticks are collected. LoadCategories and LoadBooks share two flags so
 * that a failure returned by the first isn't shown again by the second, which works when
 * LoadCategories runs first. A tick change goes through OnCheckChanged, PropagateCheck and
 * RefreshBookTree in that order.
 */
#include "main/search/book_select.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"

namespace {

// Codes are compared as numbers, so leading zeros don't count: "00000012" gives 12. Text without
// leading digits gives 0.
int32_t as_int(const std::string& s) {
    return int32_t(std::atoi(s.c_str()));
}

std::u16string wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

}  // namespace

int32_t FindOrAddTreeKey(std::vector<BookTreeKey>& table, const BookTreeKey& key) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == key) return int32_t(i + 1);
    if (int32_t(table.size()) >= kMaxBookTreeKeys) return -1;
    table.push_back(key);
    return int32_t(table.size());
}

int32_t QueryBookCategory(const quest_state& q, const std::string& book) {
    sql_db db;
    if (open_search_database(db, q) < 0) return 0;
    int32_t category = 0;
    std::string msg;
    const sql_value v[] = {sql_text(book)};
    sql_named_query(db.get(), "ME1020", "ME1020_006", {}, v,
                    [&](const sql_row& r) {
                        // The callback asks for the next row each time, so with several rows the
                        // last non-null value wins; no row or a failed open leaves 0.
                        if (!r.is_null(0)) category = r.integer(0);
                        return SQL_NEXT_ROW;
                    },
                    msg);
    return category;
}

int book_selector::LoadCategories(int32_t& default_category) {
    categories.clear();
    default_category = 0;
    sql_db db;
    if (open_search_database(db, q_) < 0) {
        // Remembered so that LoadBooks, failing on the same database, returns -1 instead of a
        // second message.
        db_error_reported = 1;
        return 79;
    }
    std::string msg;
    sql_named_query(db.get(), "VN1010", "VN1010_002", {}, {},
                    [&](const sql_row& r) {
                        categories.push_back({r.integer(0), std::string(r.text(1))});
                        return SQL_NEXT_ROW;
                    },
                    msg);
    if (categories.empty()) {
        no_category_reported = 1;
        tree.DeleteAllItems();
        return 80;
    }
    default_category = categories.front().code;
    // Codes 1, 2, 3, 4 give 3, while 1, 3, 5 give 1 because there are only three entries. Four or
    // more entries without a 3 keep the first.
    if (categories.size() >= 4)
        for (const book_category_entry& c : categories)
            if (c.code == 3) default_category = 3;
    return 0;
}

int book_selector::LoadBooks(int32_t category) {
    books_loaded = 0;
    sql_db db;
    if (open_search_database(db, q_) < 0) {
        if (db_error_reported) {
            db_error_reported = 0;
            return -1;
        }
        return 79;
    }
    books.clear();
    std::string msg;
    int32_t rows = 0;
    const sql_value v[] = {sql_int(category)};
    sql_named_query(db.get(), "VN1010", "VN1010_001", {}, v,
                    [&](const sql_row& r) {
                        ++rows;
                        // Book codes enter the book list: eight digits only.
                        if (int32_t(books.size()) < kMaxBookEntries && eight_digits(r.text(6)))
                            books.push_back({std::string(r.text(6)), std::string(r.text(2)), std::string(r.text(3)),
                                             std::string(r.text(5)), std::string(r.text(4)),
                                             std::string(r.text(7))});
                        return SQL_NEXT_ROW;
                    },
                    msg);
    books_loaded = rows;
    if (books.empty()) {
        tree.DeleteAllItems();
        // After LoadCategories has returned 80, the empty book list that follows returns 0 once;
        // the next empty category returns 80 again.
        const int shown = no_category_reported ? 0 : 80;
        no_category_reported = 0;
        return shown;
    }
    FillBookTree();
    return 0;
}

void book_selector::FillBookTree() {
    tree.DeleteAllItems();
    // The earlier selection is read from the query state, not from the old tree, so ticks survive
    // a rebuild for books that appear again.
    const std::vector<std::string> previous = split_book_list(q_.SelectedBookList);
    keys.clear();
    keys.reserve(kMaxBookTreeKeys);
    std::set<int32_t> groups;
    auto add_book = [&](tree_handle parent, const BookEntry& e, int32_t subgroup) {
        const int32_t data = FindOrAddTreeKey(keys, {as_int(e.book_code), BOOK_KEY_BOOK, as_int(e.group_code), subgroup, 0});
        const tree_handle item = tree.InsertItem(parent, wide(e.book_name), data);
        for (const std::string& p : previous)
            if (p == e.book_code) tree.SetCheck(item, 1);
    };
    for (const BookEntry& g : books) {
        const int32_t group = as_int(g.group_code);
        if (!groups.insert(group).second) continue;
        const tree_handle gi = tree.InsertItem(kTreeNone, wide(g.group_name), FindOrAddTreeKey(keys, {0, BOOK_KEY_GROUP, group, 0, 0}));
        // group_books is shared by the group's direct books and its subgroups, so a book shows
        // once per group, at the first place met. The same book in another group gets its own node
        // and key.
        std::set<int32_t> subgroups, group_books;
        for (const BookEntry& e : books) {
            if (as_int(e.group_code) != group) continue;
            if (e.subgroup_name.empty()) {
                if (group_books.insert(as_int(e.book_code)).second) add_book(gi, e, 0);
                continue;
            }
            const int32_t sub = as_int(e.subgroup_code);
            if (!subgroups.insert(sub).second) continue;
            const tree_handle si = tree.InsertItem(gi, wide(e.subgroup_name),
                                                   FindOrAddTreeKey(keys, {0, BOOK_KEY_SUBGROUP, group, sub, 0}));
            for (const BookEntry& b : books)
                if (as_int(b.group_code) == group && !b.subgroup_name.empty() && as_int(b.subgroup_code) == sub &&
                    group_books.insert(as_int(b.book_code)).second)
                    add_book(si, b, sub);
            tree.Expand(si);
        }
        tree.Expand(gi);
    }
}

// Index 0 and the -1 of a full table yield null, as do group and subgroup nodes. The pointer
// refers into keys and is valid only until FillBookTree rebuilds them.
const BookTreeKey* book_selector::key_of(tree_handle item) const {
    const int32_t data = tree.GetItemData(item);
    if (data <= 0 || data > int32_t(keys.size())) return nullptr;
    const BookTreeKey& k = keys[std::size_t(data - 1)];
    return k[1] == BOOK_KEY_BOOK ? &k : nullptr;
}

std::vector<book_checked> book_selector::CollectCheckedBooks() const {
    std::vector<book_checked> out;
    tree.Walk(kTreeNone, [&](tree_handle item, int) {
        const BookTreeKey* k = key_of(item);
        if (k && tree.GetCheck(item) && int32_t(out.size()) < kMaxCheckedBooks) out.push_back({(*k)[0], (*k)[2], (*k)[3]});
    });
    return out;
}

void book_selector::CollectSelectedBooks(int32_t& count) {
    const std::vector<book_checked> checked = CollectCheckedBooks();
    // Cleared before the empty test, so removing the last tick empties the list; count and
    // document_books keep their values in that case.
    q_.SelectedBookList.clear();
    if (checked.empty()) return;
    document_books.clear();
    std::set<int32_t> written;
    for (const book_checked& c : checked) {
        // A book ticked in two groups enters the lists once.
        if (!written.insert(c.book).second) continue;
        for (const BookEntry& e : books) {
            if (as_int(e.book_code) != c.book) continue;
            document_books.emplace_back(c.book, e.book_name);
            char code[16];
            // Restores the leading zeros that as_int dropped: 12345 becomes "00012345,", which
            // FillBookTree can match with book_code again.
            std::snprintf(code, sizeof code, "%08d,", c.book);
            q_.SelectedBookList += code;
            break;
        }
    }
    count = int32_t(checked.size());
}

int book_selector::RefreshBookTree() {
    int32_t discarded = 0;
    CollectSelectedBooks(discarded);
    checked_count = int32_t(CollectCheckedBooks().size());
    return checked_count > 0 ? 1 : 0;
}

void book_selector::PropagateCheck(tree_handle item) {
    const int32_t state = tree.GetCheck(item);
    tree.Walk(item, [&](tree_handle child, int) { tree.SetCheck(child, state); });
    // Runs after the descendants are set and climbs upwards, since each parent's tick is derived
    // from its direct children. Unticking the last ticked book of a subgroup thus clears the
    // subgroup, and the group too if nothing else in it is ticked.
    for (tree_handle p = tree.GetParentItem(item); p != kTreeNone; p = tree.GetParentItem(p)) {
        int32_t any = 0;
        for (tree_handle c = tree.GetChildItem(p); c != kTreeNone; c = tree.GetNextSiblingItem(c))
            any = any || tree.GetCheck(c);
        tree.SetCheck(p, any);
    }
}

std::vector<std::pair<tree_handle, int32_t>> book_selector::CheckSnapshot() const {
    std::vector<std::pair<tree_handle, int32_t>> out;
    tree.Walk(kTreeNone, [&](tree_handle item, int) {
        if (out.size() < 20000) out.emplace_back(item, tree.GetCheck(item));
    });
    return out;
}

void book_selector::OnCheckChanged(const std::vector<std::pair<tree_handle, int32_t>>& snapshot) {
    for (const auto& [item, state] : snapshot)
        if (tree.IsItem(item) && tree.GetCheck(item) != state) {
            PropagateCheck(item);
            // Stops after one item, because the propagation has changed other ticks that would
            // also differ from the snapshot.
            break;
        }
    RefreshBookTree();
}

void book_selector::NormalizeChecks() {
    // The states are those from before the loop, so a group ticked here on behalf of one book
    // isn't taken for a ticked group and passed down to all its books.
    for (const auto& [item, state] : CheckSnapshot())
        if (state) {
            PropagateCheck(item);
            for (tree_handle p = tree.GetParentItem(item); p != kTreeNone; p = tree.GetParentItem(p))
                if (tree.GetCheck(p)) tree.Expand(p);
        }
}
