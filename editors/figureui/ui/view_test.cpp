// The control's drawing view offscreen: its page and formula drawn at zoom
// 2, presses and drags through the view manager (a drag after more than 1
// pixel), one hover tick, input-method commits as code page 932 bytes, and
// a print at 500 % as large as at 100 %.
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPrinter>
#include <QTest>

#include "editors/control/formula_control_document.h"
#include "editors/figureui/ui/view.h"
#include "editors/formula/formula_test_support.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/keys/layout_keys_test_support.h"
#include "tests/support/run_tool.h"

namespace {

struct Log : ZvMouseEventReceiver, ZvKeyEventReceiver {
    std::string text;
    int hover_ticks = 0;
    void put(const char* what, int32_t x, int32_t y) {
        text += std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    }
    void OnLButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("down", x, y); }
    void OnLButtonUp(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("up", x, y); }
    void OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("click", x, y); }
    void OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("begin", x, y); }
    void OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("drag", x, y); }
    void OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("end", x, y); }
    void OnHoverTimer(int32_t, int32_t, uint32_t, gdi_dc*) override { ++hover_ticks; }
    void OnChar(uint32_t c, uint32_t, uint32_t, gdi_dc*) override {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X ", c);
        text += buf;
    }
};

class ControlView : public ::testing::Test {
  protected:
    void SetUp() override {
        formula_register_fonts();
        widgets_test_app();
        formula_test_app();
        doc = std::make_unique<ZmControlDocument>();
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        formula_typist::type(static_cast<CNfContainer*>(doc->Formula()->TopBox()), "x2");
        view = std::make_unique<ZvView>(manager, doc.get());
        view->SetFontEngine(&fonts);
        view->resize(600, 400);
        manager.AddMouseReceiver(&log);
        manager.AddKeyReceiver(&log);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    ZvViewManager manager{zv_variant::control};
    Log log;
    std::unique_ptr<ZmControlDocument> doc;
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts{&resolver};
    std::unique_ptr<ZvView> view;
};

// The logical point of a viewport pixel at zoom 2 on a 96-dpi screen.
gdi_point at(ZvView& v, int x, int y) {
    return v.ToLogical({x, y});
}

}  // namespace

TEST_F(ControlView, ThePageAreaThePaperAndTheFormulaAtZoomTwo) {
    EXPECT_EQ(view->GetViewScale(), 2.0f);
    QImage shot = view->viewport()->grab().toImage();
    // The formula stands at (10, 10): its ink near the top left; the paper
    // is white elsewhere.
    int ink = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            ink += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(shot.pixel(400, 300), qRgb(255, 255, 255));
    EXPECT_EQ(manager.GetActiveView(), view.get());
}

TEST_F(ControlView, PressesAndDragsReachTheManager) {
    QWidget* vp = view->viewport();
    auto p = [&](int x, int y) { return at(*view, x, y); };
    auto s = [](gdi_point q) { return std::to_string(q.x) + "," + std::to_string(q.y); };
    // One pixel is no drag in the control; two are.
    QTest::mousePress(vp, Qt::LeftButton, {}, {100, 100});
    QMouseEvent move1(QEvent::MouseMove, QPointF(101, 100), QPointF(101, 100), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move1);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, {101, 100});
    EXPECT_EQ(log.text, "down(" + s(p(100, 100)) + ") up(" + s(p(101, 100)) + ") click(" + s(p(100, 100)) + ") ");
    log.text.clear();
    QTest::mousePress(vp, Qt::LeftButton, {}, {100, 100});
    QMouseEvent move2(QEvent::MouseMove, QPointF(102, 100), QPointF(102, 100), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move2);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, {102, 100});
    EXPECT_EQ(log.text, "down(" + s(p(100, 100)) + ") begin(" + s(p(100, 100)) + ") drag(" + s(p(102, 100)) +
                            ") up(" + s(p(102, 100)) + ") end(" + s(p(102, 100)) + ") ");
    // One hover tick after moves with the button up.
    QMouseEvent hover(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &hover);
    QApplication::sendEvent(vp, &hover);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.hover_ticks == 1; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(log.hover_ticks, 1);
}

TEST_F(ControlView, InputMethodCommitsArriveAsCodePage932Bytes) {
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("xあ\U0001F600∑"));
    QApplication::sendEvent(view.get(), &commit);
    // "x", "あ" as its lead and trail bytes; the emoji has no code and goes
    // nowhere; "∑" is 0x8794 in code page 932.
    EXPECT_EQ(log.text, "78 82 A0 87 94 ");
}

// Every key of the shortcut list, typed on a US and on a Japanese layout,
// reaches the view's shortcut translation as the list stores it.
TEST_F(ControlView, EveryShortcutOfTheListIsTranslatedAsTheListStoresItOnBothLayouts) {
    std::vector<std::vector<int>> keys;
    view->pre_translate_key = [&keys](int vk, bool shift, bool ctrl, bool alt) {
        keys.push_back({vk, shift, ctrl, alt});
        return true;
    };
    const std::vector<shortcut_list_row> rows = shortcut_list_rows();
    ASSERT_GT(rows.size(), 50u);
    for_each_layout_key_press(rows, [&](const shortcut_list_row& r, bool us, QKeyEvent& press) {
        keys.clear();
        QApplication::sendEvent(view.get(), &press);
        const std::vector<std::vector<int>> stored = {{r.key, r.shift, r.ctrl, r.alt}};
        EXPECT_EQ(keys, stored) << r.table << " " << r.command << (us ? " US" : " JIS");
    });
}

TEST_F(ControlView, APrintAtFiveHundredPercentIsAsLargeAsAtOneHundred) {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "control_view_print";
    std::filesystem::create_directories(dir);
    std::vector<std::string> images;
    for (float zoom : {1.0f, 5.0f}) {
        view->SetViewScale(zoom);
        auto pdf = dir / ("zoom" + std::to_string(int(zoom * 100)) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        ASSERT_TRUE(view->Print(printer));
        const std::string info = run_tool("/usr/bin/pdfinfo", {pdf.string()}, dir).out;
        EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
        EXPECT_EQ(info.find("Pages:") == std::string::npos, false);
        auto png = dir / ("zoom" + std::to_string(int(zoom * 100)));
        ASSERT_EQ(run_tool("/usr/bin/pdftoppm", {"-r", "50", "-png", "-singlefile", pdf.string(), png.string()}, dir).status,
                  0);
        std::ifstream in(png.string() + ".png", std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(images[0].empty());
    EXPECT_EQ(images[0], images[1]);
    // At true size: the page area's grey strip right of the 201.6 mm paper
    // reaches the sheet's right edge, and the paper is white beside it.
    QImage sheet;
    ASSERT_TRUE(sheet.loadFromData(reinterpret_cast<const uchar*>(images[0].data()), int(images[0].size())));
    EXPECT_EQ(qGray(sheet.pixel(sheet.width() - 5, sheet.height() / 2)), 200);
    EXPECT_EQ(qGray(sheet.pixel(sheet.width() - 30, sheet.height() / 2)), 255);
}
