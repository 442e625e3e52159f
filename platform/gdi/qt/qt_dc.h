// The QPainter back end of the device context. It draws with the pixel rules
// of the drawing model (whole device pixels, no anti-aliasing except for
// text), the mix modes through Qt's raster operations, and text character by
// character at the advances the font engine gives (the characters of a run
// of texts gathered into one glyph run per face).
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"

class QPaintDevice;

// A colour of the drawing model as Qt's.
QColor qcolor(gdi_color c);

class gdi_qt_dc : public gdi_dc {
  public:
    // Draws with an active painter: a widget's paint event, a printer page.
    // The painter must outlive the device context.
    gdi_qt_dc(QPainter& painter, const gdi_device_caps& caps, gdi_qt_font_engine* fonts = nullptr);
    // Draws into a bitmap at 96 pixels per inch; the bitmap must outlive the
    // device context and keep its size. An empty bitmap draws nothing.
    explicit gdi_qt_dc(gdi_bitmap& bitmap, gdi_qt_font_engine* fonts = nullptr);
    gdi_qt_dc(gdi_bitmap& bitmap, const gdi_device_caps& caps, gdi_qt_font_engine* fonts = nullptr);
    ~gdi_qt_dc() override;

    std::unique_ptr<gdi_dc> create_compatible_dc(gdi_bitmap& bitmap) override;
    gdi_qt_font_engine& fonts() { return *fonts_; }

  protected:
    void device_polyline(std::span<const gdi_pointf> points, bool closed) override;
    void device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode, bool fill,
                         bool stroke) override;
    void device_rectangle(const gdi_rectf& box) override;
    void device_ellipse(const gdi_rectf& box) override;
    void device_text(const gdi_device_text& text) override;
    void device_texts(std::span<const gdi_device_text> texts) override;
    void device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& brush, int rop2) override;
    gdi_color device_set_pixel(gdi_pointf p, gdi_color c) override;
    gdi_color device_get_pixel(gdi_pointf p) override;
    void device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& src_rect,
                    uint32_t rop) override;
    void device_clip_changed() override;
    gdi_font_engine& font_engine() override { return *fonts_; }

  private:
    bool begin_mix(int rop2, QColor& color);
    QPen stroke_pen(QColor color) const;
    QBrush fill_brush(const gdi_brush& brush, QColor color) const;
    void stroke_styled(const QPainterPath& path);
    // A text of glyph numbers (GDI_ETO_GLYPH_INDEX) in the realised font.
    void glyph_text(const gdi_device_text& t, const gdi_qt_font_engine::entry& e);
    // A two-point line drawn as the pixels it sets where that is exact;
    // false to stroke it.
    bool fill_straight_line(gdi_pointf from, gdi_pointf to);
    // Pixels set in a colour by the mix mode: a figure smaller than its
    // drawing's pixels, kept as a mark.
    void mark(const QRect& pixels, gdi_color c);

    QImage image_;
    gdi_bitmap* bitmap_ = nullptr;
    std::unique_ptr<QPainter> own_;
    QPainter* p_ = nullptr;
    gdi_qt_font_engine* fonts_;
};

// Resolution and size of a paint device, for a device context over it.
gdi_device_caps gdi_qt_device_caps(const QPaintDevice& device);

// A bitmap's pixels as an image without copying (valid while the bitmap is).
QImage gdi_qt_image(const gdi_bitmap& bitmap);
