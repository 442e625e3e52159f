// A picture in the print's head, put there with 画像 as a teacher does, in
// every output order the print settings offer: the worksheet is saved with
// 名前を付けて保存 without a word, again, and the package opened by the next
// start of the program draws the picture in the head.
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/ui/block_window_test_support.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/insert_wiring.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/compose/frame_types.h"
#include "main/settings/ui/basic_style_page.h"
#include "main/settings/ui/setting_tab.h"
#include "platform/files/files_test_support.h"

namespace {

// The pixels of the view of the picture's own green.
int green_pixels(DummyView& view) {
    view.repaint();
    QApplication::processEvents();
    const QImage shot = view.grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += c.green() > 150 && c.red() < 60 && c.blue() < 60;
        }
    return n;
}

struct order_case {
    const char* name;
    std::vector<int> clicks;  // the basic page's controls the teacher clicks
    int32_t order;            // the worksheet's order after 適用
};

}  // namespace

TEST(PrintHeadPicture, AWorksheetWithAPictureInTheHeadSavesInEveryOrderAndOpensWithIt) {
    const order_case cases[] = {
        {"問題→答・解説", {}, MONDAITHENKAITO},
        {"問題のみ", {1584, 1585}, MONDAIONLY},
        {"問題ごとに答・解説", {1138}, ALTERNATE},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_folder files{"print_head_picture"};
        const fs::path package = files.root / "head.vnus";
        {
            sheet_window w(MONDAITHENKAITO, 3, 30);
            // The order chosen in the print settings and applied.
            {
                w.s.rec.script({ANSWER_OK});
                w.frame().navi().OnModeCommand(CMD_MODE_PRINT_SETTINGS);
                w.view().repaint();
                SettingTab* tab = w.frame().print_settings().tab();
                ASSERT_TRUE(tab);
                for (int id : c.clicks) {
                    auto* b = qobject_cast<QAbstractButton*>(tab->basic()->item(id));
                    ASSERT_TRUE(b) << id;
                    b->click();
                }
                qobject_cast<QPushButton*>(tab->findChild<QWidget*>("1266"))->click();
                w.frame().navi().OnModeCommand(CMD_MODE_PRINT_EDIT);
                w.view().repaint();
                QApplication::processEvents();
            }
            ASSERT_EQ(w.view().document_style().order, c.order);

            QImage img(120, 40, QImage::Format_RGB32);
            img.fill(QColor(0, 200, 0));
            const fs::path picture = files.root / "mark.png";
            ASSERT_TRUE(img.save(QString::fromStdString(picture.string())));
            w.caret_in(FRAME_PTHEADER, 0);
            ASSERT_EQ(InsertImageAt(w.frame(), picture), 1);
            ASSERT_NE(w.text().find("<figure src=\"mark.png\""), std::string::npos);
            EXPECT_GT(green_pixels(w.view()), 1000);

            w.s.rec.clear();
            FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
            EXPECT_EQ(w.frame().files().SaveWorksheetAs(), 1);
            EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{});
            w.s.rec.clear();
            EXPECT_EQ(w.frame().files().SaveWorksheetAs(), 1);
            EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{});
            FileDialogHooks() = {};
            w.s.app.ExitInstance();
        }
        ASSERT_TRUE(fs::exists(package));

        // The next start of the program opens the package: the picture is
        // drawn in the head.
        started s{kProgramFolder};
        ASSERT_EQ(s.app.InitInstance(), 1);
        s.frame().resize(1200, 900);
        s.frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.frame()));
        s.rec.clear();
        ASSERT_TRUE(s.frame().files().OpenWorksheet(package));
        EXPECT_EQ(s.rec.numbers(), std::vector<int>{});
        EXPECT_NE(s.view().document_text()->find("<figure src=\"mark.png\""), std::string::npos);
        EXPECT_GT(green_pixels(s.view()), 1000);
        // The answer sheet was saved whole, under its own head.
        const PrintTable& prints = *s.view().host().prints;
        ASSERT_GE(prints.count, 1);
        ASSERT_TRUE(prints.records[0].answer_text);
        EXPECT_NE(prints.records[0].answer_text->find("type=\"ptheader\""), std::string::npos)
            << *prints.records[0].answer_text;
        EXPECT_NE(prints.records[0].answer_text->find("type=\"mondai\""), std::string::npos)
            << *prints.records[0].answer_text;
        s.app.ExitInstance();
    }
}
