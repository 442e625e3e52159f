// The tools that draw solids as flat figures: the square pyramid and prism
// (a base edge dragged, a third base point clicked, then the apex or the
// top), the triangular pyramid and prism (three base points clicked, then
// the apex or the top), the oblique ellipse (two clicks), the cone (a base
// ellipse dragged from its centre, then the apex) and the cylinder (the
// same base, then the top ellipse). Shift turns a point to the nearest of
// eight directions about its reference, so that apexes and tops can stand
// straight above their bases.
#pragma once

#include <vector>

#include "editors/figure/figure_math.h"
#include "editors/tools/figure_tool_base.h"

// ---- the geometry, plain functions ----

// The square base from the first edge p0-p1 and the third point p2: the
// first edge alone while p2 is not given, else the parallelogram p0, p1,
// p1 + p2 - p0, p2 turned to one fixed winding (the second and fourth
// corners exchanged when needed).
std::vector<gdi_point> zc_square_base(gdi_point p0, gdi_point p1, const gdi_point* p2);
// The triangular solids' order: sorted by x (equal x keeping their order),
// then the rightmost, the leftmost, the middle one and the rightmost again.
std::vector<gdi_point> zc_triangle_outline(const std::vector<gdi_point>& points);
// The same order applied to a second list by the first list's x.
void zc_triangle_outlines(const std::vector<gdi_point>& base, const std::vector<gdi_point>& top,
                          std::vector<gdi_point>& base_out, std::vector<gdi_point>& top_out);
// The centre of the points' bounding box (integer halves).
gdi_point zc_box_centre(const std::vector<gdi_point>& points);
// The oblique ellipse from its first point to the second: 360 vertices
// over the horizontal distance between them, turned towards the second.
std::vector<gdi_point> zc_oblique_ellipse(gdi_point first, gdi_point second);
// The base-ellipse box of a centre and a corner: (2c - d, d).
gdi_rect zc_base_box(gdi_point centre, gdi_point corner);
// The cone's two outline lines from the apex to where they touch the
// ellipse of the box; false when there are none (the apex inside the base,
// a half axis of 0).
bool zc_cone_outline(const gdi_rect& base, gdi_point apex, gdi_point touch[2]);
// The cylinder's two side lines from the base ellipse's box to the top
// ellipse's box (each from[i] on the base to to[i] on the top); false when
// there are none: the top centred on the base, or a base of no size.
bool zc_cylinder_side_lines(const gdi_rect& base, const gdi_rect& top, gdi_point from[2], gdi_point to[2]);

// ---- the tools ----

// The base of the pyramid, prism, cone and cylinder tools: the phase (0
// idle, 1 first edge or points being entered, 2 base complete) and the
// base ellipse of the cone and cylinder.
class ZcSolidController : public zc_figure_tool {
  public:
    using zc_figure_tool::zc_figure_tool;
    int Phase() const { return phase_; }
    const gdi_rect& BaseBox() const { return base_box_; }
    void OnStepBack() override { Reset(); }

  protected:
    // The ellipse of the base centre and corner (nothing while either is
    // (0, 0)); the box is kept.
    void DrawBaseEllipse(gdi_dc* dc);
    int phase_ = 0;
    gdi_point centre_{};
    gdi_point corner_{};
    gdi_rect base_box_{};
};

// 四角錐 (pyramid) and 四角柱 (prism).
class zc_square_solid_tool : public ZcSolidController {
  public:
    zc_square_solid_tool(bool pyramid);
    void Reset() override;
    void OnStepBack() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // The base as the commit gives it to the figure.
    std::vector<gdi_point> GetBasePoints() const;

  private:
    void Follow(gdi_point p, uint32_t flags);
    void Commit(gdi_point click);
    std::vector<gdi_point> TopPoints() const;
    bool pyramid_;
    gdi_point p0_{}, p1_{}, p2_{};
    gdi_point apex_{};    // the pyramid's
    gdi_point offset_{};  // the prism's top from the base's centroid
};

class ZcDrawSquareConeController : public zc_square_solid_tool {
  public:
    static constexpr int kCode = 78;
    ZcDrawSquareConeController() : zc_square_solid_tool(true) {}
};
class ZcDrawSquarePoleController : public zc_square_solid_tool {
  public:
    static constexpr int kCode = 79;
    ZcDrawSquarePoleController() : zc_square_solid_tool(false) {}
};

// 三角錐 (pyramid) and 三角柱 (prism).
class zc_triangle_solid_tool : public ZcSolidController {
  public:
    zc_triangle_solid_tool(bool pyramid);
    void Reset() override;
    void OnStepBack() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    const std::vector<gdi_point>& BasePoints() const { return base_; }

  private:
    gdi_point Follow(gdi_point p, uint32_t flags) const;
    void Commit(gdi_point p);
    bool pyramid_;
    gdi_point current_{};
    std::vector<gdi_point> base_;
    std::vector<gdi_point> top_;
};

class ZcDrawTriangleConeController : public zc_triangle_solid_tool {
  public:
    static constexpr int kCode = 76;
    ZcDrawTriangleConeController() : zc_triangle_solid_tool(true) {}
};
class ZcDrawTrianglePoleController : public zc_triangle_solid_tool {
  public:
    static constexpr int kCode = 77;
    ZcDrawTrianglePoleController() : zc_triangle_solid_tool(false) {}
};

// 斜めの楕円: a polygon of 360 points.
class ZcDrawSolidEllipseController : public zc_figure_tool {
  public:
    static constexpr int kCode = 80;
    ZcDrawSolidEllipseController();
    void Activate() override;
    void Reset() override;
    void OnStepBack() override { Reset(); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    gdi_point First() const { return first_; }

  private:
    gdi_point first_{};
    gdi_point second_{};
    std::vector<gdi_point> vertices_;
};

// 円錐: the base ellipse dragged from its centre, then the apex.
class ZcDrawPitchConeController : public ZcSolidController {
  public:
    static constexpr int kCode = 74;
    ZcDrawPitchConeController();
    void Reset() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

  private:
    void DrawApexLines(gdi_dc* dc);
    gdi_point apex_{};
};

// 円柱: the base ellipse dragged from its centre, then the top ellipse of
// the same shape.
class ZcDrawColumnController : public ZcSolidController {
  public:
    static constexpr int kCode = 75;
    ZcDrawColumnController();
    void Reset() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    const gdi_rect& TopBox() const { return top_box_; }

  private:
    void PlaceTop(gdi_point p, uint32_t flags);
    void DrawTopEllipse(gdi_dc* dc);
    void DrawOutline(gdi_dc* dc);
    gdi_point top_centre_{};
    gdi_point top_corner_{};
    gdi_rect top_box_{};
};

class ZcControllerTable;
void zc_register_solid_tools(ZcControllerTable& table);
