// render-figure: a figure document drawn into a PNG at 100 % and recorded
// as its hand-off picture, read back by the metafile reader and player and
// by an outside converter; and the tool's errors.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <fstream>
#include <functional>

#include "tests/support/tool_paths.h"

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "platform/storage/storage.h"
#include "tests/support/figure_gallery.h"
#include "tests/support/picture_compare.h"
#include "tests/support/run_tool.h"

namespace {

std::filesystem::path figure_scratch() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "render_figure" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// A document of numeric strings, two of them in a group, written with the
// view the tool uses (96 dots per inch, 100 %); its drawing's bounds.
gdi_rect write_sample(const std::filesystem::path& path) {
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    figure_test_view view;
    zm_set_view(&view);
    gdi_rect bounds;
    {
        ZmDocument doc;
        ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
        auto* g = ZmModelManager::GetInstance()->GetFactory()->CreateGroup(0);
        g->Add(figure_label({1000, 1000}, "12"));
        g->Add(figure_label({3000, 1000}, "x"));
        g->Update();
        db.AddObject(g, 1);
        auto* big = figure_label({1000, 2500}, "2018");
        big->SetFontSize(200);
        big->UpdateLayout();
        big->SetFillColor(0xCCFFCC);
        db.AddObject(big, 1);
        std::string msg;
        EXPECT_EQ(doc.OnSaveDocument(path, msg), 1) << msg;
        db.GetDrawingBounds(bounds);
    }
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
    return bounds;
}

}  // namespace

TEST(RenderFigure, DrawsTheDocumentAndRecordsItsPicture) {
    auto dir = figure_scratch();
    gdi_rect bounds = write_sample(dir / "frm001.zqd");
    tool_run png =
        run_tool(kRenderFigureTool, {(dir / "frm001.zqd").string(), (dir / "frm001.png").string()}, dir);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / "frm001.png").string()));
    ASSERT_FALSE(image.isNull());
    // The picture's frame at 100 %: the bounds grown by 0.5 mm right and down.
    auto px = [](int32_t units) { return int(std::ceil(units * 96.0 / 2540.0)); };
    EXPECT_EQ(image.width(), px(bounds.width() + 50));
    EXPECT_EQ(image.height(), px(bounds.height() + 50));
    int ink = 0, fill = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y);
            ink += qGray(c) < 100;
            fill += c == qRgb(0xCC, 0xFF, 0xCC);
        }
    EXPECT_GT(ink, 20);
    EXPECT_GT(fill, 100);

    tool_run emf =
        run_tool(kRenderFigureTool, {(dir / "frm001.zqd").string(), (dir / "frm001.emf").string()}, dir);
    ASSERT_EQ(emf.status, 0) << emf.err;
    emf_file file;
    std::string msg;
    ASSERT_EQ(emf_read_file(dir / "frm001.emf", file, msg), 0) << msg;
    EXPECT_EQ(file.header.frame.left, bounds.left);
    EXPECT_EQ(file.header.frame.right, bounds.right + 50);
    gdi_trace_dc played;
    ASSERT_EQ(emf_play(file, played, {0, 0, 600, 300}, msg), 0) << msg;
    int texts = 0;
    for (const auto& l : played.lines)
        texts += l.starts_with("text ");
    EXPECT_GE(texts, 7);  // 1, 2, x, 2, 0, 1, 8 and the blank at the corner
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / "frm001.emf").string(), "-o", (dir / "frm001.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
}

TEST(RenderFigure, ReportsWhatItCannotDo) {
    auto dir = figure_scratch();
    write_sample(dir / "a.zqd");
    std::filesystem::copy_file(dir / "a.zqd", dir / "a.ZQD", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "bad.txt") << "line 0 0 10 10\narc 1 2 3\n";
    std::ofstream(dir / "short.txt") << "line 0 0 10\n";
    // Numbers a drawing cannot hold, and words where numbers go.
    const struct {
        const char* name;
        const char* text;
        const char* err;
    } faulty[] = {
        {"far", "line 0 0 1e300 10\n", "a \"line\" beyond 10000 pt"},
        {"farcircle", "circle 10 10 -20000\n", "a \"circle\" beyond 10000 pt"},
        {"nan", "dot nan 4\n", "\"nan\" for a number of \"dot\""},
        {"word", "rect 0 0 10 10 thick\n", "\"thick\" for a number of \"rect\""},
        {"glued", "line 0 0 10 10x\n", "\"x\" for a number of \"line\""},
        {"lone", "polyline 0 0 10 10 20\n", "a \"polyline\" with a lone coordinate"},
        {"fartext", "text 0 -12000 A\n", "a \"text\" beyond 10000 pt"},
    };
    for (const auto& f : faulty)
        std::ofstream(dir / (std::string(f.name) + ".txt")) << f.text;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{(dir / "a.zqd").string()}, 2, "usage"},
        {{(dir / "a.zqd").string(), (dir / "a.bmp").string()}, 1, "a .png, an .emf or a .zqd"},
        {{(dir / "bad.txt").string(), (dir / "bad.zqd").string()}, 1, "an unknown command \"arc\""},
        {{(dir / "short.txt").string(), (dir / "short.zqd").string()}, 1, "a short \"line\""},
        {{(dir / "missing.zqd").string(), (dir / "a.png").string()}, 1, "図形ﾌｧｲﾙを開けません"},
        {{(dir / "a.ZQD").string(), (dir / "a.png").string()}, 1, "このﾌｧｲﾙはﾌｫｰﾏｯﾄが異なります"},
    };
    for (const auto& c : cases) {
        tool_run r = run_tool(kRenderFigureTool, c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    for (const auto& f : faulty) {
        const auto out = dir / (std::string(f.name) + ".zqd");
        tool_run r =
            run_tool(kRenderFigureTool, {(dir / (std::string(f.name) + ".txt")).string(), out.string()}, dir);
        EXPECT_EQ(r.status, 1) << f.name;
        EXPECT_NE(r.err.find(f.err), std::string::npos) << f.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << f.name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.zqd"));
}

// A document whose drawing no image can hold (one line 10 m long: about
// 37,800 pixels wide at 96 dpi) is refused with exit status 1 and no image,
// while its picture, which needs no bitmap, is still written; a line of a
// page's width is drawn.
TEST(RenderFigure, ADrawingTooLargeForAnImageIsRefused) {
    auto dir = figure_scratch();
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    figure_test_view view;
    zm_set_view(&view);
    for (const auto& [name, length] : {std::pair<const char*, int32_t>{"long.zqd", 1000000}, {"page.zqd", 18000}}) {
        ZmDocument doc;
        doc.OnNewDocument();
        auto* line = static_cast<ZmLine*>(zm_factory().CreateFigure(ZmLine::kTypeId));
        line->SetLine(0, 1000, length, 1000);
        line->Update();
        ZmModelManager::GetObjectDatabase()->AddObject(line, 1);
        std::string msg;
        EXPECT_EQ(doc.OnSaveDocument(dir / name, msg), 1) << msg;
    }
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
    std::filesystem::remove(dir / "long.png");
    tool_run r = run_tool(kRenderFigureTool, {(dir / "long.zqd").string(), (dir / "long.png").string()}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("too large for an image"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "long.png"));
    r = run_tool(kRenderFigureTool, {(dir / "long.zqd").string(), (dir / "long.emf").string()}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    r = run_tool(kRenderFigureTool, {(dir / "page.zqd").string(), (dir / "page.png").string()}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(QImage(QString::fromStdString((dir / "page.png").string())).width(), (18050 * 96 + 2539) / 2540);
}

TEST(RenderFigure, APartsDescriptionBecomesTheFigureModelsDocument) {
    auto dir = figure_scratch();
    std::ofstream(dir / "part.txt") << "# a number line\r\nline 10 20 150 20\r\nline 30 16 30 24\r\n"
                                       "rect 60 10 80 18\ncircle 100 14 4\nellipse 110 10 130 18\n"
                                       "polyline 10 30 20 35 30 30\ndot 50 20\ntext 27 26 -3\ntext 47 6 Aあ\n";
    tool_run made =
        run_tool(kRenderFigureTool, {(dir / "part.txt").string(), (dir / "frm001.zqd").string()}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    // The document, the picture and the text an edit's close hands back.
    tool_run listed = run_tool("/usr/bin/gsf", {"list", (dir / "frm001.zqd").string()}, dir);
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(read_whole(dir / "frm001.txt"), "zoom=100\r\nschool=2\r\n");
    emf_file handed;
    std::string msg;
    ASSERT_EQ(emf_read_file(dir / "frm001.emf", handed, msg), 0) << msg;
    // The figures the model made of it, one for each line.
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    figure_test_view view;
    zm_set_view(&view);
    std::vector<std::string> classes;
    {
        ZmDocument doc;
        ASSERT_EQ(doc.OnOpenDocument(dir / "frm001.zqd", msg), 1) << msg;
        std::vector<ZmObject*> objects;
        ZmModelManager::GetObjectDatabase()->GetObjects(objects);
        for (ZmObject* o : objects)
            classes.push_back(std::string(o->GetRuntimeClass().name));
        ZmModelManager::GetInstance()->DeleteAllObjects();
    }
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
    EXPECT_EQ(classes, (std::vector<std::string>{"ZmLine", "ZmLine", "ZmRectangle", "ZmEllipse", "ZmEllipse",
                                                 "ZmPolyline", "ZmBlackPoint", "ZmString", "ZmString"}));
    // Opened again, the document records that very picture.
    tool_run again =
        run_tool(kRenderFigureTool, {(dir / "frm001.zqd").string(), (dir / "again.emf").string()}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_whole(dir / "again.emf"), read_whole(dir / "frm001.emf"));
    // The frame starts where the line and the polyline start, less the
    // 0.25 mm room of their ends.
    EXPECT_EQ(handed.header.frame.left, int32_t(std::lround(10 * 2540.0 / 72)) - 25);
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / "frm001.emf").string(), "-o", (dir / "frm001.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
}

namespace {

// A gallery of figures saved as a document, then opened and saved again;
// the two documents' "Contents" streams.
void write_gallery(const std::filesystem::path& path, const std::function<std::vector<ZmObject*>()>& make,
                   std::vector<uint8_t>& first, std::vector<uint8_t>& second) {
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    zm_reset_arrow_defaults();
    figure_test_view view;
    zm_set_view(&view);
    save_and_reopen_gallery(path, make, first, second);
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}

// The gallery drawn by the tool as a PNG and as its picture: the picture
// read back, played at the PNG's size to the same pixels (every inked pixel
// of one has ink within a pixel in the other, the frame rounding to whole
// pixels differently) and accepted by the outside converter. The number of
// inked pixels.
int check_gallery_pictures(const std::filesystem::path& dir, const std::string& name, emf_file& file) {
    auto doc = (dir / (name + ".zqd")).string();
    tool_run png = run_tool(kRenderFigureTool, {doc, (dir / (name + ".png")).string()}, dir);
    EXPECT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / (name + ".png")).string()));
    EXPECT_FALSE(image.isNull());
    if (image.isNull()) return 0;
    tool_run emf = run_tool(kRenderFigureTool, {doc, (dir / (name + ".emf")).string()}, dir);
    EXPECT_EQ(emf.status, 0) << emf.err;
    std::string msg;
    EXPECT_EQ(emf_read_file(dir / (name + ".emf"), file, msg), 0) << msg;
    gdi_bitmap played(1, 1);
    EXPECT_EQ(play_picture(dir / (name + ".emf"), image.width(), image.height(), played, msg), 0) << msg;
    picture_match m = compare_pictures(image, played);
    int ink = m.ink, differ = m.differ;
    EXPECT_LT(differ, ink / 50) << differ << " of " << ink;
    QImage(reinterpret_cast<const uchar*>(played.pixels.data()), played.width, played.height, QImage::Format_RGB32)
        .save(QString::fromStdString((dir / (name + "_played.png")).string()));
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / (name + ".emf")).string(), "-o", (dir / (name + ".svg")).string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
    return ink;
}

}  // namespace

TEST(RenderFigure, DrawsTheShapesGallery) {
    auto dir = figure_scratch();
    std::vector<uint8_t> first, second;
    write_gallery(dir / "gallery.zqd", [] { return shapes_gallery::make(); }, first, second);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    emf_file file;
    EXPECT_GT(check_gallery_pictures(dir, "gallery", file), 15000);
    // The page's figures reach more than 550 pixels across and 1,000 down.
    EXPECT_GT(file.header.frame.right - file.header.frame.left, 550 * 2540 / 96);
    EXPECT_GT(file.header.frame.bottom - file.header.frame.top, 1000 * 2540 / 96);
}

TEST(RenderFigure, DrawsTheSecondShapesGalleryWithAGrid) {
    auto dir = figure_scratch();
    std::vector<uint8_t> first, second;
    write_gallery(
        dir / "gallery2.zqd",
        [] {
            std::vector<ZmObject*> all = shapes_gallery::make_second();
            auto* grid = new ZmGrid;
            grid->SetGrid(13000, 1000, 18500, 4200, 1000);
            grid->SetLineColor(0x808080);
            all.push_back(grid);
            return all;
        },
        first, second);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    emf_file file;
    EXPECT_GT(check_gallery_pictures(dir, "gallery2", file), 8000);
    // The painted lens is in the picture as a painted region.
    int regions = 0;
    for (const emf_record_ref& r : file.records)
        regions += r.type == EMR_PAINTRGN;
    EXPECT_EQ(regions, 1);
}
