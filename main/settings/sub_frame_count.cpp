/*
 * Decides whether a number of frames fits the room that a table cell or the page column offers.
 * MeasureSubFrameCell fills the cell, the mark and the left neighbour of a sub_frame_room; it
 * leaves gap and column alone, so they have to be set separately. CheckSubFrameCount then divides
 * the room by the width of one frame and answers with a message number, 0 for a fit.
 */
#include "main/settings/sub_frame_count.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "main/compose/segments.h"
#include "main/editengine/segment_lookups.h"

namespace {

// How many frames of `each` points fit into `room` points; -1 for no limit
// (a frame of no width).
int fitting(double room, double each) {
    if (!(each > 0)) return -1;
    const double n = std::floor(room / each);
    // A count above a million is treated as no limit, which also keeps the conversion to int
    // within range.
    return n > 1e6 ? -1 : int(n);
}

bool fits(int maximum, int count) {
    return maximum < 0 || maximum >= count;
}

// Rounding goes through text so that the value has just the two printed decimals: 3000 becomes
// "10.58" and then 10.68.
double millimetres(int32_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", double(hundredths) / 283.5);
    return std::strtod(text, nullptr) + 0.1;
}

}  // namespace

sub_frame_range SubFrameCountRange(int mode) {
    switch (mode) {
        case SUBFRAME_SPLIT_INSERT:
            return {2, 15, 2};
        case SUBFRAME_SPLIT:
            return {2, 30, 2};
        default:
            return {1, 15, 1};
    }
}

int ClampSubFrameCount(int value) {
    return value < 1 ? 1 : value > 99 ? 99 : value;
}

double SubFrameNumberWidth(double shomon_size) {
    const int tenths = int(shomon_size * 10);
    return double(tenths * 24 / 100);
}

bool MeasureSubFrameCell(const fcmini_ctx& segs, int first, sub_frame_room& room) {
    int cell = -1;
    if (first < 0 || first >= segs.seg_count || IsInTableCell(segs, first, cell) != 1 || cell <= 0) return false;
    const fseg& c = segs.segs[std::size_t(cell)];
    room.cell = double(c.width) / 100.0;
    room.mark = double(segs.segs[std::size_t(first)].width) / 100.0;
    room.has_left = false;
    room.left_pt = room.left_mm = 0;
    // The cell before it in its table's cell list, when it stands in the
    // same row.
    const int n = std::min<int>(segs.seg_count, int(segs.segs.size()));
    const int table = c.cell.table_index;
    if (table <= 0 || table >= n || segs.segs[std::size_t(table)].kind != FSEG_TABLE) return true;
    int k = segs.segs[std::size_t(table)].table.first_cell;
    // The cells link forward only, so the left neighbour is found by walking from the first cell
    // until next_cell names the caret's cell. The step limit ends the walk on a list that loops.
    for (int steps = 0; k > 0 && k < n && steps < n; ++steps) {
        const fseg& s = segs.segs[std::size_t(k)];
        if (s.kind != FSEG_CELL) break;
        if (s.cell.next_cell == cell) {
            // The previous cell may belong to the row above; then y differs and has_left stays
            // false.
            if (s.y == c.y && s.cell.table_index == table) {
                room.has_left = true;
                room.left_pt = double(s.width) / 100.0;
                room.left_mm = millimetres(s.width);
            }
            break;
        }
        k = s.cell.next_cell;
    }
    return true;
}

sub_frame_verdict CheckSubFrameCount(int mode, int count, const sub_frame_room& room) {
    sub_frame_verdict v;
    switch (mode) {
        case SUBFRAME_ADD_ABOVE:
        case SUBFRAME_ADD_BELOW: {
            const int most = fitting(room.column, room.mark + room.gap);
            if (!fits(most, count)) v = {356, most};
            break;
        }
        case SUBFRAME_SPLIT_INSERT: {
            if (room.has_left && room.cell <= room.left_pt) return {355, 0};
            if (count < 2) return {353, 0};
            const int most = fitting(room.cell, room.gap + room.mark);
            // With a left cell one number box fewer is needed: 3 frames with marks of 15 and boxes
            // of 25 take 50 + 45 = 95 of 100 points, 4 take 135.
            const bool ok = room.has_left ? (count - 1) * room.gap + count * room.mark <= room.cell : fits(most, count);
            if (!ok) v = {273, most < 0 ? 0 : most};
            break;
        }
        case SUBFRAME_SPLIT: {
            if (count < 2) return {354, 0};
            const int most = fitting(room.cell, room.mark);
            if (!fits(most, count)) v = most < 2 ? sub_frame_verdict{274, most} : sub_frame_verdict{273, most};
            break;
        }
        default:
            break;
    }
    return v;
}
