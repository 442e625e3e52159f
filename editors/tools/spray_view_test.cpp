// The spray tool on the drawing view offscreen: the dots appear on the view
// while the button is held (the worker queues them, the view's timer draws
// them) and the stroke becomes one spray figure on release.
#include "editors/figure/shapes/shapes_spray.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/spray_tool.h"

namespace {

class SprayView : public FigureViewTools {
  protected:
    // The dark pixels of the view around a point.
    int DarkAround(QPoint at) {
        const QImage shot = view->viewport()->grab().toImage();
        int dark = 0;
        for (int y = at.y() - 30; y <= at.y() + 30; ++y)
            for (int x = at.x() - 30; x <= at.x() + 30; ++x)
                if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 100) ++dark;
        return dark;
    }
};

TEST_F(SprayView, AStrokeIsPaintedWhileHeldAndBecomesOneFigure) {
    tools().OnCommand(32860);
    auto* spray = dynamic_cast<ZcDrawSprayController*>(current());
    ASSERT_NE(spray, nullptr);
    const QPoint at(300, 250);
    const int before = DarkAround(at);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(spray->Running());
    // Held: the view shows dots before the button is released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return DarkAround(at) > before + 10; }, 10000));
    EXPECT_TRUE(db().Root().Children().empty());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(spray->Running());
    ASSERT_EQ(db().Root().GetChildCount(), 1);
    auto* figure = dynamic_cast<ZmSpray*>(db().Root().GetChildAt(0));
    ASSERT_NE(figure, nullptr);
    EXPECT_GE(figure->LocalPoints().size(), 2u);
    QApplication::processEvents();
    EXPECT_GT(DarkAround(at), before + 10);
}

}  // namespace
