// The advanced print-style page ("詳細設定") as plain values: the Japanese
// and Latin fonts and sizes of the large-question numbers, the small-question
// numbers and the source line, the page numbers' decoration, position, font,
// size and start, and the space around formulas; how a style fills them and
// how they are read back into the style under edit. Like the basic page the
// window copies its controls in and out around each rule.
#pragma once

#include <string>
#include <vector>

#include "main/settings/basic_style_page.h"

// The page's lists: the installed Japanese and Latin font names (the Latin
// list sorted, as its combos sort) and the option lists.
struct advanced_page_lists {
    std::vector<std::u16string> jfonts, lfonts;
    std::vector<option_entry> sizes, nombre_formats, nombre_positions;
    int size_default = 0, format_default = 0, position_default = 0;
};

// The font combos, in the order of the fields they edit.
enum : int {
    FONT_DAIMON_J = 0, FONT_DAIMON_L, FONT_SHOMON_J, FONT_SHOMON_L, FONT_NOMBRE, FONT_SOURCE_J, FONT_SOURCE_L,
    kFontCombos
};
enum : int { SIZE_DAIMON = 0, SIZE_SHOMON, SIZE_NOMBRE, SIZE_SOURCE, kSizeCombos };

struct advanced_page_values {
    std::array<int, kFontCombos> fonts{};  // indexes into their list, -1 none
    std::array<int, kSizeCombos> sizes{};  // indexes into lists.sizes, -1 none
    int nombre_format = -1, nombre_pos = -1;
    std::u16string mf_aki, start_pagenum;
    bool numbers_enabled = true;  // the six number font and size combos
    bool sources_enabled = true;  // the three source combos
    bool start_enabled = true;
};

// Whether a font combo lists the Latin fonts.
bool is_latin_font_combo(int combo);

// `GetComboSelText`: the selected item's text; empty when nothing is
// selected or the selection lies at or beyond count.
std::u16string GetComboSelText(const std::vector<std::u16string>& items, int selected, int count);

// `CSetAdv::ShowStyle`.
void ShowAdvancedStyle(advanced_page_values& v, const varno_style& style, const varno_style& edited,
                       const advanced_page_lists& lists, const style_page_context& ctx);
// The enabled state of the source combos: sources live and at least one
// source item of the edited style shown.
bool source_combos_enabled(const varno_style& edited, const style_page_context& ctx);

// `CSetAdv::ReadControls`: false at the first invalid field (only the space
// around formulas above half the column width is reported, M0264).
bool ReadAdvancedControls(advanced_page_values& v, const advanced_page_lists& lists, style_edit_shared& shared,
                          varno_style& style, const style_page_context& ctx, const settings_ui& ui);

// The start page's text change: a value outside 1 to 100 becomes "1"; true
// when the page is to be applied.
bool StartPageChanged(advanced_page_values& v, const varno_style& style);
// The space around formulas' text change: true when its whole-number part
// differs from the style's.
bool FormulaSpaceChanged(const advanced_page_values& v, const varno_style& style);
