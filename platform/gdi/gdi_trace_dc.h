// A device context that draws nothing and writes every device primitive as
// one line of text, for tests of the drawing code above the back ends.
// Coordinates are printed with up to two decimals.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"

class gdi_trace_dc : public gdi_dc {
  public:
    explicit gdi_trace_dc(const gdi_device_caps& caps = {});
    // One line per primitive, for example "line 0,0 10,0 pen=0/1/000000".
    std::vector<std::string> lines;

  protected:
    void device_polyline(std::span<const gdi_pointf> points, bool closed) override;
    void device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode, bool fill,
                         bool stroke) override;
    void device_rectangle(const gdi_rectf& box) override;
    void device_ellipse(const gdi_rectf& box) override;
    void device_arc(int kind, const gdi_rectf& box, gdi_pointf start, gdi_pointf end) override;
    void device_line(gdi_pointf from, gdi_pointf to) override;
    void device_text(const gdi_device_text& text) override;
    void device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& brush, int rop2) override;
    gdi_color device_set_pixel(gdi_pointf p, gdi_color c) override;
    void device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& src_rect,
                    uint32_t rop) override;
    void device_clip_changed() override;

  private:
    std::string pen_text() const;
    std::string brush_text(const gdi_brush& b) const;
};

// A number as the trace writes it: at most two decimals, no trailing zeros.
std::string gdi_trace_number(double v);
