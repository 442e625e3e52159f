/*
 * Keeps the sort state of the favourites list, derives headings and row order from it, and gathers
 * the problem ids on the worksheet. A header click changes only the state; the caller then asks
 * for the headings and the order again.
 */
#include "main/search/favourite_list.h"

#include <algorithm>
#include <numeric>

#include "platform/text/encoding.h"

namespace {

std::u16string wide(std::string_view s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// Only the active column carries an arrow: ▼ for order 2, ▲ otherwise.
std::u16string heading(std::u16string_view base, int32_t active, int32_t order) {
    std::u16string h(base);
    if (active) h += order == 2 ? u"▼" : u"▲";
    return h;
}

int compare16(const std::u16string& a, const std::u16string& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// The first click on a column activates it with the order it last had; a further click flips 1 and
// 2. Other columns change nothing and return false.
bool OnHeaderItemClick(favourite_sort& s, int column) {
    if (column == 1) {
        if (s.label_active) s.label_order = s.label_order == 1 ? 2 : 1;
        s.label_active = 1;
        s.date_active = 0;
        return true;
    }
    if (column == 3) {
        if (s.date_active) s.date_order = s.date_order == 1 ? 2 : 1;
        s.date_active = 1;
        s.label_active = 0;
        return true;
    }
    return false;
}

std::u16string label_heading(const favourite_sort& s) {
    return heading(u"ラベル", s.label_active, s.label_order);
}

std::u16string date_heading(const favourite_sort& s) {
    return heading(u"登録日", s.date_active, s.date_order);
}

// Returns indices into `favourites`, which itself stays unsorted. The inactive column breaks ties.
std::vector<std::size_t> SortFavourites(const std::vector<FavoriteData>& favourites, const favourite_sort& s) {
    // The texts compared are those the list shows, as UTF-16.
    std::vector<std::u16string> labels, times;
    for (const FavoriteData& f : favourites) {
        labels.push_back(wide(f.label));
        times.push_back(wide(f.time));
    }
    const bool by_label = s.label_active != 0;
    const bool ascending = (by_label ? s.label_order : s.date_order) == 1;
    const auto& primary = by_label ? labels : times;
    const auto& secondary = by_label ? times : labels;
    std::vector<std::size_t> order(favourites.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int c = compare16(primary[a], primary[b]);
        if (c == 0) c = compare16(secondary[a], secondary[b]);
        // Descending reverses both keys; full ties keep their stored order.
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

std::u16string favourite_date_text(std::string_view time) {
    // "20240301000000" becomes "2024/03/01"; a text under 8 bytes is shown as it is.
    if (time.size() < 8) return wide(time);
    return wide(std::string(time.substr(0, 4)) + "/" + std::string(time.substr(4, 2)) + "/" +
                std::string(time.substr(6, 2)));
}

// Ids come in tree order, and a repeated problem is listed each time.
std::vector<std::string> CollectWorksheetIds(const worksheet_tree& tree, const mondai_array& problems) {
    std::vector<std::string> ids;
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return ids;
    for (tree_handle print = tree.GetChildItem(root); print != kTreeNone; print = tree.GetNextSiblingItem(print))
        for (tree_handle p = tree.GetChildItem(print); p != kTreeNone; p = tree.GetNextSiblingItem(p)) {
            const int32_t code = tree.GetItemData(p);
            // Negative data belongs to no problem; 5000 leads to entry 5.
            if (code < 0) continue;
            const std::size_t index = std::size_t(code / 1000);
            if (index < problems.entries.size()) ids.push_back(problems.entries[index].id);
        }
    return ids;
}
