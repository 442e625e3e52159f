#include "main/settings/basic_style_page.h"

#include <algorithm>
#include <cmath>

#include "main/settings/style_numbers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// Millimetres per 1/100 point.
constexpr double kBasicStylePageMillimetresPerUnit = 0.003527;
// The text area a margin may leave at least, in millimetres.
constexpr double kBasicStylePageMinimumTextArea = 20.0;
// The largest body line gap the composer draws (points).
constexpr float kMaximumLineGap = 100.0f;
constexpr float kMaximumGapLines = 20.0f;

const char* const kMarginNames[4] = {"余白（上）", "余白（右）", "余白（下）", "余白（左）"};

const char16_t* const kNumberingLabels[kNumberingCodes] = {
    u"すみつきカッコ(全)", u"大カッコ(全)",     u"小カッコ(全)",     u"きっこうカッコ(全)",
    u"二重山カッコ(全)",   u"小カッコ(半)",     u"大カッコ(半)",     u"四角付数字(全)",
    u"四角付数字黒(全)",   u"二重四角付数字(全)", u"丸付数字(全)"};

std::string utf8(const std::u16string& s) {
    return ucs2_to_utf8(s);
}


bool all_digits(const std::u16string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}


float& margin_field(varno_style& s, int margin) {
    switch (margin) {
        case MARGIN_TOP: return s.margin_top;
        case MARGIN_RIGHT: return s.margin_right;
        case MARGIN_BOTTOM: return s.margin_bottom;
        default: return s.margin_left;
    }
}

float margin_value(const varno_style& s, int margin) {
    switch (margin) {
        case MARGIN_TOP: return s.margin_top;
        case MARGIN_RIGHT: return s.margin_right;
        case MARGIN_BOTTOM: return s.margin_bottom;
        default: return s.margin_left;
    }
}

// The seven source items in the order of basic_page_values::sources.
constexpr int32_t varno_style::*kSourceFields[7] = {&varno_style::src_book,  &varno_style::src_page,
                                                     &varno_style::src_mno,   &varno_style::src_class,
                                                     &varno_style::src_univ,  &varno_style::src_pref,
                                                     &varno_style::src_point};

float* gap_field(varno_style& s, int gap) {
    return gap == GAP_B ? &s.daimon_gap1 : gap == GAP_A ? &s.daimon_gap2 : &s.shomon_gap;
}

int targets_checked(const basic_page_values& v) {
    return int(v.mondai) + int(v.kotae) + int(v.kaisetsu);
}

// The paper size of the style in millimetres.
void paper_millimetres(const varno_style& style, double& width, double& height) {
    page_size size;
    get_paper_size(size, utf8(style.paper_size), style.orientation);
    width = size.width * kBasicStylePageMillimetresPerUnit;
    height = size.height * kBasicStylePageMillimetresPerUnit;
}

// The margin check of the reading (its step 11): true when the new margins
// were stored.
bool check_margins(basic_page_values& v, style_edit_shared& shared, varno_style& style,
                   const std::array<float, 4>& fresh, const settings_ui& ui) {
    double W = 0, H = 0;
    paper_millimetres(style, W, H);
    const double top = style.margin_top, bottom = style.margin_bottom, left = style.margin_left,
                 right = style.margin_right;
    const int32_t edit = shared.margin_under_edit;
    const auto refuse = [&](int margin) {
        shared.margin_under_edit = EDIT_NONE;
        v.margins[std::size_t(margin)] = style_number_text(margin_value(style, margin));
        ui.show(57);
        return false;
    };
    if ((edit == EDIT_TOP && W - (left + right) < kBasicStylePageMinimumTextArea) || H - (fresh[MARGIN_TOP] + bottom) < kBasicStylePageMinimumTextArea)
        return refuse(MARGIN_TOP);
    if ((edit == EDIT_BOTTOM && W - (left + right) < kBasicStylePageMinimumTextArea) ||
        H - (top + fresh[MARGIN_BOTTOM]) < kBasicStylePageMinimumTextArea)
        return refuse(MARGIN_BOTTOM);
    if ((edit == EDIT_LEFT && W - (fresh[MARGIN_LEFT] + right) < kBasicStylePageMinimumTextArea) || H - (top + bottom) < kBasicStylePageMinimumTextArea)
        return refuse(MARGIN_LEFT);
    if (edit == EDIT_RIGHT && W - (left + fresh[MARGIN_RIGHT]) < kBasicStylePageMinimumTextArea) return refuse(MARGIN_RIGHT);
    if (W - (fresh[MARGIN_LEFT] + fresh[MARGIN_RIGHT]) < kBasicStylePageMinimumTextArea ||
        H - (fresh[MARGIN_TOP] + fresh[MARGIN_BOTTOM]) < kBasicStylePageMinimumTextArea) {
        shared.margin_under_edit = EDIT_NONE;
        return false;
    }
    for (int m = 0; m < 4; ++m) margin_field(style, m) = fresh[std::size_t(m)];
    return true;
}

// The gaps of the reading (its step 8).
void read_gaps(basic_page_values& v, basic_page_state& state, varno_style& style) {
    for (int g = 0; g < 3; ++g) {
        std::u16string& text = v.gaps[std::size_t(g)];
        float value = 0;
        if (state.gap_chosen[std::size_t(g)]) {
            if (parse_style_number(text, value) && value >= 0) {
                text = style_number_text(value);
                *gap_field(style, g) = value;
            }
            continue;
        }
        if (!parse_style_number(text, value) || value < 0) {
            text.clear();
            continue;
        }
        if (value > kMaximumGapLines) value = kMaximumGapLines;
        text = style_number_text(value);
        *gap_field(style, g) = value;
    }
    state.gap_chosen = {};
}

}  // namespace

const char* margin_name(int margin) {
    return margin >= 0 && margin < 4 ? kMarginNames[margin] : "";
}

int32_t margin_edit_code(int margin) {
    switch (margin) {
        case MARGIN_TOP: return EDIT_TOP;
        case MARGIN_BOTTOM: return EDIT_BOTTOM;
        case MARGIN_LEFT: return EDIT_LEFT;
        case MARGIN_RIGHT: return EDIT_RIGHT;
        default: return EDIT_NONE;
    }
}

int margin_of_edit_code(int32_t code) {
    switch (code) {
        case EDIT_TOP: return MARGIN_TOP;
        case EDIT_BOTTOM: return MARGIN_BOTTOM;
        case EDIT_LEFT: return MARGIN_LEFT;
        case EDIT_RIGHT: return MARGIN_RIGHT;
        default: return -1;
    }
}

const char16_t* numbering_label(int32_t code) {
    return code >= 1 && code <= kNumberingCodes ? kNumberingLabels[code - 1] : u"";
}

std::vector<int32_t> numbering_codes(const std::vector<option_entry>& entries) {
    std::vector<int32_t> codes;
    for (const option_entry& e : entries) {
        const int32_t c = c_atoi(utf8(e.text));
        // Codes above 11 have no label or picture: they are left out too.
        if (c < 1 || c > kNumberingCodes) continue;
        if (codes.size() >= std::size_t(kNumberingCodes)) break;
        codes.push_back(c);
    }
    return codes;
}

int find_entry(const std::vector<option_entry>& entries, const std::u16string& text) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == text) return int(i);
    return -1;
}

bool ReadColumnChoice(const std::vector<option_entry>& dansu_list, const std::vector<option_entry>& gap_list,
                      int dansu, int gap, bool rule, column_fields out, bool& enabled, const settings_ui& ui) {
    if (dansu < 0 || dansu >= int(dansu_list.size())) return true;
    const int32_t previous = out.dansu;
    int32_t columns = 0;
    if (!ParseColumnCount(dansu_list[std::size_t(dansu)].text, columns, ui)) return false;
    out.dansu = columns;
    if (columns > 1) {
        out.rule = rule ? 1 : 0;
        // One column made several: the rule's box comes back checked, the
        // rule between the columns that the two-column styles have.
        if (previous == 1) {
            enabled = true;
            out.rule = 1;
        }
        if (gap >= 0 && gap < int(gap_list.size())) {
            const std::u16string& text = gap_list[std::size_t(gap)].text;
            float value = 0;
            if (text != u"なし" && (!parse_style_number(text, value) || value < 0)) return false;
            out.gap = value;
        }
    } else {
        out.rule = 0;
        out.gap = 0;
        if (columns != previous) enabled = false;
    }
    return true;
}

void ShowColumnChoice(const std::vector<option_entry>& dansu_list, const std::vector<option_entry>& gap_list,
                      int32_t dansu, int32_t rule, float gap, column_choice out) {
    if (const int i = find_entry(dansu_list, utf8_to_ucs2(std::to_string(dansu)).value_or(u"")); i >= 0) out.dansu = i;
    out.enabled = dansu > 1;
    if (!out.enabled) return;
    out.rule = rule == 1;
    const int none = gap == 0 ? find_entry(gap_list, u"なし") : -1;
    const int at = none >= 0 ? none : find_entry(gap_list, style_number_text(gap));
    if (at >= 0) out.gap = at;
}

bool ParseColumnCount(const std::u16string& text, int32_t& value, const settings_ui& ui) {
    if (!all_digits(text)) {
        ui.show(59, {"段数"});
        return false;
    }
    value = c_atoi(utf8(text));
    return true;
}

void ApplyOutputConditionRule(basic_page_values& v) {
    v.kaigyo_enabled = v.kotae || v.kaisetsu;
    if (targets_checked(v) >= 2) {
        v.conditions_enabled = true;
        if (!v.order_separate && !v.order_each) v.order_separate = true;
        v.alternate_enabled = v.order_each;
    } else {
        v.order_separate = v.order_each = v.alternate = false;
        v.conditions_enabled = v.alternate_enabled = false;
    }
}

void ShowBasicStyle(basic_page_values& v, const varno_style& s, const basic_page_lists& lists,
                    const style_page_context& ctx) {
    if (const int i = find_entry(lists.paper, s.paper_size); i >= 0) v.paper = i;
    v.orientation = s.orientation == 2 ? 2 : 1;
    for (int m = 0; m < 4; ++m) v.margins[std::size_t(m)] = style_number_text(margin_value(s, m));
    v.show_nombre = s.show_nombre == 1;
    ShowColumnChoice(lists.dansu, lists.dankan, s.dansu, s.dankan_kei, s.dankan,
                     {v.dansu, v.dankan, v.dankan_kei, v.columns_enabled});
    const bool numbers_live = ::numbers_live(ctx.runs);
    v.numbers_enabled = numbers_live;
    v.daimon_num = c_atoi(utf8(s.daimon_num));
    v.shomon_num = c_atoi(utf8(s.shomon_num));
    v.gaps[GAP_B] = style_number_text(s.daimon_gap1);
    v.gaps[GAP_A] = style_number_text(s.daimon_gap2);
    v.gaps[GAP_C] = style_number_text(s.shomon_gap);
    v.mondai = s.show_mondai == 1;
    v.kotae = s.show_kotae == 1;
    v.kaisetsu = s.show_kaisetsu == 1;
    v.kaigyo_enabled = v.kotae || v.kaisetsu;
    v.kaigyo = v.kaigyo_enabled && s.kaigyo == 1;
    if (targets_checked(v) == 0) v.conditions_enabled = v.alternate_enabled = false;
    if (s.order == MONDAITHENKAITO) {
        v.order_separate = true;
        v.order_each = false;
        v.alternate_enabled = v.alternate = false;
    } else if (s.order == ALTERNATE) {
        v.order_separate = false;
        v.order_each = true;
        v.alternate_enabled = true;
        v.alternate = s.alternate_shomon == 1;
    }
    ApplyOutputConditionRule(v);
    for (int i = 0; i < 7; ++i) v.sources[std::size_t(i)] = s.*kSourceFields[i] == 1;
    v.pagebreak = s.daimon_pagebreak == 1;
    v.src_number = s.src_number == 1;
    v.sources_enabled = sources_live(ctx.runs);
    const bool single = ctx.print_count < 2;
    v.start_number = single ? utf8_to_ucs2(std::to_string(s.start_questnum)).value_or(u"") : u"1";
    v.start_enabled = numbers_live && single;
}

bool ValidateMargins(const basic_page_values& v, style_edit_shared& shared, const settings_ui& ui) {
    for (int m : {MARGIN_TOP, MARGIN_RIGHT, MARGIN_BOTTOM, MARGIN_LEFT}) {
        float value = 0;
        if (parse_style_number(v.margins[std::size_t(m)], value) && value >= 0) continue;
        ui.show(58, {margin_name(m)});
        shared.margin_under_edit = EDIT_REPORTED;
        return false;
    }
    return true;
}

bool ReadBasicControls(basic_page_values& v, const basic_page_lists& lists, basic_page_state& state,
                       style_edit_shared& shared, varno_style& style, const settings_ui& ui) {
    state.margin_error = 0;
    // 1, 2: paper and orientation.
    if (v.paper >= 0 && v.paper < int(lists.paper.size())) style.paper_size = lists.paper[std::size_t(v.paper)].text;
    style.orientation = v.orientation == 2 ? 2 : 1;
    // 3: the margin texts; only the margin under edit reports a bad value.
    std::array<float, 4> fresh{};
    for (int m : {MARGIN_TOP, MARGIN_RIGHT, MARGIN_BOTTOM, MARGIN_LEFT}) {
        float value = 0;
        if (parse_style_number(v.margins[std::size_t(m)], value) && value >= 0) {
            fresh[std::size_t(m)] = value;
            continue;
        }
        state.margin_error = m + 1;
        if (shared.margin_under_edit == margin_edit_code(m)) {
            shared.margin_under_edit = EDIT_NONE;
            ui.show(58, {margin_name(m)});
            return false;
        }
        fresh[std::size_t(m)] = margin_value(style, m);
    }
    // 4, 5: page numbers; the body line gap the page does not show. A gap
    // above what the composer draws would lock every later reading, so the
    // limit is the one the message names.
    style.show_nombre = v.show_nombre ? 1 : 0;
    if (style.gyokan < 0) return false;
    if (style.gyokan > kMaximumLineGap) {
        ui.show(65);
        return false;
    }
    // 6: columns.
    if (!ReadColumnChoice(lists.dansu, lists.dankan, v.dansu, v.dankan, v.dankan_kei,
                          {style.dansu, style.dankan_kei, style.dankan}, v.columns_enabled, ui))
        return false;
    v.dankan_kei = style.dankan_kei == 1;
    // 7: numbering styles.
    if (v.daimon_num > 0) style.daimon_num = utf8_to_ucs2(std::to_string(v.daimon_num)).value_or(u"");
    if (v.shomon_num > 0) style.shomon_num = utf8_to_ucs2(std::to_string(v.shomon_num)).value_or(u"");
    // 8: the gaps.
    read_gaps(v, state, style);
    // 9, 10: targets and placement.
    style.show_mondai = v.mondai ? 1 : 0;
    style.show_kotae = v.kotae ? 1 : 0;
    style.show_kaisetsu = v.kaisetsu ? 1 : 0;
    const int32_t placement = v.order_separate ? MONDAITHENKAITO : v.order_each ? ALTERNATE : style.order;
    style.order = order_of_targets(placement, style.show_mondai, style.show_kotae, style.show_kaisetsu);
    style.alternate_shomon = v.alternate_enabled && v.alternate ? 1 : 0;
    style.kaigyo = v.kaigyo ? 1 : 0;
    // 11: the margin check, skipped while a margin message is open.
    if (!shared.margin_message && !check_margins(v, shared, style, fresh, ui)) return false;
    // 12: the title must fit between the margins.
    double W = 0, H = 0;
    paper_millimetres(style, W, H);
    const double title = double(style.maintitle_text.size()) * style.maintitle_size * 0.3527;
    if (W - (style.margin_left + style.margin_right) < title) {
        ui.show(62);
        return false;
    }
    // 13: source items and placement.
    for (int i = 0; i < 7; ++i) style.*kSourceFields[i] = v.sources[std::size_t(i)] ? 1 : 0;
    style.daimon_pagebreak = v.pagebreak ? 1 : 0;
    style.src_number = v.src_number ? 1 : 0;
    // 14: the start number; numbering then counts from it until the
    // settings are applied or cancelled.
    if (v.start_number.empty()) return false;
    const int32_t start = c_atoi(utf8(v.start_number));
    if (start < 1 || start > 900) return false;
    style.start_questnum = start;
    if (shared.pending) {
        shared.pending->pending = 1;
        shared.pending->number = start;
    }
    return true;
}

bool MarginTextChanged(int margin, const basic_page_values& v, const varno_style& style, basic_page_state& state,
                       style_edit_shared& shared, const settings_ui& ui) {
    const std::u16string& text = v.margins[std::size_t(margin)];
    if (!text.empty()) {
        state.empty_reported[std::size_t(margin)] = false;
        return double(c_atoi(utf8(text))) != double(margin_value(style, margin));
    }
    if (state.empty_reported[std::size_t(margin)]) return false;
    ui.show(58, {margin_name(margin)});
    state.margin_error = margin + 1;
    shared.margin_under_edit = EDIT_NONE;
    state.empty_reported[std::size_t(margin)] = true;
    return false;
}

void MarginLeftField(int margin, const basic_page_values& v, const settings_ui& ui) {
    float value = 0;
    if (!parse_style_number(v.margins[std::size_t(margin)], value) || value < 0) return;
    if ((margin == MARGIN_LEFT || margin == MARGIN_RIGHT) && value < 5) ui.show(55);
    else if (margin == MARGIN_BOTTOM && value < 15 && v.show_nombre) ui.show(56);
}

bool CheckTypedGap(std::u16string& text, const settings_ui& ui) {
    if (text.empty() || text == u"0" || text == u"0." || text == u"0.0") return false;
    float value = 0;
    if (!parse_style_number(text, value) || value == 0 || value < 0) {
        text.clear();
        ui.show(431);
        return true;
    }
    if (std::floor(value) >= 21) {
        text = u"20";
        ui.show(432, {"20"});
        return true;
    }
    return false;
}

bool StartNumberChanged(basic_page_values& v, const varno_style& style) {
    if (v.start_number.empty()) return false;
    const int32_t value = c_atoi(utf8(v.start_number));
    if (value < 1 || value > 900) v.start_number = u"1";
    return c_atoi(utf8(v.start_number)) != style.start_questnum;
}

bool OutputTargetClicked(int target, basic_page_values& v, basic_page_state& state, const settings_ui& ui) {
    if (targets_checked(v) == 0) {
        (target == 0 ? v.mondai : target == 1 ? v.kotae : v.kaisetsu) = true;
        ui.show(257);
        return false;
    }
    ApplyOutputConditionRule(v);
    if (target == 1) state.answer_target_changed = true;
    if (target == 2) state.explanation_target_changed = true;
    return true;
}

void OrderSeparateClicked(basic_page_values& v, varno_style& style) {
    v.order_separate = true;
    v.order_each = false;
    v.alternate = false;
    v.alternate_enabled = false;
    v.kaigyo = false;
    style.order = MONDAITHENKAITO;
}

void OrderEachClicked(basic_page_values& v, varno_style& style) {
    v.order_separate = false;
    v.order_each = true;
    v.alternate_enabled = true;
    style.order = ALTERNATE;
}
