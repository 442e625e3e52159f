#include "main/editengine/markup_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

TEST(MarkupTags, KnownNames) {
    EXPECT_TRUE(std::is_sorted(g_MarkupTagNames.begin(), g_MarkupTagNames.end()));
    const struct {
        std::u16string_view text;
        int known;
    } cases[] = {
        {u"<?xml", 1}, {u"<p", 1},     {u"</p", 1},        {u"<p>", 1},         {u"<pe", 0},
        {u"<P", 0},    {u"p", 0},      {u"<", 0},          {u"<frame type", 0}, {u"<ul-s", 1},
        {u"</fctext>", 1}, {u"<zz", 0}, {u"<number-s ", 1}, {u"<rep-e-k", 1},    {u"</", 0},
        {u"<ul-e/>", 1},   {u"<caret/>", 1}, {u"<zz/>", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsMarkupTag(c.text), c.known) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(IsMarkupTag(std::string(c.text.begin(), c.text.end())), c.known);
    }
    EXPECT_EQ(IsMarkupTag(std::string_view("<ã")), 0);
}

TEST(MarkupTags, EscapesStrayAndUnknownTags) {
    const struct {
        std::u16string_view in, out;
    } cases[] = {
        // Known tags stay; the last "<" is never looked at.
        {u"<fctext><p>a</p></fctext>", u"<fctext><p>a</p></fctext>"},
        // A "<" followed by another "<" before any ">" is stray.
        {u"<p>a<<b</p></x>", u"<p>a&lt;&lt;b</p></x>"},
        // An unknown tag ending at its ">" is escaped at both ends ...
        {u"<p><q>x</p></fctext>", u"<p>&lt;q&gt;x</p></fctext>"},
        // ... one ending at a blank keeps its attributes and its ">".
        {u"<p><q a=\"1\">x</p></fctext>", u"<p>&lt;q a=\"1\">x</p></fctext>"},
        // A "<" with no ">" after it, but a later "<".
        {u"1<2 <end", u"1&lt;2 <end"},
        {u"a < b and c > d <p>", u"a &lt; b and c > d <p>"},
        // Empty elements with or without a blank before "/>" are tags.
        {u"<p>a<ul-e/><caret/><ul-e /></p></fctext>", u"<p>a<ul-e/><caret/><ul-e /></p></fctext>"},
        {u"", u""},
        {u"no tags", u"no tags"},
    };
    for (const auto& c : cases) {
        std::u16string text(c.in);
        const int n = EscapeUnknownTags(text);
        EXPECT_EQ(text, c.out) << std::string(c.in.begin(), c.in.end());
        EXPECT_EQ(n > 0, c.in != c.out);
        // The UTF-8 form gives the same text.
        std::string narrow(c.in.begin(), c.in.end());
        EXPECT_EQ(EscapeUnknownTags(narrow), n);
        EXPECT_EQ(narrow, std::string(c.out.begin(), c.out.end()));
    }
}

TEST(MarkupTags, ManyStrayBeforeOneCloseStayLinear) {
    // 200,000 stray "<" before one ">": the cached searches keep this one
    // pass (a rescan per "<" would not finish in reasonable time).
    std::u16string text(200000, u'<');
    text += u"><p>";
    EscapeUnknownTags(text);
    EXPECT_EQ(text.size(), 199999u * 4 + 8 + 3);
    EXPECT_EQ(text.substr(text.size() - 11), u"&lt;&gt;<p>");
}

// Text whose "<" need no escape around bytes that may: escaping the bytes
// alone (with the "<" before them) gives the whole escape's text.
TEST(MarkupTags, EscapingTheChangedBytesGivesTheWholeEscape) {
    const struct {
        const char *name, *front, *middle, *back;
    } cases[] = {
        {"plain letters", "<fctext><p>ab", "cd", "ef</p></fctext>"},
        {"a stray bracket", "<fctext><p>ab", "c<d", "ef</p></fctext>"},
        {"an unknown tag", "<fctext><p>ab", "<q>x", "</p></fctext>"},
        {"an unknown tag with attributes", "<fctext><p>", "<memo x=\"1\" />", "</p></fctext>"},
        {"a known tag", "<fctext><p>", "<bold-s />a<bold-e />", "</p></fctext>"},
        {"the tag before ends inside", "<fctext><p", ">a<q>b", "</p></fctext>"},
        {"the tag before becomes stray", "<fctext><p", "<b", ">x</p></fctext>"},
        {"the tag before becomes unknown", "<fctext><", "q", "><p>x</p></fctext>"},
        {"a tag that ends behind", "<fctext><p>a", "<q", " b=\"1\">c</p></fctext>"},
        {"at the start", "", "<<p>", "x</p></fctext>"},
        {"at the end", "<fctext><p>x</p>", "<q></fctext>", ""},
        {"the last bracket typed", "<fctext><p>x</p></fctext>", "<", ""},
        {"nothing typed", "<fctext><p>x", "", "</p></fctext>"},
        {"stray brackets on both sides of the range", "<fctext><p>a", "<<<", "<p>b</p></fctext>"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(c.front) + c.middle + c.back;
        // The front up to its last "<" (which the range's escape judges
        // again) needs no escape.
        const std::string_view front(c.front);
        ASSERT_TRUE(EscapesNothingBeforeATag(front.substr(0, std::min(front.size(), front.rfind('<'))))) << c.name;
        std::string whole = text, ranged = text;
        const int n = EscapeUnknownTags(whole);
        const std::size_t from = std::strlen(c.front);
        EXPECT_EQ(EscapeUnknownTagsIn(ranged, from, from + std::strlen(c.middle)), n) << c.name;
        EXPECT_EQ(ranged, whole) << c.name;
    }
}

TEST(MarkupTags, TextBeforeATagNeedsNoEscape) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"", true},
        {"letters", true},
        {"<frame id=\"1\"><p>a</p></frame>", true},
        {"a &lt; b", true},
        {"<p>a<q>b</p>", false},
        {"<p>a<b</p>", false},
        // Its last "<" reaches up to the tag behind it.
        {"<p>a</p><", false},
        {"<p>a</p><q", false},
        {"<p>a</p><p", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapesNothingBeforeATag(c.text), c.plain) << c.text;
}

}  // namespace
