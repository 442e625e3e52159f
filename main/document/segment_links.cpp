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
        // Searched inside the tag only, so that a document without flags
        // costs one pass.
        const std::string_view tag = std::string_view(text).substr(0, gt);
        for (std::size_t e = tag.find(kEditFlag, f); e != npos; e = tag.find(kEditFlag, e + 1)) {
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

    // The nested blocks that objects (jidori runs) hang from.
    std::vector<int32_t> with_objects;
    for (int i = 0; i < count; ++i) {
        fseg& s = at(i);
        if (s.kind == FSEG_TABLE) {
            // A table never starts left of its line; its cells name it.
            if (s.x < 0) s.x = 0;
            int guard = 0;
            for (int32_t c = s.table.first_cell; in_array(c, count) && at(c).kind == FSEG_CELL && guard++ < count;
                 c = at(c).cell.next_cell)
                at(c).cell.table_index = i;
        } else if (s.kind == FSEG_JIDORI && in_array(s.jidori.anchor_copy, count) &&
                   at(s.jidori.anchor_copy).kind == FSEG_NEST) {
            // The nested block of a run points at the run, and so do the
            // characters of that block's list.
            const int32_t nest = s.jidori.anchor_copy;
            with_objects.push_back(nest);
            fseg& n = at(nest);
            if (n.nest.object_index == i) continue;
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
    if (with_objects.empty()) return;

    // A nested block with objects takes the object link of the last later
    // nested frame whose first object names it as its nested block. Each
    // nested frame's search for its first object covers its own list up to
    // the next frame, nested block or end, so the searches do not overlap
    // and the pass stays linear.
    std::sort(with_objects.begin(), with_objects.end());
    with_objects.erase(std::unique(with_objects.begin(), with_objects.end()), with_objects.end());
    std::vector<int32_t> last_frame_of(with_objects.size(), -1);
    for (int m = 0; m + 2 < count; ++m) {
        if (at(m).kind != FSEG_NEST || at(m + 1).kind != FSEG_FRAME) continue;
        int32_t owner = -1;
        for (int k = m + 2; k < count; ++k) {
            const int32_t kind = at(k).kind;
            if (kind == FSEG_JIDORI) {
                owner = at(k).jidori.anchor_copy;
                break;
            }
            if (ends_object_search(kind)) break;
        }
        auto it = std::lower_bound(with_objects.begin(), with_objects.end(), owner);
        if (it != with_objects.end() && *it == owner && m >= owner + 2)
            last_frame_of[static_cast<std::size_t>(it - with_objects.begin())] = m;
    }
    for (std::size_t k = 0; k < with_objects.size(); ++k) {
        const int32_t m = last_frame_of[k];
        if (m >= 0 && at(m).nest.object_index > 0) at(with_objects[k]).nest.object_index = at(m).nest.object_index;
    }
}
