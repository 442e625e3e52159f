#include <gtest/gtest.h>

#include "platform/emf/emf_sample_pictures.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_test_support.h"

namespace {

using namespace emf_test;

int channel_gap(gdi_color a, gdi_color b) {
    return std::max({std::abs(gdi_red(a) - gdi_red(b)), std::abs(gdi_green(a) - gdi_green(b)),
                     std::abs(gdi_blue(a) - gdi_blue(b))});
}

}  // namespace

TEST(EmfPlayback, DrawsEachRecordKindAsItsProgramShowedIt) {
    gdi_qt_test_app();
    for (const picture_case& c : picture_cases()) {
        writer w;
        c.draw(w);
        emf_file file;
        std::string msg;
        ASSERT_EQ(emf_read(w.finish(), file, msg), 0) << c.what << ": " << msg;
        gdi_bitmap page(kPage, kPage);
        {
            gdi_qt_dc dc(page);
            ASSERT_EQ(emf_play(file, dc, {kAt, kAt, kAt + kSize, kAt + kSize}, msg), 0) << c.what;
        }
        for (const probe& p : c.probes) {
            const gdi_color got = gdi_pixel_to_color(page.at(p.x + kAt, p.y + kAt));
            EXPECT_LE(channel_gap(got, p.colour), p.tolerance)
                << c.what << " at (" << p.x << ", " << p.y << "): " << std::hex << got << " for " << p.colour;
        }
        if (c.check) {
            EXPECT_EQ(c.check(page), "") << c.what;
        }
        // Nothing of the picture lies outside its rectangle (whose right
        // and bottom edges are its own).
        int outside = 0;
        for (int32_t y = 0; y < kPage; ++y)
            for (int32_t x = 0; x < kPage; ++x)
                if (x < kAt || y < kAt || x > kAt + kSize || y > kAt + kSize) outside += page.at(x, y) != 0xFFFFFFFF;
        EXPECT_EQ(outside, 0) << c.what;
    }
}

namespace {

// A picture of one text in a face of the given em, drawn by the player.
gdi_bitmap text_picture(const std::u16string& text, const std::vector<int32_t>& dx, uint32_t options,
                        const std::u16string& face) {
    writer w;
    w.font(1, -24, 0, face);
    w.select(1);
    w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
    w.value(EMR_SETTEXTALIGN, int32_t(GDI_TA_BASELINE));
    w.text(10, 60, text, dx, options | EMF_ETO_NO_RECT);
    emf_file file;
    std::string msg;
    EXPECT_EQ(emf_read(w.finish(), file, msg), 0) << msg;
    gdi_bitmap page(kPage, kPage);
    gdi_qt_dc dc(page);
    EXPECT_EQ(emf_play(file, dc, {kAt, kAt, kAt + kSize, kAt + kSize}, msg), 0) << msg;
    return page;
}

int pixels_apart(const gdi_bitmap& a, const gdi_bitmap& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        n += channel_gap(gdi_pixel_to_color(a.pixels[i]), gdi_pixel_to_color(b.pixels[i])) > 64;
    return n;
}

}  // namespace

// A text given as glyph numbers (ExtTextOut with ETO_GLYPH_INDEX) names
// glyphs of the font its face realises: it draws those glyphs, as the same
// text given as the characters of those glyphs draws, at the spacing of its
// record or, without one, by the glyphs' own advances. A number past the
// font's glyphs draws nothing.
TEST(EmfPlayback, ATextOfGlyphNumbersDrawsTheGlyphsOfTheFontItsFaceRealises) {
    gdi_qt_test_app();
    const std::u16string face = u"Arial", chars = u"HIHW";
    gdi_device_font df;
    df.font.face = "Arial";
    df.height = -24;
    const QRawFont raw = QRawFont::fromFont(gdi_qt_default_font_engine().lookup(df).font);
    ASSERT_TRUE(raw.isValid());
    const QList<quint32> ids = raw.glyphIndexesForString(QString::fromStdU16String(chars));
    ASSERT_EQ(ids.size(), qsizetype(chars.size()));
    std::u16string glyphs;
    for (quint32 g : ids) {
        ASSERT_NE(g, 0u);
        glyphs.push_back(char16_t(g));
    }
    const std::vector<int32_t> dx{20, 20, 20, 20};
    const gdi_bitmap spaced = text_picture(glyphs, dx, EMF_ETO_GLYPH_INDEX, face);
    const gdi_bitmap spaced_chars = text_picture(chars, dx, 0, face);
    EXPECT_GT(ink_in(spaced, 0, 0, 100, 100), 100) << "the glyphs are drawn";
    EXPECT_LE(pixels_apart(spaced, spaced_chars), 4) << "as the characters of those glyphs";

    const gdi_bitmap own = text_picture(glyphs, {}, EMF_ETO_GLYPH_INDEX, face);
    const gdi_bitmap own_chars = text_picture(chars, {}, 0, face);
    const gdi_rect a = gdi_ink_box(own), b = gdi_ink_box(own_chars);
    EXPECT_GT(a.right - a.left, 30);
    EXPECT_NEAR(a.left, b.left, 1);
    EXPECT_NEAR(a.right, b.right, 2) << "the glyphs advance by their own widths";

    const gdi_bitmap past = text_picture(std::u16string(1, char16_t(0xFFF0)), {20}, EMF_ETO_GLYPH_INDEX, face);
    EXPECT_EQ(ink_in(past, -10, -10, 110, 110), 0);
}
