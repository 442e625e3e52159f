// Without a worksheet tree (no search window, or a worksheet file just
// opened) the problem array is handed to the main window as the pending
// problem list: the ids in the worksheet's order, the book category and the
// selected books derived from them. The search window re-adds them after
// it has loaded the books.

#include <algorithm>

#include "main/search/worksheet_rebuild.h"

namespace {

bool own_or_empty_book(const Mondai& m) {
    return m.book_folder.empty() || m.book_folder == "00000000" || m.book_folder == kOwnBookId ||
           m.id.starts_with("8");
}

void choose_category(quest_state& q, worksheet_rebuild_env& env, const Mondai& last) {
    if (!own_or_empty_book(last)) {
        if (env.query_book_category)
            if (const int32_t c = env.query_book_category(last.book_folder); c > 0) q.CurrentBookCategory = c;
    } else if (env.query_default_category) {
        if (const int32_t c = env.query_default_category(); c > 0) q.CurrentBookCategory = c;
    }
}

}  // namespace

void MakePendingProblemList(quest_state& q, worksheet_rebuild_env& env) {
    mondai_array& a = *q.env.problems;
    std::vector<std::string> ids;
    if (!a.entries.empty()) {
        q.SelectedBookList.clear();
        if (env.document_books) env.document_books->clear();
        // The worksheet's order: each entry at its committed place.
        std::vector<int32_t> order(a.entries.size(), -1);
        for (std::size_t i = 0; i < a.entries.size(); ++i) {
            const int32_t k = a.entries[i].print_position;
            if (k >= 0 && k < int32_t(order.size())) order[std::size_t(k)] = int32_t(i);
        }
        order.erase(std::remove(order.begin(), order.end(), -1), order.end());

        std::vector<std::pair<std::string, std::string>> books;
        if (!order.empty() && !env.book_selection_flag) {
            choose_category(q, env, a.entries[std::size_t(order.back())]);
            if (env.load_books) books = env.load_books(q.CurrentBookCategory);
        }
        std::vector<std::string> seen;
        for (int32_t index : order) {
            const Mondai& m = a.entries[std::size_t(index)];
            const bool known = std::find(seen.begin(), seen.end(), m.book_folder) != seen.end();
            if (!known && int32_t(seen.size()) < kMaxPendingBooks) {
                const auto book = std::find_if(books.begin(), books.end(),
                                               [&](const auto& b) { return b.first == m.book_folder; });
                if (book != books.end()) {
                    if (env.document_books && env.document_books->size() < 100) env.document_books->push_back(*book);
                    seen.push_back(m.book_folder);
                    q.SelectedBookList += m.book_folder + ",";
                }
            }
            if (int32_t(ids.size()) < kMaxPendingIds) ids.push_back(m.id);
        }
    }
    if (!env.style.user_problem_editing) {
        for (Mondai& m : a.entries) {
            m.id.clear();
            m.first_line = m.last_line = 0;
            m.subs.clear();
            m.sub_count = 0;
            FreeMondaiBuffers(m);
            m.frame_text_all.clear();
            m.lines.clear();
            m.search = QuestSelectStyType{};
        }
        a.entries.clear();
        a.count = 0;
    }
    if (env.pending) {
        env.pending->flag = 1;
        env.pending->ids = std::move(ids);
    }
}
