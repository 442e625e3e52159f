// Formula and figure pictures as page commands: pens, brushes and regions
// as the picture shows them, and the pictures placed on a page by page
// storing.
#include <gtest/gtest.h>

#include "main/pdf/emf_commands.h"
#include "main/pdf/page_store.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_test_support.h"
#include "platform/emf/emf_recorder.h"

namespace {

void map_like_the_editors(emf_recorder& rec) {
    rec.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size e = rec.window_ext();
    rec.set_map_mode(GDI_MM_ANISOTROPIC);
    rec.set_window_ext(e.cx, -e.cy);
}

// The command lines of a picture placed at (10, 20) in a 100 x 50 pt box.
std::vector<std::string> commands_of(emf_recorder& rec, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "part.emf";
    std::string msg;
    EXPECT_EQ(rec.save(path, msg), 0) << msg;
    std::string out;
    int patterns = 0;
    EXPECT_EQ(place_emf_part(out, path, 10, 20, 100, 50, true, patterns, nullptr, msg), 0) << msg;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::string_view name, ops;
    while (split_command_line(out, pos, name, ops))
        lines.push_back(std::string(name) + (ops.empty() ? "" : "\t" + std::string(ops)));
    return lines;
}

// The names of the commands, one per line.
std::string names_of(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l.substr(0, l.find('\t')) + " ";
    return s;
}

struct EmfCommands : ::testing::Test {
    test_folder scratch{current_test_name().c_str()};
    emf_recorder rec;
    void SetUp() override { map_like_the_editors(rec); }
};

TEST_F(EmfCommands, ALineOfTheStockBlackPenHasItsPenSettingsAndNoColour) {
    // The recorder selects nothing for the pen the device starts with: the
    // one-pixel pen, the device's thinnest line.
    rec.move_to(0, 0);
    rec.line_to(1000, 500);
    const std::vector<std::string> c = commands_of(rec, scratch.root);
    ASSERT_EQ(names_of(c), "setlinewidth setlinecap setlinejoin setlinecap moveto lineto ");
    EXPECT_EQ(c[0], "setlinewidth\t0");
    EXPECT_EQ(c[1], "setlinecap\t0");
    EXPECT_EQ(c[2], "setlinejoin\t0");
}

TEST_F(EmfCommands, PensAndBrushesDrawWhatThePictureShows) {
    // A red rectangle without a pen: filled, no outline.
    rec.select_pen({GDI_PS_NULL, 0, 0});
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(255, 0, 0), 0, {}});
    rec.rectangle(0, 0, 1000, 500);
    // A grey triangle with a black pen: filled in grey, outlined in black.
    rec.select_pen({GDI_PS_SOLID, 25, 0});
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(128, 128, 128), 0, {}});
    const gdi_point triangle[] = {{0, 0}, {1000, 0}, {500, 500}};
    rec.polygon(triangle);
    // An ellipse with a null brush: outlined only.
    rec.select_brush({GDI_BS_NULL, 0, 0, {}});
    rec.ellipse(0, 0, 1000, 500);
    const std::vector<std::string> c = commands_of(rec, scratch.root);
    const std::string n = names_of(c);
    EXPECT_EQ(n.find("rectangle"), std::string::npos) << n;
    EXPECT_NE(n.find("gsave setrgbcolor2 moveto paintrect grestore"), std::string::npos) << n;
    EXPECT_NE(n.find("gsave setrgbcolor2 moveto pathto pathto closepath fill grestore setlinewidth setlinecap "
                     "setlinejoin polygon"),
              std::string::npos)
        << n;
    EXPECT_NE(std::find(c.begin(), c.end(), "setrgbcolor2\t1\t0\t0"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), "setrgbcolor2\t0.502\t0.502\t0.502"), c.end());
    for (const std::string& l : c) {
        if (l.starts_with("polygon")) {
            EXPECT_TRUE(l.starts_with("polygon\t1\t3\t")) << l;
        }
        if (l.starts_with("ellipse")) {
            EXPECT_TRUE(l.ends_with("\t-1\t-1\t-1")) << l;
        }
    }
}

TEST_F(EmfCommands, APolylineOfManyPointsIsDrawnWhole) {
    rec.select_pen({GDI_PS_SOLID, 0, 0});
    std::vector<gdi_point> curve;
    for (int i = 0; i < 150; ++i)
        curve.push_back({i * 10, (i % 7) * 40});
    rec.polyline(curve);
    const std::vector<std::string> c = commands_of(rec, scratch.root);
    EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const std::string& l) { return l.starts_with("lineto"); }), 149);
}

TEST_F(EmfCommands, TwoHatchedPartsOnOnePageNamePatternsOfTheirOwn) {
    rec.set_text_color(0);
    rec.fill_rect({100, 100, 500, 430}, {GDI_BS_PATTERN, 0, 0, diagonal_hatch()});
    const std::filesystem::path part = scratch.root / "frm001.emf";
    std::string msg;
    ASSERT_EQ(rec.save(part, msg), 0) << msg;
    folioset_ctx ctx;
    init_pdf_context(ctx, scratch.root / "out.pdf");
    const std::string place = "place\t30.00\t15.00\t" + part.string() + "\t1\r\n";
    ASSERT_EQ(CreatePage(ctx, 595, 842, "moveto\t10\t10\r\n" + place + "moveto\t10\t40\r\n" + place, msg), 1) << msg;
    ASSERT_EQ(CreatePage(ctx, 595, 842, "moveto\t10\t10\r\n" + place, msg), 1) << msg;
    auto patterns = [](const std::string& text) {
        std::vector<std::string> ids;
        std::size_t pos = 0;
        std::string_view name, ops;
        while (split_command_line(text, pos, name, ops))
            if (name == "setbrushpattern" || name == "paintrgn") ids.push_back(std::string(name) + " " + std::string(command_field(ops, 0)));
        return ids;
    };
    EXPECT_EQ(patterns(ctx.pages[0].text),
              (std::vector<std::string>{"setbrushpattern 1", "paintrgn 1", "setbrushpattern 2", "paintrgn 2"}));
    // Each page numbers its own patterns.
    EXPECT_EQ(patterns(ctx.pages[1].text), (std::vector<std::string>{"setbrushpattern 1", "paintrgn 1"}));
    // No metafile place is left on a stored page.
    EXPECT_EQ(ctx.pages[0].text.find(".emf"), std::string::npos);
}

}  // namespace
