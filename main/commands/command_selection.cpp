#include "main/commands/command_selection.h"

#include <algorithm>
#include <cstdio>

#include "main/compose/caret_stops.h"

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
    s.caret_read = segs.seg_count > 0 && GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, s.caret, s.flags) == 0;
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

int TableCellOfSegment(const fcmini_ctx& segs, int i) {
    const auto kind = [&](int k) { return k >= 0 && k < segs.seg_count ? segs.segs[size_t(k)].kind : 0; };
    for (int e = i, guard = 0; e > 0 && guard < 16; ++guard) {
        const int holder = find_enclosing_cell(e, segs);
        if (holder <= 0) return 0;
        if (kind(holder) == FSEG_TABLE) {
            int f = e;
            while (f > 0 && kind(f) != FSEG_FRAME)
                --f;
            return f;
        }
        e = holder;  // a box or a jidori run: the cell holds its segment
    }
    return 0;
}

int RangeCutsTableCell(const fcmini_ctx& segs, int first, int last) {
    if (first < 0 || last < 0 || first >= segs.seg_count || last >= segs.seg_count) return 0;
    if (segs.segs[size_t(first)].kind == FSEG_TABLE || segs.segs[size_t(last)].kind == FSEG_TABLE) return 0;
    return TableCellOfSegment(segs, first) != TableCellOfSegment(segs, last) ? 1 : 0;
}
