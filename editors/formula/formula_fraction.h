// Constructs that stack or enclose boxes with drawn strokes: the fraction,
// the division bracket (a divisor left of a closing bracket, the dividend
// under a bar), the root with an index and the two square roots.
#pragma once

#include "editors/formula/formula_construct.h"

class CNfFraction : public CNfContainer {
    FORMULA_CLASS(CNfFraction)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    int AppendToExpression(CZExContainer* target) override;
    CNfContainer* GetNumerator() const { return numerator_; }
    CNfContainer* GetDenominator() const { return denominator_; }
    int32_t LinePos() const { return line_pos_; }
    int32_t LineWidth() const { return line_width_; }

  private:
    CNfContainer* numerator_ = nullptr;
    CNfContainer* denominator_ = nullptr;
    int32_t line_pos_ = 0;
    int32_t line_width_ = 12;
};

// The shared shape of the division and the root: two boxes, the caret
// moving from the first to the second.
class CNfTwoBoxConstruct : public CNfContainer {
  public:
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    bool AfterLoad() override;

  protected:
    void SerializeBoxes(arc_archive& ar, const arc_class& first_class);
    CNfContainer* first_ = nullptr;
    CNfContainer* second_ = nullptr;
};

class CNfDivision : public CNfTwoBoxConstruct {
    FORMULA_CLASS(CNfDivision)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    CNfContainer* GetDivisor() const { return first_; }
    CNfContainer* GetDividend() const { return second_; }
};

class CNfRoot : public CNfTwoBoxConstruct {
    FORMULA_CLASS(CNfRoot)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    int AppendToExpression(CZExContainer* target) override;
    CNfContainer* GetIndex() const { return first_; }
    CNfContainer* GetRadicand() const { return second_; }
};

class CNfRoot2 : public CNfNumericalFormula {
    FORMULA_CLASS(CNfRoot2)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int AppendToExpression(CZExContainer* target) override;

  protected:
    // Where the sign starts: R.left + b for this root, R.left + b/2 for the
    // narrower one.
    virtual int32_t SignStart(const gdi_rect& r, int32_t b) const { return r.left + b; }
};

class CNfRoot3 : public CNfRoot2 {
    FORMULA_CLASS(CNfRoot3)

  protected:
    int32_t SignStart(const gdi_rect& r, int32_t b) const override { return r.left + b / 2; }
};

// The radical sign of the three roots over the construct rectangle r and
// the radicand rectangle q, starting at x0.
void formula_draw_radical(gdi_dc* dc, CNfContainer* root, int32_t x0, const gdi_rect& r, const gdi_rect& q);
