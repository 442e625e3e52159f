// The zoom line of a figure part's text file. The figure editor leaves a
// text file beside each figure part ("frm%03d.txt") whose lines, ending in
// CR LF, include "zoom=" and the zoom in percent ("school=" and others are
// kept as they are).
#pragma once

#include <filesystem>

// The value of the first line that begins with "zoom=" (its leading decimal
// digits), or -1 when the file cannot be read or has no such line. Callers
// take -1 as 100.
int ReadFigureZoom(const std::filesystem::path& path);

// Rewrites the file with every "zoom=" line replaced by "zoom=%d" of the
// value, the other lines kept, each ending in CR LF; without a "zoom=" line
// the new line is appended, and a missing file gets only that line. The file
// is replaced atomically. 0, or -1 when it cannot be written (the old file
// then stays as it was).
int WriteFigureZoom(const std::filesystem::path& path, int zoom);
