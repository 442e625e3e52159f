#include "main/editengine/segment_lookups.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "main/compose/frame_types.h"
#include "main/editengine/segment_fields.h"
#include "tests/support/edit_sheets.h"

namespace {

// The unit of a character in the internal form: its moji-id and code.
std::string unit(int32_t moji, char16_t code) {
    char u[16];
    std::snprintf(u, sizeof u, "%05d%04X", moji, unsigned(code));
    return u;
}

// The fields the edit engine reads, proved on a composed built worksheet.
TEST(SegmentFields, MapTheComposersRecord) {
    edit_sheet s;
    const fcmini_ctx& ctx = s.w.ctx;
    // Frame segments: id, block id, problem id and type; the frames of
    // nested content carry no type.
    const std::vector<int> problem = s.w.parts_of(3);
    ASSERT_FALSE(problem.empty());
    const fseg& frame = s.w.seg(problem.front());
    EXPECT_EQ(seg_block_id(frame), 3);
    EXPECT_EQ(seg_frame_id(frame), 3);
    EXPECT_EQ(seg_mondai_id(frame), 1);
    EXPECT_EQ(seg_frame_type(frame), FRAME_MONDAI);
    // A character names its frame and moji-id as the internal form does.
    const int calc = s.at({u"計"});
    const fseg& c = s.w.seg(calc);
    EXPECT_EQ(seg_frame_id(c), 3);
    EXPECT_NE(s.w.internal.find(unit(seg_moji_id(c), u'計')), std::string::npos);
    EXPECT_EQ(seg_char(c), u'計');
    EXPECT_EQ(seg_font_name(ctx, seg_font_index(c)), "ＭＳ 明朝");
    EXPECT_EQ(seg_size(c), 1050);
    EXPECT_EQ(seg_colour(c), 0);
    EXPECT_GT(seg_bold(c), 0);
    EXPECT_EQ(seg_bold(s.w.seg(s.at({u"を"}))), 0);
    EXPECT_EQ(seg_italic(s.w.seg(s.at({u"後の文", 0, 0, 2}))), 1);
    // Runs: the number run's characters and the source run's.
    EXPECT_EQ(seg_run_flag(s.w.seg(s.at({u"【"}))), 1);
    EXPECT_EQ(seg_number_aster(s.w.seg(s.at({u"【"}))), 0);
    EXPECT_EQ(seg_run_flag(s.w.seg(s.at({u"教"}))), 2);
    EXPECT_TRUE(seg_protected(s.w.seg(s.at({u"教"}))));
    EXPECT_EQ(seg_run_flag(c), 0);
    // The mark of an enclosed character heads its group.
    const fseg& mark = s.w.seg(s.at({u"○"}));
    ASSERT_GT(seg_group(mark), 0);
    EXPECT_EQ(seg_nest_type(s.w.seg(seg_group(mark))), 1);
    EXPECT_EQ(seg_group(c), 0);
    // A jidori run's characters link to the run's segment, the first and
    // the last with their flags.
    const fseg& u = s.w.seg(s.at({u"うえ"}));
    const fseg& e = s.w.seg(s.at({u"うえ"}) + 1);
    ASSERT_GT(seg_object_link(u), 0);
    EXPECT_EQ(s.w.seg(seg_object_link(u)).kind, FSEG_JIDORI);
    EXPECT_EQ(seg_object_link(e), seg_object_link(u));
    EXPECT_EQ(seg_object_before(u), 1);
    EXPECT_EQ(seg_object_after(u), 0);
    EXPECT_EQ(seg_object_after(e), 1);
    // Paragraph numbers count within the frame.
    const fseg& a = s.w.seg(s.at({u"あい"}));
    EXPECT_TRUE(seg_same_paragraph(a, s.w.seg(s.at({u"お"}))));
    EXPECT_FALSE(seg_same_paragraph(a, s.w.seg(s.at({u"表"}))));
    EXPECT_LT(seg_para_no(a), seg_para_no(s.w.seg(s.at({u"表"}))));
    EXPECT_EQ(seg_para_no(s.w.seg(s.at({u"二番"}))), 1);
    // A table cell names its table; the cell's frame has no type.
    const int cell = s.at({u"甲"}) - 3;
    ASSERT_EQ(s.w.seg(cell).kind, FSEG_CELL);
    EXPECT_EQ(s.w.seg(seg_cell_owner(s.w.seg(cell))).kind, FSEG_TABLE);
    EXPECT_EQ(seg_frame_type(s.w.seg(cell + 1)), 0);
    EXPECT_TRUE(seg_is_para_end(s.w.seg(s.at({u"お"}) + 1)));
}

TEST(SegmentLookups, FindCharactersAndObjects) {
    edit_sheet s;
    const fcmini_ctx& ctx = s.w.ctx;
    const int o = s.at({u"お"});
    const int32_t moji = s.w.seg(o).moji_id;
    EXPECT_EQ(FindSegmentByCharId(ctx, 3, moji, 1), o);
    EXPECT_EQ(FindSegmentByCharId(ctx, 3, moji, 2), o + 1);
    EXPECT_EQ(FindSegmentByCharId(ctx, 3, 999, 1), 0);
    EXPECT_EQ(FindSegmentByCharId(ctx, 0, moji, 1), 0);
    EXPECT_EQ(FindSegmentBeforeChar(3, ctx, moji, 1), FindSegmentByCharId(ctx, 3, moji - 1, 1));
    EXPECT_EQ(FindSegmentBeforeChar(3, ctx, 1, 1), FindSegmentByCharId(ctx, 3, 1, 1));
    EXPECT_EQ(FindSegmentByCharId(ctx, 4, s.w.seg(ctx.seg_count - 3).moji_id, 2), ctx.seg_count - 3 + 1);

    const int u = s.at({u"うえ"});
    const int run = s.w.seg(u).chr.object_link;
    EXPECT_EQ(GetSegmentObjectKind(ctx, run), 1);
    EXPECT_EQ(GetSegmentObjectKind(ctx, u), 2);
    EXPECT_EQ(GetSegmentObjectKind(ctx, u + 2), 3);
    EXPECT_EQ(GetSegmentObjectKind(ctx, o), -1);
    EXPECT_EQ(GetSegmentObjectKind(ctx, 1), -1);
    EXPECT_EQ(IsCaretAtObject(ctx, u, 1), 0);
    EXPECT_EQ(IsCaretAtObject(ctx, u + 1, 1), 1);
    EXPECT_EQ(IsCaretAtObject(ctx, u + 1, 2), 0);
    EXPECT_EQ(IsCaretAtObject(ctx, u + 2, 1), 1);
    EXPECT_EQ(IsCaretAtObject(ctx, u, -1), 0);
    EXPECT_EQ(FindObjectSegment(ctx, u + 1), run);
    EXPECT_EQ(FindObjectSegment(ctx, o), -1);
    int at = 0;
    EXPECT_EQ(GetObjectFrameKind(ctx, u, at), 2);
    EXPECT_EQ(at, s.w.parts_of(3).front());
    EXPECT_EQ(FindObjectOwnerFrame(ctx, u, at), s.w.parts_of(3).front());
    // The run inside the border box: its frame is the box's content.
    const int boxed = s.at({u"きく"});
    EXPECT_EQ(GetObjectFrameKind(ctx, boxed, at), FSEG_BOX);
    EXPECT_EQ(FindObjectOwnerFrame(ctx, boxed, at), s.w.parts_of(3).front());

    // The caret and the selection at objects.
    caret_after(s, u);
    EXPECT_EQ(CaretTouchesObject(ctx), 1);
    caret_after(s, o);
    EXPECT_EQ(CaretTouchesObject(ctx), 0);
    select_segments(s, s.at({u"あい"}), 1, o, 2);
    EXPECT_EQ(CaretTouchesObject(ctx), 1);
    select_segments(s, s.at({u"表"}), 1, s.at({u"表"}) + 2, 2);
    EXPECT_EQ(CaretTouchesObject(ctx), 0);
    EXPECT_EQ(SelectionHasObject(ctx, s.at({u"あい"}), 1, o, 2), 1);
    EXPECT_EQ(SelectionHasObject(ctx, o, 1, o, 2), 0);
    EXPECT_EQ(SelectionHasObject(ctx, 0, 1, o, 2), 0);

    int cell = 0;
    EXPECT_EQ(IsInTableCell(ctx, s.at({u"甲"}), cell), 1);
    EXPECT_EQ(cell, s.at({u"甲"}) - 3);
    EXPECT_EQ(IsInTableCell(ctx, o, cell), 0);
    EXPECT_EQ(IsInTableCell(ctx, s.w.parts_of(3).front(), cell), 0);
}

}  // namespace
