// The border-kind table of the border toggle: the option list
// "character_border_type" of "options.lst", each entry "code|name" with a
// hexadecimal option code, turned into the box line kinds of the worksheet
// document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct BorderKindEntry {
    int32_t kind = -1;  // 0 thin, 1 double, 2 dotted, 3 dashed, 5 thick, 6 nothing, -1 unknown
    std::u16string name;  // the display name
    int32_t is_default = 0;
};

// The option code as a box kind: 1 → 0, 2 → 5, 3 → 1, 4 → 2, 6 → 3, 7 → 6,
// others -1.
int32_t border_kind_of_option(int32_t option_code);
// The underline list's option code as an underline kind: 1 → 0 (single),
// 3 → 1 (double), 4 → 2 (dotted), 5 → 4 (wavy), 6 → 3 (dashed), others -1.
int32_t underline_kind_of_option(int32_t option_code);
// The document's line kind word of a kind: "thin", "double", "dotted",
// "dashed", "thick", "none" for -1; empty for other codes.
std::string border_kind_name(int32_t kind);

// Reads the table from the options file: the count, or -1 when the list is
// missing or empty (the caller shows M0074).
int LoadBorderKinds(std::vector<BorderKindEntry>& table, const std::filesystem::path& options_file);
// The underline menu's entries ("underline_type"); -1 when the list is
// missing or empty.
int LoadUnderlineKinds(std::vector<BorderKindEntry>& table, const std::filesystem::path& options_file);

// A colour menu entry: the colour as red + green·256 + blue·65536, its name,
// the custom flag of the last entry "その他" (which opens the colour
// dialog) and the chosen mark.
struct ColourEntry {
    int32_t colour = 0;
    std::u16string name;
    int32_t custom = 0;
    int32_t selected = 0;
};
// The colour menu's entries ("font_color", values "#RRGGBB") with "その他"
// behind them: their count, or -1 when the list is missing or empty.
int LoadColourEntries(std::vector<ColourEntry>& table, const std::filesystem::path& options_file);

// The kind of the first default entry and its name; -1 and the name
// unchanged when no entry is the default.
int32_t GetDefaultBorderKind(const std::vector<BorderKindEntry>& table, std::string& name);
