#include "main/view/selection_lookups.h"

#include <gtest/gtest.h>

#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "tests/support/segment_builder.h"

namespace {

// A frame with "ab", a box whose nested layout (right behind it) holds
// "cd", then "e"; the characters numbered through the frame's text as the
// internal form numbers them.
struct boxed_text {
    fcmini_ctx ctx;
    int a = 0, b = 0, box = 0, c = 0, d = 0, e = 0;
    boxed_text() {
        segment_builder sb(ctx);
        sb.frame(0, 0, 10000, 2000);
        sb.line(0, 0, 10000, 1050);
        a = sb.chr(u'a', 0, 0);
        b = sb.chr(u'b', 1050, 0);
        box = sb.add(FSEG_BOX, 2100, 0, 2100, 1050);
        const int head = sb.add(FSEG_NEST, 0, 0, 2100, 1050, box);
        sb.at(box).anchor = head;
        c = sb.chr(u'c', 0, 0);
        d = sb.chr(u'd', 1050, 0);
        sb.end();
        e = sb.chr(u'e', 4200, 0);
        sb.end();
        sb.finish();
        int32_t moji = 1;
        for (int i : {a, b, c, d, e}) sb.at(i).moji_id = moji++;
    }
};

}  // namespace

TEST(NextContentSegment, FollowsTextIntoAndOutOfNestedLayouts) {
    boxed_text t;
    const std::pair<int, int> cases[] = {
        {t.a, t.b},  // the next character of the line
        {t.b, t.c},  // into the box's nested layout, at its first character
        {t.c, t.d},
        {t.d, t.e},  // out of it: the character that follows d in the frame's text
        {t.e, -1},   // the frame's end: nothing follows
    };
    for (auto [from, want] : cases) EXPECT_EQ(NextContentSegment(t.ctx, from), want) << from;
}

// A context whose segment count stands above the array it has (the main
// window asks its command states before the first composition has filled
// the array, and while a recomposition holds it aside): the lookups find no
// frame, no cell and no object instead of reading past the array.
TEST(FindOwnerFrameSegment, ACountAboveTheArrayFindsNothingPastIt) {
    boxed_text t;
    const int count = t.ctx.seg_count;
    for (std::size_t kept : {std::size_t(0), std::size_t(1)}) {
        fcmini_ctx& ctx = t.ctx;
        ctx.segs.resize(kept);
        ctx.segs.shrink_to_fit();
        ctx.seg_count = count;
        ctx.caret_rec.seg = ctx.anchor_rec.seg = t.d;
        EXPECT_EQ(FindOwnerFrameSegment(ctx, t.d), -1) << kept;
        EXPECT_EQ(FindOwnerFrameSegment(ctx, count + 5), -1) << kept;
        EXPECT_EQ(SelectionSpansTableCells(ctx), 0) << kept;
        EXPECT_EQ(NextContentSegment(ctx, t.b), -1) << kept;
        EXPECT_EQ(GetSelectedObjectPlacement(ctx, FSEG_TABLE), -1) << kept;
        EXPECT_EQ(GetSelectedObjectPlacement(ctx, FSEG_BOX), -1) << kept;
    }
}

TEST(GetSelectedObjectPlacement, AnObjectPlacedApartInTheSameParagraph) {
    fcmini_ctx ctx;
    segment_builder sb(ctx);
    const int frame = sb.frame(0, 0, 10000, 4000);
    sb.line(0, 0, 10000, 1050);
    const int x = sb.chr(u'x', 0, 0);
    const int formula = sb.add(FSEG_FORMULA, 1050, 0, 2000, 1050);
    const int figure = sb.add(FSEG_FIGURE, 5000, 0, 3000, 3000);
    sb.end();
    sb.finish();
    for (int i : {x, formula, figure}) ctx.segs[std::size_t(i)].para_no = 7;
    ctx.segs[std::size_t(frame)].frame.frame_type = 2;
    ctx.caret_rec.seg = formula;
    ctx.caret_rec.side = 1;
    // The figure is placed apart in the formula's paragraph.
    ctx.segs[std::size_t(figure)].line_obj_attr = 1;
    EXPECT_EQ(GetSelectedObjectPlacement(ctx, FSEG_FORMULA), 1);
    // The formula itself placed apart: 0.
    ctx.segs[std::size_t(formula)].line_obj_attr = 1;
    EXPECT_EQ(GetSelectedObjectPlacement(ctx, FSEG_FORMULA), 0);
    // Nothing placed apart in its paragraph: 0.
    ctx.segs[std::size_t(formula)].line_obj_attr = 0;
    ctx.segs[std::size_t(figure)].para_no = 8;
    EXPECT_EQ(GetSelectedObjectPlacement(ctx, FSEG_FORMULA), 0);
    // No owning frame before the caret's segment: -1.
    ctx.caret_rec.seg = -5;
    EXPECT_EQ(GetSelectedObjectPlacement(ctx, FSEG_FORMULA), -1);
}

TEST(HasProblemsInWorksheet, OnlyPlacedProblemsWithAnIdCount) {
    struct row {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> entries;  // id, print position
        int want;
    };
    const row rows[] = {
        {"empty array", {}, 0},
        {"loaded by the search window only", {{"00000001", -1}, {"00000002", -1}}, 0},
        {"one placed", {{"00000001", -1}, {"00000002", 0}}, 1},
        {"a released entry keeps its place but not its id", {{"", 3}}, 0},
    };
    for (const row& r : rows) {
        mondai_array a;
        for (const auto& [id, position] : r.entries) {
            Mondai m;
            m.id = id;
            m.print_position = position;
            a.entries.push_back(m);
        }
        a.count = int32_t(a.entries.size());
        EXPECT_EQ(HasProblemsInWorksheet(a), r.want) << r.name;
    }
}

TEST(MakePageSettingsRecord, TakesTheStylesPageValues) {
    varno_style s;
    s.paper_size = u"A4";
    s.orientation = 2;
    s.margin_top = 15.9f;
    s.margin_bottom = 20.2f;
    s.margin_left = 12.0f;
    s.margin_right = 13.99f;
    s.show_nombre = 1;
    s.dansu = 2;
    s.dankan_kei = 3;
    s.dankan = 1.5f;
    varno_page_style p;
    p.dansu = 9;
    MakePageSettingsRecord(s, p);
    EXPECT_EQ(p.paper_size, u"A4");
    EXPECT_EQ(p.orientation, 2);
    EXPECT_EQ(p.margin_top, 15);
    EXPECT_EQ(p.margin_bottom, 20);
    EXPECT_EQ(p.margin_left, 12);
    EXPECT_EQ(p.margin_right, 13);
    EXPECT_EQ(p.show_nombre, 1);
    EXPECT_EQ(p.dansu, 2);
    EXPECT_EQ(p.dankan_kei, 3);
    EXPECT_FLOAT_EQ(p.dankan, 1.5f);
}
