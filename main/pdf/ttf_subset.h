// TrueType subsets: a new TrueType file that keeps the font's glyph
// numbering but carries the outlines and metrics of the used glyphs only
// (with the components of composite glyphs), the vertical forms of the used
// characters from the GSUB "vert" feature, and the cmap only for fonts
// written as simple fonts; a CID font's glyphs end at the last used one. Bytes in, bytes out: the font is read whole and
// every offset in it is checked against the data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "main/fontfile/font_file.h"
#include "main/pdf/font_use.h"

// A vertical glyph map: 65,536 entries by glyph id, 0xFFFF for none.
using vertical_map = std::vector<uint16_t>;

// Resolves the used characters (entries 1 .. count) through the font's first
// (3,0), (3,1) or (3,2) cmap: glyph, advance, side bearing, and for TrueType
// the glyph data place, the used glyphs and the vertical forms (appended as
// entries with vertical flag 1). With cff set no loca is read and no glyph
// recorded. Returns 0, or -1 with the message of a missing or broken table.
int enumGlyphsByCmap(font_file& file, const table_dir& dir, pdf_font_use& font, bool cff,
                     const vertical_map* vmap, std::span<const uint8_t> glyf, std::string& msg);

// Fills the vertical map from a GSUB table's "vert" single substitutions.
// Returns 0, or -1 with "Unsupported GSUB version(%08X)", "Too many required
// lookup list indices", "Unsupported substitution format(%d)" or a coverage
// message.
int read_vert_gsub(vertical_map& vmap, font_file& file, const table_entry& gsub, std::string& msg);

// The subset of the font at a collection index of the font bytes. Returns 0
// with the subset in out, or -1 with the message.
int make_ttf_subset(std::span<const uint8_t> font_bytes, const std::string& name, int index,
                    pdf_font_use& font, std::vector<uint8_t>& out, std::string& msg);
