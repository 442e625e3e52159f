#include "main/commands/command_selection.h"

#include <algorithm>
#include <cstdio>

bool HasSelection(const fcmini_ctx& segs) {
    const caret_pos& a = segs.anchor_rec;
    const caret_pos& c = segs.caret_rec;
    return (a.x != 0 || a.y != 0) && (a.x != c.x || a.y != c.y || a.seg != c.seg || a.side != c.side);
}

command_selection ReadSelection(const fcmini_ctx& segs) {
    command_selection s;
    s.has_selection = HasSelection(segs);
    if (s.has_selection) {
        s.range = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    } else {
        s.range.first_index = segs.caret_rec.seg;
        s.range.first_side = segs.caret_rec.side;
        s.range.last_index = -1;
    }
    if (segs.seg_count > 0) GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, s.caret, s.flags);
    return s;
}

bool FindCharacterFont(const fcmini_ctx& segs, int index, character_font& font) {
    for (int i = std::max(index, 0); i < segs.seg_count; ++i) {
        const fseg& g = segs.segs[size_t(i)];
        if (g.kind != FSEG_CHAR) continue;
        font.name = g.chr.font >= 0 && size_t(g.chr.font) < segs.fonts.size()
                        ? segs.fonts[size_t(g.chr.font)].face
                        : std::string{};
        font.size = float(g.chr.font_size) / 100.0f;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%d,%d,%d", g.chr.colour & 0xFF, (g.chr.colour >> 8) & 0xFF,
                      (g.chr.colour >> 16) & 0xFF);
        font.colour = buf;
        return true;
    }
    return false;
}
