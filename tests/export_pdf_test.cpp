// export-pdf on a three-page two-column worksheet (Japanese text with bold,
// italic and half-width runs and rules of every kind, tables and boxes of
// every border, pictures of three kinds, a figure and hatched formulas):
// the file passes qpdf, its fonts are embedded subsets, its text reads
// back, its pictures and patterns are there, and its pages rendered by
// poppler match the page drawing as printed. A worksheet the composer cut
// at its page limit is written whole with the note of the cut. Pictures and
// parts the export cannot take end it with its message and leave the target
// as it was.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>

#include "platform/emf/emf_recorder.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/ink_box.h"
#include "tests/support/png_chunks.h"
#include "tests/support/run_tool.h"
#include "tests/support/sheet_files.h"

namespace {

const std::filesystem::path kExport = std::filesystem::path(VARNO_BIN_DIR) / "export-pdf";
const std::filesystem::path kRender = std::filesystem::path(VARNO_BIN_DIR) / "render-pages";

// Border styles of the composer, each once.
const char* const kBorders[] = {"thin", "thick", "double", "dotted", "dashed", "nothing"};

// A table with a cell of each border style, and cells with both diagonals
// (the rising one double) inside double and thick sides.
std::string border_table() {
    std::string t = "<table><tgroup cols=\"4\">";
    for (int c = 1; c <= 4; ++c)
        t += "<colspec colnum=\"" + std::to_string(c) + "\" colwidth=\"50pt\" />";
    t += "<tbody><row>";
    for (int i = 0; i < 6; ++i) {
        const std::string b = kBorders[i];
        if (i == 4) t += "</row><row>";
        t += "<entry frame=\"" + b + "," + b + "," + b + "," + b + "\">" + b + "</entry>";
    }
    t += "<entry frame=\"double,double,double,double\"><diag-c /><diag-d />斜</entry>"
         "<entry frame=\"thick,double,thick,double\"><diag-a /><diag-d />線</entry>";
    return t + "</row></tbody></tgroup></table>";
}

std::string boxes() {
    std::string s;
    for (const char* b : kBorders)
        s += "<kakomi frame=\"" + std::string(b) + "\">" + b + "</kakomi> ";
    return s;
}

// The three-page worksheet: runs of every look, tables and boxes of every
// border, rules, pictures of three kinds, a figure and formulas with
// hatched regions (two of them on one page), and long problems that run
// over the columns and pages.
std::vector<std::string> blocks() {
    std::vector<std::string> b{nombre_frame(), title_frame()};
    b.push_back(sample_question(
        1, {"【1】 <bold-s />太字の語<bold-e />、<italic-s />斜体の語<italic-e />、"
            "<fscale x=\"50\" />半角の語<fscale x=\"100\" />と半角ｶﾀｶﾅ ABC。",
            "<ul-s frame=\"double\" />二重下線<ul-e />、<ul-s frame=\"wavedash\" />波線の下線<ul-e />、"
            "<ul-s frame=\"dotted\" />点線<ul-e />、<ul-s frame=\"dashed\" />破線<ul-e />、<ul-s />下線<ul-e />。"}));
    b.push_back(sample_question(2, {"【2】 次の表を見て答えなさい。", sample_table(), border_table()}));
    b.push_back(sample_question(3, {"【3】 " + boxes()}));
    b.push_back(sample_question(
        4, {"【4】 写真 <figure src=\"photo.jpg\" width=\"60pt\" height=\"40pt\" /> 色数の少ない図 "
            "<figure src=\"palette.png\" width=\"40pt\" height=\"40pt\" /> 透明な図 "
            "<figure src=\"alpha.png\" width=\"40pt\" height=\"40pt\" /> を見よ。"}));
    b.push_back(sample_question(
        5, {"【5】 図 <dobj id=\"" + sample_problem_id(5) + "_frm002\" fw=\"6000\" fh=\"4000\" /> と式 " +
                sample_formula(5) + " 、式 <mobj id=\"" + sample_problem_id(5) +
                "_frm003\" fw=\"3000\" fh=\"1500\" /> を見よ。"}));
    for (int i = 0; i < 5; ++i) {
        std::vector<std::string> paras{"【" + std::to_string(6 + i) + "】 長い問題"};
        for (int k = 0; k < 6; ++k)
            paras.push_back(sample_text(160, i + k));
        b.push_back(sample_question(6 + i, paras, " space-before=\"7.75pt\""));
    }
    return b;
}

// The recorder set up as the editors record their pictures: 0.01 mm with y
// down the page.
void map_like_the_editors(emf_recorder& rec) {
    rec.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size e = rec.window_ext();
    rec.set_map_mode(GDI_MM_ANISOTROPIC);
    rec.set_window_ext(e.cx, -e.cy);
}

void save(emf_recorder& rec, const std::filesystem::path& path) {
    std::string msg;
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

// A formula picture: a frame and a hatched area, in 0.01 mm.
void write_hatched_part(const std::filesystem::path& path) {
    emf_recorder rec;
    map_like_the_editors(rec);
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
    save(rec, path);
}

// A figure picture: axes, a circle, a filled triangle, an arc and a label.
void write_figure_part(const std::filesystem::path& path) {
    emf_recorder rec;
    map_like_the_editors(rec);
    rec.select_pen({GDI_PS_SOLID, 25, 0});
    rec.select_brush({GDI_BS_NULL, 0, 0, {}});
    rec.move_to(100, 1300);
    rec.line_to(2000, 1300);
    rec.move_to(300, 100);
    rec.line_to(300, 1400);
    rec.ellipse(600, 300, 1200, 900);
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(200, 200, 200), 0, {}});
    const gdi_point triangle[] = {{1300, 1200}, {1900, 1200}, {1600, 500}};
    rec.polygon(triangle);
    rec.arc(400, 200, 1400, 1200, 1400, 700, 900, 200);
    gdi_font f;
    f.face = "ＭＳ 明朝";
    f.height = -423;  // 12 pt
    rec.select_font(f);
    rec.set_bk_mode(GDI_TRANSPARENT);
    rec.text_out(1000, 1350, u"図Ａ");
    save(rec, path);
}

void write_png(const std::filesystem::path& path, int w, int h, int depth, int colour_type,
               const std::string& palette, const std::string& transparency, const std::string& rows) {
    std::ofstream(path, std::ios::binary)
        << png_file(uint32_t(w), uint32_t(h), depth, colour_type, palette, transparency, rows);
}

// A palette PNG of 8 bits a pixel: red, green and a blue made half
// transparent by tRNS, in stripes.
void write_palette_png(const std::filesystem::path& path) {
    std::string rows;
    for (int y = 0; y < 16; ++y) {
        rows += '\0';
        for (int x = 0; x < 16; ++x) rows += char(x / 6);
    }
    write_png(path, 16, 16, 8, 3, std::string("\xff\0\0\0\xc0\0\0\0\xff", 9), std::string("\xff\xff\x80", 3), rows);
}

// A palette PNG of 2 bits a pixel, which the export refuses.
void write_two_bit_png(const std::filesystem::path& path) {
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += std::string("\0\x1b\x1b", 3);
    write_png(path, 8, 8, 2, 3, std::string("\xff\0\0\0\xff\0\0\0\xff\0\0\0", 12), "", rows);
}

void write_photo(const std::filesystem::path& path, int w, int h, bool noise, const char* format = "PNG") {
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, noise ? rng() | 0xFF000000u : qRgb(x * 255 / w, y * 255 / h, 128));
    ASSERT_TRUE(img.save(QString::fromStdString(path.string()), format));
}

// An RGBA PNG: a dark disc fading out to transparent.
void write_alpha_png(const std::filesystem::path& path) {
    QImage img(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int d = int(std::hypot(x - 15.5, y - 15.5) * 16);
            img.setPixel(x, y, qRgba(40, 40, 160, std::clamp(255 - d, 0, 255)));
        }
    ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
}

struct ExportPdf : ::testing::Test {
    void SetUp() override { gdi_qt_test_app(); }
};

double grey(const QImage& img, int x, int y) {
    QColor c = img.pixelColor(x, y);
    return (c.red() + c.green() + c.blue()) / 3.0;
}

// The mean difference of the grey levels of two pages over blocks of n x n
// pixels (the pages' common part), in levels of 255.
double mean_grey_difference(const QImage& a, const QImage& b, int n) {
    const int w = std::min(a.width(), b.width()) / n, h = std::min(a.height(), b.height()) / n;
    double diff = 0;
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            double ga = 0, gb = 0;
            for (int y = by * n; y < by * n + n; ++y)
                for (int x = bx * n; x < bx * n + n; ++x) {
                    ga += grey(a, x, y);
                    gb += grey(b, x, y);
                }
            diff += std::fabs(ga - gb) / (n * n);
        }
    return diff / (double(w) * h);
}

// The pages of an exported worksheet through poppler and through the page
// drawing as printed, at one resolution.
struct page_pair {
    QImage pdf, drawn;
};

std::vector<page_pair> rendered_pages(const sheet_files& files, const std::filesystem::path& pdf, int dpi) {
    const std::string r = std::to_string(dpi);
    const std::filesystem::path ppm = files.root / ("pdf" + r), drawn = files.root / ("drawn" + r);
    tool_run a = run_tool("/usr/bin/pdftoppm", {"-r", r, "-png", pdf.string(), ppm.string()}, files.root);
    EXPECT_EQ(a.status, 0) << a.err;
    tool_run b = run_tool(kRender, {"--style", files.style.string(), "--parts", files.parts.string(), "-r", r,
                                    files.doc.string(), drawn.string()},
                          files.root);
    EXPECT_EQ(b.status, 0) << b.err;
    std::vector<page_pair> pages;
    for (int page = 1;; ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", page);
        page_pair p{QImage(QString::fromStdString(ppm.string() + "-" + std::to_string(page) + ".png")),
                    QImage(QString::fromStdString((drawn / name).string()))};
        if (p.pdf.isNull() || p.drawn.isNull()) break;
        EXPECT_LE(std::abs(p.pdf.width() - p.drawn.width()), 1);
        EXPECT_LE(std::abs(p.pdf.height() - p.drawn.height()), 1);
        pages.push_back(std::move(p));
    }
    return pages;
}

tool_run export_sheet(const sheet_files& files, const std::filesystem::path& out) {
    return run_tool(kExport, {"--style", files.style.string(), "--parts", files.parts.string(), files.doc.string(),
                              out.string()},
                    files.root);
}

TEST_F(ExportPdf, WorksheetExportsAsEmbeddedSubsetsAndMatchesThePrintedPage) {
    sheet_files files("export_pdf", blocks(), two_column_style_text());
    files.add_placement(5);
    write_hatched_part(files.part_folder(5) / "frm001.emf");
    write_figure_part(files.part_folder(5) / "frm002.emf");
    write_hatched_part(files.part_folder(5) / "frm003.emf");
    std::filesystem::copy_file(files.part_folder(5) / "frm001.txt", files.part_folder(5) / "frm003.txt");
    write_photo(files.part_folder(4) / "photo.jpg", 120, 80, false, "JPEG");
    write_palette_png(files.part_folder(4) / "palette.png");
    write_alpha_png(files.part_folder(4) / "alpha.png");
    const std::filesystem::path out = files.root / "sheet.pdf";
    tool_run r = export_sheet(files, out);
    ASSERT_EQ(r.status, 0) << r.err;
    tool_run check = run_tool("/usr/bin/qpdf", {"--check", out.string()}, files.root);
    EXPECT_EQ(check.status, 0) << check.out;
    tool_run fonts = run_tool("/usr/bin/pdffonts", {out.string()}, files.root);
    std::istringstream lines(fonts.out);
    std::string line;
    int listed = 0, japanese = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty()) continue;
        ++listed;
        // The tag: "IBSUE" and a capital, then '+'; embedded and subset.
        EXPECT_EQ(line.substr(0, 5), "IBSUE") << line;
        EXPECT_TRUE(line[5] >= 'A' && line[5] <= 'Z') << line;
        EXPECT_EQ(line[6], '+') << line;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
        if (line.find("IPA") != std::string::npos) {
            ++japanese;
            EXPECT_NE(line.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << line;
        }
    }
    EXPECT_GE(listed, 2) << fonts.out;
    EXPECT_GE(japanese, 1) << fonts.out;
    tool_run info = run_tool("/usr/bin/pdfinfo", {out.string()}, files.root);
    EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out;
    tool_run text = run_tool("/usr/bin/pdftotext", {out.string(), "-"}, files.root);
    for (const char* s : {"次の表を見て答えなさい。", "太字の語", "斜体の語", "二重下線", "波線の下線", "関数", "図Ａ",
                          "数学"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    // The pictures: the photo in RGB, the two PNGs in palettes (each laid
    // over white), and the hatch patterns' images.
    tool_run images = run_tool("/usr/bin/pdfimages", {"-list", out.string()}, files.root);
    EXPECT_NE(images.out.find("   120    80  rgb     3   8  image"), std::string::npos) << images.out;
    EXPECT_NE(images.out.find("    16    16  index   1   8  image"), std::string::npos) << images.out;
    EXPECT_NE(images.out.find("    32    32  "), std::string::npos) << images.out;
    // The two hatched formulas on one page name patterns of their own.
    tool_run qdf = run_tool("/usr/bin/qpdf", {"--qdf", "--object-streams=disable", out.string(), "-"}, files.root);
    EXPECT_NE(qdf.out.find("/P1 "), std::string::npos);
    EXPECT_NE(qdf.out.find("/P2 "), std::string::npos);
    EXPECT_NE(qdf.out.find("/cs1 cs /P2 scn"), std::string::npos);

    // Every page through poppler against the page drawing as printed. At
    // 96 dpi the two rasterisers differ at every glyph edge: the drawing
    // hints its glyphs and sets them on whole pixels, poppler places them
    // unhinted where they fall; that alone gives about 7 levels of mean
    // grey difference. Drawn at 288 dpi and averaged back to 96 dpi pixels,
    // what is left is what the two draw differently (the line widths and
    // the hatch tiles each takes from its own rules): about 1 level.
    const std::vector<page_pair> at96 = rendered_pages(files, out, 96);
    ASSERT_EQ(at96.size(), 3u);
    for (std::size_t p = 0; p < at96.size(); ++p) {
        const QImage &a = at96[p].pdf, &b = at96[p].drawn;
        const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
        auto box_of = [&](const QImage& img) {
            return ink_box({0, 0, w, h}, w, h, [&](int x, int y) { return grey(img, x, y) < 160; });
        };
        const gdi_rect ia = box_of(a), ib = box_of(b);
        EXPECT_LE(std::abs(ia.left - ib.left), 2) << p;
        EXPECT_LE(std::abs(ia.top - ib.top), 2) << p;
        EXPECT_LE(std::abs(ia.right - ib.right), 2) << p;
        EXPECT_LE(std::abs(ia.bottom - ib.bottom), 2) << p;
        const double diff = mean_grey_difference(a, b, 1);
        std::printf("mean grey difference of page %zu at 96 dpi: %.2f\n", p + 1, diff);
        EXPECT_LT(diff, 8.5) << p;
    }
    const std::vector<page_pair> at288 = rendered_pages(files, out, 288);
    ASSERT_EQ(at288.size(), 3u);
    for (std::size_t p = 0; p < at288.size(); ++p) {
        const double diff = mean_grey_difference(at288[p].pdf, at288[p].drawn, 3);
        std::printf("mean grey difference of page %zu at 288 dpi in 96 dpi pixels: %.2f\n", p + 1, diff);
        EXPECT_LT(diff, 1.5) << p;
    }
}

TEST_F(ExportPdf, AWorksheetTheComposerCutAtItsPageLimitIsReportedAndEveryPageWritten) {
    std::vector<std::string> b{nombre_frame()};
    for (int i = 1; i <= 110; ++i) {
        b.push_back(sample_question(i, {"【" + std::to_string(i) + "】 問題"}));
        b.push_back("<pgbreak />");
    }
    sheet_files files("export_pdf_cut", b, one_column_style_text());
    const std::filesystem::path out = files.root / "sheet.pdf";
    tool_run r = export_sheet(files, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ページ数が100ページを超えたため、101ページ目以降はPDFに書き出されていません。"),
              std::string::npos)
        << r.err;
    tool_run info = run_tool("/usr/bin/pdfinfo", {out.string()}, files.root);
    EXPECT_NE(info.out.find("Pages:           100\n"), std::string::npos) << info.out;
    tool_run text = run_tool("/usr/bin/pdftotext", {"-f", "100", "-l", "100", out.string(), "-"}, files.root);
    EXPECT_NE(text.out.find("問題"), std::string::npos) << text.out;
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
