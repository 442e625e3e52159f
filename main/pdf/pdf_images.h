// Images of the PDF: the pictures placed on the pages (BMP, JPEG, GIF and
// PNG through the platform's decoders, as the page draws them, laid over
// white) reduced to at most 256 colours with one index byte a pixel when
// they can be, else 8-bit RGB, each written once however many pages place
// it; and the brush patterns of formula and figure drawings as tiling
// patterns of their cells.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "main/pdf/pdf_writer.h"
#include "platform/gdi/gdi_types.h"

// Loads a picture file through the platform's decoders, as the page draws
// it (a picture with transparency laid over white). Returns 0, or -1 with
// "Unknown file format(%s)".
int load_pdf_image(const std::filesystem::path& path, gdi_bitmap& out, std::string& msg);

// A palette image: colours 0xBBGGRR sorted descending, top-down index bytes.
// Returns the number of colours, -1 for more than 256.
int make_palette_image(const gdi_bitmap& image, std::vector<uint32_t>& palette, std::vector<uint8_t>& indices);
// Top-down red, green, blue bytes.
void make_direct_image(const gdi_bitmap& image, std::vector<uint8_t>& rgb);

// The check of the page command writer: 0 when the image can be embedded;
// -999 when its pixel data compresses to more than 6,000,000 bytes, -99 out
// of memory (both stop the export with M0282); -2 or -1 when it cannot be
// decoded (the file assembly then fails).
int check_pdf_image(const std::filesystem::path& path, std::string& msg);

// One image or pattern of a page: the placed file (empty for a pattern),
// its image object, its pattern object and the pattern's number.
struct image_entry {
    std::string path;
    int image_object = 0;
    int pattern_object = 0;
    int pattern_id = 0;
};

struct folioset_page;

// Writes the images and brush patterns of one stored page's command text
// from the next free object number; the pattern colour space object is
// written with the page's first pattern. A picture written for an earlier page (in
// written, by path) is listed with its object and not written again; one
// the page cannot draw either is left out and its path added to not_drawn.
// Brush patterns tile from the top of the page. Returns the next free
// object number, or -1 with the message of a failed compression.
int output_pdf_images(pdf_writer& w, const folioset_page& page, int next_object,
                      std::map<std::string, int>& written, std::vector<image_entry>& list, int& pattern_space,
                      std::vector<std::string>& not_drawn, std::string& msg);

// A bitmap as a 24-bit BMP file (rows bottom-up, padded to four bytes).
std::vector<uint8_t> bmp_file_of(const gdi_bitmap& bitmap);

// One byte of a PDF literal string (palettes).
std::string pdf_escape_palette_byte(uint8_t b);
