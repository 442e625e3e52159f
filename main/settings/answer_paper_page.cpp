/*
 * Moves one print's paper settings between a style record and the page's plain values, and checks
 * them on the way back. ApplyPaperPage parses the margin texts, reads the controls into a scratch
 * record, checks the margins there and then reads into the slot. The state carries the margins as
 * entered, fractions included, and the code of the margin last edited, which steers the checks.
 * ReadPaperControls has to run before CheckPaperMargins, which uses those entered values together
 * with the whole millimetres in the record.
 */
#include "main/settings/answer_paper_page.h"

#include <cmath>

#include "main/settings/style_numbers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

constexpr double kMillimetresPerUnit = 0.003527;
constexpr double kMinimumTextArea = 20.0;

int32_t& record_margin(varno_page_style& r, int margin) {
    switch (margin) {
        case MARGIN_TOP: return r.margin_top;
        case MARGIN_RIGHT: return r.margin_right;
        case MARGIN_BOTTOM: return r.margin_bottom;
        default: return r.margin_left;
    }
}

int32_t record_margin(const varno_page_style& r, int margin) {
    switch (margin) {
        case MARGIN_TOP: return r.margin_top;
        case MARGIN_RIGHT: return r.margin_right;
        case MARGIN_BOTTOM: return r.margin_bottom;
        default: return r.margin_left;
    }
}

// `ParseNonNegative`.
bool parse_non_negative(const std::u16string& text, float& value) {
    float v = 0;
    if (!parse_style_number(text, v) || v < 0) return false;
    value = v;
    return true;
}

}  // namespace

void ShowPaperStyle(paper_page_values& v, varno_page_style& r, const varno_style& document,
                    const paper_page_lists& lists) {
    if (const int i = find_entry(lists.paper, r.paper_size); i >= 0) v.paper = i;
    if (r.orientation != 1 && r.orientation != 2) r.orientation = int16_t(document.orientation);
    // The worksheet's orientation may be neither 1 nor 2 as well; then v.orientation stays as it
    // was.
    if (r.orientation == 1 || r.orientation == 2) v.orientation = r.orientation;
    for (int m = 0; m < 4; ++m) v.margins[std::size_t(m)] = style_number_text(record_margin(r, m));
    if (r.show_nombre != 0 && r.show_nombre != 1) r.show_nombre = document.show_nombre;
    v.show_nombre = r.show_nombre == 1;
    ShowColumnChoice(lists.dansu, lists.dankan, r.dansu, r.dankan_kei, r.dankan,
                     {v.dansu, v.dankan, v.rule, v.columns_enabled});
}

void PaperColumnsChosen(paper_page_values& v, const paper_page_lists& lists) {
    if (v.dansu < 0 || v.dansu >= int(lists.dansu.size())) return;
    v.columns_enabled = lists.dansu[std::size_t(v.dansu)].text != u"1";
}

bool ReadPaperControls(paper_page_values& v, const paper_page_lists& lists, paper_page_state& state,
                       varno_page_style& r, const settings_ui& ui) {
    if (v.paper >= 0 && v.paper < int(lists.paper.size())) r.paper_size = lists.paper[std::size_t(v.paper)].text;
    r.orientation = v.orientation == 2 ? 2 : 1;
    for (int m = 0; m < 4; ++m) parse_non_negative(v.margins[std::size_t(m)], state.entered[std::size_t(m)]);
    r.show_nombre = v.show_nombre ? 1 : 0;
    if (!ReadColumnChoice(lists.dansu, lists.dankan, v.dansu, v.dankan, v.rule, {r.dansu, r.dankan_kei, r.dankan},
                          v.columns_enabled, ui))
        return false;
    v.rule = r.dankan_kei == 1;
    // The cast cuts the fraction, so 12.7 is stored as 12 while state.entered keeps 12.7.
    for (int m = 0; m < 4; ++m) record_margin(r, m) = int32_t(state.entered[std::size_t(m)]);
    return true;
}

bool CheckPaperMargins(paper_page_values& v, paper_page_state& state, const varno_page_style& r,
                       const settings_ui& ui) {
    const std::array<float, 4>& F = state.entered;
    const int32_t A = state.last_edited;
    const int a = margin_of_edit_code(A);
    auto show = [&](int number) {
        // The mark is up while the message is open, so a check started meanwhile skips the 5 mm
        // and 15 mm tests and does not show their messages again.
        state.showing = 1;
        ui.show(number);
        state.showing = 0;
    };
    if (!state.showing && a >= 0) {
        if (F[std::size_t(a)] < 5) {
            if (a == MARGIN_LEFT || a == MARGIN_RIGHT) {
                show(55);
                return false;
            }
        } else if (r.show_nombre == 1 && a == MARGIN_BOTTOM && F[MARGIN_BOTTOM] < 15) {
            // Message 56 is a notice: the check goes on and the margin can still be applied.
            show(56);
        }
    }
    page_size size;
    get_paper_size(size, ucs2_to_utf8(r.paper_size), r.orientation);
    const double Wp = size.width * kMillimetresPerUnit, Hp = size.height * kMillimetresPerUnit;
    const double top = record_margin(r, MARGIN_TOP), bottom = record_margin(r, MARGIN_BOTTOM),
                 left = record_margin(r, MARGIN_LEFT), right = record_margin(r, MARGIN_RIGHT);
    int refused = -1;
    // The first test that holds names the refused margin. The height tests run whichever margin
    // was edited, the width tests just for an edited one: on a page 297 mm high, top 150 and
    // bottom 140 leave 7, so the top is refused.
    if (A == EDIT_TOP && Wp - (left + right) < kMinimumTextArea) refused = MARGIN_TOP;
    else if (Hp - (F[MARGIN_TOP] + bottom) < kMinimumTextArea) refused = MARGIN_TOP;
    else if (A == EDIT_BOTTOM && Wp - (left + right) < kMinimumTextArea) refused = MARGIN_BOTTOM;
    else if (Hp - (top + F[MARGIN_BOTTOM]) < kMinimumTextArea) refused = MARGIN_BOTTOM;
    else if (A == EDIT_LEFT && Wp - (right + F[MARGIN_LEFT]) < kMinimumTextArea) refused = MARGIN_LEFT;
    else if (A == EDIT_RIGHT && Wp - (left + F[MARGIN_RIGHT]) < kMinimumTextArea) refused = MARGIN_RIGHT;
    if (refused >= 0) {
        // The text is set from the record, which in ApplyPaperPage already holds the new value cut
        // to whole millimetres: 95.6 becomes 95.
        v.margins[std::size_t(refused)] = style_number_text(record_margin(r, refused));
        state.last_edited = EDIT_NONE;
        show(57);
        return false;
    }
    // Catches what the chain let through, such as left 100 and right 95 on a 210 mm width with no
    // margin edited, and refuses without a message.
    if (Wp - (F[MARGIN_LEFT] + F[MARGIN_RIGHT]) < kMinimumTextArea ||
        Hp - (F[MARGIN_TOP] + F[MARGIN_BOTTOM]) < kMinimumTextArea) {
        state.last_edited = EDIT_NONE;
        return false;
    }
    return true;
}

bool ApplyPaperPage(paper_page_values& v, const paper_page_lists& lists, paper_page_state& state,
                    varno_page_style& slot, const settings_ui& ui) {
    // Must come before the reads, because ReadPaperControls passes over a text it cannot parse and
    // would store the older number.
    for (int m : {MARGIN_TOP, MARGIN_BOTTOM, MARGIN_LEFT, MARGIN_RIGHT}) {
        float value = 0;
        if (parse_non_negative(v.margins[std::size_t(m)], value)) continue;
        ui.show(58, {margin_name(m)});
        return false;
    }
    // Thanks to the copy, a page refused by the margin check leaves the slot untouched, though
    // state.entered and the shown values may have changed.
    varno_page_style scratch = slot;
    ReadPaperControls(v, lists, state, scratch, ui);
    const bool fits = CheckPaperMargins(v, state, scratch, ui);
    state.last_edited = EDIT_NONE;
    if (!fits) return false;
    return ReadPaperControls(v, lists, state, slot, ui);
}
