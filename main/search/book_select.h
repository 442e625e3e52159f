// The textbook selector without its window (`book_selector`): the book
// categories and the books of one category read from the problem database,
// the three-level book tree (group, subgroup, book) on the shared tree
// model with its ticks carried down to the children and up to the parents,
// and the ticked books turned into `SelectedBookList`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

struct book_category_entry {
    int32_t code = 0;
    std::string name;
};

// One row of VN1010_001 (the kept columns only).
struct BookEntry {
    std::string book_code, group_code, group_name, subgroup_name, subgroup_code, book_name;
};

// Tree keys: book code, kind, group code, subgroup code, 0.
using BookTreeKey = std::array<int32_t, 5>;
enum : int32_t { BOOK_KEY_GROUP = 1000, BOOK_KEY_SUBGROUP = 2000, BOOK_KEY_BOOK = 3000 };
constexpr int32_t kMaxBookEntries = 1500;
constexpr int32_t kMaxBookTreeKeys = 8000;
constexpr int32_t kMaxCheckedBooks = 100;

// The 1-based index of the key in the table, appended when new; -1 when the
// table is full.
int32_t FindOrAddTreeKey(std::vector<BookTreeKey>& table, const BookTreeKey& key);

struct book_checked {
    int32_t book = 0, group = 0, subgroup = 0;
};

class book_selector {
  public:
    explicit book_selector(quest_state& q) : q_(q) {}

    std::vector<book_category_entry> categories;
    std::vector<BookEntry> books;
    std::vector<BookTreeKey> keys;
    worksheet_tree tree;
    int32_t checked_count = 0;
    int32_t books_loaded = 0;
    int32_t db_error_reported = 0, no_category_reported = 0;
    // The current worksheet's selected books (code, name), written by
    // CollectSelectedBooks.
    std::vector<std::pair<int32_t, std::string>> document_books;

    // The categories (VN1010_002). 0; a message number (79 no database, 80
    // no category) otherwise. `default_category` is the entry to select:
    // the code 3 with four or more entries, else the first.
    int LoadCategories(int32_t& default_category);
    // The books of a category into the table and the tree. 0, or a message
    // number to show (79, 80), or -1 for a failure already reported.
    int LoadBooks(int32_t category);
    void FillBookTree();
    // The checked books in tree order (at most 100).
    std::vector<book_checked> CollectCheckedBooks() const;
    // `SelectedBookList` and the document's list from the ticks; each book
    // once. The number of ticked books through count when there are any.
    void CollectSelectedBooks(int32_t& count);
    // Collects and counts; 1 when at least one book is ticked (the go
    // picture is enabled).
    int RefreshBookTree();
    // The tick of an item given to its descendants, and its ancestors ticked
    // when one of their children is.
    void PropagateCheck(tree_handle item);
    // After a click or Space: the first item whose tick differs from the
    // snapshot propagates.
    void OnCheckChanged(const std::vector<std::pair<tree_handle, int32_t>>& snapshot);
    std::vector<std::pair<tree_handle, int32_t>> CheckSnapshot() const;
    void NormalizeChecks();
    // The book's key data of an item (null when not a book).
    const BookTreeKey* key_of(tree_handle item) const;

  private:
    quest_state& q_;
};

// The category code of a book (ME1020_006); 0 when unknown.
int32_t QueryBookCategory(const quest_state& q, const std::string& book);
