// Readers of TrueType and OpenType font files and collections (the sfnt
// format that OpenType defines): collection header, table directory
// and the tables the composer's widths, the font lists and the subsetters
// need. All values in a font file are big-endian. Every read is checked
// against the file's size, so a cut or malformed file gives a message, never
// a read outside the data.
//
// Two flavours exist where the composer and the PDF writer differ: the
// composer's readers check table versions and word their messages in
// Japanese; the PDF writer's readers do not check versions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An open font file, read at absolute offsets.
class font_file {
  public:
    font_file() = default;
    font_file(const font_file&) = delete;
    font_file& operator=(const font_file&) = delete;
    ~font_file();

    // Opens the file for reading; false when it cannot be opened.
    bool open(const std::string& path);
    // Reads from bytes in memory instead (the subsetters work on a font
    // read whole); the bytes must outlive the reads. name is for messages.
    void open_bytes(std::span<const uint8_t> bytes, const std::string& name);
    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }

    // Reads n bytes at an offset; false when they are not all inside the file.
    bool read(uint64_t offset, void* dst, std::size_t n);
    bool read_u16(uint64_t offset, uint16_t& v);
    bool read_u32(uint64_t offset, uint32_t& v);
    bool read_bytes(uint64_t offset, std::size_t n, std::vector<uint8_t>& out);

  private:
    std::FILE* fp_ = nullptr;
    std::span<const uint8_t> bytes_;
    bool in_memory_ = false;
    uint64_t size_ = 0;
    std::string path_;
};

// Big-endian numbers at a position of a byte array; 0 outside the array.
uint16_t get_be16(std::span<const uint8_t> bytes, std::size_t pos);
uint32_t get_be32(std::span<const uint8_t> bytes, std::size_t pos);

// The collection header: a "ttcf" file of version 1 or 2 has its fonts'
// directory offsets; another version has no fonts; any other file is one font
// whose table directory is at offset 0. Returns the number of fonts and fills
// the offsets (up to max_offsets, as far as the file holds them).
int read_collection_header(font_file& file, std::vector<uint32_t>& offsets,
                           std::size_t max_offsets = std::numeric_limits<std::size_t>::max());

struct table_entry {
    char tag[5] = {};  // four characters and a NUL
    uint32_t checksum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// The table directory of one font.
struct table_dir {
    uint32_t version = 0;
    uint16_t num_tables = 0;
    uint16_t search_range = 0;
    uint16_t entry_selector = 0;
    uint16_t range_shift = 0;
    std::vector<table_entry> entries;
    int cff = 0;  // 1 for an "OTTO" font (CFF outlines)
    // 1 TrueType outlines, 2 CFF outlines.
    int outline_kind() const { return cff ? 2 : 1; }
};

// The composer's directory reader: versions 1.0 and 2.0 or "OTTO", at most 30
// tables. The PDF writer's: version 1.0 or "OTTO", at most 50 tables. Return 0
// or -1 with the message.
int read_table_dir(font_file& file, uint32_t offset, table_dir& dir, std::string& msg);
int read_table_dir_pdf(font_file& file, uint32_t offset, table_dir& dir, std::string& msg);

// The index of the first entry with the tag, or -1.
int find_table(const table_dir& dir, std::string_view tag);

// The composer's message for a missing table: "必須のテーブル \"maxp\" が存在しません!".
std::string missing_table_message(std::string_view tag);

struct head_table {
    uint32_t font_revision = 0;
    uint32_t checksum_adjustment = 0;
    uint32_t magic_number = 0;
    uint16_t flags = 0;
    uint16_t units_per_em = 0;
    uint8_t created[8] = {};
    uint8_t modified[8] = {};
    int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    uint16_t mac_style = 0;
    uint16_t lowest_rec_ppem = 0;
    int16_t font_direction_hint = 0;
    int16_t index_to_loc_format = 0;
    int16_t glyph_data_format = 0;
};

// hhea and vhea share their layout.
struct hhea_table {
    int16_t ascender = 0;
    int16_t descender = 0;
    int16_t line_gap = 0;
    uint16_t advance_max = 0;
    int16_t min_side_bearing1 = 0;  // left or top
    int16_t min_side_bearing2 = 0;  // right or bottom
    int16_t max_extent = 0;
    int16_t caret_slope_rise = 0;
    int16_t caret_slope_run = 0;
    int16_t metric_data_format = 0;
    uint16_t number_of_long_metrics = 0;
};

struct maxp_table {
    uint32_t version = 0;
    uint16_t values[14] = {};  // numGlyphs first, then the version 1.0 fields
    uint16_t num_glyphs() const { return values[0]; }
};

struct os2_table {
    int16_t x_avg_char_width = 0;
    uint16_t us_weight_class = 0, us_width_class = 0, fs_type = 0;
    int16_t sub_super[8] = {};
    int16_t y_strikeout_size = 0, y_strikeout_position = 0, s_family_class = 0;
    uint8_t panose[10] = {};
    uint32_t unicode_range[4] = {};
    char ach_vend_id[5] = {};
    uint16_t fs_selection = 0, us_first_char_index = 0, us_last_char_index = 0;
    int16_t s_typo_ascender = 0, s_typo_descender = 0, s_typo_line_gap = 0;
    uint16_t us_win_ascent = 0, us_win_descent = 0;
    uint32_t code_page_range[2] = {};
};

struct name_record {
    uint16_t platform_id = 0, encoding_id = 0, language_id = 0, name_id = 0;
    uint16_t length = 0, offset = 0;
    std::string bytes;  // the first bytes of the string (at most the reader's limit)
};

// A long metric pair of hmtx or vmtx.
struct long_metric {
    uint16_t advance = 0;
    int16_t side_bearing = 0;
};

struct metrics_table {
    std::vector<long_metric> long_metrics;
    std::vector<int16_t> side_bearings;  // glyphs after the long metrics
    // Advance and side bearing of a glyph: past the long metrics, the last
    // advance and the trailing side bearing.
    long_metric of(uint32_t glyph) const;
};

// Table readers: 0, or -1 with the message for a table that is cut short or,
// with check_version, of a version the composer does not process.
int read_head(font_file& file, const table_entry& e, head_table& head, bool check_version, std::string& msg);
int read_hhea(font_file& file, const table_entry& e, hhea_table& hhea, bool check_version, bool vertical,
              std::string& msg);
int read_maxp(font_file& file, const table_entry& e, maxp_table& maxp, bool check_version, std::string& msg);
int read_os2(font_file& file, const table_entry& e, os2_table& os2, std::string& msg);
// Name records with at most max_bytes of each string.
int read_name(font_file& file, const table_entry& e, std::vector<name_record>& names, std::size_t max_bytes,
              std::string& msg);
int read_metrics(font_file& file, const table_entry& e, uint16_t number_of_long_metrics, uint16_t num_glyphs,
                 metrics_table& metrics, std::string& msg);
// num_glyphs + 1 offsets into glyf.
int read_loca(font_file& file, const table_entry& e, int16_t index_to_loc_format, uint16_t num_glyphs,
              std::vector<uint32_t>& loca, std::string& msg);

struct cmap_encoding {
    uint16_t platform_id = 0;
    uint16_t encoding_id = 0;
    uint32_t offset = 0;  // from the start of the cmap table
};

struct cmap_table {
    uint16_t version = 0;
    std::vector<cmap_encoding> encodings;
    std::vector<uint8_t> data;  // the whole table
    // The first encoding record with platform 3 and one of the encodings, or -1.
    int find_encoding(std::initializer_list<uint16_t> encodings_wanted) const;
};

int read_cmap(font_file& file, const table_entry& e, cmap_table& cmap, std::string& msg);

// A format 4 subtable, parsed.
struct cmap_format4 {
    std::vector<uint16_t> end_code, start_code, id_range_offset;
    std::vector<int16_t> id_delta;
    std::vector<uint16_t> glyph_id_array;
    // The glyph of a code in segment seg (0 for none), by the OpenType rule
    // for cmap format 4.
    uint16_t glyph(std::size_t seg, uint32_t code) const;
};

// Parses the format 4 subtable at an offset of the cmap table. Returns 0, or
// -1 with "Format No = %d には対応していません!\n" for another format,
// "reservedPad が 0 でない!" or a message for a cut subtable.
int read_cmap_format4(const cmap_table& cmap, uint32_t offset, cmap_format4& sub, std::string& msg);
