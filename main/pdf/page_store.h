// Page storing: the command text of each page kept with its size until the
// file is finished, with every formula and figure part placed on it
// expanded into commands.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main/pdf/emf_commands.h"
#include "main/pdf/font_faces.h"
#include "main/pdf/pdf_commands.h"

struct folioset_page {
    float width = 0, height = 0;  // points
    std::string text;
    // The lines of the text, read once when the page is stored (empty for a
    // page made otherwise, whose text is read where it is used).
    std::vector<page_command> lines;
};

// The lines of a page's text: those read when it was stored, or the text
// read now into scratch.
const std::vector<page_command>& page_lines(const folioset_page& page, std::vector<page_command>& scratch);

// A folder of the export's own for the bitmaps of its pictures, made when
// first needed and removed with the context.
class pdf_scratch_folder {
  public:
    pdf_scratch_folder() = default;
    pdf_scratch_folder(const pdf_scratch_folder&) = delete;
    pdf_scratch_folder& operator=(const pdf_scratch_folder&) = delete;
    pdf_scratch_folder(pdf_scratch_folder&& o) noexcept : path_(std::move(o.path_)) { o.path_.clear(); }
    pdf_scratch_folder& operator=(pdf_scratch_folder&& o) noexcept;
    ~pdf_scratch_folder();
    // The folder, made on the first call; empty when it cannot be made.
    const std::filesystem::path& path();

  private:
    std::filesystem::path path_;
};

// The PDF writer context of one export.
struct folioset_ctx {
    std::filesystem::path output;       // UTF-8
    int first_object = 1;
    pdf_faces faces;  // the system's and the data root's fonts
    std::FILE* log = nullptr;
    std::vector<folioset_page> pages;
    pdf_scratch_folder scratch;
    std::vector<std::string> not_drawn;  // the picture files the file leaves out, as the page does
    emf_picture_drawer draw_picture;     // the page's player (emf_picture_services); empty for none
};

// Most pages of one export.
constexpr int kMaxStoredPages = 300;

void init_pdf_context(folioset_ctx& ctx, const std::filesystem::path& output);

// Stores one page. Returns 1, or 0 with "Too many pages to
// process(CreatePage)", "Command string is empty(CreatePage)" (both release
// the stored pages) or the message of a part's conversion.
int CreatePage(folioset_ctx& ctx, float width, float height, const std::string& text, std::string& msg);

void free_pages(folioset_ctx& ctx);
