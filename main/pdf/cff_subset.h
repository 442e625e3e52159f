// CFF subsets of OpenType fonts with CFF outlines. A CID-keyed CFF table
// becomes a new one that holds the charstrings of the used CIDs (with CIDs 0
// and 1), the font dicts those glyphs use, and of each font dict's Local
// Subrs only the subroutines the kept glyphs call; a CFF table that is not
// CID-keyed is written whole. DICT operands, reals included, are copied
// back byte for byte; every offset, count and subroutine number is checked
// against the table, and what the subset cannot take is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "main/pdf/font_use.h"

// Results of make_subset.
enum : int { CFF_SUBSET_WRITTEN = 0, CFF_WHOLE_WRITTEN = 1, CFF_SUBSET_FAILED = 2 };

// Glyph metrics of a CFF font through its own cmap (the TrueType walk with
// the CFF flag). Returns 0, or -1 with the message.
int enum_cff_font_glyphs(std::span<const uint8_t> font_bytes, const std::string& name, pdf_font_use& font,
                         int index, std::string& msg);

// The subset of the font at a collection index, by the CIDs in the used
// characters' glyph fields. Returns CFF_SUBSET_WRITTEN or CFF_WHOLE_WRITTEN
// with the table in out, or CFF_SUBSET_FAILED with the message.
int make_subset(std::span<const uint8_t> font_bytes, const std::string& name, int index, pdf_font_use& font,
                std::vector<uint8_t>& out, std::string& msg);
