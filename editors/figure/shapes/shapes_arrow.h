// Arrow heads at the ends of open figures. ZmArrowHead is one head: its kind
// (none, or one of six shapes in three sizes), the outline it computes from
// a "from" point and a tip, drawn on a device context with the caller's pen
// (the filled kinds take a brush of the pen's colour), and its box. Sizes
// are model units at line width 25 and grow with the width.
//
// ZmArrowHeadBase is the figure base that owns one head per end, keeps the
// stored kinds (what documents hold: the class-library count, then an int32
// kind per element, from file version 105) and the default kinds that new
// lines, polylines, curves and function graphs start with. Subclasses draw
// their own line and then each head at its end, in every render mode, and
// unite the heads' boxes into their bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "editors/figure/figure_base.h"

class ZmArrowHead {
  public:
    enum Type : int32_t {
        None = 0,
        OpenSmall = 1,
        OpenMedium = 2,
        OpenLarge = 3,
        TriangleSmall = 4,
        TriangleMedium = 5,
        TriangleLarge = 6,
        BarbedSmall = 7,
        BarbedMedium = 8,
        BarbedLarge = 9,
        DiamondSmall = 10,
        DiamondMedium = 11,
        DiamondLarge = 12,
        DotSmall = 13,
        DotMedium = 14,
        DotLarge = 15,
        SlenderSmall = 16,
        SlenderMedium = 17,
        SlenderLarge = 18,
    };
    static constexpr int kKindCount = 19;

    explicit ZmArrowHead(int32_t kind = None) : kind_(kind) {}
    virtual ~ZmArrowHead() = default;
    // The kind as one int32.
    virtual void Serialize(arc_archive& ar) { ar.i32(kind_); }

    // Draws the head with its tip at the tip, pointing away from "from";
    // 1, or 0 for a kind outside 0-18 (nothing drawn).
    virtual int DrawAt(gdi_dc* dc, int32_t from_x, int32_t from_y, int32_t tip_x, int32_t tip_y);
    virtual int DrawOpen(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y);
    virtual int DrawTriangle(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y);
    virtual int DrawBarbed(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y);
    virtual int DrawDiamond(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y);
    virtual int DrawDot(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y);
    virtual int DrawSlender(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y);
    // The outline points of the head's kind and scale in model coordinates.
    virtual std::vector<gdi_point> OpenPoints(double angle, int32_t tip_x, int32_t tip_y);
    virtual std::vector<gdi_point> TrianglePoints(double angle, int32_t tip_x, int32_t tip_y);
    virtual std::vector<gdi_point> BarbedPoints(double angle, int32_t tip_x, int32_t tip_y);
    virtual std::vector<gdi_point> DiamondPoints(double angle, int32_t tip_x, int32_t tip_y);
    virtual std::vector<gdi_point> DotPoints(double angle, int32_t tip_x, int32_t tip_y);
    virtual std::vector<gdi_point> SlenderPoints(double angle, int32_t tip_x, int32_t tip_y);
    // scale = line width / 25.
    virtual int SetSize(int32_t line_width);

    // The box the segment from -> tip and the head cover.
    gdi_rect GetBounds(int32_t from_x, int32_t from_y, int32_t tip_x, int32_t tip_y);
    int32_t GetType() const { return kind_; }
    void SetType(int32_t kind) { kind_ = kind; }
    double Scale() const { return scale_; }

  private:
    // A local point list (x back from the tip negative) into the model.
    std::vector<gdi_point> Place(std::initializer_list<std::pair<int32_t, int32_t>> local, double angle,
                                 int32_t tip_x, int32_t tip_y) const;
    // The points of the kind (the Open list for 1-3), empty for none.
    std::vector<gdi_point> KindPoints(double angle, int32_t tip_x, int32_t tip_y);
    // Fills a polygon with a brush of the pen's colour.
    static void FillWithPen(gdi_dc* dc, const std::vector<gdi_point>& points, bool ellipse);
    // The size step 0, 1, 2 of the kind.
    int Step() const { return (kind_ - 1) % 3; }

    int32_t kind_ = None;
    int32_t tip_x_ = 0, tip_y_ = 0;
    double angle_ = 0;
    double scale_ = 1.0;
};

// The default kinds of new lines, polylines, spline curves and function
// graphs (and of number lines, which read and write these too): no heads at
// every program start, changed only through SetDefaultArrowType.
int32_t* zm_shared_arrow_defaults();
// The default kinds of new rotation symbols: no head at end 0 and a small
// triangle at end 1 at every program start.
int32_t* zm_rotation_arrow_defaults();
// Back to the kinds of a fresh program, both lists.
void zm_reset_arrow_defaults();

class ZmArrowHeadBase : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    // Ends get the initial kinds when initial_count covers them.
    ZmArrowHeadBase(int end_count, const int32_t* initial, int initial_count);

    void Serialize(arc_archive& ar) override;

    virtual int GetArrowKindCount() { return ZmArrowHead::kKindCount; }
    virtual int GetArrowKindAt(int i) { return i; }
    virtual int GetArrowHeadCount() { return int(heads_.size()); }
    // Sets an end's kind; an end outside the figure throws
    // std::invalid_argument and changes nothing.
    virtual int SetArrowType(int end, int32_t kind);
    // The head of an end sized to the current line width (25 when the figure
    // has no width); std::invalid_argument for an end outside the figure.
    virtual ZmArrowHead& GetArrowHead(int end);
    virtual int32_t GetDefaultArrowType(int end);
    virtual int SetDefaultArrowType(int end, int32_t kind);

    const std::vector<int32_t>& StoredKinds() const { return kinds_; }

  protected:
    // The box of end's head from "from" to the tip.
    gdi_rect HeadBounds(int end, gdi_point from, gdi_point tip) { return GetArrowHead(end).GetBounds(from.x, from.y, tip.x, tip.y); }
    void DrawHead(gdi_dc* dc, int end, gdi_point from, gdi_point tip) {
        GetArrowHead(end).DrawAt(dc, from.x, from.y, tip.x, tip.y);
    }

  private:
    std::vector<int32_t> kinds_;
    std::vector<ZmArrowHead> heads_;
};
