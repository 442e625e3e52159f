// The element of a formula tree. A formula (and the text of a string object
// of the editor) is a tree of parts: characters, strings and end marks are
// leaves, containers hold an ordered list of children in lines, and the root
// formula and every construct (a fraction, a root, a column addition) are
// containers too. CEPart carries what every part has, its place in the tree,
// its line, its measured size and the rectangle it occupies, and the virtual
// operations through which layout, drawing, hit testing, caret movement,
// undo and storing work on any part without knowing its class.
//
// Lengths are logical units of the formula view: 0.01 mm with the y axis
// pointing down. The device context is the drawing model of platform/gdi.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_region.h"

class CEContainer;
class CEContainerLine;
class CECharacterAttribute;
// The MathML writer's document and element (formula_xml.h; the forms of
// every class are in formula_mathml.h) and the numeric expression node of
// function graphs, which the model passes through.
class CZpXMLDocument;
class CZpXMLElement;
class CZExContainer;

// The classes of the model, with a run-time class record each.
#define FORMULA_CLASS(name)                           \
  public:                                             \
    static const arc_class klass;                     \
    const arc_class& runtime_class() const override { \
        return klass;                                 \
    }

// Kinds and sub-kinds of parts.
enum : int {
    kPartKindPlain = 0,
    kPartKindCharacter = 1,
    kPartKindFormula = 2,
    kPartKindContainer = 5,
    kPartKindEndMark = 6,
    kPartKindString = 12,
    kPartKindOrnament = 15,
};
enum : int {
    kSubKindReturn = 1,
    kSubKindTab = 2,
    kSubKindSpace = 3,
    kSubKindQuestion = 6,
    kSubKindConstruct = 101,
};

// Directions of EnterPart: the caret comes from the right, from the left,
// from below, from above.
enum : int { kEnterFromRight = 1, kEnterFromLeft = 2, kEnterFromBelow = 3, kEnterFromAbove = 4 };

// Laid-out lengths are held to ±2^24 units (167 m), so that the few sums
// and small multiples the layouts take of them stay within 32 bits whatever
// a file or an edit piles up.
constexpr int64_t kFormulaLayoutLimit = int64_t(1) << 24;
inline int32_t formula_clamp(int64_t v) {
    return int32_t(v < -kFormulaLayoutLimit  ? -kFormulaLayoutLimit
                   : v > kFormulaLayoutLimit ? kFormulaLayoutLimit
                                             : v);
}

// The point test of the drawing model: left and top inside, right and bottom
// outside.
inline bool formula_in_rect(const gdi_rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class CEPart : public arc_object {
    FORMULA_CLASS(CEPart)
  public:
    CEPart();
    ~CEPart() override;
    CEPart(const CEPart&) = delete;
    CEPart& operator=(const CEPart&) = delete;

    void serialize(arc_archive& ar) override;

    // Tree links, kept by the container that holds the part.
    CEContainer* GetParent() const { return parent_; }
    CEContainerLine* GetLine() const { return line_; }
    CEPart* GetPrevious() const { return previous_; }
    CEPart* GetNext() const { return next_; }

    int GetStop() const { return stop_; }
    void SetStop(int stop) { stop_ = stop; }
    const gdi_rect& GetCellRect() const { return cell_; }
    gdi_point GetOrigin() const { return origin_; }
    void SetOrigin(gdi_point p) { origin_ = p; }
    gdi_size GetSize() const { return size_; }
    void SetSize(gdi_size s) { size_ = s; }
    int GetEndMarkFlag() const { return end_mark_flag_; }
    gdi_color GetCaretColour() const { return caret_colour_; }
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }

    virtual int IsPartValid() { return 1; }
    virtual void Measure(gdi_dc* dc, CECharacterAttribute** current);
    virtual bool Draw(gdi_dc* dc, CECharacterAttribute** current);
    virtual bool DrawFocusFrame(gdi_dc* dc);
    virtual void SetLine(CEContainerLine* line);
    virtual CEPart* HitTest(int32_t x, int32_t y);
    virtual void SetRect(const gdi_rect& r);
    virtual void GetRect(gdi_rect& r);
    virtual void GetBoxRect(gdi_rect& r);
    virtual void GetLineOffset(gdi_point& offset);
    virtual int PickAt(int32_t x, int32_t y);
    virtual int PickAt2(int32_t x, int32_t y);
    virtual CEPart* HitTestFrame(gdi_dc* dc, int32_t x, int32_t y, int reserved);
    virtual int GetKind() const { return kPartKindPlain; }
    virtual int GetSubKind() const { return 0; }
    virtual CEPart* PartLeftOf(CEPart* child);
    virtual CEPart* PartRightOf(CEPart* child);
    virtual CEPart* PartAbove(CEPart* child);
    virtual CEPart* PartBelow(CEPart* child);
    // Removes the part from its parent and destroys it.
    virtual void Delete();
    virtual CEPart* EnterPart(int direction);
    virtual void AppendText(std::string& text);
    virtual void GetRegionRect(gdi_rect& r);
    virtual bool GetRegion(gdi_region& region);
    virtual int IsInTextFrame();
    virtual int IsInFormulaFrame();
    virtual int IsInFrameType3();
    virtual int GetFrameValue();
    virtual int IsInSpecialContainer();
    virtual CEPart* FindById(int id);
    virtual void SerializeIds(arc_archive& ar);
    virtual void ClearIds();
    virtual void MoveBy(const gdi_point& offset);
    virtual int GetFrameFlag();
    virtual void PrepareDelete();
    // Takes the part out of its parent's list; the part stays alive.
    virtual void Detach();
    virtual CEPart* FindPart(CEPart* part);
    virtual void SetBold(int flag);
    virtual void SetItalic(int flag);
    virtual int IsBold(int* all);
    virtual int IsItalic(int* all);
    // A new part carrying only this part's look (an undo snapshot); owned by
    // the caller.
    virtual CEPart* CloneLook();
    virtual void CopyLook(CEPart* snapshot);
    virtual gdi_color GetColour();
    // Appends the part's nodes to a numeric expression (the figure editor's
    // function graphs); 0 when the part cannot be converted.
    virtual int AppendToExpression(CZExContainer* target);
    virtual void RescaleFontSize(int new_base, int old_base);
    virtual void SetTwoByteFontType(int type);
    virtual void SetSchoolType(int type);
    virtual void SetBlankFrameContentShown(int shown);
    virtual int HasBlankFrame();
    virtual void SetBlankFrameMargins(int a, int b, int c, int d, int e, int f);
    // The part's MathML form under the parent element (formula_mathml.h):
    // 1 on success, 0 on failure.
    virtual int WriteMathML(CZpXMLDocument document, CZpXMLElement parent, int content_mode, int wrap);
    virtual void GetMaxFontSize(int* size);
    virtual CZpXMLElement WriteSemantics(CZpXMLDocument document, CZpXMLElement parent);

    // After a load whose structure is known to be a tree: the part rebuilds
    // what is not stored. Returns false for data it refuses.
    virtual bool AfterLoad() { return true; }

  protected:
    // The sum of the cell rectangles' left and top over the parent and all
    // its ancestors.
    gdi_point ParentPageOrigin() const;
    void SetCaretColour(gdi_color c) { caret_colour_ = c; }
    void SetEndMarkFlag(int f) { end_mark_flag_ = f; }
    gdi_rect cell_{};
    gdi_point origin_{};
    gdi_size size_{};

  private:
    friend class CEContainer;
    CEContainer* parent_ = nullptr;
    CEContainerLine* line_ = nullptr;
    CEPart* previous_ = nullptr;
    CEPart* next_ = nullptr;
    int stop_ = 1;
    int end_mark_flag_ = 1;
    gdi_color caret_colour_ = 0xFFFFFF;
    int id_ = 0;
};

// A part's laid-out rectangle.
inline gdi_rect part_rect(CEPart* p) {
    gdi_rect r;
    p->GetRect(r);
    return r;
}

// A rectangle of a size with its top left at a point, held to the layout
// limit.
inline gdi_rect placed_rect(int32_t left, int32_t top, gdi_size s) {
    return {left, top, formula_clamp(int64_t(left) + s.cx), formula_clamp(int64_t(top) + s.cy)};
}

// A part's rectangle were its top left at a point.
inline gdi_rect part_placed_at(int32_t left, int32_t top, const CEPart* p) {
    return {left, top, left + p->GetSize().cx, top + p->GetSize().cy};
}

// The look snapshot of a part without a look of its own.
class CEDummyPart : public CEPart {
    FORMULA_CLASS(CEDummyPart)
};

// The stop at or before p: p when its stop flag is 1, else the first stop
// among its previous siblings; none when there is none.
CEPart* formula_stop_at_or_before(CEPart* p);
// The same towards the next siblings.
CEPart* formula_stop_at_or_after(CEPart* p);
