// Tool tips and prompts from the editors' string table.
#include <gtest/gtest.h>

#include <map>

#include "editors/figureui/tool_tips.h"

TEST(ToolTips, TheTipIsTheTextAfterTheFirstLineBreak) {
    std::string wide;
    // Each character takes two bytes in code page 932 but three in UTF-8, so the count of 80 holds
    // only after conversion.
    for (int i = 0; i < 40; ++i)
        wide += "あ";
    const std::map<int, std::string> table = {
        {32810, "ツールバーの表示/非表示\nツールバー"},
        {32811, "改行のない文字列"},
        {32812, "先頭\n二行目\n三行目"},
        {32813, "長い\n" + wide},                       // 80 bytes in code page 932: too long
        {32814, "短い\n" + std::string(79, 'y')},        // 79 bytes: fits
    };
    // An id outside the table gives an empty string, which counts as a string without a line
    // break: 40000 answers true with no tip.
    auto lookup = [&](int id) {
        auto it = table.find(id);
        return it == table.end() ? std::string() : it->second;
    };
    struct {
        int id;
        bool answer;
        std::string tip;
    } cases[] = {
        {32810, true, "ツールバー"}, {32811, true, ""}, {32812, true, "二行目\n三行目"},
        {32813, true, ""},            {32814, true, std::string(79, 'y')},
        {40000, true, ""},            {0, false, ""},
    };
    for (const auto& c : cases) {
        // The old text must be gone in every case, id 0 included, where the answer is false.
        std::string tip = "stale";
        EXPECT_EQ(zv_tool_tip_text(c.id, lookup, tip), c.answer) << c.id;
        EXPECT_EQ(tip, c.tip) << c.id;
    }
    // The prompt needs no size limit, and a string without a break comes back whole.
    EXPECT_EQ(zv_prompt_text("ツールバーの表示/非表示\nツールバー"), "ツールバーの表示/非表示");
    EXPECT_EQ(zv_prompt_text("一行"), "一行");
}
