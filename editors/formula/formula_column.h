// Column arithmetic as taught at school: column addition, subtraction and
// multiplication, the cross-multiplication diagram of factorising
// quadratics, and long division. Each is a fixed grid of editable boxes
// with rules and signs drawn between them; carries and remainders are
// further rows. The number of boxes is fixed when the construct is made.
#pragma once

#include <vector>

#include "editors/formula/formula_construct.h"

// The shared base: an optional sign and the boxes in order, routed up and
// down the chain.
class CNfColumnConstruct : public CNfContainer {
  public:
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    int Count() const { return int(boxes_.size()); }
    CNfContainer* GetBox(int i) const { return boxes_[size_t(i)]; }
    CNfSymbol* GetSign() const { return sign_; }

  protected:
    // The sign (when given), then the boxes; minimum is the fewest boxes
    // the construct takes.
    int InitBoxes(int count, int level, std::string_view sign);
    // The stored form: the sign when the construct has one, the count and
    // the box references. A count below the minimum, beyond the bytes left
    // or unlike the boxes read fails the load.
    void SerializeBoxes(arc_archive& ar, bool has_sign, int minimum, int exact);
    int Index(const CEPart* box) const;
    gdi_rect Rect(int i) const;
    CNfSymbol* sign_ = nullptr;
    std::vector<CNfContainer*> boxes_;
};

// Addition, subtraction and multiplication: rows right-aligned, the sign at
// the left edge.
class CNfStackedColumns : public CNfColumnConstruct {
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    CNfContainer* GetRow(int i) const { return GetBox(i); }

  protected:
    // The row the sign stands beside.
    virtual int SignRow() const { return Count() - 2; }
    void DrawRule(gdi_dc* dc, int row);
};

class CNfLongAddition : public CNfStackedColumns {
    FORMULA_CLASS(CNfLongAddition)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    virtual int InitWithRows(int rows, int level);
};

class CNfLongSubtraction : public CNfStackedColumns {
    FORMULA_CLASS(CNfLongSubtraction)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
};

class CNfLongMultiplication : public CNfStackedColumns {
    FORMULA_CLASS(CNfLongMultiplication)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    virtual int InitWithRows(int rows, int level);
    CNfContainer* GetMultiplicand() const { return GetBox(0); }
    CNfContainer* GetMultiplier() const { return GetBox(1); }
    CNfContainer* GetPartialProduct(int i) const { return GetBox(i + 2); }
    CNfContainer* GetProduct() const { return GetBox(Count() - 1); }

  protected:
    int SignRow() const override { return 1; }
};

class CNfLongCordMultiplication : public CNfColumnConstruct {
    FORMULA_CLASS(CNfLongCordMultiplication)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    void SetBold(int flag) override;
    void SetItalic(int flag) override;
    // The rules follow the diagram's look: taken back with it (undo) and
    // given again to a diagram read from a file (they are not stored).
    void CopyLook(CEPart* snapshot) override;
    bool AfterLoad() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    int32_t RuleWidth() const { return rule_width_; }

  private:
    CEPart* Route(CEPart* child, int direction);
    // 20 when the diagram is bold (Bold reaches its end mark too), else 12.
    int32_t RuleWidthOfLook();
    int32_t rule_width_ = 12;
    int32_t row_top_[4] = {}, row_height_[4] = {};
    int32_t a_ = 0, h_ = 0, big_h_ = 0, column2_x_ = 0;
};

class CNfLongDivision : public CNfColumnConstruct {
    FORMULA_CLASS(CNfLongDivision)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    virtual int InitWithRows(int rows, int level);
    CNfContainer* GetQuotient() const { return GetBox(0); }
    CNfContainer* GetDivisor() const { return GetBox(1); }
    CNfContainer* GetDividend() const { return GetBox(2); }
    CNfContainer* GetWorkRow(int i) const { return GetBox(i + 3); }
};
