#include "main/settings/sub_frame_count.h"

#include <gtest/gtest.h>

#include "tests/support/worksheet_fixture.h"

namespace {

// The ranges of the up-down, the typed count held to 1 .. 99 and the number
// box of a small-question number size.
TEST(SubFrameCount, RangesClampAndNumberBox) {
    EXPECT_EQ(SubFrameCountRange(SUBFRAME_ADD_ABOVE).high, 15);
    EXPECT_EQ(SubFrameCountRange(SUBFRAME_ADD_BELOW).start, 1);
    EXPECT_EQ(SubFrameCountRange(SUBFRAME_SPLIT_INSERT).low, 2);
    const sub_frame_range split = SubFrameCountRange(SUBFRAME_SPLIT);
    EXPECT_EQ(split.low, 2);
    EXPECT_EQ(split.high, 30);
    EXPECT_EQ(split.start, 2);
    EXPECT_EQ(SubFrameCountRange(SUBFRAME_NONE).high, 15);
    for (const auto& [typed, kept] : {std::pair{150, 99}, {0, 1}, {-3, 1}, {7, 7}, {99, 99}})
        EXPECT_EQ(ClampSubFrameCount(typed), kept) << typed;
    EXPECT_EQ(SubFrameNumberWidth(10.5), 25.0);
    EXPECT_EQ(SubFrameNumberWidth(9), 21.0);
    EXPECT_EQ(SubFrameNumberWidth(0), 0.0);
}

// 作成's checks per command: the room, the count and the verdict (the
// message and the largest count that fits). A mark width of 0 limits
// nothing (it used to be divided by).
TEST(SubFrameCount, TheChecksOfEachCommand) {
    struct row {
        const char* name;
        int mode, count;
        sub_frame_room room;
        int message, maximum;
    };
    const row rows[] = {
        {"insert without left, 3 of 100/(15+25)", SUBFRAME_SPLIT_INSERT, 3, {15, 25, 100, 0}, 273, 2},
        {"insert without left, 2 fit", SUBFRAME_SPLIT_INSERT, 2, {15, 25, 100, 0}, 0, 0},
        {"insert, one frame", SUBFRAME_SPLIT_INSERT, 1, {15, 25, 100, 0}, 353, 0},
        {"insert, cell not wider than its left", SUBFRAME_SPLIT_INSERT, 2, {15, 25, 30, 0, true, 30, 10.68}, 355, 0},
        {"insert with left: 2 x 25 + 3 x 15 <= 100", SUBFRAME_SPLIT_INSERT, 3, {15, 25, 100, 0, true, 20}, 0, 0},
        {"insert with left: 3 x 25 + 4 x 15 > 100", SUBFRAME_SPLIT_INSERT, 4, {15, 25, 100, 0, true, 20}, 273, 2},
        {"split 7 of 100/15", SUBFRAME_SPLIT, 7, {15, 25, 100, 0}, 273, 6},
        {"split 6 of 100/15", SUBFRAME_SPLIT, 6, {15, 25, 100, 0}, 0, 0},
        {"split, not even 2 fit", SUBFRAME_SPLIT, 2, {60, 25, 100, 0}, 274, 1},
        {"split, one frame", SUBFRAME_SPLIT, 1, {15, 25, 100, 0}, 354, 0},
        {"split, mark width 0", SUBFRAME_SPLIT, 30, {0, 25, 100, 0}, 0, 0},
        {"add above, 500/(15+25) = 12", SUBFRAME_ADD_ABOVE, 13, {15, 25, 0, 500}, 356, 12},
        {"add below, 12 fit", SUBFRAME_ADD_BELOW, 12, {15, 25, 0, 500}, 0, 0},
        {"add, no mark and no box", SUBFRAME_ADD_BELOW, 15, {0, 0, 0, 500}, 0, 0},
        {"insert, no mark and no box", SUBFRAME_SPLIT_INSERT, 15, {0, 0, 100, 0}, 0, 0},
        {"no command", SUBFRAME_NONE, 99, {}, 0, 0},
    };
    for (const row& r : rows) {
        const sub_frame_verdict v = CheckSubFrameCount(r.mode, r.count, r.room);
        EXPECT_EQ(v.message, r.message) << r.name;
        if (r.message == 273 || r.message == 356) EXPECT_EQ(v.maximum, r.maximum) << r.name;
    }
}

// The caret's cell in a composed table of two 30 pt columns: its width,
// the mark's width from the first segment, the cell to its left in the same
// row (in millimetres two decimals plus 0.1); outside a table nothing.
TEST(SubFrameCount, TheCellAndItsLeftNeighbour) {
    composed_worksheet w;
    const std::string table =
        "<table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"30pt\" />"
        "<colspec colnum=\"2\" colwidth=\"30pt\" /><tbody>"
        "<row><entry>甲</entry><entry>乙</entry></row>"
        "<row><entry>丙</entry><entry>丁</entry></row></tbody></tgroup></table>";
    ASSERT_EQ(w.compose({sheet_frame("type=\"mondai\" mondai-id=\"00000001\" show=\"1\"", {"前の文", table})}), 0)
        << w.msg;
    struct row {
        std::u16string text;
        bool in_cell, has_left;
    };
    for (const row& r : {row{u"甲", true, false}, row{u"乙", true, true}, row{u"丁", true, true},
                         row{u"前", false, false}}) {
        const int at = w.find(r.text);
        ASSERT_GT(at, 0);
        sub_frame_room room;
        EXPECT_EQ(MeasureSubFrameCell(w.ctx, at, room), r.in_cell);
        if (!r.in_cell) continue;
        EXPECT_NEAR(room.cell, 30.0, 6.0);
        EXPECT_DOUBLE_EQ(room.mark, w.seg(at).width / 100.0);
        EXPECT_EQ(room.has_left, r.has_left);
        if (r.has_left) {
            char text[32];
            std::snprintf(text, sizeof text, "%0.2f", room.left_pt * 100 / 283.5);
            EXPECT_DOUBLE_EQ(room.left_mm, std::strtod(text, nullptr) + 0.1);
            EXPECT_GT(room.left_pt, 0);
        }
    }
}

}  // namespace
