// The PDF export of the composed worksheet: the page command writer, which
// turns one composed page into page command text through the layout access,
// and the export driver, which writes every page, stores it with its parts
// expanded and finishes the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "main/compose/layout_access.h"

// What the export takes of the worksheet besides the layout.
struct pdf_export_settings {
    int answer_filter = 0;        // leave out the answer frames
    int answer_sheet_filter = 0;  // leave out the answer-sheet frames
    int print_head_flag = 1;      // the document's print-head flag: frames of type 20 number the heads
    std::filesystem::path font_folder;  // the data root's fonts; empty for none
    std::filesystem::path log_folder;   // where "folioset.log" goes; empty for none
};

// Results of the page command writer besides 0.
enum : int { PDF_IMAGE_TOO_LARGE = -999, PDF_IMAGE_NO_MEMORY = -99, PDF_PAGE_OVERFLOW = -1 };

// Largest command text of one page.
constexpr std::size_t kMaxPageCommands = 2000000;

class COutputPdf {
  public:
    // Exports every page of the layout to the UTF-8 path: written to a
    // temporary name beside it and renamed when complete. Returns 1, or 0
    // with the user message in msg (M0282, M0256, M0113, M0089); after a
    // successful export with the overflow warning asked for, msg holds M0114
    // when a line overflows and the flag is cleared. A layout the composer
    // cut at its page limit is exported with the warning text of that cut
    // in note.
    int OutputPdf(int& overflow_warning, FCAccess& access, const std::filesystem::path& output,
                  const pdf_export_settings& settings, std::string& msg);

    // Appends the commands of the segment list from `first` to buf. Returns
    // 0, a PDF_IMAGE_ result for an image that cannot be exported, or
    // PDF_PAGE_OVERFLOW when the page's commands pass kMaxPageCommands.
    int WritePageCommands(std::string& buf, const FCAccess& access, int first, int32_t x, int32_t y,
                          const pdf_export_settings& settings, int depth, int head_kind, int head_count);

    // Resets the page-number counter before each page.
    void ResetPageNumber() { page_number_ = 0; }
    std::string note;         // a warning that does not stop the export
    std::string last_detail;  // the library's own text of the last failure (not shown to the teacher)

  private:
    friend class page_walk;
    int page_number_ = 0;
    int32_t page_identity_ = -1;
};

// Whether a segment of a frame of this type is left out of the export.
bool is_frame_filtered(int32_t frame_type, int answer_filter, int answer_sheet_filter, int32_t hidden,
                       int32_t raw_kind);

// Borders and diagonals of one box (points), in the page command text.
void WriteBoxRules(std::string& buf, double x0, double y0, double x1, double y1, const int styles[6], int kind);
