// Lines, open polylines and filled polygons in the figures' line styles:
// 0 and 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot; any other code
// draws no line (a polygon is then only filled). The styled patterns cut
// each segment into pieces drawn with the selected pen as plain lines, so
// they look the same at every pen width; the gaps widen with the pen. A
// pattern runs on across the vertices of a polyline or polygon.
//
// The fill brushes of the figures' fill patterns: the seventeen 8 x 8
// monochrome bitmaps that documents name by their ids 557 to 573 (ink where
// a bit is clear, background where it is set).
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/gdi_dc.h"

// One element of a line pattern: the state after it, its length, and
// whether it is left blank.
struct zp_pattern_element {
    int32_t next = 0;
    double length = 0;
    bool gap = false;
};

// The pattern state of one drawing call.
class Drawer {
  public:
    // A negative width counts as 0, so every element has a length.
    Drawer(int32_t state, double first_length, int32_t width)
        : width_(width > 0 ? width : 0), state_(state), remaining_(first_length) {}
    virtual ~Drawer() = default;
    virtual zp_pattern_element NextElement(int32_t state) const = 0;
    // Draws one segment with the pattern, going on from where the previous
    // segment left it.
    void DrawSegment(gdi_dc* dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t State() const { return state_; }
    double Remaining() const { return remaining_; }

  protected:
    int32_t width_;

  private:
    // The length of one turn of the pattern from the current element's
    // start (0 when the states do not come round).
    double CycleLength() const;
    // Passes over the elements that end before `to`, from `travelled` with
    // `length` left of the current one; the place reached.
    double SkipElements(double travelled, double& length, double to);
    int32_t state_;
    double remaining_;
};

// Dashes of 125 with gaps of 75 plus the pen width.
class Drawer_DashLine : public Drawer {
  public:
    explicit Drawer_DashLine(int32_t width) : Drawer(1, 125, width) {}
    zp_pattern_element NextElement(int32_t state) const override;
};

// Dots of 50 with gaps of 50 plus the pen width.
class Drawer_DotLine : public Drawer {
  public:
    explicit Drawer_DotLine(int32_t width) : Drawer(1, 50, width) {}
    zp_pattern_element NextElement(int32_t state) const override;
};

// A dash of 300 and a dot of 50, each followed by a gap of 50 plus the width.
class Drawer_DashDotLine : public Drawer {
  public:
    explicit Drawer_DashDotLine(int32_t width) : Drawer(3, 300, width) {}
    zp_pattern_element NextElement(int32_t state) const override;
};

// A dash of 300 and two dots of 50, each followed by a gap of 50 plus the width.
class Drawer_DashDotDotLine : public Drawer {
  public:
    explicit Drawer_DashDotDotLine(int32_t width) : Drawer(3, 300, width) {}
    zp_pattern_element NextElement(int32_t state) const override;
};

class ZpDraw {
  public:
    virtual ~ZpDraw() = default;
    static void DrawStyledLine(gdi_dc* dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int style,
                               int32_t width);
    static void DrawStyledPolyline(gdi_dc* dc, const gdi_point* points, int count, int style, int32_t width);
    // Fills the polygon (alternate rule) with the selected brush, then draws
    // its closed outline in the style.
    static void DrawStyledPolygon(gdi_dc* dc, const gdi_point* points, int count, int style, int32_t width);
};

// The pattern brush of a fill pattern id (557 to 573), false for any other
// id. The brush paints its ink in the text colour of the device context and
// its background in the background colour.
bool zp_pattern_brush(int32_t id, gdi_brush& out);
