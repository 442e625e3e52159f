// Nested layouts that are drawn scaled: the content of a box or a jidori run
// composed wider than its place and scaled down into it, the content of a
// character drawn at a scale, and a character squeezed to its width with its
// nested layout (enclosed characters). Each is drawn unscaled into an
// off-screen bitmap filled with the frame brush, which is then stretched
// into the owner's place; the drawn rectangles of the nested segments are
// moved to where they land on the page.
#pragma once

#include <cstdint>

#include "main/compose/layout_access.h"
#include "main/view/view_state.h"
#include "platform/gdi/gdi_dc.h"

// What the nested drawing pass takes on from its caller.
struct nested_pass {
    gdi_brush frame_brush{GDI_BS_NULL, 0, 0, {}};  // a null brush fills nothing
    int printing = 0;
    int depth = 0;  // the caller's depth
    int frame_mode = 0;
    int print_ordinal = 0;
};

// place: the owner's rectangle in 1/100 pt (its left and top are used);
// owner: the box or jidori segment (DrawScaledBlockLayout) or the character
// segment; nested_frame: the frame segment of the owner's nested layout,
// whose `scale` gives the percentage.
void DrawScaledBlockLayout(gdi_dc& dc, const gdi_rect& place, page_view& view, const FCAccess& access,
                           int owner, int nested_frame, const nested_pass& pass);
void DrawScaledCharacterLayout(gdi_dc& dc, const gdi_rect& place, page_view& view, const FCAccess& access,
                               int owner, int nested_frame, const nested_pass& pass);
void DrawSqueezedCharacter(gdi_dc& dc, const gdi_rect& place, page_view& view, const FCAccess& access,
                           int owner, int nested_frame, const nested_pass& pass);

// The font of a character segment, a text colour and baseline alignment
// selected on a device context while the scope lasts; false when the font
// cannot be made (nothing is selected then).
class segment_text_scope {
  public:
    segment_text_scope(gdi_dc& dc, const FCAccess& access, const fseg& seg, gdi_color color);
    ~segment_text_scope();
    segment_text_scope(const segment_text_scope&) = delete;
    segment_text_scope& operator=(const segment_text_scope&) = delete;
    explicit operator bool() const { return made_; }

  private:
    gdi_dc& dc_;
    bool made_ = false;
    gdi_font old_font_{};
    gdi_color old_color_ = 0;
    uint32_t old_align_ = 0;
};

// The text of a character segment in its font and a colour, at a pixel
// position of its baseline's start. The font is selected for the text only.
void DrawSegmentGlyphs(gdi_dc& dc, const FCAccess& access, const fseg& seg, std::u16string_view text,
                       int32_t x, int32_t baseline, gdi_color color);

// 1 for the kinds that stand in the text: characters, pictures, boxes,
// tables, formula and figure parts and jidori runs.
bool is_text_bearing(int32_t kind);

// The baseline of a character below its box's top, 1/100 pt: its vertical
// shift and 0.88 of its size.
int32_t glyph_baseline(const fseg& seg);
