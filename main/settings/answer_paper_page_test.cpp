/*
 * Drives the paper page from its shown values to the slot, through a fixture that starts from a
 * fresh print style with its values already shown. A test changes values or calls edit, then
 * applies the page and compares the messages, the field texts and the slot. The fixture's page is
 * A4 upright, 210 by 297 mm, so the margin sums can be worked out by hand.
 */
#include "main/settings/answer_paper_page.h"

#include <gtest/gtest.h>

#include "main/document/print_table.h"
#include "main/settings/settings_test_support.h"

namespace {

struct paper_page {
    recorded_ui rec;
    paper_page_lists lists;
    paper_page_state state;
    varno_style document = builtin_style("高校");
    varno_page_style slot;
    paper_page_values v;
    // The lists come first because ShowPaperStyle looks the slot's paper size up in them; the slot
    // is set up before it is shown.
    paper_page() {
        lists.paper = option_list("paper_size");
        lists.dansu = option_list("dansu");
        lists.dankan = option_list("dankan");
        InitPrintStyle(slot, &document);
        ShowPaperStyle(v, slot, document, lists);
    }
    bool apply() { return ApplyPaperPage(v, lists, state, slot, rec.ui); }
    // Setting the edit code matters as much as the text: without it the 5 mm and 15 mm tests do
    // not run.
    void edit(int margin, const std::u16string& text) {
        v.margins[std::size_t(margin)] = text;
        state.last_edited = margin_edit_code(margin);
    }
};

TEST(AnswerPaperPage, ShowsThePrintsSettingsAndTheWorksheetsWhereTheyHoldNone) {
    paper_page p;
    EXPECT_EQ(p.lists.paper[std::size_t(p.v.paper)].text, u"A4");
    EXPECT_EQ(p.v.margins[MARGIN_LEFT], u"15");
    varno_page_style r = p.slot;
    r.orientation = 0;
    r.show_nombre = 7;
    p.document.orientation = 2;
    ShowPaperStyle(p.v, r, p.document, p.lists);
    EXPECT_EQ(r.orientation, 2);
    EXPECT_EQ(p.v.orientation, 2);
    EXPECT_EQ(r.show_nombre, p.document.show_nombre);
}

TEST(AnswerPaperPage, ApplyChecks) {
    struct row {
        const char* what;
        int margin;
        std::u16string text;
        bool show_nombre;
        bool applied;
        std::vector<int> messages;
        std::u16string field_after;
    };
    // The 5 mm limit holds for left and right, so top 4 passes; bottom 10 brings notice 56 and is
    // still applied.
    const row rows[] = {
        {"full-width digits", MARGIN_TOP, u"１５", false, false, {58}, u"１５"},
        {"letters", MARGIN_RIGHT, u"ab", false, false, {58}, u"ab"},
        {"left 4", MARGIN_LEFT, u"4", false, false, {55}, u"4"},
        {"top 4", MARGIN_TOP, u"4", false, true, {}, u"4"},
        {"bottom 10 with page numbers", MARGIN_BOTTOM, u"10", true, true, {56}, u"10"},
        {"fractions are cut", MARGIN_TOP, u"12.7", false, true, {}, u"12.7"},
    };
    for (const row& r : rows) {
        paper_page p;
        p.v.show_nombre = r.show_nombre;
        p.edit(r.margin, r.text);
        EXPECT_EQ(p.apply(), r.applied) << r.what;
        EXPECT_EQ(p.rec.numbers(), r.messages) << r.what;
        EXPECT_EQ(p.v.margins[std::size_t(r.margin)], r.field_after) << r.what;
    }
    paper_page p;
    p.edit(MARGIN_BOTTOM, u"x");
    p.apply();
    EXPECT_EQ(p.rec.messages.at(0).text, "[M0058] 余白（下）の値が誤っています。半角数字を入力してください。");
    p.edit(MARGIN_BOTTOM, u"12.7");
    ASSERT_TRUE(p.apply());
    EXPECT_EQ(p.slot.margin_bottom, 12);
}

TEST(AnswerPaperPage, MarginsLeaveTwentyMillimetres) {
    paper_page p;
    p.v.margins[MARGIN_LEFT] = u"100";
    p.edit(MARGIN_RIGHT, u"95");
    const varno_page_style before = p.slot;
    // 210 - (100 + 95) leaves 15 mm, so the edited right margin is refused; its text is rewritten
    // from the scratch record, which already holds 95.
    EXPECT_FALSE(p.apply());
    EXPECT_EQ(p.rec.numbers(), std::vector<int>{57});
    EXPECT_EQ(p.v.margins[MARGIN_RIGHT], u"95");
    EXPECT_EQ(compare_varno_page_style(p.slot, before), 0);
    // Too wide without a margin under edit: no message, nothing applied.
    recorded_ui quiet;
    p.state.last_edited = EDIT_NONE;
    EXPECT_FALSE(ApplyPaperPage(p.v, p.lists, p.state, p.slot, quiet.ui));
    EXPECT_TRUE(quiet.messages.empty());
    EXPECT_EQ(compare_varno_page_style(p.slot, before), 0);
    // Too high: the top refused first, whichever margin was edited.
    p.v.margins[MARGIN_LEFT] = p.v.margins[MARGIN_RIGHT] = u"15";
    p.v.margins[MARGIN_BOTTOM] = u"140";
    p.edit(MARGIN_TOP, u"150");
    EXPECT_FALSE(ApplyPaperPage(p.v, p.lists, p.state, p.slot, quiet.ui));
    EXPECT_EQ(quiet.numbers(), std::vector<int>{57});
    EXPECT_EQ(p.v.margins[MARGIN_TOP], u"150");
}

TEST(AnswerPaperPage, ColumnsLandscapeAndGaps) {
    paper_page p;
    p.v.paper = find_entry(p.lists.paper, u"B4");
    p.v.orientation = 2;
    p.v.dansu = find_entry(p.lists.dansu, u"1");
    // Changing v.dansu does not update columns_enabled by itself, so the list's selection step has
    // to be called.
    PaperColumnsChosen(p.v, p.lists);
    EXPECT_FALSE(p.v.columns_enabled);
    ASSERT_TRUE(p.apply());
    EXPECT_EQ(p.slot.paper_size, u"B4");
    EXPECT_EQ(p.slot.orientation, 2);
    EXPECT_EQ(p.slot.dansu, 1);
    EXPECT_EQ(p.slot.dankan_kei, 0);
    EXPECT_EQ(p.slot.dankan, 0);
    p.v.dansu = find_entry(p.lists.dansu, u"2");
    PaperColumnsChosen(p.v, p.lists);
    EXPECT_TRUE(p.v.columns_enabled);
    p.v.rule = true;
    p.v.dankan = find_entry(p.lists.dankan, u"なし");
    ASSERT_TRUE(p.apply());
    EXPECT_EQ(p.slot.dansu, 2);
    EXPECT_EQ(p.slot.dankan_kei, 1);
    // The gap is 0 here because the entry なし was chosen; the rule of 1 shows that the column
    // controls were read.
    EXPECT_EQ(p.slot.dankan, 0);
}

}  // namespace
