// Drawing the composed segments of one page, or of one nested layout inside
// a page, into a device context: frames (backgrounds), characters with
// paragraph marks and break labels, pictures and the problem and answer
// markers, formula and figure parts from their metafiles, character boxes,
// rules and column rules, tables with cell backgrounds and borders, and
// nested layouts, which it draws by calling itself. The same routine serves
// the screen's page bitmaps, the printer and the print-head preview.
//
// Besides drawing, it writes into every segment it visits where it was drawn
// (`drawn_x`, `drawn_y`, `drawn_w`, `drawn_h`, with the view's page top added
// to y), its nesting depth (`nest_depth`), the line that holds it
// (`line_index`) and the page number (`view_mark`); hit-testing, caret
// placement and selection work on these values, so a page must have been
// drawn before its segments can be hit.
//
// Coordinates: frame parts lie at the origin plus their own position; the
// lines, characters and objects of a frame part are relative to the frame
// part before them; a nested layout (the content of a box, a cell, a jidori
// run or an enclosing character) is drawn with the origin of its owner.
// Lengths become pixels at the layout's zoom (FCAccess::ToDevice).
#pragma once

#include <cstdint>

#include "main/compose/layout_access.h"
#include "main/view/view_state.h"
#include "platform/gdi/gdi_dc.h"

// Frame modes of a drawing pass: inside a print-title frame or an
// all-answers frame, whose parts lie in the print-head folders.
enum : int { FRAME_MODE_NONE = 0, FRAME_MODE_PRINT_TITLE = 1, FRAME_MODE_ALL_ANSWERS = 2 };

// Draws from segment `first` to the end of its page or list. origin is in
// 1/100 pt (the print jobs pass the negated printer offsets); depth is 0 for
// a page and the caller's depth + 1 for a nested layout; page (1-based) is
// written into the segments unless it is 0; frame_mode and print_ordinal
// are 0 for a page and the caller's own for nested layouts. The device
// context is left in transparent background mode.
void DrawPage(gdi_dc& dc, const FCAccess& access, page_view& view, int first, gdi_point origin, int printing,
              int depth, int page, int nested, int frame_mode, int print_ordinal);

// The places of one page without drawing it: DrawPage over a device
// context that draws nothing, with view.places_only set for the call. The
// segments' drawn places, depths, lines and page numbers come out as the
// screen's drawing of the page (a device that makes off-screen bitmaps)
// leaves them.
void PlacePage(const FCAccess& access, page_view& view, int first, gdi_point origin, int page);

// A device context that draws nothing (the places pass's); its compatible
// contexts draw nothing either.
class places_dc : public gdi_dc {
  public:
    places_dc();
    std::unique_ptr<gdi_dc> create_compatible_dc(gdi_bitmap& bitmap) override;

  protected:
    void device_polyline(std::span<const gdi_pointf>, bool) override {}
    void device_polygons(std::span<const std::vector<gdi_pointf>>, int, bool, bool) override {}
    void device_text(const gdi_device_text&) override {}
    void device_fill_rects(std::span<const gdi_rectf>, const gdi_brush&, int) override {}
    gdi_color device_set_pixel(gdi_pointf, gdi_color c) override { return c; }
    void device_blt(const gdi_rectf&, const gdi_bitmap&, const gdi_rect&, uint32_t) override {}
};

// A picture stretched into a pixel rectangle over white.
void DrawImageInRect(const gdi_bitmap& image, gdi_dc& dc, const gdi_rect& rect);

// The divisor of FCAccess::CreateSegmentFont that sizes fonts on the 96-dpi
// page grid.
constexpr int kPageFontDivisor = 720;

// How deep nested layouts may call the page drawing (the composer nests at
// most nine levels).
constexpr int kMaxDrawDepth = 16;
