// Fallback faces of the PDF's fonts: a character that a used font's cmap
// lacks is drawn in the face the screen's text drawing takes for it, so that
// the PDF shows the character and copies it out, as the page shows it.
#pragma once

#include <string>
#include <vector>

#include "main/fontfile/font_dir.h"
#include "main/pdf/font_use.h"

// The glyph of each used character (entries 1 .. count) through the first
// (3,0), (3,1) or (3,2) cmap of the font's file, 0 for one it lacks; entry 0
// stays 0. Returns 0, or -1 with the message of a file or table that cannot
// be read.
int cmap_glyphs_of(const pdf_font_use& font, std::vector<uint16_t>& glyphs, std::string& msg);

// For every font found in the directory (fonts[0 .. count - 1] already
// resolved), the characters it lacks: each goes to the font of its fallback
// face (a used font of that face, or one added behind the others, resolved
// from the directory) and the character's code is listed among the font's
// fallbacks. Characters that draw nothing (blanks, tabs) and those no face
// holds stay as they are. Returns 0, or -1 with "Too many fonts to
// process(make_codelist)", "Too many characters are used(Font
// name=\"%s\")" or a cmap message.
int add_fallback_fonts(std::vector<pdf_font_use>& fonts, const std::vector<pdf_font_entry>& dir, std::string& msg);
