// The gallery laid out on a 96-dpi device with the publisher fonts: each
// construct's rectangles and ascent against the Parts' formulas evaluated
// on the measured metrics of its boxes and fonts.
#include <gtest/gtest.h>

#include "editors/formula/formula_test_support.h"

namespace {

class FormulaLayout : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
    formula_canvas canvas;
    gdi_dc* dc() { return canvas.dc.get(); }
};

const gdi_rect& cell(const CEPart* p) {
    return p->GetCellRect();
}

gdi_rect at(int32_t left, int32_t top, const CEPart* p) {
    return {left, top, left + p->GetSize().cx, top + p->GetSize().cy};
}

// Text height and ascent of a box's font on the device.
void font_of(gdi_dc* dc, const CEPart* box, int32_t& height, int32_t& ascent) {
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
    EXPECT_EQ(a->GetFont().height, -370);
    auto s = CECharacterAttributeManager::GetInstance().MakeAttribute("Symbol", 105, 0, 0);
    EXPECT_EQ(s->GetFont().height, 370);  // a cell height for the symbol face
    dc()->select_font(a->GetFont());
    gdi_text_metrics tm = dc()->text_metrics();
    EXPECT_EQ(tm.charset, GDI_ANSI_CHARSET);
    EXPECT_TRUE(tm.pitch_and_family & GDI_TMPF_FIXED_PITCH);  // variable pitch
    // Gamma (0xA1) of the roman face reaches its glyph through code page 1252.
    EXPECT_EQ(dc()->decode_bytes("\xA1"), u"\u00A1");
    dc()->select_font(CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceKigou2New, 105, 0, 0)->GetFont());
    EXPECT_EQ(dc()->text_metrics().charset, GDI_SYMBOL_CHARSET);
    dc()->select_font(CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceMincho, 105, 0, 0)->GetFont());
    tm = dc()->text_metrics();
    EXPECT_EQ(tm.charset, GDI_SHIFTJIS_CHARSET);
    EXPECT_FALSE(tm.pitch_and_family & GDI_TMPF_FIXED_PITCH);  // "ＭＳ 明朝" is fixed pitch
}

TEST_F(FormulaLayout, GalleryConstructsFollowTheirFormulas) {
    std::vector<gallery_formula> gallery = formula_gallery();
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        ASSERT_NE(g.construct, nullptr);
        g.doc->Formula()->Layout(dc());
        CNfContainer* c = g.construct;
        int32_t u = c->Unit();
        int32_t h, a;
        font_of(dc(), c, h, a);
        EXPECT_EQ(u, h / 2);
        if (auto* f = dynamic_cast<CNfFraction*>(c)) {
            CEPart *n = f->GetNumerator(), *d = f->GetDenominator();
            int32_t w = std::max(n->GetSize().cx, d->GetSize().cx) + (h / 4) * 2;
            EXPECT_EQ(cell(n), at((w - n->GetSize().cx) / 2, 0, n));
            EXPECT_EQ(cell(d), at((w - d->GetSize().cx) / 2, n->GetSize().cy + 12 + 20, d));
            EXPECT_EQ(f->GetSize(), (gdi_size{w, n->GetSize().cy + 32 + d->GetSize().cy}));
            EXPECT_EQ(f->LinePos(), n->GetSize().cy);
            EXPECT_EQ(f->GetOrigin().y, n->GetSize().cy + h / 5 - a + h);
        } else if (auto* r = dynamic_cast<CNfRoot*>(c)) {
            CEPart *i = r->GetIndex(), *q = r->GetRadicand();
            int32_t ff = 4 * u / 10;
            gdi_rect ir{0, q->GetSize().cy / 2 - i->GetSize().cy, i->GetSize().cx, q->GetSize().cy / 2};
            if (ir.top < 0) ir = {0, 0, ir.right, i->GetSize().cy};
            if (i->GetSize().cx < 4 * ff) ir = {4 * ff - i->GetSize().cx, ir.top, 4 * ff, ir.bottom};
            gdi_rect qr = at(ir.right + 2 * ff, ff + 30, q);
            ir.top += 30;
            ir.bottom += 30;
            EXPECT_EQ(cell(i), ir);
            EXPECT_EQ(cell(q), qr);
            EXPECT_EQ(r->GetOrigin().y, qr.top + q->GetOrigin().y);
        } else if (auto* s = dynamic_cast<CNfRoot2*>(c)) {
            CEPart* q = s->GetInner();
            int32_t aa = 4 * u / 10;
            EXPECT_EQ(cell(q), at(aa * 55 / 10, aa, q));
            EXPECT_EQ(s->GetSize().cx, aa + aa * 55 / 10 + q->GetSize().cx);
        } else if (auto* in = dynamic_cast<CNfIntegral*>(c)) {
            CEPart *sg = in->GetSign(), *up = in->GetUpper(), *lo = in->GetLower(), *b = in->GetBody();
            gdi_size ss = sg->GetSize();
            int32_t st = up->GetSize().cy / 5 + (ss.cy / 3 < up->GetSize().cy ? up->GetSize().cy / 5 : 0);
            EXPECT_EQ(cell(sg), at(0, st, sg));
            EXPECT_EQ(cell(up).left, ss.cx + ss.cx / 10);
            EXPECT_EQ(cell(lo).left, 3 * ss.cx / 5);
            EXPECT_EQ(cell(lo).top, ((st + ss.cy) * 21) / 30 - lo->GetSize().cy / 2);
            EXPECT_EQ(cell(b).left, std::max(cell(up).right, cell(lo).right));
            EXPECT_EQ(cell(b).top + b->GetOrigin().y, st + ss.cy / 2);
            EXPECT_EQ(in->GetOrigin().y, cell(b).top + b->GetOrigin().y);
        } else if (auto* sm = dynamic_cast<CNfSigma*>(c)) {
            CEPart *sg = sm->GetSign(), *up = sm->GetUpper(), *lo = sm->GetLower(), *b = sm->GetBody();
            int32_t col = std::max({up->GetSize().cx, sg->GetSize().cx, lo->GetSize().cx});
            EXPECT_EQ(cell(up), at((col - up->GetSize().cx) / 2, 0, up));
            EXPECT_EQ(cell(sg), at((col - sg->GetSize().cx) / 2, up->GetSize().cy, sg));
            EXPECT_EQ(cell(lo).top, cell(sg).top + sg->GetOrigin().y + 20);
            EXPECT_EQ(cell(b).left, cell(sg).right);
            EXPECT_EQ(cell(b).top, cell(sg).top + (sg->GetSize().cy * 11) / 20 - b->GetOrigin().y);
        } else if (auto* l = dynamic_cast<CNfLimit*>(c)) {
            CEPart *lo = l->GetLower(), *b = l->GetBody();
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
            EXPECT_EQ(cell(x).top - cell(n).top, (3 * n->GetSize().cy) / 4 - x->GetSize().cy / 2);
            EXPECT_EQ(cell(ar).left, n->GetSize().cx + n->GetSize().cx / 10 + x->GetSize().cx);
        } else if (auto* e3 = dynamic_cast<CNfSin3*>(c)) {
            EXPECT_EQ(cell(e3->GetArgument()).top, cell(e3->GetName()).top);
            EXPECT_EQ(e3->GetOrigin().y, e3->GetName()->GetOrigin().y);
        } else if (auto* p = dynamic_cast<CNfProbability*>(c)) {
            auto* sg = static_cast<CEPart*>(p->GetLeftIndex()->GetNext());
            int32_t lw = p->GetLeftIndex()->GetSize().cx;
            EXPECT_EQ(cell(sg).left, lw);
            EXPECT_EQ(cell(p->GetRightIndex()).left, lw + sg->GetSize().cx - sg->GetSize().cx / 5);
            EXPECT_EQ(p->GetOrigin().y, sg->GetOrigin().y);
        } else if (auto* ub = dynamic_cast<CNfUpperBottomFormula*>(c)) {
            // A pre-script before its base: right-aligned, the gap after it.
            EXPECT_EQ(ub->GapFirst(), 0);
            EXPECT_EQ(cell(ub->GetUpper()).right, cell(ub->GetLower()).right);
            EXPECT_EQ(ub->GetSize().cx, u / 5 + std::max(cell(ub->GetUpper()).right, cell(ub->GetLower()).right));
        } else if (auto* k = dynamic_cast<CNfColumnConstruct*>(c)) {
            // Rows right-aligned, 10 apart; the long division leaves its
            // divisor out of the stack.
            int32_t right = cell(k->GetBox(0)).right;
            bool division = dynamic_cast<CNfLongDivision*>(c) != nullptr;
            bool cross = dynamic_cast<CNfLongCordMultiplication*>(c) != nullptr;
            if (!cross) {
                int prev = -1;
                for (int i = 0; i < k->Count(); ++i) {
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
                int beside = dynamic_cast<CNfLongMultiplication*>(c) ? 1 : k->Count() - 2;
                EXPECT_EQ(cell(k->GetSign()).top, cell(k->GetBox(beside)).top);
                EXPECT_EQ(k->GetSize().cx, k->GetSign()->GetSize().cx + [&] {
                    int32_t wmax = 0;
                    for (int i = 0; i < k->Count(); ++i)
                        wmax = std::max(wmax, k->GetBox(i)->GetSize().cx);
                    return wmax;
                }() + 30);
            }
            if (cross) {
                gdi_size nominal;
                static_cast<CEEoc*>(k->EndMark())->GetNominalCharSize(nominal);
                EXPECT_EQ(cell(k->GetBox(1)).right, [&] {
                    int32_t c0 = std::max({k->GetBox(0)->GetSize().cx, k->GetBox(2)->GetSize().cx,
                                           k->GetBox(4)->GetSize().cx});
                    int32_t c1 = std::max({k->GetBox(1)->GetSize().cx, k->GetBox(3)->GetSize().cx,
                                           k->GetBox(5)->GetSize().cx});
                    return c0 + 4 * nominal.cx + 100 + c1;
                }());
                EXPECT_GE(cell(k->GetBox(2)).height(), 0);
            }
            EXPECT_EQ(c->GetOrigin().y, cell(k->GetBox(0)).top + k->GetBox(0)->GetOrigin().y);
        } else if (auto* up = dynamic_cast<CNfUpperFormula*>(c)) {
            // x² fits to the x before it.
            CEPart* base = up->Base();
            ASSERT_NE(base, nullptr);
            int32_t f = up->GetInner()->GetSize().cy - (3 * base->GetSize().cy) / 4;
            EXPECT_EQ(up->GetOrigin().y, base->GetOrigin().y + std::max(0, f));
            EXPECT_EQ(cell(up->GetInner()).left, u / 5);
        }
    }
}
