#include "main/view/print_paths.h"

#include <algorithm>

#include "main/document/print_table.h"

void SetPrintPaths(part_path_view& paths, const PrintTable* prints, int32_t columns, int32_t chosen_print) {
    paths.prints.clear();
    if (prints) {
        const std::size_t n = std::min(std::size_t(std::max(prints->count, 0)), prints->records.size());
        paths.prints.reserve(n);
        for (std::size_t i = 0; i < n; ++i) paths.prints.push_back({prints->records[i].print_id, columns});
    }
    if (paths.work_mode == WORK_MODE_ANSWER_SHEET) paths.print_choice = chosen_print;
}
