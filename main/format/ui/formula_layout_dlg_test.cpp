// The layout dialog of formulas and figures (QTest, offscreen) over the
// formula format command on a worksheet with a formula and a figure object
// and their pictures: what it opens with, the buttons it enables, and what
// an Apply writes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/menu_edit_test_support.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/commands/object_parts.h"
#include "main/document/files/figure_zoom.h"
#include "main/format/ui/formula_layout_dlg.h"

namespace {

// Joins the format command to a test worksheet. The callbacks capture this and read object when
// they are called, so a test sets object after construction and before Run; the fixture must not
// be copied or moved.
struct layout_dialog_sheet {
    // The widgets' application before the sheet's, which would otherwise
    // make a plain one first.
    QApplication& app = widgets_test_app();
    menu_sheet s;
    CFormulaFormatCmd cmd;
    int object = -1;
    std::vector<int> messages;
    layout_dialog_sheet() {
        formula_format_env env;
        env.commands = &s.commands;
        env.selected_object = [this] { return object; };
        env.part_folder = [this](int segment) {
            part_folder_place p;
            p.segs = &s.ctx();
            p.paths.problems = &s.d.problems;
            return GetObjectPartFolder(p, segment);
        };
        // Records the message number and answers OK at once, so a refused value leaves its number
        // in messages and no box waits for a click.
        env.ui.message = [this](int n, const std::vector<std::string>&, int) {
            messages.push_back(n);
            return SETTINGS_ANSWER_OK;
        };
        cmd.attach(env);
    }
    // The first segment of the kind, in worksheet order, or -1 when there is none.
    int find(int32_t kind) {
        for (int i = 0; i < s.ctx().seg_count; ++i)
            if (s.seg(i).kind == kind) return i;
        return -1;
    }
    // The first tag beginning with start, through its closing "/>" (the + 2 takes in those two
    // characters); empty when the text has no such tag.
    std::string tag(const char* start) {
        const std::size_t at = s.text().find(start);
        return at == std::string::npos ? std::string() : s.text().substr(at, s.text().find("/>", at) + 2 - at);
    }
};

}  // namespace

TEST(CFormulaLayoutDlg, AFormulaOpensUnwrappedAndAppliesTheWrapAndMargin) {
    layout_dialog_sheet f;
    f.object = f.find(FSEG_FORMULA);
    formula_layout_request opened;
    bool shown = false;
    formula_format_env env = f.cmd.env();
    // Takes the request in place of opening a dialog. The env is a copy of the attached one, so
    // the other callbacks stay, and it takes effect only through the second attach.
    env.open_dialog = [&](const formula_layout_request& r) {
        opened = r;
        shown = true;
    };
    f.cmd.attach(env);
    f.cmd.Run(FORMAT_MODE_FORMULA);
    ASSERT_TRUE(shown);
    CFormulaLayoutDlg d(f.cmd, opened);
    EXPECT_EQ(d.windowTitle(), "数式の書式設定");
    EXPECT_TRUE(d.wrap_none()->isChecked());
    EXPECT_TRUE(d.align_center()->isChecked());
    EXPECT_TRUE(d.align_top()->isEnabled());
    // isHidden and not isVisible: the dialog itself is never shown here, so isVisible would be
    // false for everything in it.
    EXPECT_TRUE(d.zoom_group()->isHidden());
    EXPECT_EQ(d.top_box()->text(), "0.0");

    QTest::mouseClick(d.wrap_left(), Qt::LeftButton);
    EXPECT_TRUE(d.wrap_left()->isChecked());
    EXPECT_FALSE(d.align_top()->isEnabled());
    d.top_box()->setText("2.5");
    // Enter in a box applies nothing.
    d.top_box()->setFocus();
    QTest::keyClick(d.top_box(), Qt::Key_Return);
    // The left wrap is already chosen in the dialog, so an Apply set off by Enter would have
    // written float= into the tag.
    EXPECT_EQ(f.tag("<mobj ").find("float="), std::string::npos);
    QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    const std::string tag = f.tag("<mobj ");
    EXPECT_NE(tag.find("float=\"left\""), std::string::npos) << tag;
    // The order is top, bottom, left, right: the 2.5 typed in the top box comes first, with two
    // decimals.
    EXPECT_NE(tag.find("margin=\"2.50mm,0.00mm,0.00mm,0.00mm\""), std::string::npos) << tag;
    QTest::mouseClick(d.wrap_none(), Qt::LeftButton);
    EXPECT_TRUE(d.align_top()->isEnabled());
}

TEST(CFormulaLayoutDlg, AFiguresZoomShowsAndIsWritten) {
    layout_dialog_sheet f;
    f.object = f.find(FSEG_FIGURE);
    formula_layout_request opened;
    formula_format_env env = f.cmd.env();
    env.open_dialog = [&](const formula_layout_request& r) { opened = r; };
    f.cmd.attach(env);
    f.cmd.Run(FORMAT_MODE_FIGURE);
    // Without a zoom file the reads of the stored zoom below would have nothing to look at, so the
    // test stops here.
    ASSERT_FALSE(opened.zoom_file.empty());
    CFormulaLayoutDlg d(f.cmd, opened);
    EXPECT_EQ(d.windowTitle(), "関数・図形の書式設定");
    EXPECT_FALSE(d.zoom_group()->isHidden());
    EXPECT_EQ(d.zoom_box()->text(), "100");
    d.zoom_box()->setText("150");
    QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    // One Apply writes the zoom to two places: the tag's fw and the figure's zoom file, which then
    // reads 150.
    EXPECT_NE(f.tag("<dobj ").find("fw=\"6000\""), std::string::npos) << f.tag("<dobj ");
    EXPECT_EQ(ReadFigureZoom(opened.zoom_file), 150);
    // Three digits fit the box, so 600 gets as far as the command, which answers with message 390
    // and leaves the stored 150 alone.
    d.zoom_box()->setText("600");
    QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    EXPECT_EQ(f.messages.back(), 390);
    EXPECT_EQ(ReadFigureZoom(opened.zoom_file), 150);
    // result() starts at 0 and accept would make it 1, so two Applies have passed without
    // accepting the dialog.
    EXPECT_EQ(d.result(), 0);  // Apply never ends the dialog
}
