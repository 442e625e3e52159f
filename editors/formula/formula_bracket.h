// Brackets and absolute values: a content box between a left and a right
// bracket glyph of the symbol face "Kelda Kigou1 New", drawn in a font
// built for the height of the content. Fourteen classes share one
// implementation: four bracket kinds (parentheses, square brackets, curly
// braces, tortoise-shell brackets), each as a pair, as a left-only and as a
// right-only bracket, and the left-only and right-only absolute-value bars.
// A left-only bracket at the end of one line of a formula and the matching
// right-only bracket at the start of the next are laid out at one height,
// so that a bracketed expression can be split over two lines. The matrix,
// the table and the brace of simultaneous equations reuse the bracket
// machinery and replace the content steps.
//
// CNfAbsolute is the absolute value whose two bars are lines drawn around a
// padded content.
#pragma once

#include <span>

#include "editors/formula/formula_construct.h"

class CNfParentheses : public CNfNumericalFormula {
    FORMULA_CLASS(CNfParentheses)
  public:
    CNfParentheses();
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int AppendToExpression(CZExContainer* target) override;

    // Whether the other part is the right-only bracket that closes this
    // left-only one across a line break.
    virtual bool IsPartner(const CEPart* other) const;
    virtual void DrawGlyphs(gdi_dc* dc);
    // The steps of the arrange step, in order.
    virtual void PrepareContent(gdi_dc* dc, CECharacterAttribute** current);
    virtual void GetContentSize(gdi_size& size);
    // Picks the normal or the tall pair for the height and builds the
    // bracket font: a cell height 10 % above the content and a width that
    // narrows as the glyph grows.
    virtual void ChooseGlyphs(gdi_dc* dc, const gdi_size& size);
    // Measures the glyphs in the bracket font and sets their cells.
    virtual void MeasureGlyphs(gdi_dc* dc, const gdi_size& size);
    virtual void PlaceContent(gdi_dc* dc, const gdi_size& size);

    // Lays the bracket out again at a given height, the content centred in
    // it, and takes the given origin (the height, origin x and ascent of
    // its partner across a line break). The partner width is not used.
    void LayoutWithHeight(gdi_dc* dc, CECharacterAttribute** current, int32_t partner_width, int32_t height,
                          int32_t origin_x, int32_t ascent);

    const std::string& LeftGlyph() const { return left_; }
    const std::string& RightGlyph() const { return right_; }
    const gdi_rect& LeftCell() const { return left_cell_; }
    const gdi_rect& RightCell() const { return right_cell_; }
    const gdi_font& BracketFont() const { return font_; }

  protected:
    // A pair given as glyph bytes of the symbol face; 0 for no glyph.
    CNfParentheses(uint8_t normal_left, uint8_t normal_right, uint8_t tall_left, uint8_t tall_right);
    void SetGlyphs(uint8_t normal_left, uint8_t normal_right, uint8_t tall_left, uint8_t tall_right);
    // The character height (negative) of the symbol face at the construct's
    // level: the unit of the glyph choice and of the matrix baseline.
    int32_t SymbolHeight();
    // Draws a vertical bar through the middle of a glyph cell, as high as
    // the construct.
    void DrawBar(gdi_dc* dc, const gdi_rect& cell);

    std::string left_, right_;
    gdi_font font_;
    gdi_rect left_cell_{}, right_cell_{};
    std::string normal_left_, normal_right_, tall_left_, tall_right_;
};

// One bracket class with its glyphs (0 for none); a left-only class also
// names the right-only class that closes it across a line break.
#define FORMULA_BRACKET(name, nl, nr, tl, tr)      \
    class name : public CNfParentheses {           \
        FORMULA_CLASS(name)                        \
      public:                                      \
        name() : CNfParentheses(nl, nr, tl, tr) {} \
    };
#define FORMULA_LEFT_BRACKET(name, nl, tl)                  \
    class name : public CNfParentheses {                    \
        FORMULA_CLASS(name)                                 \
      public:                                               \
        name() : CNfParentheses(nl, 0, tl, 0) {}            \
        bool IsPartner(const CEPart* other) const override; \
    };

FORMULA_BRACKET(CNfMiddleParentheses, 0xA5, 0xA6, 0xC5, 0xC6)
FORMULA_BRACKET(CNfLargeParentheses, 0xAB, 0xAC, 0xC7, 0xC8)
FORMULA_BRACKET(CNfMiddleLargeParentheses, 0xCB, 0xCC, 0xC9, 0xCA)
FORMULA_LEFT_BRACKET(CNfLeftParentheses, 0xA3, 0xC3)
FORMULA_BRACKET(CNfRightParentheses, 0, 0xA4, 0, 0xC4)
FORMULA_LEFT_BRACKET(CNfMiddleLeftParentheses, 0xA5, 0xC5)
FORMULA_BRACKET(CNfMiddleRightParentheses, 0, 0xA6, 0, 0xC6)
FORMULA_LEFT_BRACKET(CNfLargeLeftParentheses, 0xAB, 0xC7)
FORMULA_BRACKET(CNfLargeRightParentheses, 0, 0xAC, 0, 0xC8)
FORMULA_LEFT_BRACKET(CNfMiddleLargeLeftParentheses, 0xCB, 0xC9)
FORMULA_BRACKET(CNfMiddleLargeRightParentheses, 0, 0xCC, 0, 0xCA)

#undef FORMULA_BRACKET
#undef FORMULA_LEFT_BRACKET

// The absolute-value bars: the glyphs only size the cells, a bar is drawn.
class CNfLeftAbs : public CNfParentheses {
    FORMULA_CLASS(CNfLeftAbs)
  public:
    CNfLeftAbs() : CNfParentheses(0xCB, 0, 0xC9, 0) {}
    bool IsPartner(const CEPart* other) const override;
    void DrawGlyphs(gdi_dc* dc) override;
};

class CNfRightAbs : public CNfParentheses {
    FORMULA_CLASS(CNfRightAbs)
  public:
    CNfRightAbs() : CNfParentheses(0, 0xCC, 0, 0xCA) {}
    void DrawGlyphs(gdi_dc* dc) override;
};

class CNfAbsolute : public CNfNumericalFormula {
    FORMULA_CLASS(CNfAbsolute)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int AppendToExpression(CZExContainer* target) override;
};

// The fourteen bracket classes in the order of the table of kinds.
std::span<const arc_class* const> formula_bracket_classes();

// The partner equalisation of a container's measurement: when the three
// parts are a formula wrapper ending in a left-only bracket, a line break
// and a formula wrapper starting with its partner, both brackets take the
// taller one's height, origin x and ascent and the wrappers their new
// sizes. Anything else changes nothing.
void formula_equalise_partners(CEPart* first, CEPart* line_break, CEPart* second, gdi_dc* dc,
                               CECharacterAttribute** current);
