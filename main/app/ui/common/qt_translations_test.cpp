// Qt's own dialogs in Japanese, and the folder the file dialogs open in.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "main/app/ui/common/qt_translations.h"
#include "main/app/ui/common/widgets_test_support.h"

TEST(QtTranslations, TheStandardDialogsSpeakJapanese) {
    QApplication& app = widgets_test_app();
    ASSERT_TRUE(install_qt_translations(app)) << "Qt's Japanese catalogue (qt6-translations-l10n) is missing";
    // The buttons and labels of Qt's own file dialog and message boxes.
    for (const char* text : {"&Open", "&Save", "Cancel", "Look in:"}) {
        const QString context = QString(text) == "Cancel" ? "QPlatformTheme" : "QFileDialog";
        const QString shown = QCoreApplication::translate(context.toUtf8().constData(), text);
        EXPECT_NE(shown, QString(text)) << text;
    }
}

TEST(QtTranslations, FileDialogsOpenInTheLastFolderChosenThenInTheDocuments) {
    widgets_test_app();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // No choice yet: the documents folder, or home where there is none.
    const QString first = file_dialog_start_folder();
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_NE(first, QDir::currentPath() + "/nowhere");

    QDir(home.path()).mkpath("プリント");
    const QString chosen = home.path() + "/プリント/中間テスト.vnus";
    remember_file_dialog_choice(chosen);
    EXPECT_EQ(file_dialog_start_folder(), home.path() + "/プリント");
    remember_file_dialog_choice(home.path());
    EXPECT_EQ(file_dialog_start_folder(), home.path());

    // A folder that went away falls back.
    remember_file_dialog_choice(home.path() + "/消えた/a.pdf");
    EXPECT_EQ(file_dialog_start_folder(), first);
}
