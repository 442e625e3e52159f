#include "platform/gdi/gdi_font_engine.h"

#include <cmath>

#include "platform/text/encoding.h"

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

uint8_t gdi_font_engine::realised_charset(const gdi_device_font& font) {
    (void)font;
    return GDI_SHIFTJIS_CHARSET;
}

void gdi_font_engine::glyph_advances(const gdi_device_font& font, std::u16string_view glyphs,
                                     std::vector<double>& out) {
    out.assign(glyphs.size(), metrics(font).ave_char_width);
}

namespace {

constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool is_cp932_lead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

std::u16string gdi_decode_bytes(std::string_view bytes, uint8_t charset) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        switch (charset) {
            case GDI_SYMBOL_CHARSET:
                out.push_back(char16_t(0xF000 + b));
                break;
            case GDI_SHIFTJIS_CHARSET:
                if (is_cp932_lead(b) && i + 1 < bytes.size()) {
                    out.push_back(cp932_table[b * 256 + static_cast<unsigned char>(bytes[i + 1])]);
                    ++i;
                } else {
                    out.push_back(cp932_table[b]);
                }
                break;
            default:
                out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
                break;
        }
    }
    return out;
}
