// Scripts: a superscript or subscript is a construct of its own that stands
// in the line beside its base and fits itself to it: the part just before
// the wrapper, or for a script written in front of its base the part just
// after it. The fitting construct takes the base's height and baseline and
// places its script box against it; the base is not moved.
#pragma once

#include "editors/formula/formula_construct.h"

class CNfFitContainer : public CNfNumericalFormula {
    FORMULA_CLASS(CNfFitContainer)
  public:
    void serialize(arc_archive& ar) override;
    CEPart* HitTest(int32_t x, int32_t y) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;

    int Side() const { return side_; }
    void SetSide(int side) { side_ = side; }
    int GapFirst() const { return gap_first_; }
    void SetGapFirst(int g) { gap_first_ = g; }
    CEPart* Base() const { return base_; }
    // The base as a layout finds it, without laying out: the part before
    // the wrapper for a script after its base (side 1), the part after it
    // otherwise.
    CEPart* NeighbourBase() const;

  protected:
    // Finds the base again (at the start of every layout).
    void FindBase();
    // True when there is a base to fit to (none, or an end mark, is not one).
    bool HasBase() const { return base_ && base_->GetKind() != kPartKindEndMark; }
    // A base after the wrapper is measured first, as it follows in the line.
    void MeasureFollowingBase(gdi_dc* dc, CECharacterAttribute** current);
    CEPart* base_ = nullptr;
    int32_t side_ = 1;
    int32_t gap_first_ = 1;
};

class CNfUpperFormula : public CNfFitContainer {
    FORMULA_CLASS(CNfUpperFormula)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    int AppendToExpression(CZExContainer* target) override;
};

class CNfBottomFormula : public CNfFitContainer {
    FORMULA_CLASS(CNfBottomFormula)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
};

class CNfUpperBottomFormula : public CNfFitContainer {
    FORMULA_CLASS(CNfUpperBottomFormula)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    CNfContainer* GetUpper() const { return upper_; }
    CNfContainer* GetLower() const { return lower_; }

  private:
    CNfContainer* upper_ = nullptr;
    CNfContainer* lower_ = nullptr;
};
