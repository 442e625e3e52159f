#include "main/pdf/emf_face_glyphs.h"

#include <algorithm>

#include "main/fontfile/font_file.h"
#include "main/pdf/font_use.h"

uint16_t emf_face_glyphs::glyph(char16_t c) const {
    if (glyph_of_code.size() != 65536) return 0;
    if (const uint16_t g = glyph_of_code[c]) return g;
    return encoding == 0 && c <= 0xFF ? glyph_of_code[c | 0xF000u] : 0;
}

double emf_face_glyphs::advance_per_em(uint32_t glyph) const {
    if (!valid() || glyph >= advances.size()) return -1;
    return advances[glyph] / units_per_em;
}

bool emf_read_face_glyphs(const std::string& path, int index, emf_face_glyphs& out) {
    out = {};
    std::string msg;
    mapped_file mapped;
    if (mapped.open(path, msg) < 0) return false;
    font_file file;
    file.open_bytes(mapped.bytes(), path);
    std::vector<uint32_t> offsets;
    const int n = read_collection_header(file, offsets, std::size_t(std::max(index, 0)) + 1);
    if (index < 0 || index >= n || std::size_t(index) >= offsets.size()) return false;
    table_dir dir;
    if (read_table_dir_pdf(file, offsets[std::size_t(index)], dir, msg) < 0) return false;
    const int head_at = find_table(dir, "head"), maxp_at = find_table(dir, "maxp"), hhea_at = find_table(dir, "hhea"),
              hmtx_at = find_table(dir, "hmtx"), cmap_at = find_table(dir, "cmap");
    if (head_at < 0 || maxp_at < 0 || hhea_at < 0 || hmtx_at < 0 || cmap_at < 0) return false;
    head_table head;
    maxp_table maxp;
    hhea_table hhea;
    if (read_head(file, dir.entries[std::size_t(head_at)], head, false, msg) < 0 || head.units_per_em == 0 ||
        read_maxp(file, dir.entries[std::size_t(maxp_at)], maxp, false, msg) < 0 ||
        read_hhea(file, dir.entries[std::size_t(hhea_at)], hhea, false, false, msg) < 0)
        return false;
    const uint16_t glyphs = maxp.num_glyphs();
    if (hhea.number_of_long_metrics == 0 || hhea.number_of_long_metrics > glyphs) return false;
    metrics_table hmtx;
    if (read_metrics(file, dir.entries[std::size_t(hmtx_at)], hhea.number_of_long_metrics, glyphs, hmtx, msg) < 0)
        return false;
    cmap_table cmap;
    if (read_cmap(file, dir.entries[std::size_t(cmap_at)], cmap, msg) < 0) return false;

    out.glyph_count = glyphs;
    out.advances.resize(glyphs);
    for (uint32_t g = 0; g < glyphs; ++g)
        out.advances[g] = hmtx.of(g).advance;
    out.code_of_glyph.assign(glyphs, 0);
    out.glyph_of_code.assign(65536, 0);
    const auto e = std::find_if(cmap.encodings.begin(), cmap.encodings.end(),
                                [](const cmap_encoding& c) { return c.platform_id == 3 && c.encoding_id <= 2; });
    if (e != cmap.encodings.end() && e->encoding_id != 2 && get_be16(cmap.data, e->offset) == 4) {
        cmap_format4 sub;
        if (read_cmap_format4(cmap, e->offset, sub, msg) < 0) return false;
        out.encoding = e->encoding_id;
        for (std::size_t s = 0; s < sub.end_code.size() && s < sub.start_code.size(); ++s)
            for (uint32_t code = sub.start_code[s]; code <= sub.end_code[s] && code < 0xFFFF; ++code) {
                const uint16_t g = sub.glyph(s, code);
                if (g == 0 || g >= glyphs) continue;
                out.glyph_of_code[code] = g;
                if (out.code_of_glyph[g] == 0) out.code_of_glyph[g] = uint16_t(code);
            }
    }
    out.units_per_em = head.units_per_em;
    return true;
}
