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
