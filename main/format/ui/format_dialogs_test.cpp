// The paragraph properties dialog and the picture format dialog (QTest,
// offscreen) over the editing commands' real worksheets: what they open
// with, the controls they enable, and what "適用" writes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/menu_edit_test_support.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/commands/image_insert.h"
#include "main/format/ui/image_property_dlg.h"
#include "main/format/ui/paragraph_property_dlg.h"

namespace fs = std::filesystem;

// The open_dialog callback stands in for the modal dialog: it builds the dialog on the state the
// command prepared and presses Apply without exec(), so nothing waits for a user. The opened flag
// proves that the callback ran, since expectations inside it would otherwise be skipped silently.
TEST(CParagraphPropertyDlg, TheFirstLineChoiceSetsTheWidthAndApplyWritesIt) {
    widgets_test_app();
    menu_sheet s;
    s.caret(s.at({u"二つ目"}), 1);
    paragraph_command_env env;
    env.commands = &s.commands;
    bool opened = false;
    env.open_dialog = [&](ParagraphDialogState& state) {
        opened = true;
        CParagraphPropertyDlg d(state, s.commands, env.ui);
        EXPECT_EQ(d.windowTitle(), "段落のプロパティ");
        EXPECT_EQ(d.alignment_box()->count(), 4);
        EXPECT_EQ(d.first_line_box()->currentText(), "なし");
        EXPECT_FALSE(d.width_box()->isEnabled());
        d.first_line_box()->setCurrentIndex(1);  // 字下げ
        EXPECT_TRUE(d.width_box()->isEnabled());
        EXPECT_EQ(d.width_box()->text(), "1.0");
        d.width_box()->setText("1.5");
        // Centring locks the left indent and going back to the first entry frees it, which is also
        // why the tag is expected to say "left" below.
        d.alignment_box()->setCurrentIndex(1);  // 中央揃え
        EXPECT_FALSE(d.left_indent_box()->isEnabled());
        d.alignment_box()->setCurrentIndex(0);  // 左揃え
        EXPECT_TRUE(d.left_indent_box()->isEnabled());
        QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    };
    ASSERT_EQ(OpenParagraphProperties(env), 1);
    ASSERT_TRUE(opened);
    // Searching backwards from the paragraph's text finds its own opening tag, and cutting at the
    // next '>' keeps attributes of other paragraphs from satisfying the checks.
    const std::size_t at = s.text().rfind("<p ", s.text().find("二つ目"));
    const std::string tag = s.text().substr(at, s.text().find('>', at) - at);
    EXPECT_NE(tag.find("indent=\"1.50em\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("indent2=\"0.00em\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("text-align=\"left\""), std::string::npos) << tag;
    expect_sound(s, "paragraph dialog");
}

TEST(CImagePropertyDlg, HalfTheWidthKeepsTheProportionAndApplies) {
    widgets_test_app();
    menu_sheet s;
    part_folder_place place;
    place.segs = &s.ctx();
    place.paths.problems = &s.d.problems;
    insert_command_env ins;
    ins.commands = &s.commands;
    ins.parts = place;
    s.caret(s.at({u"二つ目"}) + 2, 1);
    std::string rows;
    // Each PNG row is one filter byte followed by 400 one-byte pixels, hence 401 bytes for an
    // image 400 wide.
    for (int y = 0; y < 300; ++y) rows += std::string(401, '\0');
    const fs::path png = s.root.root / "photo.png";
    std::ofstream(png, std::ios::binary) << png_file(400, 300, 8, 0, "", "", rows);
    ASSERT_EQ(InsertImage(ins, png), 1);
    // Stays -1 when no image segment exists; otherwise the loop stops at the first one.
    int image = -1;
    for (int i = 0; i < s.ctx().seg_count && image < 0; ++i)
        if (s.seg(i).kind == FSEG_IMAGE) image = i;
    CImageFormatCmd cmd;
    image_format_env env;
    env.commands = &s.commands;
    env.selected_object = [image] { return image; };
    env.part_folder = [&](int32_t head, int32_t problem) { return BuildPartsFolderPath(place, problem, head); };
    bool opened = false;
    env.open_dialog = [&](const image_format_request& r) {
        opened = true;
        CImagePropertyDlg d(cmd, r);
        EXPECT_EQ(d.tabs()->count(), 2);
        EXPECT_EQ(d.tabs()->tabText(0), "サイズ");
        EXPECT_EQ(d.size_page()->width_percent_box()->text(), "100");
        EXPECT_TRUE(d.size_page()->keep_box()->isChecked());
        d.size_page()->width_percent_box()->setText("50");
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the
        // page carry the width over to the height.
        emit d.size_page()->width_percent_box()->textEdited("50");
        EXPECT_EQ(d.size_page()->height_percent_box()->text(), "50");
        QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    };
    cmd.attach(env);
    cmd.Run();
    ASSERT_TRUE(opened);
    // At 96 pixels per inch 400 x 300 pixels are 300 x 225 points, and half of that is 150 x
    // 112.5.
    EXPECT_NE(s.text().find("width=\"150.000000pt\" height=\"112.500000pt\""), std::string::npos) << s.text();
}
