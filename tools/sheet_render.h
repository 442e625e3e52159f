// Drawing a composed worksheet into page images, as the worksheet view
// draws its page bitmaps: every page through the page drawing onto a
// QImage at a zoom, written as PNG files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "tools/sheet_tool.h"

// Draws the pages of one composed sheet with the faces of its font lists;
// the fonts are loaded once for all pages. Needs a QGuiApplication.
class sheet_renderer {
  public:
    explicit sheet_renderer(composed_sheet& sheet);
    ~sheet_renderer();
    // Page n (1-based) at the zoom (percent) into a bitmap of the page's
    // size; false when there is no such page.
    bool page(int n, int zoom, gdi_bitmap& out);
    // Page n as the printer draws it at dpi dots per inch: no editing marks
    // and rules of the printer's line unit ((dpi + 100) / 200 pixels).
    bool print_page(int n, int dpi, gdi_bitmap& out);

  private:
    bool draw(int n, float zoom, int printing, int line_unit, gdi_bitmap& out);
    struct fonts;
    composed_sheet& sheet_;
    std::unique_ptr<fonts> fonts_;
};

// Writes every page as dir/page-001.png, page-002.png … at the zoom, or as
// printed at dpi when it is not 0. Returns the number of pages written, or
// -1 with a message.
int render_sheet_pages(composed_sheet& sheet, int zoom, const std::filesystem::path& dir, std::string& msg,
                       int dpi = 0);

// The PNG of a bitmap; false when it cannot be written.
bool save_png(const gdi_bitmap& bitmap, const std::filesystem::path& path);
