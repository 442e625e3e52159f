// Function constructs: a function name with its argument (sin x), the same
// with an exponent after the name (sin²x), a letter with a raised box (e to
// a power), the logarithm with and without a base, the permutation and
// combination signs with their two indices, and the function range that
// holds fixed parts between one or two editable boxes (the "f(x) =" of a
// function graph's label).
#pragma once

#include <vector>

#include "editors/formula/formula_construct.h"

// A name followed by one argument box. Both are children of the construct; the pointers are
// shortcuts to them and free nothing. Derived classes reuse the two slots.
class CNfSin : public CNfContainer {
    FORMULA_CLASS(CNfSin)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* LastCaretPart() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    // Answers 1 on success; with another result the construct may be only partly built.
    virtual int InitWithName(std::string_view text, int level);
    int AppendToExpression(CZExContainer* target) override;
    CNfContainer* GetArgument() const { return argument_; }
    CNfSymbol* GetName() const { return name_; }

  protected:
    CNfSymbol* name_ = nullptr;
    // An ordinary box here, a raised one in CNfSin3.
    CNfContainer* argument_ = nullptr;
};

// Adds a raised box between name and argument. The exponent is a child of its own, so it has a
// separate stored field and its own caret moves.
class CNfSin2 : public CNfSin {
    FORMULA_CLASS(CNfSin2)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int InitWithName(std::string_view text, int level) override;
    int AppendToExpression(CZExContainer* target) override;
    CNfContainer* GetExponent() const { return exponent_; }

  private:
    // Null until InitWithName has put the box into the tree, or until it is loaded.
    CNfContainer* exponent_ = nullptr;
};

// e to a power: the name in the roman italic face and a raised box, which
// GetArgument answers.
class CNfSin3 : public CNfSin {
    FORMULA_CLASS(CNfSin3)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int InitWithName(std::string_view text, int level) override;
    int AppendToExpression(CZExContainer* target) override;
};

// Holds the sign, a lowered base box and the argument, in this order. The caret starts from the
// argument at the end and reaches the base by moving left, up or down.
class CNfLogarithm : public CNfContainer {
    FORMULA_CLASS(CNfLogarithm)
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
    int AppendToExpression(CZExContainer* target) override;
    CNfContainer* GetBase() const { return base_; }
    CNfContainer* GetArgument() const { return argument_; }

  private:
    CNfSymbol* sign_ = nullptr;
    CNfContainer* base_ = nullptr;
    CNfContainer* argument_ = nullptr;
};

// Stands beside CNfLogarithm, not below it, so a test for that class does not cover this one; it
// has no base box.
class CNfCommonLogarithm : public CNfContainer {
    FORMULA_CLASS(CNfCommonLogarithm)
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
    int AppendToExpression(CZExContainer* target) override;
    CNfContainer* GetArgument() const { return argument_; }

  private:
    CNfSymbol* sign_ = nullptr;
    CNfContainer* argument_ = nullptr;
};

// Kind 1 the permutation sign "P", 2 the combination sign "C".
class CNfProbability : public CNfContainer {
    FORMULA_CLASS(CNfProbability)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    CEPart* LastCaretPart() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    // Any kind but 1 shows "C". The value is kept as given until a load derives it from the sign
    // again.
    virtual int InitWithKind(int kind, int level);
    CNfContainer* GetLeftIndex() const { return left_; }
    CNfContainer* GetRightIndex() const { return right_; }
    int Kind() const { return kind_; }

  private:
    CNfContainer* left_ = nullptr;
    CNfSymbol* sign_ = nullptr;
    CNfContainer* right_ = nullptr;
    // Not part of the stored data; AfterLoad sets it from the sign's text.
    int kind_ = 0;
};

// The visible boxes are children of the construct and the visible fixed parts children of the
// middle box. What is hidden has no parent and is held by the pointers below, so content typed
// into a box survives hiding and showing it.
class CNfFunctionRange : public CNfContainer {
    FORMULA_CLASS(CNfFunctionRange)
  public:
    ~CNfFunctionRange() override;
    void serialize(arc_archive& ar) override;
    // Overridden with owned_objects because the hidden parts are outside the child list that the
    // base class knows.
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;
    bool AfterLoad() override;
    CEPart* HitTest(int32_t x, int32_t y) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* FirstCaretPart() override;
    CEPart* LastCaretPart() override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;

    virtual int InitWithParts(const std::vector<CEPart*>& parts, int level);
    // The first three parts are shown at once, the fourth only in the one-sided form. Any of them
    // may be null when the construct is built.
    virtual int InitWithBounds(CEPart* fixed1, CEPart* fixed2, CEPart* fixed3, CEPart* fixed4,
                               const std::vector<CEPart*>& left, const std::vector<CEPart*>& right, int level);
    virtual void ShowLeftBox(int flag);
    // Also rearranges the left box if that is shown, as the one-sided form places it behind the
    // middle.
    virtual void ShowRightBox(int flag);
    int LeftShown() const { return left_shown_; }
    int RightShown() const { return right_shown_; }
    // Answers the box even while it is hidden, and null if there is none; LeftShown tells whether
    // it is in the tree.
    CNfContainer* LeftBox() const { return left_; }
    CNfContainer* MiddleBox() const { return middle_; }
    CNfContainer* RightBox() const { return right_; }

  protected:
    int MakeMiddle(int level, const std::vector<CEPart*>& parts);
    // The flags are stored and must match the parents of the boxes; change them through
    // ShowLeftBox and ShowRightBox.
    int32_t left_shown_ = 0;
    int32_t right_shown_ = 0;
    CNfContainer* left_ = nullptr;
    CNfContainer* middle_ = nullptr;
    CNfContainer* right_ = nullptr;
    // In order: the part before the central one, the central one, the part after it, and the
    // replacement used when only the left box is shown. The second is the anchor beside which the
    // others are inserted. All are null after InitWithParts.
    CEPart* fixed_[4] = {};
};
