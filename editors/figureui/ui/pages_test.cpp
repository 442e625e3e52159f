// The pages' base and the tab control offscreen: Enter and Escape keep a
// page open, tips come from the string table, and a tab click leaves the
// keyboard focus in the drawing view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "editors/figureui/ui/tab_ctrl.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/figureui/view_manager.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

struct FocusView : QWidget, ZvViewWindow {
    FocusView() { setFocusPolicy(Qt::StrongFocus); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
};

}  // namespace

TEST(Pages, EnterAndEscapeKeepAPageOpen) {
    widgets_test_app();
    ZvUncloseableDialog page;
    auto* button = new QPushButton("OK", &page);
    button->setDefault(true);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(&page, key);
        QTest::keyClick(button, key);
        EXPECT_TRUE(page.isVisible()) << key;
    }
    page.reject();
    page.accept();
    EXPECT_TRUE(page.isVisible());
}

TEST(Pages, TipsComeFromTheStringTable) {
    widgets_test_app();
    ZvUncloseableDialog::strings = [](int id) {
        return id == 2901 ? std::string("斜体\n斜体にします") : id == 2902 ? std::string("改行なし") : "";
    };
    ZvUncloseableDialog page;
    auto* layout = new QVBoxLayout(&page);
    QPushButton italic("I"), plain("P"), none("N");
    for (QPushButton* b : {&italic, &plain, &none})
        layout->addWidget(b);
    ZvUncloseableDialog::SetControlId(&italic, 2901);
    ZvUncloseableDialog::SetControlId(&plain, 2902);
    std::string tip;
    EXPECT_TRUE(page.GetToolTipText(&italic, tip));
    EXPECT_EQ(tip, "斜体にします");
    EXPECT_TRUE(page.GetToolTipText(&plain, tip));
    EXPECT_EQ(tip, "");
    EXPECT_FALSE(page.GetToolTipText(&none, tip));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // A tool-tip request over the button shows its tip.
    QHelpEvent help(QEvent::ToolTip, italic.geometry().center(), page.mapToGlobal(italic.geometry().center()));
    QApplication::sendEvent(&page, &help);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == QString::fromUtf8("斜体にします"); }, 5000));
    ZvUncloseableDialog::strings = nullptr;
}

TEST(Pages, ATabClickLeavesTheFocusInTheDrawingView) {
    widgets_test_app();
    ZvViewManager manager(zv_variant::control);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new ZvTabCtrl(manager);
    tabs->setFocusPolicy(Qt::StrongFocus);  // a click would give a plain tab bar the focus
    tabs->addTab("記号");
    tabs->addTab("文字");
    auto* view = new FocusView;
    layout->addWidget(tabs);
    layout->addWidget(view);
    manager.SetActiveView(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    view->SetFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The focus the click gives the tab control goes on to the view.
    tabs->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    EXPECT_FALSE(tabs->hasFocus());
}
