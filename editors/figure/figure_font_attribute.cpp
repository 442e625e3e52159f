/*
 * Stores the font attributes of a figure and measures or draws text that mixes two fonts. Both
 * measuring and drawing split the text into one-byte and two-byte characters in Walk, which says
 * for each which font applies; the caller's callback then selects that font and uses the device.
 * Stored point sizes become device fonts in MakeFont on each call, so nothing is cached per
 * device. The text methods put the device's font back before they return.
 */
#include "editors/figure/figure_font_attribute.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "editors/figure/figure_services.h"
#include "editors/formula/formula_character.h"
#include "platform/text/encoding.h"

// ---- the font record ----

std::string zm_logfont::FaceName() const {
    // A record read from a file may fill all 32 bytes without a zero, so the length is bounded by
    // the array.
    return std::string(lfFaceName, strnlen(lfFaceName, sizeof lfFaceName));
}

void zm_logfont::SetFaceName(std::string_view face) {
    // Clearing the array and copying at most 31 bytes leaves a terminating zero whatever the
    // length of the face. It also keeps the defaulted comparison of two records free of leftover
    // bytes.
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::memcpy(lfFaceName, face.data(), std::min(face.size(), sizeof lfFaceName - 1));
}

// ---- ZmFontAttribute ----

void ZmFontAttribute::Serialize(arc_archive& ar) {
    zm_logfont& f = font_;
    ar.u8(f.lfCharSet);
    ar.u8(f.lfClipPrecision);
    ar.i32(f.lfEscapement);
    for (char& c : f.lfFaceName) {
        // The archive works on unsigned bytes. The same loop serves both directions: when loading,
        // b comes back changed and is written to the name; when storing, c gets its own value
        // again.
        uint8_t b = uint8_t(c);
        ar.u8(b);
        c = char(b);
    }
    ar.i32(f.lfHeight);
    // Checked only when loading, so a bad document is refused before its height reaches any
    // scaling.
    if (ar.is_loading() && (f.lfHeight < -kZmLargestFontHeight || f.lfHeight > kZmLargestFontHeight))
        ar.fail(arc_fault::bad_data, "Font height out of range");
    ar.u8(f.lfItalic);
    ar.i32(f.lfOrientation);
    ar.u8(f.lfOutPrecision);
    ar.u8(f.lfPitchAndFamily);
    ar.u8(f.lfQuality);
    ar.u8(f.lfStrikeOut);
    ar.u8(f.lfUnderline);
    ar.i32(f.lfWeight);
    ar.i32(f.lfWidth);
    ar.string(text1_);
    ar.string(text2_);
    // Word 1 comes before the colour and the other five after it. This order is the stored form,
    // so changing it would make existing documents unreadable.
    ar.i32(words_[0]);
    ar.u32(colour_);
    for (int i = 1; i < 6; ++i)
        ar.i32(words_[i]);
}

// ---- ZmMixedFontText ----

void ZmMixedFontText::Set(const zm_logfont& letters, const zm_logfont& other) {
    letters_ = letters;
    other_ = other;
    valid_ = true;
}

gdi_font ZmMixedFontText::MakeFont(gdi_dc* dc, const zm_logfont& font) {
    // -h pt becomes device pixels at the device's vertical resolution, and
    // those become 0.01 mm, the drawing's logical unit.
    double dpi = dc->caps().dpi_y > 0 ? dc->caps().dpi_y : 96;
    // For a stored height of -10 at 96 dpi, points is 10, pixels is round(13.33) = 13 and himetric
    // is round(343.96) = 344, giving a font height of -344. Without the step to whole pixels it
    // would be -353. The clamp keeps the result well inside 32 bits.
    double points = -double(std::clamp(font.lfHeight, -100000, 100000));
    double pixels = std::round(points * dpi / 72);
    double himetric = std::round(pixels * 2540 / dpi);
    gdi_font f;
    f.face = sjis_to_utf8(font.FaceName());
    f.height = int32_t(-himetric);
    f.weight = std::clamp(font.lfWeight, 0, 1000);
    // A weight of 0 means no preference, so it is given a definite value here.
    if (f.weight == 0) f.weight = GDI_FW_NORMAL;
    f.italic = font.lfItalic != 0;
    f.underline = font.lfUnderline != 0;
    f.strikeout = font.lfStrikeOut != 0;
    f.charset = font.lfCharSet;
    return f;
}

gdi_size ZmMeasureString(int mode, const std::string& text, gdi_dc* dc) {
    if (!dc) return {};
    if (mode == 8) {
        zm_view_services& view = zm_view();
        gdi_dc& screen = view.device();
        // The view's device is only borrowed. The mapping and the font set on it are undone by
        // restore_dc, and the font comes from dc so that the text is measured as it will be drawn.
        int level = screen.save_dc();
        view.prepare_dc(screen);
        screen.select_font(dc->font());
        gdi_size s = screen.text_extent(screen.decode_bytes(text));
        screen.restore_dc(level);
        return s;
    }
    return dc->text_extent(dc->decode_bytes(text));
}

gdi_size ZmMixedFontText::MeasureChar(int mode, const std::string& text, gdi_dc* dc) {
    return ZmMeasureString(mode, text, dc);
}

namespace {}  // namespace

// Walks the text by characters: each with whether it takes the letters font
// (1), the other font (0) or the font last selected (-1).
template <class Each>
void ZmMixedFontText::Walk(const std::string& text, uint32_t rule, Each each) const {
    for (size_t i = 0; i < text.size();) {
        auto b = uint8_t(text[i]);
        // A lead byte that ends the text has no partner and is taken as a single byte. Two-byte
        // characters keep letters at 0 and so take the other font under every rule. The Shift-JIS
        // bytes 78 32 82 A0 make three steps: 1, 1, 0 with kZmRuleLettersDigits and 1, 0, 0 with
        // kZmRuleLetters.
        size_t n = formula_is_lead_byte(b) && i + 1 < text.size() ? 2 : 1;
        int letters = 0;
        if (n == 1) {
            if (rule & kZmRuleLetters)
                letters = std::isalpha(b) ? 1 : 0;
            else if (rule & kZmRuleLettersDigits)
                letters = std::isalnum(b) ? 1 : 0;
            else
                letters = -1;
        }
        // A callback that returns false ends the walk, which is how the first character alone is
        // measured or drawn.
        if (!each(text.substr(i, n), letters)) return;
        i += n;
    }
}

namespace {

// Measuring takes the device in the view's mapping, from the window origin.
struct measuring_state {
    // The level is saved before the origin and the mapping change, so the destructor can put both
    // back on every way out.
    explicit measuring_state(gdi_dc* d) : dc(d), level(d->save_dc()) {
        dc->set_window_org(0, 0);
        zm_view().prepare_dc(*dc);
    }
    ~measuring_state() { dc->restore_dc(level); }
    gdi_dc* dc;
    int level;
};

}  // namespace

gdi_size ZmMixedFontText::MeasureText(gdi_dc* dc, const std::string& text) const {
    return MeasureWithRule(dc, text, kZmRuleLettersDigits);
}

gdi_size ZmMixedFontText::MeasureLetters(gdi_dc* dc, const std::string& text) const {
    return MeasureWithRule(dc, text, kZmRuleLetters);
}

gdi_size ZmMixedFontText::MeasureWithRule(gdi_dc* dc, const std::string& text, uint32_t rule) const {
    if (!dc) return {};
    measuring_state measuring(dc);
    gdi_font letters = MakeFont(dc, letters_), other = MakeFont(dc, other_);
    gdi_font old = dc->font();
    gdi_size total{};
    Walk(text, rule, [&](const std::string& ch, int l) {
        // Both callers pass a rule that decides each single byte, so -1 does not come up here and
        // each character gets a font of its own.
        dc->select_font(l == 1 ? letters : other);
        gdi_size s = dc->text_extent(dc->decode_bytes(ch));
        total.cx += s.cx;
        total.cy = std::max(total.cy, s.cy);
        return true;
    });
    dc->select_font(old);
    return total;
}

gdi_size ZmMixedFontText::MeasureFirstChar(gdi_dc* dc, const std::string& text) const {
    if (!dc || text.empty()) return {};
    measuring_state measuring(dc);
    gdi_font letters = MakeFont(dc, letters_), other = MakeFont(dc, other_);
    gdi_font old = dc->font();
    gdi_size size{};
    Walk(text, kZmRuleLetters, [&](const std::string& ch, int l) {
        dc->select_font(l == 1 ? letters : other);
        size = dc->text_extent(dc->decode_bytes(ch));
        return false;
    });
    dc->select_font(old);
    return size;
}

void ZmMixedFontText::DrawWithRule(int mode, gdi_dc* dc, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom, const std::string& text, uint32_t flags) const {
    (void)right;
    (void)bottom;
    if (!dc) return;
    gdi_font letters = MakeFont(dc, letters_), other = MakeFont(dc, other_);
    gdi_font old = dc->font();
    // With an opaque background the cell of one character could paint over part of its neighbour.
    int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
    int32_t x = left;
    Walk(text, flags, [&](const std::string& ch, int l) {
        // For -1 the font stays as it is: the caller's own font at the start, or the one the
        // previous character selected.
        if (l >= 0) dc->select_font(l == 1 ? letters : other);
        dc->text_out_bytes(x, top, ch);
        // The advance is measured while the character's font is still selected, because
        // MeasureChar reads the font from dc, also in mode 8 where the measuring itself is done on
        // the view's device.
        x += MeasureChar(mode, ch, dc).cx;
        return (flags & kZmRuleFirstOnly) == 0;
    });
    dc->set_bk_mode(old_bk);
    dc->select_font(old);
}
