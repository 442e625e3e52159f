/*
 * Turns the raw bytes of a font into plain structs, in steps that build on one another. A
 * font_file supplies bytes from a stdio stream or from memory, read_collection_header yields
 * directory offsets, a directory reader turns one of them into table entries, and find_table picks
 * the entry to hand to a table reader. The table readers copy a whole table into a buffer through
 * table_bytes, then decode it at fixed positions with the big-endian getters. Some need values
 * from earlier tables: read_metrics and read_loca take their counts or format from hhea or vhea,
 * maxp and head. Failure travels up as a return value, with the text in msg.
 */
#include "main/fontfile/font_file.h"

#include <sys/stat.h>

#include <cstring>

// Copying is deleted in the header, so this object is the sole owner of the stream and closes it
// once.
font_file::~font_file() {
    if (fp_) std::fclose(fp_);
}

bool font_file::open(const std::string& path) {
    if (fp_) std::fclose(fp_);
    fp_ = nullptr;
    in_memory_ = false;
    // Stored before the open is tried, so path() names the file in a message even after a failure.
    path_ = path;
    // A failed open leaves size 0 and no stream, which makes later reads return false instead of
    // using the previous file.
    size_ = 0;
    fp_ = std::fopen(path.c_str(), "rb");
    if (!fp_) return false;
    // A folder opens on Linux; only a regular file is a font file.
    struct stat st;
    if (fstat(fileno(fp_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(fp_);
        fp_ = nullptr;
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

// The span is kept, not copied. in_memory_ is a flag of its own because an empty span must still
// count as an open, zero-length file.
void font_file::open_bytes(std::span<const uint8_t> bytes, const std::string& name) {
    if (fp_) std::fclose(fp_);
    fp_ = nullptr;
    path_ = name;
    bytes_ = bytes;
    in_memory_ = true;
    size_ = bytes.size();
}

bool font_file::read(uint64_t offset, void* dst, std::size_t n) {
    // Testing offset first keeps size_ - offset from wrapping below zero, and comparing n with the
    // remainder avoids the overflow that offset + n could have. With size 100, offset 90 and n 20,
    // the remainder is 10 and the read is refused.
    if ((!fp_ && !in_memory_) || offset > size_ || n > size_ - offset) return false;
    // An empty vector may pass a null dst, which memcpy must not get even for zero bytes. The
    // range test comes first, so an empty read beyond the end still fails.
    if (n == 0) return true;
    if (in_memory_) {
        std::memcpy(dst, bytes_.data() + offset, n);
        return true;
    }
    // Seeking before each read makes calls independent of one another: no caller relies on a
    // current position.
    if (std::fseek(fp_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    // The size was taken when the file was opened; a short count here catches an I/O error or a
    // file that has shrunk since.
    return std::fread(dst, 1, n, fp_) == n;
}

bool font_file::read_u16(uint64_t offset, uint16_t& v) {
    uint8_t b[2];
    // On failure v keeps its old value, so callers must test the result before using it.
    if (!read(offset, b, 2)) return false;
    v = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return true;
}

bool font_file::read_u32(uint64_t offset, uint32_t& v) {
    uint8_t b[4];
    if (!read(offset, b, 4)) return false;
    // The bytes are widened before the shift because a uint8_t promotes to signed int, and a top
    // byte of 0x80 or more shifted by 24 would not fit there.
    v = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
        static_cast<uint32_t>(b[2]) << 8 | b[3];
    return true;
}

bool font_file::read_bytes(uint64_t offset, std::size_t n, std::vector<uint8_t>& out) {
    // The same range test as in read, repeated so that it runs before the resize: a corrupt length
    // near 4 GB is refused without allocating that much memory.
    if ((!fp_ && !in_memory_) || offset > size_ || n > size_ - offset) return false;
    out.resize(n);
    return read(offset, out.data(), n);
}

uint16_t get_be16(std::span<const uint8_t> b, std::size_t pos) {
    // A number that is only partly inside also gives 0: position 9 of a 10-byte array has one byte
    // left. read_maxp and read_os2 rely on this for fields that a shorter table lacks.
    if (pos > b.size() || b.size() - pos < 2) return 0;
    return static_cast<uint16_t>(b[pos] << 8 | b[pos + 1]);
}

uint32_t get_be32(std::span<const uint8_t> b, std::size_t pos) {
    if (pos > b.size() || b.size() - pos < 4) return 0;
    return static_cast<uint32_t>(b[pos]) << 24 | static_cast<uint32_t>(b[pos + 1]) << 16 |
           static_cast<uint32_t>(b[pos + 2]) << 8 | b[pos + 3];
}

namespace {

int16_t get_s16(std::span<const uint8_t> b, std::size_t pos) {
    // Reinterprets the 16 bits as two's complement, so 0xFFF6 becomes -10.
    return static_cast<int16_t>(get_be16(b, pos));
}

std::string broken_table_message(std::string_view tag) {
    return "フォントファイルのテーブル \"" + std::string(tag) + "\" が壊れています!";
}

// Reads a whole table; false (with the message) when it lies outside the file.
bool table_bytes(font_file& file, const table_entry& e, std::size_t min_length, std::vector<uint8_t>& out,
                 std::string& msg) {
    // Once this passes, positions below min_length are real data, so the readers' memcpy calls and
    // fixed offsets stay inside the buffer. The whole table is kept, not just min_length bytes,
    // and longer tables can be decoded further.
    if (e.length < min_length || !file.read_bytes(e.offset, e.length, out)) {
        msg = broken_table_message(e.tag);
        return false;
    }
    return true;
}

// Second half of reading a directory: dir.num_tables must already be set by read_dir_header and
// checked against the caller's limit, since it sizes the read below.
int read_dir_entries(font_file& file, uint32_t offset, table_dir& dir, std::string& msg) {
    uint8_t head[12];
    // The first four bytes of head stay unset and are not read. Loading from head + 4 lets the
    // positions below match the offsets within the directory, such as 6 for search_range.
    if (!file.read(static_cast<uint64_t>(offset) + 4, head + 4, 8)) {
        msg = broken_table_message("sfnt");
        return -1;
    }
    std::span<const uint8_t> h(head, 12);
    dir.search_range = get_be16(h, 6);
    dir.entry_selector = get_be16(h, 8);
    dir.range_shift = get_be16(h, 10);
    std::vector<uint8_t> raw;
    // Records are 16 bytes each and follow the 12-byte header, so 9 tables take 144 bytes from
    // offset + 12. The sum is done in 64 bits so a large offset cannot wrap.
    if (!file.read_bytes(static_cast<uint64_t>(offset) + 12, std::size_t{16} * dir.num_tables, raw)) {
        msg = broken_table_message("sfnt");
        return -1;
    }
    dir.entries.assign(dir.num_tables, {});
    for (std::size_t i = 0; i < dir.num_tables; ++i) {
        table_entry& t = dir.entries[i];
        std::memcpy(t.tag, &raw[i * 16], 4);
        // Ends the four characters with a NUL so that the tag can be used as a C string in
        // messages.
        t.tag[4] = 0;
        t.checksum = get_be32(raw, i * 16 + 4);
        t.offset = get_be32(raw, i * 16 + 8);
        t.length = get_be32(raw, i * 16 + 12);
    }
    return 0;
}

bool read_dir_header(font_file& file, uint32_t offset, table_dir& dir, std::string& msg) {
    // Clears what an earlier font left in dir, so after a failure no old entries remain.
    dir = table_dir{};
    uint8_t b[6];
    if (!file.read(offset, b, 6)) {
        msg = broken_table_message("sfnt");
        return false;
    }
    dir.version = get_be32({b, 6}, 0);
    dir.num_tables = get_be16({b, 6}, 4);
    dir.cff = std::memcmp(b, "OTTO", 4) == 0 ? 1 : 0;
    return true;
}

}  // namespace

int read_collection_header(font_file& file, std::vector<uint32_t>& offsets, std::size_t max_offsets) {
    offsets.clear();
    uint8_t tag[4];
    // A file too short for four bytes also takes this path and counts as one font at offset 0;
    // reading its directory then reports the damage.
    if (!file.read(0, tag, 4) || std::memcmp(tag, "ttcf", 4) != 0) {
        offsets.push_back(0);
        return 1;
    }
    uint32_t version = 0, count = 0;
    if (!file.read_u32(4, version) || (version != 0x00010000 && version != 0x00020000)) return 0;
    if (!file.read_u32(8, count)) return 0;
    // The count comes from the file and may be huge, but the loop stops at the first offset that
    // cannot be read, so the work is bounded by the file's size.
    for (uint32_t i = 0; i < count && offsets.size() < max_offsets; ++i) {
        uint32_t off = 0;
        if (!file.read_u32(12 + std::size_t{4} * i, off)) break;
        offsets.push_back(off);
    }
    // The declared count is returned even when fewer offsets were stored, so callers must check an
    // index against offsets.size() too. The clamp keeps the result from turning negative as an
    // int.
    return count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
}

int read_table_dir(font_file& file, uint32_t offset, table_dir& dir, std::string& msg) {
    if (!read_dir_header(file, offset, dir, msg)) return -1;
    // An "OTTO" font is let through first because its version field holds those letters, not a
    // number.
    if (!dir.cff && dir.version != 0x00010000 && dir.version != 0x00020000) {
        msg = "TTF の版数が 1.0 以外のため，処理できません!";
        return -1;
    }
    if (dir.num_tables > 30) {
        msg = "テーブルのエントリ数が想定した最大値(30)を超えています!";
        return -1;
    }
    return read_dir_entries(file, offset, dir, msg);
}

int read_table_dir_pdf(font_file& file, uint32_t offset, table_dir& dir, std::string& msg) {
    if (!read_dir_header(file, offset, dir, msg)) return -1;
    if (!dir.cff && dir.version != 0x00010000) {
        msg = "Unsupported font file format \"" + file.path() + "\"";
        return -1;
    }
    if (dir.num_tables > 50) {
        msg = "Too many table entries in a TTF(" + file.path() + ")";
        return -1;
    }
    return read_dir_entries(file, offset, dir, msg);
}

int find_table(const table_dir& dir, std::string_view tag) {
    for (std::size_t i = 0; i < dir.entries.size(); ++i)
        if (tag == std::string_view(dir.entries[i].tag, 4)) return static_cast<int>(i);
    return -1;
}

std::string missing_table_message(std::string_view tag) {
    return "必須のテーブル \"" + std::string(tag) + "\" が存在しません!";
}

int read_head(font_file& file, const table_entry& e, head_table& h, bool check_version, std::string& msg) {
    std::vector<uint8_t> b;
    // The last field starts at 52 and is 2 bytes long, hence the minimum of 54.
    if (!table_bytes(file, e, 54, b, msg)) return -1;
    uint32_t version = get_be32(b, 0);
    if (check_version && version != 0x00010000 && version != 0x00020000) {
        msg = "\"head\" の版数が 1.0 又は\u30002.0でないため処理できません!";
        return -1;
    }
    h.font_revision = get_be32(b, 4);
    h.checksum_adjustment = get_be32(b, 8);
    h.magic_number = get_be32(b, 12);
    h.flags = get_be16(b, 16);
    h.units_per_em = get_be16(b, 18);
    std::memcpy(h.created, &b[20], 8);
    std::memcpy(h.modified, &b[28], 8);
    h.x_min = get_s16(b, 36);
    h.y_min = get_s16(b, 38);
    h.x_max = get_s16(b, 40);
    h.y_max = get_s16(b, 42);
    h.mac_style = get_be16(b, 44);
    h.lowest_rec_ppem = get_be16(b, 46);
    h.font_direction_hint = get_s16(b, 48);
    h.index_to_loc_format = get_s16(b, 50);
    h.glyph_data_format = get_s16(b, 52);
    return 0;
}

int read_hhea(font_file& file, const table_entry& e, hhea_table& h, bool check_version, bool vertical,
              std::string& msg) {
    std::vector<uint8_t> b;
    if (!table_bytes(file, e, 36, b, msg)) return -1;
    uint32_t version = get_be32(b, 0);
    if (check_version) {
        // vhea 1.1 (0x00011000) is the current OpenType version of the
        // table and is laid out like 1.0 for the fields read here.
        bool ok = version == 0x00010000 || version == 0x00020000 || (vertical && version == 0x00011000);
        if (!ok) {
            msg = vertical ? "\"vhea\" の版数が 1.0 または 2.0でないため処理できません!"
                           : "\"hhea\" の版数が 1.0 または\u30002.0でないため処理できません!";
            return -1;
        }
    }
    h.ascender = get_s16(b, 4);
    h.descender = get_s16(b, 6);
    h.line_gap = get_s16(b, 8);
    h.advance_max = get_be16(b, 10);
    h.min_side_bearing1 = get_s16(b, 12);
    h.min_side_bearing2 = get_s16(b, 14);
    h.max_extent = get_s16(b, 16);
    h.caret_slope_rise = get_s16(b, 18);
    h.caret_slope_run = get_s16(b, 20);
    // The bytes from 22 to 31 hold the caret offset and reserved words, which are skipped.
    h.metric_data_format = get_s16(b, 32);
    h.number_of_long_metrics = get_be16(b, 34);
    return 0;
}

int read_maxp(font_file& file, const table_entry& e, maxp_table& m, bool check_version, std::string& msg) {
    // CFF fonts carry the short version 0.5 table: only numGlyphs is there.
    std::vector<uint8_t> b;
    // Six bytes cover the version and numGlyphs. In such a table the loop below finds values[1] at
    // position 6, outside the data, and it and the rest become 0.
    if (!table_bytes(file, e, 6, b, msg)) return -1;
    m.version = get_be32(b, 0);
    if (check_version && m.version != 0x00010000 && m.version != 0x00020000) {
        msg = "\"maxp\" の版数が 1.0 または\u30002.0でないため処理できません!";
        return -1;
    }
    for (std::size_t i = 0; i < 14; ++i)
        m.values[i] = get_be16(b, 4 + 2 * i);
    return 0;
}

int read_os2(font_file& file, const table_entry& e, os2_table& o, std::string& msg) {
    // Version 0 tables end after usWinDescent; the code page ranges read as 0.
    std::vector<uint8_t> b;
    // The minimum of 64 ends with fs_selection at 62. Fields from position 64 on are optional here
    // and become 0 when the table stops before them.
    if (!table_bytes(file, e, 64, b, msg)) return -1;
    o.x_avg_char_width = get_s16(b, 2);
    o.us_weight_class = get_be16(b, 4);
    o.us_width_class = get_be16(b, 6);
    o.fs_type = get_be16(b, 8);
    for (std::size_t i = 0; i < 8; ++i)
        o.sub_super[i] = get_s16(b, 10 + 2 * i);
    o.y_strikeout_size = get_s16(b, 26);
    o.y_strikeout_position = get_s16(b, 28);
    o.s_family_class = get_s16(b, 30);
    std::memcpy(o.panose, &b[32], 10);
    for (std::size_t i = 0; i < 4; ++i)
        o.unicode_range[i] = get_be32(b, 42 + 4 * i);
    std::memcpy(o.ach_vend_id, &b[58], 4);
    o.ach_vend_id[4] = 0;
    o.fs_selection = get_be16(b, 62);
    o.us_first_char_index = get_be16(b, 64);
    o.us_last_char_index = get_be16(b, 66);
    o.s_typo_ascender = get_s16(b, 68);
    o.s_typo_descender = get_s16(b, 70);
    o.s_typo_line_gap = get_s16(b, 72);
    o.us_win_ascent = get_be16(b, 74);
    o.us_win_descent = get_be16(b, 76);
    o.code_page_range[0] = get_be32(b, 78);
    o.code_page_range[1] = get_be32(b, 82);
    return 0;
}

int read_name(font_file& file, const table_entry& e, std::vector<name_record>& names, std::size_t max_bytes,
              std::string& msg) {
    std::vector<uint8_t> b;
    if (!table_bytes(file, e, 6, b, msg)) return -1;
    if (get_be16(b, 0) != 0) {
        msg = "\"name\" の先頭の Format selector が 0 以外です!\n";
        return -1;
    }
    std::size_t count = get_be16(b, 2), string_offset = get_be16(b, 4);
    // The records must all fit, while the strings are clipped one by one below. Three records need
    // 6 + 36 = 42 bytes.
    if (b.size() < 6 + 12 * count) {
        msg = broken_table_message("name");
        return -1;
    }
    names.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t p = 6 + 12 * i;
        name_record& r = names[i];
        r.platform_id = get_be16(b, p);
        r.encoding_id = get_be16(b, p + 2);
        r.language_id = get_be16(b, p + 4);
        r.name_id = get_be16(b, p + 6);
        // Keeps the declared length, which can be greater than bytes.size() after clipping.
        r.length = get_be16(b, p + 8);
        r.offset = get_be16(b, p + 10);
        // A string outside the table is taken as far as the table reaches.
        std::size_t start = string_offset + r.offset;
        // With length 40, max_bytes 16, start 90 and a 100-byte table, n becomes 16 and then 10.
        std::size_t n = std::min<std::size_t>(r.length, max_bytes);
        if (start >= b.size())
            n = 0;
        else
            n = std::min(n, b.size() - start);
        // With n at 0, start may lie beyond the buffer, so the pointer is formed from the
        // beginning instead.
        r.bytes.assign(reinterpret_cast<const char*>(b.data()) + (n ? start : 0), n);
    }
    return 0;
}

long_metric metrics_table::of(uint32_t glyph) const {
    // Fonts with one shared advance store it once. With 3 long metrics, glyph 5 takes the advance
    // of entry 2 and side_bearings[2], as 5 - 3 = 2. Without long metrics the advance is 0, and a
    // glyph beyond both lists has side bearing 0.
    if (glyph < long_metrics.size()) return long_metrics[glyph];
    long_metric m;
    if (!long_metrics.empty()) m.advance = long_metrics.back().advance;
    std::size_t k = glyph - long_metrics.size();
    if (k < side_bearings.size()) m.side_bearing = side_bearings[k];
    return m;
}

int read_metrics(font_file& file, const table_entry& e, uint16_t number_of_long_metrics, uint16_t num_glyphs,
                 metrics_table& m, std::string& msg) {
    std::vector<uint8_t> b;
    // Compared before subtracting because a font may declare at least as many long metrics as
    // glyphs; then nothing trails. For 5 glyphs and 3 long metrics the table needs 4 * 3 + 2 * 2 =
    // 16 bytes.
    std::size_t trailing = num_glyphs > number_of_long_metrics ? num_glyphs - number_of_long_metrics : 0;
    if (!table_bytes(file, e, 4 * std::size_t{number_of_long_metrics} + 2 * trailing, b, msg)) return -1;
    m.long_metrics.resize(number_of_long_metrics);
    for (std::size_t i = 0; i < number_of_long_metrics; ++i) {
        m.long_metrics[i].advance = get_be16(b, 4 * i);
        m.long_metrics[i].side_bearing = get_s16(b, 4 * i + 2);
    }
    m.side_bearings.resize(trailing);
    for (std::size_t i = 0; i < trailing; ++i)
        m.side_bearings[i] = get_s16(b, 4 * number_of_long_metrics + 2 * i);
    return 0;
}

int read_loca(font_file& file, const table_entry& e, int16_t index_to_loc_format, uint16_t num_glyphs,
              std::vector<uint32_t>& loca, std::string& msg) {
    // The extra offset marks the end of the last glyph, so glyph g spans loca[g] to loca[g + 1].
    std::size_t n = std::size_t{num_glyphs} + 1, width = index_to_loc_format ? 4 : 2;
    std::vector<uint8_t> b;
    if (!table_bytes(file, e, n * width, b, msg)) return -1;
    loca.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        loca[i] = width == 4 ? get_be32(b, 4 * i) : 2u * get_be16(b, 2 * i);
    return 0;
}

// The order of the records in the file decides, not the order of wanted: with {1, 2}, a (3,2)
// record standing before a (3,1) record wins.
int cmap_table::find_encoding(std::initializer_list<uint16_t> wanted) const {
    for (std::size_t i = 0; i < encodings.size(); ++i) {
        if (encodings[i].platform_id != 3) continue;
        for (uint16_t w : wanted)
            if (encodings[i].encoding_id == w) return static_cast<int>(i);
    }
    return -1;
}

int read_cmap(font_file& file, const table_entry& e, cmap_table& c, std::string& msg) {
    // The table's bytes stay in c.data because subtable offsets count from its start;
    // read_cmap_format4 parses from there and checks the offset itself.
    if (!table_bytes(file, e, 4, c.data, msg)) return -1;
    c.version = get_be16(c.data, 0);
    std::size_t n = get_be16(c.data, 2);
    if (c.data.size() < 4 + 8 * n) {
        msg = broken_table_message("cmap");
        return -1;
    }
    c.encodings.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        c.encodings[i].platform_id = get_be16(c.data, 4 + 8 * i);
        c.encodings[i].encoding_id = get_be16(c.data, 6 + 8 * i);
        c.encodings[i].offset = get_be32(c.data, 8 + 8 * i);
    }
    return 0;
}

uint16_t cmap_format4::glyph(std::size_t seg, uint32_t code) const {
    if (seg >= end_code.size() || code < start_code[seg] || code > end_code[seg]) return 0;
    // Deltas work modulo 65,536. A delta of -29 becomes 65507, and code 32 gives 65539, which the
    // cast cuts to glyph 3.
    uint32_t delta = static_cast<uint16_t>(id_delta[seg]);
    if (id_range_offset[seg] == 0) return static_cast<uint16_t>(code + delta);
    // The offset counts bytes from the segment's own idRangeOffset word.
    std::size_t seg_count = end_code.size();
    // Counts words from the first idRangeOffset entry. With 4 segments, segment 2, an offset of 4
    // bytes and the fourth code of the segment, word is 2 + 3 + 2 = 7, and taking off the 4
    // entries leaves index 3 in glyph_id_array.
    std::size_t word = id_range_offset[seg] / 2 + (code - start_code[seg]) + seg;
    if (word < seg_count) return 0;
    std::size_t index = word - seg_count;
    if (index >= glyph_id_array.size()) return 0;
    uint16_t g = glyph_id_array[index];
    // A stored 0 means no glyph and must not have the delta added, or it would turn into a real
    // glyph number.
    return g == 0 ? 0 : static_cast<uint16_t>(g + delta);
}

int read_cmap_format4(const cmap_table& cmap, uint32_t offset, cmap_format4& s, std::string& msg) {
    std::span<const uint8_t> b(cmap.data);
    if (offset > b.size() || b.size() - offset < 14) {
        msg = broken_table_message("cmap");
        return -1;
    }
    uint16_t format = get_be16(b, offset);
    if (format != 4) {
        msg = "Format No = " + std::to_string(format) + " には対応していません!\n";
        return -1;
    }
    // The subtable ends at its length, or at the table's end when the length
    // reaches beyond it.
    std::size_t length = get_be16(b, offset + 2);
    // From here positions count from the subtable. A length too small for the header is caught
    // below: the getter then returns 0 segments or the size test fails.
    b = b.subspan(offset, std::min(length, b.size() - offset));
    // The field holds twice the segment count.
    std::size_t seg_count = get_be16(b, 6) / 2;
    // Header, four arrays of 2 bytes per segment, and the pad word after the end codes. For 3
    // segments: end codes at 14, pad at 20, start codes at 22, deltas at 28, range offsets at 34
    // and glyph ids at 40.
    std::size_t arrays = 14 + 8 * seg_count + 2;
    if (b.size() < arrays) {
        msg = broken_table_message("cmap");
        return -1;
    }
    if (get_be16(b, 14 + 2 * seg_count) != 0) {
        msg = "reservedPad が 0 でない!";
        return -1;
    }
    s.end_code.resize(seg_count);
    s.start_code.resize(seg_count);
    s.id_delta.resize(seg_count);
    s.id_range_offset.resize(seg_count);
    for (std::size_t i = 0; i < seg_count; ++i) {
        s.end_code[i] = get_be16(b, 14 + 2 * i);
        s.start_code[i] = get_be16(b, 16 + 2 * seg_count + 2 * i);
        s.id_delta[i] = get_s16(b, 16 + 4 * seg_count + 2 * i);
        s.id_range_offset[i] = get_be16(b, 16 + 6 * seg_count + 2 * i);
    }
    // Disjoint segments hold at most the 65,536 codes of the 16-bit range
    // together; more means overlapping segments, which a walk code by code
    // would take up to billions of steps over.
    std::size_t codes = 0;
    for (std::size_t i = 0; i < seg_count; ++i)
        if (s.end_code[i] >= s.start_code[i]) codes += std::size_t{s.end_code[i]} - s.start_code[i] + 1;
    if (codes > 0x10000) {
        msg = broken_table_message("cmap");
        return -1;
    }
    // The glyph id array has no count of its own; it is what remains of the subtable, and an odd
    // last byte is dropped.
    std::size_t words = (b.size() - arrays) / 2;
    s.glyph_id_array.resize(words);
    for (std::size_t i = 0; i < words; ++i)
        s.glyph_id_array[i] = get_be16(b, arrays + 2 * i);
    return 0;
}
