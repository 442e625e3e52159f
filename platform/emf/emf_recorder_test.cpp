#include "platform/emf/emf_recorder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/emf/emf_reader.h"

namespace {

emf_file read_back(emf_recorder& rec) {
    emf_file f;
    std::string msg;
    EXPECT_EQ(emf_read(rec.finish(), f, msg), 0) << msg;
    return f;
}

// The record types after the header and before the end record.
std::vector<uint32_t> types(const emf_file& f) {
    std::vector<uint32_t> t;
    for (size_t i = 1; i + 1 < f.records.size(); ++i)
        t.push_back(f.records[i].type);
    return t;
}

size_t find(const emf_file& f, uint32_t type, size_t from = 0) {
    for (size_t i = from; i < f.records.size(); ++i)
        if (f.records[i].type == type) return i;
    return SIZE_MAX;
}

// The formula and figure views: 0.01 mm with y down the page.
void map_like_the_editors(gdi_dc& dc) {
    dc.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size e = dc.window_ext();
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(e.cx, -e.cy);
}

}  // namespace

TEST(EmfRecorder, UnitsAreMetafileUnitsOf47037PerPoint) {
    emf_recorder rec;
    // Pixels of the 96-dpi recording device: one inch is 72 points.
    rec.move_to(0, 0);
    rec.line_to(96, 48);
    map_like_the_editors(rec);
    // 0.01 mm of the reference device is one unit.
    rec.move_to(1000, 2000);
    rec.line_to(-300, 2500);
    emf_file f = read_back(rec);
    EXPECT_EQ(types(f), (std::vector<uint32_t>{EMR_MOVETOEX, EMR_LINETO, EMR_MOVETOEX, EMR_LINETO}));
    gdi_point p;
    ASSERT_TRUE(emf_decode_point(f.record(2), p));
    EXPECT_EQ(p, (gdi_point{3387, 1693}));  // 72 pt and 36 pt at 47.037 per point
    ASSERT_TRUE(emf_decode_point(f.record(4), p));
    EXPECT_EQ(p, (gdi_point{-300, 2500}));
    // The frame is the bounds of the drawing, in the records' own numbers;
    // the reference device declares 100 units to its millimetre.
    EXPECT_EQ(f.header.frame, (gdi_rect{-301, -1, 3388, 2501}));
    EXPECT_EQ(f.header.bounds, f.header.frame);
    EXPECT_EQ(f.header.device.cx / f.header.millimeters.cx, 100);
    EXPECT_EQ(f.header.micrometers.cx, f.header.device.cx * 10);
}

TEST(EmfRecorder, ObjectsAreCreatedOnUseAndDeletedWhenDropped) {
    gdi_rect frame{0, 0, 5000, 5000};
    emf_recorder rec(&frame);
    map_like_the_editors(rec);
    rec.move_to(0, 0);
    rec.line_to(100, 0);  // the stock black pen
    rec.select_pen({GDI_PS_SOLID, 12, gdi_rgb(255, 0, 0)});
    rec.select_brush({GDI_BS_NULL, 0, 0, {}});
    rec.rectangle(0, 0, 100, 100);
    rec.ellipse(0, 0, 100, 100);  // same objects: nothing new
    rec.select_pen({});
    rec.line_to(0, 100);
    emf_file f = read_back(rec);
    EXPECT_EQ(f.header.frame, frame);
    EXPECT_EQ(types(f), (std::vector<uint32_t>{EMR_MOVETOEX, EMR_LINETO, EMR_CREATEPEN, EMR_SELECTOBJECT,
                                               EMR_SELECTOBJECT, EMR_RECTANGLE, EMR_ELLIPSE, EMR_SELECTOBJECT,
                                               EMR_DELETEOBJECT, EMR_LINETO}));
    emr_create_pen cp;
    ASSERT_TRUE(emf_decode_create_pen(f.record(3), cp));
    EXPECT_EQ(cp.pen, (gdi_pen{GDI_PS_SOLID, 12, gdi_rgb(255, 0, 0)}));
    uint32_t v;
    ASSERT_TRUE(emf_decode_value(f.record(5), v));
    EXPECT_EQ(v, EMF_STOCK_NULL_BRUSH);
    ASSERT_TRUE(emf_decode_value(f.record(8), v));
    EXPECT_EQ(v, EMF_STOCK_BLACK_PEN);
    EXPECT_EQ(f.header.handles, 2);
}

TEST(EmfRecorder, SavedStatesKeepTheirObjectsAlive) {
    emf_recorder rec;
    rec.select_pen({GDI_PS_SOLID, 0, gdi_rgb(0, 0, 255)});
    rec.move_to(0, 0);
    rec.line_to(10, 0);
    rec.save_dc();
    rec.save_dc();
    rec.select_pen({GDI_PS_DOT, 0, 0});
    rec.line_to(20, 0);
    // Two levels back: one restore record per level, as the PDF conversion
    // pairs each restore with one save.
    rec.restore_dc(1);
    rec.line_to(30, 0);
    emf_file f = read_back(rec);
    auto t = types(f);
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_SAVEDC), 2);
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_RESTOREDC), 2);
    // The blue pen (index 1) lives on through both saves; the dotted one
    // (index 2) is deleted after the restores, never the blue one.
    for (size_t i = find(f, EMR_DELETEOBJECT); i != SIZE_MAX; i = find(f, EMR_DELETEOBJECT, i + 1)) {
        uint32_t v;
        ASSERT_TRUE(emf_decode_value(f.record(i), v));
        EXPECT_EQ(v, 2u);
        EXPECT_GT(i, find(f, EMR_RESTOREDC));
    }
    // After the restores the blue pen is current again without a new selection.
    size_t last_line = f.records.size() - 2;
    EXPECT_EQ(f.records[last_line].type, EMR_LINETO);
    EXPECT_NE(f.records[last_line - 1].type, EMR_SELECTOBJECT);
}

TEST(EmfRecorder, TextIsRecordedAtItsTopLeftWithItsSpacing) {
    emf_recorder rec;
    map_like_the_editors(rec);
    gdi_font f;
    f.face = "IPAMincho";
    f.height = -494;  // 14 pixels: 10.5 pt
    rec.select_font(f);
    rec.set_text_color(gdi_rgb(0, 128, 0));
    rec.set_bk_mode(GDI_TRANSPARENT);
    rec.set_text_align(GDI_TA_BASELINE);
    rec.text_out(1000, 2000, u"数x");
    emf_file file = read_back(rec);
    EXPECT_EQ(types(file), (std::vector<uint32_t>{EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT,
                                                  EMR_SETTEXTCOLOR, EMR_SETBKMODE, EMR_EXTTEXTOUTW}));
    emr_create_font cf;
    ASSERT_TRUE(emf_decode_create_font(file.record(1), cf));
    EXPECT_EQ(cf.font.height, -494);
    EXPECT_EQ(cf.font.face, "IPAMincho");
    emr_text t;
    ASSERT_TRUE(emf_decode_text(file.record(5), t));
    // The simple engine's ascent is 0.88 em: the top lies 435 units above
    // the baseline; the full-width character is one em, the Latin one half.
    EXPECT_EQ(t.reference, (gdi_point{1000, 2000 - 435}));
    EXPECT_EQ(t.dx, (std::vector<int32_t>{494, 247}));
    EXPECT_EQ(t.bounds, (gdi_rect{1000, 1565, 1740, 2058}));
}

TEST(EmfRecorder, CurvesAndAreasUseTheSharedRecordSet) {
    emf_recorder rec;
    map_like_the_editors(rec);
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(200, 0, 0), 0, {}});
    rec.chord(0, 0, 1000, 1000, 1000, 500, 0, 500);
    rec.round_rect(0, 0, 1000, 500, 200, 200);
    gdi_point bez[] = {{0, 0}, {300, 600}, {600, -600}, {900, 0}};
    rec.poly_bezier(bez);
    rec.fill_rect({0, 0, 50, 50}, {GDI_BS_SOLID, 0, 0, {}});
    // A path of two outlines with a hole fills as one region.
    rec.begin_path();
    rec.rectangle(0, 0, 100, 100);
    rec.rectangle(25, 25, 75, 75);
    rec.end_path();
    rec.fill_path();
    // More than 100 points: pieces of at most 100 points each.
    std::vector<gdi_point> many;
    for (int i = 0; i < 250; ++i)
        many.push_back({i * 10, (i % 2) * 10});
    rec.polyline(many);
    // Beyond the 16-bit range.
    gdi_point far[] = {{0, 0}, {40000, 0}, {40000, 100}};
    rec.polygon(far);
    rec.polyline(far);
    emf_file f = read_back(rec);
    std::vector<uint32_t> drawn;
    for (uint32_t t : types(f))
        if (t != EMR_SELECTOBJECT && t != EMR_CREATEBRUSHINDIRECT && t != EMR_CREATEPEN &&
            t != EMR_DELETEOBJECT)
            drawn.push_back(t);
    EXPECT_EQ(drawn, (std::vector<uint32_t>{EMR_POLYGON16, EMR_POLYGON16, EMR_POLYLINE16, EMR_PAINTRGN,
                                            EMR_PAINTRGN, EMR_POLYLINE16, EMR_POLYLINE16, EMR_POLYLINE16,
                                            EMR_POLYGON, EMR_MOVETOEX, EMR_LINETO, EMR_LINETO}));
    emr_region rg;
    ASSERT_TRUE(emf_decode_region(f.record(find(f, EMR_PAINTRGN, find(f, EMR_PAINTRGN) + 1)), rg));
    EXPECT_EQ(rg.rects.size(), 4u);  // the frame around the hole
    emr_points pl;
    ASSERT_TRUE(emf_decode_points(f.record(find(f, EMR_POLYLINE16, find(f, EMR_PAINTRGN))), pl));
    EXPECT_EQ(pl.points.size(), 100u);
    for (uint32_t t : types(f))
        EXPECT_NE(t, EMR_POLYLINE);  // long lines keep to the set
}

TEST(EmfRecorder, SavesThroughATemporaryFile) {
    auto dir = std::filesystem::temp_directory_path() / ("emf_save_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    emf_recorder rec;
    rec.rectangle(0, 0, 10, 10);
    std::string msg;
    ASSERT_EQ(rec.save(dir / "frm001.emf", msg), 0) << msg;
    EXPECT_FALSE(std::filesystem::exists(dir / "frm001.emf.tmp"));
    emf_file f;
    EXPECT_EQ(emf_read_file(dir / "frm001.emf", f, msg), 0) << msg;
    emf_recorder again;
    EXPECT_EQ(again.save(dir / "missing" / "frm002.emf", msg), -1);
    EXPECT_EQ(msg, "Cannot write metafile(emf_recorder_save)");
    EXPECT_EQ(emf_read_file(dir / "missing.emf", f, msg), -1);
    EXPECT_EQ(msg, "Cannot open metafile(emf_read_file)");
    std::filesystem::remove_all(dir);
}

// The outside converter opens the picture and draws its elements where the
// records put them.
TEST(EmfRecorder, OutsideReaderDrawsThePicture) {
    auto dir = std::filesystem::temp_directory_path() / ("emf_svg_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    emf_recorder rec;
    map_like_the_editors(rec);
    rec.select_pen({GDI_PS_SOLID, 20, gdi_rgb(255, 0, 0)});
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(0, 255, 0), 0, {}});
    rec.rectangle(1000, 1000, 5000, 3000);
    rec.select_pen({});
    rec.move_to(0, 0);
    rec.line_to(7000, 7000);
    gdi_point tri[] = {{6000, 1000}, {7000, 3000}, {5000, 3000}};
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(0, 0, 255), 0, {}});
    rec.polygon(tri);
    rec.ellipse(100, 5000, 2000, 6500);
    gdi_font font;
    font.face = "IPAMincho";
    font.height = -494;
    rec.select_font(font);
    rec.set_bk_mode(GDI_TRANSPARENT);
    rec.text_out(1000, 4000, u"数式x");
    std::string msg;
    ASSERT_EQ(rec.save(dir / "pic.emf", msg), 0) << msg;
    std::string cmd = "emf2svg-conv -i '" + (dir / "pic.emf").string() + "' -o '" +
                      (dir / "pic.svg").string() + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(dir / "pic.svg");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    EXPECT_NE(svg.find("<rect x=\"1000.0000\" y=\"1000.0000\" width=\"4000.0000\" height=\"2000.0000\"  "
                       "fill=\"#00FF00\" "
                       "stroke=\"#FF0000\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("M 0.0000,0.0000 L 7000.0000,7000.0000"), std::string::npos) << svg;
    EXPECT_NE(svg.find("M 6000.0000,1000.0000 L 7000.0000,3000.0000 L 5000.0000,3000.0000 Z"),
              std::string::npos);
    EXPECT_NE(
        svg.find(
            "<ellipse cx=\"1050.0000\" cy=\"5750.0000\" rx=\"950.0000\" ry=\"750.0000\"  fill=\"#0000FF\""),
        std::string::npos);
    EXPECT_NE(svg.find("font-family=\"IPAMincho\""), std::string::npos);
    EXPECT_NE(svg.find("x=\"1000.0000\""), std::string::npos);
    EXPECT_NE(svg.find("<![CDATA[数式x]]>"), std::string::npos);
    std::filesystem::remove_all(dir);
}
