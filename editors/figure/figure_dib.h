// The page background of the drawing view: a picture loaded from a bitmap
// file and painted stretched over the page. Files are outside input: they
// are decoded by the platform's picture decoder, which checks every size
// against the bytes it has, so a broken file loads nothing.
//
// Stored form: a bitmap file (the 14-byte file header, then the packed
// bitmap), here always 32 bits per pixel without a colour table.
#pragma once

#include <filesystem>

#include "platform/archive/archive.h"
#include "platform/gdi/gdi_dc.h"

class CZpDIB : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override { Serialize(ar); }
    virtual void Serialize(arc_archive& ar);

    // 1 when the file was read and decoded; 0 otherwise (the bitmap is then
    // empty).
    int LoadFile(const std::filesystem::path& path);
    virtual int Free();
    // Paints the whole bitmap stretched into the rectangle with a raster
    // operation; false for an empty bitmap.
    virtual bool DrawStretched(gdi_dc* dc, const gdi_rect& rect, uint32_t rop);
    // Paints it at its natural pixel size with its top left at the point.
    virtual bool Draw(gdi_dc* dc, const gdi_point& at);
    // The pictures decoded here carry no palette: 1.
    int CreatePalette() { return 1; }

    bool IsEmpty() const { return bitmap_.pixels.empty(); }
    const gdi_bitmap& Bitmap() const { return bitmap_; }

  private:
    gdi_bitmap bitmap_;
};
