// Fitting the objects of a worksheet to new column widths: parts measured
// from their pictures and pictures from their files in the work folder,
// fitted down to a narrower column, grown back to a wider one when they
// were fitted to the old, and left alone where the teacher sized them, in a
// table, or when their file cannot be read.
#include "main/editengine/object_sizes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "main/compose/part_paths.h"
#include "main/document/files/figure_zoom.h"
#include "main/editengine/format_env.h"
#include "platform/emf/emf_recorder.h"
#include "platform/emf/emf_records.h"
#include "platform/files/files_test_support.h"

namespace {

namespace fs = std::filesystem;

// A picture as the formula control records it: `px` x `py` screen pixels.
void write_part(const fs::path& path, int px, int py) {
    const gdi_rect frame{0, 0, int32_t(px * EMF_UNITS_PER_PIXEL), int32_t(py * EMF_UNITS_PER_PIXEL)};
    emf_recorder rec(&frame);
    rec.move_to(0, 0);
    rec.line_to(10, 10);
    std::string msg;
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

// A white 24-bit BMP of `px` x `py` pixels, as a teacher's picture.
void write_bmp(const fs::path& path, int px, int py) {
    const int row = (px * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + uint32_t(row) * uint32_t(py);
    std::string b(54, '\0');
    const auto put = [&b](std::size_t at, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) b[at + std::size_t(k)] = char((v >> (8 * k)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(px), 4);
    put(22, uint32_t(py), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    b.append(std::size_t(row) * std::size_t(py), char(0xFF));
    std::ofstream(path, std::ios::binary) << b;
}

std::string tag_of(const std::string& doc, const std::string& marker) {
    const std::size_t at = doc.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t start = doc.rfind('<', at);
    return doc.substr(start, doc.find("/>", at) + 2 - start);
}

// The text with every part and picture outside tables taken out.
std::string without_objects(const std::string& doc) {
    return std::regex_replace(doc, std::regex(R"(<(figure src="(wide|small|line)|mobj )[^>]*/>)"), "@");
}

TEST(FitObjectsToColumnWidth, FitsDownGrowsBackAndLeavesTheTeachersSizes) {
    test_folder work("object_fit");
    const fs::path process = work.root / part_number_text(part_process_id({}), 4);
    const fs::path parts = process / "Original" / "Parts" / "90000001_D";
    const fs::path head = process / "Printhead" / "001" / "QuestHead";
    fs::create_directories(parts);
    fs::create_directories(head);
    write_bmp(parts / "wide.bmp", 1600, 200);  // 1200 x 150 pt
    write_bmp(parts / "small.bmp", 200, 100);  // 150 x 75 pt
    write_bmp(parts / "line.bmp", 4000, 2);    // 3000 x 1.5 pt
    write_part(parts / "frm001.emf", 640, 40);  // 480 x 30 pt
    write_part(parts / "frm002.emf", 80, 40);  // 60 x 30 pt
    write_part(head / "frm001.emf", 1200, 40);  // 900 x 30 pt
    // The worksheet as it stood at two columns of 244.68 pt in a body of
    // 508.37 pt: the wide picture and both wide parts fitted, the small
    // picture sized by the teacher, one picture in a table, one missing.
    const std::string sheet =
        "<fctext>\r\n<frame type=\"ptheader\" multicol=\"true\"><p>"
        "<mobj id=\"92100001_frm001\" pw=\"825\" ph=\"1125\" fw=\"50800\" fh=\"1600\" /></p></frame>\r\n"
        "<frame type=\"mondai\" mondai-id=\"90000001\"><p>式"
        "<figure src=\"wide.bmp\" width=\"244.680000pt\" height=\"30.585000pt\" />"
        "<figure src=\"small.bmp\" width=\"100.000000pt\" height=\"50.000000pt\" />"
        "<mobj id=\"90000001_frm001\" pw=\"825\" ph=\"1125\" fw=\"24400\" fh=\"1500\" />"
        "<mobj id=\"90000001_frm002\" pw=\"825\" ph=\"1125\" fw=\"6000\" fh=\"3000\" />"
        "<figure src=\"line.bmp\" width=\"244.680000pt\" height=\"0.122340pt\" />"
        "<table><tgroup><tbody><row><entry><p><figure src=\"wide.bmp\" width=\"50pt\" height=\"6.25pt\" /></p></entry>"
        "</row></tbody></tgroup></table>"
        "<figure src=\"gone.bmp\" width=\"300pt\" height=\"30pt\" /></p></frame>\r\n</fctext>";
    fcmini_ctx ctx;
    ctx.temp_root = work.root.string();
    worksheet_view_state view;
    varno_style style;
    style.show_mondai = 1;
    format_services fx;
    fx.read_figure_zoom = [](const fs::path& p) { return ReadFigureZoom(p); };
    fx.parts.prints = {{1, 2}};
    edit_env env{ctx, view, nullptr, &style};
    env.format = &fx;
    const object_fit_widths two{24468, 50837};

    const struct {
        const char* name;
        object_fit_widths now;
        int changed;
        const char* wide;  // the tag of each object afterwards
        const char* small;
        const char* formula;
        const char* narrow_formula;
        const char* line;
        const char* title;
    } cases[] = {
        {"three columns", {15612, 50837}, 3,
         "<figure src=\"wide.bmp\" width=\"156.120000pt\" height=\"19.515000pt\" />",
         "<figure src=\"small.bmp\" width=\"100.000000pt\" height=\"50.000000pt\" />",
         "<mobj id=\"90000001_frm001\" pw=\"825\" ph=\"1125\" fw=\"15600\" fh=\"900\" />",
         "<mobj id=\"90000001_frm002\" pw=\"825\" ph=\"1125\" fw=\"6000\" fh=\"3000\" />",
         "<figure src=\"line.bmp\" width=\"156.120000pt\" height=\"2.834646pt\" />",
         "<mobj id=\"92100001_frm001\" pw=\"825\" ph=\"1125\" fw=\"50800\" fh=\"1600\" />"},
        {"four columns", {5000, 50837}, 5,
         "<figure src=\"wide.bmp\" width=\"50.000000pt\" height=\"6.250000pt\" />",
         "<figure src=\"small.bmp\" width=\"50.000000pt\" height=\"25.000000pt\" />",
         "<mobj id=\"90000001_frm001\" pw=\"825\" ph=\"1125\" fw=\"5000\" fh=\"300\" />",
         "<mobj id=\"90000001_frm002\" pw=\"825\" ph=\"1125\" fw=\"5000\" fh=\"2500\" />",
         "<figure src=\"line.bmp\" width=\"50.000000pt\" height=\"2.834646pt\" />",
         "<mobj id=\"92100001_frm001\" pw=\"825\" ph=\"1125\" fw=\"50800\" fh=\"1600\" />"},
        {"one column, a narrower body", {48000, 48000}, 4,
         "<figure src=\"wide.bmp\" width=\"480.000000pt\" height=\"60.000000pt\" />",
         "<figure src=\"small.bmp\" width=\"100.000000pt\" height=\"50.000000pt\" />",
         "<mobj id=\"90000001_frm001\" pw=\"825\" ph=\"1125\" fw=\"48000\" fh=\"3000\" />",
         "<mobj id=\"90000001_frm002\" pw=\"825\" ph=\"1125\" fw=\"6000\" fh=\"3000\" />",
         "<figure src=\"line.bmp\" width=\"480.000000pt\" height=\"2.834646pt\" />",
         "<mobj id=\"92100001_frm001\" pw=\"825\" ph=\"1125\" fw=\"48000\" fh=\"1600\" />"},
        {"the same widths", two, 0,
         "<figure src=\"wide.bmp\" width=\"244.680000pt\" height=\"30.585000pt\" />",
         "<figure src=\"small.bmp\" width=\"100.000000pt\" height=\"50.000000pt\" />",
         "<mobj id=\"90000001_frm001\" pw=\"825\" ph=\"1125\" fw=\"24400\" fh=\"1500\" />",
         "<mobj id=\"90000001_frm002\" pw=\"825\" ph=\"1125\" fw=\"6000\" fh=\"3000\" />",
         "<figure src=\"line.bmp\" width=\"244.680000pt\" height=\"0.122340pt\" />",
         "<mobj id=\"92100001_frm001\" pw=\"825\" ph=\"1125\" fw=\"50800\" fh=\"1600\" />"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = sheet;
        EXPECT_EQ(FitObjectsToColumnWidth(doc, env, two, c.now), c.changed);
        EXPECT_EQ(tag_of(doc, "src=\"wide.bmp\""), c.wide);
        EXPECT_EQ(tag_of(doc, "src=\"small.bmp\""), c.small);
        EXPECT_EQ(tag_of(doc, "90000001_frm001"), c.formula);
        EXPECT_EQ(tag_of(doc, "90000001_frm002"), c.narrow_formula);
        EXPECT_EQ(tag_of(doc, "src=\"line.bmp\""), c.line);
        EXPECT_EQ(tag_of(doc, "92100001_frm001"), c.title);
        // The picture in the table and the one whose file is gone as they were.
        EXPECT_NE(doc.find("<entry><p><figure src=\"wide.bmp\" width=\"50pt\" height=\"6.25pt\" />"), std::string::npos);
        EXPECT_NE(doc.find("<figure src=\"gone.bmp\" width=\"300pt\" height=\"30pt\" />"), std::string::npos);
        // Nothing else of the text changes.
        EXPECT_EQ(without_objects(doc), without_objects(sheet));
    }
    // A worksheet fitted at four columns grows back to two: the parts and
    // pictures from their own sizes, the teacher's picture (now as wide as
    // the old column) to its own size where the column holds it.
    std::string doc = sheet;
    FitObjectsToColumnWidth(doc, env, two, {5000, 50837});
    EXPECT_EQ(FitObjectsToColumnWidth(doc, env, {5000, 50837}, two), 5);
    EXPECT_EQ(tag_of(doc, "src=\"wide.bmp\""), "<figure src=\"wide.bmp\" width=\"244.680000pt\" height=\"30.585000pt\" />");
    EXPECT_EQ(tag_of(doc, "src=\"small.bmp\""), "<figure src=\"small.bmp\" width=\"150.000000pt\" height=\"75.000000pt\" />");
    EXPECT_EQ(tag_of(doc, "90000001_frm001"), "<mobj id=\"90000001_frm001\" pw=\"825\" ph=\"1125\" fw=\"24400\" fh=\"1500\" />");
}

}  // namespace
