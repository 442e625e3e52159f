/*
 * Runs the text helpers on short literals and compares the exact result, including input that is
 * empty, blank or holds multi-byte UTF-8 characters.
 */
#include "main/text/text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, CaseChangesKeepMultiByteText) {
    std::string s = "Ab\xE3\x81\x82Z\xC3\x89";  // "Abあ Z É" in UTF-8
    // The count returned is in bytes: 8 here, though the text has five characters.
    EXPECT_EQ(str_to_lower(s), s.size());
    EXPECT_EQ(s, "ab\xE3\x81\x82z\xC3\x89");
    str_to_upper(s);
    EXPECT_EQ(s, "AB\xE3\x81\x82Z\xC3\x89");
}

TEST(TextHelpers, TrimBlanks) {
    for (auto [in, out] : {std::pair{" \t a b \t", "a b"}, {"", ""}, {" \t ", ""}, {"x", "x"}}) {
        std::string s = in;
        trim_blanks(s);
        EXPECT_EQ(s, out) << '"' << in << '"';
    }
}

TEST(TextHelpers, ReplaceAll) {
    EXPECT_EQ(replace_str_all("a<b<c", "<", "&lt;"), "a&lt;b&lt;c");
    EXPECT_EQ(replace_str_all("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(replace_str_all("abc", "", "x"), "abc");
    EXPECT_EQ(replace_str_all("", "a", "b"), "");
    // The replacement contains the search text, so a search that went over inserted text again
    // would never end.
    std::string s = "x-x";
    s = replace_str_all(s, "x", "xyz");
    EXPECT_EQ(s, "xyz-xyz");
}

TEST(TextHelpers, MinCornerDistance) {
    EXPECT_EQ(min_corner_distance(5, 5, 0, 0, 100, 100), 7);  // inside: the nearest corner, not 0
    EXPECT_EQ(min_corner_distance(103, 104, 0, 0, 100, 100), 5);
    EXPECT_EQ(min_corner_distance(0, 0, 0, 0, 10, 10), 0);
    EXPECT_EQ(min_corner_distance(-3, 14, 0, 0, 10, 10), 5);
}

}  // namespace
