#include "main/format/ui/char_justify_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/format/format_test_support.h"

// The dialog over the real worksheet and composer: a width above the
// frame's is refused with M0226 and the dialog stays; Enter in the box does
// nothing; OK writes the run.
TEST(CCharJustifyDlg, RefusesATooWideRunThenApplies) {
    widgets_test_app();
    format_sheet f;
    f.select(u"問題");
    ASSERT_EQ(f.state.EditCharJustify(), 1);
    const std::size_t undo = f.s.commands.history().undo_count();
    CCharJustifyDlg d(f.state);
    d.show();
    EXPECT_EQ(d.windowTitle(), "文字の均等割付（字取り）");
    EXPECT_EQ(d.target_label()->text(), "問題（2.0字）");
    EXPECT_EQ(d.current_label()->text(), "2.0字");
    EXPECT_EQ(d.width_box()->text(), "2.0");
    EXPECT_FALSE(d.remove_button()->isEnabled()) << "no run yet";
    EXPECT_DOUBLE_EQ(d.minimum_width(), char_justify_minimum(f.state.justify.run_extent,
                                                             f.state.justify.reference_width));

    d.width_box()->setText("999");
    QTest::mouseClick(d.ok_button(), Qt::LeftButton);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].first, 226);
    EXPECT_EQ(f.messages[0].second,
              (std::vector<std::string>{"新しい文字列の幅",
                                        char_justify_range_text(d.minimum_width(), f.state.justify.max_width)}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f.s.text().find("問題</jidori>"), std::string::npos);

    d.width_box()->setText("4");
    d.width_box()->setFocus();
    QTest::keyClick(d.width_box(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter in the box neither closes nor applies";
    EXPECT_EQ(f.s.text().find("問題</jidori>"), std::string::npos);

    QTest::mouseClick(d.ok_button(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.changed(), 1);
    EXPECT_NE(without_caret(f.s.text()).find("<jidori width=\"4.0em\">問題</jidori>"), std::string::npos)
        << f.s.text();
    EXPECT_EQ(f.s.commands.history().undo_count(), undo + 1);
}

// "解除" over a justified run removes it and closes the dialog.
TEST(CCharJustifyDlg, RemoveTakesTheRunAway) {
    widgets_test_app();
    format_sheet f;
    f.caret_in(u"え");
    ASSERT_EQ(f.state.EditCharJustify(), 1);
    CCharJustifyDlg d(f.state);
    d.show();
    EXPECT_EQ(d.current_label()->text(), "4.0字") << "the run's own width";
    EXPECT_EQ(d.width_box()->text(), "4.0");
    ASSERT_TRUE(d.remove_button()->isEnabled());
    QTest::mouseClick(d.remove_button(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.changed(), 1);
    EXPECT_NE(without_caret(f.s.text()).find("あいうえお"), std::string::npos) << f.s.text();
}
