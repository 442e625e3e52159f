/*
 * Answers questions about the composed segments around the caret and the anchor: what is selected,
 * which font applies, and which table cell or nested frame holds a segment. The functions work on
 * indexes into the segment array and change nothing in it. The structural ones rely on the array's
 * order, walking back to a frame segment or forward to an end mark.
 */
#include "main/commands/command_selection.h"

#include <algorithm>
#include <cstdio>

#include "main/compose/caret_stops.h"

bool HasSelection(const fcmini_ctx& segs) {
    // An anchor at x 0 and y 0 counts as unset. Segment and side are compared too, so two ends
    // drawn at the same point can still form a selection.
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
        // The -1 marks a caret without a range; RangeCutsTableCell answers 0 for it.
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
        // Sizes are held in hundredths of a point, so 1050 gives 10.5. Red is the lowest byte of
        // the colour: 0x0000FF becomes "255,0,0".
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
    // Climbs outward one holder at a time, up to 16 levels, until the holder is a table; the frame
    // segment at or before the last place reached then identifies the cell.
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

nested_frame_span NestedFrameOf(const fcmini_ctx& segs, int first) {
    nested_frame_span n;
    const auto kind = [&](int i) { return segs.segs[std::size_t(i)].kind; };
    if (first <= 0 || first >= segs.seg_count) return n;
    int frame = first;
    while (frame > 0 && kind(frame) != FSEG_FRAME)
        --frame;
    // The frame is nested only if a nest segment stands directly before it; otherwise head, line
    // and end stay 0 and the count below stays 0 as well.
    if (frame > 0 && kind(frame - 1) == FSEG_NEST) {
        n.head = frame - 1;
        for (n.line = n.head; n.line < segs.seg_count && kind(n.line) != FSEG_LINE; ++n.line) {}
        for (n.end = n.head; n.end < segs.seg_count && kind(n.end) != FSEG_END; ++n.end) {}
        for (int h = 0; h < segs.seg_count && n.carrier < 0; ++h)
            if (segs.segs[std::size_t(h)].anchor == n.head && h != n.head) n.carrier = h;
    }
    for (int i = n.line + 2; i <= n.end - 1 && i < segs.seg_count; ++i)
        n.count += kind(i) != FSEG_END;
    return n;
}

int LastCharOfCarriedNest(const fcmini_ctx& segs, int index) {
    if (index < 0 || index >= segs.seg_count) return -1;
    const fseg& c = segs.segs[std::size_t(index)];
    if (fseg_base_kind(c.kind) != FSEG_CHAR || c.anchor <= 0 || c.anchor >= segs.seg_count ||
        fseg_base_kind(segs.segs[std::size_t(c.anchor)].kind) != FSEG_NEST)
        return -1;
    // Characters without a positive id are passed over. With the nest at 40, such characters at 43
    // and 44 and the end mark at 45, the result is 44.
    int found = -1;
    for (int i = c.anchor; i < segs.seg_count && fseg_base_kind(segs.segs[std::size_t(i)].kind) != FSEG_END; ++i)
        if (fseg_base_kind(segs.segs[std::size_t(i)].kind) == FSEG_CHAR && segs.segs[std::size_t(i)].moji_id > 0)
            found = i;
    return found;
}

int RangeCutsTableCell(const fcmini_ctx& segs, int first, int last) {
    if (first < 0 || last < 0 || first >= segs.seg_count || last >= segs.seg_count) return 0;
    if (segs.segs[size_t(first)].kind == FSEG_TABLE || segs.segs[size_t(last)].kind == FSEG_TABLE) return 0;
    // Only the two ends are compared, so a range that starts before a table and ends behind it
    // gives 0 on both sides and cuts nothing.
    return TableCellOfSegment(segs, first) != TableCellOfSegment(segs, last) ? 1 : 0;
}
