// export-pdf on a three-page two-column worksheet (Japanese text with bold
// runs and rules, tables and boxes, a hatched formula part, pictures): the
// file passes qpdf, its fonts are embedded subsets, its text reads back, and
// its pages rendered by poppler match the page drawing as printed. Pictures
// and parts the export cannot take end it with its message and leave the
// target as it was.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <random>
#include <zlib.h>

#include "platform/emf/emf_recorder.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/ink_box.h"
#include "tests/support/run_tool.h"
#include "tests/support/sheet_files.h"

namespace {

const std::filesystem::path kExport = std::filesystem::path(VARNO_BIN_DIR) / "export-pdf";
const std::filesystem::path kRender = std::filesystem::path(VARNO_BIN_DIR) / "render-pages";

std::vector<std::string> blocks() {
    std::vector<std::string> b = two_column_blocks(3);
    b.insert(b.begin() + 3,
             sample_question(30, {"【5】 <bold-s />太字の語<bold-e />と<ul-s />下線の語<ul-e />、半角ｶﾀｶﾅ ABC。",
                                  "図 <figure src=\"photo.png\" width=\"60pt\" height=\"40pt\" /> と式 " +
                                      sample_formula(30) + " を見よ。"}));
    return b;
}

// A formula picture: a frame, a hatched area and a text, in 0.01 mm.
void write_hatched_part(const std::filesystem::path& path) {
    emf_recorder rec;
    rec.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size e = rec.window_ext();
    rec.set_map_mode(GDI_MM_ANISOTROPIC);
    rec.set_window_ext(e.cx, -e.cy);
    rec.select_pen({GDI_PS_SOLID, 0, 0});
    rec.select_brush({GDI_BS_NULL, 0, 0, {}});
    rec.rectangle(0, 0, 1058, 529);
    auto hatch = std::make_shared<gdi_pattern>();
    hatch->width = hatch->height = 8;
    hatch->bits.assign(64, 1);
    for (int k = 0; k < 8; ++k)
        hatch->bits[std::size_t(k * 8 + k)] = 0;
    rec.set_text_color(0);
    rec.fill_rect({100, 100, 500, 430}, {GDI_BS_PATTERN, 0, 0, hatch});
    std::string msg;
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

void write_photo(const std::filesystem::path& path, int w, int h, bool noise) {
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, noise ? rng() | 0xFF000000u : qRgb(x * 255 / w, y * 255 / h, 128));
    ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
}

// A palette PNG of 2 bits a pixel, written chunk by chunk.
void write_two_bit_png(const std::filesystem::path& path) {
    auto chunk = [](std::string& out, const char* type, const std::string& data) {
        auto be = [&](uint32_t v) {
            for (int s = 24; s >= 0; s -= 8) out += char(v >> s);
        };
        be(uint32_t(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string png = "\x89PNG\r\n\x1a\n", ihdr = {0, 0, 0, 8, 0, 0, 0, 8, 2, 3, 0, 0, 0};
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", std::string("\xff\0\0\0\xff\0\0\0\xff\0\0\0", 12));
    std::string raw;
    for (int y = 0; y < 8; ++y) raw += std::string("\0\x1b\x1b", 3);
    uLongf n = compressBound(uLong(raw.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    chunk(png, "IDAT", z.substr(0, n));
    chunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

struct ExportPdf : ::testing::Test {
    void SetUp() override { gdi_qt_test_app(); }
};

double grey(const QImage& img, int x, int y) {
    QColor c = img.pixelColor(x, y);
    return (c.red() + c.green() + c.blue()) / 3.0;
}

TEST_F(ExportPdf, WorksheetExportsAsEmbeddedSubsetsAndMatchesThePrintedPage) {
    sheet_files files("export_pdf", blocks(), two_column_style_text());
    for (int p : {3, 30}) {
        files.add_placement(p);
        write_hatched_part(files.part_folder(p) / "frm001.emf");
    }
    write_photo(files.part_folder(30) / "photo.png", 120, 80, false);
    const std::filesystem::path out = files.root / "sheet.pdf";
    tool_run r = run_tool(kExport, {"--style", files.style.string(), "--parts", files.parts.string(),
                                    files.doc.string(), out.string()},
                          files.root);
    ASSERT_EQ(r.status, 0) << r.err;
    tool_run check = run_tool("/usr/bin/qpdf", {"--check", out.string()}, files.root);
    EXPECT_EQ(check.status, 0) << check.out;
    tool_run fonts = run_tool("/usr/bin/pdffonts", {out.string()}, files.root);
    std::istringstream lines(fonts.out);
    std::string line;
    int listed = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty()) continue;
        ++listed;
        // The tag: "IBSUE" and a capital, then '+'.
        EXPECT_EQ(line.substr(0, 5), "IBSUE") << line;
        EXPECT_EQ(line[6], '+') << line;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
        if (line.find("IPA") != std::string::npos) {
            EXPECT_NE(line.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << line;
        }
    }
    EXPECT_GE(listed, 2);
    tool_run info = run_tool("/usr/bin/pdfinfo", {out.string()}, files.root);
    EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out;
    tool_run text = run_tool("/usr/bin/pdftotext", {out.string(), "-"}, files.root);
    for (const char* s : {"次の表を見て答えなさい。", "太字の語", "下線の語", "漢字", "数学"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s;

    // Page 1 through poppler at 96 dpi against the page drawing as printed.
    tool_run ppm = run_tool("/usr/bin/pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", out.string(),
                                                  (files.root / "pdf").string()},
                            files.root);
    ASSERT_EQ(ppm.status, 0) << ppm.err;
    tool_run drawn = run_tool(kRender, {"--style", files.style.string(), "--parts", files.parts.string(), "-r", "96",
                                        files.doc.string(), (files.root / "drawn").string()},
                              files.root);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    QImage a(QString::fromStdString((files.root / "pdf-1.png").string()));
    QImage b(QString::fromStdString((files.root / "drawn" / "page-001.png").string()));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    ASSERT_LE(std::abs(a.width() - b.width()), 1);
    ASSERT_LE(std::abs(a.height() - b.height()), 1);
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    auto box_of = [&](const QImage& img) {
        return ink_box({0, 0, w, h}, w, h, [&](int x, int y) { return grey(img, x, y) < 160; });
    };
    const gdi_rect ia = box_of(a), ib = box_of(b);
    EXPECT_LE(std::abs(ia.left - ib.left), 2);
    EXPECT_LE(std::abs(ia.top - ib.top), 2);
    EXPECT_LE(std::abs(ia.right - ib.right), 2);
    EXPECT_LE(std::abs(ia.bottom - ib.bottom), 2);
    // The mean grey difference over the page, in levels of 255: the two
    // rasterisers smooth glyph edges differently (about 7 on this page).
    double diff = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            diff += std::fabs(grey(a, x, y) - grey(b, x, y));
    diff /= double(w) * h;
    std::printf("mean grey difference of page 1: %.2f\n", diff);
    EXPECT_LT(diff, 10.0);
}

TEST_F(ExportPdf, PicturesAndPartsTheExportCannotTakeStopItWithItsMessage) {
    struct row {
        const char* name;
        const char* message;
    } rows[] = {
        {"noise.png", "[M0282] PDF書き出しできない画像がプリントに設定されています。"},
        {"broken.jpg", "[M0089] FinishPdfFile()が異常終了しました。"},
        {"two_bit.png", "[M0089] FinishPdfFile()が異常終了しました。"},
        {"huge.emf", "[M0113] CreatePage()が異常終了しました。"},
        {"cut.emf", "[M0113] CreatePage()が異常終了しました。"},
    };
    for (const row& r : rows) {
        const std::string name = r.name;
        const bool part = name.ends_with(".emf");
        std::vector<std::string> b{nombre_frame(), sample_question(1, {part ? "式 " + sample_formula(1)
                                                                           : "図 <figure src=\"" + name +
                                                                                 "\" width=\"60pt\" height=\"40pt\" />"})};
        sheet_files files("export_pdf_fail", b, two_column_style_text());
        const std::filesystem::path dir = files.part_folder(1);
        if (name == "noise.png") write_photo(dir / name, 1500, 1500, true);
        if (name == "broken.jpg") {
            std::ofstream(dir / name, std::ios::binary) << "\xFF\xD8\xFF\xE0 broken";
        }
        if (name == "two_bit.png") write_two_bit_png(dir / name);
        if (part) {
            files.add_placement(1);
            emf_recorder rec;
            rec.fill_rect({0, 0, 30000, 30000}, {GDI_BS_PATTERN, 0, 0, std::make_shared<gdi_pattern>(gdi_pattern{8, 8, std::vector<uint8_t>(64, 1)})});
            std::vector<uint8_t> bytes = rec.finish();
            if (name == "cut.emf") bytes.resize(bytes.size() - 30);
            std::ofstream(dir / "frm001.emf", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        const std::filesystem::path out = files.root / "sheet.pdf";
        std::ofstream(out) << "old";
        tool_run t = run_tool(kExport, {"--style", files.style.string(), "--parts", files.parts.string(),
                                        files.doc.string(), out.string()},
                              files.root);
        EXPECT_NE(t.status, 0) << name;
        EXPECT_NE(t.err.find(r.message), std::string::npos) << name << ": " << t.err;
        EXPECT_TRUE(read_whole(out) == "old") << name;
        int entries = 0;
        for (auto& e : std::filesystem::directory_iterator(files.root))
            entries += e.path().filename().string().find("sheet.pdf") != std::string::npos;
        EXPECT_EQ(entries, 1) << name;
    }
}

}  // namespace
