// render-formula: a part file drawn into a PNG at 100 % and recorded as its
// picture, and the tool's errors.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <set>

#include "tests/support/tool_paths.h"

#include "editors/formula/formula_mathml.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_test_support.h"
#include "platform/storage/storage.h"
#include "tests/support/run_tool.h"

namespace {

// Each test has a folder of its own: ctest runs them side by side.
std::filesystem::path formula_scratch() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "render_formula" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(RenderFormula, DrawsTheFormulaAndRecordsItsPicture) {
    formula_test_app();
    auto dir = formula_scratch();
    std::vector<gallery_formula> gallery = formula_gallery();
    auto& fraction = gallery[1];
    std::string msg;
    ASSERT_EQ(zqe_save(*fraction.doc, dir / "frm001.zqe", msg), 0) << msg;
    tool_run png =
        run_tool(kRenderFormulaTool, {(dir / "frm001.zqe").string(), (dir / "frm001.png").string()}, dir);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / "frm001.png").string()));
    ASSERT_FALSE(image.isNull());
    // The frame at 100 %: the fraction's box in pixels of 96 per inch.
    formula_canvas canvas;
    fraction.doc->Formula()->Layout(canvas.dc.get());
    gdi_size px = formula_picture_pixels(fraction.doc->Formula()->BoundingRect());
    EXPECT_EQ(image.width(), px.cx);
    EXPECT_EQ(image.height(), px.cy);
    bool ink = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink = ink || qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);

    tool_run emf =
        run_tool(kRenderFormulaTool, {(dir / "frm001.zqe").string(), (dir / "frm001.emf").string()}, dir);
    ASSERT_EQ(emf.status, 0) << emf.err;
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / "frm001.emf").string(), "-o", (dir / "frm001.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
}

TEST(RenderFormula, ReadsAMathMLFileIntoANewFormula) {
    formula_test_app();
    auto dir = formula_scratch();
    auto fixture = std::filesystem::path(VARNO_SOURCE_DIR) / "tests" / "fixtures" / "formulas" /
                   "brackets_and_grids.xml";
    tool_run png = run_tool(kRenderFormulaTool, {fixture.string(), (dir / "grids.png").string()}, dir);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(QString::fromStdString((dir / "grids.png").string()));
    ASSERT_FALSE(image.isNull());
    // The same text read in this process gives the image's size.
    std::ifstream in(fixture, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string mb = zp_xml_to_mb(text);
    formula_document doc;
    formula_canvas canvas;
    formula_mathml_input mi;
    mi.text = mb;
    ASSERT_EQ(formula_set_mathml(*doc.Formula(), mi, canvas.dc.get()), 1);
    gdi_size px = formula_picture_pixels(doc.Formula()->BoundingRect());
    EXPECT_EQ(image.width(), px.cx);
    EXPECT_EQ(image.height(), px.cy);
    EXPECT_GT(image.width(), 150);

    tool_run emf = run_tool(kRenderFormulaTool, {fixture.string(), (dir / "grids.emf").string()}, dir);
    ASSERT_EQ(emf.status, 0) << emf.err;
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (dir / "grids.emf").string(), "-o", (dir / "grids.svg").string()}, dir);
    EXPECT_EQ(svg.status, 0) << svg.err;

    // A text the reader refuses.
    {
        std::ofstream bad(dir / "bad.mml", std::ios::binary);
        bad << "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:msqrt/></m:math>";
    }
    tool_run r = run_tool(kRenderFormulaTool, {(dir / "bad.mml").string(), (dir / "bad.png").string()}, dir);
    EXPECT_EQ(r.status, 1);
    // (after what the window system may say on starting)
    EXPECT_TRUE(
        r.err.ends_with("render-formula: the MathML of " + (dir / "bad.mml").string() + " cannot be read\n"))
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
}

TEST(RenderFormula, ErrorsGoToStandardError) {
    auto dir = formula_scratch();
    std::vector<uint8_t> newer = {6, 'Z', 'Q', 'E', '4', '0', '1', 1,  ' ',
                                  7, 'V', 'E', 'R', ' ', '1', '1', '0'};
    std::string msg;
    ASSERT_EQ(stg_write_stream(dir / "newer.zqe", "Contents", newer, msg), 0);
    struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{(dir / "newer.zqe").string(), (dir / "x.png").string()},
         1,
         std::string("render-formula: ") + kZqeMsgNewer + "\n"},
        {{(dir / "missing.zqe").string(), (dir / "x.png").string()},
         1,
         "render-formula: cannot open " + (dir / "missing.zqe").string() + "\n"},
        {{(dir / "newer.zqe").string(), (dir / "x.bmp").string()},
         1,
         "render-formula: the output is a .png or an .emf file\n"},
        {{"only-one"}, 2, "usage: render-formula PART OUT.png|OUT.emf\n"},
    };
    for (const auto& c : cases) {
        tool_run r = run_tool(kRenderFormulaTool, c.args, dir);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    }
}

TEST(RenderFormula, GalleryPicturesKeepTheSideMarginBesideTheFormula) {
    formula_test_app();
    auto dir = formula_scratch();
    formula_canvas canvas;
    // Every formula of the gallery as a part file with no side space and
    // with a margin of half a character width (which the file carries); a
    // few of them drawn by the tool.
    std::vector<gallery_formula> gallery = formula_gallery();
    const std::set<std::string> drawn = {"fraction", "brace", "wide brace", "blank frames"};
    for (int side : {0, 3}) {
        for (size_t i = 0; i < gallery.size(); ++i) {
            SCOPED_TRACE(gallery[i].name + " side space " + std::to_string(side));
            SetSideSpace(side);
            std::string name = "gallery" + std::to_string(i) + "-" + std::to_string(side);
            std::string msg;
            ASSERT_EQ(zqe_save(*gallery[i].doc, dir / (name + ".zqe"), msg), 0) << msg;
            if (!drawn.count(gallery[i].name)) continue;
            tool_run r = run_tool(kRenderFormulaTool,
                                  {(dir / (name + ".zqe")).string(), (dir / (name + ".png")).string()}, dir);
            ASSERT_EQ(r.status, 0) << r.err;
            QImage image(QString::fromStdString((dir / (name + ".png")).string()));
            ASSERT_FALSE(image.isNull());
            // The picture is the formula's box with the margin on each side.
            ZmNumericString& f = *gallery[i].doc->Formula();
            f.Layout(canvas.dc.get());
            gdi_rect box;
            f.RootFormula()->GetBoxRect(box);
            int32_t m = f.GetSideMargin(canvas.dc.get());
            EXPECT_EQ(m, side ? 98 : 0);
            gdi_size px = formula_picture_pixels({box.left - m, box.top, box.right + m, box.bottom});
            EXPECT_EQ(image.width(), px.cx);
            EXPECT_EQ(image.height(), px.cy);
            // No ink in the margins.
            int32_t margin_px = int32_t(m * 96 / 2540);
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < margin_px; ++x)
                    ink +=
                        qGray(image.pixel(x, y)) < 128 || qGray(image.pixel(image.width() - 1 - x, y)) < 128;
            EXPECT_EQ(ink, 0);
        }
    }
    SetSideSpace(0);
}
