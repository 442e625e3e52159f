/*
 * Checks the block text helpers on small literal inputs: which id-set entry decides the blank
 * paragraphs, the gap for each kind of spacing state, and what out holds after a frame edit
 * succeeds or fails.
 */
#include "main/builder/block_text.h"

#include <gtest/gtest.h>

#include "main/compose/id_set.h"
#include "main/document/records/print_style.h"

namespace {

TEST(BlockText, BlankParagraphsOfKeyZero) {
    id_set ids;
    ids.size = 3;
    ids.keys[0] = 5, ids.keys[1] = 0, ids.keys[2] = 0;
    // The second key 0 has a count of 7, so a result of two paragraphs shows that the search stops
    // at the first.
    ids.counts[0] = 1, ids.counts[1] = 2, ids.counts[2] = 7;
    std::string out = "x";
    EXPECT_EQ(make_blank_paragraphs(out, ids), "</p><p id=\"0-1\"></p><p id=\"0-2\">");
    // A count of 0 at the first key 0 ends the search too; the 7 behind it isn't used.
    ids.counts[1] = 0;
    EXPECT_EQ(make_blank_paragraphs(out, ids), "");
    ids.keys[1] = ids.keys[2] = 3;
    EXPECT_EQ(make_blank_paragraphs(out, ids), "");
}

TEST(BlockText, GapBefore) {
    varno_style s;
    s.size = 10.5f, s.gyokan = 7, s.daimon_gap1 = 2, s.daimon_gap2 = 3, s.shomon_gap = 1;
    EXPECT_FLOAT_EQ(gap_before_pt(1, s, 0), 35);
    EXPECT_FLOAT_EQ(gap_before_pt(1, s, 1), 52.5f);
    EXPECT_FLOAT_EQ(gap_before_pt(2, s, 0), 17.5f);
    EXPECT_FLOAT_EQ(gap_before_pt(4, s, 0), 8.75f);
    EXPECT_FLOAT_EQ(gap_before_pt(0, s, 0), 0);
}

TEST(BlockText, FrameLeads) {
    const std::string lead = "<p>L</p>";
    std::string out;
    EXPECT_EQ(
        remove_frame_lead("<frame type=\"kaito\"><p>L</p><pend /><p>text<pend /></p></frame>", out, lead), 0);
    EXPECT_EQ(out, "<frame type=\"kaito\"><p>text</p></frame>");
    EXPECT_EQ(remove_frame_lead("<frame a=\"1\"><p>x<pend /></p></frame>", out, lead), -1);
    EXPECT_EQ(out, "<frame a=\"1\"><p>x</p></frame>");
    // The line break before the paragraph is dropped, as the copy resumes at the next tag.
    EXPECT_EQ(insert_frame_lead("<frame a=\"1\">\r\n<p>x</p></frame>", out, lead), 0);
    EXPECT_EQ(out, "<frame a=\"1\"><p>L</p><p>x</p></frame>");
    out = "kept";
    EXPECT_EQ(insert_frame_lead("<p>no frame</p>", out, lead), -1);
    EXPECT_EQ(out, "kept");
}

}  // namespace
