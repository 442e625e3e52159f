// The PDF export of the composed worksheet: the page command writer, which
// turns one composed page into page command text through the layout access,
// and the export driver, which writes every page, stores it with its parts
// expanded and finishes the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main/compose/layout_access.h"
#include "main/pdf/emf_commands.h"
#include "main/view/view_state.h"

// What the export takes of the worksheet besides the layout: the view's
// switches that decide which frames the page shows, so that the PDF holds
// what the page shows and prints.
struct pdf_export_settings {
    int answer_filter = 0;        // "解説表示" is off: explanation frames are left out
    int answer_sheet_filter = 0;  // "答表示" is off: answer frames are left out
    int print_head_flag = 1;      // problems are printed: frames of type 20 number the heads
    int32_t display_state = DISPLAY_PRINT;
    int32_t column_count = 1;     // of the print style: the column rules a page draws
    std::filesystem::path font_folder;  // the data root's fonts; empty for none
    std::filesystem::path log_folder;   // where "folioset.log" goes; empty for none
    // The page's player of pictures: a picture whose mixes with what lies
    // under them the PDF cannot carry is placed as it draws it. Empty: such
    // mixes are taken on white paper.
    emf_picture_drawer draw_picture;
};

// The settings of a view's page drawing: its hide switches, display state,
// problem output and column count.
pdf_export_settings pdf_settings_of_view(const page_view& view);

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

    std::string note;         // a warning that does not stop the export
    std::string last_detail;  // the library's own text of the last failure (not shown to the teacher)
};

// Of the pages (1-based, in order), those that show something with the
// settings' hide switches: a page whose every frame is hidden, which would
// print with only its column rules or its page number, is left out, as the
// view shows nothing on it. All of them when none shows anything.
std::vector<int> ShownPages(const FCAccess& access, const std::vector<int>& pages, const pdf_export_settings& settings);

// Borders and diagonals of one box (points), in the page command text.
void WriteBoxRules(std::string& buf, double x0, double y0, double x1, double y1, const int styles[6], int kind);
