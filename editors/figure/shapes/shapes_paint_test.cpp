// Paint regions: the cell of the figures that holds the seed (an opaque
// figure about the seed, a seed outside everything, nested circles, another
// paint, a moved paint), the paints' own defaults and stored form, and a
// filled lens between two circles that stays filled, to the pixel, after
// saving and opening, undo, paste and copies, grouped or not, and in the
// picture handed back.
#include "editors/figure/shapes/shapes_paint.h"
#include "editors/figure/figure_clipboard.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"

namespace {

class FigurePaints : public ShapesTest {
  protected:
    void TearDown() override {
        ZmPaint::ResetPaintDefaults();
        ShapesTest::TearDown();
    }
    static ZmEllipse* circle(int32_t cx, int32_t cy, int32_t r) {
        auto* e = new ZmEllipse;
        e->SetEllipse(cx, cy, cx + r, cy + r);
        return e;
    }
    static ZmRectangle* box(int32_t l, int32_t t, int32_t r, int32_t b, gdi_color fill = kZmNoColour) {
        auto* rc = new ZmRectangle;
        rc->SetRectangle(l, t, r, b);
        rc->SetFillColor(fill);
        return rc;
    }
    // A paint of the area with the seed, behind everything, as the tool
    // leaves it.
    static ZmPaint* paint(gdi_rect area, gdi_point seed) {
        auto* p = new ZmPaint;
        p->SetFillColor(0x00FF00);
        db().AddObject(p, 0);
        db().SendToBack(p);
        p->SetPaintArea(area.left, area.top, area.right, area.bottom, seed.x, seed.y);
        return p;
    }
    static void add(std::initializer_list<ZmObject*> figures) {
        for (ZmObject* f : figures)
            db().AddObject(f, 0);
    }
    // Which of the points the region holds.
    static std::vector<bool> holds(const ZmPaint& p, std::initializer_list<gdi_point> points) {
        std::vector<bool> out;
        for (gdi_point q : points)
            out.push_back(p.Region().contains(q.x, q.y));
        return out;
    }
    // The drawing painted at 100 %: the pixels of the paint's green.
    gdi_bitmap picture() {
        return view->paint([](gdi_dc& dc) { db().Draw(&dc, 1); });
    }
    static std::vector<size_t> green(const gdi_bitmap& b) {
        std::vector<size_t> out;
        for (size_t i = 0; i < b.pixels.size(); ++i)
            if (b.pixels[i] == 0xFF00FF00u) out.push_back(i);
        return out;
    }
    // Two circles whose lens is painted; grouped, when asked, with the paint.
    void lens(bool grouped) {
        ZmPaint* p = paint({1000, 1000, 11000, 9000}, {6000, 5000});
        ZmEllipse* a = circle(4500, 5000, 3000);
        ZmEllipse* b = circle(7500, 5000, 3000);
        add({a, b});
        if (!grouped) return;
        auto* g = new ZmGroup;
        g->Add(p);
        g->Add(a);
        g->Add(b);
        db().GroupObjects(g);
    }
};

}  // namespace

TEST_F(FigurePaints, AnOpaqueFigureAboutTheSeedBoundsIt) {
    // Below the filled rectangle a circle off the seed; above it another.
    ZmPaint* p = paint({0, 0, 10000, 10000}, {3000, 3000});
    add({circle(5500, 2500, 300), circle(3000, 3000, 6000), box(2000, 2000, 6000, 6000, 0xFF0000),
         circle(4000, 4000, 500)});
    p->Update();
    EXPECT_EQ(holds(*p, {{3000, 3000}, {1000, 1000}, {4000, 4000}, {5500, 2500}, {2500, 5500}, {5900, 5900}}),
              (std::vector<bool>{true, false, false, false, true, true}));
    EXPECT_EQ(zm_normalized(p->Region().bounding_box()), (gdi_rect{2000, 2000, 6000, 6000}));
}

TEST_F(FigurePaints, ASeedOutsideEveryFigure) {
    ZmPaint* p = paint({0, 0, 10000, 10000}, {500, 500});
    add({circle(5000, 5000, 1000), box(7000, 1000, 9000, 3000, 0x0000FF), circle(20000, 20000, 500)});
    p->Update();
    EXPECT_EQ(holds(*p, {{500, 500}, {5000, 5000}, {8000, 2000}, {5000, 8000}, {5000, 3800}}),
              (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(FigurePaints, NestedCirclesAndAnotherPaint) {
    ZmPaint* p = paint({0, 0, 10000, 10000}, {5200, 5000});
    add({circle(5000, 5000, 3000), circle(5000, 5000, 1500), circle(5800, 5000, 300)});
    p->Update();
    EXPECT_EQ(holds(*p, {{5200, 5000}, {4000, 5000}, {5000, 7000}, {5800, 5000}, {500, 500}}),
              (std::vector<bool>{true, true, false, false, false}));
    gdi_region before = p->Region();
    paint({4000, 4000, 6000, 6000}, {4500, 4500});
    p->Update();
    EXPECT_EQ(p->Region(), before);
}

TEST_F(FigurePaints, AMovedPaintMeetsTheFiguresWhereItGoes) {
    ZmPaint* p = paint({0, 0, 4000, 4000}, {1000, 1000});
    add({circle(5500, 2000, 800)});
    EXPECT_TRUE(p->Region().contains(3900, 2000));
    p->Move(1000, 0);
    EXPECT_EQ(p->Region().bounding_box(), (gdi_rect{1000, 0, 5000, 4000}));
    EXPECT_TRUE(p->Region().contains(2000, 1000));
    EXPECT_FALSE(p->Region().contains(4900, 2000));
    // A figure moved over the paint cuts it; the paint follows.
    auto* line = new ZmLine;
    line->SetLine(20000, 0, 20000, 4000);
    add({line});
    EXPECT_TRUE(p->Region().contains(3000, 3000));
    line->Move(-17000, 0);
    EXPECT_FALSE(p->Region().contains(3000 + 1000, 3000) && p->Region().contains(2000, 3000));
}

TEST_F(FigurePaints, NothingBeyondAMetreBuildsARegion) {
    // A paint more than a metre across, drawn or scaled so, paints nothing;
    // a figure more than a metre across bounds no paint.
    ZmPaint* wide = paint({0, 0, 150000, 1000}, {500, 500});
    EXPECT_TRUE(wide->Region().empty());
    ZmPaint* p = paint({0, 0, 4000, 4000}, {500, 500});
    EXPECT_FALSE(p->Region().empty());
    add({circle(2000, 2000, 200000)});
    p->Update();
    EXPECT_TRUE(p->Region().contains(500, 500));
    EXPECT_TRUE(p->Region().contains(3500, 3500));
    p->Scale(0, 0, 40.0f, 40.0f);
    EXPECT_TRUE(p->Region().empty());
}

TEST_F(FigurePaints, DefaultsAndTheStoredForm) {
    EXPECT_EQ(ZmPaint().FillColour(), 0u);
    ZmPaint().SetDefaultFillColor(0x123456);
    EXPECT_EQ(ZmPaint().FillColour(), 0x123456u);
    EXPECT_EQ(ZmRectangle().FillColour(), kZmNoColour);
    ZmPaint q;
    EXPECT_EQ(q.CanSetLineWidth(), 0);
    EXPECT_EQ(q.HighlightsOnHover(), 0);
    // The seed twice; a loaded paint keeps the second.
    auto* p = new ZmPaint;
    p->SetPaintArea(1000, 1000, 3000, 3000, 1500, 1700);
    std::vector<uint8_t> bytes = store({p});
    size_t at = find_i32(bytes, uint32_t(-500));
    ASSERT_NE(at, std::string::npos);
    size_t second = at + 16;  // after the first seed and the origin
    ASSERT_EQ(find_i32(std::vector<uint8_t>(bytes.begin() + long(second), bytes.end()), uint32_t(-500)), 0u);
    bytes[second] = 0x0C, bytes[second + 1] = 0xFE, bytes[second + 2] = 0xFF, bytes[second + 3] = 0xFF;
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmPaint*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Seed(), (gdi_point{-500, -300}));
    EXPECT_EQ(store({got}).size(), bytes.size());
    db().AddObject(new ZmPaint, 0);
    expect_refused(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(second) + 2));
    delete p;
}

TEST_F(FigurePaints, TheLensStaysFilledWhateverBringsTheDrawingIn) {
    for (bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "grouped" : "loose");
        db().DeleteAll();
        lens(grouped);
        gdi_bitmap drawn = picture();
        std::vector<size_t> lit = green(drawn);
        ASSERT_GT(lit.size(), 2000u);
        // The lens lies between the circles: its middle is green, the
        // circles' outer parts are not.
        EXPECT_EQ(drawn.at(226, 189), 0xFF00FF00u);
        EXPECT_NE(drawn.at(150, 189), 0xFF00FF00u);

        // Saved and opened.
        ZmDocument doc;
        auto path = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "paint_lens.zqd";
        std::filesystem::create_directories(path.parent_path());
        std::string msg;
        ASSERT_EQ(doc.OnSaveDocument(path, msg), 1) << msg;
        db().DeleteAll();
        ASSERT_EQ(doc.OnOpenDocument(path, msg), 1) << msg;
        EXPECT_EQ(green(picture()), lit);

        // An edit undone.
        auto* line = new ZmLine;
        line->SetLine(15000, 1000, 15000, 9000);
        db().AddObject(line, 1);
        ASSERT_TRUE(db().Undo());
        EXPECT_EQ(green(picture()), lit);

        // Copied, and pasted into an empty drawing.
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        zp_memory_clipboard port;
        zp_set_clipboard(&port);
        ZpClipboard clip;
        clip.Register(kZpNeutralFormat);
        ASSERT_EQ(clip.Copy(all), 1);
        // And a copy of the whole drawing through the factory.
        std::unique_ptr<ZmObject> copy(factory().CloneObject(all.back()));
        ASSERT_NE(copy, nullptr);
        db().DeleteAll();
        std::vector<ZmObject*> pasted;
        ASSERT_EQ(clip.Paste(pasted), 1);
        for (ZmObject* o : pasted)
            db().AddObject(o, 1);
        zp_set_clipboard(nullptr);
        EXPECT_EQ(green(picture()), lit);
        if (grouped) {
            auto* g = dynamic_cast<ZmGroup*>(copy.get());
            ASSERT_NE(g, nullptr);
            auto* copied = dynamic_cast<ZmPaint*>(g->GetChildAt(0));
            ASSERT_NE(copied, nullptr);
            std::vector<ZmObject*> now;
            db().GetAllFigures(now);
            EXPECT_EQ(copied->Region(), static_cast<ZmPaint*>(now[0])->Region());
            g->DestroyChildren();
        }
    }
}

TEST_F(FigurePaints, ThePictureHoldsTheRegionPixelForPixel) {
    lens(false);
    std::vector<ZmObject*> figures;
    db().GetAllFigures(figures);
    auto* p = static_cast<ZmPaint*>(figures[0]);
    gdi_bitmap drawn = picture();
    // Every pixel whose centre the region holds is green unless an outline
    // over the region's edge covers it, and every green pixel lies within a
    // pixel of the region.
    double unit = 2540.0 / 96.0;
    int inside = 0, missed = 0, outside = 0;
    for (int32_t y = 0; y < drawn.height; ++y)
        for (int32_t x = 0; x < drawn.width; ++x) {
            auto at = [&](double dx, double dy) {
                return p->Region().contains(int32_t((x + 0.5 + dx) * unit), int32_t((y + 0.5 + dy) * unit));
            };
            bool is_green = drawn.at(x, y) == 0xFF00FF00u;
            if (at(0, 0)) {
                ++inside;
                missed += !is_green && at(-2, 0) && at(2, 0) && at(0, -2) && at(0, 2);
            } else if (is_green) {
                outside += !(at(-1, 0) || at(1, 0) || at(0, -1) || at(0, 1));
            }
        }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(outside, 0);

    // The picture handed back holds the painted region; played at 100 % it
    // gives the same green.
    std::vector<uint8_t> emf;
    ASSERT_EQ(ExportFigureMetafile(emf), 1);
    emf_file file;
    std::string msg;
    ASSERT_EQ(emf_read(emf, file, msg), 0) << msg;
    int regions = 0;
    for (const emf_record_ref& r : file.records)
        regions += r.type == EMR_PAINTRGN;
    EXPECT_EQ(regions, 1);
    gdi_rect frame = file.header.frame;
    auto px = [](int32_t units) { return int32_t(std::ceil(units * 96.0 / 2540.0)); };
    gdi_bitmap played(px(frame.right - frame.left), px(frame.bottom - frame.top));
    {
        gdi_qt_dc dc(played);
        ASSERT_EQ(emf_play(file, dc, {0, 0, played.width, played.height}, msg), 0) << msg;
    }
    size_t lit = green(drawn).size(), replayed = green(played).size();
    EXPECT_NEAR(double(replayed), double(lit), double(lit) * 0.03);
}
