// A composed worksheet drawn into PNG pages as render-pages draws it: every
// element shows where its segments say.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <sys/stat.h>

#include <functional>

#include "tests/support/tool_paths.h"

#include "main/compose/layout_access.h"
#include "platform/emf/emf_recorder.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/ink_box.h"
#include "tests/support/run_tool.h"
#include "tests/support/sheet_files.h"
#include "tools/sheet_render.h"

namespace {

// The borders of the table's five cells, one style each.
const char* const kPageBorders[] = {"thin", "thick", "double", "dotted", "dashed"};

std::string page_border_table() {
    std::string t = "<table><tgroup cols=\"5\">";
    for (int c = 1; c <= 5; ++c)
        t += "<colspec colnum=\"" + std::to_string(c) + "\" colwidth=\"60pt\" />";
    t += "<tbody><row>";
    for (const char* b : kPageBorders) {
        const std::string s(b);
        t += "<entry frame=\"" + s + "," + s + "," + s + "," + s + "\">" + s + "</entry>";
    }
    return t + "</row></tbody></tgroup></table>";
}

std::vector<std::string> fixture_blocks() {
    std::string long_box;
    for (int k = 0; k < 6; ++k)
        long_box += "枠の中に収まらない長い文章";
    return {nombre_frame(), title_frame("数学 確認テスト"),
            sample_question(1, {"【1】 次の表を見て答えなさい。", page_border_table(),
                                "<kakomi frame=\"thin\">ア</kakomi>に入る語を答えなさい。",
                                "<kakomi frame=\"thin\">" + long_box + "</kakomi>",
                                "図 <figure src=\"pic.png\" width=\"40pt\" height=\"20pt\" /> と式 " +
                                    sample_formula(1) + " を見よ。"})};
}

// The formula part: a blue rectangle over its whole frame (10.58 x 5.29
// mm, the size its placement file gives), recorded as the formula editor
// records its pictures, in 0.01 mm with y down the page.
void write_formula_picture(const std::filesystem::path& path) {
    emf_recorder rec;
    rec.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size e = rec.window_ext();
    rec.set_map_mode(GDI_MM_ANISOTROPIC);
    rec.set_window_ext(e.cx, -e.cy);
    rec.select_pen({GDI_PS_NULL, 0, 0});
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(0, 0, 255), 0, {}});
    rec.rectangle(0, 0, 1058, 529);
    std::string msg;
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

struct RenderPages : ::testing::Test {
    void SetUp() override { gdi_qt_test_app(); }
};

// The rectangle a segment was drawn in, in pixels at 100 %.
gdi_rect drawn(const composed_sheet& sheet, const fseg& s) {
    FCAccess a(const_cast<fcmini_ctx*>(&sheet.ctx));
    return {a.ToDevice(s.drawn_x), a.ToDevice(s.drawn_y), a.ToDevice(s.drawn_x + s.drawn_w),
            a.ToDevice(s.drawn_y + s.drawn_h)};
}

bool dark(const QImage& img, int x, int y) {
    QColor c = img.pixelColor(x, y);
    return c.red() + c.green() + c.blue() < 3 * 128;
}

// The share of dark pixels along a row.
double dark_share(const QImage& img, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += dark(img, x, y);
    return double(n) / std::max(1, x1 - x0);
}

// The bounding box of the dark pixels in an area.
gdi_rect ink(const QImage& img, const gdi_rect& area) {
    return ink_box(area, img.width(), img.height(), [&](int x, int y) { return dark(img, x, y); });
}

gdi_rect grown(gdi_rect r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool inside(const gdi_rect& inner, const gdi_rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_F(RenderPages, EveryElementWhereItsSegmentsSay) {
    sheet_files files("render_pages", fixture_blocks(), one_column_style_text());
    files.add_placement(1);
    write_formula_picture(files.part_folder(1) / "frm001.emf");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString((files.part_folder(1) / "pic.png").string()), "PNG"));

    composed_sheet sheet;
    std::string msg;
    ASSERT_EQ(compose_sheet_file(sheet, {files.doc, files.style, files.parts}, msg), 0) << msg;
    const std::filesystem::path out = files.root / "pages";
    ASSERT_EQ(render_sheet_pages(sheet, 100, out, msg), 1) << msg;
    QImage page(QString::fromStdString((out / "page-001.png").string()));
    ASSERT_EQ(page.width(), 793);  // A4 at 96 dpi
    ASSERT_EQ(page.height(), 1122);
    const fcmini_ctx& ctx = sheet.ctx;
    auto of_kind = [&](int32_t kind) {
        std::vector<int> v;
        for (int i = 0; i < ctx.seg_count; ++i)
            if (ctx.segs[size_t(i)].kind == kind) v.push_back(i);
        return v;
    };

    // The title's characters: ink in each one's advance and size, and none
    // of the title outside them.
    int title_chars = 0;
    gdi_rect title{10000, 10000, 0, 0};
    for (int i : of_kind(FSEG_CHAR)) {
        const fseg& c = ctx.segs[size_t(i)];
        if (c.owner_frame != 2 || c.chr.codes[0] == kParaEndMark || c.chr.codes[0] == u' ') continue;
        fseg cell = c;
        cell.drawn_w = c.chr.advance;
        cell.drawn_h = c.chr.font_size;
        const gdi_rect box = drawn(sheet, cell);
        EXPECT_GT(ink(page, box).width(), box.width() / 3) << i;
        title = {std::min(title.left, box.left), std::min(title.top, box.top),
                 std::max(title.right, box.right), std::max(title.bottom, box.bottom)};
        ++title_chars;
    }
    EXPECT_EQ(title_chars, 7);  // 数学 確認テスト
    EXPECT_TRUE(inside(ink(page, grown(title, 8)), grown(title, 1)));

    // The table: each cell's top border in its style.
    std::vector<int> cells = of_kind(FSEG_CELL);
    ASSERT_EQ(cells.size(), 5u);
    for (size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(kPageBorders[k]);
        const gdi_rect r = drawn(sheet, ctx.segs[size_t(cells[k])]);
        double best = 0;
        int rows = 0;
        for (int y = r.top - 2; y <= r.top + 3; ++y) {
            const double share = dark_share(page, y, r.left + 6, r.right - 6);
            best = std::max(best, share);
            rows += share > 0.2;
        }
        const bool broken = k >= 3;
        if (broken) {
            EXPECT_GT(best, 0.2);
            EXPECT_LT(best, 0.9);
        } else {
            EXPECT_GT(best, 0.9);
        }
        if (k == 1) {
            EXPECT_GE(rows, 2);  // thick
        }
        if (k == 2) {
            // Two lines with a gap between them.
            std::vector<bool> column;
            for (int y = r.top - 3; y <= r.top + 4; ++y)
                column.push_back(dark(page, (r.left + r.right) / 2, y));
            int runs = 0;
            for (size_t y = 0; y < column.size(); ++y)
                runs += column[y] && (y == 0 || !column[y - 1]);
            EXPECT_EQ(runs, 2);
        }
    }

    // The boxes: the small one around its character, the scaled one with its
    // whole text inside it.
    std::vector<int> boxes = of_kind(FSEG_BOX);
    ASSERT_EQ(boxes.size(), 2u);
    for (int b : boxes) {
        const gdi_rect r = drawn(sheet, ctx.segs[size_t(b)]);
        EXPECT_GT(dark_share(page, r.top, r.left + 1, r.right - 1), 0.9) << b;
        const gdi_rect text = ink(page, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
        EXPECT_FALSE(text.empty()) << b;
    }
    const fseg& scaled_box = ctx.segs[size_t(boxes[1])];
    const fseg& scaled_frame = ctx.segs[size_t(scaled_box.anchor) + 1];
    EXPECT_LT(scaled_frame.frame.scale, 100);
    EXPECT_GT(scaled_frame.frame.scale, 20);
    const gdi_rect sb = drawn(sheet, scaled_box);
    EXPECT_LE(sb.right, 793 - 75);  // within the column
    // Its last characters are drawn inside the box too.
    const gdi_rect text = ink(page, {sb.left + 2, sb.top + 2, sb.right - 2, sb.bottom - 2});
    EXPECT_GT(text.right, sb.right - 30);

    // The picture and the formula part, in their own colours.
    std::vector<int> images = of_kind(FSEG_IMAGE), formulas = of_kind(FSEG_FORMULA);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(formulas.size(), 1u);
    const gdi_rect ir = drawn(sheet, ctx.segs[size_t(images[0])]);
    EXPECT_EQ(ir.width(), 53);  // 40 pt
    EXPECT_EQ(page.pixelColor((ir.left + ir.right) / 2, (ir.top + ir.bottom) / 2), QColor(255, 0, 0));
    const gdi_rect fr = drawn(sheet, ctx.segs[size_t(formulas[0])]);
    EXPECT_EQ(fr.width(), 40);  // 30 pt
    EXPECT_EQ(page.pixelColor((fr.left + fr.right) / 2, (fr.top + fr.bottom) / 2), QColor(0, 0, 255));
    EXPECT_EQ(page.pixelColor(fr.left + 2, fr.top + 2), QColor(0, 0, 255));

    // The page number below the body, centred.
    const gdi_rect number = ink(page, {0, 1122 - 60, 793, 1122});
    EXPECT_FALSE(number.empty());
    EXPECT_NEAR((number.left + number.right) / 2, 793 / 2, 4);

    // The tool draws the same page.
    tool_run run = run_tool(kRenderPagesTool,
                            {"--style", files.style.string(), "--parts", files.parts.string(),
                             files.doc.string(), (files.root / "tool").string()},
                            files.root);
    ASSERT_EQ(run.status, 0) << run.err;
    QImage tool_page(QString::fromStdString((files.root / "tool" / "page-001.png").string()));
    EXPECT_EQ(tool_page, page);
    EXPECT_FALSE(std::filesystem::exists(files.root / "tool" / "page-002.png"));
}

TEST_F(RenderPages, TheZoomScalesThePages) {
    sheet_files files("render_pages_zoom", {nombre_frame(), title_frame()}, one_column_style_text());
    tool_run run = run_tool(
        kRenderPagesTool,
        {"--zoom", "50", "--style", files.style.string(), files.doc.string(), (files.root / "out").string()},
        files.root);
    ASSERT_EQ(run.status, 0) << run.err;
    QImage page(QString::fromStdString((files.root / "out" / "page-001.png").string()));
    EXPECT_EQ(page.width(), 396);  // 59541 x 0.5 x 4 / 300
    run = run_tool(kRenderPagesTool, {"--zoom", "5", files.doc.string(), (files.root / "out").string()},
                   files.root);
    EXPECT_EQ(run.status, 2);
    run = run_tool(kRenderPagesTool, {(files.root / "nothing.xml").string(), (files.root / "out").string()},
                   files.root);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("render-pages: "), std::string::npos) << run.err;
}

// A part folder holding a folder or a pipe where a part file belongs, or a
// placement file cut short: render-pages and export-pdf end with the reader's
// message where the composition needs the file (its placement) and leave the
// picture out where only the drawing does, never aborting and never waiting
// on the pipe.
TEST_F(RenderPages, PartsThatAreNoFilesEndTheToolsWithTheReadersMessage) {
    const auto folder = [](const std::filesystem::path& p) { std::filesystem::create_directories(p); };
    const auto pipe = [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
    const auto cut = [](const std::filesystem::path& p) {
        const std::string text = sample_placement_text();
        std::ofstream(p, std::ios::binary) << text.substr(0, text.find("Char 0031") + 12);
    };
    const struct {
        const char* file;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;  // empty: the tools draw the rest
    } rows[] = {
        {"frm001.txt", folder, "frm001.txt\" as input"},
        {"frm001.txt", pipe, "frm001.txt\" as input"},
        {"frm001.txt", cut, "Character placement info file format error → Char 0031 22"},
        {"frm001.emf", folder, ""},
        {"frm001.emf", pipe, ""},
        {"pic.png", folder, ""},
        {"pic.png", pipe, ""},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.file) + " " + std::to_string(n));
        sheet_files files(("render_pages_no_file_" + std::to_string(n++)).c_str(), fixture_blocks(),
                          one_column_style_text());
        files.add_placement(1);
        write_formula_picture(files.part_folder(1) / "frm001.emf");
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 0));
        ASSERT_TRUE(picture.save(QString::fromStdString((files.part_folder(1) / "pic.png").string()), "PNG"));
        const std::filesystem::path part = files.part_folder(1) / r.file;
        std::filesystem::remove(part);
        ASSERT_NO_FATAL_FAILURE(r.make(part));
        // A tool that waits on the pipe is ended after a minute.
        const std::string style = files.style.string(), parts = files.parts.string(), doc = files.doc.string();
        const tool_run pages = run_tool("/usr/bin/timeout", {"60", kRenderPagesTool.string(), "--style", style,
                                                             "--parts", parts, doc, (files.root / "out").string()},
                                        files.root);
        const std::filesystem::path pdf = files.root / "sheet.pdf";
        const tool_run exported = run_tool(
            "/usr/bin/timeout", {"60", (kBin / "export-pdf").string(), "--style", style, "--parts", parts, doc, pdf.string()},
            files.root);
        if (*r.message) {
            EXPECT_EQ(pages.status, 1) << pages.err;
            EXPECT_EQ(exported.status, 1) << exported.err;
            EXPECT_NE(pages.err.find(r.message), std::string::npos) << pages.err;
            EXPECT_NE(exported.err.find(r.message), std::string::npos) << exported.err;
            EXPECT_FALSE(std::filesystem::exists(pdf));
        } else {
            EXPECT_EQ(pages.status, 0) << pages.err;
            EXPECT_EQ(exported.status, 0) << exported.err;
            EXPECT_TRUE(std::filesystem::exists(files.root / "out" / "page-001.png"));
            EXPECT_EQ(run_tool("/usr/bin/qpdf", {"--check", pdf.string()}, files.root).status, 0);
        }
    }
}

}  // namespace
