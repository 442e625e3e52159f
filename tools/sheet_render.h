// Drawing a composed worksheet into page images, as the worksheet view
// draws its page bitmaps: every page through the page drawing onto a
// QImage at a zoom, written as PNG files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "tools/sheet_tool.h"

// Draws page n (1-based) of the sheet at the zoom (percent) into a bitmap
// of the page's size. Needs a QGuiApplication. Returns false when there is
// no such page.
bool render_sheet_page(composed_sheet& sheet, int n, int zoom, gdi_bitmap& out);

// Writes every page as dir/page-001.png, page-002.png … Returns the number
// of pages written, or -1 with a message.
int render_sheet_pages(composed_sheet& sheet, int zoom, const std::filesystem::path& dir, std::string& msg);

// The PNG of a bitmap; false when it cannot be written.
bool save_png(const gdi_bitmap& bitmap, const std::filesystem::path& path);
