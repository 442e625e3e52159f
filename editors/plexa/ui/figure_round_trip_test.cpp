// The figure editor as its program builds its window run
// (`CKorrinApp::PrepareWindowRun`, the command line's document, the main
// frame), editing a part the worksheet handed over, with the real message
// boxes (answered by a timer): the hand-off keeps the zoom the edit started
// with whatever the view shows, the picture never carries the hover
// highlight, a formula box of a dialog leaves the drawing view's cursors as
// they were, a failed save shows the program's message and keeps the
// figure, and an image too large to allocate is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figureui/tracker.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/figureui/view_cursor.h"
#include "editors/plexa/ui/graph_list_page.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/plexa/ui/graph_page_registry.h"
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/plexa/ui/tool_page_registry.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/tools/angle_string_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/neutral_controller.h"
#include "editors/tools/transform_tools.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/files_test_support.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

// Answers every modal window the frame opens: a message box with its
// default button (its text kept), a dialog with its ｷｬﾝｾﾙ button.
class modal_answerer {
  public:
    modal_answerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    std::vector<std::string> texts;
    int dialogs = 0;

  private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts.push_back(box->text().toStdString());
            box->done(QMessageBox::Ok);
            return;
        }
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("ｷｬﾝｾﾙ")) {
                ++dialogs;
                b->click();
                return;
            }
    }
    QTimer timer_;
};

class FigureRoundTrip : public plexa_pages_kept_test {
  protected:
    void SetUp() override {
        StartProcess("figure_round_trip_");
        part = dir->root / "frm001.zqd";
        // The worksheet's command line of an edit at 100 %.
        app.SetCommandLine(
            ParseKorrinCommandLine({"/e:" + part.string(), "/area:180.00mm", "/zoom:100", "/school:2"}));
        app.PrepareWindowRun();
        doc = std::make_unique<ZmDocument>();
        ASSERT_EQ(app.OpenCommandLineDocument(*doc), kPlexaExitNormal);
        OpenFrame();
    }
    void TearDown() override {
        frame.reset();
        doc.reset();
        zv_set_message_answerer(nullptr);
        plexa_frame_test::TearDown();
    }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    static ZcControllerManager& tools() { return *ZcControllerManager::GetInstance(); }
    // A triangle in the drawing, as the polygon tool leaves one.
    static ZmPolygon* Triangle() {
        auto* p = static_cast<ZmPolygon*>(zm_factory().CreateFigure(ZmPolygon::kTypeId));
        p->SetVertices({{1000, 1000}, {5000, 1000}, {3000, 4000}});
        p->Update();
        db().AddObject(p, 1);
        return p;
    }
    // The pixels of the picture the close handed back that are red.
    int red_pixels() {
        emf_file emf;
        std::string msg;
        EXPECT_EQ(emf_read_file(dir->root / "frm001.emf", emf, msg), 0) << msg;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(FigureBitmapSize(emf.header.frame, w, h));
        gdi_bitmap image(w, h);
        {
            gdi_qt_dc dc(image);
            EXPECT_EQ(emf_play(emf, dc, {0, 0, w, h}, msg), 0) << msg;
        }
        int red = 0;
        for (uint32_t px : image.pixels) {
            const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            red += r > 0xC0 && g < 0x60 && b < 0x60;
        }
        return red;
    }

    std::filesystem::path part;
};

TEST_F(FigureRoundTrip, AViewZoomIsAWayOfLookingTheHandOffKeepsTheStartedZoom) {
    modal_answerer boxes;
    Triangle();
    EXPECT_FLOAT_EQ(frame->View().GetViewScale(), 1.0f);
    // The teacher looks at the drawing at 50 %.
    ASSERT_NE(frame->Action(33011), nullptr);
    frame->Action(33011)->trigger();
    EXPECT_FLOAT_EQ(frame->View().GetViewScale(), 0.5f);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(app.ExitCode(), kPlexaExitNormal);
    EXPECT_EQ(file_bytes(dir->root / "frm001.txt").rfind("zoom=100\r\n", 0), 0u) << file_bytes(dir->root / "frm001.txt");
}

TEST_F(FigureRoundTrip, AZoomChangeDrawsTheWholeViewAgain) {
    Triangle();
    QWidget* area = frame->View().viewport();
    const QImage at_100 = area->grab().toImage();
    frame->Action(33011)->trigger();
    const QImage at_50 = area->grab().toImage();
    EXPECT_NE(at_50, at_100);
    // What a full redraw at 50 % shows: nothing of the drawing at 100 % is left.
    frame->View().InvalidateAll();
    EXPECT_EQ(at_50, area->grab().toImage());
}

TEST_F(FigureRoundTrip, APolygonTheVertexNameToolLitIsHandedBackBlack) {
    modal_answerer boxes;
    ZmPolygon* triangle = Triangle();
    frame->Action(ZcDrawAngleStringController::kCommand)->trigger();
    ASSERT_NE(dynamic_cast<ZcDrawAngleStringController*>(tools().GetCurrentController()), nullptr);
    // The pointer rests on the triangle's top edge: it lights up red.
    std::unique_ptr<gdi_dc> dc = frame->View().ClientDC();
    ZvViewManager::GetInstance()->FireHoverTimer(3000, 1000, 0, dc.get());
    ASSERT_EQ(triangle->GetHighlight(), 1);
    // Back to the selection tool: the highlight follows the resting pointer
    // there too.
    frame->Action(ZcDrawAngleStringController::kCommand)->trigger();
    ASSERT_NE(dynamic_cast<ZcNeutralController*>(tools().GetCurrentController()), nullptr);
    ZvViewManager::GetInstance()->FireHoverTimer(9000, 9000, 0, dc.get());
    EXPECT_EQ(triangle->GetHighlight(), 0);
    ZvViewManager::GetInstance()->FireHoverTimer(3000, 1000, 0, dc.get());
    ASSERT_EQ(triangle->GetHighlight(), 1);
    // The pointer leaves the drawing view: the next idle pass puts it out.
    QWidget* area = frame->View().viewport();
    QCursor::setPos(area->mapToGlobal(QPoint(area->width() + 40, area->height() + 40)));
    ZvViewManager::GetInstance()->FireIdle();
    EXPECT_EQ(triangle->GetHighlight(), 0);
    QCursor::setPos(area->mapToGlobal(area->rect().center()));
    ZvViewManager::GetInstance()->FireHoverTimer(3000, 1000, 0, dc.get());
    ASSERT_EQ(triangle->GetHighlight(), 1);
    // Handed back while lit: the picture is drawn plain.
    dc.reset();
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(red_pixels(), 0);
}

TEST_F(FigureRoundTrip, AnAxisWithALitLabelIsHandedBackBlack) {
    modal_answerer boxes;
    ZmAxisRange r = graphs_range();
    r.showLetters = 1;
    ZmAxis* axis = graphs_axis(r);
    db().AddObject(axis, 1);
    axis->Update();
    // The pointer over the x caption lights it red on the screen.
    std::unique_ptr<gdi_dc> dc = frame->View().ClientDC();
    const gdi_rect caption = axis->GetXCaptionBox(kZmRenderScreen, {}, dc.get());
    dc.reset();
    axis->UpdateLabelHighlight(caption.left + 1, caption.top + 1);
    ASSERT_EQ(axis->HighlightedLabel(), 1);
    // Handed back while lit: every label of the picture is black.
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(red_pixels(), 0);
}

// The red pixels of the drawing view as it shows now.
int red_on_screen(CMainFrame& frame) {
    frame.View().InvalidateAll();
    const QImage shot = frame.View().viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            red += qRed(c) > 0xC0 && qGreen(c) < 0x60 && qBlue(c) < 0x60;
        }
    return red;
}

// The x caption dragged: lit while it is taken, drawn black again once it
// is let go where it lands, and the drag rectangle is gone.
TEST_F(FigureRoundTrip, AnAxisLabelDraggedAndLetGoIsNoLongerLit) {
    modal_answerer boxes;
    ZmAxisRange r = graphs_range();
    r.showLetters = 1;
    ZmAxis* axis = graphs_axis(r);
    db().AddObject(axis, 1);
    axis->Update();
    std::unique_ptr<gdi_dc> dc = frame->View().ClientDC();
    const gdi_rect caption = axis->GetXCaptionBox(kZmRenderScreen, {}, dc.get());
    dc.reset();
    const gdi_point at{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    ASSERT_TRUE(axis->BeginLabelDrag(at.x, at.y));
    ASSERT_EQ(axis->HighlightedLabel(), 1);
    EXPECT_GT(red_on_screen(*frame), 0);
    // The taken label is the selected drag rectangle; moved 5 mm right, as
    // a move of the selection drops it.
    std::vector<ZmObject*> objects;
    db().GetObjects(objects);
    ZmUIInvisibleRect* taken = nullptr;
    for (ZmObject* o : objects)
        if (auto* rect = dynamic_cast<ZmUIInvisibleRect*>(o)) taken = rect;
    ASSERT_NE(taken, nullptr);
    taken->Move(500, 0);
    QApplication::processEvents();
    EXPECT_NE(axis->LabelOffset(1).x, 0);
    EXPECT_EQ(axis->HighlightedLabel(), 0);
    EXPECT_EQ(red_on_screen(*frame), 0);
    db().GetObjects(objects);
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FigureRoundTrip, AfterTheGraphDialogTheRotationHandlesCursorIsTheDrawingViews) {
    modal_answerer boxes;
    ZmPolygon* triangle = Triangle();
    // An axis, then ｸﾞﾗﾌ一覧 → 追加 → ｷｬﾝｾﾙ: the dialog's formula boxes come
    // and go.
    ZmAxis* axis = graphs_axis(graphs_range(), {6000, 1000});
    db().AddObject(axis, 1);
    axis->Update();
    tools().GetSelection()->SelectOnly(axis);
    frame->OnCommand(32866);
    QPushButton* add = nullptr;
    // The pages carry no meta-object of their own: found by their C++ type.
    for (QWidget* w : frame->findChildren<QWidget*>())
        if (auto* page = dynamic_cast<ZvDrawFunctionListDialog*>(w); page && page->isVisible() && page->Button(2555))
            add = page->Button(2555);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    add->click();
    EXPECT_EQ(boxes.dialogs, 1);
    // 自由回転 on the selected triangle, the pointer resting on a corner
    // handle: the drawing view shows the rotation cursor.
    frame->OnCommand(32777);
    tools().GetSelection()->SelectOnly(triangle);
    frame->OnCommand(32800);
    ASSERT_NE(dynamic_cast<ZcRotateController*>(tools().GetCurrentController()), nullptr);
    ZvTrackerManager* trackers = ZvViewManager::GetInstance()->GetTrackerManager();
    ASSERT_NE(trackers, nullptr);
    ASSERT_FALSE(trackers->Trackers().empty());
    ASSERT_TRUE(trackers->IsRotationMode());
    const gdi_rect corner = trackers->Trackers().front()->HandleRects()[0];
    QWidget* area = frame->View().viewport();
    area->setCursor(Qt::ArrowCursor);
    QTest::mouseMove(area, frame->View().ToDevice({(corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2}));
    QApplication::processEvents();
    EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor);
    EXPECT_TRUE(boxes.texts.empty());
}

// A number line whose bounds lie far past the coordinate limit (a teacher
// typed ±130000000): the picture handed back holds its line and the ticks
// over a page, a few dozen, as the screen draws only those in view.
TEST_F(FigureRoundTrip, AWideNumberLinesPictureHoldsTheTicksOverAPage) {
    modal_answerer boxes;
    auto* line = static_cast<ZmNumberLine*>(zm_factory().CreateFigure(ZmNumberLine::kTypeId));
    line->SetPosition(1000, 2000);
    line->SetRange(-130000000, 130000000);
    line->SetShowTicks(1);
    db().AddObject(line, 1);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(boxes.texts.empty());
    emf_file emf;
    std::string msg;
    ASSERT_EQ(emf_read_file(dir->root / "frm001.emf", emf, msg), 0) << msg;
    // The frame spans the whole line; the records are those of the line,
    // its head, and under a hundred ticks with their numbers (of nine
    // digits and a sign, each its own run of text).
    EXPECT_GT(emf.header.frame.right, 100000000);
    EXPECT_LT(emf.records.size(), 5000u);
    EXPECT_LT(emf.bytes.size(), size_t(1) << 20);
}

TEST_F(FigureRoundTrip, AFailedSaveShowsTheProgramsMessageAndKeepsTheFigure) {
    modal_answerer boxes;
    Triangle();
    // The part's place holds a folder: the save cannot replace it.
    std::filesystem::create_directory(part);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{kPlexaMsgExportFailed}));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(db().Root().GetChildCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir->root / "frm001.emf"));
}

TEST_F(FigureRoundTrip, AnImageTooLargeToAllocateIsRefused) {
    modal_answerer boxes;
    // One line 10 m long.
    auto* line = static_cast<ZmLine*>(zm_factory().CreateFigure(ZmLine::kTypeId));
    line->SetLine(0, 1000, 1000000, 1000);
    line->Update();
    db().AddObject(line, 1);
    EXPECT_FALSE(frame->ExportImage(dir->root / "long.png"));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{kPlexaMsgImageTooLarge}));
    EXPECT_FALSE(std::filesystem::exists(dir->root / "long.png"));
    // A drawing of a page's size is written.
    line->SetLine(0, 1000, 18000, 1000);
    line->Update();
    EXPECT_TRUE(frame->ExportImage(dir->root / "page.png"));
    EXPECT_GE(QImage(QString::fromStdString((dir->root / "page.png").string())).width(), (18050 * 96 + 2539) / 2540);
}

TEST_F(FigureRoundTrip, TheImageExportDrawsTextsInTheFacesOfTheScreen) {
    modal_answerer boxes;
    ZmString* label = shapes_gallery::text({1000, 1000}, "AB=5cm", "ＭＳ ゴシック", 12);
    label->Update();
    db().AddObject(label, 1);
    ASSERT_TRUE(frame->ExportImage(dir->root / "text.png"));
    EXPECT_TRUE(boxes.texts.empty());
    // The picture played as the drawing view plays it: the document's faces
    // through the editors' face aliases.
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ExportFigureMetafile(bytes), 1);
    emf_file emf;
    std::string msg;
    ASSERT_EQ(emf_read(bytes, emf, msg), 0) << msg;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(FigureBitmapSize(emf.header.frame, w, h));
    formula_face_resolver faces;
    gdi_qt_font_engine fonts(&faces);
    gdi_bitmap screen(w, h);
    {
        gdi_qt_dc dc(screen, &fonts);
        ASSERT_EQ(emf_play(emf, dc, {0, 0, w, h}, msg), 0) << msg;
    }
    const QImage png = QImage(QString::fromStdString((dir->root / "text.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(w, h));
    int differ = 0, ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t want = screen.at(x, y) & 0xFFFFFF;
            differ += (png.pixel(x, y) & 0xFFFFFF) != want;
            ink += want != 0xFFFFFF;
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differ, 0);
}

}  // namespace
