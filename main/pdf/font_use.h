// The fonts one PDF uses: per font its name as the page text spells it, the
// file it is found in, and the characters it shows with their glyphs and
// metrics. The file assembly makes one record per font in the order the
// fonts first appear; the subsetters fill glyphs and metrics; the content
// interpreter shows text through them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Outline kinds of a used font.
enum : int {
    FONT_KIND_TRUETYPE = 0,
    FONT_KIND_WHOLE_CFF = 1,  // a CFF font that is not CID-keyed, written whole as a simple font
    FONT_KIND_CFF = 2,
};

// One used character. Entry 0 of a font stands for .notdef.
struct used_char {
    uint16_t code = 0;       // UTF-16 code unit
    uint16_t ansi_code = 0;  // in code page 932, one or two bytes as a number
    uint16_t glyph = 0;      // glyph id; for CFF fonts the CID
    uint16_t vertical = 0;   // 0 ordinary, 1 the vertical form of another entry, 2 has one appended
    uint16_t advance = 0;
    int32_t side_bearing = 0;
    uint32_t data_offset = 0;  // glyph data in glyf, or the charstring in the CFF table
    uint32_t data_length = 0;
    int32_t font_dict = 0;  // CFF: the glyph's font dict
};

// One glyph whose outline goes into a TrueType subset.
struct used_glyph {
    uint16_t glyph = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Most characters of one font, and most fonts of one PDF.
constexpr int kMaxUsedChars = 2000;
constexpr int kMaxPdfFonts = 50;

struct pdf_font_use {
    int kind = FONT_KIND_TRUETYPE;
    std::string font_name;    // as `setfont` spells it (UTF-8)
    std::string base_name;    // English full name, blanks as '-'
    std::string face;         // the full name of the face found for it
    std::string subset_name;  // tag + '+' + base name
    std::filesystem::path path;
    int32_t face_index = 0;
    uint16_t language = 0;
    int16_t bbox[4] = {};  // head xMin, yMin, xMax, yMax
    int16_t ascender = 0, descender = 0;
    int32_t units_per_em = 1000;
    int32_t symbol_cmap = 0;
    std::vector<used_char> chars;  // [0] .notdef, then the characters; chars.size() - 1 is the count
    // The characters the font lacks, each with the used font of the face
    // that draws it instead, by code.
    std::vector<std::pair<uint16_t, int>> fallbacks;
    std::vector<used_glyph> glyphs;
    std::vector<uint8_t> subset;    // the font file stream
    int count() const { return int(chars.size()) - 1; }
};

// Whether a font is written as a CID font (Type0, Identity-H, shown by glyph
// number) rather than as a simple font: CJK and Macintosh Japanese names,
// the "Kelda Kigou" symbol faces, symbol cmaps, and every font that shows a
// code a simple font cannot carry (only 0x20-0x7E and 0xA0-0xFF go out as
// one byte of WinAnsiEncoding).
bool is_cid_font(const pdf_font_use& font);
bool is_cid_font(uint16_t language, const std::string& font_name, int32_t symbol_cmap);
// Whether a font is written as a Type0 font and its text shown by glyph
// number: a CID-keyed CFF subset always (its glyphs are known by CID only),
// any other font when is_cid_font holds (a CFF font written whole then shows
// its glyphs by their numbers as CIDs); otherwise a simple font.
bool shown_by_glyph(const pdf_font_use& font);

// Reads a whole file. Returns its length, or -1 with "Can't open \"%s\" as
// input!", "File \"%s\" is empty", "Can't read \"%s\"" (with the path).
long read_binary_file(const std::filesystem::path& path, std::vector<uint8_t>& data, std::string& msg);

// A whole file mapped for reading, as read_binary_file reads it but without
// copying it: a font of several megabytes of which a subset reads a few
// tables is only read where it is looked at.
class mapped_file {
  public:
    mapped_file() = default;
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;
    ~mapped_file();
    // Returns the length, or -1 with the messages of read_binary_file.
    long open(const std::filesystem::path& path, std::string& msg);
    std::span<const uint8_t> bytes() const { return {data_, size_}; }

  private:
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};
