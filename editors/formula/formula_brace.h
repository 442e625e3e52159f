// Boxes beside and under a middle part: three boxes (a middle box with a
// script-size box on each side, both at subscript height), and the
// horizontal under-brace that spans the middle one of three parts with a
// label below it (the brace is the curly brace glyph of the symbol face
// turned by 90 degrees).
#pragma once

#include "editors/formula/formula_construct.h"

class CNf3Box : public CNfContainer {
    FORMULA_CLASS(CNf3Box)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    int Init(int level) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;

    virtual CNfContainer* GetLeftBox() const { return left_; }
    virtual CNfContainer* GetRightBox() const { return right_; }
    CNfContainer* GetMiddleBox() const { return middle_; }

  private:
    CNfContainer* left_ = nullptr;
    CNfContainer* middle_ = nullptr;
    CNfContainer* right_ = nullptr;
};

class CNfHorizonParenthesis : public CNfContainer {
    FORMULA_CLASS(CNfHorizonParenthesis)
  public:
    CNfHorizonParenthesis();
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    int Init(int level) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;

    // Builds the brace font for a span width (the symbol face turned by 90
    // degrees, its cell height 10 % above the span) and answers the height
    // of the brace band.
    virtual int32_t SetBraceFont(gdi_dc* dc, int32_t span);
    // The band under the second part from a top y.
    virtual void GetBraceRect(gdi_rect& out, int32_t top, int32_t band);

    CNfContainer* GetPart(int i) const { return parts_[i]; }
    CNfContainer* GetLabel() const { return label_; }
    const std::string& BraceGlyph() const { return glyph_; }
    const gdi_rect& BraceRect() const { return brace_; }
    const gdi_font& BraceFont() const { return font_; }

  private:
    int Index(const CEPart* child) const;
    std::string glyph_, normal_glyph_, tall_glyph_;
    gdi_rect brace_{};
    gdi_font font_;
    CNfContainer* parts_[3] = {};
    CNfContainer* label_ = nullptr;
    gdi_point part_at_[3] = {};
    gdi_point label_at_{};
};
