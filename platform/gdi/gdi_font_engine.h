// Text measurement behind a device context. Each back end measures with its
// own fonts (the Qt back end with the installed font files); a metafile
// recorder measures with the engine of its attribute device, or with the
// simple engine below when it has none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"

// A logical font as it reaches a device: its description and its height and
// width mapped to device units. A negative height is a character (em) height,
// a positive one a cell height, 0 the default size.
struct gdi_device_font {
    gdi_font font;
    double height = 0;
    double width = 0;
};

// Metrics of a device font, in device units.
struct gdi_font_metrics {
    double em = 0;
    double ascent = 0;
    double descent = 0;
    double internal_leading = 0;
    double external_leading = 0;
    double ave_char_width = 0;
    double max_char_width = 0;
    bool fixed_pitch = false;
};

class gdi_font_engine {
  public:
    virtual ~gdi_font_engine() = default;
    virtual gdi_font_metrics metrics(const gdi_device_font& font) = 0;
    // The advance of every UTF-16 unit of the text (0 for the second unit of a
    // surrogate pair), in device units, without kerning.
    virtual void advances(const gdi_device_font& font, std::u16string_view text,
                          std::vector<double>& out) = 0;
    // The character set that the face of a font with the default character
    // set realises: GDI_SYMBOL_CHARSET for a symbol face, GDI_ANSI_CHARSET
    // for a face of the Windows Latin code page, GDI_SHIFTJIS_CHARSET for a
    // Japanese face. An engine without font files answers the last one.
    virtual uint8_t realised_charset(const gdi_device_font& font);
    // The advance of each glyph of a text given as glyph numbers of the font
    // the face resolves to (GDI_ETO_GLYPH_INDEX), in device units. An engine
    // without font files answers the average character width.
    virtual void glyph_advances(const gdi_device_font& font, std::u16string_view glyphs, std::vector<double>& out);
};

// Byte text of a face's character set as UTF-16: code page 932 for the
// Japanese set, U+F000 + byte for the symbol set (the symbol cmap), code
// page 1252 for the others (the Windows Latin code page; its five undefined
// bytes keep their own value, as the platform's conversion does).
std::u16string gdi_decode_bytes(std::string_view bytes, uint8_t charset);

// Em height of a device font for an engine whose faces have the given ascent
// and descent per em: the default size is 16 device units.
double gdi_font_em(const gdi_device_font& font, double ascent_per_em, double descent_per_em);

// An engine without font files: ascent 0.88 and descent 0.12 of the em (the
// proportions of the Japanese faces the worksheet uses), full-width characters
// one em wide and all others half an em, both scaled by a given width.
gdi_font_engine& gdi_simple_font_engine();

// 1 for the characters that the simple engine sets one em wide: the CJK,
// kana and full-width forms ranges (the half-width forms excluded).
bool gdi_is_wide_char(char16_t c);

// Where a face name of a document or an editor is found: a font family known
// to the system, or a font file. The font alias table resolves the faces of
// the original documents ("ＭＳ 明朝" …) onto installed fonts; without a
// resolver a face name is taken as a family name.
struct gdi_face_target {
    std::string family;  // UTF-8; empty when only the file is known
    std::string file;    // UTF-8 path; empty when the family is installed
};

class gdi_face_resolver {
  public:
    virtual ~gdi_face_resolver() = default;
    virtual bool resolve(std::string_view face, gdi_face_target& out) = 0;
};
