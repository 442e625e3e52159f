#include "main/compose/segments.h"

#include <gtest/gtest.h>

#include "main/compose/frame_types.h"

namespace {

TEST(InitFseg, ClearsAndSetsKindDefaults) {
    fseg s;
    s.moji_id = 9;
    s.chr.font = 4;
    init_fseg(&s, FSEG_FRAME, 1, 2, 3, 4, -1);
    EXPECT_EQ(s.kind, FSEG_FRAME);
    EXPECT_EQ(s.x + s.y + s.width + s.height, 10);
    EXPECT_EQ(s.anchor, -1);
    EXPECT_EQ(s.frame.scale, 100);
    EXPECT_EQ(s.moji_id, 0);
    init_fseg(&s, FSEG_FRAME + FSEG_NOMBRE_BASE, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.frame.scale, 100);  // a page-number frame is a frame too
    init_fseg(&s, FSEG_TABLE, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.table.first_cell, -1);
    EXPECT_EQ(s.frame.scale, 0);
    init_fseg(&s, FSEG_CELL, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.cell.next_cell, -1);
    init_fseg(nullptr, FSEG_CHAR, 0, 0, 0, 0, 0);
}

TEST(FsegSlot, GrowsUpToTheCapacity) {
    std::vector<fseg> segs;
    EXPECT_NE(fseg_slot(segs, 4, 5), nullptr);
    EXPECT_EQ(segs.size(), 5u);
    EXPECT_EQ(fseg_slot(segs, 5, 5), nullptr);
    EXPECT_EQ(fseg_slot(segs, -1, 5), nullptr);
    EXPECT_EQ(segs.size(), 5u);
}

std::vector<fseg> empty_document() {
    std::vector<fseg> segs(3);
    init_fseg(&segs[0], FSEG_PAPER, 0, 0, 59541, 84207, 0);
    segs[0].next = 1;
    init_fseg(&segs[1], FSEG_END, 0, 0, 0, 0, 0);
    init_fseg(&segs[2], FSEG_ARRAY_END, 0, 0, 0, 0, 0);
    return segs;
}

TEST(FsegValidate, AcceptsAWellFormedArray) {
    std::vector<fseg> segs = empty_document();
    std::string msg;
    EXPECT_EQ(fseg_validate(segs, 3, msg), 0) << msg;
    // A table with one cell, a page-number character and a column rule.
    segs.insert(segs.begin() + 1, 4, fseg{});
    init_fseg(&segs[1], FSEG_TABLE, 0, 0, 0, 0, 0);
    segs[1].table.first_cell = 2;
    init_fseg(&segs[2], FSEG_CELL, 0, 0, 0, 0, 0);
    segs[2].cell.table_index = 1;
    init_fseg(&segs[3], FSEG_CHAR + FSEG_NOMBRE_BASE, 0, 0, 0, 0, 0);
    segs[3].chr.char_count = 1;
    init_fseg(&segs[4], FSEG_COLUMN_RULE, 0, 0, 0, 0, 0);
    EXPECT_EQ(fseg_validate(segs, 7, msg), 0) << msg;
}

TEST(FsegValidate, FindsBrokenInvariants) {
    struct breakage {
        void (*apply)(std::vector<fseg>&);
        const char* what;
    };
    const breakage cases[] = {
        {[](std::vector<fseg>& s) { s[0].kind = FSEG_FRAME; }, "paper"},
        {[](std::vector<fseg>& s) { s[2].kind = FSEG_END; }, "end-of-array"},
        {[](std::vector<fseg>& s) { s[1].kind = FSEG_ARRAY_END; }, "before the last"},
        {[](std::vector<fseg>& s) { s[1].kind = 112; }, "unknown kind"},
        {[](std::vector<fseg>& s) { s[0].next = 3; }, "next"},
        {[](std::vector<fseg>& s) { s[1].anchor = 7; }, "anchor"},
        {[](std::vector<fseg>& s) { init_fseg(&s[1], FSEG_TABLE, 0, 0, 0, 0, 0), s[1].table.first_cell = 0; },
         "first_cell"},
        {[](std::vector<fseg>& s) { init_fseg(&s[1], FSEG_CELL, 0, 0, 0, 0, 0); }, "table_index"},
        {[](std::vector<fseg>& s) { init_fseg(&s[1], FSEG_CHAR, 0, 0, 0, 0, 0), s[1].chr.char_count = 6; },
         "char_count"},
        {[](std::vector<fseg>& s) { init_fseg(&s[1], FSEG_CHAR, 0, 0, 0, 0, 0), s[1].chr.object_link = 2; },
         "jidori"},
    };
    for (const breakage& b : cases) {
        std::vector<fseg> segs = empty_document();
        b.apply(segs);
        std::string msg;
        EXPECT_EQ(fseg_validate(segs, 3, msg), -1) << b.what;
        EXPECT_NE(msg.find(b.what), std::string::npos) << msg;
    }
    std::vector<fseg> segs = empty_document();
    std::string msg;
    EXPECT_EQ(fseg_validate(segs, 4, msg), -1);
    EXPECT_EQ(fseg_validate(segs, 1, msg), -1);
}

TEST(FrameTypes, CodesAndNames) {
    EXPECT_EQ(frame_type_code("mondai"), FRAME_MONDAI);
    EXPECT_EQ(frame_type_code("KAITO"), FRAME_KAITO);
    EXPECT_EQ(frame_type_code("S-Ko-Footer"), FRAME_S_KO_FOOTER);
    EXPECT_EQ(frame_type_code("ptheader"), FRAME_PTHEADER);
    EXPECT_EQ(frame_type_code("question"), FRAME_MONDAI);
    EXPECT_EQ(frame_type_code(""), FRAME_MONDAI);
    for (int code = 1; code <= 20; ++code)
        EXPECT_EQ(frame_type_code(frame_type_name(code)), code);
    EXPECT_EQ(frame_type_name(0), "");
    EXPECT_EQ(frame_type_name(21), "");
    EXPECT_EQ(break_kind("cbreak"), BLOCK_CBREAK);
    EXPECT_EQ(break_kind("pbreak"), BLOCK_PBREAK);
    EXPECT_EQ(break_kind("pgbreak"), BLOCK_PGBREAK);
    EXPECT_EQ(break_kind("ptbreak"), BLOCK_PTBREAK);
    EXPECT_EQ(break_kind("PGBREAK"), 0);
    EXPECT_EQ(break_kind("frame"), 0);
}

}  // namespace
