// The image format command over a picture the insert-image command put in
// the editing commands' menu sheet: what the two pages open with, the size
// an Apply writes, its refusals, and a figure object sent to the formula
// format command.
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/menu_edit_test_support.h"
#include "main/commands/image_insert.h"
#include "main/format/image_format.h"

namespace fs = std::filesystem;

namespace {

struct image_sheet {
    menu_sheet s;
    CImageFormatCmd cmd;
    CFormulaFormatCmd formula;
    int object = -1;
    std::vector<int> messages;
    std::vector<image_format_request> dialogs;
    std::vector<formula_layout_request> figure_dialogs;

    image_sheet() {
        settings_ui ui;
        ui.message = [this](int n, const std::vector<std::string>&, int) {
            messages.push_back(n);
            return SETTINGS_ANSWER_OK;
        };
        // A picture of 400 x 300 pixels at its natural size.
        insert_command_env ins;
        ins.commands = &s.commands;
        ins.parts = place();
        ins.ui = ui;
        s.caret(s.at({u"二つ目"}) + 2, 1);
        std::string rows;
        for (int y = 0; y < 300; ++y) rows += std::string(401, '\0');
        const fs::path png = s.root.root / "photo.png";
        std::ofstream(png, std::ios::binary) << png_file(400, 300, 8, 0, "", "", rows);
        EXPECT_EQ(InsertImage(ins, png), 1);

        image_format_env env;
        env.commands = &s.commands;
        env.selected_object = [this] { return object; };
        env.part_folder = [this](int32_t head_kind, int32_t problem) {
            return BuildPartsFolderPath(place(), problem, head_kind);
        };
        env.open_dialog = [this](const image_format_request& r) { dialogs.push_back(r); };
        env.formula = &formula;
        env.ui = ui;
        cmd.attach(env);
        formula_format_env fe;
        fe.commands = &s.commands;
        fe.selected_object = [this] { return object; };
        fe.open_dialog = [this](const formula_layout_request& r) { figure_dialogs.push_back(r); };
        fe.ui = ui;
        formula.attach(fe);
    }
    part_folder_place place() {
        part_folder_place p;
        p.segs = &s.ctx();
        p.paths.problems = &s.d.problems;
        return p;
    }
    int find(int32_t kind, int nth = 0) {
        for (int i = 0; i < s.ctx().seg_count; ++i)
            if (s.seg(i).kind == kind && nth-- == 0) return i;
        return -1;
    }
    std::string tag() {
        const std::size_t at = s.text().find("<figure src=\"photo.png\"");
        return at == std::string::npos ? std::string()
                                       : s.text().substr(at, s.text().find("/>", at) + 2 - at);
    }
    int last() const { return messages.empty() ? 0 : messages.back(); }
};

}  // namespace

TEST(ImageFormat, HalfThePercentageHalvesThePicture) {
    image_sheet f;
    f.object = f.find(FSEG_IMAGE);
    ASSERT_GT(f.object, 0);
    f.cmd.Run();
    ASSERT_EQ(f.dialogs.size(), 1u) << f.last();
    const image_format_request& r = f.dialogs.back();
    EXPECT_EQ(r.size.pixel_width, 400);
    EXPECT_EQ(r.size.shown_width_percent, 100);
    EXPECT_EQ(r.size.shown_height_percent, 100);
    EXPECT_EQ(r.size.keep_checked, 1);
    EXPECT_EQ(r.layout.float_type, OBJECT_FLOAT_NONE);
    image_apply_values v;
    v.layout.valign = OBJECT_VALIGN_CENTER;
    v.width_percent = v.height_percent = 50;
    v.keep_aspect = 1;
    ASSERT_EQ(f.cmd.ApplyDialogValues(v, r.size), 1) << f.last() << f.s.last_shown();
    const std::string tag = f.tag();
    EXPECT_NE(tag.find("width=\"150.000000pt\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("height=\"112.500000pt\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("aspect-ratio=\"true\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("float=\"none\" valign=\"center\" margin=\"0.00mm,0.00mm,0.00mm,0.00mm\""),
              std::string::npos)
        << tag;
    // The caret stands behind the picture.
    EXPECT_NE(f.s.text().find("aspect-ratio=\"true\" /><caret />"), std::string::npos);
    expect_sound(f.s, "image size");
}

TEST(ImageFormat, SizesBeyondTheFrameOrZeroAreRefused) {
    image_sheet f;
    f.object = f.find(FSEG_IMAGE);
    f.cmd.Run();
    ASSERT_EQ(f.dialogs.size(), 1u);
    const image_size_page& size = f.dialogs.back().size;
    const std::string before = f.s.text();
    struct refusal {
        int32_t width, height;
        double margin;
        int message;
    };
    const refusal cases[] = {
        {0, 50, 0, 144},
        {size.max_width_percent + 1, 50, 0, 143},
        {size.max_width_percent, 50, 5, 364},  // frame-wide with 5 mm margins
        {50, 0, 0, 144},
        {50, size.max_height_percent + 1, 0, 143},
    };
    for (const refusal& c : cases) {
        image_apply_values v;
        v.width_percent = c.width;
        v.height_percent = c.height;
        v.layout.left = v.layout.right = c.margin;
        EXPECT_EQ(f.cmd.ApplyDialogValues(v, size), 0);
        EXPECT_EQ(f.last(), c.message) << c.width << " " << c.height << " " << c.margin;
        EXPECT_EQ(f.s.text(), before);
    }
}

TEST(ImageFormat, AFigureGoesToTheFigureLayoutAndAMissingTagToM0228) {
    image_sheet f;
    f.object = f.find(FSEG_FIGURE);
    f.cmd.Run();
    EXPECT_TRUE(f.dialogs.empty());
    ASSERT_EQ(f.figure_dialogs.size(), 1u) << f.last();
    EXPECT_EQ(f.figure_dialogs.back().mode, FORMAT_MODE_FIGURE);
    // A picture whose tag is not in the worksheet any more: nothing opens,
    // even after an earlier run left the block ready.
    f.object = f.find(FSEG_IMAGE);
    f.cmd.Run();
    ASSERT_EQ(f.dialogs.size(), 1u);
    f.s.doc.m_internalXml.clear();
    f.messages.clear();
    f.cmd.Run();
    EXPECT_EQ(f.dialogs.size(), 1u);
    EXPECT_EQ(f.last(), 228);
    EXPECT_EQ(f.cmd.ready, 0);
    // The size page's conversions.
    EXPECT_NEAR(ImagePercentToMm(200, 100), 52.91, 0.01);
    EXPECT_NEAR(ImageMmToPercent(300, 79.37), 100.0, 0.1);
}
