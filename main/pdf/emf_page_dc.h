// Pictures of other programs as page commands. The formula and figure parts
// of our own editors are converted record by record (emf_commands.cpp);
// a picture whose records that conversion does not take, or whose units are
// not its own, is instead played through the platform's metafile player,
// the one the page draws with, onto a device context that writes page
// commands. The PDF then shows what the page shows: paths, curves, clip
// regions, world transforms, every mapping and bitmap as the player takes
// them, lines as vectors and text as text in the embedded fonts.
//
// Device units are quarter points from the top-left corner of the
// picture's box. A picture that mixes pens or brushes with what lies under
// them is placed as an image, as the page's player draws it, where the
// services give that player; without it such mixes, and bitmaps laid over
// with transparency, are drawn as they come out on white paper. A clip
// region of several rectangles draws what it clips once within each of them.
#pragma once

#include <string>

#include "main/pdf/emf_commands.h"
#include "platform/emf/emf_reader.h"

// Quarter points: the page commands' device unit of a played picture.
constexpr double kPageDcUnitsPerPoint = 4;
// Most rectangles of a clip region, or of the painted part of a bitmap,
// drawn one by one; a larger one is taken as its bounding box.
constexpr std::size_t kPageDcMaxClipRects = 512;
// Longest side in pixels of a picture placed as the page's player draws it.
constexpr double kPageDcMaxMixedPixels = 4000;

// Plays the picture into the box w x h at (cx, cy) (points) and appends the
// commands to out. Pattern numbers count on from pattern_base, which
// advances past those of the picture (not for a picture placed as an
// image).
void emf_page_commands(std::string& out, const emf_file& file, float cx, float cy, float w, float h, int& pattern_base,
                       const emf_picture_services* services);

// Whether the record-by-record conversion takes the picture: our
// recorder's units, and only the records that conversion reads.
bool emf_converted_by_records(const emf_file& file);
