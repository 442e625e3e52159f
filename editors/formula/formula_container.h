// Containers: the parts that hold other parts. A container keeps an ordered
// list of children that always ends with an end mark (CEEoc) and a list of
// line objects; the horizontal container breaks its children into lines and
// places them left to right (the layout of every construct), the vertical
// one stacks columns; the question container is the top of a tree and
// answers what parts ask up the tree (frame type, colour).
#pragma once

#include <vector>

#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_lines.h"
#include "editors/formula/formula_part.h"

class CEContainer : public CEPart {
    FORMULA_CLASS(CEContainer)
  public:
    CEContainer() = default;
    ~CEContainer() override;
    void serialize(arc_archive& ar) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;
    bool AfterLoad() override;

    // Children in order.
    CEPart* FirstChild() const { return first_; }
    CEPart* LastChild() const { return last_; }
    int ChildCount() const { return count_; }
    const std::vector<CEContainerLine*>& Lines() const { return lines_; }

    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* HitTest(int32_t x, int32_t y) override;
    int PickAt(int32_t x, int32_t y) override;
    int PickAt2(int32_t x, int32_t y) override;
    CEPart* HitTestFrame(gdi_dc* dc, int32_t x, int32_t y, int reserved) override;
    int GetKind() const override { return kPartKindContainer; }
    void AppendText(std::string& text) override;
    CEPart* FindById(int id) override;
    void SerializeIds(arc_archive& ar) override;
    void ClearIds() override;
    void MoveBy(const gdi_point& offset) override;
    CEPart* FindPart(CEPart* part) override;
    void SetBold(int flag) override;
    void SetItalic(int flag) override;
    int IsBold(int* all) override;
    int IsItalic(int* all) override;
    CEPart* CloneLook() override;
    void CopyLook(CEPart* snapshot) override;
    void RescaleFontSize(int new_base, int old_base) override;
    void SetTwoByteFontType(int type) override;
    void SetSchoolType(int type) override;
    void SetBlankFrameContentShown(int shown) override;
    int HasBlankFrame() override;
    void SetBlankFrameMargins(int a, int b, int c, int d, int e, int f) override;
    void GetMaxFontSize(int* size) override;
    int AppendToExpression(CZExContainer* target) override;

    // Appends a new end mark with the attribute (the default attribute, "ＭＳ
    // 明朝" at 10.5 pt, without one).
    virtual bool AppendEndMark(const CEAttributeRef& attribute);
    virtual CEPart* HitTestChildren(int32_t x, int32_t y);
    virtual void GetContentRect(gdi_rect& r);
    virtual void RemoveSoftBreaks();
    virtual void CopyFrom(CEContainer* source);
    virtual void CopyFromExtra(CEContainer* source);
    virtual void RemoveOperatorSpaces();

    void AppendPart(CEPart* part);
    void InsertBefore(CEPart* reference, CEPart* part);
    void InsertAfter(CEPart* reference, CEPart* part);
    void RemovePart(CEPart* part);
    void RemoveLine(CEContainerLine* line);
    void AddLine(CEContainerLine* line);
    // Sets the frame line of every line of this container and, recursively,
    // of every container below it.
    void SetFrameLine(CELine* frame_line);

  protected:
    void DeleteChildren();
    void DeleteLines();

  private:
    CEPart* first_ = nullptr;
    CEPart* last_ = nullptr;
    int count_ = 0;
    std::vector<CEContainerLine*> lines_;
};

// The look snapshot of a container.
class CEDummyContainer : public CEContainer {
    FORMULA_CLASS(CEDummyContainer)
};

class CEPartContainer : public CEContainer {
    FORMULA_CLASS(CEPartContainer)
  public:
    CEPartContainer();
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;

    CEContainerLine* OwnLine() const { return own_line_; }
    gdi_point PositionOffset() const { return offset_; }

    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    bool DrawFocusFrame(gdi_dc* dc) override;
    void SetLine(CEContainerLine* line) override;
    CEPart* HitTest(int32_t x, int32_t y) override;
    CEPart* HitTestFrame(gdi_dc* dc, int32_t x, int32_t y, int reserved) override;
    void MoveBy(const gdi_point& offset) override;
    bool AppendEndMark(const CEAttributeRef& attribute) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;

    virtual void ApplyOffset();
    virtual bool Initialize(const gdi_point& offset, const CEAttributeRef& attribute);
    virtual int ComputeExtent(int mode);
    virtual CEPart* FirstCaretPart();
    virtual CEPart* LastCaretPart();
    virtual void Arrange(gdi_dc* dc, CECharacterAttribute** current);
    virtual void ArrangeVertical(gdi_dc* dc, CECharacterAttribute** current);
    virtual void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current);

  protected:
    void SetOwnLine(CEContainerLine* line) { own_line_ = line; }

  private:
    CEContainerLine* own_line_ = nullptr;
    gdi_point offset_{};
};

class CEHorizontalContainer : public CEPartContainer {
    FORMULA_CLASS(CEHorizontalContainer)
  public:
    gdi_point LastBaseline() const { return last_baseline_; }
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeVertical(gdi_dc* dc, CECharacterAttribute** current) override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;

  protected:
    // The line layout: children in lines left to right.
    void ArrangeLines();

  private:
    gdi_point last_baseline_{};
};

class CEVerticalContainer : public CEPartContainer {
    FORMULA_CLASS(CEVerticalContainer)
  public:
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeVertical(gdi_dc* dc, CECharacterAttribute** current) override;
    void ApplyOffset() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;

  private:
    void ArrangeColumns();
};

// Frame types of the string objects.
enum : int { kFrameText = 1, kFrameFormula = 2, kFrameThird = 3 };

class CEQuestionContainer : public CEContainer {
    FORMULA_CLASS(CEQuestionContainer)
  public:
    void serialize(arc_archive& ar) override;
    int GetSubKind() const override { return kSubKindQuestion; }
    int IsInTextFrame() override { return frame_type_ == kFrameText; }
    int IsInFormulaFrame() override { return frame_type_ == kFrameFormula; }
    int IsInFrameType3() override { return frame_type_ == kFrameThird; }
    int GetFrameValue() override { return frame_value_; }
    int GetFrameFlag() override { return frame_flag_; }
    gdi_color GetColour() override { return colour_; }
    virtual int TestPart(CEPart* part);
    virtual void SetColour(gdi_color c) { colour_ = c; }
    void SetFrameType(int t) { frame_type_ = t; }
    int GetFrameType() const { return frame_type_; }
    void SetFrameFlag(int f) { frame_flag_ = f; }

  private:
    int frame_type_ = kFrameText;
    int frame_value_ = 0;
    int frame_flag_ = 0;
    gdi_color colour_ = 0;
};

// The line a part lies on inside its container, or none.
CEContainerLine* formula_line_of(CEPart* p);
// True for a line break or an end mark (CEReturnChar or a subclass).
bool formula_is_return(const CEPart* p);
