// Figures built from points on an axis-parallel ellipse: the base of the
// ellipse, the arcs, sectors, angle marks and a triangle's circles. The
// base keeps the centre and a corner of the box as set, the two radii, the
// outline as whole-degree points relative to the centre (the local origin,
// the matrix being the translation to the centre), and the optional centre
// point with its label ("O"). ZmEllipse (type id 4) is the ellipse or circle.
//
// Stored after the figure part: n, centre x, y, corner x, y, radius x, y,
// n outline points (int32), then from file version 105 the centre point's
// visibility, its size, the label's visibility (int32) and the label
// (archive string, code page 932); older files read as hidden, 80 and "O".
#pragma once

#include <string>

#include "editors/figure/figure_base.h"

class ZmBaseEllipse : public ZmFigure {
  public:
    ZmBaseEllipse();

    // The outline from start to end degrees (an end of 0 is 360), one point a
    // degree, both ends included: a whole ellipse has 361 points.
    void BuildOutline(double cx, double cy, double rx, double ry, int start, int end);
    // The same into a list, the end excluded.
    static void BuildArcInto(std::vector<gdi_point>& out, double cx, double cy, double rx, double ry, int start,
                             int end);
    // The point at a whole-degree angle counterclockwise on the page from +x;
    // a radius of 0 gives the centre (the top and bottom at 90 and 270).
    static gdi_point PointAt(double cx, double cy, int32_t rx, int32_t ry, int degrees);

    virtual int HasCenterPoint() { return center_visible_; }
    virtual int CanShowSymbol() { return 0; }

    void DrawCenterPoint(int mode, int32_t x, int32_t y, gdi_dc* dc);
    void DrawCenterLabel(int mode, int32_t x, int32_t y, gdi_dc* dc);
    gdi_point GetMappedCenter() const;
    // 0 once the figure was scaled, rotated or flipped; else 1 and the box.
    int GetMappedBoundingRect(gdi_rect& out) const;
    void AppendMappedOutline(std::vector<gdi_point>& out) const;
    // The nearest of the points to (x, y), the first of equals; (0, 0) and no
    // index for none.
    static gdi_point NearestPoint(const gdi_point* points, int count, int32_t x, int32_t y, int& index);

    void SetCenterPointVisible(int on);
    void SetCenterPointSize(int32_t size);
    int32_t GetCenterPointSize() const { return center_size_; }
    void SetSymbolVisible(int on);
    int IsSymbolVisible() const { return symbol_visible_; }
    // The label in code page 932.
    void SetCenterLabel(const std::string& label);
    const std::string& CenterLabel() const { return label_; }

    const std::vector<gdi_point>& Outline() const { return outline_; }
    gdi_point Center() const { return center_; }
    gdi_point Corner() const { return corner_; }
    int32_t RadiusX() const { return radius_x_; }
    int32_t RadiusY() const { return radius_y_; }

    void Serialize(arc_archive& ar) override;
    // The centre point and its label, when shown.
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;

  protected:
    // Centre, corner and radii as a setter gives them; the matrix becomes
    // the translation to the centre.
    void SetFrame(int32_t cx, int32_t cy, int32_t px, int32_t py);

    gdi_point corner_{};
    gdi_point center_{};
    std::vector<gdi_point> outline_;
    int32_t radius_x_ = 0;
    int32_t radius_y_ = 0;
    int32_t center_visible_ = 0;
    int32_t center_size_ = 80;
    int32_t symbol_visible_ = 0;
    std::string label_;
};

class ZmEllipse : public ZmBaseEllipse {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 4;
    ZmEllipse();

    void SetEllipse(int32_t cx, int32_t cy, int32_t px, int32_t py);

    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
};
