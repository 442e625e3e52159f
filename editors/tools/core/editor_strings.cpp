#include "editors/tools/core/editor_strings.h"

#include <algorithm>

std::string_view zv_string(int id) {
    const zv_string_entry* end = zv_string_table + zv_string_table_size;
    const zv_string_entry* it =
        std::lower_bound(zv_string_table, end, id, [](const zv_string_entry& e, int v) { return e.id < v; });
    return it != end && it->id == id ? std::string_view(it->text) : std::string_view();
}

std::string zv_string_prompt(int id) {
    std::string_view text = zv_string(id);
    return std::string(text.substr(0, text.find('\n')));
}
