/*
 * Finds an id by halving the editor's own table, then falls back to the shared one; prompts and
 * document fields are cut from that text at line breaks.
 */
#include "editors/plexa/plexa_strings.h"

#include <algorithm>

std::string_view plexa_string(int id) {
    const zv_string_entry* end = plexa_string_table + plexa_string_table_size;
    const zv_string_entry* it =
        std::lower_bound(plexa_string_table, end, id, [](const zv_string_entry& e, int v) { return e.id < v; });
    if (it != end && it->id == id) return it->text;
    return zv_string(id);
}

std::string plexa_string_prompt(int id) {
    std::string_view text = plexa_string(id);
    return std::string(text.substr(0, text.find('\n')));
}

std::string plexa_document_string(plexa_doc_field field) {
    std::string_view text = plexa_string(kPlexaDocumentString);
    // Field 2 drops two lines and returns the third; with too few line breaks the answer is empty.
    for (int i = 0; i < int(field); ++i) {
        const size_t cut = text.find('\n');
        if (cut == std::string_view::npos) return {};
        text.remove_prefix(cut + 1);
    }
    return std::string(text.substr(0, text.find('\n')));
}
