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

#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include "main/compose/fonts.h"
#include "main/compose/layout_access.h"
#include "main/compose/part_paths.h"
#include "main/pdf/output_pdf.h"
#include "main/pdf/pdf_test_support.h"
#include "main/view/page_test_support.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_recorder.h"
#include "platform/emf/emf_sample_writer.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/ink_box.h"
#include "tests/support/png_chunks.h"
#include "tests/support/run_tool.h"
#include "tests/support/sheet_files.h"
#include "tests/support/worksheet_corpus.h"
#include "tools/picture_compare.h"
#include "tools/sheet_tool.h"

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

// A label in a face of an em height, on a transparent background.
void label(emf_recorder& rec, const char* face, int32_t height, int32_t x, int32_t y, std::u16string_view text) {
    gdi_font f;
    f.face = face;
    f.height = height;
    rec.select_font(f);
    rec.set_bk_mode(GDI_TRANSPARENT);
    rec.text_out(x, y, text);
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
    rec.set_text_color(0);
    rec.fill_rect({100, 100, 500, 430}, {GDI_BS_PATTERN, 0, 0, diagonal_hatch()});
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
    label(rec, "ＭＳ 明朝", -423, 1000, 1350, u"図Ａ");  // 12 pt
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

// A worksheet of one problem with a picture or a formula part of the name,
// its file written by the row's maker, exported by the tool over a target
// that holds "old".
struct picture_export {
    sheet_files files;
    std::filesystem::path out;
    tool_run run;
    picture_export(const std::string& name, const std::function<void(const std::filesystem::path&)>& make)
        // A folder of the test's own: the tests of pictures run side by side.
        : files(("export_pdf_picture_" + current_test_name()).c_str(),
                {nombre_frame(),
                 sample_question(1, {name.ends_with(".emf")
                                         ? "式 " + sample_formula(1)
                                         : "図 <figure src=\"" + name + "\" width=\"60pt\" height=\"40pt\" />"})},
                two_column_style_text()),
          out(files.root / "sheet.pdf") {
        if (name.ends_with(".emf")) files.add_placement(1);
        make(files.part_folder(1) / (name.ends_with(".emf") ? std::string("frm001.emf") : name));
        std::ofstream(out) << "old";
        run = run_tool(kExport, {"--style", files.style.string(), "--parts", files.parts.string(), files.doc.string(),
                                 out.string()},
                       files.root);
    }
};

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A formula part of a hatched area of 30000 x 30000 metafile units
// (638 x 638 pt), cut short by the bytes given.
void write_hatched_area(const std::filesystem::path& path, std::size_t cut) {
    emf_recorder rec;
    rec.fill_rect({0, 0, 30000, 30000},
                  {GDI_BS_PATTERN, 0, 0, std::make_shared<gdi_pattern>(gdi_pattern{8, 8, std::vector<uint8_t>(64, 1)})});
    std::vector<uint8_t> bytes = rec.finish();
    bytes.resize(bytes.size() - cut);
    write_bytes(path, bytes);
}

TEST_F(ExportPdf, PicturesAndPartsTheExportCannotTakeStopItWithItsMessage) {
    struct row {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;
    } rows[] = {
        {"noise.png", [](const std::filesystem::path& p) { write_photo(p, 1500, 1500, true); },
         "[M0282] PDF書き出しできない画像がプリントに設定されています。"},
        {"cut.emf", [](const std::filesystem::path& p) { write_hatched_area(p, 30); },
         "[M0113] CreatePage()が異常終了しました。"},
    };
    for (const row& r : rows) {
        picture_export e(r.name, r.make);
        EXPECT_NE(e.run.status, 0) << r.name;
        EXPECT_NE(e.run.err.find(r.message), std::string::npos) << r.name << ": " << e.run.err;
        EXPECT_TRUE(read_whole(e.out) == "old") << r.name;
        int entries = 0;
        for (auto& f : std::filesystem::directory_iterator(e.files.root))
            entries += f.path().filename().string().find("sheet.pdf") != std::string::npos;
        EXPECT_EQ(entries, 1) << r.name;
    }
}

// What the page draws the export draws: a 2-bit PNG and a hatched area far
// larger than a region mask; what the page cannot draw (a broken JPEG) it
// leaves out as the page does, says so, and writes the rest.
TEST_F(ExportPdf, PicturesThePageDrawsOrLeavesOutDoNotStopTheExport) {
    struct row {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* image;  // a line of pdfimages -list, or empty
        bool noted;
    } rows[] = {
        {"two_bit.png", write_two_bit_png, "     8     8  index   1   8  image", false},
        {"huge.emf", [](const std::filesystem::path& p) { write_hatched_area(p, 0); }, "", false},
        {"broken.jpg", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "\xFF\xD8\xFF\xE0 broken"; },
         "", true},
    };
    for (const row& r : rows) {
        picture_export e(r.name, r.make);
        EXPECT_EQ(e.run.status, 0) << r.name << ": " << e.run.err;
        EXPECT_EQ(e.run.err.find("表示できない画像はPDFに書き出されていません: ") != std::string::npos, r.noted)
            << r.name << ": " << e.run.err;
        EXPECT_EQ(run_tool("/usr/bin/qpdf", {"--check", e.out.string()}, e.files.root).status, 0) << r.name;
        const tool_run images = run_tool("/usr/bin/pdfimages", {"-list", e.out.string()}, e.files.root);
        if (*r.image) {
            EXPECT_NE(images.out.find(r.image), std::string::npos) << r.name << "\n" << images.out;
        }
        if (r.noted) {
            EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 2) << images.out;
        }
        const tool_run text = run_tool("/usr/bin/pdftotext", {e.out.string(), "-"}, e.files.root);
        EXPECT_NE(text.out.find(r.name == std::string("huge.emf") ? "式" : "図"), std::string::npos) << r.name;
    }
}

// A picture placed on every page is embedded once: each page draws the one
// image object.
// Pictures of other programs that mix a brush with what lies under it: the
// PDF shows the mix as the page draws it (as GDI gives it), not as the
// brush would come out on white paper.
TEST_F(ExportPdf, APictureThatMixesItsBrushWithWhatLiesUnderItPrintsAsThePageDrawsIt) {
    using namespace emf_test;
    struct mix_case {
        const char* name;
        std::function<void(writer&)> under;  // what the mix lies over
        int rop2;
        gdi_color brush;
        uint32_t shape;
        gdi_color shown;  // the colour the mix gives over the red bar, or 0
    };
    auto red_bar = [](writer& w) {
        w.fill_with(kRed);
        w.rect(EMR_RECTANGLE, 10, 30, 90, 70);
    };
    auto gradient = [](writer& w) {
        w.stretch_bits(0, 0, 100, 100, 0, 0, 64, 64, 64, 64,
                       [](int32_t x, int32_t) { return gdi_rgb(255 - x * 4, 40, x * 4); });
    };
    const mix_case cases[] = {
        {"xor", red_bar, GDI_R2_XORPEN, kBlue, EMR_RECTANGLE, gdi_rgb(255, 0, 255)},
        {"notmerge", red_bar, GDI_R2_NOTMERGEPEN, kBlue, EMR_RECTANGLE, gdi_rgb(0, 255, 0)},
        {"gradient", gradient, GDI_R2_XORPEN, kWhite, EMR_ELLIPSE, 0},
    };
    for (const mix_case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet_files files(("export_pdf_mix_" + std::string(c.name)).c_str(),
                          {nombre_frame(),
                           sample_question(1, {"図 <figure src=\"mix.emf\" width=\"90pt\" height=\"90pt\" />"})},
                          two_column_style_text());
        writer w;
        c.under(w);
        w.value(EMR_SETROP2, c.rop2);
        w.brush(2, GDI_BS_SOLID, c.brush);
        w.select(2);
        w.rect(c.shape, 5, 10, 50, 90);
        write_bytes(files.part_folder(1) / "mix.emf", w.finish());
        const std::filesystem::path out = files.root / "sheet.pdf";
        const tool_run run = export_sheet(files, out);
        ASSERT_EQ(run.status, 0) << run.err;
        tool_run check = run_tool("/usr/bin/qpdf", {"--check", out.string()}, files.root);
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_LT(std::filesystem::file_size(out), 400u * 1024);
        const std::vector<page_pair> pages = rendered_pages(files, out, 96);
        ASSERT_EQ(pages.size(), 1u);
        const QImage &pdf = pages[0].pdf, &drawn = pages[0].drawn;
        // Every coloured pixel of the page's picture is of its colour in the
        // PDF, give or take an edge pixel.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 &&
                   std::abs(a.blue() - b.blue()) < 48;
        };
        int coloured = 0, matched = 0, shown_drawn = 0, shown_pdf = 0;
        const QColor shown(gdi_red(c.shown), gdi_green(c.shown), gdi_blue(c.shown));
        for (int y = 1; y + 1 < std::min(pdf.height(), drawn.height()); ++y)
            for (int x = 1; x + 1 < std::min(pdf.width(), drawn.width()); ++x) {
                const QColor d = drawn.pixelColor(x, y);
                if (c.shown != 0) {
                    shown_drawn += near(d, shown);
                    shown_pdf += near(pdf.pixelColor(x, y), shown);
                }
                const int spread = std::max({d.red(), d.green(), d.blue()}) - std::min({d.red(), d.green(), d.blue()});
                if (spread < 100) continue;  // the page, its text and rules
                ++coloured;
                bool found = false;
                for (int j = -1; j <= 1 && !found; ++j)
                    for (int i = -1; i <= 1 && !found; ++i)
                        found = near(d, pdf.pixelColor(x + i, y + j));
                matched += found;
            }
        EXPECT_GT(coloured, 2000);
        EXPECT_GE(matched, coloured * 98 / 100) << coloured - matched << " of " << coloured << " pixels differ";
        if (c.shown != 0) {
            // The mix over the bar, as GDI gives it, on the page and in the PDF.
            EXPECT_GT(shown_drawn, 300);
            EXPECT_NEAR(shown_pdf, shown_drawn, shown_drawn / 10);
        }
    }
}

TEST_F(ExportPdf, APictureOnEveryPageIsEmbeddedOnce) {
    std::vector<std::string> b{nombre_frame()};
    for (int i = 1; i <= 4; ++i) {
        b.push_back(sample_question(1, {"【" + std::to_string(i) + "】 図 <figure src=\"photo.jpg\" width=\"60pt\" height=\"40pt\" />"}));
        b.push_back("<pgbreak />");
    }
    sheet_files files("export_pdf_once", b, one_column_style_text());
    write_photo(files.part_folder(1) / "photo.jpg", 120, 80, false, "JPEG");
    const std::filesystem::path out = files.root / "sheet.pdf";
    tool_run r = export_sheet(files, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_tool("/usr/bin/qpdf", {"--check", out.string()}, files.root).status, 0);
    tool_run info = run_tool("/usr/bin/pdfinfo", {out.string()}, files.root);
    EXPECT_NE(info.out.find("Pages:           4"), std::string::npos) << info.out;
    // pdfimages lists every drawing of an image with its object number.
    tool_run images = run_tool("/usr/bin/pdfimages", {"-list", out.string()}, files.root);
    std::istringstream lines(images.out);
    std::string line;
    std::set<std::string> objects;
    int drawn = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty()) continue;
        std::istringstream f(line);
        std::vector<std::string> fields;
        for (std::string w; f >> w;) fields.push_back(w);
        ASSERT_GE(fields.size(), 12u) << line;
        objects.insert(fields[10]);
        ++drawn;
    }
    EXPECT_EQ(drawn, 4) << images.out;
    EXPECT_EQ(objects.size(), 1u) << images.out;
}

// --- The PDF against the printed page, worksheet by worksheet.
//
// Each worksheet below is composed in this process, drawn through the page
// drawing as the printer draws it at 96 dots per inch (the view's switches
// set as the case says), and exported with the same switches. Every page of
// the PDF, rendered by poppler at 96 dpi, must carry the ink of the drawn
// page block by block (hinting and antialiasing move ink within a glyph,
// never add or drop a glyph, a fill or a line), pdftotext must give the
// page's characters once each and in order, and qpdf and pdffonts must
// pass the file.

// A text without its blanks, line ends and page breaks, which pdftotext
// places by its own layout.
std::string without_blanks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t') continue;
        if (text.substr(i, 3) == "\u3000") {
            i += 2;
            continue;
        }
        out += char(c);
    }
    return out;
}

// The characters of a text without blanks, sorted: what a text holds,
// each character as often as it is there, whatever the order.
std::vector<uint32_t> characters_of(std::string_view text) {
    const std::string t = without_blanks(text);
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t u = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + std::size_t(k) < t.size(); ++k)
            u = u << 6 | (static_cast<unsigned char>(t[i + std::size_t(k)]) & 0x3F);
        out.push_back(u);
        i += std::size_t(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One worksheet of the comparison.
struct compare_case {
    std::string name;
    std::vector<std::string> blocks;
    std::vector<std::string> pages;  // each page's characters in reading order
    bool hide_answers = false, hide_explanations = false;
    std::function<void(sheet_files&)> prepare = [](sheet_files&) {};
};

// The test fonts (the CFF text face and a collection of fourteen faces
// among them), registered for this process as the program registers its
// own.
const std::filesystem::path& compare_fonts() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path& d = pdf_test_fonts();
        EXPECT_EQ(fc_register_app_font((d / "textcff.otf").string()), 0);
        // A collection of fourteen faces among the system's fonts, which no
        // worksheet uses: it must stop neither the composition nor the export.
        EXPECT_EQ(fc_register_app_font((d / "many.ttc").string()), 0);
        return d;
    }();
    return dir;
}

// An image averaged over blocks of n x n pixels.
QImage averaged(const QImage& picture, int n) {
    if (picture.isNull()) return picture;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(image.width() / n, image.height() / n, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < n; ++j) {
                const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y * n + j)) + x * n;
                for (int i = 0; i < n; ++i) r += qRed(from[i]), g += qGreen(from[i]), b += qBlue(from[i]);
            }
            to[x] = qRgb(r / (n * n), g / (n * n), b / (n * n));
        }
    }
    return out;
}

struct compared_pages {
    std::vector<QImage> drawn, pdf, pdf96;
    std::vector<std::string> text;  // pdftotext of each page, in reading order
    std::vector<std::string> raw;   // and as the content shows it, without merging overlapping glyphs
    std::string fonts;              // pdffonts
    bool written = false;
};

compared_pages export_and_draw(const compare_case& c, const std::filesystem::path& out) {
    compared_pages result;
    sheet_files files(("export_compare_" + c.name).c_str(), c.blocks, one_column_style_text());
    c.prepare(files);
    composed_sheet sheet;
    sheet.ctx.show_answers = c.hide_answers ? 0 : 1;
    sheet.ctx.show_explanation = c.hide_explanations ? 0 : 1;
    std::string msg;
    const sheet_options options{files.doc, files.style, files.parts};
    EXPECT_EQ(compose_sheet_file(sheet, options, msg), 0) << msg;
    if (!msg.empty() && sheet.ctx.seg_count <= 0) return result;

    // The page as the printer draws it at 96 dpi.
    page_view view;
    view.paths.problems = &sheet.problems;
    view.display_state = DISPLAY_PRINT;
    view.hide_answers = c.hide_answers ? 1 : 0;
    view.hide_explanations = c.hide_explanations ? 1 : 0;
    view.column_count = std::max(1, int(sheet.style.dansu));
    view.problems_output = sheet.style.show_mondai != 0;
    sheet.ctx.zoom = 1.0f;
    view.zoom = 1.0f;
    page_face_resolver resolver(sheet.ctx);
    gdi_qt_font_engine engine(&resolver);
    FCAccess access(&sheet.ctx, &view.paths);
    const int pages = access.CountPages();
    for (int n = 1; n <= pages; ++n) {
        gdi_bitmap bitmap;
        draw_page_image(access, view, &engine, n, bitmap, 1);
        result.drawn.push_back(gdi_qt_image(bitmap).copy());
    }

    // The same pages exported with the view's switches.
    pdf_export_settings settings = pdf_settings_of_view(view);
    settings.font_folder = get_program_fonts_folder();
    COutputPdf pdf;
    int overflow = 0;
    result.written = pdf.OutputPdf(overflow, access, out, settings, msg) == 1;
    EXPECT_TRUE(result.written) << msg << " " << pdf.last_detail;
    if (!result.written) return result;
    const std::string stem = (files.root / "pdf").string();
    // Rendered at 288 dpi and averaged to 96 dpi pixels: the PDF's page as
    // antialiasing shows it, without poppler's one-pixel floor for thin
    // strokes at 96 dpi.
    tool_run raster = run_tool("/usr/bin/pdftoppm", {"-r", "288", "-png", out.string(), stem}, files.root);
    EXPECT_EQ(raster.status, 0) << raster.err;
    tool_run raster96 = run_tool("/usr/bin/pdftoppm", {"-r", "96", "-png", out.string(), stem + "96"}, files.root);
    EXPECT_EQ(raster96.status, 0) << raster96.err;
    for (int n = 1; n <= pages; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%d.png", n);
        result.pdf.push_back(averaged(QImage(QString::fromStdString(stem + suffix)), 3));
        result.pdf96.push_back(QImage(QString::fromStdString(stem + "96" + suffix)));
        const std::string page = std::to_string(n);
        result.text.push_back(run_tool("/usr/bin/pdftotext", {"-f", page, "-l", page, out.string(), "-"}, files.root).out);
        result.raw.push_back(
            run_tool("/usr/bin/pdftotext", {"-raw", "-f", page, "-l", page, out.string(), "-"}, files.root).out);
    }
    tool_run check = run_tool("/usr/bin/qpdf", {"--check", out.string()}, files.root);
    EXPECT_EQ(check.status, 0) << check.out;
    result.fonts = run_tool("/usr/bin/pdffonts", {out.string()}, files.root).out;
    return result;
}

void expect_page_matches(const compare_case& c, const std::filesystem::path& out) {
    SCOPED_TRACE(c.name);
    const compared_pages p = export_and_draw(c, out);
    if (!p.written) return;
    ASSERT_EQ(p.pdf.size(), c.pages.size());
    for (std::size_t n = 0; n < p.pdf.size(); ++n) {
        ASSERT_FALSE(p.pdf[n].isNull());
        EXPECT_LE(std::abs(p.pdf[n].width() - p.drawn[n].width()), 1);
        EXPECT_LE(std::abs(p.pdf[n].height() - p.drawn[n].height()), 1);
        const std::vector<std::string> d = ink_differences(p.drawn[n], {p.pdf96[n], p.pdf[n]});
        std::string first;
        for (std::size_t k = 0; k < d.size() && k < 8; ++k) first += d[k] + "\n";
        EXPECT_TRUE(d.empty()) << "page " << n + 1 << ": " << d.size() << " blocks differ\n" << first;
        // The page's characters in order, and each once.
        EXPECT_EQ(without_blanks(p.text[n]), without_blanks(c.pages[n])) << "page " << n + 1;
        EXPECT_EQ(characters_of(p.raw[n]), characters_of(c.pages[n])) << "page " << n + 1 << ": " << p.raw[n];
    }
    // Every font embedded as a subset.
    std::istringstream lines(p.fonts);
    std::string line;
    for (int k = 0; std::getline(lines, line); ++k) {
        if (k < 2 || line.empty()) continue;
        EXPECT_EQ(line.find('+'), 6u) << line;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
    }
}

// A picture recorded as the editors record theirs, saved as part k of a
// sample problem; its markup places it at its own size.
struct part_picture {
    int problem = 1, k = 1;
    std::vector<uint8_t> bytes;
    std::string markup() const {
        emf_file f;
        std::string msg;
        EXPECT_EQ(emf_read(bytes, f, msg), 0) << msg;
        const auto size = [](int32_t units) { return std::to_string(int(std::lround(units / EMF_UNITS_PER_POINT * 100))); };
        char id[16];
        std::snprintf(id, sizeof id, "_frm%03d", k);
        return "<dobj id=\"" + sample_problem_id(problem) + id + "\" fw=\"" + size(f.header.frame.right - f.header.frame.left) +
               "\" fh=\"" + size(f.header.frame.bottom - f.header.frame.top) + "\" />";
    }
    void save(const sheet_files& files) const {
        char name[16];
        std::snprintf(name, sizeof name, "frm%03d.emf", k);
        std::ofstream(files.part_folder(problem) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

part_picture recorded(int k, emf_recorder& rec) {
    return {1, k, rec.finish()};
}

// A formula of MathML as the formula editor records its picture.
part_picture formula_picture(int k, const std::string& mathml) {
    const std::filesystem::path dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_work" /
                                      ("export_compare_formula_" + std::to_string(getpid()) + "_" + std::to_string(k));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "f.xml", std::ios::binary) << mathml;
    tool_run r = run_tool(std::filesystem::path(VARNO_BIN_DIR) / "render-formula",
                          {(dir / "f.xml").string(), (dir / "f.emf").string()}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = read_whole(dir / "f.emf");
    std::filesystem::remove_all(dir);
    return {1, k, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// A question of the comparison with its page's text: the question frame of
// sample problem 1 and the page number.
std::vector<std::string> question(const std::vector<std::string>& paragraphs,
                                  const std::vector<std::string>& more = {}) {
    std::vector<std::string> b{nombre_frame(), sample_question(1, paragraphs)};
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

std::string frame_of(int problem, const char* type, const std::vector<std::string>& paragraphs,
                     const std::string& extra = "") {
    return sheet_frame("mondai-id=\"" + sample_problem_id(problem) + "\" type=\"" + type + "\" show=\"1\"" + extra,
                       paragraphs);
}

std::vector<compare_case> compare_cases() {
    std::vector<compare_case> cases;
    const std::vector<std::string> answered =
        question({"【1】 次の方程式を解きなさい。"}, {frame_of(1, "kotae", {"答え：x=2"}),
                                                         frame_of(1, "kaito", {"解説：両辺から3を引いて2で割る。"})});
    {
        compare_case c{"answers_hidden", answered, {"【1】次の方程式を解きなさい。-1-"}};
        c.hide_answers = c.hide_explanations = true;
        cases.push_back(c);
    }
    cases.push_back({"answers_shown", answered, {"【1】次の方程式を解きなさい。答え：x=2解説：両辺から3を引いて2で割る。-1-"}});
    {
        compare_case c{"explanations_hidden", answered, {"【1】次の方程式を解きなさい。答え：x=2-1-"}};
        c.hide_explanations = true;
        cases.push_back(c);
    }
    cases.push_back({"bgcolor",
                     question({"【1】 色の付いた問題"}, {frame_of(2, "mondai", {"【2】 淡い黄色の枠"},
                                                                  " bgcolor=\"255,255,204\"")}),
                     {"【1】色の付いた問題【2】淡い黄色の枠-1-"}});
    cases.push_back({"fallback_characters",
                     question({"【1】 商標™と星★", "<font name=\"Kelda Roman\" />a≠b√c Hello (World)"}),
                     {"【1】商標™と星★a≠b√cHello(World)-1-"}});
    cases.push_back({"cff_text",
                     question({"<font name=\"Test Cff Text\" />Plain – Ω → é text"}),
                     {"Plain–Ω→étext-1-"}});
    cases.push_back({"bold",
                     question({"【1】 <bold-s />太字の語 Bold<bold-e /> と普通の語",
                               "<font size=\"30pt\" /><bold-s />太字 Bold<bold-e /> 普通"}),
                     {"【1】太字の語Boldと普通の語太字Bold普通-1-"}});
    cases.push_back({"italic",
                     question({"【1】 <font name=\"Kelda Roman\" size=\"30pt\" /><italic-s />jiffy fjord<italic-e /> end",
                               "<italic-s />斜体の語<italic-e />"}),
                     {"【1】jiffyfjordend斜体の語-1-"}});
    // Pictures of the formula and figure editors.
    // `above`: what poppler reads before the problem's number, the rows of
    // a picture that stands taller than the text on its baseline.
    auto picture_case = [&](const char* name, std::vector<part_picture> parts, const std::string& words,
                            const std::string& page, const std::string& above = {}) {
        std::string markup = "【1】 " + words;
        for (const part_picture& p : parts)
            markup += " " + p.markup();
        compare_case c{name, question({markup}), {above + "【1】" + page + "-1-"}};
        c.prepare = [parts](sheet_files& files) {
            for (const part_picture& p : parts)
                p.save(files);
        };
        cases.push_back(c);
    };
    {
        // A painted region of a pattern brush, a region of a hatched brush
        // and a polygon of the pattern brush, in a frame.
        emf_recorder rec;
        map_like_the_editors(rec);
        rec.select_pen({GDI_PS_SOLID, 0, 0});
        rec.select_brush({GDI_BS_NULL, 0, 0, {}});
        rec.rectangle(0, 0, 6000, 2000);
        rec.set_text_color(0);
        rec.fill_rect({100, 100, 1900, 1900}, {GDI_BS_PATTERN, 0, 0, diagonal_hatch()});
        rec.fill_rect({2100, 100, 3900, 1900}, {GDI_BS_HATCHED, gdi_rgb(0, 0, 160), GDI_HS_DIAGCROSS, {}});
        rec.select_brush({GDI_BS_PATTERN, 0, 0, diagonal_hatch()});
        const gdi_point triangle[] = {{4100, 1900}, {5900, 1900}, {5000, 100}};
        rec.polygon(triangle);
        picture_case("hatches", {recorded(1, rec)}, "網掛け", "網掛け");
    }
    {
        // A hatched area of 160 x 80 pt (the recorder's units are 47.037 to
        // the point).
        emf_recorder rec;
        map_like_the_editors(rec);
        rec.set_text_color(0);
        rec.fill_rect({0, 0, 7526, 3763}, {GDI_BS_PATTERN, 0, 0, diagonal_hatch()});
        picture_case("large_region", {recorded(1, rec)}, "広い網掛け", "広い網掛け");
    }
    {
        // Dashed and dotted pens, and the dotted boxes of a formula's empty
        // places.
        emf_recorder rec;
        map_like_the_editors(rec);
        rec.select_brush({GDI_BS_NULL, 0, 0, {}});
        rec.select_pen({GDI_PS_DASH, 0, 0});
        rec.move_to(0, 500);
        rec.line_to(6000, 500);
        rec.select_pen({GDI_PS_DOT, 0, 0});
        rec.rectangle(0, 1000, 6000, 2000);
        picture_case("dotted_pens",
                     {recorded(1, rec),
                      formula_picture(2, "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mroot><m:mn>&m2;"
                                         "</m:mn><m:mrow></m:mrow></m:mroot><m:mfrac><m:mrow></m:mrow><m:mn>&m3;</m:mn>"
                                         "</m:mfrac></m:math>")},
                     "点線", "点線23");
    }
    {
        std::ifstream in(std::filesystem::path(VARNO_SOURCE_DIR) / "tests" / "fixtures" / "formulas" /
                             "brackets_and_grids.xml",
                         std::ios::binary);
        const std::string mathml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The brackets' glyphs copy out as the brackets they show; the
        // formula's rows read as poppler lays them out: its upper rows
        // before the text, which stands at the picture's foot.
        picture_case("formula_brackets", {formula_picture(1, mathml)}, "括弧", "括弧(2)112あx=1", "x1❲x❳x({y=234)");
    }
    {
        // A bitmap in a picture, as the figure editor records a pasted image.
        gdi_bitmap bitmap(24, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                bitmap.at(x, y) = x < 8 ? 0xFFC00000u : x < 16 ? (y < 8 ? 0xFF00A000u : 0xFF000000u) : 0xFF2040F0u;
        emf_recorder rec;
        map_like_the_editors(rec);
        rec.stretch_blt(0, 0, 2400, 1600, bitmap, 0, 0, 24, 16, GDI_SRCCOPY);
        picture_case("emf_bitmap", {recorded(1, rec)}, "画像", "画像");
    }
    {
        // A label in the italic face of the formulas, and a drawing that
        // stops short of its frame's right edge.
        emf_recorder rec;
        map_like_the_editors(rec);
        label(rec, "Kelda Roman Italic", -1411, 100, 100, u"jiffy");  // 30 pt
        const gdi_rect frame{0, 0, 12000, 2500};  // metafile units: 255 x 53 pt
        emf_recorder short_of(&frame);
        map_like_the_editors(short_of);
        short_of.select_pen({GDI_PS_SOLID, 50, 0});
        short_of.select_brush({GDI_BS_SOLID, gdi_rgb(200, 200, 200), 0, {}});
        short_of.rectangle(100, 100, 4000, 800);
        short_of.ellipse(1000, 150, 2000, 750);
        picture_case("italic_label_and_short_picture", {recorded(1, rec), recorded(2, short_of)}, "図", "図jiffy");
    }
    return cases;
}

TEST_F(ExportPdf, EachPageOfTheComparisonWorksheetsMatchesThePrintedPage) {
    compare_fonts();
    const std::filesystem::path out = std::filesystem::path(VARNO_BINARY_DIR) / "test_work" /
                                      ("export_compare_" + std::to_string(getpid()) + ".pdf");
    for (const compare_case& c : compare_cases())
        expect_page_matches(c, out);
    std::filesystem::remove(out);
}

// A picture of another program, as the sample writer makes one: 100 x 100
// pixels of a 96-dpi screen, 75 pt square at its size.
struct outside_picture {
    const char* name;
    std::function<void(emf_test::writer&)> draw;
    double points;  // the side it is placed at
};

std::vector<outside_picture> outside_pictures() {
    // Single pixels, ellipses of 3 x 3 pixels and lines one pixel long, ten
    // of each in rows, as a chart's plot marks and its circles and grids of
    // short strokes.
    const auto small_marks = [](emf_test::writer& w) {
        w.brush(1, GDI_BS_SOLID, emf_test::kBlack);
        w.select(1);
        for (int i = 0; i < 10; ++i) {
            const int32_t x = 5 + 10 * i;
            w.record(EMR_SETPIXELV, {emf_test::word(x), emf_test::word(20), 0});
            w.rect(EMR_ELLIPSE, x - 1, 49, x + 2, 52);
            w.point(EMR_MOVETOEX, x, 80);
            w.point(EMR_LINETO, x + 1, 80);
        }
    };
    // A pen of 6 pixels with miter joins turning back at about 6.5 degrees,
    // whose miter (17.6 widths) is past the limit of 10: bevelled, nothing
    // is drawn right of x = 84.
    const auto sharp_join = [](emf_test::writer& w) {
        w.value(EMR_SETMITERLIMIT, 10);
        w.ext_pen(1, GDI_PS_GEOMETRIC | GDI_PS_ENDCAP_FLAT | GDI_PS_JOIN_MITER, 6, emf_test::kBlack);
        w.select(1);
        w.record(EMR_BEGINPATH, {});
        w.point(EMR_MOVETOEX, 10, 70);
        w.point(EMR_LINETO, 80, 60);
        w.point(EMR_LINETO, 10, 62);
        w.record(EMR_ENDPATH, {});
        w.rect(EMR_STROKEPATH, 0, 0, 100, 100);
    };
    // Texts in symbol faces no machine here has: check marks, boxes and
    // bullets of Wingdings and Wingdings 2 as characters and as their codes
    // at U+F000 + byte, Greek of Symbol and of a face of the symbol set the
    // program knows nothing of as bytes, and codes with no Unicode
    // equivalent.
    const auto symbols = [](emf_test::writer& w) {
        w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
        struct row {
            const char16_t* face;
            uint8_t charset;
            std::u16string text;
            std::string bytes;
        } rows[] = {
            {u"Wingdings", GDI_SYMBOL_CHARSET, u"lnu\u00fc\u00fe", ""},
            {u"Wingdings 2", GDI_DEFAULT_CHARSET, u"\uf050\uf052\uf053\uf098", ""},
            {u"Symbol", GDI_SYMBOL_CHARSET, u"", "abpS\xb3"},
            {u"Kelda Unknown Signs", GDI_SYMBOL_CHARSET, u"", "abc\xff"},
            {u"Wingdings 3", GDI_SYMBOL_CHARSET, u"", "\xffp\x71"},
        };
        int32_t y = 2;
        uint32_t index = 1;
        for (const row& r : rows) {
            w.font(index, -16, 0, r.face, r.charset);
            w.select(index++);
            if (r.bytes.empty())
                w.text(4, y, r.text, std::vector<int32_t>(r.text.size(), 19), EMF_ETO_NO_RECT);
            else
                w.text_bytes(4, y, r.bytes, 19);
            y += 19;
        }
    };
    return {{"small_marks_at_half.emf", small_marks, 37.5},
            {"small_marks_at_a_quarter.emf", small_marks, 18.75},
            {"sharp_join.emf", sharp_join, 75},
            {"symbols.emf", symbols, 75}};
}

// Pictures of other programs fitted into a column, drawn smaller than their
// size, and their joins and texts in faces the machine lacks: the page as
// render-pages draws it and the PDF of export-pdf through pdftoppm, both at
// 96 dpi, show the same marks, joins and signs.
TEST_F(ExportPdf, PicturesOfOtherProgramsPrintWhatThePageDraws) {
    for (const outside_picture& p : outside_pictures()) {
        SCOPED_TRACE(p.name);
        char side[16];
        std::snprintf(side, sizeof side, "%.2f", p.points);
        sheet_files files(("export_pdf_outside_" + std::string(p.name)).c_str(),
                          question({"【1】 図 <figure src=\"" + std::string(p.name) + "\" width=\"" + side +
                                    "pt\" height=\"" + side + "pt\" />"}),
                          one_column_style_text());
        emf_test::writer w;
        p.draw(w);
        write_bytes(files.part_folder(1) / p.name, w.finish());
        const std::filesystem::path out = files.root / "sheet.pdf";
        const tool_run r = export_sheet(files, out);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<page_pair> pages = rendered_pages(files, out, 96);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<std::string> d = ink_differences(pages[0].drawn, {pages[0].pdf});
        std::string first;
        for (std::size_t k = 0; k < d.size() && k < 8; ++k)
            first += d[k] + "\n";
        EXPECT_TRUE(d.empty()) << d.size() << " blocks differ\n" << first;
    }
}

// A worksheet composed into a segment array given its whole capacity first
// has the segments and the PDF file of one composed into an array that
// grows as it fills.
TEST_F(ExportPdf, AReservedSegmentArrayComposesAndExportsTheSameBytes) {
    sheet_files files("export_pdf_reserved", {nombre_frame(), corpus_frames()}, one_column_style_text());
    auto compose_and_export = [&](composed_sheet& sheet, const std::filesystem::path& out) {
        std::string msg;
        ASSERT_EQ(compose_sheet_file(sheet, {files.doc, files.style, files.parts}, msg), 0) << msg;
        part_path_view view;
        view.problems = &sheet.problems;
        FCAccess access(&sheet.ctx, &view);
        pdf_export_settings settings;
        settings.font_folder = get_fonts_folder().empty() ? get_program_fonts_folder() : get_fonts_folder();
        COutputPdf pdf;
        int overflow = 1;
        EXPECT_EQ(pdf.OutputPdf(overflow, access, out, settings, msg), 1) << msg;
    };
    composed_sheet grown, reserved;
    grown.reserve_segments = false;
    compose_and_export(grown, files.root / "grown.pdf");
    compose_and_export(reserved, files.root / "reserved.pdf");
    EXPECT_LT(grown.ctx.segs.capacity(), std::size_t(kSegmentCapacity));
    EXPECT_EQ(reserved.ctx.segs.capacity(), std::size_t(kSegmentCapacity));
    ASSERT_EQ(grown.ctx.seg_count, reserved.ctx.seg_count);
    EXPECT_GT(grown.ctx.seg_count, 10000);
    for (int i = 0; i < grown.ctx.seg_count; ++i)
        ASSERT_EQ(std::memcmp(&grown.ctx.segs[std::size_t(i)], &reserved.ctx.segs[std::size_t(i)], sizeof(fseg)), 0)
            << "segment " << i;
    const std::string a = read_whole(files.root / "grown.pdf"), b = read_whole(files.root / "reserved.pdf");
    EXPECT_GT(a.size(), 50000u);
    EXPECT_TRUE(a == b);
}

}  // namespace
