// Groups: an ordered list of figure-model objects that behaves as one
// object. The head of the list is drawn first and lies at the back, the
// tail in front. Drawing, feedback, transforms and hit tests go to the
// children; capability and attribute queries answer for all of them. The
// object database keeps the whole drawing in one root group and its undo
// snapshots as group copies; the user's groups live inside the root.
//
// Ownership: objects added with Add belong to the group; Remove and
// RemoveAll give them up without deleting them (the selection keeps a group
// this way); Delete and DeleteAll hand them to the factory, which deletes
// them at the next idle time. Destroying a group deletes none of its
// children; DestroyChildren deletes them at once, for groups no tool or
// view can have seen (scratch loads, the formula control's document).
//
// Stored form: the ZmObject part, then the children as the class library's
// list (a count, then each object by class name and schema, back
// references for classes already written). The figure editor's form writes
// only children that answer 1 to IsPersistent; the formula control's form
// writes them all. A null entry read is dropped.
//
// ZmCopy, the database's copy buffer, adds duplicates instead of the objects
// given to it; it stores as, and reads back as, a ZmGroup.
#pragma once

#include <functional>
#include <vector>

#include "editors/figure/figure_base.h"

class ZmGroup : public ZmObject, public ZmFigureAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmGroup();
    ~ZmGroup() override;

    // ---- added after the ZmObject operations ----
    virtual void Add(ZmObject* object);
    virtual void Remove(ZmObject* object);
    virtual void RemoveAll();
    virtual void Delete(ZmObject* object);
    virtual void DeleteAll();
    // One place towards the back (direction < 0) or the front.
    virtual void MoveStep(ZmObject* object, int direction);
    virtual void SendToBack(ZmObject* object);
    virtual void BringToFront(ZmObject* object);

    int GetChildCount() const { return int(children_.size()); }
    ZmObject* GetChildAt(int i) const;
    int IsEmpty() const { return children_.empty() ? 1 : 0; }
    int Contains(const ZmObject* object) const;
    // The position, or 2147483647 when absent.
    int IndexOf(const ZmObject* object) const;
    void GetChildren(std::vector<ZmObject*>& out) const { out = children_; }
    const std::vector<ZmObject*>& Children() const { return children_; }
    // Every figure, nested groups flattened depth first, in drawing order.
    void GetAllFigures(std::vector<ZmObject*>& out) const;
    // Deletes every child at once, nested groups' children too.
    void DestroyChildren();
    // Takes another group's children, appending them (the other is left empty).
    void TakeChildren(ZmGroup& other);

    // Makes this group a copy of a source group by storing and reloading it;
    // the reload goes into a scratch group that replaces the children only
    // when it succeeds. True when it succeeded or there was nothing to copy
    // (the source is no group or has no children); false when the transfer
    // failed, this group then being as it was.
    bool CopyFrom(ZmObject* source);
    // Makes a target group a copy of this group (undo: a snapshot restored
    // into the root): both areas repainted, the document marked modified.
    // The target is replaced only when the reload succeeds; false otherwise.
    // The hook runs once the reload succeeded, just before the target's old
    // objects are released, while they are still alive.
    bool RestoreInto(ZmObject* target, const std::function<void()>& before_release = {});

    // Each direct numeric string takes the school type and lays out again;
    // then every direct child applies the school type; each one updates.
    void ApplySchoolTypeToChildren(int type);
    // Each direct numeric string takes the font type of double-byte
    // characters (1 Gothic, 2 Mincho), lays out again and updates.
    void SetDoubleByteFontType(int type);

    // ---- ZmObject ----
    void Serialize(arc_archive& ar) override;
    // A group handed to the factory hands its members over first.
    void OnReleased() override { DeleteAll(); }
    void SetHighlight(int on) override;
    void AttachItem(intptr_t position) override;
    void Draw(gdi_dc* dc) override;
    void DrawMoveFeedback(int32_t dx, int32_t dy, gdi_dc* dc) override;
    void DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) override;
    void DrawRotateFeedback(int32_t cx, int32_t cy, float degrees, gdi_dc* dc) override;
    ZmObject* Duplicate(ZmObject* self) override;
    int CanMove() override;
    void Move(int32_t dx, int32_t dy) override;
    int CanScaleAtHandle(int handle) override;
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override;
    int CanRotate() override;
    void Rotate(int32_t cx, int32_t cy, float degrees) override;
    int CanFlip() override;
    void Flip(const gdi_point& a, const gdi_point& b) override;
    int HitTest(int32_t x, int32_t y) override;
    int HitTestArea(int32_t x, int32_t y) override;
    int HitTestBox(int32_t x, int32_t y) override;
    int HitTestOutline(int32_t x, int32_t y) override;
    int HitTestNear(int32_t x, int32_t y) override;
    int IsInsideRect(const gdi_rect& r) override;
    void ComputeBoundingRect() override;
    int SnapPoint(gdi_point& p) override;
    int ResolveReferences() override;
    int CollectReferenced(std::vector<ZmObject*>& list) override;
    bool AfterLoad(const zm_store_context& ctx) override;

    // ---- archive ownership ----
    void release_owned() override { children_.clear(); }
    void owned_objects(std::vector<arc_object*>& out) const override;

    // ---- ZmFigureAttribute ----
    int SetDefaultFillColor(gdi_color c) override;
    int SetDefaultLineStyle(int style) override;
    int SetDefaultLineWidth(int32_t width) override;
    int SetDefaultLineColor(gdi_color c) override;
    int SetDefaultFillPattern(int32_t pattern) override;
    int CanSetFillColor() override;
    int SetFillColor(gdi_color c) override;
    int GetFillColor(gdi_color& out) override;
    int AllowsTransparentFill() override;
    int CanSetLineStyle() override;
    int SetLineStyle(int style) override;
    int GetLineStyle(int& out) override;
    int CanSetLineWidth() override;
    int SetLineWidth(int32_t width) override;
    int GetLineWidth(int32_t& out) override;
    int CanSetLineColor() override;
    int SetLineColor(gdi_color c) override;
    int GetLineColor(gdi_color& out) override;
    int HasAttributes() override;
    int CanSetFillPattern() override;
    int SetFillPattern(int32_t pattern) override;
    int GetFillPattern(int32_t& out) override;

  protected:
    std::vector<ZmObject*> children_;

  private:
    int AnyChildHits(int32_t x, int32_t y, int (ZmObject::*test)(int32_t, int32_t));
    template <class Op>
    int AllAttributes(Op op);
    template <class T, class Get>
    int CommonAttribute(T& out, Get get);
};

class ZmCopy : public ZmGroup {
  public:
    // Appends the object's duplicate (a null duplicate as a null entry).
    void Add(ZmObject* object) override;
};

// The attribute interface of an object: a figure's or a group's.
ZmFigureAttribute* zm_attributes(ZmObject* object);
