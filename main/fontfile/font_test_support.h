// Small sfnt font files for the font readers' tests, built byte by byte so
// that each test can make exactly the font (or the fault) it needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace font_fixture {

using bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, high byte first as sfnt files store numbers; higher bits are
// dropped, so negative values come in cast to uint16_t.
inline void put16(bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void put32(bytes& b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

struct name {
    uint16_t platform, encoding, language, id;
    std::string raw;  // the string as stored (UTF-16BE for platform 3)
};

// UTF-16BE of an ASCII or BMP text given as UTF-16.
inline std::string be16(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

// Serves both directions: in spec::vertical the advance is a height and lsb the top side bearing,
// and the box is not used.
struct glyph {
    uint16_t advance;
    int16_t lsb;
    int16_t bbox[4];  // xMin, yMin, xMax, yMax; all 0 for an empty glyph
};

// Describes a font through defaults, so a test sets just what it is about. tables() applies omit
// first and replace last; a tag in both therefore ends up in the font.
struct spec {
    std::vector<name> names;
    uint16_t units_per_em = 1000;
    uint16_t fs_selection = 0x40;
    uint32_t head_version = 0x00010000;
    uint32_t sfnt_version = 0x00010000;
    bool cff = false;  // "OTTO" with a token CFF table instead of glyf and loca
    std::vector<glyph> glyphs = {{500, 0, {0, 0, 0, 0}}};  // glyph 0 is .notdef
    // When set, glyphs from this index on store a bearing but no advance in hmtx.
    uint16_t long_metrics = 0;                             // 0: one per glyph
    std::vector<glyph> vertical;                           // advance heights; empty: no vhea and vmtx
    uint16_t cmap_encoding = 1;                            // 1 Unicode, 2 Shift-JIS, 0 symbol
    uint16_t cmap_format = 4;
    // The map's order matters: format 4 needs its segments in ascending code order, and cmap_table
    // takes them as they come.
    std::map<uint32_t, uint16_t> cmap;     // code to glyph
    std::vector<std::string> omit;         // tags left out
    std::map<std::string, bytes> replace;  // tables given whole
};

// Writes one encoding record and one subtable. In format 4 each code becomes a segment of its own,
// with equal start and end.
inline bytes cmap_table(const spec& s) {
    bytes sub;
    if (s.cmap_format == 4) {
        std::vector<std::pair<uint32_t, uint16_t>> segs(s.cmap.begin(), s.cmap.end());
        // Format 4 must end with a segment for 0xFFFF; two mapped codes therefore make three
        // segments.
        segs.push_back({0xFFFF, 0});
        uint16_t n = static_cast<uint16_t>(segs.size());
        put16(sub, 4);
        // 14 bytes of header, 2 of padding and four arrays of 2 * n bytes: 40 for three segments.
        put16(sub, 16 + 8 * n);
        put16(sub, 0);
        put16(sub, 2 * n);
        put16(sub, 2);
        put16(sub, 0);
        put16(sub, 0);
        for (auto& [c, g] : segs)
            put16(sub, c);
        put16(sub, 0);
        for (auto& [c, g] : segs)
            put16(sub, c);
        // The glyph is code plus delta modulo 65536. For 0x4E00 and glyph 1 the delta is 0xB201;
        // for 0xFFFF a delta of 1 wraps to glyph 0.
        for (auto& [c, g] : segs)
            put16(sub, c == 0xFFFF ? 1 : static_cast<uint16_t>(g - c));
        // A range offset of 0 tells the reader to take the glyph from the delta, so no glyph array
        // follows.
        for (size_t i = 0; i < segs.size(); ++i)
            put16(sub, 0);
    } else {  // format 0: 256 byte glyph ids
        put16(sub, 0);
        // 6 bytes of header and 256 glyph bytes.
        put16(sub, 262);
        put16(sub, 0);
        for (uint32_t c = 0; c < 256; ++c)
            sub.push_back(static_cast<uint8_t>(s.cmap.count(c) ? s.cmap.at(c) : 0));
    }
    bytes t;
    put16(t, 0);
    put16(t, 1);
    put16(t, 3);
    put16(t, s.cmap_encoding);
    // The subtable follows the 4-byte header and the single 8-byte record.
    put32(t, 12);
    t.insert(t.end(), sub.begin(), sub.end());
    return t;
}

// The first long_count glyphs take 4 bytes and the others 2: four glyphs with three long records
// make 14 bytes. hhea must carry the same long_count, or readers split the table elsewhere.
inline bytes metrics(const std::vector<glyph>& gs, uint16_t long_count) {
    bytes t;
    for (size_t i = 0; i < gs.size(); ++i) {
        if (i < long_count) put16(t, gs[i].advance);
        put16(t, static_cast<uint16_t>(gs[i].lsb));
    }
    return t;
}

// Also used for vhea, which has the same 36-byte size and keeps its count of long metrics in the
// last two bytes.
inline bytes hhea(int16_t asc, int16_t desc, uint16_t long_count) {
    bytes t;
    put32(t, 0x00010000);
    put16(t, static_cast<uint16_t>(asc));
    put16(t, static_cast<uint16_t>(desc));
    for (int i = 0; i < 13; ++i)
        put16(t, 0);
    put16(t, long_count);
    return t;
}

inline std::map<std::string, bytes> tables(const spec& s) {
    std::map<std::string, bytes> t;
    uint16_t n = static_cast<uint16_t>(s.glyphs.size());
    uint16_t long_count = s.long_metrics ? s.long_metrics : n;
    bytes head;
    put32(head, s.head_version);
    put32(head, 0x00010000);
    put32(head, 0);
    put32(head, 0x5F0F3CF5);
    put16(head, 0);
    put16(head, s.units_per_em);
    // Two 8-byte dates. The fields must keep these sizes so that the loca format lands at byte 50.
    for (int i = 0; i < 16; ++i)
        head.push_back(0);
    for (int i = 0; i < 4; ++i)
        put16(head, 0);
    put16(head, 0);
    put16(head, 0);
    put16(head, 2);
    put16(head, 1);  // long loca
    put16(head, 0);
    t["head"] = head;
    bytes maxp;
    // Version 0.5 ends after the glyph count; version 1.0 has thirteen more 16-bit fields, 32
    // bytes in total.
    put32(maxp, s.cff ? 0x00005000 : 0x00010000);
    put16(maxp, n);
    if (!s.cff)
        for (int i = 0; i < 13; ++i)
            put16(maxp, 0);
    t["maxp"] = maxp;
    bytes os2(86, 0);
    os2[62] = static_cast<uint8_t>(s.fs_selection >> 8);
    os2[63] = static_cast<uint8_t>(s.fs_selection);
    t["OS/2"] = os2;
    bytes nm;
    put16(nm, 0);
    put16(nm, static_cast<uint16_t>(s.names.size()));
    put16(nm, static_cast<uint16_t>(6 + 12 * s.names.size()));
    bytes strings;
    for (const auto& r : s.names) {
        put16(nm, r.platform);
        put16(nm, r.encoding);
        put16(nm, r.language);
        put16(nm, r.id);
        put16(nm, static_cast<uint16_t>(r.raw.size()));
        // Taken before the string is appended, so it is the string's start, counted from the
        // beginning of the string storage.
        put16(nm, static_cast<uint16_t>(strings.size()));
        strings.insert(strings.end(), r.raw.begin(), r.raw.end());
    }
    nm.insert(nm.end(), strings.begin(), strings.end());
    t["name"] = nm;
    t["hhea"] = hhea(800, -200, long_count);
    t["hmtx"] = metrics(s.glyphs, long_count);
    if (!s.vertical.empty()) {
        // Counts its own vector, so long_metrics has no effect on vertical metrics.
        t["vhea"] = hhea(500, -500, static_cast<uint16_t>(s.vertical.size()));
        t["vmtx"] = metrics(s.vertical, static_cast<uint16_t>(s.vertical.size()));
    }
    t["cmap"] = cmap_table(s);
    if (s.cff) {
        t["CFF "] = bytes{1, 0, 4, 1};
    } else {
        bytes glyf, loca;
        for (const auto& g : s.glyphs) {
            put32(loca, static_cast<uint32_t>(glyf.size()));
            // An empty glyph adds no bytes; its loca offset then equals the next one, which is how
            // sfnt marks a glyph without outline. A box such as {1, 2, 3, 4} takes 10 bytes.
            if (g.bbox[0] || g.bbox[1] || g.bbox[2] || g.bbox[3]) {
                put16(glyf, 0);  // no contours: the header carries the box
                for (int16_t v : g.bbox)
                    put16(glyf, static_cast<uint16_t>(v));
            }
        }
        // loca has one more entry than there are glyphs, since a glyph's length is the distance to
        // the next offset.
        put32(loca, static_cast<uint32_t>(glyf.size()));
        t["glyf"] = glyf;
        t["loca"] = loca;
    }
    for (const auto& o : s.omit)
        t.erase(o);
    for (const auto& [tag, b] : s.replace)
        t[tag] = b;
    return t;
}

// One font's table directory and tables, placed at base in the final file.
inline bytes sfnt_at(const spec& s, uint32_t base) {
    auto t = tables(s);
    bytes out;
    put32(out, s.cff ? 0x4F54544F : s.sfnt_version);
    put16(out, static_cast<uint16_t>(t.size()));
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    // Offsets count from the start of the file, even inside a collection, hence base. With nine
    // tables and base 0 the first table starts at 156.
    uint32_t offset = base + 12 + 16 * static_cast<uint32_t>(t.size());
    bytes body;
    // The map yields the tags in ascending order, as the table directory requires.
    for (const auto& [tag, b] : t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(i < static_cast<int>(tag.size()) ? tag[i] : ' '));
        put32(out, 0);
        put32(out, offset + static_cast<uint32_t>(body.size()));
        // The directory records the length without padding; the zeros added below align the next
        // table to 4 bytes.
        put32(out, static_cast<uint32_t>(b.size()));
        body.insert(body.end(), b.begin(), b.end());
        while (body.size() % 4)
            body.push_back(0);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline bytes sfnt(const spec& s) {
    return sfnt_at(s, 0);
}

inline bytes ttc(const std::vector<spec>& fonts, uint32_t version = 0x00010000) {
    bytes out;
    out.insert(out.end(), {'t', 't', 'c', 'f'});
    put32(out, version);
    put32(out, static_cast<uint32_t>(fonts.size()));
    // Two fonts need a header of 20 bytes. A part must be built for the offset it will really
    // have, so at advances by the finished size of the part before.
    uint32_t header = 12 + 4 * static_cast<uint32_t>(fonts.size());
    std::vector<bytes> parts;
    uint32_t at = header;
    for (const auto& f : fonts) {
        put32(out, at);
        parts.push_back(sfnt_at(f, at));
        at += static_cast<uint32_t>(parts.back().size());
    }
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline void write(const std::filesystem::path& path, const bytes& b) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when a
    // reader opens it next. Existing content is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A font with one Windows English full name.
inline spec named(std::u16string_view full_name, uint16_t language = 1033) {
    spec s;
    s.names.push_back({3, 1, language, 4, be16(full_name)});
    return s;
}

}  // namespace font_fixture
