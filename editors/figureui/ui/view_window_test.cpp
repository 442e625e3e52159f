// The drawing view as the caret's window and the drawing's listener,
// offscreen: the caret inverts what it covers and goes with hiding, the
// input method's composition window stands at the caret, the caret leaving
// the formula reaches the control, a changed figure repaints its areas
// grown by 8 pixels, the receivers set the cursor, and the mouse receivers
// draw on a real device that shows at once; the figure editor's background
// picture stands at the page's origin until it is cleared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "editors/figureui/ui/view.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"
#include "platform/gdi/gdi_dc.h"

namespace {

// A drawing that notes the clip box of every drawing pass and a listener.
struct clip_model : ZvViewModel {
    std::vector<gdi_rect> clips;
    zv_model_listener* listener = nullptr;
    void Draw(gdi_dc* dc, int) override { clips.push_back(dc->clip_box()); }
    void SetListener(zv_model_listener* l) override { listener = l; }
};

struct site : ZvControlSite {
    std::vector<std::pair<bool, int>> lost;
    void FireFocusLost(bool need_save, int direction) override { lost.push_back({need_save, direction}); }
};

struct receivers : ZvViewEventReceiver, ZvMouseEventReceiver {
    ZvViewManager* manager = nullptr;
    gdi_rect ibeam_area{1000, 1000, 5000, 5000};
    bool had_dc = false;
    void OnSetCursor(gdi_point* p, gdi_dc*) override {
        if (zm_in(*p)) manager->SetCursor(zv_cursor::ibeam);
    }
    bool zm_in(gdi_point p) const {
        return p.x >= ibeam_area.left && p.x < ibeam_area.right && p.y >= ibeam_area.top && p.y < ibeam_area.bottom;
    }
    void OnLButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc* dc) override {
        had_dc = dc != nullptr;
        if (!dc) return;
        // Inverts a square at the press, as the tools draw their feedback.
        const int old = dc->set_rop2(GDI_R2_NOT);
        dc->paint_region(gdi_region({x, y, x + 500, y + 500}));
        dc->set_rop2(old);
    }
};

class ViewWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        widgets_test_app();
        view = std::make_unique<ZvView>(manager, &model);
        view->control = &control;
        view->resize(500, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
    }
    QImage Shot() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    ZvViewManager manager{zv_variant::control};
    clip_model model;
    site control;
    std::unique_ptr<ZvView> view;
};

}  // namespace

TEST_F(ViewWindow, TheCaretInvertsWhatItCoversUntilItIsHidden) {
    const QImage before = Shot();
    ASSERT_TRUE(view->create_caret(2, 20, 0xFFFFFF));
    view->set_caret_pos({100, 50});
    view->show_caret();
    ASSERT_TRUE(view->CaretShown());
    EXPECT_EQ(view->CaretRect(), QRect(100, 50, 2, 20));
    // The blink's visible phase (the caret shows at once when placed).
    const QImage on = Shot();
    for (QPoint p : {QPoint(100, 50), QPoint(101, 69)})
        EXPECT_EQ(on.pixel(p) & 0xFFFFFF, ~before.pixel(p) & 0xFFFFFF) << p.x() << "," << p.y();
    EXPECT_EQ(on.pixel(102, 50), before.pixel(102, 50));
    // The back buffer keeps the page: the caret is an overlay.
    EXPECT_EQ(view->BackBuffer().pixel(100, 50), before.pixel(100, 50));
    view->hide_caret();
    EXPECT_EQ(Shot().pixel(100, 50), before.pixel(100, 50));
    view->show_caret();
    view->destroy_caret();
    EXPECT_FALSE(view->CaretShown());
    EXPECT_EQ(Shot().pixel(100, 50), before.pixel(100, 50));
}

TEST_F(ViewWindow, TheCompositionWindowStandsAtTheCaret) {
    view->create_caret(2, 20, 0xFFFFFF);
    gdi_font font;
    font.face = "IPAexMincho";
    font.height = -24;
    view->set_composition_window({120, 60}, font);
    const QRectF r = view->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_EQ(r.topLeft().toPoint(), QPoint(120, 60) + view->viewport()->pos());
    EXPECT_EQ(int(r.height()), 24);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImFont).value<QFont>().family(), QString("IPAexMincho"));
}

TEST_F(ViewWindow, TheCaretLeavingTheFormulaReachesTheControl) {
    view->focus_lost(true, 1);
    view->focus_lost(true, 0);
    EXPECT_EQ(control.lost, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 0}}));
    view->control = nullptr;
    view->focus_lost(true, 1);  // no control: nothing is told
    EXPECT_EQ(control.lost.size(), 2u);
}

TEST_F(ViewWindow, AChangedFigureRepaintsItsAreasGrownByEightPixels) {
    ASSERT_EQ(model.listener, view.get());
    model.clips.clear();
    // At zoom 2 one device pixel is 2540 / 96 / 2 units: 8 pixels are about 106.
    model.listener->OnAreasChanged({1000, 1000, 2000, 1500}, {3000, 1000, 3500, 1200});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.clips.empty(); }, 5000));
    ASSERT_EQ(model.clips.size(), 1u);
    const gdi_rect c = model.clips[0];
    EXPECT_NEAR(c.left, 1000 - 106, 30);
    EXPECT_NEAR(c.top, 1000 - 106, 30);
    EXPECT_NEAR(c.right, 3500 + 106, 30);
    EXPECT_NEAR(c.bottom, 1500 + 106, 30);
    // Nothing outside the two areas is drawn again.
    model.clips.clear();
    model.listener->OnAreasChanged({}, {20000, 20000, 20100, 20100});  // off the client area
    QTest::qWait(50);
    EXPECT_TRUE(model.clips.empty());
}

TEST_F(ViewWindow, TheReceiversSetTheCursorAndDrawOnARealDevice) {
    receivers r;
    r.manager = &manager;
    manager.AddViewReceiver(&r);
    manager.AddMouseReceiver(&r);
    QWidget* vp = view->viewport();
    const gdi_point inside = view->ToLogical({100, 100});
    ASSERT_TRUE(r.zm_in(inside));
    QMouseEvent over(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &over);
    EXPECT_EQ(vp->cursor().shape(), Qt::IBeamCursor);
    QMouseEvent off(QEvent::MouseMove, QPointF(450, 380), QPointF(450, 380), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &off);
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
    const QImage before = Shot();
    QTest::mousePress(vp, Qt::LeftButton, {}, {40, 40});
    EXPECT_TRUE(r.had_dc);
    // The inverted square shows without a repaint of the drawing.
    const QImage after = Shot();
    EXPECT_EQ(after.pixel(45, 45) & 0xFFFFFF, ~before.pixel(45, 45) & 0xFFFFFF);
    EXPECT_EQ(after.pixel(35, 35), before.pixel(35, 35));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, {40, 40});
    manager.RemoveViewReceiver(&r);
    manager.RemoveMouseReceiver(&r);
}

namespace {

// A receiver that opens a menu's or a dialog's loop while it holds the
// view's device: the view paints meanwhile.
struct nested_loop : ZvMouseEventReceiver {
    ZvView* view = nullptr;
    bool drew = false;
    void OnRButtonDown(int32_t, int32_t, uint32_t, gdi_dc* dc) override {
        view->InvalidateAll();
        // The tool's own device inside the view's handler.
        if (std::unique_ptr<gdi_dc> inner = view->ClientDC()) inner->fill_rect({0, 0, 100, 100}, {GDI_BS_SOLID, 0, 0, {}});
        QTest::qWait(100);
        // The device still draws after the loop.
        const int old = dc->set_rop2(GDI_R2_NOT);
        dc->paint_region(gdi_region({0, 0, 2000, 2000}));
        dc->set_rop2(old);
        drew = true;
    }
};

std::vector<std::string> g_warnings;
void note_warning(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_warnings.push_back(text.toStdString());
}

}  // namespace

TEST_F(ViewWindow, ALoopOpenedWhileAHandlerHoldsTheDevicePaintsSafely) {
    nested_loop r;
    r.view = view.get();
    manager.AddMouseReceiver(&r);
    model.clips.clear();
    g_warnings.clear();
    QtMessageHandler old = qInstallMessageHandler(note_warning);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, {50, 50});
    qInstallMessageHandler(old);
    EXPECT_TRUE(r.drew);
    for (const std::string& w : g_warnings)
        EXPECT_EQ(w.find("painted by one painter"), std::string::npos) << w;
    // The page drawn during the loop is drawn into the buffer once the
    // handler is done.
    const size_t during = model.clips.size();
    EXPECT_GE(during, 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.clips.size() > during; }, 5000));
    manager.RemoveMouseReceiver(&r);
}

TEST(ViewBackground, ThePictureStandsAtThePagesOriginUntilItIsCleared) {
    widgets_test_app();
    scratch_folder dir("view_background");
    QImage red(60, 60, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const std::filesystem::path png = dir.root / "red.png";
    ASSERT_TRUE(red.save(QString::fromStdString(png.string())));
    ZvViewManager manager{zv_variant::figure_editor};
    clip_model model;
    ZvView view(manager, &model);
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto shot = [&] { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    struct {
        std::filesystem::path picture;
        QRgb corner;
    } cases[] = {{png, qRgb(255, 0, 0)}, {{}, qRgb(255, 255, 255)}, {dir.root / "missing.png", qRgb(255, 255, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.string());
        view.SetBackgroundPicture(c.picture);
        const QImage image = shot();
        EXPECT_EQ(image.pixel(3, 3), c.corner);
        EXPECT_EQ(image.pixel(400, 300), qRgb(255, 255, 255));
    }
}
