#include "main/compose/segments.h"


namespace {

bool known_kind(int32_t kind) {
    if (kind >= FSEG_PAPER && kind <= FSEG_SPARE) return true;
    // Page-number segments; their end marks stay 12 and 13.
    return (kind >= 102 && kind <= 111) || kind == 114 || kind == 115;
}

std::string at(int index, const char* what) {
    return "segment " + std::to_string(index) + ": " + what;
}

}  // namespace

void init_fseg(fseg* seg, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height, int32_t anchor) {
    if (!seg) return;
    *seg = fseg{};
    seg->kind = kind;
    seg->x = x;
    seg->y = y;
    seg->width = width;
    seg->height = height;
    seg->anchor = anchor;
    switch (fseg_base_kind(kind)) {
        case FSEG_FRAME:
            seg->frame.scale = 100;
            break;
        case FSEG_TABLE:
            seg->table.first_cell = -1;
            break;
        case FSEG_CELL:
            seg->cell.next_cell = -1;
            break;
        default:
            break;
    }
}

void reserve_segments(std::vector<fseg>& segs, std::size_t capacity) {
    if (segs.capacity() >= capacity) return;
    segs.reserve(capacity);
}

fseg* fseg_slot(std::vector<fseg>& segs, int index, int capacity) {
    if (index < 0 || index >= capacity) return nullptr;
    if (static_cast<std::size_t>(index) >= segs.size()) segs.resize(static_cast<std::size_t>(index) + 1);
    return &segs[static_cast<std::size_t>(index)];
}

void fill_spare_slots(std::vector<fseg>& segs, int from, int to) {
    for (int i = from; i < to; ++i) {
        fseg& s = segs[static_cast<std::size_t>(i)];
        // A slot that is one already (the room behind a frame written again
        // where it stood) is left as it is: nothing reads a spare slot but
        // its kind and where it leads.
        if (s.kind == FSEG_SPARE && s.next == to) continue;
        init_fseg(&s, FSEG_SPARE, 0, 0, 0, 0, 0);
        s.next = to;
    }
}

int fseg_validate(const std::vector<fseg>& segs, int count, std::string& msg) {
    msg.clear();
    if (count < 2 || static_cast<std::size_t>(count) > segs.size()) {
        msg = "segment count " + std::to_string(count) + " outside the array";
        return -1;
    }
    if (segs[0].kind != FSEG_PAPER) {
        msg = at(0, "the array does not begin with the paper segment");
        return -1;
    }
    auto in_range = [count](int32_t i) { return i >= 0 && i < count; };
    auto link_to = [&](int32_t i, int32_t kind) {
        return in_range(i) && fseg_base_kind(segs[i].kind) == kind;
    };
    for (int i = 0; i < count; ++i) {
        const fseg& s = segs[i];
        if (!known_kind(s.kind)) {
            msg = at(i, "unknown kind ") + std::to_string(s.kind);
            return -1;
        }
        if (s.kind == FSEG_ARRAY_END && i != count - 1) {
            msg = at(i, "end of array before the last segment");
            return -1;
        }
        if (s.next > 0 && !in_range(s.next)) {
            msg = at(i, "next outside the array");
            return -1;
        }
        if (s.anchor > 0 && !in_range(s.anchor)) {
            msg = at(i, "anchor outside the array");
            return -1;
        }
        if (s.kind == FSEG_SPARE) {
            // A run of spare slots lies between two segments and leads past
            // itself.
            if (i == 0 || s.next <= i || !in_range(s.next) || segs[std::size_t(s.next)].kind == FSEG_SPARE ||
                (i + 1 < s.next && (segs[std::size_t(i + 1)].kind != FSEG_SPARE ||
                                    segs[std::size_t(i + 1)].next != s.next))) {
                msg = at(i, "a spare slot that does not lead past its run");
                return -1;
            }
            continue;
        }
        switch (fseg_base_kind(s.kind)) {
            case FSEG_TABLE:
                if (s.table.first_cell != -1 && !link_to(s.table.first_cell, FSEG_CELL)) {
                    msg = at(i, "first_cell is not a cell");
                    return -1;
                }
                break;
            case FSEG_CELL:
                if (s.cell.next_cell != -1 && !link_to(s.cell.next_cell, FSEG_CELL)) {
                    msg = at(i, "next_cell is not a cell");
                    return -1;
                }
                if (!link_to(s.cell.table_index, FSEG_TABLE)) {
                    msg = at(i, "table_index is not a table");
                    return -1;
                }
                break;
            case FSEG_CHAR:
                if (s.chr.object_link > 0 && !link_to(s.chr.object_link, FSEG_JIDORI)) {
                    msg = at(i, "object_link is not a jidori run");
                    return -1;
                }
                if (s.chr.char_count < 0 || s.chr.char_count > 5) {
                    msg = at(i, "char_count outside 0 to 5");
                    return -1;
                }
                break;
            case FSEG_NEST:
                if (s.nest.object_index > 0 && !in_range(s.nest.object_index)) {
                    msg = at(i, "object_index outside the array");
                    return -1;
                }
                break;
            case FSEG_JIDORI:
                if ((s.jidori.first_char > 0 && !in_range(s.jidori.first_char)) ||
                    (s.jidori.last_char > 0 && !in_range(s.jidori.last_char)) ||
                    (s.jidori.after_last > 0 && s.jidori.after_last > count)) {
                    msg = at(i, "jidori characters outside the array");
                    return -1;
                }
                break;
            case FSEG_BOX:
                for (int32_t link : {s.box.end_object, s.box.first_char, s.box.last_char, s.box.para_end})
                    if (link > 0 && !in_range(link)) {
                        msg = at(i, "box links outside the array");
                        return -1;
                    }
                break;
            default:
                break;
        }
    }
    if (segs[count - 1].kind != FSEG_ARRAY_END) {
        msg = at(count - 1, "the array does not end with the end-of-array segment");
        return -1;
    }
    return 0;
}
