// A formula part handed back by the control, as the worksheet composes it:
// the composer's placement record holds every drawn character with its
// box's middle inside the object size it measures from the picture; that
// size should be the formula's 96-dpi pixels at 72/96 pt each.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "editors/control/formula_handback.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_test_support.h"
#include "main/compose/compose_state.h"
#include "main/compose/placement_info.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"
#include "main/editengine/object_sizes.h"
#include "main/search/records/mondai.h"
#include "tests/support/fixtures.h"
#include "tests/support/ink_box.h"
#include "tests/support/run_tool.h"
#include "tests/support/sheet_files.h"
#include "main/compose/layout_access.h"
#include "tools/sheet_render.h"
#include "tools/sheet_tool.h"

#include <QImage>

namespace {

// One gallery formula's hand-back pair composed: the formula's own pixels,
// the object size the composer measures and its placement record.
struct composed_part {
    std::string name;
    gdi_size pixels;
    int width = 0, height = 0;
    placement_rec placement;
};

std::vector<composed_part> compose_gallery() {
    formula_test_app();
    // One folder per test: the tests run side by side.
    const std::string name =
        "formula_part_compose_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    test_folder work(name.c_str());
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    const std::filesystem::path parts = work.root / pid / "book1" / "Parts" / "00012345_D";
    std::filesystem::create_directories(parts);
    formula_canvas canvas;
    std::vector<composed_part> out;
    for (auto& g : formula_gallery()) {
        SCOPED_TRACE(g.name);
        composed_part c;
        c.name = g.name;
        std::string msg;
        EXPECT_EQ(WriteHandBackFiles(*g.doc, canvas.dc.get(), parts / "frm001.emf", parts / "frm001.txt", msg), 0)
            << msg;
        c.pixels = formula_picture_pixels(formula_picture_frame(*g.doc));
        EXPECT_EQ(GetObjectPartSize(parts / "frm001.emf", 0, c.height, c.width, nullptr), 0);
        parsed_xml d("<fctext><frame type=\"mondai\"><p><mobj id=\"00012345_frm001\" /></p></frame></fctext>");
        EXPECT_EQ(d.result, 0) << d.msg;
        mondai_array problems;
        init_mondai_array(problems);
        int32_t index = 0;
        Mondai* m = GetNewMondai(problems, index, msg);
        m->id = "00012345";
        m->folder_name = "book1";
        fcmini_ctx ctx;
        ctx.doc_mode = 2;
        compose_state state;
        std::vector<placement_rec> recs(1);
        EXPECT_EQ(read_frame_info(recs, d.doc.root, work.root.string(), state, msg, problems, ctx, nullptr), 1)
            << msg;
        c.placement = recs[0];
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace

TEST(FormulaPartCompose, EveryCharacterStandsInsideTheComposedPicture) {
    std::size_t placed = 0;
    for (const composed_part& p : compose_gallery()) {
        SCOPED_TRACE(p.name);
        placed += p.placement.chars.size();
        for (const placement_char& c : p.placement.chars) {
            const int32_t x = (c.box[0] + c.box[2]) / 2, y = (c.box[1] + c.box[3]) / 2;
            EXPECT_TRUE(c.box[0] <= c.box[2] && c.box[1] <= c.box[3] && 0 <= x && x <= p.width && 0 <= y &&
                        y <= p.height)
                << std::hex << c.code << std::dec << " at " << x << "," << y << " in " << p.width << "x" << p.height;
        }
    }
    EXPECT_GT(placed, 50u);
}

// The composer measures the hand-back picture at the formula's 96-dpi
// pixels, 75 hundredths of a point each, as the formula stands on the screen.
TEST(FormulaPartCompose, TheComposedSizeIsTheFormulasPixels) {
    for (const composed_part& p : compose_gallery()) {
        SCOPED_TRACE(p.name);
        // The composer rounds the picture's pixels where the picture's own
        // size takes whole pixels: within one pixel.
        EXPECT_NEAR(p.width, p.pixels.cx * 75, 75);
        EXPECT_NEAR(p.height, p.pixels.cy * 75, 75);
    }
}

// The gallery in a worksheet drawn by render-pages: each formula stands at
// its 96-dpi pixels, and its ink lies inside the rectangle it was placed in.
TEST(FormulaPartCompose, RenderPagesDrawsEveryGalleryFormulaInsideItsPlace) {
    formula_test_app();
    std::vector<gallery_formula> gallery = formula_gallery();
    // The parts first, then the worksheet naming each at the size measured
    // from its picture, as an inserted part is named.
    sheet_files files("formula_part_render", {}, one_column_style_text());
    formula_canvas canvas;
    std::vector<gdi_size> pixels;
    std::vector<std::string> paragraphs;
    char name[16];
    for (size_t i = 0; i < gallery.size(); ++i) {
        std::snprintf(name, sizeof name, "frm%03zu", i + 1);
        std::string msg;
        const std::filesystem::path stem = files.part_folder(1) / name;
        ASSERT_EQ(WriteHandBackFiles(*gallery[i].doc, canvas.dc.get(), stem.string() + ".emf", stem.string() + ".txt",
                                     msg),
                  0)
            << msg;
        pixels.push_back(formula_picture_pixels(formula_picture_frame(*gallery[i].doc)));
        int w = 0, h = 0;
        ASSERT_EQ(GetObjectPartSize(stem.string() + ".emf", 0, h, w, nullptr), 0);
        paragraphs.push_back("<mobj id=\"" + sample_problem_id(1) + "_" + name + "\" fw=\"" + std::to_string(w) +
                             "\" fh=\"" + std::to_string(h) + "\" />");
    }
    std::ofstream(files.doc, std::ios::binary) << worksheet_text({nombre_frame(), sample_question(1, paragraphs)});
    const std::filesystem::path out = files.root / "pages";
    const tool_run run = run_tool(std::filesystem::path(VARNO_BIN_DIR) / "render-pages",
                                  {"--style", files.style.string(), "--parts", files.parts.string(),
                                   files.doc.string(), out.string()},
                                  files.root);
    ASSERT_EQ(run.status, 0) << run.err;
    composed_sheet sheet;
    std::string msg;
    ASSERT_EQ(compose_sheet_file(sheet, {files.doc, files.style, files.parts}, msg), 0) << msg;
    // Drawn here too, for the rectangles the drawing put each part in.
    ASSERT_GE(render_sheet_pages(sheet, 100, files.root / "here", msg), 1) << msg;
    const std::vector<int> pages = segment_pages(sheet.ctx);
    FCAccess a(&sheet.ctx);
    struct placed {
        gdi_rect at;
        int page;
    };
    std::vector<placed> parts;
    for (int i = 0; i < sheet.ctx.seg_count; ++i) {
        const fseg& s = sheet.ctx.segs[size_t(i)];
        if (s.kind != FSEG_FORMULA) continue;
        parts.push_back({{a.ToDevice(s.drawn_x), a.ToDevice(s.drawn_y), a.ToDevice(s.drawn_x + s.drawn_w),
                          a.ToDevice(s.drawn_y + s.drawn_h)},
                         pages.at(size_t(i))});
    }
    ASSERT_EQ(parts.size(), gallery.size());
    size_t seen = 0;
    for (const placed& p : parts) {
        SCOPED_TRACE(gallery[seen].name);
        const gdi_rect& at = p.at;
        EXPECT_NEAR(at.width(), pixels[seen].cx, 1);
        EXPECT_NEAR(at.height(), pixels[seen].cy, 1);
        char page_name[32];
        std::snprintf(page_name, sizeof page_name, "page-%03d.png", p.page);
        QImage page(QString::fromStdString((out / page_name).string()));
        ASSERT_FALSE(page.isNull()) << page_name;
        auto dark = [&](int x, int y) {
            const QColor c = page.pixelColor(x, y);
            return c.red() + c.green() + c.blue() < 3 * 160;
        };
        EXPECT_FALSE(ink_box(at, page.width(), page.height(), dark).empty());
        // Strokes at the frame's edge reach up to two pixels out; nothing
        // further left, right or above but another part's ink. (Below the
        // frame an integral's hook and tall brackets' ends hang up to four
        // pixels out, into the band above the next part: their glyphs reach
        // below their cells; not checked here.)
        auto in_a_part = [&](int x, int y) {
            for (const placed& q : parts)
                if (q.page == p.page && x >= q.at.left - 2 && x < q.at.right + 2 && y >= q.at.top - 2 &&
                    y < q.at.bottom + 5)
                    return true;
            return false;
        };
        const gdi_rect ring{at.left - 6, at.top - 6, at.right + 6, at.bottom};
        const gdi_rect out_ink = ink_box(ring, page.width(), page.height(),
                                         [&](int x, int y) { return !in_a_part(x, y) && dark(x, y); });
        EXPECT_TRUE(out_ink.empty()) << "ink at " << out_ink.left << "," << out_ink.top << "-" << out_ink.right << ","
                                     << out_ink.bottom << " outside " << at.left << "," << at.top << "-" << at.right
                                     << "," << at.bottom;
        ++seen;
    }
    EXPECT_EQ(seen, gallery.size());
}
