/*
 * Holds the dialog's fixed tables and derives from them the tabs, button states and range lists
 * for a function kind. Tabs are handled by position in function_tabs(), not by kind, and range
 * entries by position in their list. The only state kept between calls is the remembered tab,
 * which function_start_tab reads and resets.
 */
#include "editors/plexa/function_dialog_rules.h"

#include <algorithm>

// The order here is the tab order, and a tab's position is its index. As kind 4 is absent, kind 5
// sits at position 3.
const std::vector<function_tab>& function_tabs() {
    static const std::vector<function_tab> t = {
        {1, 32939, "関数", 466, {0, 1}},
        {2, 32940, "逆関数", 466, {3, 4}},
        {3, 32941, "媒介変数", 466, {6, 7, 8}},
        {5, 32942, "極方程式", 466, {10, 11}},
        {6, 61466, "ベクトル", 553, {13}},
        {7, 61482, "陰関数", 466, {15, 16}},
        {8, 102, "直線の方程式", 466, {18, 19}},
        {9, 103, "  点", 616, {21, 22, 23, 24, 25}},
    };
    return t;
}

int function_tab_kind(int position) {
    const auto& t = function_tabs();
    return position >= 0 && position < int(t.size()) ? t[size_t(position)].kind : 0;
}

std::vector<int> function_dialog_tabs(int group_kind, int offer_all) {
    const auto& t = function_tabs();
    const bool has_tab = std::any_of(t.begin(), t.end(), [&](const function_tab& r) { return r.kind == group_kind; });
    // A kind without a tab (4, the second coordinate of a curve) would give
    // a dialog with no page to press OK on: it is offered every kind.
    const bool all = group_kind == 0 || offer_all == 1 || !has_tab;
    // Positions are collected, not kinds: a group of kind 9 alone gives {7}.
    std::vector<int> out;
    for (int i = 0; i < int(t.size()); ++i)
        if (all || t[size_t(i)].kind == group_kind) out.push_back(i);
    return out;
}

const std::vector<function_button>& function_buttons() {
    static const std::vector<function_button> b = {
        {3500, 434}, {3501, 435}, {3502, 436}, {3600, 437}, {4704, 286},  //
        {4500, 307}, {3606, 389}, {4708, 291}, {4709, 292}, {3509, 287},  //
        {4705, 393}, {4800, 445}, {4801, 446}, {4802, 447}, {4803, 448},  //
        {4804, 449}, {4805, 450}, {3518, 452}, {3519, 453}, {4703, 454},  //
        {3608, 455}, {3517, 451}, {4706, 288}, {3523, 569}, {4501, 298},  //
        {3524, 571}, {5380, 601},
    };
    return b;
}

const std::vector<function_key>& function_keys() {
    static const std::vector<function_key> k = {
        {3670, "BS"}, {3671, "DEL"}, {3683, "÷"}, {4407, "＝"}, {3657, "7"}, {3658, "8"},
        {3659, "9"},  {3682, "×"},   {3654, "4"}, {3655, "5"},  {3656, "6"}, {3681, "－"},
        {3651, "1"},  {3652, "2"},   {3653, "3"}, {3680, "＋"}, {3650, "0"}, {3660, "."},
        {4403, "・"},
    };
    return k;
}

std::vector<function_button_state> function_button_states(int kind, bool inverse_in_y) {
    std::vector<function_button_state> out;
    for (const function_button& b : function_buttons())
        out.push_back({b.id, true, true, b.icon});
    // The id must be in function_buttons(), because the search result is used without a check for
    // the end. The references stay valid as out no longer grows.
    auto at = [&](int id) -> function_button_state& {
        return *std::find_if(out.begin(), out.end(), [&](const function_button_state& s) { return s.id == id; });
    };
    // The variable's pictures: t for the curves, x otherwise (a vector keeps
    // what it had: x).
    if (kind >= 3 && kind <= 5) {
        at(3500).icon = 472;
        at(3501).icon = 473;
        at(3502).icon = 474;
    }
    // The two y buttons and the sub and prime buttons replace each other: one pair is shown, the
    // other hidden.
    auto show_y = [&](bool y) {
        at(kFnButtonY).shown = at(kFnButtonY2).shown = y;
        at(kFnButtonSub).shown = at(kFnButtonPrime).shown = !y;
    };
    switch (kind) {
        case 8:
            // 3524 is disabled here but shown by the call below, so it appears and cannot be
            // pressed.
            for (int id : {3501, 3502, 3606, 4800, 4801, 4802, 4803, 4804, 4805, 3517, 3518, 3519, 4703, 3608, 4706,
                           3524})
                at(id).enabled = false;
            show_y(true);
            break;
        case 7: show_y(true); break;
        case 9: show_y(false); break;
        default:
            // With the inverse written as x in terms of y, the three x buttons are disabled but
            // stay visible.
            if (kind == 2 && inverse_in_y)
                for (int id : {3500, 3501, 3502})
                    at(id).enabled = false;
            at(kFnButtonY).shown = at(kFnButtonY2).shown = false;
            at(kFnButtonSub).shown = at(kFnButtonPrime).shown = false;
            break;
    }
    return out;
}

std::string function_inverse_caption(bool inverse_in_y) {
    return inverse_in_y ? "x = h" : "逆関数";
}

function_remembered_tab& function_last_tab() {
    static function_remembered_tab t;
    return t;
}

int function_start_tab(int pages) {
    function_remembered_tab& t = function_last_tab();
    // With 8 pages and index 5 remembered for 8, the dialog starts on 5. A run with 1 page then
    // stores index 0 and count 1, so the next run with 8 starts on 0 again. The test against pages
    // keeps a stale index out of range from being used.
    if (t.count != 0 && t.count == pages && t.index < pages && pages >= 2) return t.index;
    t.index = 0;
    t.count = pages;
    return 0;
}

std::vector<std::string> function_range_entries(int kind, bool inverse_in_y) {
    // The order of the entries matters, since function_range_type goes by position: here 0 to 3
    // give types 1 to 4.
    if (kind == 1 || kind == 8 || (kind == 2 && !inverse_in_y)) return {"全ての実数", "□≦x≦□", "x≧□", "x≦□"};
    if (kind == 2) return {"全ての実数", "□≦y≦□", "y≧□", "y≦□"};
    if (kind >= 3 && kind <= 5) return {"□≦t≦□"};
    if (kind == 7) return {"xの軌跡の細かさ", "yの軌跡の細かさ"};
    if (kind == 9) return {"点の名前"};
    return {};
}

int function_range_type(int kind, int entry) {
    switch (entry) {
        // The curves' only entry is a closed interval at position 0, so it gives type 2, the same
        // as entry 1 of the x lists.
        case 0: return kind >= 3 && kind <= 6 ? 2 : 1;
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        default: return 0;
    }
}

bool function_range_enabled(int kind, int entry) {
    // Entry 0 is "all real numbers" for kinds 1, 2 and 8 and has no bounds to type, so the box is
    // disabled for them.
    if (entry != 0) return true;
    return kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 9;
}

bool function_vector_text_complete(const std::string& text) {
    // The empty test guards back(). "3." is still being typed, while "3.5" is complete.
    return !text.empty() && text != "-" && text.back() != '.';
}
