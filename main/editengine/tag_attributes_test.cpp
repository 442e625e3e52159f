#include "main/editengine/tag_attributes.h"

#include <gtest/gtest.h>

#include <string>

#include "main/editengine/wide_text.h"

namespace {

std::u16string rebuilt(std::u16string_view tag) {
    CAttribute a;
    a.SetTag(tag);
    std::u16string out;
    a.BuildTag(out);
    return out;
}

TEST(TagAttributes, FontTagRoundTripAndFloat) {
    const std::u16string tag = u"<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />";
    CAttribute a;
    a.SetTag(tag);
    EXPECT_EQ(a.TagName(), u"font");
    EXPECT_EQ(a.Names(), (std::vector<std::u16string>{u"name", u"size"}));
    float size = 0;
    EXPECT_EQ(a.GetFloat(u"size", u"pt", size), 1);
    EXPECT_FLOAT_EQ(size, 10.5f);
    std::u16string out;
    a.BuildTag(out);
    EXPECT_EQ(out, tag);
}

TEST(TagAttributes, WrittenFormsOfOddTags) {
    struct {
        std::u16string in, out;
    } cases[] = {
        // A blank is added before "/>"; ">" stays directly behind the quote.
        {u"<font name=\"a\"/>", u"<font name=\"a\" />"},
        {u"<p indent=\"2em\"  margin-left=\"1em\" >", u"<p indent=\"2em\"  margin-left=\"1em\">"},
        // Blanks around "=": the name keeps its blank, the value is read.
        {u"<ptbreak reset-page = \"true\" />", u"<ptbreak reset-page =\"true\" />"},
        // A value holding ">" cuts the area: the name stays without value.
        {u"<p a=\"x>y\" b=\"2\">", u"<p a=\"\">"},
        // A name twice: listed twice, both with the later value.
        {u"<p a=\"1\" a=\"2\">", u"<p a=\"2\" a=\"2\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rebuilt(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST(TagAttributes, ScanRules) {
    CAttribute a;
    a.SetTag(u"<p indent=\"2em\"  margin-left=\" 1em \">");
    EXPECT_EQ(a.Get(u" margin-left"), u"1em");  // two blanks: the second is part of the name
    a.SetTag(u"<p x='1' y=\"2\">");
    EXPECT_EQ(a.Get(u"x"), u"2");  // single quotes do not delimit
    EXPECT_EQ(a.Names().size(), 1u);
    a.SetTag(u"<p checked y=\"2\">");
    EXPECT_EQ(a.Get(u"checked y"), u"2");  // a name without "=" merges into the next
}

TEST(TagAttributes, SetAtGetFloatAndGyokan) {
    CAttribute a;
    a.SetTag(u"<p gyokan=\"5pt\" text-align=\"left\">");
    a.SetAt(u"gyokan", u"7pt");
    a.SetAt(u"space-before", u"3pt");
    std::u16string out;
    a.BuildTag(out);
    EXPECT_EQ(out, u"<p gyokan=\"7pt\" text-align=\"left\" space-before=\"3pt\">");
    float v = -1;
    EXPECT_EQ(a.GetFloat(u"missing", u"pt", v), 0);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(a.GetFloat(u"text-align", u"pt", v), 1);
    EXPECT_EQ(v, 0.0f);
    a.SetAt(u"n", u"12pt");
    EXPECT_EQ(a.GetFloat(u"n", u"pt", v), 1);
    EXPECT_FLOAT_EQ(v, 12.0f);
    EXPECT_EQ(a.RemoveGyokan(), 1);
    EXPECT_EQ(a.RemoveGyokan(), 0);
    a.BuildTag(out);
    EXPECT_EQ(out, u"<p text-align=\"left\" space-before=\"3pt\" n=\"12pt\">");
}

}  // namespace

TEST(TagAttributes, LeadingNumbersReadAsTheCLibraryDoesInTheCLocale) {
    const struct {
        std::u16string_view text;
        double value;
    } cases[] = {{u"12.5pt", 12.5}, {u"  -3e2x", -300}, {u"1.5d1", 15}, {u".5", 0.5},
                 {u"+7", 7},        {u"2e", 2},         {u"abc", 0},    {u"", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leading_double(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

TEST(WideText, ReplaceAll) {
    struct {
        std::u16string text, from, to, out;
        int count;
    } cases[] = {
        {u"a*b*c", u"*", u"", u"abc", 2},
        {u"**", u"*", u"* ", u"* * ", 2},  // the replacement is not searched again
        {u"aaa", u"aa", u"b", u"ba", 1},   // matches do not overlap
        {u"major major", u"major", u"minor", u"minor minor", 2},
        {u"none", u"x", u"y", u"none", 0},
        {u"", u"x", u"y", u"", 0},
        {u"keep", u"", u"y", u"keep", 0},
    };
    for (const auto& c : cases) {
        std::u16string t = c.text;
        EXPECT_EQ(wreplace_all(t, c.from, c.to), c.count);
        EXPECT_EQ(t, c.out);
    }
}
