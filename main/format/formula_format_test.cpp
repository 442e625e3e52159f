// The formula format command over a worksheet holding a formula object and a
// figure object with their part pictures (the editing commands' menu sheet):
// locating the object the view chose, reading its layout, each Apply of the
// dialog's values committed as one undo step, the figure's zoom file written
// only after a store that composed.
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/menu_edit_test_support.h"
#include "main/commands/object_parts.h"
#include "main/document/files/figure_zoom.h"
#include "main/format/formula_format.h"

namespace fs = std::filesystem;

namespace {

struct layout_sheet {
    menu_sheet s;
    CFormulaFormatCmd cmd;
    int object = -1;
    std::vector<std::pair<int, std::vector<std::string>>> messages;
    std::vector<formula_layout_request> dialogs;

    layout_sheet() {
        formula_format_env env;
        env.commands = &s.commands;
        env.selected_object = [this] { return object; };
        env.part_folder = [this](int segment) { return GetObjectPartFolder(place(), segment); };
        env.open_dialog = [this](const formula_layout_request& r) { dialogs.push_back(r); };
        env.ui.message = [this](int n, const std::vector<std::string>& args, int) {
            messages.emplace_back(n, args);
            return SETTINGS_ANSWER_OK;
        };
        cmd.attach(env);
    }
    part_folder_place place() {
        part_folder_place p;
        p.segs = &s.ctx();
        p.paths.problems = &s.d.problems;
        return p;
    }
    // The first composed segment of the kind.
    int find(int32_t kind) {
        for (int i = 0; i < s.ctx().seg_count; ++i)
            if (s.seg(i).kind == kind) return i;
        return -1;
    }
    // The object's tag in the stored worksheet.
    std::string tag(const char* start) {
        const std::string& t = s.text();
        const std::size_t at = t.find(start);
        return at == std::string::npos ? std::string() : t.substr(at, t.find("/>", at) + 2 - at);
    }
    int last_message() const { return messages.empty() ? 0 : messages.back().first; }
    fs::path zoom_file() {
        const int fig = find(FSEG_FIGURE);
        return GetObjectPartFolder(place(), fig) / (MakePartStem(s.seg(fig).figure.part_index) + ".txt");
    }
    formula_layout_values opened() const {
        const formula_layout_request& r = dialogs.back();
        formula_layout_values v;
        v.float_type = r.float_type;
        v.valign = r.valign;
        v.top = r.top;
        v.right = r.right;
        v.bottom = r.bottom;
        v.left = r.left;
        v.zoom = r.zoom;
        return v;
    }
};

}  // namespace

TEST(FormulaFormat, AFormulaOpensUnwrappedAndCentredAndAppliesTheLayout) {
    layout_sheet f;
    f.object = f.find(FSEG_FORMULA);
    ASSERT_GT(f.object, 0);
    f.cmd.Run(FORMAT_MODE_FORMULA);
    ASSERT_EQ(f.dialogs.size(), 1u) << f.last_message();
    formula_layout_values v = f.opened();
    EXPECT_EQ(f.dialogs.back().mode, FORMAT_MODE_FORMULA);
    EXPECT_TRUE(f.dialogs.back().zoom_file.empty());
    EXPECT_EQ(v.float_type, OBJECT_FLOAT_NONE);
    EXPECT_EQ(v.valign, OBJECT_VALIGN_CENTER);

    const std::size_t undo_before = f.s.commands.history().undo_count();
    v.float_type = OBJECT_FLOAT_LEFT;
    v.top = 2.5;
    EXPECT_EQ(f.cmd.ApplyDialogValues(v, FORMAT_MODE_FORMULA, {}), 1) << f.last_message();
    const std::string tag = f.tag("<mobj ");
    EXPECT_NE(tag.find("float=\"left\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("valign=\"center\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("margin=\"2.50mm,0.00mm,0.00mm,0.00mm\""), std::string::npos) << tag;
    EXPECT_NE(f.s.text().find("<caret /><mobj "), std::string::npos);
    expect_sound(f.s, "formula layout");

    // A second Apply rebuilds from the texts taken when the command began
    // and replaces the first: one object, two undo steps.
    v.float_type = OBJECT_FLOAT_RIGHT;
    EXPECT_EQ(f.cmd.ApplyDialogValues(v, FORMAT_MODE_FORMULA, {}), 1);
    EXPECT_NE(f.tag("<mobj ").find("float=\"right\""), std::string::npos);
    std::size_t objects = 0;
    for (std::size_t at = f.s.text().find("<mobj "); at != std::string::npos; at = f.s.text().find("<mobj ", at + 1))
        ++objects;
    EXPECT_EQ(objects, 1u);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo_before + 2);

    // Opened again: the stored margin shows with its number.
    f.object = f.find(FSEG_FORMULA);
    f.cmd.Run(FORMAT_MODE_FORMULA);
    ASSERT_EQ(f.dialogs.size(), 2u);
    EXPECT_DOUBLE_EQ(f.dialogs.back().top, 2.5);
    EXPECT_EQ(f.dialogs.back().float_type, OBJECT_FLOAT_RIGHT);
}

TEST(FormulaFormat, TheDialogsChecksRefuseWithTheirMessages) {
    layout_sheet f;
    f.object = f.find(FSEG_FORMULA);
    f.cmd.Run(FORMAT_MODE_FORMULA);
    ASSERT_EQ(f.dialogs.size(), 1u);
    const std::string before = f.s.text();
    ASSERT_GT(f.s.ctx().column_width, 0);
    struct refusal {
        double top, left, right;
        int zoom, message;
    };
    const refusal cases[] = {
        {101, 0, 0, 100, 230},   // a margin above 100 mm
        {-1, 0, 0, 100, 230},    // below 0
        {0, 0, 0, 0, 390},       // a zoom of 0
        {0, 0, 0, 501, 390},     // above 500
        {0, 100, 100, 100, 143}, // the object and its margins wider than the column
    };
    for (const refusal& c : cases) {
        formula_layout_values v = f.opened();
        v.top = c.top;
        v.left = c.left;
        v.right = c.right;
        v.zoom = c.zoom;
        EXPECT_EQ(f.cmd.ApplyDialogValues(v, FORMAT_MODE_FORMULA, {}), 0);
        EXPECT_EQ(f.last_message(), c.message) << c.top << " " << c.left << " " << c.zoom << " column "
                                               << f.s.ctx().column_width;
        EXPECT_EQ(f.s.text(), before);
    }
    EXPECT_EQ(f.messages[0].second, (std::vector<std::string>{"0", "100"}));
    EXPECT_EQ(f.messages[2].second, (std::vector<std::string>{"1", "500"}));
}

TEST(FormulaFormat, NothingToFormatOrAnUnknownLayoutGivesM0228) {
    layout_sheet f;
    // A character is no object.
    f.object = f.s.at({u"解く"});
    f.cmd.Run(FORMAT_MODE_FORMULA);
    EXPECT_EQ(f.last_message(), 228);
    EXPECT_TRUE(f.dialogs.empty());
    // A float value the table does not know ("Left").
    std::string text = f.s.text();
    const std::size_t at = text.find("<mobj ");
    text.insert(at + 6, "float=\"Left\" ");
    f.s.doc.SetXmlText(text);
    ASSERT_EQ(f.s.doc.Recompose(2, f.s.style, 0), 0);
    f.s.d.draw();
    f.messages.clear();
    f.object = f.find(FSEG_FORMULA);
    f.cmd.Run(FORMAT_MODE_FORMULA);
    EXPECT_EQ(f.last_message(), 228);
    EXPECT_TRUE(f.dialogs.empty());
}

TEST(FormulaFormat, ScalingFollowsTheZoomFromThePreviousOne) {
    CFormulaFormatCmd cmd;
    cmd.tagPosition = 1;
    cmd.tagHead = u"<dobj id=\"90000003_frm002\" fw=\"2000\" fh=\"1500\" ";
    cmd.previousZoom = 100;
    const std::pair<int, std::pair<const char16_t*, const char16_t*>> steps[] = {
        {150, {u"fw=\"3000\"", u"fh=\"2250\""}}, {150, {u"fw=\"3000\"", u"fh=\"2250\""}}, {99, {u"fw=\"1980\"", u"fh=\"1485\""}}};
    for (const auto& [zoom, sizes] : steps) {
        cmd.ScaleToZoom(zoom);
        EXPECT_NE(cmd.tagHead.find(sizes.first), std::u16string::npos) << zoom;
        EXPECT_NE(cmd.tagHead.find(sizes.second), std::u16string::npos) << zoom;
    }
    double t = 0, r = 0, b = 0, l = 0;
    parse_object_margin(u"2.50mm,1mm,,3.25mm", t, r, b, l);
    EXPECT_DOUBLE_EQ(t, 2.5);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
    EXPECT_DOUBLE_EQ(l, 3.25);
    EXPECT_EQ(format_object_margin(2.5, 0, 1, 3.25), u"2.50mm,0.00mm,1.00mm,3.25mm");
}

TEST(FormulaFormat, AFiguresZoomRescalesItAndIsWrittenAfterTheStore) {
    layout_sheet f;
    f.object = f.find(FSEG_FIGURE);
    ASSERT_GT(f.object, 0);
    const fs::path zoom = f.zoom_file();
    // A text file without a zoom line opens at 100 %.
    {
        std::ofstream(zoom, std::ios::binary) << "school=1\r\n";
    }
    f.cmd.Run(FORMAT_MODE_FIGURE);
    ASSERT_EQ(f.dialogs.size(), 1u) << f.last_message();
    EXPECT_EQ(f.dialogs.back().mode, FORMAT_MODE_FIGURE);
    EXPECT_EQ(f.dialogs.back().zoom_file, zoom);
    EXPECT_EQ(f.dialogs.back().zoom, 100);
    formula_layout_values v = f.opened();
    v.zoom = 150;
    EXPECT_EQ(f.cmd.ApplyDialogValues(v, FORMAT_MODE_FIGURE, zoom), 1) << f.last_message();
    const std::string tag = f.tag("<dobj ");
    EXPECT_NE(tag.find("fw=\"6000\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("fh=\"3000\""), std::string::npos) << tag;
    EXPECT_EQ(ReadFigureZoom(zoom), 150);
    std::ifstream in(zoom, std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines, "school=1\r\nzoom=150\r\n");
}

// A store that does not go through leaves the zoom file alone: a damaged
// text the marking refuses, and a worksheet the composer refuses.
TEST(FormulaFormat, AFailedStoreReportsItAndLeavesTheZoomFile) {
    layout_sheet f;
    f.object = f.find(FSEG_FIGURE);
    const fs::path zoom = f.zoom_file();
    ASSERT_EQ(WriteFigureZoom(zoom, 100), 0);
    f.cmd.Run(FORMAT_MODE_FIGURE);
    ASSERT_EQ(f.dialogs.size(), 1u);
    const std::string before = f.s.text();

    // The marking fails on a broken character unit in the kept text.
    const std::u16string kept_after = f.cmd.textAfter;
    // (A character is nine digits in the internal form: "を" ends in 3092.)
    const std::size_t unit = f.cmd.textAfter.find(u"3092");
    ASSERT_NE(unit, std::u16string::npos);
    f.cmd.textAfter.insert(unit, u"7");
    formula_layout_values v = f.opened();
    v.zoom = 150;
    EXPECT_EQ(f.cmd.ApplyDialogValues(v, FORMAT_MODE_FIGURE, zoom), 0);
    EXPECT_EQ(f.last_message(), 403);
    EXPECT_EQ(ReadFigureZoom(zoom), 100);
    EXPECT_EQ(f.s.text(), before);

    // The composer refuses the worksheet.
    f.cmd.textAfter = kept_after;
    refuse_next_composition(f.s.commands, f.s.doc, f.s.style);
    v = f.opened();
    v.zoom = 150;
    f.messages.clear();
    EXPECT_EQ(f.cmd.ApplyDialogValues(v, FORMAT_MODE_FIGURE, zoom), 0);
    EXPECT_EQ(f.last_message(), 403);
    EXPECT_EQ(ReadFigureZoom(zoom), 100);
    EXPECT_EQ(f.s.text(), before);
}
