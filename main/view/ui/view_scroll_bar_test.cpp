// The view's scroll bars (offscreen): a change of range, page step or value
// repaints the bar only when its picture changes, and what the screen shows
// is always what the bar would paint now.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/ui/common/widgets_test_support.h"
#include "main/view/ui/view_scroll_bar.h"

namespace {

struct paint_counter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

TEST(ViewScrollBar, RepaintsOnlyWhenItsPictureChanges) {
    widgets_test_app();
    QWidget host;
    host.resize(40, 600);
    view_scroll_bar bar(Qt::Vertical, &host);
    bar.setGeometry(0, 0, 17, 600);
    bar.setRange(0, 400000);
    bar.setPageStep(600);
    bar.setValue(100);
    paint_counter counter;
    bar.installEventFilter(&counter);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();
    struct step {
        const char* what;
        int maximum, page, value;
        bool repaints;
    };
    const step steps[] = {
        {"a line longer", 400020, 600, 100, false},
        {"two lines longer again", 400060, 600, 100, false},
        {"scrolled by a line", 400060, 600, 120, false},
        {"scrolled a third of the way", 400060, 600, 130000, true},
        {"twice as long", 800000, 600, 130000, true},
        {"a larger page step", 800000, 200000, 130000, true},
        {"scrolled to the end", 800000, 200000, 800000, true},
        {"a line longer at the end", 800020, 200000, 800000, true},
        {"nothing to scroll", 0, 200000, 0, true},
    };
    for (const step& st : steps) {
        const int before = counter.paints;
        bar.setRange(0, st.maximum);
        bar.setPageStep(st.page);
        bar.setValue(st.value);
        QApplication::processEvents();
        EXPECT_EQ(counter.paints > before, st.repaints) << st.what;
        // The screen's picture of the bar is the one it paints in this state.
        const QImage shown = host.screen()->grabWindow(host.winId()).toImage().copy(bar.geometry());
        const QImage now = bar.grab().toImage();
        ASSERT_EQ(shown.size(), now.size()) << st.what;
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == now.convertToFormat(QImage::Format_RGB32)) << st.what;
    }
}
