// Fonts of the QPainter back end: a face name resolves to a Qt font of the
// device font's em height (whole pixels, as device fonts are), its weight,
// slant and width; metrics and advances come from that font. Needs a
// QGuiApplication.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_font_engine.h"

class gdi_qt_font_engine : public gdi_font_engine {
  public:
    explicit gdi_qt_font_engine(gdi_face_resolver* resolver = nullptr);
    ~gdi_qt_font_engine() override;

    gdi_font_metrics metrics(const gdi_device_font& font) override;
    void advances(const gdi_device_font& font, std::u16string_view text, std::vector<double>& out) override;
    // From the realised font file: a (3,0) symbol cmap gives the symbol set,
    // the Japanese code page bit of OS/2 the Shift-JIS set, any other face
    // the Windows Latin set.
    uint8_t realised_charset(const gdi_device_font& font) override;
    // The glyphs' advances in the realised font file, by its design metrics.
    void glyph_advances(const gdi_device_font& font, std::u16string_view glyphs, std::vector<double>& out) override;

    struct entry {
        QFont font;
        std::unique_ptr<QFontMetricsF> fm;
        gdi_font_metrics metrics;
        uint8_t charset = 0;
        // The font file the face realises, which draws a text of glyph
        // numbers (invalid when Qt gives none).
        QRawFont raw;
        uint32_t glyph_count = 0;  // of the raw font's maxp table
        // The texts drawn in the font, shaped (see glyph_runs), and the
        // advances of its characters.
        std::unordered_map<std::u16string, std::vector<QGlyphRun>> runs;
        std::unordered_map<char16_t, double> advance_of;
    };
    // The Qt font and metrics for a device font (cached).
    const entry& lookup(const gdi_device_font& font);
    // The glyph runs that draw a text in the font as a text drawn at an
    // origin on its baseline draws it, their positions from that origin:
    // shaped once per font and text, with the faces Qt falls back to for
    // characters the font lacks. Valid until the next lookup.
    const std::vector<QGlyphRun>& glyph_runs(const gdi_device_font& font, std::u16string_view text);
    // Drops every font (before the application object goes).
    void clear();

  private:
    entry& entry_of(const gdi_device_font& font);
    QString family_of(const std::string& face);
    gdi_face_resolver* resolver_;
    std::map<std::string, entry> fonts_;
    // The device font looked up last and its entry: a page's characters
    // come in long runs of one font.
    gdi_device_font last_font_;
    entry* last_entry_ = nullptr;
    std::map<std::string, QString> families_;
};

// The engine used when a Qt device context is given none.
gdi_qt_font_engine& gdi_qt_default_font_engine();
