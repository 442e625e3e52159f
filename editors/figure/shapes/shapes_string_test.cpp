// Text figures: the font's height from the screen's resolution, the box
// that follows the measured text (an empty text's 2 by 4 mm box), one call
// a character placed by the measured widths, the stored colour 6 in black,
// moving without resizing, copies of the box alone, the text figures' own
// defaults and the stored forms (a version 104 text without attribute
// words).
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_test_support.h"
#include "platform/text/encoding.h"

namespace {

class FigureStrings : public ShapesTest {
  protected:
    void TearDown() override {
        ZmString::ResetTextDefaults();
        ShapesTest::TearDown();
    }
};

std::string sjis(std::string_view utf8) {
    return utf8_to_sjis(utf8).value_or("");
}

// A text at (x, y) (its top-left corner), in a face at a size in points.
std::unique_ptr<ZmString> text(int32_t x, int32_t y, std::string_view utf8, const char* face = "Kelda Roman",
                               int points = 12, gdi_color colour = 0) {
    auto s = std::make_unique<ZmString>();
    zm_logfont lf;
    lf.lfHeight = -points;
    lf.SetFaceName(sjis(face));
    lf.lfCharSet = uint8_t(std::string_view(face).starts_with("Kelda") ? 0 : 128);
    s->SetFont(lf, colour);
    s->SetText(sjis(utf8));
    s->SetTextRect(x - 25, y - 50, x + 25, y + 50);
    return s;
}

std::vector<std::string> string_texts(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    for (const std::string& l : trace)
        if (l.starts_with("text ")) out.push_back(l);
    return out;
}

}  // namespace

TEST_F(FigureStrings, TheFontHeightAndTheBoxFollowTheText) {
    struct row {
        int points;
        int32_t height;
    } rows[] = {{12, 423}, {9, 318}, {11, 370}, {-12, 423}};
    for (const row& r : rows) {
        auto s = text(1000, 2000, "ABC", "Kelda Roman", r.points);
        gdi_font f;
        ASSERT_TRUE(s->MakeTextFont(f));
        EXPECT_EQ(f.height, -r.height) << r.points;
    }
    // The tool's click at (1000, 2000): the origin (1025, 2050), and after
    // drawing the box is the measured text from there.
    auto s = std::make_unique<ZmString>();
    s->SetTextRect(1000, 2000, 1050, 2100);
    EXPECT_EQ(s->Origin(), (gdi_point{1025, 2050}));
    auto abc = text(1000, 2000, "ABC");
    gdi_rect box = abc->TextRect();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_GT(box.right, 500);
    EXPECT_GT(box.bottom, 400);
    EXPECT_EQ(abc->BoundingRect(), (gdi_rect{975, 1975, 1025 + box.right, 2025 + box.bottom}));
    // An empty text keeps a box to pick.
    auto empty = text(1000, 2000, "");
    EXPECT_EQ(empty->TextRect(), (gdi_rect{0, 0, 200, 400}));
    // A size no font is made of draws nothing and keeps the box.
    auto huge = text(1000, 2000, "ABC", "Kelda Roman", 100000);
    gdi_font f;
    EXPECT_FALSE(huge->MakeTextFont(f));
    EXPECT_TRUE(trace(*huge, kZmRenderScreen).empty());
}

TEST_F(FigureStrings, OneCallACharacterInTheTextColour) {
    auto s = text(1000, 2000, "xあ", "ＭＳ ゴシック", 12, 6);
    std::vector<std::string> t = string_texts(trace(*s, kZmRenderScreen));
    ASSERT_EQ(t.size(), 2u);
    // Colour 6 draws black; the second character starts where the first
    // one's width ends.
    EXPECT_NE(t[0].find("\"x\""), std::string::npos) << t[0];
    EXPECT_NE(t[1].find("\"あ\""), std::string::npos) << t[1];
    gdi_trace_dc dc;
    gdi_font font;
    ASSERT_TRUE(s->MakeTextFont(font));
    dc.select_font(font);
    int32_t x_width = dc.text_extent(u"x").cx;
    EXPECT_TRUE(t[0].starts_with("text 1000,")) << t[0];
    EXPECT_TRUE(t[1].starts_with("text " + std::to_string(1000 + x_width) + ",")) << t[1];
    int seen = 0;
    struct probe : gdi_trace_dc {
        std::vector<gdi_color> colours;
        void device_text(const gdi_device_text& t) override {
            colours.push_back(text_color());
            gdi_trace_dc::device_text(t);
        }
    };
    for (gdi_color stored : {gdi_color(6), gdi_color(0x0000FF)}) {
        auto c = text(1000, 2000, "A", "Kelda Roman", 12, stored);
        probe p;
        c->RenderPlain(kZmRenderScreen, &p);
        ASSERT_EQ(p.colours.size(), 1u);
        EXPECT_EQ(p.colours[0], stored == 6 ? 0u : 0x0000FFu);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

TEST_F(FigureStrings, FramedAndFilledFromTheAttributeWords) {
    auto s = text(1000, 2000, "ABC");
    // New text figures: no fill, no frame, by their own defaults, which
    // leave the other figures' alone.
    EXPECT_EQ(s->FillColour(), kZmNoColour);
    EXPECT_EQ(s->LineColour(), kZmNoColour);
    s->SetDefaultLineColor(0x0000FF);
    s->SetDefaultFillColor(0xCCFFCC);
    auto framed = text(1000, 2000, "ABC");
    EXPECT_EQ(framed->LineColour(), 0x0000FFu);
    EXPECT_EQ(framed->FillColour(), 0xCCFFCCu);
    EXPECT_EQ(ZmRectangle().LineColour(), 0u);
    EXPECT_EQ(ZmRectangle().FillColour(), kZmNoColour);
    // Drawn: the box filled and framed, then the text over it.
    gdi_trace_dc dc;
    framed->Draw(&dc);
    ASSERT_GE(dc.lines.size(), 4u);
    EXPECT_TRUE(dc.lines[0].starts_with("polygon")) << dc.lines[0];
    EXPECT_NE(dc.lines[0].find("brush=0/ccffcc"), std::string::npos) << dc.lines[0];
    EXPECT_EQ(string_texts(dc.lines).size(), 3u);
    // The hit bitmap takes the whole box.
    EXPECT_EQ(framed->HitTest(1000 + framed->TextRect().right / 2, 2000 + framed->TextRect().bottom / 2), 1);
}

TEST_F(FigureStrings, MovedNeverResizedTurnedOrMirrored) {
    auto s = text(1000, 2000, "ABC");
    gdi_rect before = s->BoundingRect();
    s->Scale(0, 0, 2.0f, 2.0f);
    gdi_rect after = s->BoundingRect();
    EXPECT_EQ(after.left, 2 * before.left);
    EXPECT_EQ(after.top, 2 * before.top);
    EXPECT_EQ(after.width(), before.width());
    EXPECT_EQ(after.height(), before.height());
    ZpMatrix m = s->Matrix();
    s->Rotate(0, 0, 30.0f);
    s->Flip({0, 0}, {0, 100});
    EXPECT_EQ(s->Matrix(), m);
    EXPECT_EQ(s->CanScale(), 0);
    EXPECT_EQ(s->CanRotate(), 0);
    EXPECT_EQ(s->CanFlip(), 0);
    // A copy: the box as the last drawing measured it, no text, no font.
    gdi_rect box = s->TextRect();
    gdi_point at = s->Origin();
    std::unique_ptr<ZmObject> copy(s->Duplicate(s.get()));
    auto* c = dynamic_cast<ZmString*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Origin(), (gdi_point{at.x + box.right / 2, at.y + box.bottom / 2}));
    EXPECT_TRUE(c->Text().empty());
    zm_logfont lf;
    gdi_color colour = 1;
    c->GetFont(lf, colour);
    EXPECT_EQ(lf, zm_logfont{});
    EXPECT_EQ(c->TextRect(), (gdi_rect{0, 0, 200, 400}));
}

TEST_F(FigureStrings, StoredFormsAtTheFileVersions) {
    auto* s = text(1000, 2000, "xあ", "ＭＳ ゴシック").release();
    s->SetLineColor(0x0000FF);
    s->SetFillPattern(562);
    std::vector<uint8_t> bytes = store({s});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmString*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Text(), s->Text());
    EXPECT_EQ(got->LineColour(), 0x0000FFu);
    EXPECT_EQ(got->FillPattern(), 562);
    EXPECT_EQ(store({got}), bytes);
    // Version 104 held no attribute words: a white frame, no pattern.
    std::vector<uint8_t> old = store({s}, 104);
    EXPECT_EQ(bytes.size() - old.size(), 20u);
    loaded_group back_old;
    ASSERT_EQ(load(back_old, old, msg), 0) << msg;
    auto* o = dynamic_cast<ZmString*>(back_old.GetChildAt(0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->LineColour(), 0xFFFFFFu);
    EXPECT_EQ(o->FillPattern(), 0);
    EXPECT_EQ(o->Text(), s->Text());
    // The text's length beyond the record, and a cut record.
    size_t at = bytes.size() - s->Text().size() - 1;
    ASSERT_EQ(bytes[at], s->Text().size());
    std::vector<uint8_t> long_text = bytes;
    long_text[at] = 0xFE;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(at) - 3);
    db().AddObject(text(0, 0, "kept").release(), 0);
    expect_refused(long_text);
    expect_refused(cut);
    delete s;
}
