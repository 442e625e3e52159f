// The font dialog and the size dialog, driven as the teacher would: the
// size list's selection, Cancel keeping the caller's LOGFONT and OK writing
// the choice into it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>

#include "editors/figureui/font_choice.h"
#include "editors/figureui/ui/font_dialog.h"
#include "editors/figureui/ui/font_size_dialog.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/text/encoding.h"

namespace {

// Runs `then` on the dialog once its modal loop is running.
void when_shown(QDialog& dialog, std::function<void()> then) {
    QTimer::singleShot(0, &dialog, std::move(then));
}

zm_logfont gothic_12() {
    zm_logfont lf;
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    lf.lfCharSet = 128;
    lf.SetFaceName(*utf8_to_sjis("ＭＳ ゴシック"));
    return lf;
}

}  // namespace

TEST(FontSizeDialog, SelectsTheGivenSizeOrTheFirst) {
    widgets_test_app();
    struct row {
        int size;
        const char* shown;
    } rows[] = {{105, "10.5"}, {61, "6.0"}, {240, "24.0"}, {0, "6.0"}};
    for (const row& r : rows) {
        ZvFontSizeDialog dialog(r.size);
        dialog.OnInitDialog();
        ASSERT_EQ(dialog.List()->count(), 37);
        ASSERT_NE(dialog.List()->currentItem(), nullptr);
        EXPECT_EQ(dialog.List()->currentItem()->text().toStdString(), r.shown) << r.size;
    }
}

TEST(FontSizeDialog, OKKeepsTheChosenSizeAndCancelTheGivenOne) {
    widgets_test_app();
    ZvFontSizeDialog dialog(105);
    when_shown(dialog, [&] {
        dialog.List()->setCurrentRow(dialog.List()->count() - 1);
        dialog.OnOK();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.Size(), 240);

    ZvFontSizeDialog other(105);
    when_shown(other, [&] {
        other.List()->setCurrentRow(0);
        other.reject();
    });
    EXPECT_EQ(other.DoModal(), 2);
    EXPECT_EQ(other.Size(), 105);
}

TEST(FontDialog, CancelAnswersTwoAndKeepsTheLogfont) {
    widgets_test_app();
    zm_logfont lf = gothic_12();
    const zm_logfont before = lf;
    ZvFontDialog dialog(&lf, kZvCfEffects);
    dialog.SetColor(0x0000FF);
    when_shown(dialog, [&] {
        dialog.SizeBox()->setEditText("20");
        dialog.StyleList()->setCurrentRow(3);
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(lf, before);
    EXPECT_EQ(dialog.GetLogFont(), before);
    EXPECT_EQ(dialog.GetColor(), 0x0000FFu);
}

TEST(FontDialog, OKWritesTheChoiceIntoTheCallersLogfont) {
    widgets_test_app();
    zm_logfont lf = gothic_12();
    lf.lfEscapement = 900;  // what the dialog does not show stays
    ZvFontDialog dialog(&lf, kZvCfEffects);
    dialog.SetColor(0x0000FF);
    when_shown(dialog, [&] {
        // The LOGFONT came in: 12 pt, regular, red.
        EXPECT_EQ(dialog.SizeBox()->currentText().toStdString(), "12");
        EXPECT_EQ(dialog.StyleList()->currentRow(), 0);
        EXPECT_EQ(dialog.ColourBox()->currentText().toStdString(), "赤");
        EXPECT_EQ(dialog.FaceBox()->currentText().toStdString(), "ＭＳ ゴシック");
        dialog.SizeBox()->setEditText("10.5");
        dialog.StyleList()->setCurrentRow(3);
        dialog.Underline()->setChecked(true);
        dialog.ColourBox()->setCurrentIndex(12);  // blue
        dialog.FaceBox()->setEditText(QString::fromUtf8("ＭＳ 明朝"));
        dialog.OnOK();
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(sjis_to_utf8(lf.FaceName()), "ＭＳ 明朝");
    EXPECT_EQ(dialog.GetLogFont(), lf);
    EXPECT_EQ(dialog.GetColor(), 0xFF0000u);
    EXPECT_EQ(dialog.GetSize(), 105);
}

TEST(FontDialog, AnEmptySizeOrFaceKeepsTheDialogOpen) {
    widgets_test_app();
    zm_logfont lf = gothic_12();
    const zm_logfont before = lf;
    ZvFontDialog dialog(&lf, 0);
    int tries = 0;
    when_shown(dialog, [&] {
        dialog.SizeBox()->setEditText("");
        dialog.OnOK();
        tries += dialog.isVisible();
        dialog.SizeBox()->setEditText("12");
        dialog.FaceBox()->setEditText("");
        dialog.OnOK();
        tries += dialog.isVisible();
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(lf, before);
}

TEST(FontDialog, OffersTheDocumentsFaceNamesThatAFontStandsFor) {
    widgets_test_app();
    const std::vector<std::string> faces = ZvFontDialog::OfferedFaces();
    // The IPA fonts are installed with the program's setup: the Japanese
    // names are offered, the dialog-only face is not.
    EXPECT_NE(std::find(faces.begin(), faces.end(), "ＭＳ 明朝"), faces.end());
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "MS Shell Dlg"), faces.end());
}
