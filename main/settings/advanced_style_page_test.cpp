/*
 * Tests the page's rules on plain values, without a window. A fixture shows a built-in style once;
 * each test then changes the style, the lists, the context or the page values, shows or reads
 * again, and checks the style, the fields and the recorded messages.
 */
#include "main/settings/advanced_style_page.h"

#include <gtest/gtest.h>

#include "main/settings/settings_test_support.h"

namespace {

// shared points at this object's own pending member, so the fixture must not be copied.
struct advanced_page {
    recorded_ui rec;
    advanced_page_lists lists;
    pending_start_number pending;
    style_edit_shared shared;
    style_page_context ctx;
    varno_style style = builtin_style("高校");
    advanced_page_values v;
    advanced_page() {
        lists.jfonts = {u"ＭＳ ゴシック", u"ＭＳ 明朝"};
        lists.lfonts = {u"Arial", u"Kelda Roman"};
        // The style needs a font from the list here: a missing one would show as Arial and be
        // stored as such, and the round trip below would fail.
        style.nombre_font = u"Kelda Roman";
        lists.sizes = option_list("moji_size", &lists.size_default);
        lists.nombre_formats = option_list("nombre_format", &lists.format_default);
        lists.nombre_positions = option_list("nombre_pos", &lists.position_default);
        shared.pending = &pending;
        ShowAdvancedStyle(v, style, style, lists, ctx);
    }
    bool read() { return ReadAdvancedControls(v, lists, shared, style, ctx, rec.ui); }
};

TEST(AdvancedStylePage, ShowingAndReadingAStyleGivesItBack) {
    advanced_page p;
    const varno_style before = p.style;
    EXPECT_EQ(p.v.fonts[FONT_DAIMON_L], 1);
    EXPECT_EQ(p.v.fonts[FONT_NOMBRE], 1);
    EXPECT_EQ(p.v.nombre_pos, find_entry(p.lists.nombre_positions, u"中央"));
    ASSERT_TRUE(p.read());
    // 0 means equal: showing and reading back must not alter any field the comparison covers.
    EXPECT_EQ(compare_varno_style(p.style, before), 0);
    // Set at the very end of a successful read.
    EXPECT_EQ(p.pending.pending, 1);
}

TEST(AdvancedStylePage, FontsPositionsAndStartPage) {
    advanced_page p;
    // A Latin font that is not installed shows the first one, and reading
    // then stores it.
    p.style.shomon_lfont = u"Missing Roman";
    // Position 2 (top centre) is none of the page's three.
    p.style.nombre_pos = 2;
    // The position is looked up by its text. Without this entry the selection would stay on the
    // one shown before, and reading would overwrite position 2.
    p.lists.nombre_positions.push_back({0, u"不明"});
    ShowAdvancedStyle(p.v, p.style, p.style, p.lists, p.ctx);
    EXPECT_EQ(p.v.fonts[FONT_SHOMON_L], 0);
    EXPECT_EQ(p.lists.nombre_positions[std::size_t(p.v.nombre_pos)].text, u"不明");
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.shomon_lfont, u"Arial");
    EXPECT_EQ(p.style.nombre_pos, 2);
    // A selection beyond the list empties the field.
    p.v.fonts[FONT_NOMBRE] = 7;
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.nombre_font, u"");
    // The start page: 150 becomes 1; with two prints 1 and greyed.
    p.v.start_pagenum = u"150";
    // False because the corrected value 1 equals the style's start page.
    EXPECT_FALSE(StartPageChanged(p.v, p.style));
    EXPECT_EQ(p.v.start_pagenum, u"1");
    p.v.start_pagenum = u"7";
    EXPECT_TRUE(StartPageChanged(p.v, p.style));
    ASSERT_TRUE(p.read());
    EXPECT_EQ(p.style.start_pagenum, 7);
    p.ctx.print_count = 2;
    ShowAdvancedStyle(p.v, p.style, p.style, p.lists, p.ctx);
    // The style still holds 7; the field shows 1 because there are two prints.
    EXPECT_EQ(p.v.start_pagenum, u"1");
    EXPECT_FALSE(p.v.start_enabled);
    p.v.start_pagenum = u"";
    // An empty start page makes the whole read fail.
    EXPECT_FALSE(p.read());
}

TEST(AdvancedStylePage, SpaceAroundFormulasAtMostHalfTheColumn) {
    struct row {
        int32_t column_width;
        std::u16string typed;
        bool ok;
        float stored;
        std::u16string field;
        std::string message;
    };
    // At width 8000 the limit is 8000 / 200 = 40, so 40 passes and 40.5 does not. Where 1 is
    // expected in the style, it is the built-in value left unchanged.
    const row rows[] = {
        {8000, u"40", true, 40, u"40", ""},
        {8000, u"40.5", false, 1, u"1", "[M0264] 数式の前後のアキが段(頁)幅の半分(40ポイント)以下になるように値を設定してください。"},
        {0, u"400", true, 400, u"400", ""},  // before the first composition
        {8000, u"-2", true, 1, u"", ""},     // cleared, the value kept, reading goes on
    };
    for (const row& r : rows) {
        // A new page for each row, so stored values and messages do not carry over.
        advanced_page p;
        p.ctx.column_width = r.column_width;
        p.v.mf_aki = r.typed;
        EXPECT_EQ(p.read(), r.ok) << ucs2_to_utf8(r.typed);
        EXPECT_EQ(p.style.mf_aki, r.stored) << ucs2_to_utf8(r.typed);
        EXPECT_EQ(p.v.mf_aki, r.field) << ucs2_to_utf8(r.typed);
        EXPECT_EQ(p.rec.messages.empty() ? std::string() : p.rec.messages[0].text, r.message);
    }
}

TEST(AdvancedStylePage, SourceCombosFollowTheSourceItems) {
    advanced_page p;
    // The built-in style shows no source item, so the combos start disabled; a single item is
    // enough to enable them.
    EXPECT_FALSE(p.v.sources_enabled);
    p.style.src_point = 1;
    ShowAdvancedStyle(p.v, p.style, p.style, p.lists, p.ctx);
    EXPECT_TRUE(p.v.sources_enabled);
    // Printing the sources as text disables the combos although an item is still shown.
    p.ctx.runs.sources_as_text = 1;
    ShowAdvancedStyle(p.v, p.style, p.style, p.lists, p.ctx);
    EXPECT_FALSE(p.v.sources_enabled);
    EXPECT_EQ(GetComboSelText({u"a", u"b"}, 1, 2), u"b");
    // Index 1 exists in the list but lies at the count, so the result is empty.
    EXPECT_EQ(GetComboSelText({u"a", u"b"}, 1, 1), u"");
    EXPECT_EQ(GetComboSelText({u"a", u"b"}, -1, 2), u"");
}

}  // namespace
