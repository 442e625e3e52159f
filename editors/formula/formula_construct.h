// The construct base. CNfContainer is at once the base of every construct
// (a fraction, a root, a column addition) and the plain editable box the
// constructs are built from (a numerator, a radicand, a row). Also the two
// script boxes, the one-box construct base and the fixed-text box of signs
// and names.
#pragma once

#include "editors/formula/formula_container.h"

class CNfContainer : public CEHorizontalContainer {
    FORMULA_CLASS(CNfContainer)
  public:
    void serialize(arc_archive& ar) override;
    int GetKind() const override { return kPartKindFormula; }
    int GetSubKind() const override { return kSubKindConstruct; }
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;

    virtual int InsertPart(CEPart* part);
    virtual int Init(int level);
    virtual int GetCharClass(std::string_view text);

    int Level() const { return level_; }
    // The end mark (the last child).
    CEPart* EndMark() const { return LastChild(); }
    // The width of the end mark after a box: half the construct font's
    // text height, the unit of the construct layouts.
    int32_t Unit() const;

  protected:
    void SetLevel(int level) { level_ = level; }
    // Creates a box of a class, initialises it at a level and inserts it
    // before the end mark. Returns the result of its Init (1 on success).
    template <class Box>
    int AddBox(Box*& box, int level) {
        box = new Box;
        int r = box->Init(level);
        if (r != 1) {
            delete box;
            box = nullptr;
            return r;
        }
        InsertBefore(EndMark(), box);
        return 1;
    }
    // Layout helpers: every box gets the construct's line; a box's width,
    // height and ascent.
    void GiveBoxesLine();
    // True when the box pointer names one of the construct's own children.
    bool OwnsChild(const CEPart* p) const { return p && p->GetParent() == this; }
    // The text height and ascent of the end mark's font, measured on the
    // device (fonts selected and restored).
    void MeasureFont(gdi_dc* dc, int32_t& height, int32_t& ascent);
    // The construct's strokes: a solid pen in the formula colour.
    int32_t StrokeWidth(int normal, int bold);
    // Shifts rectangles down when the smallest top is negative.
    static void ShiftDown(std::initializer_list<gdi_rect*> rects);
    static gdi_rect UnionWithUnit(std::initializer_list<const gdi_rect*> rects);

  private:
    int32_t level_ = 0;
};

// A script box: level 1 becomes 2, any other 3.
class CNfUpperContainer : public CNfContainer {
    FORMULA_CLASS(CNfUpperContainer)
  public:
    int Init(int level) override;
};

class CNfBottomContainer : public CNfContainer {
    FORMULA_CLASS(CNfBottomContainer)
  public:
    int Init(int level) override;
};

// A construct of one inner box.
class CNfNumericalFormula : public CNfContainer {
    FORMULA_CLASS(CNfNumericalFormula)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* LastCaretPart() override;
    int InsertPart(CEPart* part) override;
    int Init(int level) override;

    virtual int InitWithClass(const arc_class& cls, int level);
    virtual int InitWithContent(CEPart* part, int level);
    CEPart* GetInner() const { return inner_; }

  protected:
    CEPart* inner_ = nullptr;
};

// Fixed characters: the integral sign, "lim", a function name, the sign of
// a column calculation. Never hit, never entered.
class CNfSymbol : public CNfContainer {
    FORMULA_CLASS(CNfSymbol)
  public:
    CEPart* HitTest(int32_t, int32_t) override { return nullptr; }
    void SetItalic(int) override {}
    CEPart* FirstCaretPart() override;
    CEPart* LastCaretPart() override;

    virtual int SetText(std::string_view text, const CEAttributeRef& attribute);
    virtual int InitWithText(std::string_view text, int level, int cls, int large);
    // The text of the characters.
    std::string Text();
};

// The targets of caret routing.
CEPart* formula_before_construct(CNfContainer* construct);
CEPart* formula_after_construct(CNfContainer* construct);
CEPart* formula_start_of(CEPart* box);
CEPart* formula_end_of(CEPart* box);
// The character attribute of a box's end mark (the box's font).
CECharacterAttribute* formula_box_attribute(const CEPart* box);
