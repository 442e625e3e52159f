// The dialog 小問枠数指定 (QTest, offscreen): the up-down's range by
// command, the typed count held to 1 .. 99, 作成's checks with their
// messages (the dialog staying open), and the values left for the command.
#include "main/settings/ui/shomon_frame_number.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

struct count_dialog {
    QApplication& app = widgets_test_app();
    recording_answerer rec;
    CShomonFrameNumber d;
    sub_frame_room room{15, 0, 100, 500};
    explicit count_dialog(int mode) {
        d.mode = mode;
        d.shomon_size = 10.5;
        d.measure = [this](sub_frame_room& r) {
            r = room;
            return true;
        };
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    void type(const char* text) {
        d.count_edit()->clear();
        QTest::keyClicks(d.count_edit(), text);
    }
};

}  // namespace

TEST(ShomonFrameNumber, TheCountAndItsRange) {
    count_dialog t(SUBFRAME_SPLIT);
    EXPECT_EQ(t.d.windowTitle(), "小問枠数指定");
    EXPECT_EQ(t.d.button(1)->text(), "作成");
    EXPECT_EQ(t.d.count_edit()->text(), "2");
    t.type("150");
    EXPECT_EQ(t.d.count_edit()->text(), "99");
    t.type("0");
    EXPECT_EQ(t.d.count_edit()->text(), "1");
    // The up-down of 小問枠を分割 goes up to 30 and down to 2.
    t.type("29");
    t.d.Step(+1);
    t.d.Step(+1);
    EXPECT_EQ(t.d.count_edit()->text(), "30");
    t.type("3");
    t.d.Step(-1);
    t.d.Step(-1);
    EXPECT_EQ(t.d.count_edit()->text(), "2");
    // Adding a row starts at 1 and stops at 15.
    t.d.hide();
    t.d.mode = SUBFRAME_ADD_BELOW;
    t.d.show();
    EXPECT_EQ(t.d.count_edit()->text(), "1");
    t.type("15");
    t.d.Step(+1);
    EXPECT_EQ(t.d.count_edit()->text(), "15");
}

// 作成 against a cell of 100 pt, a mark of 15 pt and a number box of 25 pt
// (10.5 pt numbers): 3 frames with number cells do not fit (M0273 with 2)
// and the dialog stays; 2 do and the values are left; splitting the same
// cell takes 6, not 7; a new row in a 500 pt column takes 12, not 13 (M0356).
TEST(ShomonFrameNumber, CreateChecksTheRoom) {
    struct row {
        int mode;
        const char* count;
        int message;
        const char* most;  // in the message
    };
    const row rows[] = {
        {SUBFRAME_SPLIT_INSERT, "3", 273, "2以下"}, {SUBFRAME_SPLIT_INSERT, "2", 0, ""},
        {SUBFRAME_SPLIT, "7", 273, "6以下"},        {SUBFRAME_SPLIT, "6", 0, ""},
        {SUBFRAME_ADD_ABOVE, "13", 356, "12以下"},  {SUBFRAME_ADD_ABOVE, "12", 0, ""},
    };
    for (const row& r : rows) {
        count_dialog t(r.mode);
        t.type(r.count);
        t.d.OnOK();
        if (r.message == 0) {
            EXPECT_TRUE(t.rec.numbers().empty()) << r.mode << " " << r.count;
            EXPECT_EQ(t.d.result(), QDialog::Accepted) << r.mode;
        } else {
            ASSERT_EQ(t.rec.numbers(), std::vector<int>{r.message}) << r.mode << " " << r.count;
            EXPECT_NE(t.rec.messages[0].text.find(r.most), std::string::npos) << t.rec.messages[0].text;
            EXPECT_TRUE(t.d.isVisible());
        }
        EXPECT_EQ(t.d.SubFrameCount, std::atoi(r.count));
        EXPECT_EQ(t.d.SubFrameNumberWidth, 25.0);
    }

    // Split and insert beside a number cell of 10 pt: the neighbour is left
    // for the command.
    count_dialog t(SUBFRAME_SPLIT_INSERT);
    t.room.has_left = true;
    t.room.left_pt = 10;
    t.room.left_mm = 3.63;
    t.type("3");
    t.d.OnOK();
    EXPECT_TRUE(t.rec.numbers().empty());
    EXPECT_EQ(t.d.SubFrameLeftIsCell, 1);
    EXPECT_DOUBLE_EQ(t.d.SubFrameLeftWidth, 3.63);
}
