/*
 * Remembers the last chosen folder in memory for this run and derives the start folder of the next
 * file dialog from it.
 */
#include "main/app/ui/common/qt_translations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& last_folder() {
    static QString folder;
    return folder;
}

}  // namespace

QString file_dialog_start_folder() {
    if (!last_folder().isEmpty() && QFileInfo(last_folder()).isDir()) return last_folder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void remember_file_dialog_choice(const QString& chosen_path) {
    if (chosen_path.isEmpty()) return;
    const QFileInfo info(chosen_path);
    // An existing folder is kept itself; any other path gives its parent, so /a/b.pdf leaves /a.
    last_folder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
