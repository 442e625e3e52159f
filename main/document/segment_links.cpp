// The two passes of a composition's result that the worksheet document
// makes after the composer: the edit flags leave the internal form, and the
// links between tables, cells, nested blocks, objects and characters are
// made to agree.
#include <algorithm>

#include "main/document/print_doc.h"

namespace {

constexpr std::string_view kEditFlag = "edit-flg=\"1\"";

}  // namespace

void StripEditFlags(std::string& text) {
    constexpr std::size_t npos = std::string::npos;
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    for (std::size_t f = text.find("<frame "); f != npos;) {
        const std::size_t gt = text.find('>', f);
        if (gt == npos) break;
        for (std::size_t e = text.find(kEditFlag, f); e != npos && e < gt; e = text.find(kEditFlag, e + 1)) {
            // The flag with the blanks on either side, inside the tag, becomes
            // one blank.
            std::size_t left = e, right = e + kEditFlag.size();
            while (left > f && text[left - 1] == ' ')
                --left;
            while (right < gt && text[right] == ' ')
                ++right;
            if (!changed) out.reserve(text.size());
            changed = true;
            out.append(text, copied, left - copied);
            out += ' ';
            copied = right;
            e = right - 1;
        }
        f = text.find("<frame ", gt + 1);
    }
    if (!changed) return;
    out.append(text, copied, npos);
    text = std::move(out);
}

namespace {

bool in_array(int32_t index, int count) {
    return index >= 0 && index < count;
}

// What ends the search for a nested frame's first object: a frame, a nested
// block, a list end or the end of the array.
bool ends_object_search(int32_t kind) {
    return kind == FSEG_FRAME || kind == FSEG_NEST || kind == FSEG_END || kind == FSEG_ARRAY_END;
}

}  // namespace

void FixupSegmentLinks(fcmini_ctx& ctx) {
    std::vector<fseg>& segs = ctx.segs;
    const int count = std::min<int>(ctx.seg_count, static_cast<int>(segs.size()));
    auto at = [&](int32_t i) -> fseg& { return segs[static_cast<std::size_t>(i)]; };

    // The object segments (jidori runs) that hang from each nested block.
    std::vector<int32_t> objects_of(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (int i = 0; i < count; ++i) {
        const fseg& s = at(i);
        if (s.kind == FSEG_JIDORI && in_array(s.jidori.anchor_copy, count) &&
            at(s.jidori.anchor_copy).kind == FSEG_NEST)
            ++objects_of[static_cast<std::size_t>(s.jidori.anchor_copy)];
    }

    for (int i = 0; i < count; ++i) {
        fseg& s = at(i);
        if (s.kind == FSEG_TABLE) {
            // A table never starts left of its line; its cells name it.
            if (s.x < 0) s.x = 0;
            int guard = 0;
            for (int32_t c = s.table.first_cell; in_array(c, count) && at(c).kind == FSEG_CELL && guard++ < count;
                 c = at(c).cell.next_cell)
                at(c).cell.table_index = i;
        } else if (s.kind == FSEG_JIDORI && in_array(s.jidori.anchor_copy, count)) {
            // The nested block of a run points at the run, and so do the
            // characters of that block's list.
            const int32_t nest = s.jidori.anchor_copy;
            fseg& n = at(nest);
            if (n.kind != FSEG_NEST || objects_of[static_cast<std::size_t>(nest)] <= 0 || n.nest.object_index == i)
                continue;
            n.nest.object_index = i;
            for (int32_t k = nest; k < count; ++k) {
                fseg& c = at(k);
                if (c.kind == FSEG_END) break;
                if (c.kind != FSEG_CHAR) continue;
                if (c.chr.codes[0] == kParaEndMark) break;
                if (c.chr.object_link > 0) c.chr.object_link = i;
            }
        }
    }

    // A nested block with objects takes the object link of the last later
    // nested frame whose first object names it as its nested block. The
    // first object after each index is found once, from the end backwards,
    // so the pass stays linear.
    std::vector<int32_t> first_object(static_cast<std::size_t>(count) + 1, -1);
    for (int k = count - 1; k >= 0; --k) {
        const int32_t kind = at(k).kind;
        if (kind == FSEG_JIDORI)
            first_object[static_cast<std::size_t>(k)] = at(k).jidori.anchor_copy;
        else if (!ends_object_search(kind))
            first_object[static_cast<std::size_t>(k)] = first_object[static_cast<std::size_t>(k) + 1];
    }
    std::vector<int32_t> last_frame_of(static_cast<std::size_t>(std::max(count, 0)), -1);
    for (int m = 0; m + 2 < count; ++m) {
        if (at(m).kind != FSEG_NEST || at(m + 1).kind != FSEG_FRAME) continue;
        const int32_t owner = first_object[static_cast<std::size_t>(m) + 2];
        if (in_array(owner, count) && m >= owner + 2) last_frame_of[static_cast<std::size_t>(owner)] = m;
    }
    for (int i = 0; i < count; ++i) {
        const int32_t m = last_frame_of[static_cast<std::size_t>(i)];
        if (at(i).kind == FSEG_NEST && objects_of[static_cast<std::size_t>(i)] > 0 && m >= 0 &&
            at(m).nest.object_index > 0)
            at(i).nest.object_index = at(m).nest.object_index;
    }
}
