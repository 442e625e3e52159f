// The PDF file: when every page is stored, the fonts the pages use are found
// and subset, the used characters collected, and a PDF 1.4 file written with
// the pages' compressed content, their images and patterns, the embedded
// fonts with their ToUnicode maps, the page tree, the catalog, the
// information dictionary and the cross-reference table. The file is written
// to a temporary name beside the target and renamed when it is complete.
#pragma once

#include <string>
#include <vector>

#include "main/fontfile/font_dir.h"
#include "main/pdf/font_use.h"
#include "main/pdf/page_store.h"

// Writes the file. Returns 1, or 0 with the message of the failing step
// (the target and the temporary file are then left as they were / removed).
// Always releases the stored pages.
int FinishPdfFile(folioset_ctx& ctx, std::string& msg);

// The fonts of all stored pages in the order of their first `setfont`, with
// the characters each shows. Returns the number of fonts, or -1 with "Too
// many fonts to process(make_codelist)" or "Too many characters are
// used(Font name=\"%s\")".
int make_codelist(std::vector<pdf_font_use>& fonts, const folioset_ctx& ctx, std::string& msg);

// Finds a used font's file in the font directory (by its name, ASCII case
// folded, a CJK entry first; then through the face aliases; then through
// fontconfig's substitute, as the screen draws a face it does not know, with
// substituted set), and fills its kind, language, units per em, symbol flag
// and base name. Returns 0, or -1 with "Font \"%s\" doesn't exist in the
// font directory" when not even a substitute is found.
int find_font_file(pdf_font_use& font, const std::vector<pdf_font_entry>& dir, std::string& msg,
                   bool* substituted = nullptr);
// Fills a used font from its directory entry: the file and face, kind,
// language, units per em, symbol flag and base name.
void use_font_entry(pdf_font_use& font, const pdf_font_entry& e, const std::vector<pdf_font_entry>& dir);

// The six-capital subset tag of the n-th font (from 0): "IBSUEA", "IBSUEB" …
std::string subset_tag(int n);
// A name as a PDF name object's characters (#xx for what a name cannot hold).
std::string pdf_name(const std::string& name);
// The ToUnicode map of a font (bfrange groups of 100).
std::string tounicode_cmap(const pdf_font_use& font);
