// The base of every drawable figure. ZmFigure adds to ZmObject the five
// drawing attributes (fill colour, line style, line width, line colour,
// fill pattern), the attribute interface ZmFigureAttribute that property
// pages use on figures and groups alike, and one drawing routine, Render,
// through which a figure class draws itself in nine modes:
//
//   1 screen, lines in the figure's style     6 outline into a path for the bounds
//   2 XOR feedback of a move                  7 into the hit-test bitmap
//   3 XOR feedback of a scaling               8 picture (metafile) output, as 1
//   4 XOR feedback of a rotation              9 preview in the editor's dialogs
//   5 outline into a path for a region
//
// Everything else a figure does on screen rests on Render, once, here:
// plain and highlighted drawing, the dotted XOR feedback of drags (drawn
// twice it is gone), hit tests by drawing into a bitmap, bounding boxes and
// regions from paths. Figure classes use the patterned-line drawer only in
// modes 1 and 8 and draw plain outlines with the caller's pen otherwise.
//
// Stored part after the ZmObject part, when HasAttributes answers 1: fill
// colour, line style, line width, line colour and (from version 105) fill
// pattern, int32 each; the formula control's form has no pattern.
//
// Other names: GetHitInfo for HitPart, IsTransparent for
// IsFillTransparent, HasFigureAttributes for HasAttributes, and the colour
// operations spelt "Colour" for those spelt "Color". GetRegion takes the
// view's four-corner area, which the base does not use.
#pragma once

#include <memory>
#include <vector>

#include "editors/figure/figure_draw.h"
#include "editors/figure/figure_math.h"
#include "editors/figure/figure_object.h"

// The render modes.
enum : int {
    kZmRenderScreen = 1,
    kZmRenderMove = 2,
    kZmRenderScale = 3,
    kZmRenderRotate = 4,
    kZmRenderRegion = 5,
    kZmRenderBounds = 6,
    kZmRenderHitMask = 7,
    kZmRenderPicture = 8,
    kZmRenderPreview = 9,
};

// The colour of a highlighted figure, and the one a red figure takes instead.
constexpr gdi_color kZmHighlightRed = 0x0000FF;

// The attribute interface of figures and groups. The default operations act
// on the process-wide defaults that new figures copy, whatever object they
// are called on.
class ZmFigureAttribute {
  public:
    virtual ~ZmFigureAttribute() = default;
    virtual int SetDefaultFillColor(gdi_color c);
    virtual gdi_color GetDefaultFillColor();
    virtual int SetDefaultLineStyle(int style);
    virtual int GetDefaultLineStyle();
    virtual int SetDefaultLineWidth(int32_t width);
    virtual int32_t GetDefaultLineWidth();
    virtual int SetDefaultLineColor(gdi_color c);
    virtual int32_t GetDefaultFillPattern();
    virtual int SetDefaultFillPattern(int32_t pattern);
    virtual gdi_color GetDefaultLineColor();
    virtual int CanSetFillColor() = 0;
    virtual int SetFillColor(gdi_color c) = 0;
    virtual int GetFillColor(gdi_color& out) = 0;
    // Whether the fill list offers "透明色" (no fill).
    virtual int AllowsTransparentFill() = 0;
    virtual int CanSetLineStyle() = 0;
    virtual int SetLineStyle(int style) = 0;
    virtual int GetLineStyle(int& out) = 0;
    virtual int CanSetLineWidth() = 0;
    virtual int SetLineWidth(int32_t width) = 0;
    virtual int GetLineWidth(int32_t& out) = 0;
    virtual int CanSetLineColor() = 0;
    virtual int SetLineColor(gdi_color c) = 0;
    virtual int GetLineColor(gdi_color& out) = 0;
    // When not 1 the attribute words are neither stored nor loaded.
    virtual int HasAttributes() = 0;
    virtual int CanSetFillPattern() = 0;
    virtual int SetFillPattern(int32_t pattern) = 0;
    virtual int GetFillPattern(int32_t& out) = 0;

    // The defaults of a fresh process: no fill, solid, 0.25 mm, black, solid fill.
    static void ResetDefaults();
};

class ZmFigure : public ZmObject, public ZmFigureAttribute, public ZpDraw, public ZpMath {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmFigure();

    gdi_color FillColour() const { return fill_colour_; }
    int LineStyle() const { return line_style_; }
    int32_t LineWidth() const { return line_width_; }
    gdi_color LineColour() const { return line_colour_; }
    int32_t FillPattern() const { return fill_pattern_; }

    // ---- added after the ZmObject operations ----
    virtual int GetPartCount() { return 1; }
    // The region of a part: the outline rendered into a path (mode 5), in
    // model units. A part beyond the count answers the count and leaves out
    // alone; 1 when out was replaced.
    virtual int GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]);
    // On a hit of one part: appends its two end points, stores (x, y) as the
    // picked point and answers 1.
    virtual int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
        (void)x, (void)y, (void)out;
        return 0;
    }
    // Draws the figure with the selected pen and brush, every point through
    // MapPoint with the same pending transform.
    virtual void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                        int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
        (void)mode, (void)dx, (void)dy, (void)scale_cx, (void)scale_cy, (void)sx, (void)sy, (void)rot_cx,
            (void)rot_cy, (void)degrees, (void)dc;
    }
    // A new figure of the source's type id with this figure's geometry.
    virtual ZmFigure* Clone(ZmObject* source) {
        (void)source;
        return nullptr;
    }
    virtual int IsFillTransparent() { return fill_colour_ == kZmNoColour ? 1 : 0; }

    // ---- ZmObject ----
    void Serialize(arc_archive& ar) override;
    void Draw(gdi_dc* dc) override;
    void DrawMoveFeedback(int32_t dx, int32_t dy, gdi_dc* dc) override;
    void DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) override;
    void DrawRotateFeedback(int32_t cx, int32_t cy, float degrees, gdi_dc* dc) override;
    ZmObject* Duplicate(ZmObject* self) override { return Clone(self); }
    int HitTest(int32_t x, int32_t y) override;
    int HitTestArea(int32_t x, int32_t y) override;
    int HitTestBox(int32_t x, int32_t y) override;
    int HitTestOutline(int32_t x, int32_t y) override;
    int HitTestNear(int32_t x, int32_t y) override;
    int IsInsideRect(const gdi_rect& r) override;
    void ComputeBoundingRect() override;
    bool AfterLoad(const zm_store_context& ctx) override;

    // ---- ZmFigureAttribute ----
    int CanSetFillColor() override { return 1; }
    int SetFillColor(gdi_color c) override;
    int GetFillColor(gdi_color& out) override;
    int AllowsTransparentFill() override { return CanSetFillColor(); }
    int CanSetLineStyle() override { return 1; }
    int SetLineStyle(int style) override;
    int GetLineStyle(int& out) override;
    int CanSetLineWidth() override { return 1; }
    int SetLineWidth(int32_t width) override;
    int GetLineWidth(int32_t& out) override;
    int CanSetLineColor() override { return 1; }
    int SetLineColor(gdi_color c) override;
    int GetLineColor(gdi_color& out) override;
    int HasAttributes() override { return 1; }
    int CanSetFillPattern() override { return CanSetFillColor(); }
    int SetFillPattern(int32_t pattern) override;
    int GetFillPattern(int32_t& out) override;

    // Render without a pending transform.
    void RenderPlain(int mode, gdi_dc* dc) { Render(mode, 0, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0.0f, dc); }

  protected:
    // The scaling of a figure that keeps its size (points and texts): it
    // moves by where the scaling takes the top-left corner of its bounds
    // (the products in single precision), then updates.
    void MoveByScaledCorner(int32_t cx, int32_t cy, float sx, float sy);
    // The bitmap hit test with a pen width and a filling or hollow brush.
    int BitmapHit(int32_t x, int32_t y, int32_t pen_width, bool fill);
    // Feedback drawing: the dotted grey XOR pen, the null brush, one render.
    void DrawFeedback(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                      int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc);

    gdi_color fill_colour_;
    int32_t line_style_;
    int32_t line_width_;
    gdi_color line_colour_;
    int32_t fill_pattern_;
    // Set while a figure read from a file of version 105 or later waits for
    // its line width to be applied again.
    bool reapply_width_ = false;
};

// The hit-test bitmap of one model point: a small black mask about the
// pixel under the point in the active view's mapping, holding what a bitmap
// of the whole client area would hold there. Figures that hit-test part by
// part draw each part into it and read the pixel after each.
class zm_hit_mask {
  public:
    zm_hit_mask(int32_t x, int32_t y);
    ~zm_hit_mask();
    zm_hit_mask(const zm_hit_mask&) = delete;
    zm_hit_mask& operator=(const zm_hit_mask&) = delete;
    // False when no view draws or the point lies outside its client area.
    bool ok() const { return dc_ != nullptr; }
    gdi_dc* dc() { return dc_.get(); }
    // The pen and brush of a pass: a solid white pen and a white or no brush.
    void prepare(int32_t pen_width, bool fill);
    // Whether anything drawn so far covers the point.
    bool hit() const;
    // Back to black.
    void clear();

  private:
    static constexpr int32_t kSize = 16;
    gdi_bitmap mask_;
    std::unique_ptr<gdi_dc> dc_;
};

// The brush of a figure's fill: none for no fill, the pattern (with the
// fill colour as the ink, which the caller sets as the text colour) or a
// solid brush.
gdi_brush zm_fill_brush(gdi_color fill, int32_t pattern, bool transparent);
gdi_brush zm_solid_brush(gdi_color c);
gdi_brush zm_null_brush();
