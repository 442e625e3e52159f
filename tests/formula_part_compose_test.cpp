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
