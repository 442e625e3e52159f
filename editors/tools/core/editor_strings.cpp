/*
 * Finds a text by binary search over tables sorted by id, first the installed program's, then the
 * shared one; the installed table is kept by pointer, so it must stay alive.
 */
#include "editors/tools/core/editor_strings.h"

#include <algorithm>

namespace {

const zv_string_entry* g_program = nullptr;
int g_program_size = 0;

std::string_view find(const zv_string_entry* table, int size, int id) {
    const zv_string_entry* end = table + size;
    const zv_string_entry* it =
        std::lower_bound(table, end, id, [](const zv_string_entry& e, int v) { return e.id < v; });
    return it != end && it->id == id ? std::string_view(it->text) : std::string_view();
}

}  // namespace

void zv_set_program_strings(const zv_string_entry* table, int size) {
    g_program = table;
    g_program_size = table ? size : 0;
}

std::string_view zv_string(int id) {
    // An own entry with an empty text counts as absent, so the shared table answers.
    if (g_program)
        if (std::string_view own = find(g_program, g_program_size, id); !own.empty()) return own;
    return find(zv_string_table, zv_string_table_size, id);
}

std::string zv_string_prompt(int id) {
    std::string_view text = zv_string(id);
    return std::string(text.substr(0, text.find('\n')));
}
