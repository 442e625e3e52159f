/*
 * Turns the entries of an options file into tables for menus and dialogs. One shared reader splits
 * each "value|name" entry and marks the default; the border and underline loaders then read the
 * value as a hexadecimal code and map it to a kind, while the colour loader reads it as RRGGBB and
 * adds an entry for a custom colour. Each loader clears its table first, so a result of -1 leaves
 * the table empty.
 */
#include "main/format/border_kinds.h"

#include <charconv>

#include "main/document/files/option_lists.h"
#include "main/editengine/wide_text.h"

// An unlisted code is not an error: code 5, for example, becomes -1, which `border_kind_name` then
// writes as "none".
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

namespace {

// The entries "value|name" of a list, split, with the default marked; -1
// when the list is missing or empty.
int read_pairs(const std::filesystem::path& options_file, std::string_view key, int capacity,
               std::vector<std::pair<std::string, BorderKindEntry>>& out) {
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    const int n = read_option_list(entries, capacity, default_index, options_file, key, msg);
    out.clear();
    if (n <= 0) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string text = to_utf8(entries[i].text);
        const std::size_t bar = text.find('|');
        BorderKindEntry e;
        // Only the first bar separates, so "1|a|b" has the value "1" and the name "a|b". Without a
        // bar the name is empty and the whole text is the value.
        e.name = bar == std::string::npos ? std::u16string() : to_wide(text.substr(bar + 1));
        e.is_default = int(i) == default_index ? 1 : 0;
        out.emplace_back(text.substr(0, bar), std::move(e));
    }
    return int(out.size());
}

// Digits are read up to the first character that is not hexadecimal, so "1x" gives 1 and "10"
// gives 16. Text that does not start with a number, or one too large for 32 bits, gives -1.
int32_t hex_value(std::string_view text) {
    int32_t v = -1;
    if (std::from_chars(text.data(), text.data() + text.size(), v, 16).ec != std::errc()) v = -1;
    return v;
}

int load_coded(std::vector<BorderKindEntry>& table, const std::filesystem::path& options_file, std::string_view key,
               int capacity, int32_t (*kind_of)(int32_t)) {
    std::vector<std::pair<std::string, BorderKindEntry>> pairs;
    table.clear();
    if (read_pairs(options_file, key, capacity, pairs) < 0) return -1;
    for (auto& [value, e] : pairs) {
        // A value that cannot be read passes through the mapping as -1 and keeps its row, so table
        // positions still match the order of the list.
        e.kind = kind_of(hex_value(value));
        table.push_back(std::move(e));
    }
    return int(table.size());
}

}  // namespace

int32_t underline_kind_of_option(int32_t option_code) {
    switch (option_code) {
        case 1: return 0;
        case 3: return 1;
        case 4: return 2;
        case 5: return 4;
        case 6: return 3;
        default: return -1;
    }
}

int LoadBorderKinds(std::vector<BorderKindEntry>& table, const std::filesystem::path& options_file) {
    return load_coded(table, options_file, "character_border_type", 7, border_kind_of_option);
}

int LoadUnderlineKinds(std::vector<BorderKindEntry>& table, const std::filesystem::path& options_file) {
    return load_coded(table, options_file, "underline_type", 10, underline_kind_of_option);
}

int LoadColourEntries(std::vector<ColourEntry>& table, const std::filesystem::path& options_file) {
    std::vector<std::pair<std::string, BorderKindEntry>> pairs;
    table.clear();
    if (read_pairs(options_file, "font_color", 200, pairs) < 0) return -1;
    for (auto& [value, e] : pairs) {
        // The first character (the "#") is passed over; RRGGBB follows.
        const int32_t rgb = value.size() > 1 ? hex_value(std::string_view(value).substr(1, 8)) : -1;
        ColourEntry c;
        // Swaps the outer bytes from RRGGBB to red in the lowest byte: "#FF8000" is read as
        // 0xFF8000 and stored as 0x0080FF, or 33023. An unreadable value becomes 0, which is
        // black.
        c.colour = rgb < 0 ? 0 : ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        c.name = std::move(e.name);
        c.selected = e.is_default;
        table.push_back(std::move(c));
    }
    // Added only after the list has been read, and included in the returned count: three colours
    // in the list give 4.
    ColourEntry other;
    other.name = u"その他";
    other.custom = 1;
    table.push_back(std::move(other));
    return int(table.size());
}

// The first default wins. A result of -1 can also come from a default entry of unknown kind; in
// that case `name` has been set to "none", whereas without a default it is untouched.
int32_t GetDefaultBorderKind(const std::vector<BorderKindEntry>& table, std::string& name) {
    for (const BorderKindEntry& e : table)
        if (e.is_default) {
            name = border_kind_name(e.kind);
            return e.kind;
        }
    return -1;
}
