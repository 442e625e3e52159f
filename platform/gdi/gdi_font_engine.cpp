#include "platform/gdi/gdi_font_engine.h"

#include <cmath>

double gdi_font_em(const gdi_device_font& font, double ascent_per_em, double descent_per_em) {
    if (font.height < 0) return -font.height;
    if (font.height > 0) return font.height / (ascent_per_em + descent_per_em);
    return 16;
}

bool gdi_is_wide_char(char16_t c) {
    if (c >= 0x1100 && c <= 0x115F) return true;
    if (c >= 0x2E80 && c <= 0xA4CF) return true;
    if (c >= 0xAC00 && c <= 0xD7A3) return true;
    if (c >= 0xF900 && c <= 0xFAFF) return true;
    if (c >= 0xFE30 && c <= 0xFE4F) return true;
    if (c >= 0xFF00 && c <= 0xFF60) return true;
    if (c >= 0xFFE0 && c <= 0xFFE6) return true;
    return false;
}

namespace {

class simple_engine : public gdi_font_engine {
  public:
    gdi_font_metrics metrics(const gdi_device_font& font) override {
        double em = gdi_font_em(font, 0.88, 0.12);
        double scale = width_scale(font, em);
        return {em, em * 0.88, em * 0.12, 0, 0, em * 0.5 * scale, em * scale};
    }
    void advances(const gdi_device_font& font, std::u16string_view text, std::vector<double>& out) override {
        double em = gdi_font_em(font, 0.88, 0.12);
        double scale = width_scale(font, em);
        out.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) {
                out.push_back(0);
                continue;
            }
            bool wide = gdi_is_wide_char(c) || (c >= 0xD800 && c <= 0xDBFF);
            out.push_back((wide ? em : em * 0.5) * scale);
        }
    }

  private:
    // A font width stretches the face: the natural average width is half an em.
    static double width_scale(const gdi_device_font& font, double em) {
        return font.width != 0 && em > 0 ? std::fabs(font.width) / (em * 0.5) : 1.0;
    }
};

}  // namespace

gdi_font_engine& gdi_simple_font_engine() {
    static simple_engine engine;
    return engine;
}
