// The text records of a picture: ExtTextOut in both forms, the small and
// the poly text records, with the options, the clipping and opaque
// rectangle, the spacing of each character, the font and the alignment.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/emf/emf_playback.h"
#include "platform/fonts/font_config.h"
#include "platform/fonts/symbol_faces.h"
#include "platform/gdi/gdi_mapping.h"

namespace emf_playback {

namespace {

// Lead bytes of the double-byte characters of code page 932.
bool sjis_lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The spacing of byte text per character: a double-byte character of the
// Japanese set advances by the spacing of both its bytes. Empty when the
// characters and bytes cannot be matched.
std::vector<int32_t> spacing_per_character(const std::string& bytes, const std::vector<int32_t>& dx,
                                           size_t characters, bool double_byte) {
    if (dx.empty()) return {};
    if (!double_byte) return characters == dx.size() ? dx : std::vector<int32_t>{};
    std::vector<int32_t> out;
    for (size_t i = 0; i < bytes.size() && i < dx.size(); ++i) {
        int64_t d = dx[i];
        if (sjis_lead(uint8_t(bytes[i])) && i + 1 < bytes.size()) {
            ++i;
            if (i < dx.size()) d += dx[i];
        }
        out.push_back(int32_t(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX)));
    }
    return out.size() == characters ? out : std::vector<int32_t>{};
}

}  // namespace

gdi_font player::target_font(int graphics_mode, double& angle) {
    const affine& d = to_device();
    const font_object& fo = s_.font;
    gdi_font f = fo.stock ? gdi_font{} : fo.font;
    // A text of the symbol set in a face the machine lacks and the program
    // does not stand in for is drawn in the set's own face, as the
    // platform's font mapper takes a face of that set for it.
    if (f.charset == GDI_SYMBOL_CHARSET && !f.face.empty() && !symbol_face_standing_in(f.face) &&
        !fc_has_family(f.face, true))
        f.face = std::string(kSymbolSetFace);
    // The baseline runs along the escapement in logical units (counted as
    // on a page whose y axis points down), mapped onto the target: a
    // mapping whose y axis points up turns it over. Text of the compatible
    // graphics mode keeps running left to right on a mirrored x axis.
    const double e = f.escapement / 10.0 * std::numbers::pi / 180;
    gdi_pointf v = d.vector(std::cos(e), -std::sin(e));
    if (graphics_mode != 2 && d.m11 < 0) v.x = -v.x;
    angle = std::hypot(v.x, v.y) > 0 ? std::atan2(-v.y, v.x) * 180 / std::numbers::pi : 0;
    if (std::fabs(angle) < 1e-9) angle = 0;
    const gdi_pointf along = d.vector(1, 0);
    const double ax = std::hypot(along.x, along.y);
    // The height is scaled across the baseline, the width along it.
    const double across = ax > 0 ? std::fabs(d.det()) / ax : 0;
    if (fo.stock || f.height == 0) {
        // The reference device's default font: 16 of its pixels.
        const double h = std::fabs(reference_to_device(0, 16).y - reference_to_device(0, 0).y);
        f.height = -std::max(1, gdi_round_clamped(h * kTargetUnits, kTargetLimit));
    } else {
        const int32_t h = std::max(1, gdi_round_clamped(std::fabs(double(f.height)) * across * kTargetUnits, kTargetLimit));
        f.height = f.height < 0 ? -h : h;
    }
    if (f.width != 0) f.width = std::max(1, gdi_round_clamped(std::fabs(double(f.width)) * ax * kTargetUnits, kTargetLimit));
    f.escapement = f.orientation = gdi_round_clamped(angle * 10, 36000);
    return f;
}

void player::text_record(emf_bytes rec) {
    std::vector<emr_any_text> texts;
    if (!emf_decode_any_text(rec, texts)) return;
    realize();
    dc_.set_text_align(s_.text_align);
    for (emr_any_text& at : texts) {
        const emr_text& t = at.text;
        // Glyph numbers are those of the font the face resolves to, as the
        // platform draws them with the font it realises (one a byte in the
        // byte form).
        const bool glyphs = (t.options & EMF_ETO_GLYPH_INDEX) != 0;
        double angle = 0;
        dc_.select_font(target_font(int(t.graphics_mode), angle));
        std::u16string chars;
        if (!at.byte_text)
            chars = t.text;
        else if (glyphs)
            for (char b : at.bytes) chars.push_back(char16_t(uint8_t(b)));
        else
            chars = dc_.decode_bytes(at.bytes);
        std::vector<int32_t> dx = t.dx;
        if (at.byte_text && !glyphs)
            dx = spacing_per_character(at.bytes, t.dx, chars.size(), dc_.realised_charset() == GDI_SHIFTJIS_CHARSET);
        // The spacing runs along the baseline, in target units, rounded
        // where the characters land so that the run does not drift.
        std::vector<int32_t> advances;
        if (!dx.empty()) {
            const double e = s_.font.stock ? 0 : s_.font.font.escapement / 10.0 * std::numbers::pi / 180;
            const gdi_pointf step = to_device().vector(std::cos(e), -std::sin(e));
            const double k = std::hypot(step.x, step.y) * kTargetUnits;
            double sum = 0;
            int32_t placed = 0;
            for (size_t i = 0; i < chars.size(); ++i) {
                sum += (i < dx.size() ? dx[i] : 0) * k;
                const int32_t next = gdi_round_clamped(sum, kTargetLimit);
                advances.push_back(next - placed);
                placed = next;
            }
        }
        uint32_t options = t.options & (GDI_ETO_OPAQUE | GDI_ETO_CLIPPED);
        const uint32_t kind = glyphs ? uint32_t(GDI_ETO_GLYPH_INDEX) : 0u;
        gdi_rect box;
        if (options) {
            if (t.options & EMF_ETO_NO_RECT) {
                options = 0;
            } else {
                const gdi_point c[4] = {target_point(t.rect.left, t.rect.top), target_point(t.rect.right, t.rect.top),
                                        target_point(t.rect.right, t.rect.bottom), target_point(t.rect.left, t.rect.bottom)};
                box = {c[0].x, c[0].y, c[0].x, c[0].y};
                for (gdi_point p : c)
                    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
            }
        }
        const bool update = (s_.text_align & GDI_TA_UPDATECP) != 0;
        if (update) move_to_position();
        const gdi_point ref = target_point(t.reference);
        dc_.ext_text_out(ref.x, ref.y, options | kind, options ? &box : nullptr, chars, advances);
        if (update) position_from_target();
    }
}

}  // namespace emf_playback
