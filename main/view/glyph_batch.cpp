/*
 * Gathers texts that share a font and colour and draws them in one call. A change of either
 * flushes first, and the destructor flushes the rest, so the device context must outlive the
 * batch.
 */
#include "main/view/glyph_batch.h"

#include "main/view/page_draw.h"
#include "main/view/scaled_layouts.h"

glyph_batch::glyph_batch(gdi_dc& dc, const FCAccess& access)
    : dc_(dc), access_(access), draws_(dynamic_cast<places_dc*>(&dc) == nullptr) {}

glyph_batch::~glyph_batch() {
    flush();
}

void glyph_batch::add(const fseg& seg, std::u16string_view text, int32_t x, int32_t baseline, gdi_color color) {
    if (!draws_ || text.empty()) return;
    // What the segment's font is made of (FCAccess::CreateSegmentFont).
    const text_key key{seg.chr.font, seg.chr.font_size, seg.chr.bold != 0, seg.chr.italic != 0, color};
    if (font_seg_ && !(key == key_)) flush();
    if (!font_seg_) {
        font_seg_ = &seg;
        key_ = key;
    }
    // The view stays empty until flush, because chars_ may move as it grows; spans_ keeps start
    // and length instead.
    texts_.push_back({x, baseline, {}});
    spans_.emplace_back(chars_.size(), text.size());
    chars_.append(text);
}

void glyph_batch::flush() {
    if (!font_seg_) return;
    for (std::size_t k = 0; k < texts_.size(); ++k)
        texts_[k].text = std::u16string_view(chars_).substr(spans_[k].first, spans_[k].second);
    if (const segment_text_scope scope(dc_, access_, *font_seg_, key_.color); scope) dc_.text_out_each(texts_);
    font_seg_ = nullptr;
    texts_.clear();
    spans_.clear();
    chars_.clear();
}
