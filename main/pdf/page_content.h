// The content-stream interpreter: one stored page's command text turned
// into PDF page content operators (graphics state, coordinates in PDF
// space, paths, colours, clipping, images and patterns by name, and text
// shown glyph by glyph in the embedded fonts).
#pragma once

#include <string>
#include <vector>

#include "main/pdf/font_use.h"
#include "main/pdf/page_store.h"
#include "main/pdf/pdf_images.h"

// The fonts of the content with their characters found by code.
struct content_fonts {
    std::vector<pdf_font_use>* fonts = nullptr;
    // Per font: for each writing mode, the used-character entry by code.
    struct lookup {
        std::vector<std::pair<uint16_t, int>> horizontal, vertical;  // sorted by code
        std::vector<std::pair<uint16_t, int>> fallbacks;             // the font of each code it lacks
        bool cid = false;
    };
    std::vector<lookup> lookups;
    void prepare();
    int find(std::size_t font, uint16_t code, int mode) const;
    // The font that draws a code the font lacks, or -1.
    int fallback(std::size_t font, uint16_t code) const;
};

// Writes the content of one page into out (emptied first). Returns 1, or -1
// with "未対応のコマンド → \"%s\"\n" for an unknown command or "Too many
// control points of arc".
int write_page_content(std::string& out, const folioset_page& page, const content_fonts& fonts,
                       const std::vector<image_entry>& images, std::string& msg);

// Escapes of glyph bytes and character codes in PDF strings.
std::string pdf_escape_octal(uint8_t b);
std::string pdf_escape_char(uint16_t code);
