// Formula and figure pictures (enhanced metafiles) turned into page
// commands, so that their lines stay vectors and their text stays text in
// the embedded fonts. The records are read through the platform's metafile
// reader and record decoders; the conversion keeps its own device-context
// state (fonts, pens, brushes, saved states, the clip) and writes commands
// with LF line ends, 47.037 metafile units to the point.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// Largest region mask of one painted region, in metafile units squared:
// beyond it the region cannot be traced and the conversion fails.
constexpr long long kMaxRegionMask = 16LL << 20;

// Places one part at the current point (cx, cy) of the page in the box w x h:
// the first run measures the drawing, the second (always, as the page
// writer sets the place flag) fits it into the box. Pattern numbers count
// on from pattern_base (the patterns of the page so far) and pattern_base
// advances past those of this part. Returns 0 with the commands in out, or
// -1 with "GetEnhMetaFile function failed(emftocmd)", "Error occured on
// converting PaintRgn to clipping path(emftocmd)" or "Exceeds output
// area(emftocmd)".
int place_emf_part(std::string& out, const std::filesystem::path& path, float cx, float cy, float w, float h,
                   bool place_flag, int& pattern_base, std::FILE* log, std::string& msg);
