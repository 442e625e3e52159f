/*
 * Checks the selection queries over number runs and the menu model on a real composed worksheet.
 * run_sheet builds the sample problems, marks one small number as asterisked and composes the
 * text; each test then finds its segments by their characters, places anchor and caret with
 * select, and asks the functions. Segment indexes are derived from the found text, so they follow
 * the sample if it moves.
 */
#include "main/editengine/number_menu.h"

#include <gtest/gtest.h>

#include "main/editengine/run_selection.h"
#include "tests/support/edit_sheets.h"

namespace {

// The sample problems composed, the first small problem's number asterisked.
struct run_sheet {
    sheet built;
    composed_worksheet w;
    run_sheet() {
        add_sample_problems(built, true, false);
        EXPECT_EQ(built.build(), 0) << built.msg;
        std::string doc = built.out;
        const std::string minor = "<number-s type=\"minor\" aster=\"false\" />";
        // find gives the first match, so one small problem alone gets the asterisk. The change is
        // made before compose_text, so the state reaches the segments through composing.
        doc.replace(doc.find(minor), minor.size(), "<number-s type=\"minor\" aster=\"true\" />");
        w.style = built.style;
        w.styled = true;
        EXPECT_EQ(w.compose_text(doc), 0) << w.msg;
    }
    // A selection from one segment and side to another (side 0: no anchor).
    void select(int a, int a_side, int b, int b_side) {
        // Both records are reset first, so nothing of an earlier selection remains in their other
        // fields.
        w.ctx.anchor_rec = caret_pos{};
        w.ctx.anchor_rec.seg = a;
        w.ctx.anchor_rec.side = a_side;
        w.ctx.caret_rec = caret_pos{};
        w.ctx.caret_rec.seg = b;
        w.ctx.caret_rec.side = b_side;
    }
};

TEST(RunSelection, WithinFlaggedAndTabs) {
    run_sheet s;
    const int open = s.w.find(u"（1）");  // the first small problem's number run
    ASSERT_GT(open, 0);
    ASSERT_EQ(s.w.seg(open).run_flag, 1);
    // The run takes four segments: "（", "1", "）" and the tab, which is why the tab stands at open
    // + 3.
    const int tab = open + 3;
    ASSERT_EQ(s.w.seg(tab).chr.codes[0], 9);
    const int text = s.w.find(u"を解け");
    ASSERT_GT(text, tab);
    struct row {
        const char* name;
        int a, a_side, b, b_side;
        int within, flagged, has_tab;
    };
    // Side 1 puts a selection end before its segment and side 2 behind it. Ending on the tab with
    // side 1 therefore leaves the tab out, and with side 2 takes it in.
    const std::vector<row> rows = {
        {"caret only", -1, 0, open + 1, 1, 0, 0, 0},
        {"inside the run", open, 1, open + 1, 2, 1, 1, 0},
        {"behind its last character", open, 1, tab, 2, 1, 1, 1},
        {"one before the run", open - 1, 1, open + 1, 1, 0, 1, 0},
        {"ends before the tab", open, 1, tab, 1, 1, 1, 0},
        {"into the text", open, 1, text + 1, 1, 0, 1, 1},
        {"plain text", text, 1, text + 2, 2, 0, 0, 0},
        {"empty range", text, 1, text, 1, 0, 0, 0},
        {"reversed", open + 1, 2, open, 1, 1, 1, 0},
    };
    for (const row& r : rows) {
        s.select(r.a, r.a_side, r.b, r.b_side);
        EXPECT_EQ(SelectionWithinRun(s.w.ctx, 1), r.within) << r.name;
        // Asked with 2, the same selection must give 0 even in the rows where 1 succeeds.
        EXPECT_EQ(SelectionWithinRun(s.w.ctx, 2), 0) << r.name;
        EXPECT_EQ(SelectionHasFlaggedRun(s.w.ctx), r.flagged) << r.name;
        EXPECT_EQ(SelectionHasTab(s.w.ctx), r.has_tab) << r.name;
    }
    int a = 0, b = 0;
    s.select(open + 1, 2, open, 1);
    ASSERT_EQ(GetSelectionSegmentRange(s.w.ctx, a, b), 1);
    // The reversed selection comes back in text order with an exclusive end: behind open + 1
    // becomes open + 2.
    EXPECT_EQ(a, open);
    EXPECT_EQ(b, open + 2);
    // seg_count is one past the last segment, so a caret there yields no range.
    s.select(0, 1, s.w.ctx.seg_count, 1);
    EXPECT_EQ(GetSelectionSegmentRange(s.w.ctx, a, b), 0);
}

TEST(RunSelection, ParagraphWhoseLastTextIsARun) {
    // A run that ends its paragraph: a selection behind its line end counts.
    run_sheet s;
    const int open = s.w.find(u"（1）");
    const int end = open + 4;
    // The first segment behind the tab is turned into a paragraph end mark outside the run, as if
    // the paragraph ended with its number.
    fseg& last = s.w.ctx.segs[std::size_t(end)];
    const fseg saved = last;
    last.kind = FSEG_CHAR;
    last.chr.codes[0] = kParaEndMark;
    last.run_flag = 0;
    s.select(open, 1, end, 2);
    EXPECT_EQ(SelectionWithinRun(s.w.ctx, 1), 1);
    last = saved;
}

TEST(NumberMenu, SlotAsteriskAndStyles) {
    run_sheet s;
    s.w.style.daimon_num = u"1";
    s.w.style.shomon_num = u"3";
    const int minor = s.w.find(u"1）");
    s.select(-1, 0, minor, 1);
    number_menu_model m = number_context_menu(s.w.ctx, s.w.style);
    ASSERT_TRUE(m.shown);
    EXPECT_EQ(m.number_style_slot, 1);
    EXPECT_EQ(m.asterisk_check_state, 1);
    EXPECT_EQ(m.current_style, 3);
    EXPECT_EQ(m.entries[0].id, CMD_NUMBER_TO_TEXT);
    EXPECT_FALSE(m.entries[0].enabled);
    EXPECT_EQ(m.entries[2].id, CMD_NUMBER_ASTERISK);
    EXPECT_FALSE(m.entries[2].enabled);
    EXPECT_TRUE(m.entries[2].checked);
    EXPECT_EQ(m.entries[3].text, "アスタリスク一括表示切替");
    EXPECT_FALSE(m.entries[3].checked);
    for (int k = 0; k < kNumberStyleCount; ++k) {
        EXPECT_EQ(m.styles[std::size_t(k)].id, 33301 + k);
        // Style 3 is current, so index 2 shows 1744 + 2 = 1746 and the others keep 1758 + k.
        EXPECT_EQ(m.styles[std::size_t(k)].bitmap, k == 2 ? 1746 : 1758 + k) << k;
    }
    EXPECT_EQ(m.styles[10].text, "丸付数字(全)");

    // The large problem's number: first slot, no asterisk.
    const int major = s.w.find(u"【");
    ASSERT_GT(major, 0);
    s.select(-1, 0, major + 1, 1);
    m = number_context_menu(s.w.ctx, s.w.style);
    EXPECT_TRUE(m.shown);
    EXPECT_EQ(m.number_style_slot, 0);
    EXPECT_EQ(m.asterisk_check_state, 0);
    EXPECT_FALSE(m.entries[2].checked);
    EXPECT_EQ(m.styles[0].bitmap, 1744);

    // The caret still stands on the large problem, so daimon_num is the text read. "12" is a
    // number but lies above the eleven styles, and "0" lies below them.
    for (const char16_t* bad : {u"12", u"", u"x", u"0"}) {
        s.w.style.daimon_num = bad;
        EXPECT_FALSE(number_context_menu(s.w.ctx, s.w.style).shown);
    }
}

}  // namespace
