// render-figure on the graph figures: the gallery of axes, graphs and a
// number line saved as a document, opened and saved to the same bytes,
// drawn into a PNG and recorded as its picture, which reads back, plays to
// the same pixels and converts with an outside tool.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "tests/support/tool_paths.h"

#include "editors/figure/figure_document.h"
#include "editors/figure/graphs/graphs_gallery_test_support.h"
#include "editors/figure/graphs/graphs_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "platform/storage/storage.h"
#include "tests/support/figure_gallery.h"
#include "tests/support/picture_compare.h"
#include "tests/support/run_tool.h"

namespace {

std::filesystem::path graphs_scratch() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "render_figure_graphs";
    std::filesystem::create_directories(dir);
    return dir;
}

// The gallery saved, opened and saved again; both "Contents" streams, and
// the reopened drawing drawn as its picture draws it (render mode 8 with the
// metafile flag, which widens frames and dots), at 96 dots per inch.
void write_gallery(const std::filesystem::path& path, std::vector<uint8_t>& first, std::vector<uint8_t>& second,
                   std::vector<std::string>& messages, QImage& as_picture) {
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    graphs_reset_defaults();
    SetCurrentSchoolType(3);
    zm_headless_graph_host host;
    zm_set_graph_host(&host);
    figure_test_view view;
    zm_set_view(&view);
    auto draw = [&](ZmObjectDatabase& db) {
        gdi_rect frame;
        db.GetDrawingBounds(frame);
        frame.right += 50;
        frame.bottom += 50;
        auto px = [](int32_t units) { return std::max(1, int32_t(std::ceil(units * 96.0 / 2540.0))); };
        gdi_bitmap image(px(frame.width()), px(frame.height()));
        {
            gdi_qt_dc dc(image, &view.fonts());
            zm_set_model_mapping(dc, 1.0, {frame.left, frame.top});
            db.SetMetafileOutput(1);
            db.Draw(&dc, 8);
            db.SetMetafileOutput(0);
            db.Draw(nullptr, 1);
        }
        as_picture = QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                            QImage::Format_RGB32)
                         .copy();
    };
    save_and_reopen_gallery(path, [] { return graphs_gallery::make().figures; }, first, second, draw);
    messages = host.messages;
    zm_set_view(nullptr);
    zm_set_graph_host(nullptr);
    graphs_reset_defaults();
    ZpSingleton<ZmModelManager>::Destroy();
}

}  // namespace

TEST(RenderFigure, DrawsTheGraphsGallery) {
    auto dir = graphs_scratch();
    std::vector<uint8_t> first, second;
    std::vector<std::string> messages;
    QImage as_picture;
    write_gallery(dir / "graphs.zqd", first, second, messages, as_picture);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(messages, (std::vector<std::string>{"直線の式ではありません。"}));

    tool_run png =
        run_tool(kRenderFigureTool, {(dir / "graphs.zqd").string(), (dir / "graphs.png").string()}, dir);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / "graphs.png").string()));
    ASSERT_FALSE(image.isNull());
    // Two axes of 8 cm side by side, the number line and labels below.
    EXPECT_GT(image.width(), 640);
    EXPECT_GT(image.height(), 450);
    EXPECT_EQ(image.size(), as_picture.size());
    // The colours of the curves are there: the parabola's dark red, the
    // circle's red dots, the polar curve's blue.
    auto has = [&](QRgb c) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(has(qRgb(0xC0, 0, 0)));
    EXPECT_TRUE(has(qRgb(0xFF, 0, 0)));
    EXPECT_TRUE(has(qRgb(0, 0, 0xC0)));

    tool_run emf =
        run_tool(kRenderFigureTool, {(dir / "graphs.zqd").string(), (dir / "graphs.emf").string()}, dir);
    ASSERT_EQ(emf.status, 0) << emf.err;
    gdi_bitmap played(1, 1);
    std::string msg;
    ASSERT_EQ(play_picture(dir / "graphs.emf", image.width(), image.height(), played, msg), 0) << msg;
    // Played at that size, the picture gives the pixels of the drawing in
    // its own render mode.
    picture_match m = compare_pictures(as_picture, played);
    as_picture.save(QString::fromStdString((dir / "graphs_picture.png").string()));
    // The player draws the many numbers through its own font mapping, whose
    // glyph edges fall a pixel apart here and there.
    EXPECT_GT(m.ink, 12000);
    EXPECT_LT(m.differ, m.ink / 30) << m.differ << " of " << m.ink;
    QImage(reinterpret_cast<const uchar*>(played.pixels.data()), played.width, played.height, QImage::Format_RGB32)
        .save(QString::fromStdString((dir / "graphs_played.png").string()));
    tool_run svg =
        run_tool("/usr/bin/emf2svg-conv", {"-i", (dir / "graphs.emf").string(), "-o", (dir / "graphs.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
}
