// The characters a page pass draws, gathered while they come in one font
// and colour and drawn together (gdi_dc::text_out_each): each as
// DrawSegmentGlyphs would draw it, in the same order, with the font selected
// once for them all.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/compose/layout_access.h"
#include "platform/gdi/gdi_dc.h"

class glyph_batch {
  public:
    glyph_batch(gdi_dc& dc, const FCAccess& access);
    ~glyph_batch();
    glyph_batch(const glyph_batch&) = delete;
    glyph_batch& operator=(const glyph_batch&) = delete;

    // The text of a character segment at a pixel position of its baseline's
    // start; the segment stays in place until the next flush. Characters in
    // another font or colour draw those gathered first.
    void add(const fseg& seg, std::u16string_view text, int32_t x, int32_t baseline, gdi_color color);
    // Draws what was gathered: before anything else is drawn.
    void flush();

  private:
    struct text_key {
        int32_t font = 0, size = 0, bold = 0, italic = 0;
        gdi_color color = 0;
        bool operator==(const text_key&) const = default;
    };
    gdi_dc& dc_;
    const FCAccess& access_;
    bool draws_;  // not for a places pass, which draws no text
    const fseg* font_seg_ = nullptr;
    text_key key_;
    std::u16string chars_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // of chars_
    std::vector<gdi_text_at> texts_;
};
