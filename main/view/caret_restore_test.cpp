// The caret restoration after a recomposition, case by case: the worksheet
// is composed and drawn, the selection set, the worksheet composed again
// (changed or not) and drawn, and the restoration run.
#include "main/view/caret_restore.h"

#include <gtest/gtest.h>

#include "main/view/recompose_utils.h"
#include "tests/support/caret_sheets.h"

namespace {

// The sample worksheet with a caret marker put before the text `mark` (none
// when empty) and the problem's second paragraph replaced when asked.
std::vector<std::string> blocks_with(const std::string& mark_before, const std::string& second = "") {
    std::vector<std::string> b = caret_sample_blocks();
    if (!mark_before.empty()) {
        for (std::string& block : b) {
            const std::size_t at = block.find(mark_before);
            if (at != std::string::npos) {
                block.insert(at, "<caret />");
                break;
            }
        }
    }
    if (!second.empty()) {
        std::string& p = b[3];
        const std::size_t at = p.find("あい<jidori");
        p.replace(at, std::string("あい<jidori width=\"4em\">うえ</jidori>お").size(), second);
    }
    return b;
}

caret_pos at(const drawn_sheet& s, const char16_t* text, int side = 1, int nth = 0) {
    caret_pos r;
    put_caret_on(r, s.ctx, s.find(text, nth), side);
    return r;
}

struct restore_case {
    const char* name;
    std::string mark;                  // caret marker of the recomposed text
    std::string second;                // the changed paragraph ("" unchanged)
    const char16_t* anchor;            // selection before (nullptr: none)
    const char16_t* caret;
    int caret_side = 1;
    int explanations = 1;              // shown during the redraw
    int editing = 1;
    int search_link = 2;
    // Expected: the caret before this text (nullptr: the caret record is
    // empty), and whether a selection stays.
    const char16_t* caret_after;
    bool selection_stays;
};

}  // namespace

TEST(CaretRestore, CasesAfterARecomposition) {
    const restore_case cases[] = {
        // Typing: the edit engine clears the anchor, the document marks the caret.
        {"typed", "そたち", "", nullptr, u"次", 1, 1, 1, 2, u"そ", false},
        // Both ends survive: kept, the side-2 caret moves on to the next stop.
        {"unchanged", "", "", u"次", u"計", 2, 1, 1, 2, u"算", true},
        // An end's character was deleted: no selection, the caret at the mark.
        {"deleted end", "最後", "いろは", u"次", u"い", 1, 1, 1, 2, u"最", false},
        // A selection inside the explanation while explanations are hidden.
        {"hidden", "", "", u"解", u"文", 1, 0, 1, 2, u"数", false},
        // Editing off: both records cleared, unless a search for insertion is open.
        {"not editing", "", "", u"次", u"計", 1, 1, 0, 2, nullptr, false},
        {"search open", "", "", u"次", u"計", 1, 1, 0, 5, u"計", true},
    };
    for (const restore_case& c : cases) {
        SCOPED_TRACE(c.name);
        drawn_sheet s;
        ASSERT_TRUE(s.build(caret_sample_blocks()));
        s.ctx.anchor_rec = c.anchor ? at(s, c.anchor) : caret_pos();
        s.ctx.caret_rec = at(s, c.caret, c.caret_side);
        s.show(c.explanations, 1);
        s.ctx.full_recompose = 1;
        ASSERT_TRUE(s.build(blocks_with(c.mark, c.second)));
        caret_restore_view view;
        view.editing = c.editing;
        view.search_link = c.search_link;
        view.explanations_hidden = c.explanations ? 0 : 1;
        RestoreCaretAfterRedraw(s.ctx, view, {});
        if (!c.caret_after) {
            EXPECT_EQ(s.ctx.caret_rec.seg, 0);
            EXPECT_TRUE(caret_anchor_empty(s.ctx.anchor_rec));
            continue;
        }
        const int want = s.find(c.caret_after);
        ASSERT_GT(want, 0);
        EXPECT_TRUE(caret_order(s.ctx.caret_rec) == want || s.ctx.caret_rec.seg == want)
            << caret_describe(s, s.ctx.caret_rec) << " want " << want;
        EXPECT_EQ(!caret_anchor_empty(s.ctx.anchor_rec), c.selection_stays);
        if (c.selection_stays && c.editing) {
            EXPECT_EQ(s.ctx.caret_rec.side, 1);
        }
    }
}

// A composition that copied frames: the caret's mark is looked for only in
// the frames it composed and between them, and found where a whole scan
// finds it.
TEST(CaretRestore, TheMarkIsFoundPastTheCopiedFrames) {
    const struct {
        const char* name;
        std::string mark;
        const char16_t* at;
    } cases[] = {
        {"in a later frame", "そたち", u"そ"},
        {"in an early frame", "次", u"次"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawn_sheet s;
        ASSERT_TRUE(s.build(blocks_with(c.mark)));
        const int want = s.find(c.at);
        ASSERT_GT(want, 0);
        // Every frame but the marked one as if copied.
        int marked = 0, copied = 0;
        for (frame_info_entry& e : s.ctx.frames) {
            if (e.first_seg <= want && want <= e.last_seg) {
                ++marked;
            } else if (e.last_seg >= e.first_seg) {
                e.state = 2;
                ++copied;
            }
        }
        ASSERT_EQ(marked, 1);
        ASSERT_GT(copied, 1);
        caret_restore_view view;
        view.editing = 1;
        s.ctx.caret_rec = caret_pos();
        s.ctx.anchor_rec = caret_pos();
        RestoreCaretAfterRedraw(s.ctx, view, {});
        EXPECT_TRUE(caret_order(s.ctx.caret_rec) == want || s.ctx.caret_rec.seg == want)
            << caret_describe(s, s.ctx.caret_rec) << " want " << want;
    }
}

TEST(CaretRestore, NestedEndIsLiftedOntoItsOwnerAndBoxFormatsStayUntouched) {
    drawn_sheet s;
    ASSERT_TRUE(s.build(caret_sample_blocks()));
    // The caret inside the boxed text, the anchor outside it.
    s.ctx.anchor_rec = at(s, u"次");
    s.ctx.caret_rec = at(s, u"き");
    ASSERT_TRUE(IsInKind6Frame(s.ctx, s.ctx.caret_rec));
    const caret_pos caret = s.ctx.caret_rec;
    // After a format command inside the box the records stay as they were.
    caret_restore_view format;
    format.editing = 1;
    format.last_format_code = 2;
    RestoreCaretAfterRedraw(s.ctx, format, {});
    EXPECT_EQ(s.ctx.caret_rec.seg, caret.seg);
    s.ctx.full_recompose = 1;
    ASSERT_TRUE(s.build(caret_sample_blocks()));
    caret_restore_view view;
    view.editing = 1;
    RestoreCaretAfterRedraw(s.ctx, view, {});
    const int box = find_enclosing_cell(s.find(u"き"), s.ctx);
    ASSERT_GT(box, 0);
    EXPECT_EQ(s.ctx.caret_rec.seg, box);
    EXPECT_FALSE(caret_anchor_empty(s.ctx.anchor_rec));
}

TEST(CaretRestore, PlacementRequestAndNoMarkWithoutBodyLines) {
    drawn_sheet s;
    ASSERT_TRUE(s.build(caret_sample_blocks()));
    caret_restore_view view;
    view.editing = 1;
    view.placement_pending = 1;
    view.placement_block = 7;
    int32_t placed = 0;
    caret_restore_hooks hooks;
    hooks.place_in_block = [&](int32_t b) { placed = b; };
    hooks.can_edit_in_print = [] { return false; };
    const int r = RestoreCaretAfterRedraw(s.ctx, view, hooks);
    EXPECT_EQ(placed, 7);
    EXPECT_EQ(view.placement_pending, 0);
    EXPECT_EQ(r & (RESTORE_RERENDER | RESTORE_SCROLL_CARET | RESTORE_HIDE_CARET),
              RESTORE_RERENDER | RESTORE_SCROLL_CARET | RESTORE_HIDE_CARET);
    // Only a page number and a header: nothing to put the caret on.
    drawn_sheet empty;
    ASSERT_TRUE(empty.build({nombre_frame(), sheet_frame("type=\"header\"", {"見出し"})}));
    caret_restore_view v;
    v.editing = 1;
    v.backspace = 1;
    EXPECT_NE(RestoreCaretAfterRedraw(empty.ctx, v, {}) & RESTORE_HIDE_CARET, 0);
    EXPECT_EQ(v.backspace, 0);
}

TEST(RecomposeUtils, OrderingAndRuns) {
    int lo = 0, hi = 0, ls = 0, hs = 0;
    EXPECT_EQ(OrderIndexPair(5, 9, lo, hi, 1, 1), 0);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 8);
    EXPECT_EQ(OrderIndexPair(5, 9, lo, hi, 1, 2), 0);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(OrderIndexPair(7, 7, lo, hi, 1, 2), 0);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 7);
    EXPECT_EQ(OrderIndexPair(-1, 3, lo, hi, 1, 1), -1);
    EXPECT_EQ(OrderSelectionEnds(4, 9, 1, 2, 100, lo, hi, ls, hs), 1);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(ls, 1);
    EXPECT_EQ(OrderSelectionEnds(4, 99, 2, 1, 100, lo, hi, ls, hs), 0);

    drawn_sheet s;
    ASSERT_TRUE(s.build(caret_sample_blocks()));
    // A selection on plain text is left alone; one that touches a number run is ordered.
    s.ctx.anchor_rec = at(s, u"算");
    s.ctx.caret_rec = at(s, u"次");
    const caret_pos before = s.ctx.caret_rec;
    EXPECT_EQ(OrderSelectionAtFlaggedRuns(s.ctx), 1);
    EXPECT_EQ(s.ctx.caret_rec.seg, before.seg);
    EXPECT_EQ(SelectionSpansLines(s.ctx), 0);
    s.ctx.anchor_rec = at(s, u"そ");
    EXPECT_EQ(SelectionSpansLines(s.ctx), 1);
    // The hidden-frame rule with the caret in the answer frame.
    s.ctx.caret_rec = at(s, u"答");
    s.ctx.anchor_rec = caret_pos();
    EXPECT_EQ(ApplyHiddenFrameRule(s.ctx, 0, 1), 1);
    EXPECT_EQ(s.ctx.caret_rec.seg, s.find(u"数"));
    EXPECT_EQ(ApplyHiddenFrameRule(s.ctx, 0, 1), 0);
}
