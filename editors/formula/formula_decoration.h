// Marks drawn above a content or above a single part, and one spaced
// character: the ornaments (the dot of a recurring decimal and the bar of a
// complement set over one letter, each standing just before the part it
// decorates), the complement-set bar over a whole content, the arc over a
// content (as over the name of an arc, AB), the two vector arrows, and the
// ratio colon, a formula character three times as wide as its glyph.
#pragma once

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_construct.h"

// An ornament decorates the part after it: the caret never stands between
// them, and selecting it highlights that part too.
class CNfOrnamentation : public CEPart {
    FORMULA_CLASS(CNfOrnamentation)
  public:
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc*, CECharacterAttribute**) override { return true; }
    int GetKind() const override { return kPartKindOrnament; }
    void Delete() override;
    void GetRegionRect(gdi_rect& r) override;
    void PrepareDelete() override;
};

// The sub-kind of the ornaments whose MathML form covers the part after.
constexpr int kSubKindOrnament = 102;

class CNfRecurringDecimal : public CNfOrnamentation {
    FORMULA_CLASS(CNfRecurringDecimal)
  public:
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int GetSubKind() const override { return kSubKindOrnament; }
};

class CNfRemainderSet : public CNfOrnamentation {
    FORMULA_CLASS(CNfRemainderSet)
  public:
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int GetSubKind() const override { return kSubKindOrnament; }
};

class CNfRemainderSetContainer : public CNfNumericalFormula {
    FORMULA_CLASS(CNfRemainderSetContainer)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
};

class CNfArc : public CNfNumericalFormula {
    FORMULA_CLASS(CNfArc)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    // Capital letters upright (class 8).
    int GetCharClass(std::string_view text) override;
};

class CNfVector : public CNfNumericalFormula {
    FORMULA_CLASS(CNfVector)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int GetCharClass(std::string_view text) override;

  protected:
    // The band above the content that holds the arrow.
    int32_t Band() const;
};

// The vector over an italic capital: a little wider, so that the arrow
// clears the letter's slant.
class CNfVector2 : public CNfVector {
    FORMULA_CLASS(CNfVector2)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    // Capital letters italic (class 14).
    int GetCharClass(std::string_view text) override;
};

class CNfRetio : public CNfCharacter {
    FORMULA_CLASS(CNfRetio)
  public:
    CNfRetio() = default;
    explicit CNfRetio(uint16_t id) : CNfCharacter(id) {}
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int AppendToExpression(CZExContainer* target) override;
};
