#include "main/format/border_kinds.h"

#include <charconv>

#include "main/document/files/option_lists.h"
#include "main/editengine/wide_text.h"

int32_t border_kind_of_option(int32_t option_code) {
    switch (option_code) {
        case 1: return 0;
        case 2: return 5;
        case 3: return 1;
        case 4: return 2;
        case 6: return 3;
        case 7: return 6;
        default: return -1;
    }
}

std::string border_kind_name(int32_t kind) {
    switch (kind) {
        case 0: return "thin";
        case 1: return "double";
        case 2: return "dotted";
        case 3: return "dashed";
        case 5: return "thick";
        case -1: return "none";
        default: return {};
    }
}

int LoadBorderKinds(std::vector<BorderKindEntry>& table, const std::filesystem::path& options_file) {
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    const int n = read_option_list(entries, 7, default_index, options_file, "character_border_type", msg);
    table.clear();
    if (n <= 0) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string text = to_utf8(entries[i].text);
        const std::size_t bar = text.find('|');
        int32_t code = -1;
        const std::string head = text.substr(0, bar);
        if (std::from_chars(head.data(), head.data() + head.size(), code, 16).ec != std::errc()) code = -1;
        BorderKindEntry e;
        e.kind = border_kind_of_option(code);
        e.name = bar == std::string::npos ? std::u16string() : to_wide(text.substr(bar + 1));
        e.is_default = int(i) == default_index ? 1 : 0;
        table.push_back(std::move(e));
    }
    return int(table.size());
}

int32_t GetDefaultBorderKind(const std::vector<BorderKindEntry>& table, std::string& name) {
    for (const BorderKindEntry& e : table)
        if (e.is_default) {
            name = border_kind_name(e.kind);
            return e.kind;
        }
    return -1;
}
