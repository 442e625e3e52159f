// The formula figure of a part file and the group that holds it, in the
// stored form of the formula editor's build of the figure model: the object
// part is the nine matrix values as 32-bit floats and the invalidation
// rectangle; the formula figure stores no attribute words; a group stores
// its object part and its children as a list.
//
// ZmNumericString owns the tree of one formula: a layout frame (paper A4), a
// frame line at the formula's origin, the question container's first line
// and the question container, whose root formula wraps a one-box construct
// whose box is the editable area of the whole formula.
#pragma once

#include <memory>
#include <vector>

#include "editors/formula/formula_container.h"
#include "editors/formula/formula_root.h"

class ZmObject : public arc_object {
  public:
    void serialize(arc_archive& ar) override;
    const gdi_rect& BoundingRect() const { return bounds_; }

  protected:
    float matrix_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    gdi_rect invalidation_{};
    gdi_rect bounds_{};
};

class ZmGroup : public ZmObject {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    ~ZmGroup() override;
    void serialize(arc_archive& ar) override;
    void release_owned() override { children_.clear(); }
    void owned_objects(std::vector<arc_object*>& out) const override;

    const std::vector<ZmObject*>& Children() const { return children_; }
    void Add(ZmObject* o) { children_.push_back(o); }
    void DeleteAll();
    // Takes the children of another group (which is left empty).
    void TakeChildren(ZmGroup& other);

  private:
    std::vector<ZmObject*> children_;
};

class ZmNumericString : public ZmObject {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    // An empty figure, as loading makes it.
    ZmNumericString() = default;
    // A new formula at the origin (10, 10): the tree and an empty formula.
    static ZmNumericString* New();
    ~ZmNumericString() override;
    void serialize(arc_archive& ar) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

    CEQuestionContainer* Question() const { return question_; }
    // The question container's root formula and, in it, the one-box
    // construct whose box is the editable area.
    CENumericalFormula* RootFormula() const;
    CEContainer* TopBox() const;
    CELine* FrameLine() const { return line_; }
    gdi_point Origin() const { return origin_; }
    int GetFontSize(bool from_end_mark) const;
    void SetFontSize(int size);
    gdi_color Colour() const { return question_ ? question_->GetColour() : 0; }

    // The margin beside the formula for the side-space setting: the average
    // character width w of "Kelda Roman" at the formula's size on the
    // device, times 1, 2/3, 1/2, 1/3, 1/4 or 1/5 for settings 1 to 6; 0
    // otherwise.
    int32_t GetSideMargin(gdi_dc* dc) const;
    static int32_t SideMarginOf(int side_space, int32_t average_width);

    // Lays the formula out on a device in the formula mapping (0.01 mm, y
    // down) and computes the bounding rectangle: the root formula's box with
    // the side margin on its left and its right.
    void Layout(gdi_dc* dc);
    bool Draw(gdi_dc* dc);
    // After a load whose structure was checked: the tree links that are not
    // stored. False for a tree that is not the formula figure's.
    bool AfterLoad();

  private:
    void BuildTree();
    gdi_point origin_{10, 10};
    CELayoutFrame* frame_ = nullptr;
    CELine* line_ = nullptr;
    CEContainerLine* container_line_ = nullptr;
    CEQuestionContainer* question_ = nullptr;
    int font_size_ = 105;
    bool loaded_ = false;
};

// Runs AfterLoad over a loaded tree, parents after their children, without
// recursion. False when a part refuses its data.
bool formula_after_load(CEPart* root);
