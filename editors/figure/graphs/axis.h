// The coordinate axes (type id 28): a rectangle of the plane given by an x
// and a y range and the length of one unit of each axis in millimetres,
// drawn as two axis lines with optional arrow heads, ticks and numbers
// (multiples of π, degrees, the imaginary unit), the axis letters (the x and
// y captions and the origin letter "O"), a grid and an outer frame. The axis
// also holds the function groups of its graphs: it draws them inside its
// rectangle, moves them with itself and recalculates them when its range
// changes. Every setting lives in one record, ZmAxisRange, which the axis
// dialog, the axis tool and the groups copy whole.
//
// Only the magnitudes of the range ends matter for the rectangle: it reaches
// |xFrom| units left of the y axis and |xTo| right of it, |yTo| above the x
// axis and |yFrom| below it. Model y grows down the page.
//
// Stored after the arrow-head part (four ends): the corner and the reference
// point, the flags, colours and list positions, the scales and ranges
// (int32 before version 105), the grid steps (from 101), the tick steps
// and the degree flag (from 105), the imaginary flag (from 111), the
// captions (from 105), the groups as the class library's list, and the
// three label offsets (from 114).
#pragma once

#include <string>
#include <vector>

#include "editors/figure/figure_font_attribute.h"
#include "editors/figure/shapes/shapes_arrow.h"
#include "editors/figure/shapes/shapes_common.h"

class ZmFunctionGroup;

struct ZmAxisRange {
    double xFrom = 0;
    double xTo = 0;
    double yFrom = 0;
    double yTo = 0;
    double xScale = 0;
    double yScale = 0;
    double xGridStep = 0;
    double yGridStep = 0;
    double xTickStep = 5.0;
    double yTickStep = 5.0;
    int32_t xInDegrees = 0;
    int32_t yImaginary = 0;
    int32_t showNumbers = 0;
    int32_t showTicks = 0;
    int32_t showArrows = 0;
    int32_t showLetters = 0;
    int32_t axisColourChoice = 0;
    int32_t frameColourChoice = 0;
    int32_t gridColourChoice = 0;
    // 0 "表示", 1 "非表示"; -1 in a record the dialog never filled.
    int32_t frameChoice = -1;
    int32_t gridChoice = -1;
    int32_t tickColourChoice = -1;
    gdi_color axisColour = 0;
    gdi_color frameColour = 0;
    gdi_color gridColour = 0;
    gdi_color tickColour = 0;
    std::string xCaption = "x";
    std::string yCaption = "y";
};

// The exact π of the tick lists ("π", "π/2", "2π").
constexpr double kZmAxisPi = 3.141592653589793;
// The most ticks, numbers or grid lines one half of an axis draws: an axis
// of stored values with marks closer than a model unit apart would
// otherwise walk for hours.
constexpr int kZmMaxAxisMarks = 100000;

class ZmAxis : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 28;
    ZmAxis();
    ~ZmAxis() override;

    ZmAxisRange range;

    // ---- settings ----
    // The corner of the rectangle at (x, y) with the settings r.
    void SetPositionAndRange(int32_t x, int32_t y, const ZmAxisRange& r);
    // New settings, the corner kept; the graphs are recalculated when the
    // range or a scale changed.
    void SetRange(const ZmAxisRange& r);

    // ---- geometry (without a pending transform) ----
    void GetAxisRect(gdi_rect& out);
    void ComputeOrigin(gdi_point& out);
    void GetRightTopExtent(int32_t& dx, int32_t& dy);
    void GetLeftBottomExtent(int32_t& dx, int32_t& dy);
    // The axis coordinates of a model point.
    void ModelToAxis(int32_t x, int32_t y, float& u, float& v);
    // The crossing point of the last drawing of the axis letters.
    gdi_point GetOrigin() const { return drawn_origin_; }
    gdi_point Corner() const { return corner_; }
    gdi_point Reference() const { return reference_; }

    // ---- function groups ----
    void AddFunctionGroup(ZmFunctionGroup* g);
    void RemoveFunctionGroup(ZmFunctionGroup* g);
    void RemoveAllFunctionGroups();
    std::vector<ZmFunctionGroup*> GetFunctionGroups();
    // Every group but the implicit curves recalculates (after loading an
    // older document).
    void UpdateFunctionGroups();

    // ---- labels ----
    gdi_rect GetXCaptionBox(int mode, const zm_render_args& a, gdi_dc* dc);
    gdi_rect GetYCaptionBox(int mode, const zm_render_args& a, gdi_dc* dc);
    gdi_rect GetOriginLabelBox(int mode, const zm_render_args& a, gdi_dc* dc);
    static gdi_size GetOriginLabelSize(gdi_dc* dc, const std::string& text);
    // 0 none, 1 the x caption, 2 the y caption, 3 the origin letter.
    int HitTestLabel(int32_t x, int32_t y, gdi_rect* box);
    void UpdateLabelHighlight(int32_t x, int32_t y);
    // Starts dragging the label under the point; false when there is none.
    bool BeginLabelDrag(int32_t x, int32_t y);
    // After the first move of the drag rectangle: the label follows it by
    // the displacement of the rectangle's bounds from where they stood.
    void MoveLabel(ZmObject* rect, const gdi_rect& box);
    int HighlightedLabel() const { return highlighted_label_; }
    gdi_point LabelOffset(int label) const;

    // ---- the arrow-head defaults of the school types ----
    int32_t GetDefaultArrowType(int end) override;
    int SetDefaultArrowType(int end, int32_t kind) override;
    // Both arrays as at a program start: (0, 4, 0, 4) and (0, 16, 0, 16).
    static void ResetDefaultArrowTypes();

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    void OnReleased() override { RemoveAllFunctionGroups(); }
    int HighlightsOnHover() override { return 0; }
    void Move(int32_t dx, int32_t dy) override;
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override;
    int CanRotate() override { return 0; }
    void Rotate(int32_t, int32_t, float) override {}
    int CanFlip() override { return 0; }
    int SnapPoint(gdi_point& p) override;
    void ApplySchoolType() override;
    int GetPartCount() override;
    int GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int IsFillTransparent() override { return 1; }
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

    // ---- drawing steps ----
    void DrawGrid(int mode, const zm_render_args& a, gdi_dc* dc);
    void DrawFrame(int mode, const zm_render_args& a, gdi_dc* dc);
    void DrawAxisLines(int mode, const zm_render_args& a, gdi_dc* dc);
    void DrawTicksAndNumbers(int mode, const zm_render_args& a, gdi_dc* dc);
    void RenderFunctionGroups(int mode, const zm_render_args& a, gdi_dc* dc);

    // The rectangle and crossing point of one render call.
    struct geometry {
        gdi_point corner;
        gdi_rect rect;
        int32_t x0, y0;
    };
    geometry GeometryFor(const zm_render_args& a) const;
    bool HasScales() const { return range.xScale != 0 && range.yScale != 0; }

  private:
    // One half-axis's ticks and numbers.
    void DrawHalf(int mode, int half, const geometry& g, gdi_dc* dc, int32_t mw, int32_t mh);
    void DrawXNumber(int mode, gdi_dc* dc, int32_t pos, int32_t y0, double s, double v, bool left, int32_t mw,
                     int32_t mh);
    void DrawYNumber(int mode, gdi_dc* dc, int32_t pos, int32_t x0, double v, bool lower, int32_t mw);
    bool CheckGroups(const zm_store_context& ctx);

    gdi_point corner_{};
    gdi_point reference_{};
    gdi_point drawn_origin_{};
    gdi_point x_caption_offset_{};
    gdi_point y_caption_offset_{};
    gdi_point origin_label_offset_{};
    std::vector<ZmFunctionGroup*> groups_;
    ZmMixedFontText roman_label_text_;
    ZmMixedFontText school_label_text_;
    const ZmMixedFontText* label_text_ = nullptr;
    ZmMixedFontText number_text_;
    int highlighted_label_ = 0;
};

// The label fonts of the axes and number lines: 10 pt, the letters in the
// face given, the other characters in "ＭＳ ゴシック"; and the numbers' record,
// letters and digits in "Kelda Roman", the rest in "ＭＳ Ｐ明朝" at weight 500.
ZmMixedFontText zm_axis_label_text(bool school);
ZmMixedFontText zm_axis_number_text();
// The face "Kelda Roman" at a height of 350 units (the origin letters).
gdi_font zm_axis_origin_font();
// A text's box in the bounds path (render mode 6), where the device takes
// no text: the labels of axes and number lines reach beyond their lines.
void zm_text_bounds(int mode, gdi_dc* dc, const gdi_rect& box);
