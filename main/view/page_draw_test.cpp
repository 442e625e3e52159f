#include "main/view/page_draw.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <fstream>
#include <functional>

#include "main/compose/frame_types.h"
#include "main/view/cell_borders.h"
#include "main/view/page_test_support.h"
#include "main/view/rules.h"
#include "platform/emf/emf_recorder.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/segment_builder.h"

namespace {

// A small paper: 400 x 300 pixels at 100 %.
constexpr int32_t kPaperW = 30000, kPaperH = 22500;

struct PageDraw : ::testing::Test {
    fcmini_ctx ctx;
    segment_builder b{ctx, kPaperW, kPaperH};
    page_canvas canvas{ctx};
    int mincho = 0;

    void SetUp() override {
        gdi_qt_test_app();
        add_mincho_alias(ctx);
        mincho = b.font("ＭＳ 明朝");
    }
    fseg& at(int i) { return ctx.segs[size_t(i)]; }
    // A page of one frame at (1500, 1500) with one line.
    int page_frame(int32_t type = FRAME_MONDAI, int32_t h = 3000) {
        int f = b.frame(1500, 1500, 27000, h, type, 1);
        b.line(0, 0, 27000, 1500);
        return f;
    }
    int rule(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
        int r = b.add(FSEG_PEN, x, y, w, h);
        at(r).pen.pen_width = 34;
        at(r).pen.pen_style = style;
        return r;
    }
    // A nested block: its head, its frame with one line of text, its end.
    // Returns the head; first_char receives the text's first segment.
    int block(int32_t nest_kind, gdi_rect frame, int32_t scale, std::u16string_view text, int32_t em,
              int& first_char, const std::function<void()>& more = {}) {
        int head = b.add(FSEG_NEST, 0, 0, 0, 0);
        at(head).nest.nest_kind = nest_kind;
        int f = b.frame(frame.left, frame.top, frame.width(), frame.height(), 0);
        at(f).frame.scale = scale;
        b.line(0, 0, frame.width(), em);
        first_char = b.text(text, 0, 0, em, mincho);
        if (more) more();
        b.end();
        return head;
    }

    // The places pass of page n leaves every segment's drawn place, depth,
    // line and page number as the drawing of the page does.
    void expect_places_as_drawn(int n = 1) {
        const auto scrubbed = [&] {
            for (int i = 0; i < ctx.seg_count; ++i) {
                fseg& f = at(i);
                f.drawn_x = f.drawn_y = f.drawn_w = f.drawn_h = f.nest_depth = f.line_index = f.view_mark = -7;
            }
        };
        const auto places = [&] {
            std::vector<std::array<int32_t, 7>> out;
            for (int i = 0; i < ctx.seg_count; ++i) {
                const fseg& f = at(i);
                out.push_back({f.drawn_x, f.drawn_y, f.drawn_w, f.drawn_h, f.nest_depth, f.line_index, f.view_mark});
            }
            return out;
        };
        scrubbed();
        canvas.draw(n);
        const auto drawn = places();
        scrubbed();
        FCAccess access(&ctx, &canvas.view.paths);
        PlacePage(access, canvas.view, access.GetPageStartIndex(n), {0, 0}, n);
        const auto placed = places();
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(placed[i], drawn[i]) << "segment " << i << " kind " << at(int(i)).kind;
        canvas.draw(n);
    }

    // The runs of dark and light pixels along a row or a column.
    std::vector<int> runs(int32_t x0, int32_t y0, int32_t n, bool down) {
        std::vector<int> out;
        bool last = false;
        for (int32_t k = 0; k < n; ++k) {
            bool d = down ? canvas.dark(x0, y0 + k) : canvas.dark(x0 + k, y0);
            if (out.empty() || d != last) out.push_back(0);
            ++out.back();
            last = d;
        }
        return out;
    }
};

TEST_F(PageDraw, CharactersLandWhereTheirSegmentsSay) {
    int f = page_frame();
    int line = f + 1;
    int c0 = b.chr(u'国', 0, 225, 1050, mincho);
    int c1 = b.chr(u'語', 2100, 225, 1050, mincho);
    at(c1).chr.colour = 255;  // red
    b.end();
    b.finish();
    canvas.view.page_top = 300;
    canvas.draw();

    for (int c : {c0, c1}) {
        const fseg& s = at(c);
        gdi_rect box = canvas.px(1500 + s.x, 1500 + s.y, 1050, 1050);
        gdi_rect ink = canvas.ink({box.left - 3, box.top - 3, box.right + 3, box.bottom + 3});
        ASSERT_FALSE(ink.empty()) << c;
        EXPECT_GE(ink.left, box.left - 1);
        EXPECT_LE(ink.right, box.right + 1);
        EXPECT_GE(ink.top, box.top - 1);
        EXPECT_LE(ink.bottom, box.bottom + 1);
        EXPECT_GT(ink.width() * ink.height(), 100) << "a kanji fills its em";
        // Where it was drawn, for hit-testing: page coordinates with the
        // page's top in the page column added.
        EXPECT_EQ(s.drawn_x, 1500 + s.x);
        EXPECT_EQ(s.drawn_y, 1500 + 225 + 300);
        EXPECT_EQ(s.drawn_w, 1050);
        EXPECT_EQ(s.drawn_h, 1050);
        EXPECT_EQ(s.line_index, line);
        EXPECT_EQ(s.nest_depth, 0);
        EXPECT_EQ(s.view_mark, 1);
    }
    EXPECT_EQ(canvas.ink(), canvas.ink(canvas.px(1500, 1500, 3150, 1500)));  // nothing elsewhere
    gdi_rect red = canvas.px(1500 + 2100, 1725, 1050, 1050);
    int reddish = 0;
    for (int32_t y = red.top; y < red.bottom; ++y)
        for (int32_t x = red.left; x < red.right; ++x) {
            gdi_color p = canvas.colour(x, y);
            if (gdi_red(p) > 200 && gdi_green(p) < 100) ++reddish;
        }
    EXPECT_GT(reddish, 20);
    EXPECT_EQ(at(f).drawn_y, 1500 + 300);
    EXPECT_EQ(at(line).line_index, line);
    expect_places_as_drawn();
}

TEST_F(PageDraw, EveryFrameBackgroundIsDrawnInsideItsFrame) {
    int a = b.frame(1500, 1500, 9000, 3000, FRAME_MONDAI, 1);
    at(a).frame.bg_g = at(a).frame.bg_b = 255;  // cyan: no red at all
    b.line(0, 0, 9000, 1500);
    int c = b.frame(15000, 1500, 9000, 3000, FRAME_MONDAI);
    at(c).frame.bg_r = 255;
    at(c).frame.bg_g = at(c).frame.bg_b = 200;
    b.frame(1500, 6000, 9000, 3000, FRAME_MONDAI);  // none
    b.line(0, 0, 9000, 1500);
    b.end();
    b.finish();
    canvas.draw();
    EXPECT_EQ(canvas.colour(80, 40), gdi_rgb(0, 255, 255));
    EXPECT_EQ(canvas.colour(21, 21), gdi_rgb(0, 255, 255));
    EXPECT_EQ(canvas.colour(260, 40), gdi_rgb(255, 200, 200));
    // The colour stays in its frame: not below it, not right of it, not in
    // the frame without a background.
    EXPECT_EQ(canvas.colour(80, 70), gdi_rgb(255, 255, 255));
    EXPECT_EQ(canvas.colour(80, 100), gdi_rgb(255, 255, 255));
    EXPECT_EQ(canvas.colour(160, 40), gdi_rgb(255, 255, 255));
    EXPECT_EQ(canvas.colour(380, 40), gdi_rgb(255, 255, 255));
    expect_places_as_drawn();
}

TEST_F(PageDraw, RulesInEveryStyleAcrossAndDownThePage) {
    page_frame(FRAME_MONDAI, 18000);
    // Across: y = 20 + 20k pixels; down: x = 240 + 20k pixels.
    const int styles[] = {RULE_SINGLE, RULE_DOUBLE, RULE_DOTTED, RULE_DASHED, RULE_WAVY};
    for (int k = 0; k < 5; ++k)
        rule(0, 1500 * (k + 1), 12000, 0, styles[k]);
    for (int k = 0; k < 2; ++k)
        rule(16500 + 1500 * k, 0, 0, 12000, k == 0 ? RULE_DOTTED : RULE_DASHED);
    int hidden_kind = rule(0, 12000, 12000, 0, RULE_SINGLE);
    at(hidden_kind).pen.pen_style = 9;  // no such style: nothing
    b.end();
    b.finish();
    canvas.draw();
    const int32_t x0 = 20, y0 = 20;
    auto across = [&](int k) { return runs(x0 + 10, y0 + 20 * (k + 1) - 3, 7, true); };
    EXPECT_EQ(across(0), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(across(1), (std::vector<int>{2, 1, 1, 1, 2}));
    EXPECT_EQ(runs(x0, y0 + 40 + 20, 12, false), (std::vector<int>{2, 2, 2, 2, 2, 2}));  // dotted
    EXPECT_EQ(runs(x0, y0 + 60 + 20, 22, false), (std::vector<int>{9, 2, 9, 2}));        // dashed
    EXPECT_FALSE(canvas.ink({x0, y0 + 100 - 3, x0 + 160, y0 + 100 + 3}).empty());        // wavy
    EXPECT_GE(canvas.ink({x0, y0 + 100 - 3, x0 + 160, y0 + 100 + 3}).height(), 5);
    // The vertical dotted and dashed rules, as the horizontal ones.
    EXPECT_EQ(runs(x0 + 220, y0, 12, true), (std::vector<int>{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(runs(x0 + 240, y0, 22, true), (std::vector<int>{9, 2, 9, 2}));
    EXPECT_TRUE(canvas.ink({x0, y0 + 160 - 2, x0 + 160, y0 + 160 + 2}).empty());
    EXPECT_EQ(at(hidden_kind).drawn_y, 1500 + 12000);
    expect_places_as_drawn();
}

TEST_F(PageDraw, CellBordersInEveryStyle) {
    // Six cells in a row, each with one style on all four sides, and a cell
    // with both diagonals; cells come before the frame of their table, each
    // with its content list.
    const int styles[] = {BORDER_SINGLE, BORDER_THICK, BORDER_DOUBLE, BORDER_DOTTED, BORDER_DASHED, 7, 0};
    std::vector<int> cells;
    for (int k = 0; k < 7; ++k) {
        int c = b.add(FSEG_CELL, 3750 * k, 0, 3750, 2250);
        fseg_cell& cell = at(c).cell;
        cell.top_rule = cell.right_rule = cell.bottom_rule = cell.left_rule = styles[k];
        cell.bg_colour = -1;
        cell.col_no = k + 1;
        cells.push_back(c);
        b.frame(0, 0, 3750, 2250, 0);
        b.line(0, 260, 3750, 1050);
        b.end();
    }
    at(cells[6]).cell.diag1_rule = BORDER_SINGLE;
    at(cells[6]).cell.diag2_rule = BORDER_DOUBLE;
    int f = page_frame();
    int t = b.add(FSEG_TABLE, 0, 0, 26250, 2250);
    at(t).table.first_cell = cells[0];
    for (size_t k = 0; k < cells.size(); ++k) {
        at(cells[k]).cell.table_index = t;
        at(cells[k]).cell.next_cell = k + 1 < cells.size() ? cells[k + 1] : -1;
    }
    b.end();
    b.finish();
    std::string msg;
    ASSERT_EQ(fseg_validate(ctx.segs, ctx.seg_count, msg), 0) << msg;
    canvas.draw();
    // Cell k spans x 20 + 50k .. 70 + 50k, y 20 .. 50; the top border is
    // the row y = 20, read down the middle of the cell and along it.
    auto down = [&](int k) { return runs(45 + 50 * k, 16, 9, true); };
    EXPECT_EQ(down(0), (std::vector<int>{4, 1, 4}));                            // single
    EXPECT_EQ(down(1), (std::vector<int>{3, 3, 3}));                            // thick: three line units
    EXPECT_EQ(down(2), (std::vector<int>{3, 1, 1, 1, 3}));                      // double: 1.5 pt apart
    EXPECT_EQ(runs(174, 20, 12, false), (std::vector<int>{2, 2, 2, 2, 2, 2}));  // dotted
    EXPECT_EQ(runs(220, 20, 22, false), (std::vector<int>{9, 2, 9, 2}));        // dashed
    EXPECT_TRUE(canvas.ink({271, 16, 319, 24}).empty());                        // erased only
    // The diagonals cross in the middle of the last cell.
    EXPECT_FALSE(canvas.ink({340, 30, 350, 40}).empty());
    EXPECT_TRUE(canvas.dark(345, 35) || canvas.dark(344, 35) || canvas.dark(345, 34));
    EXPECT_EQ(at(cells[2]).drawn_x, 1500 + 7500);
    EXPECT_EQ(at(cells[2]).nest_depth, 0);
    EXPECT_EQ(at(cells[2] + 2).nest_depth, 1);  // the cell's line
    EXPECT_EQ(at(f).line_index, 0);
    expect_places_as_drawn();
}

TEST_F(PageDraw, NestedBlocksScaledAndUnscaled) {
    // Box contents come before the frame: a block squeezed to half its width
    // and a block at full size, offset by the box's margin.
    int h0 = 0, f0 = 0;
    int half = block(2, {0, 0, 4200, 1050}, 50, u"あいうえ", 1050, h0);
    int full = block(2, {300, 300, 2400, 1350}, 100, u"かき", 1050, f0);
    page_frame(FRAME_MONDAI, 6000);
    int box1 = b.add(FSEG_BOX, 0, 0, 2100, 1050, half);
    at(box1).box.top_rule = 1;
    int box2 = b.add(FSEG_BOX, 0, 3000, 2700, 1650, full);
    at(box2).box.top_rule = 1;
    b.end();
    b.finish();
    canvas.view.page_top = 1000;
    canvas.draw();

    // The squeezed content stays inside its box and fills most of it.
    gdi_rect r1 = canvas.px(1500, 1500, 2100, 1050);
    gdi_rect ink1 = canvas.ink({r1.left + 1, r1.top + 1, r1.right, r1.bottom});
    EXPECT_FALSE(ink1.empty());
    EXPECT_GE(ink1.width(), (r1.width() - 2) * 3 / 4);
    EXPECT_TRUE(canvas.ink({r1.right + 1, r1.top, r1.right + 40, r1.bottom}).empty());
    for (int k = 0; k < 4; ++k) {
        const fseg& c = at(h0 + k);
        EXPECT_EQ(c.drawn_x, int32_t(0.5 * 1050 * k) + 1500) << k;
        EXPECT_EQ(c.drawn_w, 525);
        EXPECT_EQ(c.drawn_y, 1000 + 1500);
        EXPECT_EQ(c.nest_depth, 1);
    }
    // The full-size content at the box's place plus its margin.
    for (int k = 0; k < 2; ++k) {
        const fseg& c = at(f0 + k);
        EXPECT_EQ(c.drawn_x, 1500 + 300 + 1050 * k);
        EXPECT_EQ(c.drawn_y, 1000 + 1500 + 3000 + 300);
        EXPECT_EQ(c.nest_depth, 1);
        EXPECT_EQ(c.view_mark, 1);  // the box's page
        gdi_rect g = canvas.px(1800 + 1050 * k, 4800, 1050, 1050);
        EXPECT_FALSE(canvas.ink({g.left + 1, g.top + 1, g.right - 1, g.bottom - 1}).empty()) << k;
    }
    expect_places_as_drawn();
}

TEST_F(PageDraw, PicturesAndFormulaPartsFromTheirFiles) {
    test_folder dir("page_draw_parts");
    ctx.temp_root = dir.root.string();
    ctx.marker_folder = (dir.root / "image").string();
    ctx.doc_mode = 2;
    canvas.view.paths.process_id = 7;
    const std::filesystem::path parts = dir.root / "0007" / "Original" / "Parts" / "90000001_D";
    std::filesystem::create_directories(parts);
    std::filesystem::create_directories(ctx.marker_folder);
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(QString::fromStdString((parts / "図.png").string()), "PNG"));
    ASSERT_TRUE(blue.save(QString::fromStdString(ctx.marker_folder + "/mondai.gif"), "PNG"));
    {
        // A formula picture: a green square filling its 30-pixel frame.
        const int32_t side = int32_t(30 * EMF_UNITS_PER_PIXEL);
        gdi_rect frame{0, 0, side, side};
        emf_recorder rec(&frame);
        rec.fill_rect({0, 0, 30, 30}, {GDI_BS_SOLID, gdi_rgb(0, 160, 0), 0, {}});
        std::string msg;
        ASSERT_EQ(rec.save(parts / "frm002.emf", msg), 0) << msg;
    }
    int f = page_frame(FRAME_MONDAI, 6000);
    at(f).frame.mondai_id = 90000001;
    int pic = b.add(FSEG_IMAGE, 0, 0, 1500, 1500);
    at(pic).image.image_key = b.key("図.png");
    at(pic).moji_id = 12;
    at(pic).owner_frame = f;
    int part = b.add(FSEG_FORMULA, 3000, 0, 2250, 2250);
    at(part).formula.problem_no = 90000001;
    at(part).formula.part_index = 1;
    int marker = b.add(FSEG_IMAGE, 7500, 0, 1500, 1500);  // added by the composer: no ids
    at(marker).image.image_key = b.key("mondai.gif");
    int missing = b.add(FSEG_FORMULA, 12000, 0, 1500, 1500);
    at(missing).formula.problem_no = 90000001;
    at(missing).formula.part_index = 5;
    b.end();
    b.finish();
    ctx.zoom = canvas.view.zoom = 2.0f;
    canvas.draw();

    gdi_rect p = canvas.px(1500, 1500, 1500, 1500);
    EXPECT_EQ(canvas.colour(p.left + 1, p.top + 1), gdi_rgb(0, 0, 255));
    EXPECT_EQ(canvas.colour(p.right - 2, p.bottom - 2), gdi_rgb(0, 0, 255));
    EXPECT_EQ(canvas.ink(), canvas.ink({0, 0, canvas.bitmap.width, p.bottom + 40}));
    gdi_rect q = canvas.px(4500, 1500, 2250, 2250);
    EXPECT_EQ(canvas.colour((q.left + q.right) / 2, (q.top + q.bottom) / 2), gdi_rgb(0, 160, 0));
    gdi_rect green = canvas.ink(q);
    EXPECT_LE(std::abs(green.left - q.left) + std::abs(green.right - q.right), 2);
    EXPECT_LE(std::abs(green.top - q.top) + std::abs(green.bottom - q.bottom), 2);
    // The problem marker keeps its size at 200 %: 20 pixels, not 40.
    gdi_rect m = canvas.px(9000, 1500, 1500, 1500);
    gdi_rect mink = canvas.ink({m.left, m.top, m.left + 40, m.top + 40});
    EXPECT_EQ(mink, (gdi_rect{m.left, m.top, m.left + 20, m.top + 20}));
    EXPECT_EQ(at(pic).drawn_w, 1500);
    EXPECT_EQ(at(marker).drawn_w, 0);              // cannot be clicked
    EXPECT_EQ(at(missing).drawn_x, 1500 + 12000);  // drawn nowhere, still placed
    gdi_rect none = canvas.px(13500, 1500, 1500, 1500);
    EXPECT_TRUE(canvas.ink(none).empty());
    expect_places_as_drawn();
}

TEST_F(PageDraw, HideSwitchesKeepVerticalRulesOfExplanations) {
    int f = page_frame(FRAME_KAITO, 6000);
    b.text(u"解説", 0, 0, 1050, mincho);
    rule(0, 3000, 15000, 0, RULE_SINGLE);
    rule(20000, 0, 0, 4500, RULE_SINGLE);
    b.end();
    b.finish();
    canvas.view.hide_explanations = 1;
    canvas.draw();
    EXPECT_TRUE(canvas.ink(canvas.px(1500, 1500, 2100, 1050)).empty());   // the text
    EXPECT_TRUE(canvas.ink(canvas.px(1500, 4400, 15000, 200)).empty());   // the horizontal rule
    EXPECT_FALSE(canvas.ink(canvas.px(21400, 1500, 200, 4500)).empty());  // the vertical rule
    // The single-problem display hides only the horizontal rule.
    canvas.view.display_state = DISPLAY_PROBLEM;
    canvas.draw();
    EXPECT_FALSE(canvas.ink(canvas.px(1500, 1500, 2100, 1050)).empty());
    EXPECT_TRUE(canvas.ink(canvas.px(1500, 4400, 15000, 200)).empty());
    // Answers hide with their own switch; a hidden frame never draws.
    at(f).frame.frame_type = FRAME_KOTAE;
    canvas.view.display_state = DISPLAY_PRINT;
    canvas.view.hide_explanations = 0;
    canvas.draw();
    EXPECT_FALSE(canvas.ink(canvas.px(1500, 1500, 2100, 1050)).empty());
    canvas.view.hide_answers = 1;
    canvas.draw();
    EXPECT_TRUE(canvas.ink(canvas.px(1500, 1500, 2100, 1050)).empty());
    canvas.view.hide_answers = 0;
    at(f).frame.hidden = 1;
    canvas.draw(1);
    EXPECT_TRUE(canvas.ink().empty());
    expect_places_as_drawn();
}

TEST_F(PageDraw, ParagraphMarksAndBreakLabelsOnlyWhileEditing) {
    page_frame(FRAME_MONDAI, 1500);
    int mark = b.chr(char16_t(kParaEndMark), 0, 0, 1050, mincho);
    at(mark).chr.codes[4] = 1;  // a column break follows
    b.end();
    b.finish();
    canvas.view.editing = 1;
    canvas.view.edit_marks = EDIT_MARK_PARAGRAPH | EDIT_MARK_BREAKS;
    canvas.draw();
    gdi_rect m = canvas.ink(canvas.px(1500, 1500, 1050, 1050));
    ASSERT_FALSE(m.empty());
    for (int32_t y = m.top; y < m.bottom; ++y)  // grey, never darker
        for (int32_t x = m.left; x < m.right; ++x)
            EXPECT_GE(gdi_green(canvas.colour(x, y)), 150);
    gdi_rect below = canvas.ink(canvas.px(1500, 3000, 27000, 2100));
    ASSERT_FALSE(below.empty());
    // The grey lines at y1 + 1575 and the label centred between them.
    int32_t line_y = canvas.px(0, 3000 + 1575, 0, 0).top;
    EXPECT_EQ(canvas.colour(30, line_y), gdi_rgb(214, 214, 214));
    EXPECT_EQ(canvas.colour(370, line_y), gdi_rgb(214, 214, 214));
    int32_t mid = canvas.px(1500 + 13500, 0, 0, 0).left;
    EXPECT_FALSE(canvas.ink({mid - 30, line_y - 16, mid + 30, line_y + 8}).empty());
    // Printing shows neither.
    canvas.draw(1, 1);
    EXPECT_TRUE(canvas.ink().empty());
    expect_places_as_drawn();
}

TEST_F(PageDraw, ColumnRulesAtMostPerPageAndColumn) {
    // Three pages of two columns allow three column rules in one pass.
    int f = page_frame(FRAME_MONDAI, 15000);
    for (int k = 0; k < 4; ++k)
        b.add(FSEG_COLUMN_RULE, 3000 + 3000 * k, 0, 0, 15000);
    b.frame(1500, 1500, 100, 100, FRAME_MONDAI, 1);
    b.frame(1500, 1500, 100, 100, FRAME_MONDAI, 1);
    b.end();
    b.finish();
    canvas.view.column_count = 2;
    canvas.draw();
    for (int k = 0; k < 4; ++k) {
        int32_t x = canvas.px(4500 + 3000 * k, 0, 0, 0).left;
        EXPECT_EQ(canvas.ink({x - 1, 30, x + 2, 60}).empty(), k == 3) << k;
    }
    EXPECT_EQ(at(f + 5).drawn_x, 1500 + 12000);
    expect_places_as_drawn();
}

TEST_F(PageDraw, EnclosedAndScaledCharacterContents) {
    // An enclosed number squeezed to half into its circle, and a character
    // whose content is drawn at 50 %.
    int e0 = 0, r0 = 0;
    int enc = block(1, {175, 175, 875, 875}, 100, u"12", 700, e0);
    at(enc + 1).frame.nest_width = 1400;
    int ruby = block(0, {0, 0, 2100, 1050}, 50, u"かな", 1050, r0);
    page_frame();
    int circle = b.chr(u'○', 0, 0, 1050, mincho);
    at(circle).anchor = enc;
    int base = b.chr(u'字', 3000, 0, 1050, mincho);
    at(base).anchor = ruby;
    b.end();
    b.finish();
    canvas.draw();
    gdi_rect c = canvas.px(1500, 1500, 1050, 1050);
    EXPECT_FALSE(canvas.ink(c).empty());
    EXPECT_EQ(canvas.ink({c.right, c.top - 4, c.right + 20, c.bottom + 4}), gdi_rect{});
    for (int k = 0; k < 2; ++k) {
        // Placed at half their natural places and widths inside the circle.
        EXPECT_EQ(at(e0 + k).drawn_x, int32_t(0.5 * (175 + 700 * k)) + 1500) << k;
        EXPECT_EQ(at(e0 + k).drawn_w, 350);
        EXPECT_EQ(at(r0 + k).drawn_x, int32_t(0.5 * 1050 * k) + 4500) << k;
        EXPECT_EQ(at(r0 + k).drawn_w, 525);
        EXPECT_EQ(at(r0 + k).nest_depth, 1);
    }
    gdi_rect r = canvas.px(4500, 1500, 1050, 1050);
    EXPECT_FALSE(canvas.ink(r).empty());
    EXPECT_TRUE(canvas.ink({r.right, r.top, r.right + 30, r.bottom}).empty());
    expect_places_as_drawn();
}

TEST_F(PageDraw, ScaledJidoriRunsKeepTheirUnderlinesOnThePage) {
    int c0 = 0, ul = 0;
    // The run's underline, scaled by the composer.
    int head = block(3, {0, 0, 4200, 1050}, 50, u"あいうえ", 1050, c0, [&] {
        ul = rule(0, 1200, 2100, 0, RULE_SINGLE);
        at(ul).pen.pen_flag = 3;
        at(ul).pen.pen_scale = 50;
    });
    page_frame();
    int run = b.add(FSEG_JIDORI, 750, 0, 2100, 1050, head);
    b.end();
    b.finish();
    canvas.draw();
    EXPECT_EQ(canvas.view.anchored_rect, (gdi_rect{2250, 1500, 4350, 2550}));
    gdi_rect r = canvas.px(2250, 1500, 2100, 1050);
    EXPECT_FALSE(canvas.ink(r).empty());
    // The underline lies on the page under the run, drawn with the page's
    // device context.
    int32_t y = canvas.px(0, 1500 + 1200, 0, 0).top;
    EXPECT_EQ(runs(r.left - 2, y, r.width() + 4, false), (std::vector<int>{2, r.width(), 2}));
    EXPECT_EQ(at(run).drawn_w, 2100);
    EXPECT_EQ(at(ul).drawn_y, 1500 + 1200);
    expect_places_as_drawn();
}

TEST_F(PageDraw, PrintTitlePartsComeFromTheirPrintHeads) {
    test_folder dir("page_draw_heads");
    ctx.temp_root = dir.root.string();
    ctx.doc_mode = 2;
    canvas.view.paths.process_id = 7;
    canvas.view.paths.prints = {{3, 1}, {8, 1}};
    const std::filesystem::path heads = dir.root / "0007" / "Printhead";
    std::filesystem::create_directories(heads / "003" / "QuestHead");
    std::filesystem::create_directories(heads / "008" / "QuestHead");
    {
        std::ofstream broken(heads / "003" / "QuestHead" / "frm001.emf", std::ios::binary);
        broken << "\x01 not a metafile";
    }
    const int32_t side = int32_t(30 * EMF_UNITS_PER_PIXEL);
    gdi_rect frame{0, 0, side, side};
    emf_recorder rec(&frame);
    rec.fill_rect({0, 0, 30, 30}, {GDI_BS_SOLID, gdi_rgb(0, 160, 0), 0, {}});
    std::string msg;
    ASSERT_EQ(rec.save(heads / "008" / "QuestHead" / "frm001.emf", msg), 0) << msg;

    b.frame(1500, 1500, 27000, 3000, FRAME_PTHEADER, 1);
    int p1 = b.add(FSEG_FORMULA, 0, 0, 1500, 1500);
    b.frame(1500, 6000, 27000, 3000, FRAME_PTHEADER);
    int p2 = b.add(FSEG_FORMULA, 0, 0, 1500, 1500);
    at(p1).formula.problem_no = at(p2).formula.problem_no = 92100003;
    b.end();
    b.finish();
    canvas.draw();
    EXPECT_TRUE(canvas.ink(canvas.px(1500, 1500, 1500, 1500)).empty());  // the broken picture
    gdi_rect q = canvas.px(1500, 6000, 1500, 1500);
    EXPECT_EQ(canvas.colour((q.left + q.right) / 2, (q.top + q.bottom) / 2), gdi_rgb(0, 160, 0));
    EXPECT_EQ(at(p1).drawn_w, 1500);
    expect_places_as_drawn();
}

}  // namespace

// A page's characters are handed to the device together while they come in
// one font and colour, yet each in its turn among the rest of the drawing:
// the frame's background before the text on it, a rule or a box after the
// characters before it, a character in another face or colour after those
// before it.
TEST_F(PageDraw, CharactersAreDrawnInTheirTurnAmongTheOtherDrawing) {
    const int gothic = b.font("ＭＳ ゴシック");
    const int f = page_frame();
    at(f).frame.bg_g = 200;
    b.text(u"ab", 0, 225, 1050, mincho);
    rule(0, 1400, 2100, 0, 0);
    b.chr(u'c', 2100, 225, 1050, gothic);
    at(b.chr(u'd', 3150, 225, 1050, gothic)).chr.colour = 255;
    b.chr(u'e', 4200, 225, 1050, gothic);
    b.line(0, 1500, 27000, 1500);
    b.chr(u'f', 0, 1725, 1050, gothic);
    const int box = b.add(FSEG_BOX, 1050, 1500, 2100, 1500);
    at(box).box.top_rule = 1;
    b.chr(u'g', 3150, 1725, 1050, gothic);
    b.end();
    b.finish();
    gdi_trace_dc dc;
    page_view view;
    FCAccess access(&ctx, &view.paths);
    DrawPage(dc, access, view, access.GetPageStartIndex(1), {0, 0}, 0, 0, 1, 0, 0, 0);
    // Each primitive as its text, or the first word of its trace line.
    std::string order;
    for (const std::string& line : dc.lines) {
        const std::size_t q = line.find('"');
        order += (line.rfind("text ", 0) == 0 && q != std::string::npos) ? line.substr(q + 1, line.find('"', q + 1) - q - 1)
                                                                          : line.substr(0, line.find(' '));
        order += ' ';
    }
    EXPECT_EQ(order, "fill a b line c d e f polyline g ");
}
