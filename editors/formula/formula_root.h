// The root formula (the wrapper): the part that stands in a line, in a box of
// a construct or in the question container and makes its one construct
// behave as a unit there. The caret stops before it and enters the
// construct only through it. Every construct the model makes is first
// initialised and then wrapped.
//
// Also the three formula-wide settings every stored formula carries: the
// school type, the side space and the lines margin.
#pragma once

#include "editors/formula/formula_container.h"

class CNfContainer;

class CENumericalFormula : public CEPartContainer {
    FORMULA_CLASS(CENumericalFormula)
  public:
    CENumericalFormula();
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;

    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* HitTest(int32_t x, int32_t y) override;
    void SetRect(const gdi_rect& r) override;
    int GetKind() const override { return kPartKindFormula; }
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* EnterPart(int direction) override;
    void GetMaxFontSize(int* size) override;

    // The wrap operations: each returns 1, or the failing result (0 for an
    // argument out of range); on failure the wrapper keeps at most its end
    // mark and the caller deletes it.
    virtual int WrapByClass(const arc_class& cls, int level);
    virtual int WrapPart(CNfContainer* construct);
    virtual int WrapNumericalFormula(CEPart* part, int level);
    virtual int WrapLongMultiplication(int rows, int level);
    virtual int WrapLongDivision(int rows, int level);
    virtual int WrapLongAddition(int rows, int level);
    virtual int WrapLongSubtraction(int level);
    virtual int WrapLongCordMultiplication(int level);
    virtual int WrapMatrix(int columns, int rows, int level);
    virtual int WrapTable(int columns, int rows, int level, int kind);
    virtual int WrapPluralFormula(int rows, int level);
    virtual int WrapHorizonParenthesis(int level);
    virtual int WrapArrowFrame(int level, int direction);
    virtual CNfContainer* GetConstruct() const { return construct_; }

    // Takes the construct's size and origin as the wrapper's own, without
    // measuring it (after the construct was laid out again).
    void TakeConstructSize();

    int Level() const { return level_; }
    int CaretMark() const { return caret_mark_; }
    void SetCaretMark(int m) { caret_mark_ = m; }

  private:
    // Steps 2 to 5 of wrapping, with the construct already made and
    // initialised by `init` (its result returned on failure).
    template <class Init>
    int Wrap(CNfContainer* construct, int level, Init init);
    CNfContainer* construct_ = nullptr;
    int32_t level_ = 0;
    int caret_mark_ = 0;
};

int GetCurrentSchoolType();
void SetCurrentSchoolType(int type);
int GetSideSpace();
void SetSideSpace(int space);
int GetLinesMargin();
void SetLinesMargin(int margin);
// The lines margin is a percentage of the font height: 0 to 100, as the
// settings dialog takes it.
inline constexpr int kFormulaMaxLinesMargin = 100;
