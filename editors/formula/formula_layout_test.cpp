// The gallery laid out on a 96-dpi device with the publisher fonts: each
// construct's rectangles and ascent against the Parts' formulas evaluated
// on the measured metrics of its boxes and fonts.
#include <gtest/gtest.h>

#include "editors/formula/formula_test_support.h"

namespace {

// The test framework builds a new fixture for each test, so every test has its own canvas, and a
// font left selected by one cannot reach the next.
class FormulaLayout : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
    formula_canvas canvas;
    gdi_dc* dc() { return canvas.dc.get(); }
};

const gdi_rect& cell(const CEPart* p) {
    return p->GetCellRect();
}

// The rectangle takes the part's own measured size, so comparing a cell with it checks the
// position and also that the arrangement did not stretch the box.
gdi_rect at(int32_t left, int32_t top, const CEPart* p) {
    return {left, top, left + p->GetSize().cx, top + p->GetSize().cy};
}

// Text height and ascent of a box's font on the device.
void font_of(gdi_dc* dc, const CEPart* box, int32_t& height, int32_t& ascent) {
    // The previous font is selected again before returning, so measuring leaves the device as it
    // was.
    gdi_font old = dc->select_font(formula_box_attribute(box)->GetFont());
    gdi_text_metrics tm = dc->text_metrics();
    dc->select_font(old);
    height = tm.height;
    ascent = tm.ascent;
}

}  // namespace

TEST_F(FormulaLayout, FontsAreMadeAtTheCharacterHeightOfTheSize) {
    // 10.5 pt is 14 pixels on the 96-dpi screen, 370 units of 0.01 mm.
    EXPECT_EQ(formula_font_height(105), 370);
    auto a = CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceRoman, 105, 0, 0);
    // A negative height asks GDI for a character height, a positive one for a cell height with the
    // internal leading included.
    EXPECT_EQ(a->GetFont().height, -370);
    auto s = CECharacterAttributeManager::GetInstance().MakeAttribute("Symbol", 105, 0, 0);
    EXPECT_EQ(s->GetFont().height, 370);  // a cell height for the symbol face
    dc()->select_font(a->GetFont());
    gdi_text_metrics tm = dc()->text_metrics();
    EXPECT_EQ(tm.charset, GDI_ANSI_CHARSET);
    // The flag's name is the reverse of its meaning: GDI sets this bit for variable pitch and
    // leaves it clear for fixed pitch.
    EXPECT_TRUE(tm.pitch_and_family & GDI_TMPF_FIXED_PITCH);  // variable pitch
    // Gamma (0xA1) of the roman face reaches its glyph through code page 1252.
    EXPECT_EQ(dc()->decode_bytes("\xA1"), u"\u00A1");
    dc()->select_font(
        CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceKigou2New, 105, 0, 0)->GetFont());
    EXPECT_EQ(dc()->text_metrics().charset, GDI_SYMBOL_CHARSET);
    dc()->select_font(
        CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceMincho, 105, 0, 0)->GetFont());
    tm = dc()->text_metrics();
    EXPECT_EQ(tm.charset, GDI_SHIFTJIS_CHARSET);
    EXPECT_FALSE(tm.pitch_and_family & GDI_TMPF_FIXED_PITCH);  // "ＭＳ 明朝" is fixed pitch
}

TEST_F(FormulaLayout, GalleryConstructsFollowTheirFormulas) {
    std::vector<gallery_formula> gallery = formula_gallery();
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        ASSERT_NE(g.construct, nullptr);
        // Layout has to come first, since the sizes, origins and cells read below are its results.
        g.doc->Formula()->Layout(dc());
        CNfContainer* c = g.construct;
        int32_t u = c->Unit();
        int32_t h, a;
        font_of(dc(), c, h, a);
        // The unit is half the text height of the construct's font, cut to an integer. A construct
        // that matches none of the casts below gets this check alone, and a class derived from
        // another one in the chain has to be asked for before its base.
        EXPECT_EQ(u, h / 2);
        if (auto* f = dynamic_cast<CNfFraction*>(c)) {
            CEPart *n = f->GetNumerator(), *d = f->GetDenominator();
            // The bar overhangs the wider part by a quarter of the text height on each side. The
            // quarter is cut before doubling: 415 gives 103 * 2 = 206, not 207.
            int32_t w = std::max(n->GetSize().cx, d->GetSize().cx) + (h / 4) * 2;
            EXPECT_EQ(cell(n), at((w - n->GetSize().cx) / 2, 0, n));
            EXPECT_EQ(cell(d), at((w - d->GetSize().cx) / 2, n->GetSize().cy + 12 + 20, d));
            EXPECT_EQ(f->GetSize(), (gdi_size{w, n->GetSize().cy + 32 + d->GetSize().cy}));
            EXPECT_EQ(f->LinePos(), n->GetSize().cy);
            // The baseline lies a fifth of the text height plus the descent below the numerator.
            // With a numerator 400 high, text height 400 and ascent 320 that is 400 + 80 + 80 =
            // 560.
            EXPECT_EQ(f->GetOrigin().y, n->GetSize().cy + h / 5 - a + h);
        } else if (auto* r = dynamic_cast<CNfRoot*>(c)) {
            CEPart *i = r->GetIndex(), *q = r->GetRadicand();
            int32_t ff = 4 * u / 10;
            // The index stands on the middle line of the radicand. One taller than half the
            // radicand would begin above zero, so it is put at the top instead: heights 250 and
            // 400 give -50, corrected to 0.
            gdi_rect ir{0, q->GetSize().cy / 2 - i->GetSize().cy, i->GetSize().cx, q->GetSize().cy / 2};
            if (ir.top < 0) ir = {0, 0, ir.right, i->GetSize().cy};
            // A narrow index is moved right until it ends at 4 * ff. With a unit of 200, ff is 80,
            // so an index 150 wide runs from 170 to 320 and the radicand starts at 480.
            if (i->GetSize().cx < 4 * ff) ir = {4 * ff - i->GetSize().cx, ir.top, 4 * ff, ir.bottom};
            gdi_rect qr = at(ir.right + 2 * ff, ff + 30, q);
            ir.top += 30;
            ir.bottom += 30;
            EXPECT_EQ(cell(i), ir);
            EXPECT_EQ(cell(q), qr);
            EXPECT_EQ(r->GetOrigin().y, qr.top + q->GetOrigin().y);
        } else if (auto* s = dynamic_cast<CNfRoot2*>(c)) {
            CEPart* q = s->GetInner();
            // The radicand's left offset is 5.5 times aa in integer arithmetic: a unit of 200
            // gives aa = 80 and an offset of 440.
            int32_t aa = 4 * u / 10;
            EXPECT_EQ(cell(q), at(aa * 55 / 10, aa, q));
            EXPECT_EQ(s->GetSize().cx, aa + aa * 55 / 10 + q->GetSize().cx);
        } else if (auto* in = dynamic_cast<CNfIntegral*>(c)) {
            CEPart *sg = in->GetSign(), *up = in->GetUpper(), *lo = in->GetLower(), *b = in->GetBody();
            gdi_size ss = sg->GetSize();
            int32_t st = up->GetSize().cy / 5 + (ss.cy / 3 < up->GetSize().cy ? up->GetSize().cy / 5 : 0);
            // The expected top is the one before any shift, so this holds only while the gallery's
            // body is low enough not to push the construct down.
            EXPECT_EQ(cell(sg), at(0, st, sg));
            EXPECT_EQ(cell(up).left, ss.cx + ss.cx / 10);
            EXPECT_EQ(cell(lo).left, 3 * ss.cx / 5);
            EXPECT_EQ(cell(lo).top, ((st + ss.cy) * 21) / 30 - lo->GetSize().cy / 2);
            // An empty limit counts as 80 wide for placing the body but keeps its own width in its
            // cell, so this equation is sure to hold only when both limits have content.
            EXPECT_EQ(cell(b).left, std::max(cell(up).right, cell(lo).right));
            EXPECT_EQ(cell(b).top + b->GetOrigin().y, st + ss.cy / 2);
            EXPECT_EQ(in->GetOrigin().y, cell(b).top + b->GetOrigin().y);
        } else if (auto* sm = dynamic_cast<CNfSigma*>(c)) {
            CEPart *sg = sm->GetSign(), *up = sm->GetUpper(), *lo = sm->GetLower(), *b = sm->GetBody();
            int32_t col = std::max({up->GetSize().cx, sg->GetSize().cx, lo->GetSize().cx});
            EXPECT_EQ(cell(up), at((col - up->GetSize().cx) / 2, 0, up));
            EXPECT_EQ(cell(sg), at((col - sg->GetSize().cx) / 2, up->GetSize().cy, sg));
            // From here the places are taken relative to the sign's actual cell, unlike the upper
            // limit and the sign above, which are expected at absolute heights.
            EXPECT_EQ(cell(lo).top, cell(sg).top + sg->GetOrigin().y + 20);
            EXPECT_EQ(cell(b).left, cell(sg).right);
            EXPECT_EQ(cell(b).top, cell(sg).top + (sg->GetSize().cy * 11) / 20 - b->GetOrigin().y);
        } else if (auto* l = dynamic_cast<CNfLimit*>(c)) {
            CEPart *lo = l->GetLower(), *b = l->GetBody();
            // The limit has no accessor for its sign, which is the first child. The vertical
            // checks compare differences, so a shift of the whole construct does not disturb them.
            auto* sg = static_cast<CEPart*>(l->FirstChild());
            int32_t col = std::max(sg->GetSize().cx, lo->GetSize().cx);
            EXPECT_EQ(cell(lo).top - cell(sg).bottom, -5);
            EXPECT_EQ(cell(b).left, col);
            EXPECT_EQ(cell(b).top + b->GetOrigin().y, cell(sg).top + sg->GetOrigin().y);
        } else if (auto* s2 = dynamic_cast<CNfSin2*>(c)) {
            CEPart *n = s2->GetName(), *e = s2->GetExponent(), *ar = s2->GetArgument();
            EXPECT_EQ(cell(e).left, n->GetSize().cx);
            EXPECT_EQ(cell(e).top, cell(n).top);
            EXPECT_EQ(cell(ar).left, n->GetSize().cx + e->GetSize().cx);
            EXPECT_EQ(cell(ar).top + ar->GetOrigin().y, cell(n).top + n->GetOrigin().y);
        } else if (auto* lg = dynamic_cast<CNfLogarithm*>(c)) {
            auto* n = static_cast<CEPart*>(lg->FirstChild());
            CEPart *x = lg->GetBase(), *ar = lg->GetArgument();
            EXPECT_EQ(cell(x).left, n->GetSize().cx);
            // The base is centred on the line three quarters down the name: a name 400 high and a
            // base 200 high give 300 - 100 = 200.
            EXPECT_EQ(cell(x).top - cell(n).top, (3 * n->GetSize().cy) / 4 - x->GetSize().cy / 2);
            EXPECT_EQ(cell(ar).left, n->GetSize().cx + n->GetSize().cx / 10 + x->GetSize().cx);
        } else if (auto* e3 = dynamic_cast<CNfSin3*>(c)) {
            EXPECT_EQ(cell(e3->GetArgument()).top, cell(e3->GetName()).top);
            EXPECT_EQ(e3->GetOrigin().y, e3->GetName()->GetOrigin().y);
        } else if (auto* p = dynamic_cast<CNfProbability*>(c)) {
            auto* sg = static_cast<CEPart*>(p->GetLeftIndex()->GetNext());
            int32_t lw = p->GetLeftIndex()->GetSize().cx;
            EXPECT_EQ(cell(sg).left, lw);
            // The right index overlaps the sign by a fifth of its width: a left index of 100 and a
            // sign of 300 put it at 340.
            EXPECT_EQ(cell(p->GetRightIndex()).left, lw + sg->GetSize().cx - sg->GetSize().cx / 5);
            EXPECT_EQ(p->GetOrigin().y, sg->GetOrigin().y);
        } else if (auto* ub = dynamic_cast<CNfUpperBottomFormula*>(c)) {
            // A pre-script before its base: right-aligned, the gap after it.
            EXPECT_EQ(ub->GapFirst(), 0);
            EXPECT_EQ(cell(ub->GetUpper()).right, cell(ub->GetLower()).right);
            EXPECT_EQ(ub->GetSize().cx,
                      u / 5 + std::max(cell(ub->GetUpper()).right, cell(ub->GetLower()).right));
        } else if (auto* k = dynamic_cast<CNfColumnConstruct*>(c)) {
            // Rows right-aligned, 10 apart; the long division leaves its
            // divisor out of the stack.
            int32_t right = cell(k->GetBox(0)).right;
            bool division = dynamic_cast<CNfLongDivision*>(c) != nullptr;
            bool cross = dynamic_cast<CNfLongCordMultiplication*>(c) != nullptr;
            if (!cross) {
                int prev = -1;
                for (int i = 0; i < k->Count(); ++i) {
                    // Skipping the divisor without touching prev makes row 2 be compared with row
                    // 0, the row it really follows.
                    if (division && i == 1) continue;
                    EXPECT_EQ(cell(k->GetBox(i)).right, right) << i;
                    if (prev >= 0) {
                        EXPECT_EQ(cell(k->GetBox(i)).top, cell(k->GetBox(prev)).bottom + 10) << i;
                    }
                    prev = i;
                }
            }
            if (division) {
                EXPECT_EQ(cell(k->GetBox(1)).top, cell(k->GetBox(2)).top);
                EXPECT_EQ(cell(k->GetBox(1)).left, 0);
            }
            if (k->GetSign()) {
                EXPECT_EQ(cell(k->GetSign()).left, 0);
                // The sign stands beside row 1 in a long multiplication and beside the last row
                // but one elsewhere, which is index 2 of four rows.
                int beside = dynamic_cast<CNfLongMultiplication*>(c) ? 1 : k->Count() - 2;
                EXPECT_EQ(cell(k->GetSign()).top, cell(k->GetBox(beside)).top);
                EXPECT_EQ(
                    k->GetSize().cx, k->GetSign()->GetSize().cx + [&] {
                        int32_t wmax = 0;
                        for (int i = 0; i < k->Count(); ++i)
                            wmax = std::max(wmax, k->GetBox(i)->GetSize().cx);
                        return wmax;
                    }() + 30);
            }
            if (cross) {
                gdi_size nominal;
                static_cast<CEEoc*>(k->EndMark())->GetNominalCharSize(nominal);
                // The six boxes form two columns, even indices left and odd ones right, separated
                // by four nominal character widths plus 100. Columns of 500 and 300 with a
                // character width of 200 end at 500 + 800 + 100 + 300 = 1700.
                EXPECT_EQ(cell(k->GetBox(1)).right, [&] {
                    int32_t c0 = std::max(
                        {k->GetBox(0)->GetSize().cx, k->GetBox(2)->GetSize().cx, k->GetBox(4)->GetSize().cx});
                    int32_t c1 = std::max(
                        {k->GetBox(1)->GetSize().cx, k->GetBox(3)->GetSize().cx, k->GetBox(5)->GetSize().cx});
                    return c0 + 4 * nominal.cx + 100 + c1;
                }());
                EXPECT_GE(cell(k->GetBox(2)).height(), 0);
            }
            EXPECT_EQ(c->GetOrigin().y, cell(k->GetBox(0)).top + k->GetBox(0)->GetOrigin().y);
        } else if (auto* up = dynamic_cast<CNfUpperFormula*>(c)) {
            // x² fits to the x before it.
            CEPart* base = up->Base();
            ASSERT_NE(base, nullptr);
            // Only what the exponent has beyond three quarters of the base's height raises the
            // ascent. On a base 400 high an exponent of 350 adds 50, while one of 250 gives -50
            // and adds nothing.
            int32_t f = up->GetInner()->GetSize().cy - (3 * base->GetSize().cy) / 4;
            EXPECT_EQ(up->GetOrigin().y, base->GetOrigin().y + std::max(0, f));
            EXPECT_EQ(cell(up->GetInner()).left, u / 5);
        }
    }
}

namespace {

gdi_size nominal_of(CEContainer* c) {
    gdi_size n{};
    // The cast is unchecked and relies on a container's last child being its end mark.
    static_cast<CEEoc*>(c->LastChild())->GetNominalCharSize(n);
    return n;
}

int32_t symbol_height(const CNfContainer* c) {
    // Font heights are negative or positive depending on how the face is requested, so the sign is
    // dropped before the value serves as a length.
    return std::abs(
        CECharacterAttributeManager::GetInstance().ClassAttribute(10, c->Level())->GetFont().height);
}

// Every part of a tree, depth first.
template <class F>
void each_part(CEPart* p, F f) {
    f(p);
    if (auto* k = dynamic_cast<CEContainer*>(p))
        for (CEPart* q = k->FirstChild(); q; q = q->GetNext())
            each_part(q, f);
}

// The numbers of a bracket around its content of size s, the tall glyphs
// from twice the symbol height.
void expect_bracket(CNfParentheses* b, gdi_size s, uint8_t normal_left, uint8_t tall_left) {
    // The limit is inclusive: content exactly twice the symbol height already takes the tall
    // glyph. A zero normal_left stands for a bracket without a left glyph.
    int32_t h0 = symbol_height(b);
    bool tall = s.cy >= 2 * h0;
    if (normal_left) {
        EXPECT_EQ(b->LeftGlyph(), std::string(1, char(tall ? tall_left : normal_left)));
    } else {
        EXPECT_EQ(b->LeftGlyph(), "");
    }
    int32_t H = s.cy * 11 / 10;
    EXPECT_EQ(b->BracketFont().height, H);
    // The width grows more slowly than the height. For content 800 high and a symbol height of
    // 400, H is 880, the ratio 2.2, the divisor 1.2 * 0.4 + 1 = 1.48, and the width 880 / 1.48 *
    // 0.567, cut to 337.
    EXPECT_EQ(b->BracketFont().width, int32_t(H / ((double(H) / h0 - 1) * 0.4 + 1) * 0.567));
}

}  // namespace

TEST_F(FormulaLayout, BracketsFramesMatricesAndDecorationsFollowTheirNumbers) {
    std::vector<gallery_formula> gallery = formula_gallery();
    // The counters show that the gallery really contains these cases; without them the bracket
    // checks could pass by never running.
    int seen_tall = 0, seen_short = 0, seen_split = 0;
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        g.doc->Formula()->Layout(dc());
        each_part(g.doc->Formula()->Question(), [&](CEPart* part) {
            auto* c = dynamic_cast<CNfContainer*>(part);
            // This leaves only the callback; the walk still goes on to the part's siblings and
            // children, so nested constructs are checked too.
            if (!c) return;
            // For constructs with more than one box this is null, and in, s and n stay empty;
            // their branches must not use them.
            auto* one = dynamic_cast<CNfNumericalFormula*>(c);
            CEPart* in = one ? one->GetInner() : nullptr;
            gdi_size s = in ? in->GetSize() : gdi_size{};
            gdi_size n = one ? nominal_of(c) : gdi_size{};
            if (auto* t = dynamic_cast<CNfTable*>(c)) {
                // Starting at minus one gap leaves gaps only between the columns: widths 300 and
                // 400 give -250 + 550 + 650 = 950. Rows work the same way with 80.
                int32_t gw = -250, gh = -80;
                for (int32_t w : t->ColumnWidths())
                    gw += w + 250;
                for (int32_t h : t->RowHeights())
                    gh += h + 80;
                EXPECT_EQ(t->GridWidth(), gw);
                EXPECT_EQ(t->GridHeight(), gh);
                EXPECT_EQ(t->LeftCell().width() + t->RightCell().width(), 0);
                if (t->Kind() != kTablePlain) {
                    // A ruled table adds half a gap on every side, 250 in width and 80 in height,
                    // plus 12 more in height.
                    EXPECT_EQ(t->GetSize(), (gdi_size{gw + 250, gh + 12 + 80}));
                    EXPECT_EQ(t->GetOrigin().y, (gh + 12 + 80) / 2);
                    // Cells centred in their columns, moved by (125, 40).
                    CEPart* first = t->GetCell(0, 0);
                    EXPECT_EQ(cell(first).left, 125 + (t->ColumnWidths()[0] - first->GetSize().cx) / 2);
                }
            } else if (auto* m = dynamic_cast<CNfMatrix*>(c)) {
                // Columns 250 apart, rows 80; the cells moved past the left glyph.
                int32_t L = m->LeftCell().width();
                // Only the low four bits decide the horizontal placing: 1 centres a cell in its
                // column, other values leave it at the left. Vertically a cell is centred in its
                // row in either case.
                bool centred = (m->Alignment() & 0xF) == 1;
                int32_t y = 0;
                for (int r = 0; r < m->Rows(); ++r) {
                    int32_t x = 0;
                    for (int k = 0; k < m->Columns(); ++k) {
                        CEPart* p = m->GetCell(k, r);
                        int32_t dx = centred ? (m->ColumnWidths()[k] - p->GetSize().cx) / 2 : 0;
                        int32_t dy = (m->RowHeights()[r] - p->GetSize().cy) / 2;
                        EXPECT_EQ(cell(p), at(L + x + dx, y + dy, p)) << k << "," << r;
                        x += m->ColumnWidths()[k] + 250;
                    }
                    y += m->RowHeights()[r] + 80;
                }
                EXPECT_EQ(m->GetSize(),
                          (gdi_size{L + m->RightCell().width() + m->GridWidth(), m->GridHeight()}));
                int rows = m->Rows();
                if (rows % 2) {
                    CEPart* mid = m->GetCell(m->Columns() - 1, (rows - 1) / 2);
                    EXPECT_EQ(m->GetOrigin().y, cell(mid).top + mid->GetOrigin().y);
                } else {
                    // With an even number of rows no row holds the baseline, so it lies a third of
                    // the symbol height below the midpoint of the two middle rows. T = 0, B = 880
                    // and a symbol height of 390 give (880 + 260) / 2 = 570.
                    int32_t T = cell(m->GetCell(m->Columns() - 1, rows / 2 - 1)).top;
                    int32_t B = cell(m->GetCell(m->Columns() - 1, rows / 2)).bottom;
                    EXPECT_EQ(m->GetOrigin().y, (B + 2 * symbol_height(m) / 3 + T) / 2);
                }
                if (dynamic_cast<CNfPluralFormula*>(c)) {
                    EXPECT_EQ(m->Alignment(), 0);
                    EXPECT_EQ(m->RightGlyph(), "");
                    expect_bracket(m, {m->GridWidth(), m->GridHeight()}, 0xAB, 0xC7);
                } else {
                    expect_bracket(m, {m->GridWidth(), m->GridHeight()}, 0xA3, 0xC3);
                }
            } else if (auto* b = dynamic_cast<CNfParentheses*>(c)) {
                int32_t L = b->LeftCell().width();
                bool split = dynamic_cast<CNfLeftParentheses*>(c) || dynamic_cast<CNfRightParentheses*>(c);
                if (split && g.name == "split brackets") {
                    // Both at the taller height, the shorter content centred.
                    ++seen_split;
                    int32_t H = b->GetSize().cy;
                    // The halves are cut separately: H = 800 and a content height of 501 give 400
                    // - 250 = 150, where halving the difference would give 149.
                    EXPECT_EQ(cell(in), at(L, H / 2 - s.cy / 2, in));
                    EXPECT_GE(H, s.cy);
                    // The height here may come from the other bracket of the pair, so the checks
                    // below, which expect the content's own height, do not apply.
                    return;
                }
                EXPECT_EQ(cell(in), at(L, 0, in));
                EXPECT_EQ(b->GetSize(), (gdi_size{L + b->RightCell().width() + s.cx, s.cy}));
                EXPECT_EQ(b->GetOrigin().y, in->GetOrigin().y);
                // The class name is compared because the cast above also accepts derived classes,
                // which may use other glyphs.
                if (b->runtime_class().name == std::string_view("CNfParentheses")) {
                    expect_bracket(b, s, 0xA3, 0xC3);
                    ++(s.cy >= 2 * symbol_height(b) ? seen_tall : seen_short);
                }
                // A left-only bracket has no right cell.
                if (dynamic_cast<CNfLeftParentheses*>(c)) {
                    EXPECT_EQ(b->RightCell(), gdi_rect{});
                }
            } else if (dynamic_cast<CNfAbsolute*>(c)) {
                EXPECT_EQ(cell(in), at(62, 40, in));
                EXPECT_EQ(c->GetSize(), (gdi_size{s.cx + 124, s.cy + 80}));
                EXPECT_EQ(c->GetOrigin().y, in->GetOrigin().y + 40);
            } else if (auto* f = dynamic_cast<CNfFrameContainer*>(c)) {
                // Margins are percentages of the nominal character size, with a fixed 100 added
                // only above and below. A margin of 50 on a character 370 high and 200 wide gives
                // 285 vertically and 100 horizontally.
                int32_t T = int32_t(f->TopMargin() / 100.0 * n.cy + 100),
                        B = int32_t(f->BottomMargin() / 100.0 * n.cy + 100);
                int32_t Lp = int32_t(f->LeftMargin() / 100.0 * n.cx),
                        Rp = int32_t(f->RightMargin() / 100.0 * n.cx);
                EXPECT_EQ(cell(in), at(Lp, T, in));
                EXPECT_EQ(c->GetSize(), (gdi_size{s.cx + Lp + Rp, s.cy + T + B}));
                EXPECT_EQ(c->GetOrigin().y, in->GetOrigin().y + T);
                if (auto* bf = dynamic_cast<CNfBlankFrameContainer*>(c);
                    bf && bf->DisplayType() != kBlankBoxOnly) {
                    int size = static_cast<CECharacter*>(c->LastChild())->Attribute()->Size();
                    // The text size is cut to an integer: 105 becomes 52 at the top left and 84
                    // otherwise.
                    EXPECT_EQ(bf->TextAttribute()->Size(),
                              bf->DisplayType() == kBlankTextTopLeft ? int(size * 0.5) : int(size * 0.8));
                }
            } else if (dynamic_cast<CNfCircleContainer*>(c)) {
                // The circle encloses a square on the longer side, with 2 to spare. Content of 300
                // by 200 gives 212.1, raised to 213, so r is 215 and D is 430; the content sits at
                // (65, 115), and the baseline at 315 is its bottom edge.
                int32_t r = int32_t(std::ceil(std::max(s.cx, s.cy) / (2 * std::sin(M_PI / 4)))) + 2,
                        D = 2 * r;
                EXPECT_EQ(c->GetSize(), (gdi_size{D, D}));
                EXPECT_EQ(cell(in), at((D - s.cx) / 2, (D - s.cy) / 2, in));
                EXPECT_EQ(c->GetOrigin().y, D / 2 + s.cy / 2);
            } else if (dynamic_cast<CNfCancelLineContainer*>(c)) {
                EXPECT_EQ(cell(in), at(0, 0, in));
                EXPECT_EQ(c->GetSize(), s);
            } else if (dynamic_cast<CNfUnderLineContainer*>(c)) {
                EXPECT_EQ(cell(in), at(0, 0, in));
                EXPECT_EQ(c->GetSize(), (gdi_size{s.cx, s.cy + 100}));
            } else if (auto* x3 = dynamic_cast<CNf3Box*>(c)) {
                CNfContainer *l = x3->GetLeftBox(), *mid = x3->GetMiddleBox(), *r = x3->GetRightBox();
                // A side box stands on the middle box's bottom until it is taller than q, then
                // sinks by the excess. With a middle height of 400, a box of 250 has its top at
                // 150 and one of 350 at 100. An empty side box has a cell 80 wide here, not just a
                // place of that width.
                int32_t cm = mid->GetSize().cx, hm = mid->GetSize().cy, q = 3 * hm / 4;
                auto wide = [](CNfContainer* b) { return b->ChildCount() == 1 ? 80 : b->GetSize().cx; };
                int32_t al = wide(l), ar = wide(r);
                int32_t dl = std::max(0, l->GetSize().cy - q), dr = std::max(0, r->GetSize().cy - q);
                EXPECT_EQ(cell(l), (gdi_rect{0, hm + dl - l->GetSize().cy, al, hm + dl}));
                EXPECT_EQ(cell(mid), (gdi_rect{al, 0, al + cm, hm}));
                EXPECT_EQ(cell(r), (gdi_rect{al + cm, hm + dr - r->GetSize().cy, al + cm + ar, hm + dr}));
                EXPECT_EQ(c->GetOrigin().y, mid->GetOrigin().y);
            } else if (auto* hp = dynamic_cast<CNfHorizonParenthesis*>(c)) {
                CNfContainer *p1 = hp->GetPart(0), *p2 = hp->GetPart(1), *p3 = hp->GetPart(2),
                             *lb = hp->GetLabel();
                // The shift is read from the first part and taken out of the checks below, so they
                // compare places as they were before a wide label moved the parts.
                int32_t shift = cell(p1).left;
                EXPECT_EQ(cell(p2).left - shift, p1->GetSize().cx + 10);
                EXPECT_EQ(cell(p3).left - shift, p1->GetSize().cx + p2->GetSize().cx + 20);
                EXPECT_EQ(hp->BraceRect().left, cell(p2).left);
                EXPECT_EQ(hp->BraceRect().height(), 220);
                EXPECT_EQ(cell(lb).top, hp->BraceRect().bottom);
                // The wide label starts at 0 and the parts move right.
                int32_t lx = p2->GetSize().cx / 2 + (cell(p2).left - shift) - lb->GetSize().cx / 2;
                EXPECT_EQ(cell(lb).left, std::max(0, lx));
                EXPECT_EQ(shift, std::max(0, -lx));
                // GDI counts escapement in tenths of a degree, so the brace is turned by 90
                // degrees.
                EXPECT_EQ(hp->BraceFont().escapement, 900);
            } else if (dynamic_cast<CNfArc*>(c)) {
                EXPECT_EQ(cell(in), at(0, 36, in));
                EXPECT_EQ(c->GetSize(), (gdi_size{s.cx, s.cy + 36}));
            } else if (dynamic_cast<CNfRemainderSetContainer*>(c)) {
                EXPECT_EQ(cell(in), at(0, 32, in));
                EXPECT_EQ(c->GetSize(), (gdi_size{s.cx, s.cy + 32}));
            } else if (dynamic_cast<CNfVector*>(c)) {
                // Both divisions cut: a character 370 high gives 74, then 18, and a band of 58.
                int32_t band = 40 + (n.cy / 5) / 4;
                EXPECT_EQ(cell(in), at(0, band, in));
                int32_t w = s.cx;
                if (dynamic_cast<CNfVector2*>(c))
                    w += 4 * c->LastChild()->GetSize().cx / 10;  // one italic capital
                EXPECT_EQ(c->GetSize(), (gdi_size{w, s.cy + band}));
            }
        });
        // The ornaments sit over the part after them.
        each_part(g.doc->Formula()->Question(), [&](CEPart* p) {
            // This is null for the last sibling. It is used only for the two ornament classes, so
            // the gallery must put a part after each of them.
            CEPart* next = p->GetNext();
            if (dynamic_cast<CNfRecurringDecimal*>(p)) {
                // The ornament is a square of a seventh of the next part's height, and its ascent
                // exceeds that part's by the same amount, so it ends where the part begins: a
                // height of 370 gives 52.
                int32_t h = next->GetSize().cy;
                EXPECT_EQ(p->GetSize(), (gdi_size{h / 7, h / 7}));
                EXPECT_EQ(p->GetOrigin().y, next->GetOrigin().y + h / 7);
            } else if (dynamic_cast<CNfRemainderSet*>(p)) {
                // The bar is a twentieth of the part's height but at least 30: a height of 400
                // gives 30, one of 800 gives 40.
                EXPECT_EQ(p->GetSize(),
                          (gdi_size{next->GetSize().cx, std::max(30, next->GetSize().cy / 20)}));
            }
        });
    }
    EXPECT_GT(seen_short, 0);
    EXPECT_GT(seen_tall, 0);
    // An exact count, so the test also fails when one bracket of the split pair is missing.
    EXPECT_EQ(seen_split, 2);
}
