// render-figure: a figure document drawn into a PNG at 100 % and recorded
// as its hand-off picture, read back by the metafile reader and player and
// by an outside converter; and the tool's errors.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "editors/figure/figure_document.h"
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

const std::filesystem::path kTool = std::filesystem::path(VARNO_BIN_DIR) / "render-figure";

std::filesystem::path scratch() {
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
    auto dir = scratch();
    gdi_rect bounds = write_sample(dir / "frm001.zqd");
    tool_run png = run_tool(kTool, {(dir / "frm001.zqd").string(), (dir / "frm001.png").string()}, dir);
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

    tool_run emf = run_tool(kTool, {(dir / "frm001.zqd").string(), (dir / "frm001.emf").string()}, dir);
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
    auto dir = scratch();
    write_sample(dir / "a.zqd");
    std::filesystem::copy_file(dir / "a.zqd", dir / "a.ZQD", std::filesystem::copy_options::overwrite_existing);
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{(dir / "a.zqd").string()}, 2, "usage"},
        {{(dir / "a.zqd").string(), (dir / "a.bmp").string()}, 1, "a .png or an .emf"},
        {{(dir / "missing.zqd").string(), (dir / "a.png").string()}, 1, "図形ﾌｧｲﾙを開けません"},
        {{(dir / "a.ZQD").string(), (dir / "a.png").string()}, 1, "このﾌｧｲﾙはﾌｫｰﾏｯﾄが異なります"},
    };
    for (const auto& c : cases) {
        tool_run r = run_tool(kTool, c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
}

namespace {

// The gallery of the figure shapes saved as a document, then opened and
// saved again; the two documents' "Contents" streams.
void write_gallery(const std::filesystem::path& path, std::vector<uint8_t>& first, std::vector<uint8_t>& second) {
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    zm_reset_arrow_defaults();
    figure_test_view view;
    zm_set_view(&view);
    save_and_reopen_gallery(path, [] { return shapes_gallery::make(); }, first, second);
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}

}  // namespace

TEST(RenderFigure, DrawsTheShapesGallery) {
    auto dir = scratch();
    std::vector<uint8_t> first, second;
    write_gallery(dir / "gallery.zqd", first, second);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    tool_run png = run_tool(kTool, {(dir / "gallery.zqd").string(), (dir / "gallery.png").string()}, dir);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / "gallery.png").string()));
    ASSERT_FALSE(image.isNull());
    // The page's figures reach about 17 cm across and 28 cm down.
    EXPECT_GT(image.width(), 550);
    EXPECT_GT(image.height(), 1000);

    tool_run emf = run_tool(kTool, {(dir / "gallery.zqd").string(), (dir / "gallery.emf").string()}, dir);
    ASSERT_EQ(emf.status, 0) << emf.err;
    // Played at the screen drawing's size, the picture gives its pixels.
    gdi_bitmap played(1, 1);
    std::string msg;
    ASSERT_EQ(play_picture(dir / "gallery.emf", image.width(), image.height(), played, msg), 0) << msg;
    // Every inked pixel of one has ink within a pixel in the other.
    picture_match m = compare_pictures(image, played);
    int ink = m.ink, differ = m.differ;
    EXPECT_GT(ink, 15000);
    EXPECT_LT(differ, ink / 50) << differ << " of " << ink;
    QImage(reinterpret_cast<const uchar*>(played.pixels.data()), played.width, played.height, QImage::Format_RGB32)
        .save(QString::fromStdString((dir / "gallery_played.png").string()));
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / "gallery.emf").string(), "-o", (dir / "gallery.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
}
