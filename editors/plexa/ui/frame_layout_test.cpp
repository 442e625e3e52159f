// The figure editor's main frame as the program starts its window (the same
// services, pages and managers, the formula palettes the program adds
// among them): how the drawing and the bars share the window at 1024 x 768,
// the window's size kept for the next start, and the lists of its pages
// wide enough for what they show.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <algorithm>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/figureui/ui/view.h"
#include "editors/plexa/program/plexa_program_pages.h"
#include "editors/plexa/plexa_settings.h"
#include "editors/plexa/ui/draw_tool_bar.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/tools/core/editor_messages.h"

namespace {

// The formula tool's command (数式).
constexpr uint32_t kFormulaToolCommand = 32826;
// The circumcircle tool's command (外接円).
constexpr uint32_t kCircumcircleCommand = 32788;

class FrameLayout : public plexa_frame_test {
  protected:
    void SetUp() override {
        StartProcess("frame_layout_");
        plexa_add_program_pages();
        app.PrepareWindowRun();
        NewDocument();
    }
    void TearDown() override {
        frame.reset();
        doc.reset();
        zv_set_message_answerer(nullptr);
        plexa_frame_test::TearDown();
    }
    // The drawing's own width: the view's viewport, its scroll bar left out.
    int DrawingWidth() { return frame->View().viewport()->width(); }
    // The property bar's pages on show, each once.
    std::vector<ZvPropertyDialog*> ShownPages() {
        std::vector<ZvPropertyDialog*> shown;
        ZvPropertyDialogBar* bar = frame->PropertyBar();
        for (const auto* list : {&bar->SelectionPages(), &bar->ControllerPages()})
            for (ZvPropertyDialog* p : *list)
                if (p->Created() && !p->isHidden() && std::find(shown.begin(), shown.end(), p) == shown.end())
                    shown.push_back(p);
        return shown;
    }
    // The widest page the property bar holds, shown or not.
    int WidestPage() {
        int widest = 0;
        ZvPropertyDialogBar* bar = frame->PropertyBar();
        for (const auto* list : {&bar->SelectionPages(), &bar->ControllerPages()})
            for (ZvPropertyDialog* p : *list)
                if (p->Created()) widest = std::max(widest, p->width());
        return widest;
    }
};

TEST_F(FrameLayout, AtTenTwentyFourBySevenSixtyEightTheDrawingIsWiderThanEitherBar) {
    OpenFrame();
    ASSERT_EQ(frame->Scale(), 1.0f);
    EXPECT_EQ(frame->size(), QSize(1024, 768));
    QApplication::processEvents();
    // Every page of the property bar, the formula palettes' among them, is
    // as wide as its controls: the bar stays narrow and the drawing has
    // more room than either bar beside it.
    const int left_bar = frame->DrawToolBar()->width();
    EXPECT_LE(WidestPage(), 300);
    EXPECT_LE(frame->PropertyDock()->width(), 330);
    EXPECT_GE(DrawingWidth(), 450) << "bars " << left_bar << " and " << frame->PropertyDock()->width();
    EXPECT_GT(DrawingWidth(), left_bar);
    const int drawing = DrawingWidth();
    // The formula tool shows its palette within the bar; the drawing keeps
    // its width.
    ASSERT_TRUE(frame->OnCommand(kFormulaToolCommand));
    QApplication::processEvents();
    frame->OnIdle();
    int palettes = 0;
    for (ZvPropertyDialog* p : frame->PropertyBar()->ControllerPages())
        if (p->Created() && !p->isHidden()) {
            ++palettes;
            EXPECT_LE(p->width(), frame->PropertyBar()->width());
        }
    EXPECT_GE(palettes, 1);
    EXPECT_EQ(DrawingWidth(), drawing);
}

TEST_F(FrameLayout, TheSizeTheTeacherGivesTheWindowComesBackAtTheNextStart) {
    OpenFrame();
    QApplication::processEvents();
    const int first_drawing = DrawingWidth();
    const int first_bar = frame->PropertyDock()->width();
    frame->resize(1200, 900);
    QApplication::processEvents();
    ASSERT_TRUE(frame->close());
    frame.reset();
    EXPECT_EQ(ReadWindowRect(dir->root / "Plexa.ini", 1.0f, {0, 0, 4000, 4000}).width(), 1200);

    // The next start: the window as the teacher left it, the room it
    // gained all the drawing's.
    OpenFrame();
    QApplication::processEvents();
    EXPECT_EQ(frame->size(), QSize(1200, 900));
    EXPECT_EQ(frame->PropertyDock()->width(), first_bar);
    EXPECT_EQ(DrawingWidth(), first_drawing + 176);
    ASSERT_TRUE(frame->close());
    frame.reset();

    // Made smaller, it opens smaller; the bars keep their widths.
    OpenFrame();
    frame->resize(900, 700);
    QApplication::processEvents();
    ASSERT_TRUE(frame->close());
    frame.reset();
    OpenFrame();
    QApplication::processEvents();
    EXPECT_EQ(frame->size(), QSize(900, 700));
    EXPECT_EQ(frame->PropertyDock()->width(), first_bar);
    EXPECT_EQ(DrawingWidth(), first_drawing - 124);
}

TEST_F(FrameLayout, TheFillListShowsTheNameOfNoColourWhole) {
    OpenFrame();
    // The circumcircle tool's page lists 透明色 for its fill.
    ASSERT_TRUE(frame->OnCommand(kCircumcircleCommand));
    QApplication::processEvents();
    frame->OnIdle();
    int named = 0;
    for (ZvPropertyDialog* p : ShownPages())
        for (QComboBox* box : p->findChildren<QComboBox*>()) {
            // The lists are not Qt meta-objects of their own: by their
            // C++ type.
            auto* list = dynamic_cast<ZvComboBox*>(box);
            if (!list) continue;
            list->SelectColor(kZvNoColor);
            if (list->currentIndex() < 0 || !list->isVisible()) continue;
            ++named;
            zv_color_entry entry;
            ASSERT_TRUE(list->GetSelectedEntry(entry));
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.rect = list->rect();
            const QRect field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            // The name is drawn one pixel inside the field.
            EXPECT_GE(field.width() - 2, list->fontMetrics().horizontalAdvance(QString::fromStdString(entry.name)))
                << entry.name;
        }
    EXPECT_GE(named, 1);
}

}  // namespace
