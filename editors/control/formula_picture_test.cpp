// The gallery drawn: strokes where the Parts put them, and the recorded
// picture: accepted by an outside converter, carrying the table's faces and
// codes, and played by our player to the pixels of the direct drawing.
#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "editors/control/formula_mathml_object.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_xml.h"
#include "editors/formula/formula_test_support.h"
#include "tests/support/run_tool.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

class FormulaPicture : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
};

std::filesystem::path picture_dir() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
               ("formula_picture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Whether emf2svg-conv accepts a picture, run without a shell.
bool svg_accepts(const std::filesystem::path& emf, const std::filesystem::path& svg) {
    return run_tool("/usr/bin/emf2svg-conv", {"-i", emf.string(), "-o", svg.string()}, svg.parent_path()).status == 0;
}

// The direct drawing of a formula into an image of its frame.
gdi_bitmap draw_direct(formula_document& doc, formula_canvas& canvas) {
    doc.Formula()->Layout(canvas.dc.get());
    gdi_rect frame = formula_picture_frame(doc);
    gdi_size px = formula_picture_pixels(frame);
    gdi_bitmap b(px.cx, px.cy);
    gdi_qt_dc dc(b, &canvas.fonts);
    formula_set_mapping(dc);
    formula_set_picture_origin(dc, frame);
    formula_draw_document(doc, dc);
    return b;
}

// The fonts and text of a picture: face per text record, UTF-16 text.
std::vector<std::pair<std::string, std::u16string>> texts_of(const emf_file& f) {
    std::map<uint32_t, std::string> fonts;
    uint32_t selected = 0;
    std::vector<std::pair<std::string, std::u16string>> out;
    for (size_t i = 0; i < f.records.size(); ++i) {
        emf_bytes r = f.record(i);
        switch (f.records[i].type) {
            case EMR_EXTCREATEFONTINDIRECTW: {
                emr_create_font cf;
                if (emf_decode_create_font(r, cf)) fonts[cf.index] = cf.font.face;
                break;
            }
            case EMR_SELECTOBJECT: {
                uint32_t v;
                if (emf_decode_value(r, v) && fonts.count(v)) selected = v;
                break;
            }
            case EMR_EXTTEXTOUTW: {
                emr_text t;
                if (emf_decode_text(r, t)) out.push_back({fonts[selected], t.text});
                break;
            }
        }
    }
    return out;
}

// Whether the colour stands at (x, y) or next to it in the image.
bool beside(const gdi_bitmap& image, int32_t x, int32_t y, uint32_t colour) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && image.at(nx, ny) == colour)
                return true;
        }
    return false;
}

}  // namespace

TEST_F(FormulaPicture, PicturesAreAcceptedCarryTheTableFacesAndPlayToTheSamePixels) {
    auto dir = picture_dir();
    std::vector<gallery_formula> gallery = formula_gallery();
    formula_canvas canvas;
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        gdi_bitmap direct = draw_direct(*g.doc, canvas);
        std::vector<uint8_t> bytes;
        std::string msg;
        ASSERT_EQ(formula_record_emf(*g.doc, *canvas.dc, bytes, msg), 0) << msg;
        auto emf = dir / "picture.emf";
        std::ofstream(emf, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_TRUE(svg_accepts(emf, dir / "picture.svg"));
        emf_file file;
        ASSERT_EQ(emf_read(bytes, file, msg), 0) << msg;
        // Its frame is the formula's in metafile units, as many pixels as
        // the direct drawing.
        EXPECT_EQ(file.header.frame, formula_picture_emf_frame(formula_picture_frame(*g.doc)));
        int32_t width = 0, height = 0;
        ASSERT_TRUE(emf_picture_pixels(file.header, width, height));
        EXPECT_NEAR(width, direct.width, 1);
        EXPECT_NEAR(height, direct.height, 1);
        // Played onto an image of the same size in the same mapping, its
        // frame on the formula's frame, the picture gives the pixels of the
        // direct drawing, up to the rounding of its coordinates to metafile
        // units (a hundredth of a pixel): a pixel that differs has its own
        // colour beside it in the other image.
        gdi_bitmap played(direct.width, direct.height);
        {
            gdi_qt_dc dc(played, &canvas.fonts);
            formula_set_mapping(dc);
            gdi_rect frame = formula_picture_frame(*g.doc);
            formula_set_picture_origin(dc, frame);
            ASSERT_EQ(emf_play(file, dc, frame, msg), 0) << msg;
        }
        int differ = 0, unexplained = 0;
        for (int32_t y = 0; y < direct.height; ++y)
            for (int32_t x = 0; x < direct.width; ++x) {
                if (direct.at(x, y) == played.at(x, y)) continue;
                ++differ;
                if (!beside(played, x, y, direct.at(x, y)) || !beside(direct, x, y, played.at(x, y))) ++unexplained;
            }
        EXPECT_EQ(unexplained, 0);
        EXPECT_LE(differ, direct.width + direct.height);
        EXPECT_NE(gdi_ink_box(played), gdi_rect{});
    }
    // x²+2x+1=0: each character in the face of its table record, symbols at
    // U+F000 + glyph through the symbol cmap.
    auto& quadratic = gallery.front();
    std::vector<uint8_t> bytes;
    std::string msg;
    ASSERT_EQ(formula_record_emf(*quadratic.doc, *canvas.dc, bytes, msg), 0);
    emf_file file;
    ASSERT_EQ(emf_read(bytes, file, msg), 0);
    std::vector<std::pair<std::string, std::u16string>> expected = {
        {"Kelda Roman Italic", u"x"}, {"Kelda Roman", u"2"},           {"Kelda Kigou2 New", u"\uF04F"},
        {"Kelda Roman", u"2"},        {"Kelda Roman Italic", u"x"},    {"Kelda Kigou2 New", u"\uF04F"},
        {"Kelda Roman", u"1"},        {"Kelda Kigou2 New", u"\uF078"}, {"Kelda Roman", u"0"},
    };
    EXPECT_EQ(texts_of(file), expected);
}

TEST_F(FormulaPicture, StrokesStandWhereThePartsPutThem) {
    // Drawn on the trace device: the construct rules as device lines.
    std::vector<gallery_formula> gallery = formula_gallery();
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        gdi_trace_dc dc;
        formula_set_mapping(dc);
        g.doc->Formula()->Layout(&dc);
        dc.lines.clear();
        g.doc->Formula()->Draw(&dc);
        std::set<std::string> lines(dc.lines.begin(), dc.lines.end());
        auto has_line = [&](gdi_point a, gdi_point b, int32_t width) {
            gdi_pointf p = dc.to_device(a.x, a.y), q = dc.to_device(b.x, b.y);
            for (const auto& l : dc.lines)
                if (l.starts_with(
                        "line " + gdi_trace_number(p.x) + "," + gdi_trace_number(p.y) + " " +
                        gdi_trace_number(q.x) + "," + gdi_trace_number(q.y) + " pen=0/" +
                        gdi_trace_number(width * std::fabs(dc.to_device(1, 0).x - dc.to_device(0, 0).x))))
                    return true;
            return false;
        };
        gdi_rect r;
        if (g.construct) g.construct->GetRect(r);
        if (auto* f = dynamic_cast<CNfFraction*>(g.construct)) {
            EXPECT_TRUE(has_line({r.left, r.top + f->LinePos()}, {r.right, r.top + f->LinePos()}, 12));
        } else if (auto* a = dynamic_cast<CNfLongAddition*>(g.construct)) {
            gdi_rect row;
            a->GetBox(a->Count() - 2)->GetRect(row);
            EXPECT_TRUE(has_line({r.left, row.bottom}, {r.right, row.bottom}, 12));
        } else if (auto* m = dynamic_cast<CNfLongMultiplication*>(g.construct)) {
            gdi_rect row1, row3;
            m->GetBox(1)->GetRect(row1);
            m->GetBox(3)->GetRect(row3);
            EXPECT_TRUE(has_line({r.left, row1.bottom}, {r.right, row1.bottom}, 12));
            EXPECT_TRUE(has_line({r.left, row3.bottom}, {r.right, row3.bottom}, 12));
        } else if (auto* d = dynamic_cast<CNfLongDivision*>(g.construct)) {
            gdi_rect b3, dv;
            d->GetBox(3)->GetRect(b3);
            d->GetDividend()->GetRect(dv);
            EXPECT_TRUE(has_line({b3.left, b3.bottom}, {dv.right, b3.bottom}, 12));
        }
    }
}

namespace {

// The dotted boxes a drawing of the formula on the screen shows.
int dotted(formula_document& doc) {
    gdi_trace_dc dc;
    formula_set_mapping(dc);
    doc.Formula()->Layout(&dc);
    dc.lines.clear();
    doc.Formula()->Draw(&dc);
    int n = 0;
    for (const auto& l : dc.lines)
        n += l.starts_with("rectangle") && l.find("pen=2/") != std::string::npos;
    return n;
}

}  // namespace

TEST_F(FormulaPicture, EmptyBoxesDrawAsDottedBoxesInFormulaFrames) {
    formula_document doc;
    EXPECT_EQ(dotted(doc), 1);  // the empty top box
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    formula_typist::wrap<CNfFraction>(top);
    EXPECT_EQ(dotted(doc), 2);  // numerator and denominator; the top box holds the fraction
    doc.Formula()->Question()->SetFrameFlag(1);
    EXPECT_EQ(dotted(doc), 0);  // a frame flag hides them
    doc.Formula()->Question()->SetFrameFlag(0);
    doc.Formula()->Question()->SetFrameType(kFrameText);
    EXPECT_EQ(dotted(doc), 0);  // so does a text frame
}

TEST_F(FormulaPicture, BracketsFramesTablesAndDecorationsDrawTheirStrokes) {
    std::vector<gallery_formula> gallery = formula_gallery();
    int checked = 0;
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        gdi_trace_dc dc;
        formula_set_mapping(dc);
        g.doc->Formula()->Layout(&dc);
        dc.lines.clear();
        g.doc->Formula()->Draw(&dc);
        double unit = std::fabs(dc.to_device(1, 0).x - dc.to_device(0, 0).x);
        auto has_line = [&](gdi_point a, gdi_point b, int32_t width) {
            gdi_pointf p = dc.to_device(a.x, a.y), q = dc.to_device(b.x, b.y);
            std::string want = "line " + gdi_trace_number(p.x) + "," + gdi_trace_number(p.y) + " " +
                               gdi_trace_number(q.x) + "," + gdi_trace_number(q.y) + " pen=0/" +
                               gdi_trace_number(width * unit);
            for (const auto& l : dc.lines)
                if (l.starts_with(want)) return true;
            return false;
        };
        auto texts = [&] {
            int n = 0;
            for (const auto& l : dc.lines)
                n += l.starts_with("text ");
            return n;
        };
        std::function<void(CEPart*)> visit = [&](CEPart* part) {
            gdi_rect r;
            part->GetRect(r);
            if (auto* a = dynamic_cast<CNfAbsolute*>(part)) {
                int32_t e = (4 * (r.height() / 15) + 160) / 5;
                EXPECT_TRUE(has_line({r.left, r.top}, {r.left, r.bottom - e}, 12));
                EXPECT_TRUE(has_line({r.right, r.top}, {r.right, r.bottom - e}, 12));
                ++checked;
                (void)a;
            } else if (auto* s = dynamic_cast<CNfCancelLineContainer*>(part)) {
                if (s->Direction() == 0) {
                    EXPECT_TRUE(has_line({r.right, r.top}, {r.left, r.bottom}, 12));
                } else {
                    EXPECT_TRUE(has_line({r.left, r.top}, {r.right, r.bottom}, 12));
                }
                ++checked;
            } else if (auto* u = dynamic_cast<CNfUnderLineContainer*>(part)) {
                gdi_rect c;
                u->GetInner()->GetRect(c);
                EXPECT_TRUE(has_line({c.left, c.bottom}, {c.right, c.bottom}, 12));
                ++checked;
            } else if (auto* k = dynamic_cast<CNfRemainderSetContainer*>(part)) {
                gdi_rect c;
                k->GetInner()->GetRect(c);
                EXPECT_TRUE(has_line({c.left, c.top}, {c.right, c.top}, 12));
                ++checked;
            } else if (auto* t = dynamic_cast<CNfTable*>(part); t && t->Kind() != kTablePlain) {
                int32_t x = r.left + t->ColumnWidths()[0] + 250, y = r.top + t->RowHeights()[0] + 80,
                        b = r.bottom - 12;
                if (t->Kind() == kTableDoubleRule) {
                    EXPECT_TRUE(has_line({x - 25, r.top}, {x - 25, b}, 12));
                    EXPECT_TRUE(has_line({x + 25, r.top}, {x + 25, b}, 12));
                    // The diagonal of the first cell, top right to bottom left.
                    EXPECT_TRUE(has_line({x, r.top}, {r.left, y}, 12));
                } else {
                    EXPECT_TRUE(has_line({x, r.top}, {x, b}, 12));
                }
                EXPECT_TRUE(has_line({r.left, y}, {r.right, y}, 12));
                ++checked;
            }
            if (auto* k = dynamic_cast<CEContainer*>(part))
                for (CEPart* q = k->FirstChild(); q; q = q->GetNext())
                    visit(q);
        };
        visit(g.doc->Formula()->Question());
        // Hidden answers: only the texts of the types 11 and 12 are drawn,
        // never the digits inside.
        if (g.name == "blank frames") {
            EXPECT_EQ(texts(), 2);
            for (const auto& l : dc.lines) {
                if (l.starts_with("text ")) {
                    EXPECT_NE(l.find("\"\u3042\""), std::string::npos) << l;
                }
            }
        }
    }
    EXPECT_GE(checked, 7);
}

TEST_F(FormulaPicture, TheHandBackPictureCarriesNoEditingBoxes) {
    // A fraction whose denominator is empty: on the screen a dotted box
    // marks it, also in the formula saved and opened again; the picture,
    // which is what prints, has no dotted pen at all.
    auto dir = picture_dir();
    formula_canvas canvas;
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    formula_typist::type(formula_typist::wrap<CNfFraction>(top)->GetNumerator(), "1");
    std::unique_ptr<formula_document> loaded = formula_reopened(doc);
    ASSERT_TRUE(loaded);
    for (formula_document* d : {&doc, loaded.get()}) {
        SCOPED_TRACE(d == &doc ? "new" : "reopened");
        EXPECT_EQ(dotted(*d), 1);
        std::vector<uint8_t> bytes;
        std::string msg;
        ASSERT_EQ(formula_record_emf(*d, *canvas.dc, bytes, msg), 0) << msg;
        emf_file file;
        ASSERT_EQ(emf_read(bytes, file, msg), 0) << msg;
        int pens = 0, dots = 0;
        for (size_t i = 0; i < file.records.size(); ++i) {
            emr_create_pen p;
            if (file.records[i].type != EMR_CREATEPEN || !emf_decode_create_pen(file.record(i), p)) continue;
            ++pens;
            dots += (p.pen.style & GDI_PS_STYLE_MASK) == GDI_PS_DOT;
        }
        EXPECT_GT(pens, 0);  // the fraction's rule
        EXPECT_EQ(dots, 0);
        auto emf = dir / "editing.emf";
        std::ofstream(emf, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_TRUE(svg_accepts(emf, dir / "editing.svg"));
    }
}

// The formula library's square root (an "m:msqurt") is a root with an
// empty index: the editor marks the index box, the library's pictures and
// paper do not, so that the root does not look like a cube root.
TEST_F(FormulaPicture, ASquareRootsEmptyIndexIsNoMarkInPictures) {
    formula_document doc;
    const std::string text = zp_xml_to_mb(
        "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:msqurt><m:mrow><m:mi>&mb;</m:mi>"
        "</m:mrow></m:msqurt></m:math>");
    gdi_trace_dc measure;
    formula_set_mapping(measure);
    formula_mathml_input in;
    in.text = text;
    ASSERT_EQ(formula_set_mathml(*doc.Formula(), in, &measure), 1);
    EXPECT_EQ(dotted(doc), 1);  // the index box, for editing
    formula_set_editing_marks(false);
    EXPECT_EQ(dotted(doc), 0);
    formula_set_editing_marks(true);
}

TEST_F(FormulaPicture, TheSideMarginStandsBesideTheFormulaInItsFrameAndPicture) {
    // The margin of each side space at 10.5 pt: the average width of
    // "Kelda Roman" (197) times 1, 2/3, 1/2, 1/3, 1/4 and 1/5; none for 0
    // and for a setting beyond 6. The formula does not move: its frame
    // grows by the margin on both sides.
    const int32_t margins[8] = {0, 197, 131, 98, 65, 49, 39, 0};
    formula_canvas canvas;
    for (bool reopened : {false, true})
        for (int side = 0; side < 8; ++side) {
            SCOPED_TRACE(std::to_string(side) + (reopened ? " reopened" : ""));
            SetSideSpace(side);
            std::vector<gallery_formula> gallery = formula_gallery();
            std::unique_ptr<formula_document> doc = std::move(gallery[1].doc);  // the fraction
            gdi_rect plain;
            {
                SetSideSpace(0);
                doc->Formula()->Layout(canvas.dc.get());
                plain = doc->Formula()->BoundingRect();
                SetSideSpace(side);
            }
            if (reopened) doc = formula_reopened(*doc);
            ASSERT_TRUE(doc);
            ZmNumericString& f = *doc->Formula();
            f.Layout(canvas.dc.get());
            int32_t m = margins[side];
            EXPECT_EQ(f.GetSideMargin(canvas.dc.get()), m);
            gdi_rect box;
            f.RootFormula()->GetBoxRect(box);
            EXPECT_EQ(box.left, plain.left);
            gdi_rect frame = formula_picture_frame(*doc);
            EXPECT_EQ(frame, (gdi_rect{plain.left - m, plain.top, plain.right + m, plain.bottom}));
            // The recorded picture has that frame, and its drawing leaves
            // the margins blank.
            std::vector<uint8_t> bytes;
            std::string msg;
            ASSERT_EQ(formula_record_emf(*doc, *canvas.dc, bytes, msg), 0) << msg;
            emf_file file;
            ASSERT_EQ(emf_read(bytes, file, msg), 0) << msg;
            EXPECT_EQ(file.header.frame, formula_picture_emf_frame(frame));
            gdi_bitmap image = draw_direct(*doc, canvas);
            EXPECT_EQ(image.width, formula_picture_pixels(frame).cx);
            gdi_rect ink = gdi_ink_box(image);
            int32_t margin_px = m * 96 / 2540;
            EXPECT_GE(ink.left, margin_px);
            EXPECT_LE(ink.right, image.width - margin_px);
        }
    SetSideSpace(0);
}

TEST_F(FormulaPicture, TheBraceLiesInItsBand) {
    // Braces under middle parts of several widths, every part and the label
    // of spaces, so that the brace is all the ink: it lies in its band,
    // below the parts and above the label.
    formula_canvas canvas;
    auto& m = CECharacterAttributeManager::GetInstance();
    auto spaces = [&](CNfContainer* box, int n) {
        for (int i = 0; i < n; ++i) {
            auto* s = new CESpaceChar;
            s->InitCharacter(m.MakeAttribute(kFaceRoman, 105, 0, 0));
            box->InsertPart(s);
        }
    };
    for (int wide : {1, 3, 9, 14}) {
        SCOPED_TRACE(wide);
        formula_document doc;
        auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
        auto* b = static_cast<CNfHorizonParenthesis*>(formula_typist::wrap_rows(
            top, [](CENumericalFormula& w) { return w.WrapHorizonParenthesis(1); }));
        spaces(b->GetPart(0), 1);
        spaces(b->GetPart(1), wide * 2);
        spaces(b->GetPart(2), 1);
        spaces(b->GetLabel(), 1);
        gdi_bitmap image = draw_direct(doc, canvas);
        gdi_rect ink = gdi_ink_box(image);
        ASSERT_NE(ink, gdi_rect{});
        gdi_rect c, frame = formula_picture_frame(doc);
        b->GetRect(c);
        auto px = [](int32_t units) { return int32_t(units * 96 / 2540); };
        EXPECT_GE(ink.top, px(c.top + b->BraceRect().top - frame.top) - 1);
        EXPECT_LE(ink.bottom, px(c.top + b->BraceRect().bottom - frame.top) + 2);
    }
}
