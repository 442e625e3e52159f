/*
 * Pins the exact markup of the number marks and checks that the recognisers find it again. The
 * helper mark fixes the fonts and the size, so the first tests can compare against the font
 * constants below. Later tests cover the choice between running and source number, the marks made
 * from a ready text, and a round trip of style codes 0 to 12 through the three finders.
 */
#include "main/builder/number_marks.h"

#include <gtest/gtest.h>

#include "main/search/records/mondai.h"
#include "platform/text/encoding.h"

namespace {

const std::string kFb = "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />";
const std::string kFd = "<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"0,0,0\" />";
const std::string kFw = "<font size=\"10.5pt\" name=\"Kelda Roman\" color=\"255,255,255\" />";
// The size is 10.5 times 1.6, with two decimals where the other fonts have one.
const std::string kFs = "<font size=\"16.80pt\" name=\"ＭＳ 明朝\" color=\"0,0,0\" />";

// Flags of {1, 0} turn numbers into text, which leaves the mark bare, without the number-s and
// number-e elements around it.
std::string mark(std::u16string_view code, int number, std::string_view asterisk = "", run_flags flags = {}) {
    std::string out;
    return make_problem_number_mark(asterisk, code, out, number, u"ＭＳ 明朝", u"Kelda Roman", 10.5f, flags);
}

TEST(NumberMarks, BracketMarkInItsRun) {
    EXPECT_EQ(mark(u"3", 12), "<number-s type=\"major\" aster=\"false\" />" + kFb + "（" + kFd + "12" + kFb +
                                  "）" + "<number-e />");
    EXPECT_EQ(mark(u"3", 12, "*"), "<number-s type=\"major\" aster=\"true\" />" + kFb + "（" + kFd + "12" +
                                       kFb + "）*<number-e />");
    // The brackets of codes 6 and 7 take the digit font.
    EXPECT_EQ(mark(u"6", 5, "", {1, 0}), kFd + "(" + kFd + "5" + kFd + ")");
    // Codes 0 and above 11 fall back to code 1; a code below 0 writes nothing.
    EXPECT_EQ(mark(u"0", 2), mark(u"1", 2));
    EXPECT_EQ(mark(u" 15", 2), mark(u"1", 2));
    EXPECT_EQ(mark(u"1", 2, "", {1, 0}), kFb + "【" + kFd + "2" + kFb + "】");
    // Numbers are text here, so no run is put around the empty mark and the result is wholly
    // empty.
    EXPECT_EQ(mark(u"-1", 2, "", {1, 0}), "");
}

TEST(NumberMarks, HyphenOutsideTheRangeAndBoxes) {
    // 0 and 1000 are the nearest values outside the accepted range on either side.
    for (int n : {0, 1000, -3})
        EXPECT_EQ(mark(u"2", n, "", {1, 0}), kFb + "［" + kFd + "-" + kFb + "］") << n;
    const std::string box = "<kakomi frame=\"double\"><jidori width=\"1em\">" + kFd;
    EXPECT_EQ(mark(u"10", 7, "", {1, 0}), box + " 7 </jidori></kakomi>" + kFd + " ");
    EXPECT_EQ(mark(u"10", 12, "", {1, 0}), box + "12</jidori></kakomi>" + kFd + " ");
    EXPECT_EQ(mark(u"10", 0, "", {1, 0}), box + " - </jidori></kakomi>" + kFd + " ");
    // The order matters: the symbol in the large font, the white digit inside the enclosure, then
    // the digit font again so that the asterisk and the blank behind it are not white.
    EXPECT_EQ(mark(u"9", 4, "*", {1, 0}), kFs + "■<enc>" + kFw + "4</enc>" + kFd + "* ");
}

TEST(NumberMarks, MondaiNumberFollowsTheViewAndTheSource) {
    Mondai p;
    p.source_number = 42;
    std::string out;
    make_mondai_number(p, out, 3, "", u"7", u"J", u"L", 10.5f, 1, {});
    // The digits stand between the end of one font element and the start of the next, so ">42<"
    // matches the whole number and not a part of a longer one.
    EXPECT_NE(out.find(">42<"), std::string::npos);
    EXPECT_EQ(p.number_blank, 0);
    // The same out is used again on purpose of the check below: the run of the first call must be
    // gone, as the mark replaces the old text.
    make_mondai_number(p, out, 3, "", u"7", u"J", u"L", 10.5f, 0, {1, 0});
    EXPECT_EQ(p.number_blank, 1);
    EXPECT_EQ(out.find("<number-s"), std::string::npos);
    EXPECT_NE(out.find(">-<"), std::string::npos);
}

TEST(NumberMarks, NumberTextMarks) {
    std::string out;
    make_number_mark_xml(u"2", u"J", out, "a<b", u"L", 10.5f);
    EXPECT_EQ(out,
              "<font name=\"J\" size=\"10.5pt\" />［<font name=\"L\" size=\"10.5pt\" />a&lt;b"
              "<font name=\"J\" size=\"10.5pt\" />］");
    // An empty text in an enclosed style gives no symbol, only the bracket font and a blank.
    format_number_mark(u"8", u"J", out, "", u"L", 10.5f);
    EXPECT_EQ(out, "<font name=\"J\" size=\"10.5pt\" /> ");
    make_number_mark_xml(u"9", u"J", out, "3", u"L", 10.5f);
    EXPECT_EQ(out,
              "<font name=\"J\" size=\"16.80pt\" />■<enc><font name=\"L\" size=\"10.5pt\" "
              "color=\"255,255,255\" />3</enc>");
}

// Every style code writes a mark that the recogniser of its shape finds
// again at the start of a paragraph, and only that one.
TEST(NumberMarks, EveryStyleCodeIsRecognisedAgain) {
    for (int code = 0; code <= 12; ++code) {
        const std::u16string code_text = [&] {
            std::string s = std::to_string(code);
            return std::u16string(s.begin(), s.end());
        }();
        for (const char* asterisk : {"", "*"}) {
            // Numbers as text keep the mark at the very start of the paragraph, where start is
            // expected to be 0.
            const std::string typed = mark(code_text, 7, asterisk, {1, 0}) + "<tab />問題";
            const std::u16string text = *utf8_to_ucs2(typed);
            // Shared by the three finders, so the checks on start and end also require that a
            // finder without a match does not spoil the position found by another.
            int start = -1, end = -1;
            const int bracket = find_bracket_number_mark(text, start, end);
            const int boxed = find_boxed_number_mark(text, start, end);
            const int enclosed = find_enclosed_number_mark(text, start, end);
            const bool is_box = code == 10, is_enc = code == 8 || code == 9 || code == 11;
            EXPECT_EQ(bracket, !is_box && !is_enc ? 1 : 0) << code;
            EXPECT_EQ(boxed, is_box ? 1 : 0) << code;
            EXPECT_EQ(enclosed, is_enc ? 1 : 0) << code;
            EXPECT_EQ(start, 0) << code;
            // The end index is that of the last character of the mark, so the tab begins one
            // further on. For boxes and enclosures the mark therefore includes the asterisk and
            // the trailing blank.
            EXPECT_EQ(text.substr(static_cast<std::size_t>(end) + 1, 7), u"<tab />") << code;
        }
    }
}

}  // namespace
