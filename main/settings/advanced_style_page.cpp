/*
 * Moves a print style into the page's plain values and back again. ShowAdvancedStyle turns fonts,
 * sizes, decoration and position into list indexes, and ReadAdvancedControls turns the indexes
 * into style fields through the same two field tables. Numbers pass as text and are parsed and
 * range-checked on the way back. The two change tests tell the window whether an edited text
 * differs from the style and calls for applying the page.
 */
#include "main/settings/advanced_style_page.h"

#include <cmath>

#include "main/settings/style_numbers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// Indexed by the FONT_ enum, as kSizeFields is by the SIZE_ enum. The order must match the enum,
// or a combo would edit another combo's field.
constexpr std::u16string varno_style::*kFontFields[kFontCombos] = {
    &varno_style::daimon_jfont, &varno_style::daimon_lfont, &varno_style::shomon_jfont, &varno_style::shomon_lfont,
    &varno_style::nombre_font,  &varno_style::source_jfont, &varno_style::source_lfont};
constexpr float varno_style::*kSizeFields[kSizeCombos] = {&varno_style::daimon_size, &varno_style::shomon_size,
                                                          &varno_style::nombre_size, &varno_style::source_size};



const std::vector<std::u16string>& font_list(const advanced_page_lists& lists, int combo) {
    return is_latin_font_combo(combo) ? lists.lfonts : lists.jfonts;
}

}  // namespace

bool is_latin_font_combo(int combo) {
    return combo == FONT_DAIMON_L || combo == FONT_SHOMON_L || combo == FONT_NOMBRE || combo == FONT_SOURCE_L;
}

// Both count and the list's real size bound the selection, so a count larger than the list reads
// nothing past its end.
std::u16string GetComboSelText(const std::vector<std::u16string>& items, int selected, int count) {
    if (selected < 0 || selected >= count || selected >= int(items.size())) return {};
    return items[std::size_t(selected)];
}

bool source_combos_enabled(const varno_style& e, const style_page_context& ctx) {
    return sources_live(ctx.runs) &&
           (e.src_book || e.src_page || e.src_class || e.src_mno || e.src_univ || e.src_pref || e.src_point);
}

// The values shown come from s, while the enabled state of the source combos follows the style
// under edit, which may be a different one.
void ShowAdvancedStyle(advanced_page_values& v, const varno_style& s, const varno_style& edited,
                       const advanced_page_lists& lists, const style_page_context& ctx) {
    // A font that is not installed shows the list's first font.
    for (int c = 0; c < kFontCombos; ++c) {
        const std::vector<std::u16string>& fonts = font_list(lists, c);
        int at = 0;
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == s.*kFontFields[c]) {
                at = int(i);
                break;
            }
        // -1 for an empty list; reading it back stores an empty font name.
        v.fonts[std::size_t(c)] = fonts.empty() ? -1 : at;
    }
    for (int c = 0; c < kSizeCombos; ++c)
        if (const int i = find_entry(lists.sizes, style_number_text(s.*kSizeFields[c])); i >= 0) v.sizes[std::size_t(c)] = i;
    const int format = find_entry(lists.nombre_formats, s.nombre_format);
    v.nombre_format = format >= 0 ? format : lists.nombre_formats.empty() ? -1 : 0;
    // A position other than 4, 5 or 6 selects the 不明 entry if the list has one; otherwise the
    // earlier selection stays.
    const char16_t* position = s.nombre_pos == 4 ? u"左" : s.nombre_pos == 5 ? u"中央" : s.nombre_pos == 6 ? u"右" : u"不明";
    if (const int i = find_entry(lists.nombre_positions, position); i >= 0) v.nombre_pos = i;
    v.mf_aki = style_number_text(s.mf_aki);
    const bool single = ctx.print_count < 2;
    // With two or more prints the field shows "1" whatever the style holds, and it is disabled.
    v.start_pagenum = single ? utf8_to_ucs2(std::to_string(s.start_pagenum)).value_or(u"") : u"1";
    v.start_enabled = single;
    v.numbers_enabled = numbers_live(ctx.runs);
    v.sources_enabled = source_combos_enabled(edited, ctx);
}

// Writes into the style field by field. A false return does not undo the fields already stored, so
// a caller that needs the old style must keep a copy.
bool ReadAdvancedControls(advanced_page_values& v, const advanced_page_lists& lists, style_edit_shared& shared,
                          varno_style& style, const style_page_context& ctx, const settings_ui& ui) {
    // 1: sizes.
    for (int c = 0; c < kSizeCombos; ++c) {
        const int i = v.sizes[std::size_t(c)];
        // No selection keeps the style's size, unlike the fonts below, where it empties the name.
        if (i < 0 || i >= int(lists.sizes.size())) continue;
        float value = 0;
        if (!parse_style_number(lists.sizes[std::size_t(i)].text, value) || value < 0) return false;
        style.*kSizeFields[c] = value;
    }
    // 2: fonts.
    for (int c = 0; c < kFontCombos; ++c) {
        const std::vector<std::u16string>& fonts = font_list(lists, c);
        style.*kFontFields[c] = GetComboSelText(fonts, v.fonts[std::size_t(c)], int(fonts.size()));
    }
    // 3: the space around formulas, at most half the text column.
    float aki = 0;
    if (!parse_style_number(v.mf_aki, aki) || aki < 0) {
        // Text that is no number, or a negative one, only empties the field: the style keeps its
        // value and the reading goes on.
        v.mf_aki.clear();
    } else {
        // The width is in hundredths of a point, so 8000 / 200 gives 40 points for half a column.
        // A width of 0 skips the check.
        const int32_t half = ctx.column_width / 200;
        if (ctx.column_width > 0 && aki > float(half)) {
            // The field returns to the stored value before the message appears.
            v.mf_aki = style_number_text(style.mf_aki);
            ui.show(264, {std::to_string(half)});
            return false;
        }
        style.mf_aki = aki;
    }
    // 4: the fixed space the page does not show.
    if (std::isnan(style.dsgn_aki) || style.dsgn_aki < 0) return false;
    // 5, 6: page-number position and decoration.
    if (v.nombre_pos >= 0 && v.nombre_pos < int(lists.nombre_positions.size())) {
        // Any other text, such as 不明, leaves nombre_pos alone, so a position the page cannot show
        // survives a round trip.
        const std::u16string& t = lists.nombre_positions[std::size_t(v.nombre_pos)].text;
        if (t == u"左") style.nombre_pos = 4;
        else if (t == u"中央") style.nombre_pos = 5;
        else if (t == u"右") style.nombre_pos = 6;
    }
    if (v.nombre_format >= 0 && v.nombre_format < int(lists.nombre_formats.size()))
        style.nombre_format = lists.nombre_formats[std::size_t(v.nombre_format)].text;
    // 7: the start page number.
    if (v.start_pagenum.empty()) return false;
    const int32_t start = c_atoi(ucs2_to_utf8(v.start_pagenum));
    if (start < 1 || start > 100) return false;
    style.start_pagenum = start;
    // Reached only when all fields were accepted. The number handed over is the style's first
    // question number, not the page number just read.
    if (shared.pending) {
        shared.pending->pending = 1;
        shared.pending->number = style.start_questnum;
    }
    return true;
}

bool StartPageChanged(advanced_page_values& v, const varno_style& style) {
    if (v.start_pagenum.empty()) return false;
    const int32_t value = c_atoi(ucs2_to_utf8(v.start_pagenum));
    if (value < 1 || value > 100) {
        // With 150 typed and a style starting at 1, the field becomes "1" and the result is false,
        // as nothing is left to apply.
        v.start_pagenum = u"1";
        return 1 != style.start_pagenum;
    }
    return value != style.start_pagenum;
}

bool FormulaSpaceChanged(const advanced_page_values& v, const varno_style& style) {
    // An emptied field does not count as a change.
    if (v.mf_aki.empty()) return false;
    return double(c_atoi(ucs2_to_utf8(v.mf_aki))) != double(style.mf_aki);
}
