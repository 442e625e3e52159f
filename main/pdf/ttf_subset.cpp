#include "main/pdf/ttf_subset.h"

#include <algorithm>
#include <cstring>

namespace {

// Composite glyph flags (OpenType glyf).
enum : uint16_t {
    ARG_1_AND_2_ARE_WORDS = 0x0001,
    WE_HAVE_A_SCALE = 0x0008,
    MORE_COMPONENTS = 0x0020,
    WE_HAVE_AN_X_AND_Y_SCALE = 0x0040,
    WE_HAVE_A_TWO_BY_TWO = 0x0080,
};

const table_entry* table(const table_dir& dir, std::string_view tag) {
    int i = find_table(dir, tag);
    return i < 0 ? nullptr : &dir.entries[std::size_t(i)];
}

std::string missing(std::string_view tag) {
    return "\"" + std::string(tag) + "\" doesn't exist";
}

std::string broken(std::string_view tag) {
    return "Broken \"" + std::string(tag) + "\" table";
}

// The place of a glyph's data in glyf, checked against glyf's length.
bool glyph_place(const std::vector<uint32_t>& loca, uint32_t glyf_length, uint32_t glyph, uint32_t& offset,
                 uint32_t& length) {
    if (glyph + 1 >= loca.size()) return false;
    uint32_t a = loca[glyph], b = loca[glyph + 1];
    if (b < a || b > glyf_length) return false;
    offset = a;
    length = b - a;
    return true;
}

struct glyph_set {
    std::vector<used_glyph>& list;
    std::vector<uint8_t> seen = std::vector<uint8_t>(65536, 0);
    // Adds a glyph once; false when it was there already.
    bool add(uint16_t g, uint32_t offset, uint32_t length) {
        if (seen[g]) return false;
        seen[g] = 1;
        list.push_back({g, offset, length});
        return true;
    }
};

// Composite glyphs nest their components at most this deep.
constexpr std::size_t kMaxComponentDepth = 16;

// Adds a glyph and, for a composite glyph, its components and theirs: a
// component that is itself composite draws nothing without its own
// components. False for a composite that reaches itself again, or nests
// deeper than any font does: the font is broken.
bool add_used_glyph(glyph_set& set, uint16_t g, uint32_t offset, uint32_t length,
                    const std::vector<uint32_t>& loca, std::span<const uint8_t> glyf,
                    std::vector<uint16_t>& path) {
    if (!set.add(g, offset, length)) return true;
    if (glyf.empty() || length < 16 || uint64_t(offset) + length > glyf.size()) return true;
    std::span<const uint8_t> data = glyf.subspan(offset, length);
    if (get_be16(data, 0) != 0xFFFF) return true;
    if (path.size() >= kMaxComponentDepth) return false;
    path.push_back(g);
    std::size_t pos = 10;
    while (pos + 4 <= data.size()) {
        uint16_t flags = get_be16(data, pos), component = get_be16(data, pos + 2);
        pos += 4;
        pos += (flags & ARG_1_AND_2_ARE_WORDS) ? 4 : 2;
        if (flags & WE_HAVE_A_SCALE) pos += 2;
        else if (flags & WE_HAVE_AN_X_AND_Y_SCALE) pos += 4;
        else if (flags & WE_HAVE_A_TWO_BY_TWO) pos += 8;
        if (std::find(path.begin(), path.end(), component) != path.end()) return false;
        uint32_t co = 0, cl = 0;
        if (glyph_place(loca, uint32_t(glyf.size()), component, co, cl) &&
            !add_used_glyph(set, component, co, cl, loca, glyf, path))
            return false;
        if (!(flags & MORE_COMPONENTS)) break;
    }
    path.pop_back();
    return true;
}

bool add_used_glyph(glyph_set& set, uint16_t g, uint32_t offset, uint32_t length,
                    const std::vector<uint32_t>& loca, std::span<const uint8_t> glyf) {
    std::vector<uint16_t> path;
    return add_used_glyph(set, g, offset, length, loca, glyf, path);
}

}  // namespace

int enumGlyphsByCmap(font_file& file, const table_dir& dir, pdf_font_use& font, bool cff,
                     const vertical_map* vmap, std::span<const uint8_t> glyf, std::string& msg) {
    const table_entry* maxp_e = table(dir, "maxp");
    if (!maxp_e) return msg = missing("maxp"), -1;
    maxp_table maxp;
    if (read_maxp(file, *maxp_e, maxp, false, msg) < 0) return -1;
    const table_entry* head_e = table(dir, "head");
    if (!head_e) return msg = missing("head"), -1;
    head_table head;
    if (read_head(file, *head_e, head, false, msg) < 0) return -1;
    font.bbox[0] = head.x_min;
    font.bbox[1] = head.y_min;
    font.bbox[2] = head.x_max;
    font.bbox[3] = head.y_max;
    if (!table(dir, "OS/2")) return msg = missing("OS/2"), -1;
    const table_entry* hhea_e = table(dir, "hhea");
    if (!hhea_e) return msg = missing("hhea"), -1;
    hhea_table hhea;
    if (read_hhea(file, *hhea_e, hhea, false, false, msg) < 0) return -1;
    font.ascender = hhea.ascender;
    font.descender = hhea.descender;
    const table_entry* hmtx_e = table(dir, "hmtx");
    if (!hmtx_e) return msg = missing("hmtx"), -1;
    const uint16_t num_glyphs = maxp.num_glyphs();
    metrics_table hmtx;
    if (hhea.number_of_long_metrics == 0 || hhea.number_of_long_metrics > num_glyphs)
        return msg = broken("hhea"), -1;
    if (read_metrics(file, *hmtx_e, hhea.number_of_long_metrics, num_glyphs, hmtx, msg) < 0) return -1;
    std::vector<uint32_t> loca;
    if (!cff) {
        const table_entry* loca_e = table(dir, "loca");
        if (!loca_e) return msg = missing("loca"), -1;
        if (read_loca(file, *loca_e, head.index_to_loc_format, num_glyphs, loca, msg) < 0) return -1;
    }
    const table_entry* cmap_e = table(dir, "cmap");
    if (!cmap_e) return msg = missing("cmap"), -1;
    cmap_table cmap;
    if (read_cmap(file, *cmap_e, cmap, msg) < 0) return -1;

    glyph_set set{font.glyphs};
    for (const used_glyph& g : font.glyphs)
        set.seen[g.glyph] = 1;
    const std::size_t before = font.chars.size();
    int enc = -1;
    for (std::size_t i = 0; i < cmap.encodings.size(); ++i) {
        const cmap_encoding& e = cmap.encodings[i];
        if (e.platform_id == 3 && e.encoding_id <= 2) {
            enc = int(i);
            break;
        }
    }
    if (enc >= 0) {
        const cmap_encoding& e = cmap.encodings[std::size_t(enc)];
        uint16_t format = get_be16(cmap.data, e.offset);
        cmap_format4 sub;
        if (format != 4) {
            msg = "Unsupported encoding table format(" + std::to_string(format) + ")";
        } else if (read_cmap_format4(cmap, e.offset, sub, msg) < 0) {
            if (msg.find("reservedPad") != std::string::npos) msg = "reservedPad is not zero";
            return -1;
        } else {
            // The key of each character in this encoding, for a lookup by code.
            std::vector<int32_t> by_key(65536, -1);
            for (std::size_t k = before; k-- > 1;) {
                const used_char& c = font.chars[k];
                uint16_t key = e.encoding_id == 1 ? c.code : e.encoding_id == 2 ? c.ansi_code
                                                                                : uint16_t(c.code | 0xF000);
                by_key[key] = int32_t(k);
            }
            for (std::size_t s = 0; s < sub.end_code.size(); ++s) {
                for (uint32_t code = sub.start_code[s]; code <= sub.end_code[s]; ++code) {
                    int32_t k = by_key[code];
                    if (k < 0 || font.chars[std::size_t(k)].glyph != 0) continue;
                    uint16_t g = sub.glyph(s, code);
                    if (g == 0 || g >= num_glyphs) continue;
                    used_char& c = font.chars[std::size_t(k)];
                    c.glyph = g;
                    long_metric m = hmtx.of(g);
                    c.advance = m.advance;
                    c.side_bearing = m.side_bearing;
                    if (!cff) {
                        if (!glyph_place(loca, uint32_t(glyf.size()), g, c.data_offset, c.data_length))
                            return msg = broken("loca"), -1;
                        if (!add_used_glyph(set, g, c.data_offset, c.data_length, loca, glyf))
                            return msg = broken("glyf"), -1;
                    }
                    if (vmap && (*vmap)[g] != 0xFFFF && (*vmap)[g] < num_glyphs) {
                        if (int(font.chars.size()) - 1 >= kMaxUsedChars)
                            return msg = "Too many characters are used(Font name=\"" + font.font_name + "\")",
                                   -1;
                        used_char v = c;
                        v.glyph = (*vmap)[g];
                        v.vertical = 1;
                        long_metric vm = hmtx.of(v.glyph);
                        v.advance = vm.advance;
                        v.side_bearing = vm.side_bearing;
                        if (!cff) {
                            if (!glyph_place(loca, uint32_t(glyf.size()), v.glyph, v.data_offset, v.data_length))
                                return msg = broken("loca"), -1;
                            if (!add_used_glyph(set, v.glyph, v.data_offset, v.data_length, loca, glyf))
                                return msg = broken("glyf"), -1;
                        }
                        font.chars[std::size_t(k)].vertical = 2;
                        font.chars.push_back(v);
                    }
                }
            }
        }
    }
    used_char& notdef = font.chars[0];
    long_metric m0 = hmtx.of(0);
    notdef.advance = m0.advance;
    notdef.side_bearing = m0.side_bearing;
    // .notdef keeps its place but no outline: it stands for characters the
    // font lacks, which show nothing.
    if (!cff) glyph_place(loca, uint32_t(glyf.size()), 0, notdef.data_offset, notdef.data_length);
    return 0;
}

namespace {

// The glyphs a coverage table lists, in coverage order.
int coverage_glyphs(std::span<const uint8_t> t, std::size_t at, std::vector<uint16_t>& out, int subst_format,
                    std::string& msg) {
    out.clear();
    uint16_t format = get_be16(t, at);
    if (format == 1) {
        uint16_t n = get_be16(t, at + 2);
        if (at + 4 + std::size_t(n) * 2 > t.size()) return msg = "Broken \"GSUB\" table", -1;
        for (uint16_t i = 0; i < n; ++i)
            out.push_back(get_be16(t, at + 4 + std::size_t(i) * 2));
        return 0;
    }
    if (format == 2) {
        uint16_t n = get_be16(t, at + 2);
        if (at + 4 + std::size_t(n) * 6 > t.size()) return msg = "Broken \"GSUB\" table", -1;
        for (uint16_t i = 0; i < n; ++i) {
            std::size_t r = at + 4 + std::size_t(i) * 6;
            uint16_t start = get_be16(t, r), end = get_be16(t, r + 2), index = get_be16(t, r + 4);
            if (end < start) continue;
            // Coverage index of each glyph of the range.
            if (out.size() < std::size_t(index) + (end - start) + 1) out.resize(std::size_t(index) + (end - start) + 1, 0xFFFF);
            for (uint32_t g = start; g <= end; ++g)
                out[index + (g - start)] = uint16_t(g);
        }
        return 0;
    }
    msg = "Unsupported coverage format(" + std::to_string(format) + ") of substitution format " +
          std::to_string(subst_format);
    return -1;
}

}  // namespace

int read_vert_gsub(vertical_map& vmap, font_file& file, const table_entry& gsub, std::string& msg) {
    std::vector<uint8_t> t;
    if (!file.read_bytes(gsub.offset, gsub.length, t)) return msg = "Broken \"GSUB\" table", -1;
    uint32_t version = get_be32(t, 0);
    if (version != 0x00010000 && version != 0x00010001) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08X", version);
        msg = std::string("Unsupported GSUB version(") + buf + ")";
        return -1;
    }
    std::size_t features = get_be16(t, 6), lookups = get_be16(t, 8);
    std::vector<uint16_t> indices;
    uint16_t nf = get_be16(t, features);
    for (uint16_t i = 0; i < nf; ++i) {
        std::size_t rec = features + 2 + std::size_t(i) * 6;
        if (rec + 6 > t.size()) return msg = "Broken \"GSUB\" table", -1;
        if (std::memcmp(&t[rec], "vert", 4) != 0) continue;
        std::size_t f = features + get_be16(t, rec + 4);
        uint16_t n = get_be16(t, f + 2);
        for (uint16_t k = 0; k < n; ++k) {
            uint16_t li = get_be16(t, f + 4 + std::size_t(k) * 2);
            if (std::find(indices.begin(), indices.end(), li) != indices.end()) continue;
            if (indices.size() >= 10) return msg = "Too many required lookup list indices", -1;
            indices.push_back(li);
        }
    }
    uint16_t nl = get_be16(t, lookups);
    std::vector<uint16_t> covered;
    for (uint16_t li : indices) {
        if (li >= nl) continue;
        std::size_t lookup = lookups + get_be16(t, lookups + 2 + std::size_t(li) * 2);
        if (lookup + 6 > t.size()) return msg = "Broken \"GSUB\" table", -1;
        if (get_be16(t, lookup) != 1) continue;
        uint16_t ns = get_be16(t, lookup + 4);
        for (uint16_t s = 0; s < ns; ++s) {
            std::size_t sub = lookup + get_be16(t, lookup + 6 + std::size_t(s) * 2);
            if (sub + 6 > t.size()) return msg = "Broken \"GSUB\" table", -1;
            uint16_t format = get_be16(t, sub);
            if (format != 1 && format != 2)
                return msg = "Unsupported substitution format(" + std::to_string(format) + ")", -1;
            if (coverage_glyphs(t, sub + get_be16(t, sub + 2), covered, format, msg) < 0) return -1;
            if (format == 1) {
                int16_t delta = int16_t(get_be16(t, sub + 4));
                for (uint16_t g : covered)
                    if (g != 0xFFFF) vmap[g] = uint16_t(g + delta);
            } else {
                uint16_t n = get_be16(t, sub + 4);
                if (sub + 6 + std::size_t(n) * 2 > t.size()) return msg = "Broken \"GSUB\" table", -1;
                for (std::size_t k = 0; k < covered.size() && k < n; ++k)
                    if (covered[k] != 0xFFFF) vmap[covered[k]] = get_be16(t, sub + 6 + k * 2);
            }
        }
    }
    return 0;
}

namespace {

uint32_t checksum(std::span<const uint8_t> b) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i < b.size(); i += 4) {
        uint32_t w = 0;
        for (std::size_t k = 0; k < 4; ++k)
            w = (w << 8) | (i + k < b.size() ? b[i + k] : 0);
        sum += w;
    }
    return sum;
}

void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        o.push_back(uint8_t(v >> s));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v >> 8));
    o.push_back(uint8_t(v));
}

struct out_table {
    const char* tag;
    std::vector<uint8_t> body;
    uint32_t checksum = 0;
    uint32_t length = 0;
};

}  // namespace

int make_ttf_subset(std::span<const uint8_t> font_bytes, const std::string& name, int index,
                    pdf_font_use& font, std::vector<uint8_t>& out, std::string& msg) {
    out.clear();
    font_file file;
    file.open_bytes(font_bytes, name);
    std::vector<uint32_t> offsets;
    int fonts = read_collection_header(file, offsets);
    if (index < 0 || index >= fonts || std::size_t(index) >= offsets.size()) {
        msg = "Invalid directory index(file=\"" + name + "\", directory index=" + std::to_string(index) + ")";
        return -1;
    }
    table_dir dir;
    if (read_table_dir_pdf(file, offsets[std::size_t(index)], dir, msg) < 0) return -1;

    vertical_map vmap(65536, 0xFFFF);
    if (const table_entry* gsub = table(dir, "GSUB"))
        if (read_vert_gsub(vmap, file, *gsub, msg) < 0) return -1;
    const table_entry* head_e = table(dir, "head");
    if (!head_e) return msg = missing("head"), -1;
    const table_entry* loca_e = table(dir, "loca");
    if (!loca_e) return msg = missing("loca"), -1;
    const table_entry* glyf_e = table(dir, "glyf");
    if (!glyf_e) return msg = missing("glyf"), -1;
    // glyf is read where it lies: the subset takes a few glyphs of megabytes.
    if (uint64_t(glyf_e->offset) + glyf_e->length > font_bytes.size()) return msg = broken("glyf"), -1;
    const std::span<const uint8_t> glyf = font_bytes.subspan(glyf_e->offset, glyf_e->length);
    head_table head;
    if (read_head(file, *head_e, head, false, msg) < 0) return -1;

    font.glyphs.clear();
    if (enumGlyphsByCmap(file, dir, font, false, &vmap, glyf, msg) < 0) return -1;
    std::stable_sort(font.chars.begin(), font.chars.end(),
              [](const used_char& a, const used_char& b) { return a.glyph < b.glyph; });
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const used_glyph& a, const used_glyph& b) { return a.glyph < b.glyph; });

    maxp_table maxp;
    if (const table_entry* m = table(dir, "maxp"); !m || read_maxp(file, *m, maxp, false, msg) < 0)
        return msg.empty() ? (msg = missing("maxp"), -1) : -1;
    const uint32_t num_glyphs = maxp.num_glyphs();

    // New glyf: the used glyphs' data in glyph order.
    out_table new_glyf{"glyf", {}};
    std::vector<uint32_t> new_offsets(num_glyphs + 1, 0);
    {
        std::size_t next = 0;
        uint32_t at = 0;
        for (uint32_t g = 0; g < num_glyphs; ++g) {
            new_offsets[g] = at;
            if (next < font.glyphs.size() && font.glyphs[next].glyph == g) {
                const used_glyph& u = font.glyphs[next++];
                if (uint64_t(u.offset) + u.length > glyf.size()) return msg = broken("glyf"), -1;
                new_glyf.body.insert(new_glyf.body.end(), glyf.begin() + u.offset,
                                     glyf.begin() + u.offset + u.length);
                // Short offsets count words: keep every glyph on an even length.
                if (head.index_to_loc_format == 0 && (new_glyf.body.size() & 1)) new_glyf.body.push_back(0);
                at = uint32_t(new_glyf.body.size());
            }
        }
        new_offsets[num_glyphs] = at;
        if (head.index_to_loc_format == 0 && at > 0x1FFFE) return msg = broken("loca"), -1;
    }
    new_glyf.length = uint32_t(new_glyf.body.size());
    new_glyf.body.resize((new_glyf.body.size() + 3) & ~std::size_t(3), 0);
    new_glyf.checksum = checksum(new_glyf.body);

    out_table new_loca{"loca", {}};
    for (uint32_t g = 0; g <= num_glyphs; ++g) {
        if (head.index_to_loc_format != 0)
            put32(new_loca.body, new_offsets[g]);
        else
            put16(new_loca.body, uint16_t(new_offsets[g] / 2));
    }
    new_loca.length = uint32_t(new_loca.body.size());
    new_loca.body.resize((new_loca.body.size() + 3) & ~std::size_t(3), 0);
    new_loca.checksum = checksum(new_loca.body);

    // The tables in their order; hinting tables the font lacks are left out.
    const bool with_cmap = !is_cid_font(font);
    std::vector<out_table> tables;
    for (const char* tag : {"cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        std::string_view t(tag);
        if (t == "cmap" && !with_cmap) continue;
        if (t == "glyf") {
            tables.push_back(std::move(new_glyf));
            continue;
        }
        if (t == "loca") {
            tables.push_back(std::move(new_loca));
            continue;
        }
        const table_entry* e = table(dir, t);
        if (!e) {
            if (t == "cvt " || t == "fpgm" || t == "prep") continue;
            msg = "Can't find \"" + std::string(t) + "\" (copy_tblbody)";
            return -1;
        }
        out_table o{tag, {}};
        if (!file.read_bytes(e->offset, e->length, o.body)) return msg = broken(t), -1;
        o.length = e->length;
        o.checksum = e->checksum;
        o.body.resize((o.body.size() + 3) & ~std::size_t(3), 0);
        tables.push_back(std::move(o));
    }

    const uint16_t n = uint16_t(tables.size());
    uint16_t selector = 0;
    while ((2u << selector) <= n)
        ++selector;
    const uint16_t range = uint16_t(16u << selector);
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, range);
    put16(out, selector);
    put16(out, uint16_t(n * 16 - range));
    uint32_t at = 12 + 16u * n;
    for (const out_table& t : tables) {
        out.insert(out.end(), t.tag, t.tag + 4);
        put32(out, t.checksum);
        put32(out, at);
        put32(out, t.length);
        at += uint32_t(t.body.size());
    }
    for (const out_table& t : tables)
        out.insert(out.end(), t.body.begin(), t.body.end());
    return 0;
}
