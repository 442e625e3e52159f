// render-figure on the statistics figures: a sheet of a table, a histogram
// with two polygons, both box orientations and a scatter diagram with
// breaks saved as a document, opened and saved to the same bytes, drawn into
// a PNG and recorded as its picture, which plays to the same pixels and
// converts with an outside tool; the data figure's icon is on the screen
// only, and the picture is framed by the figures that print.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "tests/support/tool_paths.h"

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/graphs/graphs_test_support.h"
#include "editors/figure/statistics/statistics_gallery_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/figure_gallery.h"
#include "tests/support/picture_compare.h"
#include "tests/support/run_tool.h"

namespace {

std::filesystem::path statistics_scratch() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "render_figure_statistics";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(RenderFigure, DrawsTheStatisticsSheet) {
    auto dir = statistics_scratch();
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    graphs_reset_defaults();
    SetCurrentSchoolType(3);
    figure_test_view view;
    zm_set_view(&view);
    std::vector<uint8_t> first, second;
    QImage as_picture, on_screen;
    // The picture is framed by the figures that print, the screen by the
    // whole drawing.
    gdi_rect picture_frame{}, screen_frame{};
    auto draw = [&](ZmObjectDatabase& db) {
        std::vector<ZmObject*> objects;
        db.GetObjects(objects);
        picture_frame = FigurePictureFrame(objects);
        db.GetDrawingBounds(screen_frame);
        screen_frame.right += 50;
        screen_frame.bottom += 50;
        auto px = [](int32_t units) { return std::max(1, int32_t(std::ceil(units * 96.0 / 2540.0))); };
        for (int mode : {8, 1}) {
            const gdi_rect& frame = mode == 8 ? picture_frame : screen_frame;
            gdi_bitmap image(px(frame.width()), px(frame.height()));
            {
                gdi_qt_dc dc(image, &view.fonts());
                zm_set_model_mapping(dc, 1.0, {frame.left, frame.top});
                db.SetMetafileOutput(mode == 8 ? 1 : 0);
                db.Draw(&dc, mode);
                db.SetMetafileOutput(0);
                db.Draw(nullptr, 1);
            }
            (mode == 8 ? as_picture : on_screen) =
                QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                       QImage::Format_RGB32)
                    .copy();
        }
    };
    save_and_reopen_gallery(dir / "statistics.zqd", [] { return statistics_gallery::make().figures(); }, first,
                            second, draw);
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // The screen shows the data icon at the top left, beside the table;
    // the picture leaves it out and starts at the table, with no blank band.
    EXPECT_GT(picture_frame.left, screen_frame.left);
    EXPECT_EQ(picture_frame.top, screen_frame.top);
    EXPECT_EQ(picture_frame.right, screen_frame.right);
    EXPECT_EQ(picture_frame.bottom, screen_frame.bottom);
    auto ink_at = [](const QImage& im, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h && y < im.height(); ++y)
            for (int x = x0; x < x0 + w && x < im.width(); ++x)
                n += im.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    EXPECT_GT(ink_at(on_screen, 0, 0, 32, 32), 500);
    EXPECT_LT(as_picture.width(), on_screen.width());
    // Its first columns hold the table's left edge.
    EXPECT_GT(ink_at(as_picture, 0, 0, 4, as_picture.height()), 0);

    tool_run png = run_tool(kRenderFigureTool,
                            {(dir / "statistics.zqd").string(), (dir / "statistics.png").string()}, dir);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / "statistics.png").string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), on_screen.size());
    // The tool's image is the screen's drawing: the icon shows there.
    EXPECT_GT(ink_at(image, 0, 0, 32, 32), 500);
    auto has = [&](QRgb c) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(has(qRgb(0xC0, 0, 0)));  // the two polygons
    EXPECT_TRUE(has(qRgb(0, 0, 0xC0)));

    tool_run emf = run_tool(kRenderFigureTool,
                            {(dir / "statistics.zqd").string(), (dir / "statistics.emf").string()}, dir);
    ASSERT_EQ(emf.status, 0) << emf.err;
    emf_file header;
    std::string msg;
    ASSERT_EQ(emf_read_file(dir / "statistics.emf", header, msg), 0) << msg;
    EXPECT_EQ(header.header.frame, picture_frame);
    gdi_bitmap played(1, 1);
    ASSERT_EQ(play_picture(dir / "statistics.emf", as_picture.width(), as_picture.height(), played, msg), 0) << msg;
    picture_match m = compare_pictures(as_picture, played);
    EXPECT_GT(m.ink, 8000);
    EXPECT_LT(m.differ, m.ink / 30) << m.differ << " of " << m.ink;
    QImage(reinterpret_cast<const uchar*>(played.pixels.data()), played.width, played.height, QImage::Format_RGB32)
        .save(QString::fromStdString((dir / "statistics_played.png").string()));
    on_screen.save(QString::fromStdString((dir / "statistics_screen.png").string()));
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / "statistics.emf").string(), "-o", (dir / "statistics.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
}
