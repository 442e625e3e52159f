// Page storing: the command text of each page kept with its size until the
// file is finished, with every formula and figure part placed on it
// expanded into commands.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct folioset_page {
    float width = 0, height = 0;  // points
    std::string text;
};

// The PDF writer context of one export.
struct folioset_ctx {
    std::filesystem::path output;       // UTF-8
    int first_object = 1;
    std::filesystem::path font_folder;  // the data root's fonts; empty for none
    std::vector<std::string> font_files;  // the system's font files (the font configuration's list)
    std::FILE* log = nullptr;
    std::vector<folioset_page> pages;
};

// Most pages of one export.
constexpr int kMaxStoredPages = 300;

void init_pdf_context(folioset_ctx& ctx, const std::filesystem::path& output);

// Stores one page. Returns 1, or 0 with "Too many pages to
// process(CreatePage)", "Command string is empty(CreatePage)" (both release
// the stored pages) or the message of a part's conversion.
int CreatePage(folioset_ctx& ctx, float width, float height, const std::string& text, std::string& msg);

void free_pages(folioset_ctx& ctx);
