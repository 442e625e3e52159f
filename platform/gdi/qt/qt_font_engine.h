// Fonts of the QPainter back end: a face name resolves to a Qt font of the
// device font's em height (whole pixels, as device fonts are), its weight,
// slant and width; metrics and advances come from that font. Needs a
// QGuiApplication.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <map>
#include <memory>
#include <string>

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

    struct entry {
        QFont font;
        std::unique_ptr<QFontMetricsF> fm;
        gdi_font_metrics metrics;
        uint8_t charset = 0;
    };
    // The Qt font and metrics for a device font (cached).
    const entry& lookup(const gdi_device_font& font);
    // Drops every font (before the application object goes).
    void clear();

  private:
    QString family_of(const std::string& face);
    gdi_face_resolver* resolver_;
    std::map<std::string, entry> fonts_;
    std::map<std::string, QString> families_;
};

// The engine used when a Qt device context is given none.
gdi_qt_font_engine& gdi_qt_default_font_engine();
