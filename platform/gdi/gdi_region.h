// Regions: sets of whole units (pixels, or logical units when a region is
// painted), kept as horizontal bands of disjoint spans. A polygon region holds
// the units whose centres lie inside the polygon by its fill rule.
#pragma once

#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

class gdi_region {
  public:
    struct band {
        int32_t top = 0;
        int32_t bottom = 0;
        std::vector<int32_t> spans;  // pairs of left (inside) and right (outside)
        bool operator==(const band&) const = default;
    };

    gdi_region() = default;
    explicit gdi_region(const gdi_rect& r);

    bool empty() const { return bands_.empty(); }
    gdi_rect bounding_box() const;
    bool contains(int32_t x, int32_t y) const;
    // The region as disjoint rectangles, bands from the top, spans from the left.
    std::vector<gdi_rect> rects() const;
    const std::vector<band>& bands() const { return bands_; }
    void offset(int32_t dx, int32_t dy);
    bool operator==(const gdi_region&) const = default;

    // Builds a region from bands already in order; adjacent equal bands merge.
    static gdi_region from_bands(std::vector<band> bands);
    // The union of rectangles (empty ones are dropped). More than 20,000
    // rectangles that are not in region order give an empty region.
    static gdi_region from_rects(std::span<const gdi_rect> rects);

  private:
    std::vector<band> bands_;
};

// While one lives, the polygon regions built on its thread hold only their
// units inside the window: the whole region cut to the window, built in
// work that grows with the window's rows rather than the polygon's. A window
// of pieces (rectangles from the top whose rows do not overlap) keeps each
// row's units inside the piece of that row. Windows nest; the innermost
// holds.
class gdi_region_window {
  public:
    explicit gdi_region_window(const gdi_rect& window);
    explicit gdi_region_window(std::span<const gdi_rect> pieces);
    ~gdi_region_window();
    gdi_region_window(const gdi_region_window&) = delete;
    gdi_region_window& operator=(const gdi_region_window&) = delete;

  private:
    std::vector<gdi_rect> pieces_;
    const std::vector<gdi_rect>* outer_;
};

gdi_region gdi_region_from_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode);
gdi_region gdi_region_from_polygon(std::span<const gdi_point> points, int fill_mode);
// Combines two regions by GDI_RGN_AND, _OR, _XOR, _DIFF (a without b) or _COPY (a).
gdi_region gdi_region_combine(const gdi_region& a, const gdi_region& b, int mode);
// Whether two regions share a unit, and whether a holds every unit of b
// (asked without building their combination).
bool gdi_region_meets(const gdi_region& a, const gdi_region& b);
bool gdi_region_covers(const gdi_region& a, const gdi_region& b);
