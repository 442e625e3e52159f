// The root class of everything that lives in a figure drawing: single
// figures (ZmFigure and its classes) and groups (ZmGroup). It carries the
// kind (1 figure, 2 group), the type id of the factory's table, a 3x3
// transform, the bounding rectangle with the two invalidation rectangles
// that drive repainting, the transformed flag, the highlight state with its
// picked point, and a vertex list; its virtual operations are the whole
// vocabulary through which the database, the tools and the views draw,
// hit-test, transform, copy, snap and store objects without knowing their
// classes. Coordinates are model units, 0.01 mm, y down the page.
//
// Stored part, written first by every class: the nine matrix values in row
// order and the current invalidation rectangle (16 bytes); the figure
// editor's form writes the values as doubles and the transformed flag after
// the rectangle, the formula control's older form writes single-precision
// values and no flag.
//
// Other names the figure classes know these operations by: GetType for
// GetTypeId, OnRelease for OnReleased, CanHighlight for HighlightsOnHover,
// GetVertices and SetVertices for GetWorldVertices and SetWorldVertices,
// CanScaleHandle for CanScaleAtHandle, HitTestFilled for HitTestArea,
// OnAdded for ApplySchoolType, RelinkData for ResolveReferences,
// AddDependents for CollectReferenced, CanDuplicate for CanCopy, and the
// deformed flag for the transformed flag.
#pragma once

#include <cstdint>
#include <vector>

#include "editors/figure/figure_math.h"
#include "editors/figure/figure_store.h"
#include "platform/archive/archive.h"
#include "platform/gdi/gdi_dc.h"

enum : int { kZmKindFigure = 1, kZmKindGroup = 2 };

// The colour word that means none: no fill, no line.
constexpr gdi_color kZmNoColour = 0xFF000000;

class ZmObject : public arc_object {
  public:
    // The record every figure-model class derives from; never read by name.
    static const arc_class klass;
    const arc_class& runtime_class() const override { return GetRuntimeClass(); }
    virtual const arc_class& GetRuntimeClass() const { return klass; }
    // The archive reaches Serialize.
    void serialize(arc_archive& ar) final { Serialize(ar); }

    ZmObject();
    ~ZmObject() override;
    ZmObject(const ZmObject&) = delete;
    ZmObject& operator=(const ZmObject&) = delete;

    int GetKind() const { return kind_; }
    int GetTypeId() const { return type_id_; }
    void GetBoundingRect(gdi_rect& out) const { out = bounds_; }
    const gdi_rect& BoundingRect() const { return bounds_; }
    void GetInvalidationRects(gdi_rect& previous, gdi_rect& current) const {
        previous = previous_invalid_;
        current = current_invalid_;
    }
    const gdi_point* GetVertices() const { return vertices_.empty() ? nullptr : vertices_.data(); }
    const std::vector<gdi_point>& Vertices() const { return vertices_; }
    void AddVertex(gdi_point p) { vertices_.push_back(p); }
    void ClearVertices() { vertices_.clear(); }

    const ZpMatrix& Matrix() const { return matrix_; }
    int IsTransformed() const { return transformed_; }
    int GetHighlight() const { return highlight_; }
    gdi_point PickedPoint() const { return picked_; }
    void SetPickedPoint(gdi_point p) { picked_ = p; }

    // A local point through the matrix, each coordinate truncated.
    void LocalToWorld(gdi_point& out, const gdi_point& in) const;
    // A local point through the matrix, then a pending rotation about
    // (rot_cx, rot_cy), a scaling about (scale_cx, scale_cy) and a move by
    // (dx, dy), all after the object's own transform.
    void MapPoint(gdi_point& out, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy,
                  float sx, float sy, int32_t rot_cx, int32_t rot_cy, float degrees) const;
    static void MapPointWith(gdi_point& out, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t scale_cx,
                             int32_t scale_cy, float sx, float sy, int32_t rot_cx, int32_t rot_cy, float degrees,
                             ZpMatrix m);

    // ---- the virtual operations ----
    virtual void Serialize(arc_archive& ar);
    // Once, when the object is handed to the factory for deletion.
    virtual void OnReleased() {}
    virtual int HighlightsOnHover() { return 1; }
    virtual void SetHighlight(int on);
    virtual void AttachItem(intptr_t position) { (void)position; }
    virtual void GetWorldVertices(std::vector<gdi_point>& out) { (void)out; }
    virtual void SetWorldVertices(const std::vector<gdi_point>& points) { (void)points; }
    virtual void Draw(gdi_dc* dc) = 0;
    virtual void DrawMoveFeedback(int32_t dx, int32_t dy, gdi_dc* dc) {
        (void)dx;
        (void)dy;
        (void)dc;
    }
    virtual void DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) {
        (void)cx, (void)cy, (void)sx, (void)sy, (void)dc;
    }
    virtual void DrawRotateFeedback(int32_t cx, int32_t cy, float degrees, gdi_dc* dc) {
        (void)cx, (void)cy, (void)degrees, (void)dc;
    }
    // A copy of the object (called with the object itself), or none.
    virtual ZmObject* Duplicate(ZmObject* self) = 0;
    virtual int CanMove() { return 1; }
    virtual void Move(int32_t dx, int32_t dy);
    virtual int CanScale() { return 1; }
    // Handles 0-3 are the corners, 4-7 the edge midpoints of the selection frame.
    virtual int CanScaleAtHandle(int handle) {
        (void)handle;
        return 1;
    }
    virtual void Scale(int32_t cx, int32_t cy, float sx, float sy);
    virtual int CanRotate() { return 1; }
    virtual void Rotate(int32_t cx, int32_t cy, float degrees);
    virtual int CanFlip() { return 0; }
    virtual void Flip(const gdi_point& a, const gdi_point& b);
    virtual int CanPointReflect() { return 1; }
    virtual int HitTest(int32_t x, int32_t y) = 0;
    virtual int HitTestArea(int32_t x, int32_t y) = 0;
    virtual int HitTestBox(int32_t x, int32_t y) = 0;
    virtual int HitTestOutline(int32_t x, int32_t y) = 0;
    virtual int HitTestNear(int32_t x, int32_t y) = 0;
    virtual int IsInsideRect(const gdi_rect& r) = 0;
    // Bounds, invalidation rectangles, then the database is told of the change.
    virtual void Update();
    virtual void ComputeBoundingRect() {}
    // matrix <- matrix x m, without an update.
    virtual void Transform(const ZpMatrix& m);
    virtual int SnapPoint(gdi_point& p) {
        (void)p;
        return 0;
    }
    virtual void ApplySchoolType() {}
    virtual int RenewIdentity() { return 1; }
    virtual int ResolveReferences() { return 1; }
    virtual int CollectReferenced(std::vector<ZmObject*>& list) {
        (void)list;
        return 1;
    }
    virtual int CanCopy() { return 1; }
    virtual void OnDeselected() {}
    virtual int IsPersistent() { return 1; }
    // 0 for an object that draws nothing on paper or into the picture handed
    // back (the statistics data icon): the picture's frame leaves it out.
    virtual int IsPrinted() { return 1; }

    // After a whole archive was read and found a tree: the links and checks
    // its stored form leaves to do (a numeric string's formula links, a
    // group's children's bounds). False refuses the object and with it the
    // whole load.
    virtual bool AfterLoad(const zm_store_context& ctx);

  protected:
    int kind_ = 0;
    int type_id_ = 0;
    ZpMatrix matrix_;
    gdi_rect bounds_{};
    gdi_rect previous_invalid_{};
    gdi_rect current_invalid_{};
    int32_t transformed_ = 0;
    int highlight_ = 0;
    gdi_point picked_{};
    std::vector<gdi_point> vertices_;
};

// The rectangle with left <= right and top <= bottom.
gdi_rect zm_normalized(const gdi_rect& r);
// The rectangle grown by d on every side (within the coordinate limit).
gdi_rect zm_inflated(const gdi_rect& r, int32_t d);
// Whether two rectangles, normalised, share some area.
bool zm_rects_meet(const gdi_rect& a, const gdi_rect& b);
// The union of two rectangles, either of which may be empty.
gdi_rect zm_union(const gdi_rect& a, const gdi_rect& b);
// The point test of the drawing model: right and bottom edges outside.
inline bool zm_in_rect(const gdi_rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
