// Constructs of a large operator sign with limit boxes and a body: the
// definite and indefinite integrals, the sum and the limit. The sign is a
// symbol box of fixed text in a symbol face ("R" the integral sign, "P" the
// summation sign); none of them draws strokes of its own.
#pragma once

#include "editors/formula/formula_construct.h"

// The definite integral and the sum: upper limit, sign, lower limit, body.
class CNfLimitsConstruct : public CNfContainer {
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    CNfContainer* GetUpper() const { return upper_; }
    CNfContainer* GetLower() const { return lower_; }
    CNfContainer* GetBody() const { return body_; }
    CNfSymbol* GetSign() const { return sign_; }

  protected:
    int InitWith(int level, std::string_view sign, int large);
    CNfContainer* upper_ = nullptr;
    CNfSymbol* sign_ = nullptr;
    CNfContainer* lower_ = nullptr;
    CNfContainer* body_ = nullptr;
};

class CNfIntegral : public CNfLimitsConstruct {
    FORMULA_CLASS(CNfIntegral)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override { return InitWith(level, "R", 1); }
};

class CNfSigma : public CNfLimitsConstruct {
    FORMULA_CLASS(CNfSigma)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override { return InitWith(level, "P", 0); }
};

class CNfIndefiniteIntegral : public CNfContainer {
    FORMULA_CLASS(CNfIndefiniteIntegral)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    CNfContainer* GetBody() const { return body_; }

  private:
    CNfSymbol* sign_ = nullptr;
    CNfContainer* body_ = nullptr;
};

class CNfLimit : public CNfContainer {
    FORMULA_CLASS(CNfLimit)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Init(int level) override;
    CNfContainer* GetLower() const { return lower_; }
    CNfContainer* GetBody() const { return body_; }

  private:
    CNfSymbol* sign_ = nullptr;
    CNfContainer* lower_ = nullptr;
    CNfContainer* body_ = nullptr;
};

// Creates a symbol box with text of a class at a level and inserts it
// before the construct's end mark.
int formula_add_sign(CNfContainer* construct, CNfSymbol*& sign, std::string_view text, int level, int cls,
                     int large);
