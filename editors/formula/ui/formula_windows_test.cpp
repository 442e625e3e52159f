// The formula editor's windows in the control's view offscreen: the view's
// shortcut keys run their palette commands, and the whole formula copied as
// an object leaves its picture (a metafile emf2svg-conv accepts, a PNG) and
// its part file on the system clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/message_box.h"
#include "editors/figureui/ui/qt_clipboard.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/ui/formula_object_copy.h"
#include "editors/formula/ui/formula_windows.h"
#include "tests/support/run_tool.h"


TEST_F(EditWindow, TheViewsShortcutKeysRunTheirPaletteCommands) {
    zs_install_formula_windows(*view);
    key(Qt::Key_Slash, Qt::ControlModifier);  // 2704, the fraction
    type("2");
    EXPECT_EQ(formula(), "Fraction[()(2)]");
    key(Qt::Key_End);
    key(Qt::Key_Right);
    // Ctrl+G is the sigma in a high school formula, nothing in a junior high one.
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(formula().find("Sigma["), std::string::npos);
    SetCurrentSchoolType(2);
    const std::string before = formula();
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(formula(), before);
    SetCurrentSchoolType(3);
    zs_set_windows(nullptr);
}

TEST_F(EditWindow, ResettingTheShortcutKeysAsksFirstAndOnYesGivesBackTheBuiltInKeys) {
    zs_install_formula_windows(*view);
    zv_qt_message_answerer box;
    zv_message_answerer* before = zv_set_message_answerer(&box);
    struct row {
        QMessageBox::StandardButton answer;
        bool reset;
    };
    for (const row& r : {row{QMessageBox::No, false}, row{QMessageBox::Yes, true}}) {
        SCOPED_TRACE(r.reset);
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        view->SetFocus();
        // The fraction moved from Ctrl+/ to Ctrl+Q.
        CZsShortcutItem* fraction = CZsShortcutManager::GetInstance().FindById(2704);
        ASSERT_NE(fraction, nullptr);
        fraction->key = 0x51;
        ZcCmdUI ui;
        ASSERT_TRUE(zv_frame().UpdateCommand(33028, ui));
        EXPECT_EQ(ui.enabled, 1);
        QString asked;
        QMessageBox::StandardButtons offered;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown) return;
            asked = shown->text();
            offered = shown->standardButtons();
            shown->button(r.answer)->click();
        });
        EXPECT_TRUE(zv_frame().SendCommand(33028));
        EXPECT_EQ(asked.toStdString(), "すべてのショートカットキー割当を初期状態に戻します。よろしいですか？");
        EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(CZsShortcutManager::GetInstance().FindById(2704)->key, r.reset ? 0xBF : 0x51);
        key(Qt::Key_Slash, Qt::ControlModifier);
        EXPECT_EQ(formula().find("Fraction[") != std::string::npos, r.reset) << formula();
    }
    zv_set_message_answerer(before);
    zs_set_windows(nullptr);
}

TEST_F(EditWindow, TheFormulaCopiedAsAnObjectLeavesItsPictureAndPartFile) {
    zv_install_qt_clipboard();
    type("x+1");
    ASSERT_EQ(zs_copy_formula_object(*doc, &fonts), 1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    const QByteArray emf = data->data("image/x-emf");
    const QByteArray part = data->data(kZsPartFileMime);
    ASSERT_FALSE(emf.isEmpty());
    ASSERT_FALSE(part.isEmpty());
    auto emf_path = dir.write("copy.emf", emf.toStdString());
    const tool_run svg =
        run_tool("/usr/bin/emf2svg-conv", {"-i", emf_path.string(), "-o", (dir.root / "copy.svg").string()}, dir.root);
    EXPECT_EQ(svg.status, 0) << svg.err;
    // The part file opens as a formula document with the same formula.
    auto part_path = dir.write("copy.zqe", part.toStdString());
    formula_document back;
    std::string msg;
    ASSERT_EQ(zqe_open(back, part_path, msg), 0) << msg;
    EXPECT_EQ(edit_part_text(back.Formula()->TopBox()), "x#1801");
    zp_set_clipboard(nullptr);
}
