// Regions: sets of whole units (pixels, or logical units when a region is
// painted), kept as horizontal bands of disjoint spans. A polygon region holds
// the units whose centres lie inside the polygon by its fill rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

class gdi_region {
  public:
    // A band as handed to from_bands.
    struct band {
        int32_t top = 0;
        int32_t bottom = 0;
        std::vector<int32_t> spans;  // pairs of left (inside) and right (outside)
        bool operator==(const band&) const = default;
    };
    // A band as a region holds it: its rows and its spans.
    struct band_view {
        int32_t top = 0;
        int32_t bottom = 0;
        std::span<const int32_t> spans;
    };
    // The bands of a region, from the top.
    class band_list {
      public:
        struct iterator {
            const gdi_region* region;
            std::size_t at;
            band_view operator*() const { return region->band_at(at); }
            iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator==(const iterator& o) const { return at == o.at; }
        };
        explicit band_list(const gdi_region& r) : r_(&r) {}
        iterator begin() const { return {r_, 0}; }
        iterator end() const { return {r_, size()}; }
        std::size_t size() const { return r_->rows_.size(); }
        bool empty() const { return r_->rows_.empty(); }
        band_view operator[](std::size_t i) const { return r_->band_at(i); }
        band_view front() const { return r_->band_at(0); }
        band_view back() const { return r_->band_at(size() - 1); }

      private:
        const gdi_region* r_;
    };

    gdi_region() = default;
    explicit gdi_region(const gdi_rect& r);

    bool empty() const { return rows_.empty(); }
    gdi_rect bounding_box() const;
    bool contains(int32_t x, int32_t y) const;
    // The region as disjoint rectangles, bands from the top, spans from the left.
    std::vector<gdi_rect> rects() const;
    band_list bands() const { return band_list(*this); }
    band_view band_at(std::size_t i) const {
        const row& r = rows_[i];
        return {r.top, r.bottom, std::span<const int32_t>(spans_.data() + r.first, r.count)};
    }
    void offset(int32_t dx, int32_t dy);
    bool operator==(const gdi_region&) const = default;

    // Adds a band below the last one (top at or below its bottom; a band
    // above it is dropped): nothing for no rows or no spans, and the last
    // band grows down instead when it ends at top with the same spans.
    void append_band(int32_t top, int32_t bottom, std::span<const int32_t> spans);

    // Builds a region from bands already in order; adjacent equal bands merge.
    static gdi_region from_bands(std::vector<band> bands);
    // The union of rectangles (empty ones are dropped). More than 20,000
    // rectangles that are not in region order give an empty region.
    static gdi_region from_rects(std::span<const gdi_rect> rects);

  private:
    friend gdi_region gdi_region_combine(const gdi_region& a, const gdi_region& b, int mode);
    // The bands' spans lie one after the other in spans_, in band order, so
    // that two regions of the same units hold the same members.
    struct row {
        int32_t top = 0;
        int32_t bottom = 0;
        uint32_t first = 0;
        uint32_t count = 0;
        bool operator==(const row&) const = default;
    };
    // Copies bands [from, to) of another region to the end of this one (the
    // first of them merging with the last band here when it may).
    void append_bands(const gdi_region& other, std::size_t from, std::size_t to);
    std::vector<row> rows_;
    std::vector<int32_t> spans_;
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
// The rows the polygon regions built on this thread have scanned so far: a
// measure of their work.
uint64_t gdi_region_rows_scanned();
gdi_region gdi_region_from_polygon(std::span<const gdi_point> points, int fill_mode);
// Combines two regions by GDI_RGN_AND, _OR, _XOR, _DIFF (a without b) or _COPY (a).
gdi_region gdi_region_combine(const gdi_region& a, const gdi_region& b, int mode);
// Whether two regions share a unit, and whether a holds every unit of b
// (asked without building their combination).
bool gdi_region_meets(const gdi_region& a, const gdi_region& b);
bool gdi_region_covers(const gdi_region& a, const gdi_region& b);
