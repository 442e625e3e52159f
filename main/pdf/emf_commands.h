// Formula and figure pictures (enhanced metafiles) turned into page
// commands, so that their lines stay vectors and their text stays text in
// the embedded fonts. The records are read through the platform's metafile
// reader and record decoders; the conversion keeps its own device-context
// state (fonts, pens, brushes, saved states, the clip) and writes commands
// with LF line ends, 47.037 metafile units to the point.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "main/pdf/font_faces.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_types.h"

// Largest region mask of one painted region, in cells: a larger region is
// traced at a coarser step.
constexpr long long kMaxRegionMask = 16LL << 20;

// What the conversion asks of the export: the proportions of a face, by
// which the pictures' text is sized and placed as the screen does it, a
// picture file for a bitmap of the picture (its path, or empty), and the
// font file a face resolves to for the PDF's text (its path, empty for none,
// and its index in a collection), whose advances and glyphs a picture of
// another program's text takes; and the page's own player, which draws a
// picture over the whole of a white bitmap of a device of the caps given,
// for the pictures whose drawing the page commands cannot carry.
using emf_picture_drawer = std::function<void(const emf_file& file, gdi_bitmap& onto, const gdi_device_caps& caps)>;
struct emf_picture_services {
    std::function<pdf_face_metrics(const std::string& face)> face_metrics;
    std::function<std::string(const gdi_bitmap& bitmap)> keep_bitmap;
    std::function<std::pair<std::string, int>(const std::string& face)> face_file = {};
    emf_picture_drawer draw_picture = {};
};

// Places one part at the current point (cx, cy) of the page in the box w x h:
// with the place flag (as the page writer always sets it) the picture's
// frame fills the box; without it the drawing is measured first and placed
// at its own size. Pattern numbers count on from pattern_base (the patterns
// of the page so far) and pattern_base advances past those of this part.
// Without services the text takes the composer's proportions (an ascent of
// 0.88 and a cell of one em) and bitmaps are left out. Returns 0 with the
// commands in out, or -1 with "GetEnhMetaFile function failed(emftocmd)".
int place_emf_part(std::string& out, const std::filesystem::path& path, float cx, float cy, float w, float h,
                   bool place_flag, int& pattern_base, std::FILE* log, std::string& msg,
                   const emf_picture_services* services = nullptr);
