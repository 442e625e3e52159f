// The palettes' plain rules: the favourites and their profile keys, the
// guidance tabs' step back, the edit pages' rewrites and the domain
// regions' enabling.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editors/plexa/edit_page_rules.h"
#include "editors/plexa/guidance_steps.h"
#include "editors/plexa/palette_pages.h"
#include "platform/profile/profile.h"

namespace {

std::filesystem::path temp_ini(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path p = std::filesystem::path(tmp ? tmp : "/tmp") / name;
    std::filesystem::remove(p);
    return p;
}

}  // namespace

TEST(Favourites, AtMostFourDistinctPairsInTheOrderOfAddition) {
    std::vector<zv_palette_entry> f;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(zv_add_favourite(f, {32775 + i, 211 + i}), i < 4);
    EXPECT_EQ(f.size(), 4u);
    EXPECT_FALSE(zv_add_favourite(f, {32775, 211}));
    EXPECT_TRUE(zv_remove_favourite(f, {32776, 212}));
    EXPECT_FALSE(zv_remove_favourite(f, {32776, 212}));
    EXPECT_TRUE(zv_add_favourite(f, {32776, 212}));
    EXPECT_EQ(f, (std::vector<zv_palette_entry>{{32775, 211}, {32777, 213}, {32778, 214}, {32776, 212}}));
    // The same command with another icon is another pair.
    std::vector<zv_palette_entry> g{{32775, 211}};
    EXPECT_TRUE(zv_add_favourite(g, {32775, 999}));
}

TEST(Favourites, TheProfileKeepsThemAndALongListGivesTheFirstFourDistinct) {
    const auto ini = temp_ini("favourites_test.ini");
    {
        std::ofstream out(ini);
        out << "[Shortcut]\nCount=6\nCommandID_000=32775\nIconID_000=211\nCommandID_001=32775\nIconID_001=211\n"
               "CommandID_002=32792\nIconID_002=212\nCommandID_003=32827\nIconID_003=213\n"
               "CommandID_004=32858\nIconID_004=423\nCommandID_005=32828\nIconID_005=214\n";
    }
    EXPECT_EQ(ReadFavourites(ini), (std::vector<zv_palette_entry>{{32775, 211}, {32792, 212}, {32827, 213}, {32858, 423}}));
    std::string msg;
    ASSERT_EQ(WriteFavourites(ini, {{32773, 219}}, msg), 0) << msg;
    EXPECT_EQ(ReadFavourites(ini), (std::vector<zv_palette_entry>{{32773, 219}}));
    EXPECT_EQ(profile_get_int(ini, "Shortcut", "Count", -1), 1);
    EXPECT_EQ(profile_get_int(ini, "Shortcut", "CommandID_000", -1), 32773);
    ASSERT_EQ(WriteFavourites(ini, {}, msg), 0);
    EXPECT_EQ(profile_get_int(ini, "Shortcut", "Count", -1), 0);
    EXPECT_TRUE(ReadFavourites(ini).empty());
    EXPECT_TRUE(ReadFavourites(temp_ini("missing.ini")).empty());
    // A hostile count reads what it can and stops.
    {
        std::ofstream out(ini);
        out << "[Shortcut]\nCount=2000000000\nCommandID_000=1\nIconID_000=2\n";
    }
    EXPECT_EQ(ReadFavourites(ini), (std::vector<zv_palette_entry>{{1, 2}, {0, 0}}));
    std::filesystem::remove(ini);
}

TEST(SelectBarPages, EighteenToolPagesAndSixEditPages) {
    const auto& pages = zv_select_bar_tool_pages();
    ASSERT_EQ(pages.size(), 18u);
    EXPECT_EQ(pages.front().key, 32868);
    EXPECT_EQ(pages.front().entries.size(), 7u);
    EXPECT_EQ(pages.back().key, 33034);
    EXPECT_TRUE(pages.back().entries.empty());
    int icons = 0;
    for (const auto& p : pages)
        for (const auto& e : p.entries) {
            EXPECT_GE(e.icon, 211);
            EXPECT_LE(e.icon, 600);
            ++icons;
        }
    EXPECT_EQ(icons, 75);
    EXPECT_EQ(std::size(kZvEditPageKeys), 6u);
}

TEST(GuidanceSteps, ATabStepsBackUntilItsStepAndNeverWaitsOnAToolThatDoesNot) {
    struct row {
        int tab, step;
        bool steps_back;
        int calls, final_step;
    } rows[] = {
        {0, 3, true, 2, 1},   // 手順① at step 3: twice
        {2, 1, true, 0, 1},   // 手順③ at step 1: nothing
        {1, 3, true, 1, 2},
        {0, 3, false, 1, 3},  // the line tool keeps its step: asked once
        {0, 0, true, 0, 0},
    };
    for (const row& r : rows) {
        int step = r.step;
        const int calls = zv_step_back_to_tab(
            r.tab, [&] { return step; }, [&] { step -= r.steps_back ? 1 : 0; });
        EXPECT_EQ(calls, r.calls) << r.tab << " " << r.step;
        EXPECT_EQ(step, r.final_step);
    }
}

TEST(GuidanceSteps, TabCaptions) {
    EXPECT_EQ(zv_guidance_tab_caption(0), "手順①");
    EXPECT_EQ(zv_guidance_tab_caption(8), "手順⑨");
    EXPECT_EQ(zv_guidance_tab_caption(9), "手順⑩");
    EXPECT_EQ(zv_guidance_tab_caption(19), "手順⑳");
    EXPECT_EQ(zv_guidance_tab_caption(20), "手順21");
}

TEST(EditPageRules, TheAngleAndPercentageEditsAreRewrittenAsTyped) {
    struct row {
        const char* text;
        std::optional<std::string> angle, percent;
    } rows[] = {
        {"400", "360", std::nullopt}, {"361", "360", std::nullopt}, {"360", std::nullopt, std::nullopt},
        {"0", std::nullopt, "1"},     {"a", "0", "1"},              {"", std::nullopt, std::nullopt},
        {"1500", "360", "1000"},      {"1001", "360", "1000"},      {"000", std::nullopt, std::nullopt},
        {"5", std::nullopt, std::nullopt},
    };
    for (const row& r : rows) {
        EXPECT_EQ(zv_rotate_angle_rewrite(r.text), r.angle) << r.text;
        EXPECT_EQ(zv_scaling_percent_rewrite(r.text), r.percent) << r.text;
    }
    EXPECT_EQ(zv_rotate_right_angle(360), 0);
    const zv_scaling_factors kept = zv_scaling_factors_of("150", "80", true);
    EXPECT_EQ(kept.vertical, 150);
    EXPECT_EQ(kept.horizontal, 150);
    const zv_scaling_factors free = zv_scaling_factors_of("150", "", false);
    EXPECT_EQ(free.horizontal, 0);
}

TEST(EditPageRules, ARegionWithBothRelationsNoneClearsItsShowFlag) {
    zv_domain_region r;
    r.show = 1;
    r.left = 0;
    zv_domain_enabling e = zv_domain_region_enabling(r);
    EXPECT_TRUE(e.left);
    EXPECT_FALSE(e.right);
    EXPECT_TRUE(e.show);
    EXPECT_EQ(r.show, 1);
    r.left = kZvRelationNone;
    e = zv_domain_region_enabling(r);
    EXPECT_FALSE(e.show);
    EXPECT_EQ(r.show, 0);
    EXPECT_FALSE(zv_domain_bound_ready(""));
    EXPECT_FALSE(zv_domain_bound_ready("-"));
    EXPECT_TRUE(zv_domain_bound_ready("-2"));
}
