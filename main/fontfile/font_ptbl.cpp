/*
 * Joins several tables of one font into a list of metrics: cmap gives codes and glyph numbers,
 * hmtx or vmtx the advances and bearings, glyf the boxes. read_font_widths calls open_ptbl, which
 * opens the file, picks a font and passes its directory to make_ptbl, where the join happens.
 * There maxp and head are read early because the glyph count, em size and loca format steer the
 * later steps. A -1 and its message pass up unchanged through the callers.
 */
#include "main/fontfile/font_ptbl.h"

#include <algorithm>
#include <cstring>

#include "platform/text/encoding.h"

namespace {

// The index of a required table, or -1 with the composer's message.
int required(const table_dir& dir, const char* tag, std::string& msg) {
    int i = find_table(dir, tag);
    if (i < 0) msg = missing_table_message(tag);
    return i;
}

}  // namespace

int make_ptbl(std::vector<ptbl_entry>& table, int capacity, int direction, font_file& file,
              const table_dir& dir, int& units_per_em, std::string& msg) {
    const bool vertical = direction == kPtblVertical;
    const bool truetype = !dir.cff;
    int maxp_at = required(dir, "maxp", msg);
    if (maxp_at < 0) return -1;
    maxp_table maxp;
    // The version check is off for CFF fonts, whose version 0.5 table it would refuse.
    if (read_maxp(file, dir.entries[maxp_at], maxp, truetype, msg) != 0) return -1;
    int head_at = required(dir, "head", msg);
    if (head_at < 0) return -1;
    head_table head;
    if (read_head(file, dir.entries[head_at], head, true, msg) != 0) return -1;
    // Set before the later checks, so the caller's value may have changed even when -1 is
    // returned.
    units_per_em = head.units_per_em;
    // Only the presence of OS/2 is demanded; its contents are not read here.
    if (required(dir, "OS/2", msg) < 0) return -1;
    int hea_at = required(dir, vertical ? "vhea" : "hhea", msg);
    if (hea_at < 0) return -1;
    int mtx_at = required(dir, vertical ? "vmtx" : "hmtx", msg);
    if (mtx_at < 0) return -1;
    int loca_at = -1, glyf_at = -1;
    // CFF fonts have neither table, so both indexes stay -1 and are used only behind the truetype
    // test.
    if (truetype) {
        if ((loca_at = required(dir, "loca", msg)) < 0 || (glyf_at = required(dir, "glyf", msg)) < 0)
            return -1;
    }
    int cmap_at = required(dir, "cmap", msg);
    if (cmap_at < 0) return -1;

    hhea_table hea;
    if (read_hhea(file, dir.entries[hea_at], hea, true, vertical, msg) != 0) return -1;
    const uint16_t num_glyphs = maxp.num_glyphs();
    metrics_table metrics;
    if (read_metrics(file, dir.entries[mtx_at], hea.number_of_long_metrics, num_glyphs, metrics, msg) != 0)
        return -1;
    std::vector<uint32_t> loca;
    if (truetype &&
        read_loca(file, dir.entries[loca_at], head.index_to_loc_format, num_glyphs, loca, msg) != 0)
        return -1;

    cmap_table cmap;
    if (read_cmap(file, dir.entries[cmap_at], cmap, msg) != 0) return -1;
    if (cmap.version != 0) {
        msg = "\"cmap\" の版数が 0 でないため処理できません!\n";
        return -1;
    }
    int enc = cmap.find_encoding({1, 2});
    if (enc < 0) {
        // Drops text the caller may have left in msg, so this failure is recognisable by its empty
        // message.
        msg.clear();
        return -1;
    }
    const bool sjis = cmap.encodings[enc].encoding_id == 2;
    cmap_format4 sub;
    if (read_cmap_format4(cmap, cmap.encodings[enc].offset, sub, msg) != 0) return -1;

    std::vector<ptbl_entry> found;
    for (std::size_t seg = 0; seg < sub.end_code.size(); ++seg) {
        // code is wider than 16 bits on purpose: a segment ending at 0xFFFF would never end with a
        // uint16_t counter, which wraps to 0.
        for (uint32_t code = sub.start_code[seg]; code <= sub.end_code[seg]; ++code) {
            uint16_t g = sub.glyph(seg, code);
            if (g == 0 || g >= num_glyphs) continue;
            long_metric m = metrics.of(g);
            // Full-em glyphs are left out because absence from the table already means one em. The
            // two codes are compared as they stand in the cmap, before any conversion.
            if (m.advance == head.units_per_em || code == 0xFFED || code == 0xFFEE) continue;
            ptbl_entry e;
            e.code = sjis ? static_cast<uint16_t>(cp932_table[code]) : static_cast<uint16_t>(code);
            e.advance = m.advance;
            e.side_bearing = m.side_bearing;
            // Equal offsets mean a glyph without an outline, such as a space; its box stays 0.
            if (truetype && static_cast<std::size_t>(g) + 1 < loca.size() && loca[g] < loca[g + 1]) {
                std::vector<uint8_t> box;
                // The 2 skips the contour count that opens a glyph's 10-byte header. With glyf at
                // 1000 and loca[g] at 300, the box is read from 1302 to 1309.
                uint64_t at = uint64_t{dir.entries[glyf_at].offset} + loca[g] + 2;
                if (loca[g + 1] - loca[g] >= 10 && file.read_bytes(at, 8, box)) {
                    e.x_min = static_cast<int16_t>(get_be16(box, 0));
                    e.y_min = static_cast<int16_t>(get_be16(box, 2));
                    e.x_max = static_cast<int16_t>(get_be16(box, 4));
                    e.y_max = static_cast<int16_t>(get_be16(box, 6));
                }
            }
            // Tested before adding, so exactly capacity records still succeed.
            if (found.size() >= static_cast<std::size_t>(capacity)) {
                msg = "The number of proportional glyphs exceeds provided array";
                return -1;
            }
            found.push_back(e);
        }
    }
    // The caller's table is replaced only here, so a failure leaves it as it was.
    table = std::move(found);
    return static_cast<int>(table.size());
}

int open_ptbl(std::vector<ptbl_entry>& table, int capacity, int direction, const std::string& path, int index,
              int& units_per_em, std::string& msg) {
    msg.clear();
    font_file file;
    if (!file.open(path)) {
        msg = "Can't open \"" + path + "\" as input.";
        return -1;
    }
    std::vector<uint32_t> offsets;
    int fonts = read_collection_header(file, offsets);
    // A cut collection can declare more fonts than it holds offsets for, so the index is tested
    // against both numbers.
    if (index < 0 || index >= fonts || static_cast<std::size_t>(index) >= offsets.size()) {
        msg =
            "引数に指定されたdir_idx値が不正です!（File=\"" + path + "\",idx=" + std::to_string(index) + "）";
        return -1;
    }
    table_dir dir;
    if (read_table_dir(file, offsets[index], dir, msg) != 0) return -1;
    return make_ptbl(table, capacity, direction, file, dir, units_per_em, msg);
}

int read_font_widths(std::vector<width_entry>& table, int capacity, int direction, const std::string& path,
                     int index, int& units_per_em, std::string& msg) {
    std::vector<ptbl_entry> ptbl;
    int n = open_ptbl(ptbl, capacity, direction, path, index, units_per_em, msg);
    if (n < 0) return -1;
    table.resize(ptbl.size());
    for (std::size_t i = 0; i < ptbl.size(); ++i) {
        width_entry& w = table[i];
        w.code = ptbl[i].code;
        w.metric2 = ptbl[i].side_bearing;
        w.advance = static_cast<int16_t>(ptbl[i].advance);
        // The box goes into the eight bytes as four int16_t in the machine's own byte order; a
        // reader must copy them back the same way.
        int16_t box[4] = {ptbl[i].x_min, ptbl[i].y_min, ptbl[i].x_max, ptbl[i].y_max};
        std::memcpy(w.extra, box, sizeof box);
    }
    // The lookup searches by code; a font's cmap normally ascends already.
    std::stable_sort(table.begin(), table.end(),
                     [](const width_entry& a, const width_entry& b) { return a.code < b.code; });
    return n;
}
