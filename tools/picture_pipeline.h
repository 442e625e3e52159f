// A picture file taken as the picture command and the page take it: the
// insert's measuring (its pixels at 96 dpi), the page's drawing of it (a
// metafile played into its rectangle, an image stretched into it over
// white), and a page of the PDF export that places it. For the picture
// sweep and the picture mutation runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "main/pdf/page_store.h"
#include "platform/gdi/gdi_types.h"

// The insert's measure: true with the size, false when it refuses.
bool picture_measure(const std::filesystem::path& picture, int32_t& width, int32_t& height);

// The page's drawing of the picture into a white bitmap of the size; false
// when the picture cannot be read.
bool picture_draw(const std::filesystem::path& picture, int32_t width, int32_t height, gdi_bitmap& page);

// A PDF of one page that places the picture at that size (0.75 pt a pixel,
// 10 pt from the corner). `faces` are the export's fonts, scanned once and
// copied into each export. Returns true, or false with the message.
bool picture_export(const std::filesystem::path& picture, int32_t width, int32_t height,
                    const std::filesystem::path& pdf, const pdf_faces& faces, std::string& msg);
