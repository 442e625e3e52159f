// The font mix-in's stored form and words, and labels whose letters and
// digits take one font and everything else another.
#include "editors/figure/figure_font_attribute.h"

#include "editors/figure/figure_test_support.h"
#include "platform/emf/emf_recorder.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

class FigureFontAttribute : public FigureTest {};

// Takes the size as a positive number of points and stores it negative, as the documents do: 12
// becomes -12.
zm_logfont font(const char* face, int32_t points) {
    zm_logfont f;
    f.SetFaceName(face);
    f.lfHeight = -points;
    return f;
}

// Each text output leaves one trace line beginning with "text ", so this counts the output calls
// and not the characters in them.
int texts(const gdi_trace_dc& dc) {
    int n = 0;
    for (const auto& l : dc.lines)
        n += l.starts_with("text ");
    return n;
}

}  // namespace

TEST_F(FigureFontAttribute, StoresItsFontTextsAndWords) {
    ZmFontAttribute a;
    std::vector<uint8_t> empty;
    {
        arc_archive ar(&empty, zm_registry());
        a.Serialize(ar);
    }
    // The font fields take 60 bytes: eight single bytes, five 32-bit numbers and the 32 bytes of
    // the face. The two empty texts take one byte each, and the colour with the six words takes 7
    // * 4 = 28.
    EXPECT_EQ(empty.size(), 60u + 2u + 28u);
    EXPECT_EQ(a.SetWord1(7), 0);
    EXPECT_EQ(a.SetWord1(8), 7);
    EXPECT_EQ(a.SetWord2(5), 0);
    // Words 3 to 6 answer 1 when set, while words 1 and 2 and the colour answer their previous
    // value.
    EXPECT_EQ(a.SetWord3(9), 1);
    EXPECT_EQ(a.SetTextColor(0x0000FF), 0u);
    std::string old;
    a.SetText1(old, "ab");
    a.SetText2(old, std::string("\x82\xA0", 2));  // あ
    zm_logfont f = font("Kelda Roman Italic", 12), previous;
    f.lfItalic = 1;
    f.lfWeight = 700;
    a.SetLogFont(previous, f);
    std::vector<uint8_t> bytes;
    {
        arc_archive ar(&bytes, zm_registry());
        a.Serialize(ar);
    }
    ZmFontAttribute back;
    arc_archive in(bytes, zm_registry());
    back.Serialize(in);
    zm_logfont bf;
    gdi_color colour;
    back.GetFont(bf, colour);
    EXPECT_EQ(bf, f);
    EXPECT_EQ(colour, 0x0000FFu);
    std::string t;
    back.GetText2(t);
    EXPECT_EQ(t, "\x82\xA0");
    EXPECT_EQ(back.GetWord1(), 8);
    EXPECT_EQ(back.GetWord3(), 9);
    // A short archive is refused.
    bytes.resize(bytes.size() - 1);
    // The byte cut off belongs to word 6, the last field, so all that precedes it still reads and
    // the failure comes at the very end.
    arc_archive cut(bytes, zm_registry());
    EXPECT_THROW(back.Serialize(cut), arc_error);
}

TEST_F(FigureFontAttribute, LettersAndDigitsTakeTheLettersFont) {
    figure_test_view view;
    zm_set_view(&view);
    ZmMixedFontText label;
    zm_logfont letters = font("Kelda Roman Italic", 20), other = font("\x82\x6C\x82\x72 \x96\xBE\x92\xA9", 10);
    label.Set(letters, other);
    gdi_dc& dc = view.device();
    // Measures one character in one font under the view's mapping, the same conditions MeasureText
    // sets up. The device state is saved and restored so that one measurement does not affect the
    // next.
    auto width_in = [&](const zm_logfont& f, const std::string& ch) {
        int level = dc.save_dc();
        view.prepare_dc(dc);
        dc.select_font(ZmMixedFontText::MakeFont(&dc, f));
        int32_t w = dc.text_extent(dc.decode_bytes(ch)).cx;
        dc.restore_dc(level);
        return w;
    };
    std::string text = std::string("x2") + "\x82\xA0";
    gdi_size s = label.MeasureText(&dc, text);
    // MeasureText adds up separate characters, so the expected width is a sum of single widths and
    // not the extent of the whole string.
    EXPECT_EQ(s.cx, width_in(letters, "x") + width_in(letters, "2") + width_in(other, "\x82\xA0"));
    // Shows that the two fonts really differ in width; if they did not, the sum above would hold
    // even with the wrong font chosen.
    EXPECT_GT(width_in(letters, "2"), width_in(other, "2"));  // 20 pt against 10 pt
    // The first character alone: a digit is no letter under its rule.
    EXPECT_EQ(label.MeasureFirstChar(&dc, "2x").cx, width_in(other, "2"));
    EXPECT_EQ(label.MeasureFirstChar(&dc, "").cx, 0);

    gdi_trace_dc trace;
    view.prepare_dc(trace);
    // Only the x is put out, because kZmRuleFirstOnly ends the walk after one character.
    label.DrawWithRule(1, &trace, 0, 0, 0, 0, text, kZmRuleLetters | kZmRuleFirstOnly);
    EXPECT_EQ(texts(trace), 1);
    trace.lines.clear();
    label.Draw(1, &trace, 0, 0, 0, 0, text);
    // The text has four bytes but three characters, so three outputs are expected.
    EXPECT_EQ(texts(trace), 3);
    // In picture mode the advances come from the view's device, so the
    // label in a picture steps as it does on the screen.
    emf_recorder picture;
    view.prepare_dc(picture);
    // MeasureChar uses the font selected in the device it is given, so the picture needs its font
    // before the call.
    picture.select_font(ZmMixedFontText::MakeFont(&picture, other));
    EXPECT_EQ(ZmMixedFontText::MeasureChar(8, "\x82\xA0", &picture).cx, width_in(other, "\x82\xA0"));
}
