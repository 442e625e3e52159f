// Tests that compare compositions segment by segment read every field of a
// segment through this one list, so a field added later is compared everywhere.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "main/compose/segments.h"

// Every field of a segment but the document element, which lives only
// while composing.
inline std::vector<int32_t> segment_fields(const fseg& s) {
    std::vector<int32_t> v{s.kind, s.x, s.y, s.width, s.height, s.anchor, s.next};
    v.insert(v.end(), std::begin(s.spec), std::end(s.spec));
    for (int32_t f : {s.owner_frame, s.moji_id, s.para_no, s.para_sub, s.nest_depth, s.line_index,
                      s.caret_mark, s.no_caret, s.drawn_x, s.drawn_y, s.drawn_w, s.drawn_h, s.view_mark,
                      s.cell_selected, s.line_obj_attr, s.float_side, s.run_flag})
        v.push_back(f);
    return v;
}

// Where each segment of a composed array stands once its spare slots are
// taken out: out[i] is the number of segments before i that are not spare
// (out[count] the length without them). A spare slot maps to the segment
// after its run.
inline std::vector<int32_t> index_without_spares(const std::vector<fseg>& segs, int count) {
    std::vector<int32_t> out(std::size_t(count) + 1, 0);
    int32_t n = 0;
    for (int i = 0; i < count; ++i) {
        out[std::size_t(i)] = n;
        if (segs[std::size_t(i)].kind != FSEG_SPARE) ++n;
    }
    out[std::size_t(count)] = n;
    return out;
}

// The segment with every index it holds counted as in the array without
// spare slots (map from index_without_spares).
inline fseg without_spares(fseg s, const std::vector<int32_t>& map) {
    const auto at = [&](int32_t& v, int32_t none_below) {
        if (v > none_below && std::size_t(v) < map.size()) v = map[std::size_t(v)];
    };
    at(s.anchor, 0);
    at(s.next, 0);
    at(s.line_index, 0);
    switch (fseg_base_kind(s.kind)) {
        case FSEG_CHAR:
            at(s.chr.object_link, 0);
            break;
        case FSEG_BOX:
            for (int32_t* v : {&s.box.end_object, &s.box.first_char, &s.box.last_char, &s.box.para_end}) at(*v, 0);
            break;
        case FSEG_TABLE:
            at(s.table.first_cell, -1);
            break;
        case FSEG_CELL:
            at(s.cell.next_cell, -1);
            at(s.cell.table_index, 0);
            break;
        case FSEG_NEST:
            at(s.nest.object_index, 0);
            break;
        case FSEG_JIDORI:
            for (int32_t* v : {&s.jidori.anchor_copy, &s.jidori.first_char, &s.jidori.last_char, &s.jidori.after_last})
                at(*v, 0);
            break;
        default:
            break;
    }
    return s;
}

// The fields of every segment of a composed array but its spare slots, its
// indices counted without them: two compositions of one text compare so
// whatever room either left behind its frames.
inline std::vector<std::vector<int32_t>> fields_without_spares(const std::vector<fseg>& segs, int count) {
    const std::vector<int32_t> map = index_without_spares(segs, count);
    std::vector<std::vector<int32_t>> out;
    out.reserve(std::size_t(map.back()));
    for (int i = 0; i < count; ++i)
        if (segs[std::size_t(i)].kind != FSEG_SPARE) out.push_back(segment_fields(without_spares(segs[std::size_t(i)], map)));
    return out;
}
