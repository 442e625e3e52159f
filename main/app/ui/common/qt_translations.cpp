#include "main/app/ui/common/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace {

QString& last_folder() {
    static QString folder;
    return folder;
}

}  // namespace

bool install_qt_translations(QCoreApplication& app) {
    // Owned by the application, which removes it when it is destroyed.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_", folder)) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

QString file_dialog_start_folder() {
    if (!last_folder().isEmpty() && QFileInfo(last_folder()).isDir()) return last_folder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void remember_file_dialog_choice(const QString& chosen_path) {
    if (chosen_path.isEmpty()) return;
    const QFileInfo info(chosen_path);
    last_folder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
