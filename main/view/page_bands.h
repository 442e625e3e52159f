// The bands of a drawn page, so that a page bitmap can be brought up to a
// recomposition by drawing again only what changed on it. A drawing or
// places pass cuts the page into bands as it walks it: each frame part, each
// of its lines with everything drawn in it (nested layouts, cells, boxes,
// parts and underlines included) and each column rule. A band is what its
// segments draw (their fields but those the drawing never reads, with the
// links between them made relative, so that segments moved by an insertion
// before them match, and the reading-order link only as there or not) and
// where it can leave ink (the pixels of its
// segments' drawn places, widened for the glyphs' overhang and the pens).
// A band of the page before a recomposition that is not among the bands of
// the page after it, or the other way round, marks its pixels as changed.
#pragma once

#include <cstdint>
#include <vector>

#include "main/compose/layout_access.h"
#include "main/compose/segments.h"
#include "platform/gdi/gdi_types.h"

struct page_band {
    uint64_t hash = 0;
    gdi_rect ink{};  // page bitmap pixels; empty for a band that draws nothing
};

// The bands of one pass over a page, filled as it visits the segments.
struct page_band_recorder {
    std::vector<page_band> bands;
    // The segment's kind starts a band of its own at the page's level: a
    // frame part, a line, a column rule.
    static bool starts_band(int32_t kind);
    // A band begins; context is what the pass draws it with besides its
    // segments (the frame's type and visibility, the page's switches).
    void begin(uint64_t context);
    // A visited segment (index i) with the pixel rectangle it can leave ink
    // in; the ink of a segment that draws nothing is empty.
    void add(const fseg& s, int i, const gdi_rect& ink);
    // More ink of the current band (a label drawn beside its segment).
    void add_ink(const gdi_rect& ink);
};

// The smallest rectangle that holds every band of before that after lacks
// and every band of after that before lacks; empty when they hold the same
// bands.
gdi_rect changed_band_area(const std::vector<page_band>& before, const std::vector<page_band>& after);

// The union of two rectangles (an empty one adds nothing).
gdi_rect union_rect(const gdi_rect& a, const gdi_rect& b);

// Folds a value into a band hash.
uint64_t band_mix(uint64_t h, uint64_t v);
