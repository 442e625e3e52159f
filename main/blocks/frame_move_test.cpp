/*
 * Runs MoveFrameRange over small hand-written sheets and checks where frames, breaks and fixed
 * frames end up. The fixture wraps and stores a body first, since block numbers are looked up in
 * the stored sheet. A move then rewrites a copy of that text in ops.blockText, where the tests
 * read the result, mostly in the short form layout() gives.
 */
#include <gtest/gtest.h>

#include "main/blocks/blocks_test_support.h"

namespace {

// The body goes in unescaped, so a test can pass elements as well as plain text.
std::string frame(const std::string& id, const std::string& body, const std::string& type = "mondai") {
    return "<frame type=\"" + type + "\" mondai-id=\"" + id + "\" show=\"1\" space-before=\"0pt\"><p>" + body +
           "</p></frame>";
}

std::string worksheet(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<fctext>\r\n" + body + "\r\n</fctext>";
}

// A hand-written worksheet composed and held by the fixture.
struct hand_sheet : block_fixture {
    explicit hand_sheet(const std::string& body) : block_fixture(MONDAIONLY, {}) {
        // EXPECT, not ASSERT: a fatal assertion returns from its function and cannot be used in a
        // constructor.
        EXPECT_EQ(store(worksheet(body)), 0) << w.msg;
    }
    int32_t of(int32_t problem, int32_t type = FRAME_MONDAI) { return block(type, problem); }
    // Starts again from the stored text on each call, so an earlier move has no effect on the
    // next. Takes block numbers, so problem numbers go through of() first.
    int move(int32_t target, int32_t start, int32_t end) {
        ops.blockText = text();
        return ops.MoveFrameRange(target, ops.blockText, start, end);
    }
};

}  // namespace

TEST(MoveFrameRange, BreaksAndFixedFrames) {
    const std::string ptheader = "<frame type=\"ptheader\" show=\"1\"><p>P</p></frame>";
    struct row {
        const char* name;
        std::string body;
        int32_t target, start, end;  // problems
        std::string after;
    };
    // Moving up puts the range in front of the target, moving down behind it. In the third row m1
    // c m2 c m3, with problem 1 moved to target 2, becomes m2 m1 c c m3: both breaks end up behind
    // problem 1.
    const row rows[] = {
        {"a column break behind the range's last frame goes with it (up)",
         frame("00000001", "a") + frame("00000002", "b") + "<cbreak />" + frame("00000003", "c"), 1, 2, 2,
         "m2 c m1 m3"},
        {"a column break inside the range goes with it (down)",
         frame("00000001", "a") + "<cbreak />" + frame("00000002", "b") + frame("00000003", "c"), 3, 1, 2,
         "m3 m1 c m2"},
        {"every break between the range and the frame after the target goes (down)",
         frame("00000001", "a") + "<cbreak />" + frame("00000002", "b") + "<cbreak />" + frame("00000003", "c"), 2, 1,
         1, "m2 m1 c c m3"},
        {"a print break before the target: the range goes in front of it",
         frame("00000001", "a") + "<ptbreak reset-page=\"false\" reset-daimon=\"false\" />" + ptheader +
             frame("00000002", "b") + frame("00000003", "c"),
         2, 3, 3, "m1 | P m3 m2"},
        {"a print break inside the range stays",
         frame("00000001", "a") + frame("00000002", "b") + "<ptbreak reset-page=\"false\" reset-daimon=\"false\" />" +
             frame("00000003", "c") + frame("00000004", "d"),
         4, 2, 3, "m1 | m4 m2 m3"},
    };
    for (const row& r : rows) {
        hand_sheet s(r.body);
        ASSERT_EQ(s.move(s.of(r.target), s.of(r.start), s.of(r.end)), 0) << r.name;
        EXPECT_EQ(layout(s.ops.blockText), r.after) << r.name;
        // A right layout is not enough: the moved text must also be accepted when stored again.
        EXPECT_EQ(s.store(s.ops.blockText), 0) << r.name << ": " << s.w.msg;
    }
}

// Page headers, all-answers headings and page numbers inside the range stay
// where they are.
TEST(MoveFrameRange, FixedFramesInsideTheRangeStay) {
    hand_sheet s(frame("00000001", "a") + frame("00000002", "b") + "<frame type=\"header\" show=\"1\"><p>H</p></frame>" +
                 "<frame type=\"zenkaito\" show=\"1\"><p>Z</p></frame>" + frame("00000002", "c", "kotae") +
                 frame("00000003", "d"));
    ASSERT_EQ(s.move(s.of(1), s.of(2), s.of(2, FRAME_KOTAE)), 0);
    const std::string& t = s.ops.blockText;
    EXPECT_EQ(layout(t), "m2 o2 m1 z m3");
    // The page header does not show in the layout string, so its place is checked by text
    // position: after problem 1, before the all-answers heading.
    EXPECT_LT(t.find("type=\"header\""), t.find("type=\"zenkaito\""));
    EXPECT_LT(t.find("mondai-id=\"00000001\""), t.find("type=\"header\""));
}

// Blanks behind empty elements and before the end of a justified run
// survive the move; each frame stands on a line of its own.
TEST(MoveFrameRange, BlanksSurviveAndTheTextFormIsKept) {
    // Covers a single blank between two empty elements, a double blank before text, and a blank
    // just before a closing tag, which whitespace handling in a parser can easily lose.
    const std::string b = "b<font size=\"10pt\" /> <font size=\"12pt\" />  x<jidori width=\"3\">y<tab /> </jidori>";
    hand_sheet s(frame("00000001", "a") + frame("00000002", b));
    ASSERT_EQ(s.move(s.of(1), s.of(2), s.of(2)), 0);
    const std::string& t = s.ops.blockText;
    EXPECT_NE(t.find("<font size=\"10pt\" /> <font size=\"12pt\" />  x"), std::string::npos) << t;
    EXPECT_NE(t.find("<tab /> </jidori>"), std::string::npos) << t;
    EXPECT_EQ(t.find("<w />"), std::string::npos);
    EXPECT_LT(t.find("\r\n<fctext>"), t.find("\r\n<frame "));
    EXPECT_NE(t.find("</frame>\r\n<frame "), std::string::npos);
    EXPECT_NE(t.find("</frame>\r\n</fctext>"), std::string::npos);
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(t.c_str(), t.size()), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(s.store(t), 0) << s.w.msg;
}

TEST(MoveFrameRange, NothingMovedAndNothingStored) {
    hand_sheet s(frame("00000001", "a") + frame("00000002", "b"));
    EXPECT_EQ(s.move(9999, s.of(2), s.of(2)), -1);
    EXPECT_EQ(s.move(s.of(1), 9999, s.of(2)), -1);
    std::string other = "<?xml version=\"1.0\" ?><other />";
    EXPECT_EQ(s.ops.MoveFrameRange(s.of(1), other, s.of(2), s.of(2)), -1);
    // A result past the 8,388,608 bytes a worksheet holds is refused with
    // M0179 instead of being cut.
    std::string big = s.text();
    // One filler of 5,000,000 bytes would still fit; two make over 10,000,000 and pass the limit.
    // The + 3 steps over the opening paragraph tag.
    const std::string filler(5000000, 'x');
    big.insert(big.find("<p>a</p>") + 3, filler);
    big.insert(big.find("<p>b</p>") + 3, filler);
    const std::string kept = big;
    EXPECT_EQ(s.ops.MoveFrameRange(s.of(1), big, s.of(2), s.of(2)), -1);
    // A single entry also shows that the three refusals above raised no message.
    EXPECT_EQ(s.shown, std::vector<int>{179});
}
