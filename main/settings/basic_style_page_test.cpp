/*
 * Exercises the print-style page's rules on plain values, with no window. A test changes the
 * values or the style, runs a rule and checks the fields, the style, the shared state and the
 * recorded messages. Values and style are separate copies: ShowBasicStyle carries the style into
 * the values and ReadBasicControls carries the values back, so a style field the page shows must
 * be shown again after a direct change, or the next reading overwrites it.
 */
#include "main/settings/basic_style_page.h"

#include <gtest/gtest.h>

#include "main/settings/settings_test_support.h"

namespace {

// One page with all that its rules touch, starting from a style already shown. The members stay
// consistent only in place: `shared.pending` points at this object's own `pending`, so a copied
// basic_page would still write to the first one's.
struct basic_page {
    recorded_ui rec;
    basic_page_lists lists = basic_lists();
    basic_page_state state;
    pending_start_number pending;
    style_edit_shared shared;
    style_page_context ctx;
    varno_style style = builtin_style("高校");
    basic_page_values v;
    basic_page() {
        // All three parts are printed: questions, then answers on their own sheets.
        style.order = MONDAITHENKAITO;
        shared.pending = &pending;
        // Must come after the order is set, since the target boxes and placement radios are filled
        // from the style.
        ShowBasicStyle(v, style, lists, ctx);
    }
    bool read() { return ReadBasicControls(v, lists, state, shared, style, rec.ui); }
    // A margin typed while it is the margin under edit, as its handler reads.
    bool type_margin(int margin, const std::u16string& text) {
        v.margins[std::size_t(margin)] = text;
        // The two enums number the sides differently (MARGIN_RIGHT is 1, EDIT_RIGHT is 4), so the
        // index has to go through margin_edit_code.
        shared.margin_under_edit = margin_edit_code(margin);
        const bool ok = read();
        // Overwrites whatever the reading left here, so a test that wants to see EDIT_REPORTED
        // can't go through type_margin.
        shared.margin_under_edit = EDIT_NONE;
        return ok;
    }
};

TEST(BasicStylePage, ShowingAndReadingAStyleGivesItBack) {
    basic_page p;
    const varno_style before = p.style;
    ASSERT_TRUE(p.read());
    EXPECT_EQ(compare_varno_style(p.style, before), 0);
    EXPECT_EQ(p.v.paper, find_entry(p.lists.paper, u"A4"));
    EXPECT_EQ(p.v.margins[MARGIN_TOP], u"15");
    EXPECT_EQ(p.v.gaps[GAP_A], u"2");
    // Reading takes the start number, which numbering uses until applied.
    EXPECT_EQ(p.pending.pending, 1);
    EXPECT_EQ(p.pending.number, 1);
    EXPECT_TRUE(p.rec.messages.empty());
}

TEST(BasicStylePage, MarginRules) {
    // `stored_bottom` goes into the style before the typing. `field_after` is the typed margin's
    // own field, while `top_after` is the style's top margin, which stays 15 in each row that
    // fails.
    struct row {
        const char* what;
        int margin;
        std::u16string text;
        float stored_bottom;
        bool ok;
        std::vector<int> messages;
        std::u16string field_after;
        float top_after;
    };
    const row rows[] = {
        {"a top margin of 1 applies", MARGIN_TOP, u"1", 15, true, {}, u"1", 1},
        // 297 - (150 + 130) = 17 mm: the field returns to the stored value.
        {"A4 top 150 over bottom 130", MARGIN_TOP, u"150", 130, false, {57}, u"15", 15},
        {"an empty top margin under edit", MARGIN_TOP, u"", 15, false, {58}, u"", 15},
        {"letters in the top margin", MARGIN_TOP, u"abc", 15, false, {58}, u"abc", 15},
        {"a negative bottom margin", MARGIN_BOTTOM, u"-3", 15, false, {58}, u"-3", 15},
    };
    for (const row& r : rows) {
        basic_page p;
        p.style.margin_bottom = r.stored_bottom;
        // Needed for the row with bottom 130: without it the field would still hold 15, and 297 -
        // (150 + 15) = 132 mm would pass.
        ShowBasicStyle(p.v, p.style, p.lists, p.ctx);
        EXPECT_EQ(p.type_margin(r.margin, r.text), r.ok) << r.what;
        EXPECT_EQ(p.rec.numbers(), r.messages) << r.what;
        EXPECT_EQ(p.v.margins[std::size_t(r.margin)], r.field_after) << r.what;
        EXPECT_EQ(p.style.margin_top, r.top_after) << r.what;
    }
    basic_page p;
    p.type_margin(MARGIN_TOP, u"");
    EXPECT_EQ(p.rec.messages[0].text, "[M0058] 余白（上）の値が誤っています。半角数字を入力してください。");
}

TEST(BasicStylePage, ABadMarginNotUnderEditKeepsTheStoredMarginAndReadingGoesOn) {
    basic_page p;
    p.v.margins[MARGIN_LEFT] = u"-4";
    p.v.show_nombre = false;
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.margin_left, 15);
    EXPECT_EQ(p.style.show_nombre, 0);
    // The index is stored plus 1, so that 0 can mean no error: left gives 4.
    EXPECT_EQ(p.state.margin_error, MARGIN_LEFT + 1);
    EXPECT_TRUE(p.rec.messages.empty());
    // Margins that together leave no text area fail without a message.
    p.v.margins[MARGIN_LEFT] = u"100";
    // On A4, 210 - (100 + 100) leaves 10 mm, below the 20 needed. The reading fails silently here
    // because no margin is under edit; the same failure in a margin being typed gives M0057.
    p.v.margins[MARGIN_RIGHT] = u"100";
    EXPECT_FALSE(p.read());
    EXPECT_TRUE(p.rec.messages.empty());
}

TEST(BasicStylePage, MarginFieldChanges) {
    basic_page p;
    p.style.margin_top = 12;
    // With 12 stored, 12.5 does not ask for the page to be applied, while 1 does. The typed text
    // comes from the values and the stored margin from the style, so the two are set apart here.
    p.v.margins[MARGIN_TOP] = u"12.5";
    EXPECT_FALSE(MarginTextChanged(MARGIN_TOP, p.v, p.style, p.state, p.shared, p.rec.ui));
    p.v.margins[MARGIN_TOP] = u"1";
    EXPECT_TRUE(MarginTextChanged(MARGIN_TOP, p.v, p.style, p.state, p.shared, p.rec.ui));
    // An emptied field is reported once, again after a digit was typed.
    for (const char16_t* text : {u"", u"", u"3", u""}) {
        p.v.margins[MARGIN_TOP] = text;
        MarginTextChanged(MARGIN_TOP, p.v, p.style, p.state, p.shared, p.rec.ui);
    }
    // The first empty text reports, the second is held back, "3" arms the report again and the
    // last one reports: two messages from four changes.
    EXPECT_EQ(p.rec.numbers(), (std::vector<int>{58, 58}));
    EXPECT_EQ(p.state.margin_error, MARGIN_TOP + 1);

    recorded_ui leave;
    p.v.margins[MARGIN_LEFT] = u"4";
    MarginLeftField(MARGIN_LEFT, p.v, leave.ui);
    // Three fields are left but two messages are expected: a top margin of 4 has no lower limit on
    // leaving. It also refills the field the loop left empty, so that the right margin is the
    // first bad one for ValidateMargins below.
    p.v.margins[MARGIN_TOP] = u"4";
    MarginLeftField(MARGIN_TOP, p.v, leave.ui);
    p.v.margins[MARGIN_BOTTOM] = u"10";
    p.v.show_nombre = true;
    MarginLeftField(MARGIN_BOTTOM, p.v, leave.ui);
    EXPECT_EQ(leave.numbers(), (std::vector<int>{55, 56}));

    recorded_ui valid;
    p.v.margins[MARGIN_RIGHT] = u"";
    EXPECT_FALSE(ValidateMargins(p.v, p.shared, valid.ui));
    EXPECT_EQ(p.shared.margin_under_edit, EDIT_REPORTED);
    EXPECT_EQ(valid.messages.at(0).text, "[M0058] 余白（右）の値が誤っています。半角数字を入力してください。");
}

// A body line gap above 21 points used to fail every reading with a
// message naming 100 pt, which locked the whole page: the limit is 100.
TEST(BasicStylePage, BodyLineGapUpToTheHundredPointsTheMessageNames) {
    struct row {
        float gyokan;
        bool ok;
        std::vector<int> messages;
    };
    for (const row& r : {row{6, true, {}}, row{25, true, {}}, row{30, true, {}}, row{100, true, {}},
                         row{101, false, {65}}, row{-1, false, {}}}) {
        basic_page p;
        // The page values have no field for this gap, so it is set in the style without showing it
        // again, and the reading checks it there.
        p.style.gyokan = r.gyokan;
        EXPECT_EQ(p.read(), r.ok) << r.gyokan;
        EXPECT_EQ(p.rec.numbers(), r.messages) << r.gyokan;
    }
}

TEST(BasicStylePage, TypedGaps) {
    struct row {
        std::u16string typed, after;
        std::vector<int> messages;
    };
    // "0." and "0.0" must survive because the check runs while the teacher types; clearing them
    // would make 0.5 impossible to enter. "00" leads to no such number and is cleared.
    const row rows[] = {{u"0", u"0", {}},      {u"0.", u"0.", {}},    {u"0.0", u"0.0", {}}, {u"1.5", u"1.5", {}},
                        {u"25", u"20", {432}}, {u"21", u"20", {432}}, {u"ab", u"", {431}},  {u"00", u"", {431}},
                        {u"-1", u"", {431}}};
    for (const row& r : rows) {
        recorded_ui rec;
        std::u16string text = r.typed;
        CheckTypedGap(text, rec.ui);
        EXPECT_EQ(text, r.after) << ucs2_to_utf8(r.typed);
        EXPECT_EQ(rec.numbers(), r.messages) << ucs2_to_utf8(r.typed);
    }
    recorded_ui rec;
    std::u16string text = u"25";
    CheckTypedGap(text, rec.ui);
    EXPECT_EQ(rec.messages[0].text, "[M0432] 最大入力可能値は\"20\"です。");

    // Read back: a typed 25 is held to 20, letters leave the field empty
    // and the stored gap alone.
    basic_page p;
    p.v.gaps[GAP_A] = u"25";
    p.v.gaps[GAP_B] = u"x";
    ASSERT_TRUE(p.read());
    // The page order is B, A, C, so GAP_A lands in `daimon_gap2` and GAP_B in `daimon_gap1`.
    // Neither bad gap fails the reading; the fields are corrected instead.
    EXPECT_EQ(p.style.daimon_gap2, 20);
    EXPECT_EQ(p.v.gaps[GAP_A], u"20");
    EXPECT_EQ(p.style.daimon_gap1, 1);
    EXPECT_EQ(p.v.gaps[GAP_B], u"");
}

TEST(BasicStylePage, OutputTargetsAndTheirPlacement) {
    basic_page p;
    // Only 答: the answers without questions, the conditions greyed.
    p.v.mondai = false;
    // As with a real click, the box is changed first and the rule is called afterwards with the
    // target's number.
    ASSERT_TRUE(OutputTargetClicked(0, p.v, p.state, p.rec.ui));
    p.v.kaisetsu = false;
    ASSERT_TRUE(OutputTargetClicked(2, p.v, p.state, p.rec.ui));
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.order, KAITOONLY);
    EXPECT_FALSE(p.v.conditions_enabled);
    EXPECT_FALSE(p.v.order_separate || p.v.order_each || p.v.alternate);
    EXPECT_TRUE(p.state.explanation_target_changed);
    // The last target cannot go.
    p.v.kotae = false;
    EXPECT_FALSE(OutputTargetClicked(1, p.v, p.state, p.rec.ui));
    EXPECT_TRUE(p.v.kotae);
    EXPECT_EQ(p.rec.numbers(), std::vector<int>{257});
    // Two targets: questions then answers on separate sheets by default.
    p.v.mondai = true;
    ASSERT_TRUE(OutputTargetClicked(0, p.v, p.state, p.rec.ui));
    EXPECT_TRUE(p.v.order_separate && p.v.conditions_enabled && !p.v.alternate_enabled);
    OrderEachClicked(p.v, p.style);
    // Alternating is open only with the placement of 1138, so OrderEachClicked comes first.
    p.v.alternate = true;
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.order, ALTERNATE);
    EXPECT_EQ(p.style.alternate_shomon, 1);
    p.v.kaigyo = true;
    // `alternate` is still set from the step before and `kaigyo` was just set; after this click
    // and a reading both must be 0 in the style.
    OrderSeparateClicked(p.v, p.style);
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.order, MONDAITHENKAITO);
    EXPECT_EQ(p.style.alternate_shomon, 0);
    EXPECT_EQ(p.style.kaigyo, 0);
}

TEST(BasicStylePage, ColumnsAndTheirRule) {
    basic_page p;
    p.v.dansu = find_entry(p.lists.dansu, u"1");
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.dansu, 1);
    EXPECT_EQ(p.style.dankan_kei, 0);
    EXPECT_EQ(p.style.dankan, 0);
    EXPECT_FALSE(p.v.columns_enabled);
    p.v.dansu = find_entry(p.lists.dansu, u"3");
    p.v.dankan_kei = true;
    p.v.dankan = find_entry(p.lists.dankan, u"1.5");
    ASSERT_TRUE(p.read());
    EXPECT_TRUE(p.v.columns_enabled);
    EXPECT_EQ(p.style.dansu, 3);
    EXPECT_EQ(p.style.dankan_kei, 1);
    // 1.5 has an exact float value, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(p.style.dankan, 1.5f);
    // A column entry that is not all digits.
    p.lists.dansu.push_back({0, u"2段"});
    // The selection is an index, so the new entry is appended and picked as the last one.
    p.v.dansu = int(p.lists.dansu.size()) - 1;
    EXPECT_FALSE(p.read());
    EXPECT_EQ(p.rec.messages.at(0).text, "[M0059] 段数の値が誤っています。");
}

TEST(BasicStylePage, StartNumberAndTheTitle) {
    basic_page p;
    p.v.start_number = u"950";
    // 950 is above 900 and becomes "1", which equals the style's number, so there is nothing to
    // apply.
    EXPECT_FALSE(StartNumberChanged(p.v, p.style));
    EXPECT_EQ(p.v.start_number, u"1");
    p.v.start_number = u"5";
    EXPECT_TRUE(StartNumberChanged(p.v, p.style));
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.start_questnum, 5);
    EXPECT_EQ(p.pending.number, 5);
    // Two prints: the start number shows 1 and is greyed.
    p.ctx.print_count = 2;
    ShowBasicStyle(p.v, p.style, p.lists, p.ctx);
    EXPECT_EQ(p.v.start_number, u"1");
    EXPECT_FALSE(p.v.start_enabled);
    // Numbers turned into text grey the numbering controls.
    p.ctx.runs.numbers_as_text = 1;
    // Back to one print, so that the greyed start number below comes from the numbers turned into
    // text and not from the print count.
    p.ctx.print_count = 1;
    ShowBasicStyle(p.v, p.style, p.lists, p.ctx);
    EXPECT_FALSE(p.v.numbers_enabled);
    EXPECT_FALSE(p.v.start_enabled);
    // A title wider than the text area.
    p.style.maintitle_text = std::u16string(60, u'数');
    EXPECT_FALSE(p.read());
    EXPECT_EQ(p.rec.numbers(), std::vector<int>{62});
}

TEST(BasicStylePage, NumberingCodesAndLabels) {
    // Only 3 and 11 remain: 0 and 12 lie outside 1 to 11, and "x" is no number.
    const std::vector<int32_t> codes = numbering_codes({{0, u"3"}, {0, u"0"}, {0, u"12"}, {0, u"11"}, {0, u"x"}});
    EXPECT_EQ(codes, (std::vector<int32_t>{3, 11}));
    EXPECT_EQ(std::u16string(numbering_label(1)), u"すみつきカッコ(全)");
    EXPECT_EQ(std::u16string(numbering_label(11)), u"丸付数字(全)");
    basic_page p;
    // The page holds the code as an integer and the style as text, so 8 is read back as "8".
    p.v.daimon_num = 8;
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.daimon_num, u"8");
}

}  // namespace
