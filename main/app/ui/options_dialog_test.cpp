// "オプション" in the main window (QTest, offscreen): the interval's two
// refusals keep the dialog open and store nothing; "保存" stores the values,
// rewrites the settings file and restarts the backup timer; "閉じる" stores
// nothing.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/marlo_app.h"
#include "main/settings/ui/option_dlg.h"

namespace {

// Runs the command; act works on the open dialog.
bool run_options(started& s, const std::function<void(OptionDlg&)>& act) {
    bool seen = false;
    // Queued before the command because execute does not return until the dialog closes; the
    // zero-delay timer fires inside the dialog's own event loop, where it is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<OptionDlg*>(QApplication::activeModalWidget());
        // Without an options dialog seen stays false, so the caller's ASSERT_TRUE fails instead of
        // passing with act never run.
        if (!d) return;
        seen = true;
        act(*d);
        // A dialog that act left open would keep execute waiting and hang the test.
        if (d->isVisible()) d->reject();
    });
    s.frame().commands().execute(CMD_OPTIONS);
    return seen;
}

}  // namespace

TEST(OptionsDialog, IntervalRefusalsThenSaveWritesTheFileAndTheTimer) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    VarnoSettings& settings = s.app.session.settings;
    // Known start values: with backup off the interval box starts disabled, and marks value 1
    // shows the paragraph marks alone.
    settings.AutomaticSaveFlg = 0;
    settings.EditStringDisplayFlg = 1;
    const VarnoSettings before = settings;
    ASSERT_TRUE(run_options(s, [&](OptionDlg& d) {
        EXPECT_EQ(d.windowTitle(), "オプション");
        EXPECT_TRUE(d.paragraph_marks()->isChecked());
        EXPECT_FALSE(d.break_marks()->isChecked());
        EXPECT_FALSE(d.interval_box()->isEnabled()) << "no backup: no interval";
        d.backup_box()->click();
        EXPECT_TRUE(d.interval_box()->isEnabled());
        d.book_screen()->click();
        EXPECT_FALSE(d.edit_screen()->isChecked());
        d.manual_switch()->click();
        d.break_marks()->click();
        d.alignment_marks()->click();
        // Each text is tried in the same open dialog. An empty box is refused with the same
        // message as 0, while 121 is over the upper limit and gets the other one.
        for (const auto& [text, message] : {std::pair{"0", 158}, std::pair{"121", 157}, std::pair{"", 158}}) {
            s.rec.clear();
            d.interval_box()->setText(text);
            QTest::mouseClick(d.save_button(), Qt::LeftButton);
            EXPECT_EQ(s.rec.numbers(), std::vector<int>{message}) << text;
            EXPECT_TRUE(d.isVisible()) << text;
            // The backup box is already ticked here, so a save that stored anything before
            // checking the interval would turn this flag from 0 to 1.
            EXPECT_EQ(settings.AutomaticSaveFlg, before.AutomaticSaveFlg) << "nothing stored";
        }
        d.interval_box()->setText("15");
        QTest::mouseClick(d.save_button(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }));
    EXPECT_EQ(settings.OptionDisplayFlg, 1);
    EXPECT_EQ(settings.ShortCutDisplayFlg, 1);
    EXPECT_EQ(settings.ViewSwitchModeFlg, 1);
    // The marks are bits of one number: the 1 set at the start stays, and the two boxes clicked
    // add 2 and 4, giving 7.
    EXPECT_EQ(settings.EditStringDisplayFlg, 7);
    EXPECT_EQ(settings.AutomaticSaveFlg, 1);
    EXPECT_EQ(settings.AutomaticSaveInterval, 15);
    // A fresh record filled from the data folder, so these values come from the written file and
    // not from the session's memory.
    VarnoSettings read;
    ASSERT_GT(read_varno_settings(read, s.app.session.data_root), 0);
    EXPECT_EQ(read.OptionDisplayFlg, 1);
    EXPECT_EQ(read.ViewSwitchModeFlg, 1);
    EXPECT_EQ(read.EditStringDisplayFlg, 7);
    EXPECT_EQ(read.AutomaticSaveFlg, 1);
    EXPECT_EQ(read.AutomaticSaveInterval, 15);
    // The whole file reads back as the record holds it.
    EXPECT_EQ(format_varno_settings(read), format_varno_settings(settings));
    QTimer& timer = s.frame().files().backup_timer();
    EXPECT_TRUE(timer.isActive());
    // The setting is in minutes and the timer in milliseconds: 15 gives 900000.
    EXPECT_EQ(timer.interval(), 15 * 60000);

    // Backup switched off stops the timer though an interval is stored.
    ASSERT_TRUE(run_options(s, [&](OptionDlg& d) {
        // The dialog opens with the stored flag 1, so this click unticks the box.
        d.backup_box()->click();
        EXPECT_FALSE(d.interval_box()->isEnabled());
        QTest::mouseClick(d.save_button(), Qt::LeftButton);
    }));
    EXPECT_EQ(settings.AutomaticSaveFlg, 0);
    EXPECT_EQ(settings.AutomaticSaveInterval, 15);
    EXPECT_FALSE(timer.isActive());
}

TEST(OptionsDialog, CloseStoresNothing) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    VarnoSettings& settings = s.app.session.settings;
    const int32_t marks = settings.EditStringDisplayFlg, mode = settings.ViewSwitchModeFlg;
    VarnoSettings file_before;
    // The return value is only kept for comparison with the second read, so the test does not
    // depend on what the file held at the start.
    const int lines = read_varno_settings(file_before, s.app.session.data_root);
    s.rec.clear();
    ASSERT_TRUE(run_options(s, [&](OptionDlg& d) {
        d.paragraph_marks()->click();
        d.manual_switch()->click();
        // Saving would refuse 0 with message 158, so its absence below shows that closing skips
        // the check.
        d.interval_box()->setText("0");
        QTest::mouseClick(d.close_button(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted) << "the view redraws after either button";
    }));
    EXPECT_FALSE(s.rec.shown(158)) << "closing checks nothing";
    EXPECT_EQ(settings.EditStringDisplayFlg, marks);
    EXPECT_EQ(settings.ViewSwitchModeFlg, mode);
    VarnoSettings file_after;
    EXPECT_EQ(read_varno_settings(file_after, s.app.session.data_root), lines);
    EXPECT_EQ(file_after.EditStringDisplayFlg, file_before.EditStringDisplayFlg);
}
